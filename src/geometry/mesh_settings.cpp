#include "geometry/mesh_settings.h"

#include "model/selection_walk.h"

namespace mirvak {

bool AnyMeshSelectedAt(const State& state, int32_t lod) {
    for (const Mesh& mesh : state.Meshes)
        if (SelectedAt(mesh, lod)) return true;
    return false;
}

void SetSelectedLODDistance(State& state, int32_t lod, float distance) {
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh&, MeshLOD& level) { level.LODDistance = distance; });
}

void SetMeshesVisible(State& state, const std::vector<int32_t>& meshes, int16_t visible) {
    for (const int32_t m : meshes)
        if (m >= 0 && m < state.MeshCount()) state.Meshes[static_cast<size_t>(m)].Visible = visible;
}

}  // namespace mirvak
