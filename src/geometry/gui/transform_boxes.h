// The edits of the geometry window's position, rotation and scale boxes,
// one for every level (mesh, face, vertex) and axis, as rows of the panels'
// value-box tables, which TransformBoxRows builds for a level's boxes:
//
//   {g.Xmeshtext, kPositionBox, EditKind::TransformBox, RefreshLevel::Mesh, MoveBox(EditLevel::Mesh, Axis::X)},
//
// Each takes L := CurrentLODIndex once and the current item of its level's
// list (CurrentOf: meshlist, facelist, the vertex lists) and calls the one
// move, turn or scale of geometry/transform.h. A text that is no number
// (read before any call: ReadBoxValue's message), a missing current item
// and a result beyond a Single (EditRefusalText's) are refused with a
// message and leave the model as it was; no post-edit step runs then. So is
// an edit that moves corners (a move, a turn but by 0, a scale but by 100)
// where the view has no room for the lists of the meshes it moves, which it
// draws anew (CXXX::RoomForScene, SceneAsk::Redrawn, counted before anything
// moves): the warning, titled with the box's tool tip, names the need, and
// the box shows the model's value again. An edit that applied ends with its
// steps and marks the model changed also when nothing was selected. A
// position box whose text shows the current item's value as stored now
// moves by 0 (ShowsCurrentValue).
// The face boxes do nothing at all while facelist has no rows.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/gui/value_box.h"
#include "geometry/transform.h"

namespace mirvak {

using BoxEdit = std::function<EditOutcome(frmmirvak& main, const std::string& text)>;

// Position boxes: the current item lands on the typed value, every selected
// item of the level moves by the same offset.
BoxEdit MoveBox(EditLevel level, Axis axis);
// Rotation boxes (mesh and face levels): the typed degrees about the axis
// through the origin.
BoxEdit TurnBox(EditLevel level, Axis axis);
// Scale boxes (mesh and face levels): the typed percentage along the axis.
BoxEdit ScaleBox(EditLevel level, Axis axis);

// The form's members of a level's X, Y and Z boxes of each kind; the vertex
// level has no rotation or scale boxes (none).
struct TransformBoxMembers {
    std::array<ui::TextBox**, 3> Position{};
    std::array<ui::TextBox**, 3> Rotation{};
    std::array<ui::TextBox**, 3> Scale{};
};

// The value-box rows of a level's boxes on one axis, in the order the window
// makes them: position, rotation, scale. Each ends with the steps of
// EditKind::TransformBox and the refreshers of its level and shows at that
// level: the position box an offset box that steps (kPositionBox, MoveBox)
// showing the item's position (the mesh's LOD centre, the face's centre, the
// vertex list's value), the rotation and scale boxes plain ones (TurnBox,
// ScaleBox) showing "0" and "100". Named by axis, level and kind
// ("Xmeshtext", "Yfaceangletext", "Zmeshsizetext"), with the tool tips
// "mesh position X", "face rotation Y (°)", "mesh scale Z (%)". The mesh
// and face boxes come with their places; a vertex box's place is below its
// list (VertexColumns, vertex_panel.h).
std::vector<ValueBoxRow> TransformBoxRows(EditLevel level, Axis axis, const TransformBoxMembers& members);

}  // namespace mirvak
