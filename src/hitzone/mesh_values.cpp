/*
 * Reads and writes the vector components and type codes that the hitzone windows edit for one
 * mesh. Each function first looks the mesh up by row with MeshAtRow and returns false when there
 * is none. MeshVectorOf maps a MeshVector to its Vector3 member and ComponentOf then picks the
 * axis. The hit-zone vectors can be read here but are never written. A type code is written only
 * as a row index that lies inside its list.
 */
#include "hitzone/mesh_values.h"

#include "model/value_text.h"

namespace mirvak {

Vector3& MeshVectorOf(Mesh& mesh, MeshVector field) {
    // The non-const overload reuses the const switch. The cast removes only the const added on the
    // way in, because mesh itself is mutable.
    return const_cast<Vector3&>(MeshVectorOf(static_cast<const Mesh&>(mesh), field));
}

const Vector3& MeshVectorOf(const Mesh& mesh, MeshVector field) {
    switch (field) {
    case MeshVector::HitzoneSpan:
        return mesh.HitzoneSpan;
    case MeshVector::HitzoneCenter:
        return mesh.HitzoneCenter;
    case MeshVector::HitzoneMin:
        return mesh.HitzoneMin;
    case MeshVector::HitzoneMax:
        return mesh.HitzoneMax;
    case MeshVector::TargetPoint:
        return mesh.TargetPoint;
    case MeshVector::Pivot:
        return mesh.Pivot;
    case MeshVector::RotationAxis:
        return mesh.RotationAxis;
    case MeshVector::TranslationAxis:
        return mesh.TranslationAxis;
    case MeshVector::ScaleAxis:
        // ScaleAxis breaks out to the return below the switch, so a value outside the enum also
        // yields ScaleAxis and every path returns a reference.
        break;
    }
    return mesh.ScaleAxis;
}

bool MeshVectorShown(const State& state, int32_t mesh, MeshVector field, Axis axis, std::string_view text) {
    const Mesh* m = MeshAtRow(state, mesh);
    // The checks short-circuit, so ComponentOf is reached only with a mesh and an axis of X, Y or
    // Z.
    return m && IsAxis(axis) && ShowsStored(text, ComponentOf(MeshVectorOf(*m, field), axis));
}

bool ApplyMeshVectorBox(State& state, int32_t mesh, MeshVector field, Axis axis, float value) {
    Mesh* m = MeshAtRow(state, mesh);
    if (!m || !IsAxis(axis)) return false;
    // The four hit-zone fields are refused before anything is written. Every other field,
    // ScaleAxis included, reaches the write below.
    switch (field) {
    case MeshVector::HitzoneSpan:
    case MeshVector::HitzoneCenter:
    case MeshVector::HitzoneMin:
    case MeshVector::HitzoneMax:
        return false;
    default:
        break;
    }
    ComponentOf(MeshVectorOf(*m, field), axis) = value;
    return true;
}

bool ApplyTargetId(State& state, int32_t mesh, int32_t value) {
    Mesh* m = MeshAtRow(state, mesh);
    if (!m) return false;
    m->TargetId = value;
    return true;
}

// Any code other than MeshType counts as ExplosionType here and in both MeshCodeOf overloads.
int32_t RowCount(MeshCode code) { return code == MeshCode::MeshType ? kMeshTypeRowCount : kExplosionTypeRowCount; }

int32_t& MeshCodeOf(Mesh& mesh, MeshCode code) {
    return code == MeshCode::MeshType ? mesh.MeshType : mesh.ExplosionType;
}

int32_t MeshCodeOf(const Mesh& mesh, MeshCode code) {
    return code == MeshCode::MeshType ? mesh.MeshType : mesh.ExplosionType;
}

bool ApplyMeshCodeRow(State& state, int32_t mesh, MeshCode code, int32_t chosenRow) {
    Mesh* m = MeshAtRow(state, mesh);
    // For MeshType, rows 0 to 31 pass; for ExplosionType, rows 0 to 10. A row of -1 (nothing
    // chosen) or one past the list writes nothing.
    if (!m || chosenRow < 0 || chosenRow >= RowCount(code)) return false;
    MeshCodeOf(*m, code) = chosenRow;
    return true;
}

bool MeshCodeShown(const State& state, int32_t mesh, MeshCode code, int32_t chosenRow) {
    const Mesh* m = MeshAtRow(state, mesh);
    if (!m) return false;
    // Compares the chosen row with the row TypeListRow gives for the stored code within this
    // list's row count.
    return chosenRow == TypeListRow(MeshCodeOf(*m, code), RowCount(code));
}

}  // namespace mirvak
