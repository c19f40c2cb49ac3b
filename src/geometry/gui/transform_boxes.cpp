#include "geometry/gui/transform_boxes.h"

#include <algorithm>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "model/value_text.h"
#include "model/view_lists.h"
#include "panels/panel_rows.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "view/gui/cxxx.h"
#include "view/scene_need.h"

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
    // anything moves (RoomForFaceEdit); refused, nothing changed and the
    // box shows the model's value again, as the other boxes whose room is
    // refused do (a stepped text was never in it). A move by 0, a turn by 0
    // and a scale by 100 change no corner, and are not counted.
    EditOutcome outcome;
    const bool moves = change == Change::Move ? value.has_value() : *value != (change == Change::Turn ? 0 : 100);
    if (moves) {
        const ItemList list = level == EditLevel::Mesh ? ItemList::Mesh : ItemList::Face;
        FaceEditAsk ask{.Redrawn = MeshesOfTheSelection(main.state, level, target.Lod),
                        .Refresh = {{list, CurrentOf(main, level == EditLevel::Vertex ? ItemList::Corner : list)}},
                        .Title = TipOf(level, axis, change),
                        .OnlyMoves = true};
        ask.TakeBack = [&main, &target, axis, change, box] {
            if (box && *box) (*box)->SetText(ModelText(main.state, target, axis, change));
        };
        if (!RoomForFaceEdit(main, ask, outcome)) return EditOutcome::Refused();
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

// What the marks lists of the meshes selected at lod that an edit does not
// redraw take compiled anew, as the build counts a list it compiles (with
// the marks it gathers for the largest, and the allocator's share): where
// the level shows marks, each such mesh's at its level, as wire or
// textured, with the normals shown or not.
uint64_t MarksOfTheOtherMeshes(const State& state, int32_t lod, const std::vector<int32_t>& redrawn) {
    const bool faceLevel = state.SelectionLevel == kFaceLevel;
    if (!faceLevel && state.SelectionLevel != kVertexLevel) return 0;
    SceneCounts counts;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        const Mesh& mesh = state.Meshes[m];
        if (lod < 0 || mesh.LODCount() <= lod) continue;
        const MeshLOD& level = mesh.LODs[static_cast<size_t>(lod)];
        if (level.Selected != kTrue || std::binary_search(redrawn.begin(), redrawn.end(), static_cast<int32_t>(m)))
            continue;
        CountMarkList(counts, level.Faces, faceLevel, state.RenderMode == kTextureRender,
                      state.NormalsMode == kShowNormals);
    }
    if (counts.Lists == 0) return 0;
    return WithAllocatorShare(SceneListBytes(counts) + static_cast<uint64_t>(counts.MostMarkVertices) *
                                                           static_cast<uint64_t>(GatheredBytesPerMarkVertex()));
}

}  // namespace

bool RoomForFaceEdit(frmmirvak& main, const FaceEditAsk& edit, EditOutcome& outcome) {
    CXXX* view = main.ViewController;
    if (!view || edit.Redrawn.empty()) return true;
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    // The rows by the values before the edit, as long give or take a digit.
    // Where corners move, the normal lines' length the bounds step sets
    // follows the model's size, known only once they moved: the marks lists
    // of every selected mesh, whose key holds that length, are drawn anew,
    // those of the meshes not redrawn counted beside the scene (none of what
    // they hold now as let go of). The scene's
    // most holds them (every list of every mesh compiled).
    const bool moves = !edit.TexturingOnly;
    SceneAsk ask{
        .ThroughKeptLists = edit.TexturingOnly && !edit.RepaintsAtOnce,
        .BesidesAtMost = edit.Besides + RowsWrittenBytesAtMost(state, lod),
        .Besides =
            [&state, lod, &edit, moves] {
                return edit.Besides + RowsWrittenBytes(state, lod, edit.Refresh, edit.OnlyMoves) +
                       (moves ? MarksOfTheOtherMeshes(state, lod, edit.Redrawn) : 0);
            },
        .Refusal = {.Title = edit.Title, .NotChanged = "Nothing was changed", .NoMemory = ui::kWantOfMemoryMessage}};
    ask.TakeBack = edit.TakeBack;
    if (moves || state.RenderMode == kTextureRender) ask.Redrawn = edit.Redrawn;
    ask.RedrawnMoved = edit.OnlyMoves;
    outcome.Room = view->RoomForScene(ask);
    return outcome.Room.has_value();
}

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
