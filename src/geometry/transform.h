// The move, turn and scale of the selection at a level of detail, shared by
// the mesh panel, the face panel and the vertex boxes of the geometry window.
//
// What each level acts on (walks of selection_walk.h):
//  - Mesh: LOD L of each mesh selected at L, with what moves with the mesh
//    (MoveMesh, TurnMesh, ScaleMesh of mesh_moves.h).
//  - Face: all four corner slots of every selected face of those meshes.
//  - Vertex (move only): the selected corners of those faces, 0 to 2 of a
//    triangle (classed before any corner moves) or 0 to 3 of a quad; a
//    triangle's corner 3 takes corner 0's new value when corner 0 moved.
//
// Every edit runs in the checked pass (CheckedEdit, mesh_moves.h): a refused
// edit leaves the model exactly as it was. An edit with a current item is
// Applied also when nothing is selected.
// The boxes that call these: geometry/gui/transform_boxes.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/mesh_moves.h"
#include "model/state.h"
#include "model/turn.h"

namespace mirvak {

enum class EditLevel { Mesh, Face, Vertex };

// The level, the LOD index and the current item of an edit: the current
// mesh (mesh level), the current face (face level: Mesh and Face) or the
// current corner (vertex level: Mesh, Face and Corner), 0-based, -1 for none.
struct EditTarget {
    EditLevel Level = EditLevel::Mesh;
    int32_t Lod = 0;
    int32_t Mesh = -1;
    int32_t Face = -1;
    int32_t Corner = -1;
};

// Whether the target names an existing item: a mesh that has LOD L; a face
// of LOD L of that mesh; a corner 0 to 3 of that face.
bool CurrentItemExists(const State& state, const EditTarget& target);

// The current item's value on the axis, the reference of a move: the mesh's
// LOD centre, the face's centre, the corner's position; nullopt without a
// current item.
std::optional<float> CurrentItemValue(const State& state, const EditTarget& target, Axis axis);

// The meshes whose faces at lod the walk of a level reaches, ascending:
// those selected at lod, with a selected face at the face level, with a
// selected corner of one at the vertex level. What a move, turn or scale at
// that level (and a texture assigned to the selected faces) may change of
// the faces: the view's lists of those meshes are drawn anew.
std::vector<int32_t> MeshesOfTheSelection(const State& state, EditLevel level, int32_t lod);

// The position boxes: offset := typed - the current item's value on the
// axis (mesh: MeshLOD.Center at L; face: Face.Center; vertex: the corner's
// Position), read once before anything moves; then every value the level
// acts on := old + offset. The current item need not be selected. Without a
// typed value the offset is 0: the box shows the item's value as stored
// now, which may be rounded to 7 digits (ShowsCurrentValue).
EditResult MoveSelection(State& state, const EditTarget& target, Axis axis, std::optional<double> typed);

// Whether a position box's text is the text of the current item's value on
// the axis as stored now (ShowsStored); false without a current item. A box
// not refreshed since that value changed shows an older value: its text is
// a value to move to like any typed one.
bool ShowsCurrentValue(const State& state, const EditTarget& target, Axis axis, std::string_view text);

// The rotation boxes (mesh and face levels): a turn about the axis through
// the origin by degrees x (3.141592 / 180), the quotient formed first, with
// sine and cosine in double. X: y' = y c - z s, z' = y s + z c; Y: x' = x c
// + z s, z' = z c - x s; Z: x' = x c + y s, y' = y c - x s (the Z box turns
// the opposite way). Both new components come from the values before the
// turn. Turned: face normals, corner positions and corner normals (all four
// slots). The face boxes' three steps Y, X, Z with the other two angles 0
// are exactly this one-axis turn.
EditResult TurnSelection(State& state, const EditTarget& target, Axis axis, double degrees);

// The scale boxes (mesh and face levels): q := percent / 100; every value
// v on the axis := c + (v - c) x q, with (v - c) formed from the Singles in
// double, times q, plus c. c is ModelCenter (mesh level, as the last bounds
// pass left it) or the LOD centre of the face's own mesh (face level).
EditResult ScaleSelection(State& state, const EditTarget& target, Axis axis, double percent);

// The message for a refusal; empty for Applied.
std::string EditRefusalText(EditResult result, EditLevel level);

}  // namespace mirvak
