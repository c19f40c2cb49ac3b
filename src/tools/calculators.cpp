#include "tools/calculators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "model/heap_bytes.h"
#include "model/staged_model.h"
#include "model/value_text.h"

namespace mirvak {

namespace {

// The bits of a coordinate as a lookup key: -0 and 0 give one key, so keys
// are equal exactly when the values compare equal. NaN has no key.
bool CoordinateKey(float v, uint32_t& key) {
    if (std::isnan(v)) return false;
    if (v == 0.0f) v = 0.0f;
    std::memcpy(&key, &v, sizeof key);
    return true;
}

// The corners the vertex normals keep of each face, a triangle's too: its
// new normals and its entries of the search each take four places.
constexpr size_t kCornersPerFace = 4;

// One corner of the LOD being searched: its position's key, then the face's
// number in (mesh, face) order over the whole model and the corner.
struct CornerEntry {
    uint64_t XY;
    uint64_t ZFace;  // Z key in the high half, face number in bits 2..31, corner in bits 0..1

    bool SamePosition(const CornerEntry& other) const { return XY == other.XY && (ZFace >> 32) == (other.ZFace >> 32); }
    uint32_t FaceNumber() const { return static_cast<uint32_t>(ZFace) >> 2; }
    friend bool operator<(const CornerEntry& a, const CornerEntry& b) {
        return a.XY != b.XY ? a.XY < b.XY : a.ZFace < b.ZFace;
    }
};

bool EntryFor(const Vector3& p, uint32_t faceNumber, int corner, CornerEntry& entry) {
    uint32_t x, y, z;
    if (!CoordinateKey(p.X, x) || !CoordinateKey(p.Y, y) || !CoordinateKey(p.Z, z)) return false;
    entry.XY = (uint64_t{x} << 32) | y;
    entry.ZFace = (uint64_t{z} << 32) | (uint64_t{faceNumber} << 2) | static_cast<uint64_t>(corner);
    return true;
}

// The normal of a corner where the Single sum of the face normals there is no
// finite number (normals near the top of the Single range overflow it): the
// direction of their sum in Double, of unit length, so that the normal stays
// a number the files can hold. A face normal that is itself no finite number
// takes no part; where no direction remains (no face left, or a sum of
// exactly zero), the corner takes (0, 0, 1).
constexpr Vector3 kNoDirection{0.0f, 0.0f, 1.0f};

class WideNormalSum {
public:
    void Add(const Vector3& n) {
        if (!IsFinite(n)) return;
        x_ += n.X;
        y_ += n.Y;
        z_ += n.Z;
    }
    Vector3 Unit() const {
        // At most 2^32 faces of at most FLT_MAX each: the squares stay far
        // below the Double range.
        const double length = std::sqrt((x_ * x_ + y_ * y_) + z_ * z_);
        if (!(length > 0.0) || !std::isfinite(length)) return kNoDirection;
        return {static_cast<float>(x_ / length), static_cast<float>(y_ / length), static_cast<float>(z_ / length)};
    }

private:
    double x_ = 0, y_ = 0, z_ = 0;
};

// The faces of LOD index lod over the whole model.
size_t FacesAtLOD(const std::vector<Mesh>& meshes, size_t lod) {
    size_t faces = 0;
    for (const Mesh& mesh : meshes)
        if (lod < mesh.LODs.size()) faces += mesh.LODs[lod].Faces.size();
    return faces;
}

// The corner normals of every face of LOD index lod, over all meshes, into
// result: four per face, faces numbered in (mesh, face) order from 0.
void VertexNormalsOfLOD(const std::vector<Mesh>& meshes, size_t lod, std::vector<Vector3>& result) {
    std::vector<Vector3> faceNormals;
    std::vector<CornerEntry> entries;
    const size_t faces = FacesAtLOD(meshes, lod);
    faceNormals.reserve(faces);
    entries.reserve(faces * kCornersPerFace);
    result.assign(faces * kCornersPerFace, Vector3{});

    uint32_t number = 0;
    for (const Mesh& mesh : meshes) {
        if (lod >= mesh.LODs.size()) continue;
        for (const Face& face : mesh.LODs[lod].Faces) {
            faceNormals.push_back(face.Normal);
            const int corners = face.CornerCount();
            for (int v = 0; v < corners; ++v) {
                CornerEntry entry;
                if (EntryFor(face.Vertices[v].Position, number, v, entry)) {
                    entries.push_back(entry);
                } else {
                    // A NaN coordinate matches nothing, not even its own face:
                    // the corner takes its face's normal, as a count of one
                    // (no direction when that is no finite number).
                    const Vector3& n = face.Normal;
                    const Vector3 own{0.0f + n.X, 0.0f + n.Y, 0.0f + n.Z};
                    result[size_t{number} * kCornersPerFace + v] = IsFinite(own) ? own : kNoDirection;
                }
            }
            ++number;
        }
    }

    // Sorted by position, then face number: each run of one position holds
    // its faces in ascending (mesh, face) order, a face's corners side by side.
    std::sort(entries.begin(), entries.end());
    for (size_t begin = 0; begin < entries.size();) {
        size_t end = begin + 1;
        while (end < entries.size() && entries[end].SamePosition(entries[begin])) ++end;
        // The normals of the faces with a corner here, each face once.
        const auto eachFaceNormal = [&](auto&& take) {
            uint32_t last = UINT32_MAX;
            for (size_t i = begin; i < end; ++i) {
                const uint32_t face = entries[i].FaceNumber();
                if (face == last) continue;
                last = face;
                take(faceNormals[face]);
            }
        };
        Vector3 sum;
        int32_t count = 0;
        eachFaceNormal([&](const Vector3& n) {
            sum.X = sum.X + n.X;
            sum.Y = sum.Y + n.Y;
            sum.Z = sum.Z + n.Z;
            ++count;
        });
        const float divisor = static_cast<float>(count);
        Vector3 mean{sum.X / divisor, sum.Y / divisor, sum.Z / divisor};
        if (!IsFinite(mean)) {
            WideNormalSum wide;
            eachFaceNormal([&](const Vector3& n) { wide.Add(n); });
            mean = wide.Unit();
        }
        for (size_t i = begin; i < end; ++i) result[static_cast<uint32_t>(entries[i].ZFace)] = mean;
        begin = end;
    }
}

// The face normal of corners so far apart that the Single cross product
// overflows: the same cross product in Double, scaled to unit length, so the
// normal stays a finite number the project file can hold. Corners that are
// themselves no finite numbers keep the Single result.
Vector3 WideFaceNormal(const Vector3& c0, const Vector3& c1, const Vector3& ck, const Vector3& single) {
    const double e1x = static_cast<double>(c1.X) - c0.X, e1y = static_cast<double>(c1.Y) - c0.Y,
                 e1z = static_cast<double>(c1.Z) - c0.Z;
    const double e2x = static_cast<double>(ck.X) - c0.X, e2y = static_cast<double>(ck.Y) - c0.Y,
                 e2z = static_cast<double>(ck.Z) - c0.Z;
    const double x = -(e1y * e2z - e1z * e2y), y = -(e1z * e2x - e1x * e2z), z = -(e1x * e2y - e1y * e2x);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return single;
    const double length = std::hypot(x, y, z);
    if (length == 0.0) return {0, 0, 0};
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

// The width of a box along one axis; a width beyond the Single range is
// held as the largest Single.
float WidthOf(float lo, float hi) {
    const float width = hi - lo;
    if (std::isfinite(width) || !std::isfinite(lo) || !std::isfinite(hi)) return width;
    return width > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
}

}  // namespace

bool HasMeshToProcess(const State& state, int32_t startMesh) { return startMesh >= 0 && startMesh < state.MeshCount(); }

Vector3 ComputeFaceNormal(const Face& face) {
    const int k = face.IsTriangle() ? 2 : 3;
    const Vector3& c0 = face.Vertices[0].Position;
    const Vector3& c1 = face.Vertices[1].Position;
    const Vector3& ck = face.Vertices[k].Position;
    const float e1x = c1.X - c0.X, e1y = c1.Y - c0.Y, e1z = c1.Z - c0.Z;
    const float e2x = ck.X - c0.X, e2y = ck.Y - c0.Y, e2z = ck.Z - c0.Z;
    Vector3 n;
    n.X = (e1y * e2z - e1z * e2y) * -1.0f;
    n.Y = (e1z * e2x - e1x * e2z) * -1.0f;
    n.Z = (e1x * e2y - e1y * e2x) * -1.0f;
    if (!IsFinite(n)) return WideFaceNormal(c0, c1, ck, n);
    const double x = n.X, y = n.Y, z = n.Z;
    const float length = static_cast<float>(std::sqrt((x * x + y * y) + z * z));
    if (length != 0.0f) {
        n.X = n.X / length;
        n.Y = n.Y / length;
        n.Z = n.Z / length;
    }
    return n;
}

bool CalculateFaceNormals(State& state, int32_t startMesh) {
    if (!HasMeshToProcess(state, startMesh)) return false;
    for (size_t m = static_cast<size_t>(startMesh); m < state.Meshes.size(); ++m)
        for (MeshLOD& lod : state.Meshes[m].LODs)
            for (Face& face : lod.Faces) face.Normal = ComputeFaceNormal(face);
    return true;
}

bool CalculateTextureCoords(State& state, int32_t startMesh) {
    if (!HasMeshToProcess(state, startMesh)) return false;
    static constexpr float kU[4] = {0, 1, 1, 0};
    static constexpr float kV[4] = {0, 0, 1, 1};
    for (size_t m = static_cast<size_t>(startMesh); m < state.Meshes.size(); ++m)
        for (MeshLOD& lod : state.Meshes[m].LODs)
            for (Face& face : lod.Faces) {
                const int corners = face.CornerCount();
                for (int v = 0; v < corners; ++v) {
                    face.Vertices[v].U = kU[v];
                    face.Vertices[v].V = kV[v];
                }
            }
    return true;
}

bool CalculateHitzones(State& state, int32_t startMesh) {
    if (!HasMeshToProcess(state, startMesh)) return false;
    for (size_t m = static_cast<size_t>(startMesh); m < state.Meshes.size(); ++m) {
        Mesh& mesh = state.Meshes[m];
        if (mesh.LODs.empty()) continue;
        const MeshLOD& l0 = mesh.LODs[0];
        mesh.MeshType = 1;
        mesh.ExplosionType = 0;
        mesh.HitzoneCenter = l0.Center;
        mesh.HitzoneMin = l0.BoundsMin;
        mesh.HitzoneMax = l0.BoundsMax;
        mesh.HitzoneSpan = {WidthOf(l0.BoundsMin.X, l0.BoundsMax.X), WidthOf(l0.BoundsMin.Y, l0.BoundsMax.Y),
                            WidthOf(l0.BoundsMin.Z, l0.BoundsMax.Z)};
        mesh.TargetId = 0;
        mesh.TargetPoint = l0.Center;
    }
    return true;
}

bool CalculateTransformations(State& state, int32_t startMesh) {
    if (!HasMeshToProcess(state, startMesh)) return false;
    for (size_t m = static_cast<size_t>(startMesh); m < state.Meshes.size(); ++m) {
        Mesh& mesh = state.Meshes[m];
        if (mesh.LODs.empty()) continue;
        mesh.Pivot = mesh.LODs[0].Center;
        mesh.RotationAxis = {0, 0, 32767};
        mesh.TranslationAxis = {0, 32767, 0};
        mesh.ScaleAxis = {32767, 0, 0};
    }
    return true;
}

std::string VertexNormalCaption(const State& state, int32_t mesh, int32_t lod, int32_t face, int32_t corner) {
    std::string caption = mesh >= 0 && static_cast<size_t>(mesh) < state.MeshNames.size()
                              ? state.MeshNames[static_cast<size_t>(mesh)]
                              : std::string();
    caption += " LOD ";
    caption += FormatValue(lod + 1);
    caption += " Face ";
    caption += FormatValue(face + 1);
    caption += " Vertex ";
    caption += FormatValue(corner + 1);
    return caption;
}

namespace {

// The meshes the vertex normals write, and the LOD indices they have.
struct VertexNormalWalk {
    size_t First;     // the first mesh written
    size_t LODCount;  // the most LODs of a mesh from First on
    int64_t Max;      // the progress bar's Max: 1 + the corners written
};

VertexNormalWalk WalkOf(const State& state, int32_t startMesh) {
    VertexNormalWalk walk{HasMeshToProcess(state, startMesh) ? static_cast<size_t>(startMesh) : state.Meshes.size(), 0,
                          1};
    for (size_t m = walk.First; m < state.Meshes.size(); ++m) {
        walk.LODCount = std::max(walk.LODCount, state.Meshes[m].LODs.size());
        for (const MeshLOD& lod : state.Meshes[m].LODs)
            for (const Face& face : lod.Faces) walk.Max += face.CornerCount();
    }
    return walk;
}

}  // namespace

uint64_t VertexNormalsBytes(const State& state, int32_t startMesh) {
    if (!HasMeshToProcess(state, startMesh)) return 0;
    size_t lodCount = 0;
    for (size_t m = static_cast<size_t>(startMesh); m < state.Meshes.size(); ++m)
        lodCount = std::max(lodCount, state.Meshes[m].LODs.size());
    // The normals of every LOD index, held until they are written, the
    // face numbers, and the search of the largest LOD index beside them.
    uint64_t need = HeapBytes(lodCount * sizeof(std::vector<Vector3>)) + 2 * HeapBytes(lodCount * sizeof(size_t));
    uint64_t search = 0;
    for (size_t l = 0; l < lodCount; ++l) {
        const size_t faces = FacesAtLOD(state.Meshes, l);
        need += HeapBytes(faces * kCornersPerFace * sizeof(Vector3));
        search = std::max(
            search, HeapBytes(faces * sizeof(Vector3)) + HeapBytes(faces * kCornersPerFace * sizeof(CornerEntry)));
    }
    return need + search;
}

int64_t VertexNormalsBytesPerFace() {
    return static_cast<int64_t>(sizeof(Vector3) + kCornersPerFace * (sizeof(CornerEntry) + sizeof(Vector3)));
}

bool CalculateVertexNormals(State& state, int32_t startMesh, VertexNormalProgress* progress) {
    const VertexNormalWalk walk = WalkOf(state, startMesh);
    if (progress) progress->Start(walk.Max);
    if (walk.First == state.Meshes.size()) return false;

    // Each LOD index numbers its faces over the whole model; the faces of
    // the meshes before startMesh come first.
    std::vector<std::vector<Vector3>> normals(walk.LODCount);
    std::vector<size_t> firstNumber(walk.LODCount, 0);
    std::vector<size_t> number(walk.LODCount, 0);
    for (size_t l = 0; l < walk.LODCount; ++l) {
        VertexNormalsOfLOD(state.Meshes, l, normals[l]);
        for (size_t m = 0; m < walk.First; ++m)
            if (l < state.Meshes[m].LODs.size()) firstNumber[l] += state.Meshes[m].LODs[l].Faces.size();
    }

    // Each corner in walk order swaps its normal for the new one, so that
    // normals then holds what the corner had: when a progress report runs
    // out of memory (its caption), the same walk over the corners written
    // so far puts each back as it was, and the model is as before. Nothing
    // else on the way takes memory.
    int64_t written = 0;
    const auto swapCorners = [&](int64_t count, VertexNormalProgress* report) {
        std::copy(firstNumber.begin(), firstNumber.end(), number.begin());
        int64_t value = 0;
        for (size_t m = walk.First; m < state.Meshes.size(); ++m) {
            std::vector<MeshLOD>& lods = state.Meshes[m].LODs;
            for (size_t l = 0; l < lods.size(); ++l) {
                std::vector<Face>& faces = lods[l].Faces;
                for (size_t f = 0; f < faces.size(); ++f) {
                    const size_t face = number[l]++;
                    const int corners = faces[f].CornerCount();
                    for (int v = 0; v < corners; ++v) {
                        if (value == count) return;
                        std::swap(faces[f].Vertices[v].Normal,
                                  normals[l][face * kCornersPerFace + static_cast<size_t>(v)]);
                        written = ++value;
                        if (report)
                            report->Corner(value, static_cast<int32_t>(m), static_cast<int32_t>(l),
                                           static_cast<int32_t>(f), v);
                    }
                }
            }
        }
    };
    try {
        swapCorners(walk.Max, progress);
    } catch (...) {
        swapCorners(written, nullptr);
        throw;
    }
    return true;
}

}  // namespace mirvak
