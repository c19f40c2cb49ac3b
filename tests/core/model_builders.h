// Small models for tests: faces from corner lists, meshes from LOD lists,
// vector and bitwise face comparisons, and random models full of the cases
// the fast searches of the model tools must get right (shared and duplicate
// positions, -0 and 0, NaN, degenerate and duplicate faces).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/state.h"
#include "model_generator.h"

namespace mirvak::test {

// A triangle from three corners (corner 3 := corner 0) or a quad from four.
inline Face MakeFace(std::vector<Vector3> corners) {
    Face face;
    if (corners.size() == 3) corners.push_back(corners[0]);
    for (size_t c = 0; c < 4; ++c) face.Vertices[c].Position = corners[c];
    for (auto& name : face.TextureNames) name = kBlankTexture;
    return face;
}

inline Mesh MakeMesh(std::vector<std::vector<Face>> lods) {
    Mesh mesh;
    for (auto& faces : lods) {
        MeshLOD lod;
        lod.Faces = std::move(faces);
        mesh.LODs.push_back(std::move(lod));
    }
    return mesh;
}

// The vector's X, Y and Z are exactly x, y and z.
inline void ExpectVector(const Vector3& v, float x, float y, float z) {
    EXPECT_EQ(v.X, x);
    EXPECT_EQ(v.Y, y);
    EXPECT_EQ(v.Z, z);
}

inline void AddMesh(State& state, Mesh mesh, std::string name = "") {
    if (name.empty()) name = "MESH " + std::to_string(state.Meshes.size() + 1);
    state.Meshes.push_back(std::move(mesh));
    state.MeshNames.push_back(std::move(name));
}

inline uint32_t Bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

inline bool BitEqual(const Vector3& a, const Vector3& b) {
    return Bits(a.X) == Bits(b.X) && Bits(a.Y) == Bits(b.Y) && Bits(a.Z) == Bits(b.Z);
}

inline bool BitEqual(const FaceVertex& a, const FaceVertex& b) {
    return a.PickName == b.PickName && a.Selected == b.Selected && BitEqual(a.Position, b.Position) &&
           Bits(a.U) == Bits(b.U) && Bits(a.V) == Bits(b.V) && BitEqual(a.Normal, b.Normal);
}

inline bool BitEqual(const Face& a, const Face& b) {
    for (int c = 0; c < 4; ++c)
        if (!BitEqual(a.Vertices[c], b.Vertices[c])) return false;
    return a.PickName == b.PickName && a.Selected == b.Selected && BitEqual(a.BoundsMin, b.BoundsMin) &&
           BitEqual(a.BoundsMax, b.BoundsMax) && BitEqual(a.Center, b.Center) && BitEqual(a.Normal, b.Normal) &&
           BitEqual(a.SoftwareVector1, b.SoftwareVector1) && BitEqual(a.SoftwareVector2, b.SoftwareVector2) &&
           a.TextureNames == b.TextureNames;
}

// Every face of both models the same, bit for bit unless `same` says
// otherwise; the first difference as a failure.
inline void ExpectSameFaces(const State& want, const State& got, bool (*same)(const Face&, const Face&) = nullptr) {
    ASSERT_EQ(want.Meshes.size(), got.Meshes.size());
    for (size_t m = 0; m < want.Meshes.size(); ++m) {
        ASSERT_EQ(want.Meshes[m].LODs.size(), got.Meshes[m].LODs.size());
        for (size_t l = 0; l < want.Meshes[m].LODs.size(); ++l) {
            const auto& wf = want.Meshes[m].LODs[l].Faces;
            const auto& gf = got.Meshes[m].LODs[l].Faces;
            ASSERT_EQ(wf.size(), gf.size()) << "mesh " << m << " lod " << l;
            for (size_t f = 0; f < wf.size(); ++f)
                ASSERT_TRUE(same ? same(wf[f], gf[f]) : BitEqual(wf[f], gf[f]))
                    << "mesh " << m << " lod " << l << " face " << f;
        }
    }
}

inline bool Chance(GeneratorRandom& rng, int percent) { return rng.Below(100) < percent; }

// A coordinate from a few values, so that positions repeat: 0 and -0 both,
// and now and then NaN.
inline float RandomCoordinate(GeneratorRandom& rng, bool allowNaN) {
    static const float kValues[] = {0.0f, -0.0f, 1.0f, 2.0f, 0.5f, -1.0f};
    if (allowNaN && Chance(rng, 2)) return std::numeric_limits<float>::quiet_NaN();
    return kValues[rng.Below(6)];
}

// A random model: most faces lie in a few planes on a small grid, so
// positions, edges and orientations are shared; some faces are copies of
// earlier ones, some have coinciding corners, some NaN coordinates; texture
// names and stored normals vary.
inline void AddRandomModel(State& state, GeneratorRandom& rng, int meshes, int facesPerLOD, bool allowNaN) {
    static const char* kNames[] = {"a.bmp", "b.bmp", "A.bmp"};
    for (int m = 0; m < meshes; ++m) {
        Mesh mesh;
        const int lods = 1 + rng.Below(2);
        for (int l = 0; l < lods; ++l) {
            MeshLOD lod;
            const int count = rng.Below(facesPerLOD + 1);
            for (int f = 0; f < count; ++f) {
                if (!lod.Faces.empty() && Chance(rng, 8)) {
                    lod.Faces.push_back(lod.Faces[static_cast<size_t>(rng.Below(static_cast<int>(lod.Faces.size())))]);
                    continue;
                }
                const bool planar = Chance(rng, 80);
                const float z = planar ? (Chance(rng, 50) ? 0.0f : -0.0f) : RandomCoordinate(rng, allowNaN);
                std::vector<Vector3> corners;
                const int n = Chance(rng, 70) ? 3 : 4;
                for (int c = 0; c < n; ++c) {
                    Vector3 p{static_cast<float>(rng.Below(3)), static_cast<float>(rng.Below(3)), z};
                    if (!planar) p.Z = RandomCoordinate(rng, allowNaN);
                    if (Chance(rng, 3)) p.X = RandomCoordinate(rng, allowNaN);
                    if (Chance(rng, 5) && c > 0) p = corners[static_cast<size_t>(rng.Below(c))];
                    corners.push_back(p);
                }
                Face face = MakeFace(corners);
                face.PickName = state.NextFacePickName();
                for (int c = 0; c < 4; ++c) {
                    face.Vertices[c].PickName = ++state.VertexPickCounter;
                    face.Vertices[c].U = static_cast<float>(rng.Below(5));
                    face.Vertices[c].V = static_cast<float>(rng.Below(5));
                    face.Vertices[c].Normal = {static_cast<float>(rng.Below(3)), 1.0f, 0.25f};
                }
                const int pick = rng.Below(10);
                face.Normal = pick == 0 ? Vector3{} : Vector3{0.125f * static_cast<float>(pick), -0.5f, 0.75f};
                if (allowNaN && Chance(rng, 2)) face.Normal.Y = std::numeric_limits<float>::quiet_NaN();
                face.TextureNames[0] = Chance(rng, 85) ? kNames[0] : kNames[1 + rng.Below(2)];
                face.Selected = Chance(rng, 30) ? kTrue : kFalse;
                lod.Faces.push_back(std::move(face));
            }
            mesh.LODs.push_back(std::move(lod));
        }
        AddMesh(state, std::move(mesh));
    }
}

}  // namespace mirvak::test
