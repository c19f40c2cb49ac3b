// The one walk over the selection at a level of detail: the meshes selected
// at a LOD, the selected faces of those meshes, and the selected corners of
// those faces. Every editor, list and tool that acts on "the selection at
// LOD L" goes through these, so the order and the tests are the same
// everywhere:
//  - meshes in index order; a mesh takes part when it has LOD L
//    (L < LODCount(): a mesh with one LOD has no low LOD, Mesh::LODs holds
//    only the LODs the mesh has) and that LOD's Selected is -1;
//  - in each such mesh, the faces of LOD L in index order whose Selected is
//    -1;
//  - in each such face, corners 0 to 2 of a triangle (classed before the
//    callback sees any corner of the face) or 0 to 3 of a quad, whose
//    Selected is -1.
// The walks fix no limit in advance beyond what the callbacks may change:
// a callback must not add or remove meshes, LODs or faces.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace mirvak {

// LOD lod of the mesh, or nullptr when the mesh has no such LOD.
inline MeshLOD* LevelOf(Mesh& mesh, int32_t lod) {
    return lod >= 0 && lod < mesh.LODCount() ? &mesh.LODs[static_cast<size_t>(lod)] : nullptr;
}
inline const MeshLOD* LevelOf(const Mesh& mesh, int32_t lod) {
    return lod >= 0 && lod < mesh.LODCount() ? &mesh.LODs[static_cast<size_t>(lod)] : nullptr;
}

// Unselects the corners the walk visits: 0 to 2 of a triangle, 0 to 3 of
// a quad.
inline void ClearCorners(Face& face) {
    const int corners = face.CornerCount();
    for (int k = 0; k < corners; ++k) face.Vertices[static_cast<size_t>(k)].Selected = kFalse;
}

// Face f of LOD lod of mesh m, or nullptr when there is none.
template <class Meshes>
auto* FaceAt(Meshes& meshes, int32_t m, int32_t lod, int32_t f) {
    decltype(&meshes[0].LODs[0].Faces[0]) face = nullptr;
    if (m < 0 || static_cast<size_t>(m) >= meshes.size()) return face;
    auto* level = LevelOf(meshes[static_cast<size_t>(m)], lod);
    if (level && f >= 0 && f < level->FaceCount()) face = &level->Faces[static_cast<size_t>(f)];
    return face;
}

// Whether the mesh has LOD lod and is selected there.
inline bool SelectedAt(const Mesh& mesh, int32_t lod) {
    const MeshLOD* level = LevelOf(mesh, lod);
    return level && level->Selected == kTrue;
}

// One flag per mesh, in mesh order: whether it is selected at lod (the rows
// of meshlist at that LOD).
inline std::vector<bool> MeshSelectionAt(const std::vector<Mesh>& meshes, int32_t lod) {
    std::vector<bool> selected;
    selected.reserve(meshes.size());
    for (const Mesh& mesh : meshes) selected.push_back(SelectedAt(mesh, lod));
    return selected;
}

// A digest of every selection flag at lod (the meshes', their faces' and
// the faces' four corners'), in model order: two selections at a LOD differ
// when their digests do. Takes no memory.
inline uint64_t SelectionDigest(const std::vector<Mesh>& meshes, int32_t lod) {
    uint64_t digest = 14695981039346656037ull;
    const auto add = [&digest](int64_t value) {
        digest ^= static_cast<uint64_t>(value);
        digest *= 1099511628211ull;
    };
    for (const Mesh& mesh : meshes) {
        const MeshLOD* level = LevelOf(mesh, lod);
        if (!level) {
            add(1);
            continue;
        }
        add(level->Selected);
        for (const Face& face : level->Faces) {
            add(face.Selected);
            for (const FaceVertex& corner : face.Vertices) add(corner.Selected);
        }
    }
    return digest;
}

// Every selection flag at a LOD (the meshes', their faces' and the faces'
// four corners'), noted so that a change of the selection refused after it
// was made in the model can be taken back whole: PutBack gives the flags of
// the same meshes and faces their noted values and takes no memory.
class SelectionFlags {
public:
    static SelectionFlags Of(const std::vector<Mesh>& meshes, int32_t lod) {
        SelectionFlags noted;
        noted.lod_ = lod;
        size_t count = 0;
        for (const Mesh& mesh : meshes)
            if (const MeshLOD* level = LevelOf(mesh, lod)) count += 1 + level->Faces.size() * 5;
        noted.flags_.resize(count);
        int16_t* at = noted.flags_.data();
        for (const Mesh& mesh : meshes) {
            const MeshLOD* level = LevelOf(mesh, lod);
            if (!level) continue;
            *at++ = level->Selected;
            for (const Face& face : level->Faces) {
                *at++ = face.Selected;
                for (const FaceVertex& corner : face.Vertices) *at++ = corner.Selected;
            }
        }
        return noted;
    }
    // The meshes and faces must be those noted (a selection changes none).
    void PutBack(std::vector<Mesh>& meshes) const {
        size_t at = 0;
        const auto next = [&](int16_t& flag) {
            if (at < flags_.size()) flag = flags_[at++];
        };
        for (Mesh& mesh : meshes) {
            MeshLOD* level = LevelOf(mesh, lod_);
            if (!level) continue;
            next(level->Selected);
            for (Face& face : level->Faces) {
                next(face.Selected);
                for (FaceVertex& corner : face.Vertices) next(corner.Selected);
            }
        }
    }

private:
    int32_t lod_ = 0;
    std::vector<int16_t> flags_;
};

// fn(int32_t mesh, Mesh&, MeshLOD&) for every mesh selected at lod.
template <class Meshes, class Fn>
void ForEachSelectedMesh(Meshes& meshes, int32_t lod, Fn&& fn) {
    const int32_t count = static_cast<int32_t>(meshes.size());
    for (int32_t m = 0; m < count; ++m) {
        auto& mesh = meshes[static_cast<size_t>(m)];
        auto* level = LevelOf(mesh, lod);
        if (level && level->Selected == kTrue) fn(m, mesh, *level);
    }
}

// fn(int32_t mesh, int32_t face, Mesh&, MeshLOD&, Face&) for every selected
// face of every mesh selected at lod.
template <class Meshes, class Fn>
void ForEachSelectedFace(Meshes& meshes, int32_t lod, Fn&& fn) {
    ForEachSelectedMesh(meshes, lod, [&](int32_t m, auto& mesh, auto& level) {
        const int32_t faces = level.FaceCount();
        for (int32_t f = 0; f < faces; ++f) {
            auto& face = level.Faces[static_cast<size_t>(f)];
            if (face.Selected == kTrue) fn(m, f, mesh, level, face);
        }
    });
}

// fn(int32_t mesh, int32_t face, int32_t corner, Face&, bool triangle) for
// every selected corner of every selected face; triangle is the face's class
// taken before the first of its corners is handed out.
template <class Meshes, class Fn>
void ForEachSelectedCorner(Meshes& meshes, int32_t lod, Fn&& fn) {
    ForEachSelectedFace(meshes, lod, [&](int32_t m, int32_t f, auto&, auto&, auto& face) {
        const bool triangle = face.IsTriangle();
        const int32_t corners = triangle ? 3 : 4;
        for (int32_t k = 0; k < corners; ++k)
            if (face.Vertices[static_cast<size_t>(k)].Selected == kTrue) fn(m, f, k, face, triangle);
    });
}

}  // namespace mirvak
