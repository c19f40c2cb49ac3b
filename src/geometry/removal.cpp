#include "geometry/removal.h"

#include <optional>

#include "model/selection_walk.h"

namespace mirvak {

void RemoveMeshes(State& state, const std::vector<int32_t>& meshes) {
    if (meshes.empty()) return;
    size_t kept = 0;
    auto removed = meshes.begin();
    const size_t count = state.Meshes.size();
    for (size_t i = 0; i < count; ++i) {
        if (removed != meshes.end() && *removed == static_cast<int32_t>(i)) {
            ++removed;
            continue;
        }
        if (kept != i) {
            state.Meshes[kept] = std::move(state.Meshes[i]);
            if (i < state.MeshNames.size()) state.MeshNames[kept] = std::move(state.MeshNames[i]);
        }
        ++kept;
    }
    state.Meshes.resize(kept);
    if (state.MeshNames.size() > kept) state.MeshNames.resize(kept);
}

RemovalOutcome CleanUpEmptyLevels(State& state) {
    RemovalOutcome outcome;
    for (int32_t m = 0; m < state.MeshCount(); ++m) {
        Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        if (mesh.LODCount() == 2 && mesh.LODs[1].Faces.empty()) mesh.LODs.pop_back();
        if (mesh.LODs.empty() || mesh.LODs[0].Faces.empty()) outcome.RemovedMeshes.push_back(m);
    }
    RemoveMeshes(state, outcome.RemovedMeshes);
    outcome.Changed = !outcome.RemovedMeshes.empty();
    return outcome;
}

RemovalOutcome DeleteSelectedMeshes(State& state, int32_t lod) {
    RemovalOutcome outcome;
    std::vector<int32_t> meshes;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, Mesh&, MeshLOD&) { meshes.push_back(m); });
    if (meshes.empty()) return outcome;

    TextureReleases releases(state);
    for (int32_t m : meshes) {
        Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        if (lod == 0) {
            for (const MeshLOD& level : mesh.LODs)
                for (const Face& face : level.Faces) releases.ReleaseFace(face);
        } else {
            for (const Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces) releases.ReleaseFace(face);
            mesh.LODs.resize(static_cast<size_t>(lod));
        }
    }
    if (lod == 0) {
        RemoveMeshes(state, meshes);
        outcome.RemovedMeshes = std::move(meshes);
    }
    outcome.Changed = true;
    outcome.RemovedTextures = releases.RemovedTextures();
    return outcome;
}

RemovalOutcome DeleteSelectedFaces(State& state, int32_t lod) {
    RemovalOutcome outcome;
    // Counted when the first selected face is met, before anything went.
    std::optional<TextureReleases> releases;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh&, MeshLOD& level) {
        const int32_t removed = ExtractFaces(
            level.Faces,
            [&](const Face& face) {
                if (face.Selected != kTrue) return false;
                if (!releases) releases.emplace(state);
                return true;
            },
            [&](Face&& face) { releases->ReleaseFace(face); });
        if (removed > 0) outcome.Changed = true;
    });
    if (releases) outcome.RemovedTextures = releases->RemovedTextures();

    RemovalOutcome cleanUp = CleanUpEmptyLevels(state);
    outcome.Changed = outcome.Changed || cleanUp.Changed;
    outcome.RemovedMeshes = std::move(cleanUp.RemovedMeshes);
    return outcome;
}

}  // namespace mirvak
