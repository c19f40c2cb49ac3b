// Taking geometry out of the model: the clean-up pass that drops emptied
// low LODs and meshes, the mesh panel's Delete and the face panel's Delete.
// Faces leave a LOD in one stable pass; texture uses are given up through
// TextureReleases, counted once for the whole operation. Each operation
// changes the model whole or not at all: what takes memory (the texture
// counts, the lists of what goes) is done before the first change, and the
// changes themselves only move and drop records.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/texture_release.h"
#include "model/state.h"

namespace mirvak {

// What an operation took out. Changed is true when a face, a low LOD given
// up by the mesh Delete, or a mesh went, or a face moved: the model changed.
// The indices are those before the operation, ascending.
struct RemovalOutcome {
    bool Changed = false;
    std::vector<int32_t> RemovedMeshes;
    std::vector<int32_t> RemovedTextures;
};

// Removes meshes (with their rows' names in MeshNames) whose indices are
// listed, ascending, keeping the order of the rest.
void RemoveMeshes(State& state, const std::vector<int32_t>& meshes);

// Takes the faces for which take(face) holds out of faces in one stable
// pass, handing each to taken(Face&&) in their order; the faces that stay
// keep theirs. Returns how many were taken.
template <class Take, class Taken>
int32_t ExtractFaces(std::vector<Face>& faces, Take&& take, Taken&& taken) {
    size_t kept = 0;
    for (size_t i = 0; i < faces.size(); ++i) {
        if (take(faces[i])) {
            taken(std::move(faces[i]));
            continue;
        }
        if (kept != i) faces[kept] = std::move(faces[i]);
        ++kept;
    }
    const auto count = static_cast<int32_t>(faces.size() - kept);
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(kept), faces.end());
    return count;
}

// The clean-up after faces left meshes, over the whole model: a low LOD
// without faces is dropped (that alone changes nothing worth saving), then
// a mesh whose high LOD has no faces is removed with everything it holds.
// No texture is released: a texture named only by the low LOD of a removed
// mesh stays in Textures. The removed meshes' former indices go into
// removedMeshes, empty and with room for every mesh (its capacity, made
// before the change the clean-up follows: it allocates nothing); returns
// whether a mesh went.
bool CleanUpEmptyLevels(State& state, std::vector<int32_t>& removedMeshes);

// The mesh panel's Delete at LOD lod. At 0: every mesh selected at its high
// LOD goes, with all its LODs, hardpoints and engine glows; at 1: every
// mesh with a selected low LOD gives that LOD up and keeps its high LOD.
// Every slot of every face that goes is released. No clean-up pass; the
// model bounds keep their values.
RemovalOutcome DeleteSelectedMeshes(State& state, int32_t lod);

// The face panel's Delete at LOD lod: the selected faces of every mesh
// selected at lod leave it (one stable pass per LOD), their slots released,
// then CleanUpEmptyLevels. Changed when a face or a mesh went.
RemovalOutcome DeleteSelectedFaces(State& state, int32_t lod);

}  // namespace mirvak
