// The values of the current mesh that the hitzone and transformation windows
// edit: the two type codes, the target ID and the twelve vector boxes of the
// target point and the transformation. The hit-zone box has its own axis edit
// (hitzone_axis.h).
//
// Every apply checks its input before it writes: a refusal (false) leaves
// the model as it was. Whether a box or list still shows the stored value
// (ShowsStored, TypeListRow): its text is display-rounded (7 significant
// digits), and applying it would change the model. The handlers:
// hitzone/gui/hitzone_handlers.h.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/axis.h"
#include "model/list_rows.h"
#include "model/records.h"
#include "model/state.h"
#include "model/value_box.h"

namespace mirvak {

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

// Whether the text of the box of (field, axis) is what MeshScreens shows for
// the stored component; false without a mesh or for no axis (IsAxis).
bool MeshVectorShown(const State& state, int32_t mesh, MeshVector field, Axis axis, std::string_view text);

// Target point and transformation boxes (Xtargettext .. Zdegreetext): the
// component axis of field := value (the box's text read as a Single).
// Refuses no mesh, no axis (IsAxis) and a hit-zone field (those go through
// the axis edit).
bool ApplyMeshVectorBox(State& state, int32_t mesh, MeshVector field, Axis axis, float value);

// targetidtext: TargetId := value (the box's text read as a Long, halves to
// even: 2.5 -> 2, 3.5 -> 4). Refuses no mesh.
bool ApplyTargetId(State& state, int32_t mesh, int32_t value);

// The two type lists of the hitzone window; row i stands for code i.
enum class MeshCode { MeshType, ExplosionType };
inline constexpr int32_t kMeshTypeRowCount = 32;
inline constexpr int32_t kExplosionTypeRowCount = 11;
int32_t RowCount(MeshCode code);
int32_t& MeshCodeOf(Mesh& mesh, MeshCode code);
int32_t MeshCodeOf(const Mesh& mesh, MeshCode code);

// meshtypetext, exptypetext (Enter, Validate): the code := the chosen row.
// With no row chosen (-1) or no mesh nothing is written (false): a code from
// outside the list stays until the user picks a row.
bool ApplyMeshCodeRow(State& state, int32_t mesh, MeshCode code, int32_t chosenRow);

// Whether the chosen row is the one MeshScreens shows for the stored code
// (no row for a code outside the list); leaving the list then writes
// nothing. False without a mesh.
bool MeshCodeShown(const State& state, int32_t mesh, MeshCode code, int32_t chosenRow);

}  // namespace mirvak
