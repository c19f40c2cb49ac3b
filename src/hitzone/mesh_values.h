// The values of the current mesh that the hitzone and transformation windows
// edit: the two type codes, the target ID and the twelve vector boxes of the
// target point and the transformation. The hit-zone box has its own axis edit
// (hitzone_axis.h).
//
// Every apply checks its input before it writes: a refusal (false) leaves
// the model as it was, and the handler then stops without any post-edit step
// and leaves the box's text as it was, a stepped text included (so a
// PageUp/PageDown handler computes the stepped text, calls the apply with it
// and writes the text into the box only when the apply succeeded).
//
// Around a successful apply the handler runs the steps of the HitzoneBox
// kind: RoundModel, the box's repaint and ViewControl.Redraw for the KeyDown
// of a stepping box, CreateCall, ModelChanged := -1. No refresher: the boxes
// keep what was typed. The type lists and targetidtext do not step and ask
// for no repaint.
//
// Leaving a box or list whose text or row still shows the stored value
// (ShowsStored, TypeListRow) writes nothing and runs no step: the text is
// display-rounded (7 significant digits), and applying it would change the
// model.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/records.h"
#include "model/state.h"
#include "model/value_box.h"  // ShowsStored

namespace mirvak {

// Axes of a vector box: 0 X, 1 Y, 2 Z.
inline constexpr int kAxisX = 0;
inline constexpr int kAxisY = 1;
inline constexpr int kAxisZ = 2;

// The vector fields of a mesh that these windows show, one row of three
// boxes each.
enum class MeshVector {
    HitzoneSpan,
    HitzoneCenter,
    HitzoneMin,
    HitzoneMax,
    TargetPoint,
    Pivot,
    RotationAxis,
    TranslationAxis,
    ScaleAxis,
};

Vector3& MeshVectorOf(Mesh& mesh, MeshVector field);
const Vector3& MeshVectorOf(const Mesh& mesh, MeshVector field);

// Component axis of a vector; axis must be 0, 1 or 2.
float& ComponentOf(Vector3& v, int axis);
float ComponentOf(const Vector3& v, int axis);

// Whether the text of the box of (field, axis) is what MeshScreens shows for
// the stored component; false without a mesh or for an axis outside 0..2.
bool MeshVectorShown(const State& state, int32_t mesh, MeshVector field, int axis, std::string_view text);

// The mesh at index mesh (the current row of meshlist), nullptr for -1 or an
// index naming no mesh.
Mesh* MeshAtRow(State& state, int32_t mesh);
const Mesh* MeshAtRow(const State& state, int32_t mesh);

// Target point and transformation boxes (Xtargettext .. Zdegreetext): the
// component axis of field := the text read as a Single. Refuses no mesh, an
// axis outside 0..2, a hit-zone field (those go through the axis edit) and a
// text that is no number or does not fit a Single.
bool ApplyMeshVectorBox(State& state, int32_t mesh, MeshVector field, int axis, std::string_view text);

// targetidtext: TargetId := the text read as a Long, halves to even
// (2.5 -> 2, 3.5 -> 4). Refuses no mesh and a text that is no number or lies
// outside the Long range.
bool ApplyTargetId(State& state, int32_t mesh, std::string_view text);

// The two type lists of the hitzone window; row i stands for code i.
enum class MeshCode { MeshType, ExplosionType };
inline constexpr int32_t kMeshTypeRowCount = 32;
inline constexpr int32_t kExplosionTypeRowCount = 11;
int32_t RowCount(MeshCode code);
int32_t& MeshCodeOf(Mesh& mesh, MeshCode code);
int32_t MeshCodeOf(const Mesh& mesh, MeshCode code);

// The row a type list shows for a stored code: the code itself when the list
// has that row, -1 (no row chosen) for a code a file brought in from outside
// the list. Also the hardpoint type list's rule.
int32_t TypeListRow(int32_t stored, int32_t rowCount);

// meshtypetext, exptypetext (Enter, Validate): the code := the chosen row.
// With no row chosen (-1) or no mesh nothing is written (false): a code from
// outside the list stays until the user picks a row.
bool ApplyMeshCodeRow(State& state, int32_t mesh, MeshCode code, int32_t chosenRow);

// Whether the chosen row is the one MeshScreens shows for the stored code
// (no row for a code outside the list); leaving the list then writes
// nothing. False without a mesh.
bool MeshCodeShown(const State& state, int32_t mesh, MeshCode code, int32_t chosenRow);

}  // namespace mirvak
