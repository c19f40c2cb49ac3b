/*
 * Removes geometry while keeping the order of the records. RemoveMeshes compacts Meshes and
 * MeshNames in a single pass. Both Delete operations first gather what goes and count the texture
 * releases, and only then drop textures and records. DeleteSelectedFaces ends with
 * CleanUpEmptyLevels, which trims emptied low LODs and then removes, through RemoveMeshes, the
 * meshes whose high LOD is empty.
 */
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
        // The merge relies on meshes being ascending, with one iterator advancing in step with i.
        // Example: removing {1,3} from five meshes moves mesh 2 to slot 1 and mesh 4 to slot 2,
        // leaving three.
        if (removed != meshes.end() && *removed == static_cast<int32_t>(i)) {
            ++removed;
            continue;
        }
        if (kept != i) {
            state.Meshes[kept] = std::move(state.Meshes[i]);
            // MeshNames may be shorter than Meshes; no name is moved from past its end.
            if (i < state.MeshNames.size()) state.MeshNames[kept] = std::move(state.MeshNames[i]);
        }
        ++kept;
    }
    state.Meshes.resize(kept);
    if (state.MeshNames.size() > kept) state.MeshNames.resize(kept);
}

bool CleanUpEmptyLevels(State& state, std::vector<int32_t>& removedMeshes) {
    for (int32_t m = 0; m < state.MeshCount(); ++m) {
        Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        // Dropping the low LOD does not by itself remove the mesh, because the removal test looks
        // only at LOD 0.
        if (mesh.LODCount() == 2 && mesh.LODs[1].Faces.empty()) mesh.LODs.pop_back();
        if (mesh.LODs.empty() || mesh.LODs[0].Faces.empty()) removedMeshes.push_back(m);
    }
    RemoveMeshes(state, removedMeshes);
    return !removedMeshes.empty();
}

RemovalOutcome DeleteSelectedMeshes(State& state, int32_t lod) {
    RemovalOutcome outcome;
    std::vector<int32_t> meshes;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, Mesh&, MeshLOD&) { meshes.push_back(m); });
    if (meshes.empty()) return outcome;

    // The textures that go, before anything does.
    TextureReleases releases(state);
    for (int32_t m : meshes) {
        const Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        // At LOD 0 the whole mesh goes, so the faces of every LOD are released; at LOD 1 only the
        // low LOD's faces are released.
        if (lod == 0) {
            for (const MeshLOD& level : mesh.LODs)
                for (const Face& face : level.Faces) releases.ReleaseFace(face);
        } else {
            for (const Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces) releases.ReleaseFace(face);
        }
    }
    outcome.RemovedTextures = releases.TakeRemovedTextures();

    RemoveTextures(state.Textures, outcome.RemovedTextures);
    if (lod == 0) {
        RemoveMeshes(state, meshes);
        outcome.RemovedMeshes = std::move(meshes);
    } else {
        // With lod 1, resize keeps the high LOD and drops the low one.
        for (int32_t m : meshes) state.Meshes[static_cast<size_t>(m)].LODs.resize(static_cast<size_t>(lod));
    }
    outcome.Changed = true;
    return outcome;
}

RemovalOutcome DeleteSelectedFaces(State& state, int32_t lod) {
    RemovalOutcome outcome;
    // Counted when the first selected face is met, so that a delete with
    // nothing selected costs no walk of the model; every face that goes is
    // released before any goes.
    std::optional<TextureReleases> releases;
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        if (!releases) releases.emplace(state);
        releases->ReleaseFace(face);
    });
    if (releases) outcome.RemovedTextures = releases->TakeRemovedTextures();
    // Room for every mesh is made before any face moves, which CleanUpEmptyLevels requires.
    outcome.RemovedMeshes.reserve(state.Meshes.size());

    RemoveTextures(state.Textures, outcome.RemovedTextures);
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t, Mesh&, MeshLOD& level) {
        const int32_t removed = ExtractFaces(
            level.Faces, [](const Face& face) { return face.Selected == kTrue; }, [](Face&&) {});
        if (removed > 0) outcome.Changed = true;
    });
    if (CleanUpEmptyLevels(state, outcome.RemovedMeshes)) outcome.Changed = true;
    return outcome;
}

}  // namespace mirvak
