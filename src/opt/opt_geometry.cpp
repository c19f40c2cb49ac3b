/*
 * Deduplicates the corner values of a mesh, turns a LOD distance into the OPT distance value, and
 * groups a LOD's faces by their texture names. BuildCornerLists walks LODs, faces and corners in
 * order. It adds each corner's position, texture coordinates and normal to its UniqueFloatList and
 * stores the returned indices in the per-face table. UniqueFloatList::Add maps a key of comparison
 * bits to an entry index through a hash map. The explicit instantiations provide the two- and
 * three-component lists that the template members need.
 */
#include "opt/opt_geometry.h"

#include <cmath>
#include <cstring>

#include "model/value_text.h"

namespace mirvak {

namespace {

// The bits that decide equality: -0 is stored as 0 and every NaN as one
// quiet NaN, so equal keys mean equal Singles (or NaN against NaN).
uint32_t KeyBits(float v) {
    if (v == 0.0f) return 0;
    if (std::isnan(v)) return 0x7FC00000u;
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
}

}  // namespace

template <int N>
size_t UniqueFloatList<N>::KeyHash::operator()(const Key& key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t part : key) {
        h ^= part;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return static_cast<size_t>(h);
}

template <int N>
int32_t UniqueFloatList<N>::Add(const Value& value) {
    Key key;
    for (int i = 0; i < N; ++i) key[i] = KeyBits(value[i]);
    // try_emplace offers the next index, and only a new key takes it; an existing key returns the
    // earlier index, so {-0,1,2} after {0,1,2} gives index 0 and adds nothing.
    const auto [it, added] = index_.try_emplace(key, static_cast<int32_t>(entries_.size()));
    if (added) entries_.push_back(value);
    return it->second;
}

template class UniqueFloatList<2>;
template class UniqueFloatList<3>;

MeshCornerLists BuildCornerLists(const Mesh& mesh) {
    MeshCornerLists lists;
    size_t corners = 0;
    for (const MeshLOD& lod : mesh.LODs) corners += lod.Faces.size() * kCornerPlacesPerFace;
    // Four places are reserved per face, a triangle's too, so the walk below never regrows the
    // lists.
    lists.Vertices.Reserve(corners);
    lists.TexCoords.Reserve(corners);
    lists.Normals.Reserve(corners);

    lists.Faces.resize(mesh.LODs.size());
    for (size_t l = 0; l < mesh.LODs.size(); ++l) {
        const MeshLOD& lod = mesh.LODs[l];
        auto& faces = lists.Faces[l];
        faces.resize(lod.Faces.size());
        for (size_t f = 0; f < lod.Faces.size(); ++f) {
            const Face& face = lod.Faces[f];
            MeshCornerLists::FaceCorners& out = faces[f];
            out.Count = face.CornerCount();
            // Only the face's own corners are filled; a triangle's fourth slot keeps its -1
            // indices.
            for (int c = 0; c < out.Count; ++c) {
                const FaceVertex& v = face.Vertices[static_cast<size_t>(c)];
                out.Vertex[c] = lists.Vertices.Add({v.Position.X, v.Position.Y, v.Position.Z});
                out.TexCoord[c] = lists.TexCoords.Add({v.U, v.V});
                out.Normal[c] = lists.Normals.Add({v.Normal.X, v.Normal.Y, v.Normal.Z});
            }
        }
    }
    return lists;
}

float OptDistance(float lodDistance) {
    // For example, 1000 or more gives 0, while 0, negatives and NaN fail lodDistance > 0 and give
    // 1.
    if (lodDistance >= 1000.0f || !(lodDistance > 0.0f)) return lodDistance > 0.0f ? 0.0f : 1.0f;
    const double exponent = -1.0 / 1.0848093;
    // If CheckedSingle yields no Single for the result, 0 is returned.
    const double value = std::pow(static_cast<double>(lodDistance) / 0.000028537, exponent);
    // For every Single in (0, 1000) the value lies between about 1E-07 and
    // 1E+38, inside the Single range.
    return CheckedSingle(value).value_or(0.0f);
}

std::vector<TextureGroup> CollectTextureGroups(const MeshLOD& lod) {
    std::vector<TextureGroup> groups;
    std::unordered_map<std::string, size_t> byNames;
    std::string key;
    for (size_t f = 0; f < lod.Faces.size(); ++f) {
        const auto& names = lod.Faces[f].TextureNames;
        // Each name with its length in front, so no two tuples share a key.
        key.clear();
        for (const std::string& name : names) {
            key += std::to_string(name.size());
            key += ':';
            key += name;
        }
        // A new key gets the next group's number, so groups stay in order of first appearance and
        // faces are appended in list order.
        const auto [it, added] = byNames.try_emplace(key, groups.size());
        if (added) groups.push_back({names, {}});
        groups[it->second].Faces.push_back(static_cast<int32_t>(f));
    }
    return groups;
}

}  // namespace mirvak
