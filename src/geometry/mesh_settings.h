// The two drawing settings of the mesh panel: the LOD distance (kilometres)
// beyond which a LOD is not drawn, set on the meshes selected at a LOD, and
// whether a mesh's faces are drawn at all.
#pragma once

#include <cstdint>
#include <vector>

#include "model/state.h"

namespace mirvak {

// Whether any mesh has LOD lod and is selected there.
bool AnyMeshSelectedAt(const State& state, int32_t lod);

// LODDistance := distance in LOD lod of every mesh that has that LOD and is
// selected there; no other LOD changes. The value is stored as given.
void SetSelectedLODDistance(State& state, int32_t lod, float distance);

// Visible := visible (1 drawn, 0 hidden) for each of the meshes; indices
// that name no mesh are passed over.
void SetMeshesVisible(State& state, const std::vector<int32_t>& meshes, int16_t visible);

// Both settings of every mesh at a LOD as a change of them found them: what
// the change puts back when the view has no room for what it then draws.
struct MeshSettingsBefore {
    int32_t Lod = 0;
    std::vector<float> Distances;  // each mesh's LODDistance at Lod (0 for a mesh without it)
    std::vector<int16_t> Visible;

    static MeshSettingsBefore Of(const State& state, int32_t lod);
    // Takes no memory; meshes added since are passed over.
    void PutBack(State& state) const;
};

}  // namespace mirvak
