/*
 * Reads and writes the two drawing settings of each mesh: the LOD distance of meshes selected at a
 * LOD, and each mesh's Visible flag. MeshSettingsBefore::Of records both settings of every mesh at
 * one LOD in two parallel vectors indexed by mesh. PutBack writes them back by the same index, so
 * Of must be called before the change it may undo.
 */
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

MeshSettingsBefore MeshSettingsBefore::Of(const State& state, int32_t lod) {
    MeshSettingsBefore before;
    before.Lod = lod;
    before.Distances.reserve(state.Meshes.size());
    before.Visible.reserve(state.Meshes.size());
    for (const Mesh& mesh : state.Meshes) {
        // A mesh without LOD lod stores 0, so that Distances stays aligned with Visible, one entry
        // per mesh.
        const bool has = lod >= 0 && lod < mesh.LODCount();
        before.Distances.push_back(has ? mesh.LODs[static_cast<size_t>(lod)].LODDistance : 0.0f);
        before.Visible.push_back(mesh.Visible);
    }
    return before;
}

void MeshSettingsBefore::PutBack(State& state) const {
    // Stops at the shorter of the model and the snapshot.
    for (size_t m = 0; m < state.Meshes.size() && m < Visible.size(); ++m) {
        Mesh& mesh = state.Meshes[m];
        mesh.Visible = Visible[m];
        if (Lod >= 0 && Lod < mesh.LODCount()) mesh.LODs[static_cast<size_t>(Lod)].LODDistance = Distances[m];
    }
}

}  // namespace mirvak
