// The per-mesh geometry of an OPT file: the vertex, texture-coordinate and
// vertex-normal lists that the face data index, the LOD distance value and
// the texture groups of a LOD.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/records.h"

namespace mirvak {

// A list without repeats, in the order of first appearance. Two values are
// the same entry when every component is equal as a single-precision number
// (so -0 equals 0); a NaN component equals a NaN in the same place, so every
// value finds exactly one entry. The first value seen stays in the list.
template <int N>
class UniqueFloatList {
public:
    using Value = std::array<float, N>;

    // The entry's index, appending the value when no entry equals it.
    int32_t Add(const Value& value);
    const std::vector<Value>& Entries() const { return entries_; }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    void Reserve(size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

private:
    using Key = std::array<uint32_t, N>;
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    std::vector<Value> entries_;
    std::unordered_map<Key, int32_t, KeyHash> index_;
};

// The three lists of one mesh and, per LOD and face, the list indices of
// each corner (corners 0 to 2 of a triangle, 0 to 3 of a quad), gathered by
// the corner walk: LODs in order, faces in order, corners in order.
struct MeshCornerLists {
    UniqueFloatList<3> Vertices;
    UniqueFloatList<2> TexCoords;
    UniqueFloatList<3> Normals;

    struct FaceCorners {
        int32_t Count = 0;  // 3 or 4
        std::array<int32_t, 4> Vertex{-1, -1, -1, -1};
        std::array<int32_t, 4> TexCoord{-1, -1, -1, -1};
        std::array<int32_t, 4> Normal{-1, -1, -1, -1};
    };
    std::vector<std::vector<FaceCorners>> Faces;  // [lod][face]
};
MeshCornerLists BuildCornerLists(const Mesh& mesh);

// The OPT distance value of a LOD distance in kilometres: 0 from 1000 up,
// 1 at 0 and below (and for a NaN), else (d / 0.000028537) ^ (-1 / 1.0848093)
// in double precision, rounded to Single.
float OptDistance(float lodDistance);

// The faces of one LOD that carry the same four texture names, groups in the
// order their names first occur, faces in list order.
struct TextureGroup {
    std::array<std::string, 4> Names;
    std::vector<int32_t> Faces;  // indices into MeshLOD::Faces
};
std::vector<TextureGroup> CollectTextureGroups(const MeshLOD& lod);

}  // namespace mirvak
