#include "tools/quad_triangle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/heap_bytes.h"
#include "model/pick_names.h"
#include "model/staged_model.h"
#include "tools/calculators.h"

namespace mirvak {

namespace {

size_t QuadCount(const std::vector<Face>& faces) {
    size_t quads = 0;
    for (const Face& face : faces) quads += face.IsTriangle() ? 0 : 1;
    return quads;
}

// The two triangles of a quad: the quad's record made the first, its copy
// the second, with the next face pick name; and back.
void SplitInTwo(State& state, Face& first, Face& second) {
    second.PickName = state.NextFacePickName();
    first.Vertices[2] = first.Vertices[3];
    first.Vertices[3] = first.Vertices[0];
    second.Vertices[0] = second.Vertices[1];
    second.Vertices[1] = second.Vertices[2];
    second.Vertices[2] = second.Vertices[3];
    second.Vertices[3] = second.Vertices[0];
}
void JoinFromTwo(Face& first, const Face& second) {
    first.Vertices[2] = second.Vertices[1];
    first.Vertices[3] = second.Vertices[2];
}

// One LOD with quads split, which Unsplit takes back: its list, and which of
// its faces were quads.
struct LODSplit {
    std::vector<Face>* Faces;
    std::vector<bool> Quad;
};
// Quad holds a bit a face, in words of 64 bits.
constexpr size_t kQuadFlagsPerWord = 64;

// A LOD's quads split into a new list that takes the old one's place, each
// quad followed by its second triangle, a copy of its record with its
// texture names (the memory a split takes, taken as it goes). When memory
// runs out on the way, the list is as it was and the pick names given are
// the caller's to take back.
void Split(State& state, LODSplit& lod, size_t quads) {
    std::vector<Face>& faces = *lod.Faces;
    lod.Quad.assign(faces.size(), false);
    std::vector<Face> split;
    split.reserve(faces.size() + quads);
    try {
        for (size_t i = 0; i < faces.size(); ++i) {
            Face& face = faces[i];
            const bool quad = !face.IsTriangle();
            split.push_back(std::move(face));
            if (!quad) continue;
            lod.Quad[i] = true;
            // The second triangle: a copy of the record, its texture names
            // with it, each made to its length.
            split.push_back(split.back());
            SplitInTwo(state, split[split.size() - 2], split.back());
        }
    } catch (...) {
        // Every face moved so far back in its place; a quad whose copy
        // failed has no second triangle and is still as it was.
        for (size_t k = 0, j = 0; j < split.size(); ++k) {
            if (lod.Quad[k] && j + 1 < split.size()) JoinFromTwo(split[j], split[j + 1]);
            faces[k] = std::move(split[j]);
            j += lod.Quad[k] ? 2 : 1;
        }
        throw;
    }
    faces.swap(split);
}

// A split LOD back as it was, but for the pick names given. Nothing
// allocates.
void Unsplit(LODSplit& lod) {
    std::vector<Face>& faces = *lod.Faces;
    size_t j = 0;
    for (size_t k = 0; k < lod.Quad.size(); ++k) {
        if (lod.Quad[k]) JoinFromTwo(faces[j], faces[j + 1]);
        if (k != j) faces[k] = std::move(faces[j]);
        j += lod.Quad[k] ? 2 : 1;
    }
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(lod.Quad.size()), faces.end());
}

// What a split takes beside the model at its peak, LOD by LOD as Split
// takes it: the new list of each LOD with quads while its old list is still
// held (which then goes: a list mapped on its own goes back to the system,
// one of the heap stays free there, HeapBytesReturned), with the copies of
// the quads' texture names held apart and its flags of quads; with the lists
// of counts and of split LODs. Counted with every old list given back, the
// split of the memory walk's model (tests/gui/room_walk_test.cpp: 30,000
// faces in 50 meshes, 13,350 quads) was counted 7.15 MB and took 7.24 to
// 7.34 MB: the old lists of the low LODs, under the heap's threshold for
// blocks of their own, stayed in the heap while the names and the next
// lists, larger, were taken beyond them. Counted so, 10.6 MB.
// Then the view draws each mesh that had quads anew, with the faces its
// largest LOD gains (RedrawBytes: the old lists go before the new ones are
// made). The quads of each LOD, in walk order, into quads when it is given.
uint64_t SplitNeed(const State& state, std::vector<size_t>* quads) {
    size_t lods = 0, lists = 0;
    for (const Mesh& mesh : state.Meshes) lods += mesh.LODs.size();
    if (quads) quads->reserve(lods);
    uint64_t held = 0, peak = 0;
    RedrawCounts redrawn;
    for (const Mesh& mesh : state.Meshes) {
        size_t largest = 0, largestAfter = 0;
        bool split = false;
        for (const MeshLOD& lod : mesh.LODs) {
            size_t count = 0;
            uint64_t names = 0;
            for (const Face& face : lod.Faces) {
                if (face.IsTriangle()) continue;
                ++count;
                for (const std::string& name : face.TextureNames) names += NameBytesApart(name.size());
            }
            if (quads) quads->push_back(count);
            largest = std::max(largest, lod.Faces.size());
            largestAfter = std::max(largestAfter, lod.Faces.size() + count);
            if (count == 0) continue;
            split = true;
            ++lists;
            const size_t flagWords = (lod.Faces.size() + kQuadFlagsPerWord - 1) / kQuadFlagsPerWord;
            held +=
                HeapBytes(flagWords * sizeof(uint64_t)) + HeapBytes((lod.Faces.size() + count) * sizeof(Face)) + names;
            peak = std::max(peak, held);
            held -= HeapBytesReturned(lod.Faces.capacity() * sizeof(Face));
        }
        if (split) CountRedrawnMesh(redrawn, state, mesh, static_cast<int64_t>(largestAfter - largest));
    }
    return peak + HeapBytes(lods * sizeof(size_t)) + HeapBytes(lists * sizeof(LODSplit)) + RedrawBytes(redrawn);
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

// The lists the pair search works in, made once for the largest LOD before
// any LOD changes and used again for each: once they are made, the merge
// takes no memory, so that it changes every LOD or none.
struct MergeScratch {
    std::vector<uint8_t> Triangle;
    std::vector<Vector3> Normals;
    std::vector<EdgeEntry> Entries;
    std::vector<uint32_t> RunEnd;
    std::vector<uint32_t> OwnEntries;  // three per face, UINT32_MAX for none
    std::vector<uint8_t> Removed;

    // The largest face count and triangle count of one LOD of the model.
    static std::pair<size_t, size_t> LargestLOD(const State& state) {
        size_t faces = 0, triangles = 0;
        for (const Mesh& mesh : state.Meshes)
            for (const MeshLOD& lod : mesh.LODs) {
                faces = std::max(faces, lod.Faces.size());
                triangles = std::max(triangles, lod.Faces.size() - QuadCount(lod.Faces));
            }
        return {faces, triangles};
    }

    // The edges of a triangle: what a face keeps of OwnEntries, and the
    // entries and run ends of a triangle's edges.
    static constexpr size_t kEdges = 3;

    // What Reserve takes.
    static uint64_t Bytes(size_t faces, size_t triangles) {
        return 2 * HeapBytes(faces * sizeof(uint8_t)) + HeapBytes(faces * sizeof(Vector3)) +
               HeapBytes(faces * kEdges * sizeof(uint32_t)) + HeapBytes(triangles * kEdges * sizeof(EdgeEntry)) +
               HeapBytes(triangles * kEdges * sizeof(uint32_t));
    }

    void Reserve(size_t faces, size_t triangles) {
        Triangle.reserve(faces);
        Removed.reserve(faces);
        Normals.reserve(faces);
        OwnEntries.reserve(faces * kEdges);
        Entries.reserve(triangles * kEdges);
        RunEnd.reserve(triangles * kEdges);
    }
};

void MergePairsOfLOD(std::vector<Face>& faces, MergeScratch& scratch) {
    const size_t n = faces.size();
    std::vector<uint8_t>& triangle = scratch.Triangle;
    std::vector<Vector3>& normals = scratch.Normals;
    std::vector<EdgeEntry>& entries = scratch.Entries;
    triangle.assign(n, 0);
    normals.assign(n, Vector3{});
    entries.clear();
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
    std::vector<uint32_t>& runEnd = scratch.RunEnd;
    std::vector<uint32_t>& ownEntries = scratch.OwnEntries;
    runEnd.assign(entries.size(), 0);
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

    std::vector<uint8_t>& removed = scratch.Removed;
    removed.assign(n, 0);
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
    faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(kept), faces.end());
}

}  // namespace

uint64_t SplitQuadsBytes(const State& state) { return SplitNeed(state, nullptr); }

ToolResult SplitQuads(State& state) {
    if (state.Meshes.empty()) return {};
    std::vector<size_t> quads;
    if (RefusalText why = ToolMemoryRefusal(SplitNeed(state, &quads)); !why.empty())
        return ToolResult::Refused(std::move(why));
    // Every split names a new face: the names are made room for before the
    // first split (a renumbering keeps every name's meaning).
    int64_t quadCount = 0;
    for (const size_t q : quads) quadCount += static_cast<int64_t>(q);
    MakeRoomForPickNames(state, PickKind::Face, quadCount);
    // LOD by LOD; when memory runs out on the way, the LODs split already
    // are taken back, and the pick names.
    const int32_t pickNames = state.FacePickCounter;
    std::vector<LODSplit> split;
    split.reserve(static_cast<size_t>(std::count_if(quads.begin(), quads.end(), [](size_t q) { return q > 0; })));
    size_t done = 0;
    try {
        size_t k = 0;
        for (Mesh& mesh : state.Meshes)
            for (MeshLOD& lod : mesh.LODs)
                if (const size_t q = quads[k++]; q > 0) {
                    split.push_back({&lod.Faces, {}});
                    Split(state, split.back(), q);
                    ++done;
                }
    } catch (...) {
        for (size_t d = 0; d < done; ++d) Unsplit(split[d]);
        state.FacePickCounter = pickNames;
        throw;
    }
    return {true, {}};
}

uint64_t MergeTrianglePairsBytes(const State& state) {
    const auto [faces, triangles] = MergeScratch::LargestLOD(state);
    // The view draws anew each mesh with a triangle, with fewer faces.
    RedrawCounts redrawn;
    for (const Mesh& mesh : state.Meshes)
        if (std::any_of(mesh.LODs.begin(), mesh.LODs.end(),
                        [](const MeshLOD& lod) { return lod.Faces.size() > QuadCount(lod.Faces); }))
            CountRedrawnMesh(redrawn, state, mesh, 0);
    return MergeScratch::Bytes(faces, triangles) + RedrawBytes(redrawn);
}

ToolResult MergeTrianglePairs(State& state) {
    if (state.Meshes.empty()) return {};
    const auto [faces, triangles] = MergeScratch::LargestLOD(state);
    if (RefusalText why = ToolMemoryRefusal(MergeTrianglePairsBytes(state)); !why.empty())
        return ToolResult::Refused(std::move(why));
    MergeScratch scratch;
    scratch.Reserve(faces, triangles);
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs) MergePairsOfLOD(lod.Faces, scratch);
    return {true, {}};
}

}  // namespace mirvak
