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
#include "model/current_item.h"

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

// What an edit of the selected faces at the current LOD draws anew and
// writes anew: a box's move, turn or scale, a U or V box, a texture tool, a
// bitmap assigned.
struct FaceEditAsk {
    // The meshes whose faces it changes, ascending.
    std::vector<int32_t> Redrawn;
    // The refreshers whose rows it writes anew (RowsWrittenBytes).
    std::vector<ItemRefresh> Refresh;
    // The title of the warning of a refusal.
    std::string Title;
    // It changes what the faces are textured with alone (texture
    // coordinates, a texture name): the faces' lists draw that only in
    // texture mode (drawn as wire, the meshes draw what they drew).
    bool TexturingOnly = false;
    // Its steps draw the view's frame at once (a box's, whose stepping keys
    // repaint the view): the frame is counted with the rest, as any change
    // of what the view shows counts its first frame, also where no list is
    // compiled. Otherwise an edit of the texturing that compiles no list
    // counts what it takes besides alone (SceneAsk::ThroughKeptLists).
    bool RepaintsAtOnce = true;
    // What it takes besides the scene and the rows (the view textures of a
    // texture record it appends).
    uint64_t Besides = 0;
    // Its faces only move (a box's move, turn or scale): the lists drawn
    // anew take the memory the old ones let go of (SceneAsk::RedrawnMoved),
    // and so do the face list's rows the mesh panel writes again
    // (RowsWrittenBytes, sameItems).
    bool OnlyMoves = false;
    // What puts back the control the user changed when the room is refused
    // (the box's text), before the warning opens (SceneAsk::TakeBack).
    std::function<void()> TakeBack{};
};

// The room of such an edit, asked for before it changes anything: the lists
// of the meshes it changes as compiled anew (CXXX::RoomForScene,
// SceneAsk::Redrawn) and the rows it writes anew, as one need. Where it
// moves corners (not TexturingOnly), the model's size may change, and with
// it the normal lines' length (NormalLength), which the bounds step sets and
// the marks of every selected mesh draw: the marks lists of the selected
// meshes it does not redraw are counted as compiled anew too. True when the
// edit may go on, its room in outcome.Room where one was counted (none
// without a view or a mesh it changes); false when refused: its TakeBack has
// run (the box shows the model's value again) and the user was told once,
// nothing changed.
bool RoomForFaceEdit(frmmirvak& main, const FaceEditAsk& edit, EditOutcome& outcome);

}  // namespace mirvak
