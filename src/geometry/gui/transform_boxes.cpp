#include "geometry/gui/transform_boxes.h"

#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "ui/dialogs.h"

namespace mirvak {

namespace {

enum class Change { Move, Turn, Scale };

EditTarget TargetOf(const frmmirvak& main, EditLevel level) {
    EditTarget target;
    target.Level = level;
    target.Lod = CurrentLODIndex(main.state);
    switch (level) {
    case EditLevel::Mesh:
        target.Mesh = CurrentOf(main, ItemList::Mesh).Mesh;
        break;
    case EditLevel::Face: {
        const CurrentItem face = CurrentOf(main, ItemList::Face);
        target.Mesh = face.Mesh;
        target.Face = face.Item;
        break;
    }
    case EditLevel::Vertex: {
        const CurrentItem corner = CurrentOf(main, ItemList::Corner);
        target.Mesh = corner.Mesh;
        target.Face = corner.Item;
        target.Corner = corner.Corner;
        break;
    }
    }
    return target;
}

EditOutcome ApplyBox(frmmirvak& main, const std::string& text, EditLevel level, Axis axis, Change change) {
    if (level == EditLevel::Face && main.geometryWindow->facelist->ListCount() == 0) return EditOutcome::Refused();
    const EditTarget target = TargetOf(main, level);
    // A position box showing the value stored now moves by 0, whatever its
    // digits leave off.
    std::optional<double> value;
    if (change != Change::Move || !ShowsCurrentValue(main.state, target, axis, text)) {
        value = ReadBoxValue<double>(text);
        if (!value) return EditOutcome::Refused();
    }
    EditResult result = EditResult::Applied;
    switch (change) {
    case Change::Move:
        result = MoveSelection(main.state, target, axis, value);
        break;
    case Change::Turn:
        result = TurnSelection(main.state, target, axis, *value);
        break;
    case Change::Scale:
        result = ScaleSelection(main.state, target, axis, *value);
        break;
    }
    if (result == EditResult::Applied) return {};
    ui::Warn(EditRefusalText(result, level));
    return EditOutcome::Refused();
}

BoxEdit Edit(EditLevel level, Axis axis, Change change) {
    return [level, axis, change](frmmirvak& main, const std::string& text) {
        return ApplyBox(main, text, level, axis, change);
    };
}

}  // namespace

BoxEdit MoveBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Move); }
BoxEdit TurnBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Turn); }
BoxEdit ScaleBox(EditLevel level, Axis axis) { return Edit(level, axis, Change::Scale); }

std::vector<ValueBoxRow> TransformBoxRows(EditLevel level, Axis axis, const TransformBoxMembers& members) {
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    const auto a = static_cast<size_t>(axis);
    const std::string letter = kAxes[a];
    struct Place {
        std::array<int, 3> lefts;  // by axis
        int width;
        std::array<int, 3> tops;  // position, rotation, scale
    };
    struct Look {
        const char* name;
        RefreshLevel refresh;
        ShownAt shown;
        std::optional<Place> place;  // none for the vertex boxes, each below its list (VertexColumns)
    };
    const Look look =
        level == EditLevel::Mesh
            ? Look{"mesh", RefreshLevel::Mesh, ShownAt::MeshLevel, Place{{600, 2400, 4200}, 1695, {1800, 2160, 2520}}}
        : level == EditLevel::Face
            ? Look{"face", RefreshLevel::Face, ShownAt::FaceLevel, Place{{600, 2400, 4200}, 1695, {3600, 3960, 4320}}}
            : Look{"vertex", RefreshLevel::Vertex, ShownAt::VertexLevel, std::nullopt};
    // What each box shows, by level: the position, then "0" and "100".
    BoxText position, rotation, scale;
    switch (level) {
    case EditLevel::Mesh:
        position = Shows(&MeshLOD::Center, axis);
        rotation = ShowsFixed<MeshLOD>("0");
        scale = ShowsFixed<MeshLOD>("100");
        break;
    case EditLevel::Face:
        position = Shows(&Face::Center, axis);
        rotation = ShowsFixed<Face>("0");
        scale = ShowsFixed<Face>("100");
        break;
    case EditLevel::Vertex:
        position = ShowsVertexList(static_cast<int>(a));
        break;
    }

    std::vector<ValueBoxRow> rows;
    const auto add = [&](ui::TextBox** member, ValueBoxKind kind, BoxEdit (*edit)(EditLevel, Axis),
                         const char* kindName, const std::string& tip, size_t kindIndex, int colour, BoxText text) {
        if (!member) return;
        const BoxPlace at =
            look.place ? BoxPlace{look.place->lefts[a], look.place->tops[kindIndex], look.place->width} : BoxPlace{};
        rows.push_back({.Kind = kind,
                        .Change = EditKind::TransformBox,
                        .Level = look.refresh,
                        .Apply = edit(level, axis),
                        .Name = letter + look.name + kindName + "text",
                        .At = at,
                        .ToolTip = std::string(look.name) + tip,
                        .BackColour = colour,
                        .Levels = look.shown,
                        .Text = std::move(text),
                        .Member = member});
    };
    add(members.Position[a], kPositionBox, MoveBox, "", " position " + letter, 0, kPositionColour, std::move(position));
    add(members.Rotation[a], kPlainBox, TurnBox, "angle", " rotation " + letter + " (\u00B0)", 1, kAngleColour,
        std::move(rotation));
    add(members.Scale[a], kPlainBox, ScaleBox, "size", " scale " + letter + " (%)", 2, kScaleColour, std::move(scale));
    return rows;
}

}  // namespace mirvak
