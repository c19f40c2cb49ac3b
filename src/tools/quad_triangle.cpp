#include "tools/quad_triangle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "model/pick_names.h"
#include "tools/calculators.h"

namespace mirvak {

namespace {

void SplitQuadsOfLOD(State& state, std::vector<Face>& faces) {
    size_t quads = 0;
    for (const Face& face : faces) quads += face.IsTriangle() ? 0 : 1;
    if (quads == 0) return;
    std::vector<Face> result;
    result.reserve(faces.size() + quads);
    for (Face& face : faces) {
        if (face.IsTriangle()) {
            result.push_back(std::move(face));
            continue;
        }
        Face second = face;
        second.PickName = state.NextFacePickName();
        face.Vertices[2] = face.Vertices[3];
        face.Vertices[3] = face.Vertices[0];
        second.Vertices[0] = second.Vertices[1];
        second.Vertices[1] = second.Vertices[2];
        second.Vertices[2] = second.Vertices[3];
        second.Vertices[3] = second.Vertices[0];
        result.push_back(std::move(face));
        result.push_back(std::move(second));
    }
    faces = std::move(result);
}

// A position as three keys that are equal exactly when the coordinates
// compare equal (-0 is 0); a NaN coordinate gives no key.
bool PositionKey(const Vector3& p, uint32_t key[3]) {
    const float c[3] = {p.X, p.Y, p.Z};
    for (int i = 0; i < 3; ++i) {
        if (std::isnan(c[i])) return false;
        const float v = c[i] == 0.0f ? 0.0f : c[i];
        std::memcpy(&key[i], &v, sizeof key[i]);
    }
    return true;
}

// One edge of one triangle, keyed by its two end positions in a fixed order.
struct EdgeEntry {
    uint64_t Key[3];
    uint32_t Face;

    bool SameEdge(const EdgeEntry& o) const { return Key[0] == o.Key[0] && Key[1] == o.Key[1] && Key[2] == o.Key[2]; }
    friend bool operator<(const EdgeEntry& a, const EdgeEntry& b) {
        if (a.Key[0] != b.Key[0]) return a.Key[0] < b.Key[0];
        if (a.Key[1] != b.Key[1]) return a.Key[1] < b.Key[1];
        if (a.Key[2] != b.Key[2]) return a.Key[2] < b.Key[2];
        return a.Face < b.Face;
    }
};

struct Match {
    int P = 0;  // corner of the later face
    int Q = 0;  // corner of the earlier face
};

// Whether b may be merged into a, and the two matches when it may.
bool Qualifies(const Face& a, const Face& b, const Vector3& na, const Vector3& nb, Match matches[2]) {
    int count = 0;
    for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q)
            if (b.Vertices[p].Position == a.Vertices[q].Position) {
                if (count < 2) matches[count] = {p, q};
                ++count;
            }
    if (count != 2 || matches[0].P == matches[1].P || matches[0].Q == matches[1].Q) return false;
    if (a.TextureNames != b.TextureNames) return false;
    const float ca[3] = {na.X, na.Y, na.Z};
    const float cb[3] = {nb.X, nb.Y, nb.Z};
    for (int i = 0; i < 3; ++i) {
        const float lo = static_cast<float>(static_cast<double>(cb[i]) - 0.1);
        const float hi = static_cast<float>(static_cast<double>(cb[i]) + 0.1);
        if (!(lo <= ca[i] && ca[i] <= hi)) return false;
    }
    return true;
}

void Merge(Face& a, const Face& b, const Match matches[2]) {
    const int s = 3 - matches[0].Q - matches[1].Q;
    const int t = 3 - matches[0].P - matches[1].P;
    const FaceVertex copy[3] = {a.Vertices[0], a.Vertices[1], a.Vertices[2]};
    a.Vertices[3] = b.Vertices[(t + 1) % 3];
    a.Vertices[2] = b.Vertices[t];
    a.Vertices[1] = copy[(s + 1) % 3];
    a.Vertices[0] = copy[s];
}

void MergePairsOfLOD(std::vector<Face>& faces) {
    const size_t n = faces.size();
    std::vector<uint8_t> triangle(n);
    std::vector<Vector3> normals(n);
    std::vector<EdgeEntry> entries;
    for (size_t f = 0; f < n; ++f) {
        triangle[f] = faces[f].IsTriangle();
        if (!triangle[f]) continue;
        normals[f] = ComputeFaceNormal(faces[f]);
        uint32_t keys[3][3];
        bool valid[3];
        for (int c = 0; c < 3; ++c) valid[c] = PositionKey(faces[f].Vertices[c].Position, keys[c]);
        static constexpr int kEdges[3][2] = {{0, 1}, {0, 2}, {1, 2}};
        for (const auto& edge : kEdges) {
            const uint32_t* k0 = keys[edge[0]];
            const uint32_t* k1 = keys[edge[1]];
            if (!valid[edge[0]] || !valid[edge[1]] || std::equal(k0, k0 + 3, k1)) continue;
            if (std::lexicographical_compare(k1, k1 + 3, k0, k0 + 3)) std::swap(k0, k1);
            EdgeEntry entry;
            entry.Key[0] = (uint64_t{k0[0]} << 32) | k0[1];
            entry.Key[1] = (uint64_t{k0[2]} << 32) | k1[0];
            entry.Key[2] = (uint64_t{k1[1]} << 32) | k1[2];
            entry.Face = static_cast<uint32_t>(f);
            entries.push_back(entry);
        }
    }
    if (entries.empty()) return;
    std::sort(entries.begin(), entries.end());

    // For each face, where its own edges stand; for each entry, where the
    // run of its edge ends. A later triangle that qualifies shares an edge
    // with the earlier one (two matched corners of each, at two positions),
    // so the candidates are the later entries of the runs of a's edges.
    std::vector<uint32_t> runEnd(entries.size());
    std::vector<uint32_t> ownEntries;  // three per face, UINT32_MAX for none
    ownEntries.assign(n * 3, UINT32_MAX);
    for (size_t begin = 0; begin < entries.size();) {
        size_t end = begin + 1;
        while (end < entries.size() && entries[end].SameEdge(entries[begin])) ++end;
        for (size_t i = begin; i < end; ++i) {
            runEnd[i] = static_cast<uint32_t>(end);
            uint32_t* own = &ownEntries[size_t{entries[i].Face} * 3];
            while (*own != UINT32_MAX) ++own;
            *own = static_cast<uint32_t>(i);
        }
        begin = end;
    }

    std::vector<uint8_t> removed(n, 0);
    bool any = false;
    for (size_t a = 0; a < n; ++a) {
        if (removed[a] || !triangle[a]) continue;
        uint32_t best = UINT32_MAX;
        Match bestMatches[2];
        for (int e = 0; e < 3; ++e) {
            const uint32_t own = ownEntries[a * 3 + static_cast<size_t>(e)];
            if (own == UINT32_MAX) continue;
            for (uint32_t i = own + 1; i < runEnd[own]; ++i) {
                const uint32_t b = entries[i].Face;
                if (b >= best) break;
                if (b <= a || removed[b]) continue;
                Match matches[2];
                if (Qualifies(faces[a], faces[b], normals[a], normals[b], matches)) {
                    best = b;
                    bestMatches[0] = matches[0];
                    bestMatches[1] = matches[1];
                    break;
                }
            }
        }
        if (best == UINT32_MAX) continue;
        Merge(faces[a], faces[best], bestMatches);
        removed[best] = 1;
        any = true;
    }
    if (!any) return;
    size_t kept = 0;
    for (size_t f = 0; f < n; ++f) {
        if (removed[f]) continue;
        if (kept != f) faces[kept] = std::move(faces[f]);
        ++kept;
    }
    faces.resize(kept);
}

}  // namespace

bool SplitQuads(State& state) {
    // Every split names a new face: the names are made room for before the
    // first split.
    int64_t quads = 0;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces) quads += face.IsTriangle() ? 0 : 1;
    MakeRoomForPickNames(state, PickKind::Face, quads);
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs) SplitQuadsOfLOD(state, lod.Faces);
    return state.MeshCount() > 0;
}

bool MergeTrianglePairs(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs) MergePairsOfLOD(lod.Faces);
    return state.MeshCount() > 0;
}

}  // namespace mirvak
