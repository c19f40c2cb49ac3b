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

// What the lists of this file take while the writer holds them, each an
// upper bound of what its part takes from the allocator, its blocks'
// headers and rounding included (the count of a mesh's scratch,
// opt/opt_writer.cpp). A list grown by doubling holds three times its
// entries at most while it grows: the old block and the new one.
inline constexpr uint64_t kGrownListCopies = 3;
// The corner lists, which make four places for each face, a triangle's too:
// per place, in each of the three lists, the list's entry and the buckets
// of its index (8 bytes each, some 1.2 a place with the rounding to a
// prime, counted 1.5); per corner, the entry of each list's index that it
// may add (a block of 48 bytes: the key, the entry's number, the link and
// the hash kept); per face, its corners' indices in the lists.
inline constexpr uint64_t kCornerPlacesPerFace = 4;
inline constexpr uint64_t kCornerListBytesPerPlace =
    sizeof(UniqueFloatList<3>::Value) + sizeof(UniqueFloatList<2>::Value) + sizeof(UniqueFloatList<3>::Value) + 3 * 12;
inline constexpr uint64_t kCornerListBytesPerCorner = 3 * 48;
inline constexpr uint64_t kCornerListBytesPerFace = sizeof(MeshCornerLists::FaceCorners);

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

// The texture groups of a LOD, as the corner lists above: per face its
// number in its group's list of faces; per group the group in its list and
// its entry in the index by names (a block of 64, the buckets 24), with its
// names held apart and the key of the index counted besides.
inline constexpr uint64_t kTextureGroupBytesPerFace = kGrownListCopies * sizeof(int32_t);
inline constexpr uint64_t kTextureGroupBytes = kGrownListCopies * sizeof(TextureGroup) + 64 + 24;
inline constexpr uint64_t kTextureGroupNames = std::tuple_size_v<decltype(TextureGroup::Names)>;
// The length of the index's key of a group whose names are at most
// longestName long: each name with its length in front (six digits at
// most) and a colon.
constexpr uint64_t TextureGroupKeyLength(uint64_t longestName) { return kTextureGroupNames * (longestName + 7); }

}  // namespace mirvak
