#include "geometry/gui/transform_boxes.h"

#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "model/value_text.h"
#include "panels/panel_rows.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

enum class Change { Move, Turn, Scale };

// A box's tool tip, which titles its warnings: "mesh position X", "face
// rotation Y (°)", "mesh scale Z (%)".
std::string TipOf(EditLevel level, Axis axis, Change change) {
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    const std::string letter = kAxes[static_cast<size_t>(axis)];
    const std::string name = level == EditLevel::Mesh ? "mesh" : level == EditLevel::Face ? "face" : "vertex";
    switch (change) {
    case Change::Move:
        return name + " position " + letter;
    case Change::Turn:
        return name + " rotation " + letter + " (\u00B0)";
    case Change::Scale:
        break;
    }
    return name + " scale " + letter + " (%)";
}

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

// What the box shows of the model: the current item's value, or "0" and
// "100".
std::string ModelText(const State& state, const EditTarget& target, Axis axis, Change change) {
    if (change != Change::Move) return change == Change::Turn ? "0" : "100";
    const std::optional<float> value = CurrentItemValue(state, target, axis);
    return value ? FormatValue(*value) : std::string();
}

// box: the box applied, whose text is put back when its room is refused.
EditOutcome ApplyBox(frmmirvak& main, const std::string& text, EditLevel level, Axis axis, Change change,
                     ui::TextBox** box) {
    if (level == EditLevel::Face && main.geometryWindow->facelist->ListCount() == 0) return EditOutcome::Refused();
    const EditTarget target = TargetOf(main, level);
    // A position box showing the value stored now moves by 0, whatever its
    // digits leave off.
    std::optional<double> value;
    if (change != Change::Move || !ShowsCurrentValue(main.state, target, axis, text)) {
        value = ReadBoxValue<double>(text);
        if (!value) return EditOutcome::Refused();
    }
    // The view draws the moved meshes' lists anew, and the refreshers of the
    // box's level write the rows of the moved values anew: counted before
    // anything moves, as one need, as a change of what the view shows (the
    // rows by the values before the move, as long give or take a digit);
    // refused, nothing changed and the box shows the model's value again, as
    // the other boxes whose room is refused do (a stepped text was never in
    // it). A move by 0, a turn by 0 and a scale by 100 change no corner, and
    // are not counted.
    EditOutcome outcome;
    const bool moves = change == Change::Move ? value.has_value() : *value != (change == Change::Turn ? 0 : 100);
    if (CXXX* view = main.ViewController; view && moves) {
        const int32_t lod = target.Lod;
        const ItemList list = level == EditLevel::Mesh ? ItemList::Mesh : ItemList::Face;
        const std::vector<ItemRefresh> refresh{
            {list, CurrentOf(main, level == EditLevel::Vertex ? ItemList::Corner : list)}};
        SceneAsk ask{.Redrawn = MeshesOfTheSelection(main.state, level, lod),
                     .RedrawnMoved = true,
                     .Title = TipOf(level, axis, change),
                     .BesidesAtMost = RowsWrittenBytesAtMost(main.state, lod),
                     .Besides = [&main, lod, refresh] { return RowsWrittenBytes(main.state, lod, refresh); },
                     .Refusal = {.NotChanged = "Nothing was changed", .NoMemory = ui::kWantOfMemoryMessage}};
        if (!ask.Redrawn.empty()) {
            outcome.Room = view->RoomForScene(ask, [&main, &target, axis, change, box] {
                if (box && *box) (*box)->SetText(ModelText(main.state, target, axis, change));
            });
            if (!outcome.Room) return EditOutcome::Refused();
        }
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
    if (result == EditResult::Applied) return outcome;
    ui::Warn(EditRefusalText(result, level));
    return EditOutcome::Refused();
}

BoxEdit Edit(EditLevel level, Axis axis, Change change, ui::TextBox** box = nullptr) {
    return [level, axis, change, box](frmmirvak& main, const std::string& text) {
        return ApplyBox(main, text, level, axis, change, box);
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
    const auto add = [&](ui::TextBox** member, ValueBoxKind kind, Change change, const char* kindName, size_t kindIndex,
                         int colour, BoxText text) {
        if (!member) return;
        const BoxPlace at =
            look.place ? BoxPlace{look.place->lefts[a], look.place->tops[kindIndex], look.place->width} : BoxPlace{};
        rows.push_back({.Kind = kind,
                        .Change = EditKind::TransformBox,
                        .Level = look.refresh,
                        .Apply = Edit(level, axis, change, member),
                        .Name = letter + look.name + kindName + "text",
                        .At = at,
                        .ToolTip = TipOf(level, axis, change),
                        .BackColour = colour,
                        .Levels = look.shown,
                        .Text = std::move(text),
                        .Member = member});
    };
    add(members.Position[a], kPositionBox, Change::Move, "", 0, kPositionColour, std::move(position));
    add(members.Rotation[a], kPlainBox, Change::Turn, "angle", 1, kAngleColour, std::move(rotation));
    add(members.Scale[a], kPlainBox, Change::Scale, "size", 2, kScaleColour, std::move(scale));
    return rows;
}

}  // namespace mirvak
