#include "geometry/mesh_settings.h"

namespace mirvak {

namespace {

bool SelectedAt(const Mesh& mesh, int32_t lod) {
    return lod >= 0 && lod < mesh.LODCount() && mesh.LODs[static_cast<size_t>(lod)].Selected == kTrue;
}

}  // namespace

bool AnyMeshSelectedAt(const State& state, int32_t lod) {
    for (const Mesh& mesh : state.Meshes)
        if (SelectedAt(mesh, lod)) return true;
    return false;
}

void SetSelectedLODDistance(State& state, int32_t lod, float distance) {
    for (Mesh& mesh : state.Meshes)
        if (SelectedAt(mesh, lod)) mesh.LODs[static_cast<size_t>(lod)].LODDistance = distance;
}

void SetMeshesVisible(State& state, const std::vector<int32_t>& meshes, int16_t visible) {
    for (const int32_t m : meshes)
        if (m >= 0 && m < state.MeshCount()) state.Meshes[static_cast<size_t>(m)].Visible = visible;
}

}  // namespace mirvak
