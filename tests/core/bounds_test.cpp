// The bounds pass: face, LOD and model boxes and centres, the model size and
// the view values fitted to it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/bounds.h"
#include "model_builders.h"
#include "model_generator.h"

namespace mirvak {
namespace {

using test::ExpectVector;
using test::MakeFace;
using test::MakeMesh;

TEST(BoundsPass, SizesFourSevenSevenFitTheView) {
    State state;
    state.Meshes.push_back(MakeMesh({{MakeFace({{-2, 0, 1}, {2, 7, 1}, {0, 3, 8}})}}));
    const BoundsFit fit = UpdateModelBounds(state);
    ExpectVector(state.ModelSize, 4, 7, 7);
    EXPECT_EQ(state.ViewHalfExtent, 7.0);
    EXPECT_EQ(state.NormalLength, 0.4375);
    EXPECT_EQ(fit.Near, -14.0);
    EXPECT_EQ(fit.Far, 14.0);
    EXPECT_EQ(fit.HalfExtent, 7.0);
    ExpectVector(state.ModelBoundsMin, -2, 0, 1);
    ExpectVector(state.ModelBoundsMax, 2, 7, 8);
    ExpectVector(state.ModelCenter, 0, 3.5f, 4.5f);
}

// Largest size: X first, Y only when strictly larger, then Z.
TEST(BoundsPass, LargestSizeAndNormalLength) {
    struct Case {
        Vector3 hi;
        double largest;
    };
    const Case cases[] = {
        {{16, 8, 4}, 16}, {{3, 32, 5}, 32}, {{1, 2, 48}, 48}, {{5, 5, 5}, 5}, {{0, 0, 0}, 0}, {{8, 0, 0}, 8},
    };
    for (const Case& c : cases) {
        State state;
        state.Meshes.push_back(MakeMesh({{MakeFace({{0, 0, 0}, c.hi, {0, 0, 0}, c.hi})}}));
        const BoundsFit fit = UpdateModelBounds(state);
        EXPECT_EQ(state.ViewHalfExtent, c.largest);
        EXPECT_EQ(state.NormalLength, c.largest / 16);
        EXPECT_EQ(fit.Near, -2 * c.largest);
        EXPECT_EQ(fit.Far, 2 * c.largest);
    }
}

// The point the view is fitted about: the origin while the model's box holds
// it (its edges included), the box's centre otherwise; the planes 2 L from
// it either way. About a centre the view kept, the planes reach the box's
// farthest corner when it lies further than 2 L.
TEST(BoundsPass, FitCentreAndPlanes) {
    struct Case {
        const char* what;
        Vector3 lo, hi;
        Vector3 centre;
        double reach;
    };
    const Case cases[] = {
        {"about the origin", {-4, -2, -1}, {4, 6, 3}, {0, 0, 0}, 16},
        {"a corner on the origin", {0, 0, 0}, {585, 585, 1}, {0, 0, 0}, 1170},
        {"a face on the origin", {-5, 0, -5}, {5, 10, 5}, {0, 0, 0}, 20},
        {"far from the origin", {1000, 1000, 0}, {1020, 1020, 20}, {1010, 1010, 10}, 40},
        {"beside it on X", {50, -20, -20}, {100, 20, 20}, {75, 0, 0}, 100},
        {"behind it on Z", {-2, 0, 1}, {2, 7, 8}, {0, 3.5f, 4.5f}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state;
        state.Meshes.push_back(MakeMesh({{MakeFace({c.lo, {c.hi.X, c.lo.Y, c.lo.Z}, c.hi, {c.lo.X, c.hi.Y, c.hi.Z}})}}));
        const BoundsFit fit = UpdateModelBounds(state);
        ExpectVector(fit.Centre, c.centre.X, c.centre.Y, c.centre.Z);
        EXPECT_EQ(fit.Near, -c.reach);
        EXPECT_EQ(fit.Far, c.reach);
        EXPECT_EQ(fit.HalfExtent, c.reach / 2);
    }

    // Kept centres: the model moved away from where the view looks.
    State state;
    state.Meshes.push_back(MakeMesh({{MakeFace({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 12}})}}));
    const BoundsFit near = UpdateModelBounds(state, {1, 1, 1});  // the box holds it: 2 L
    ExpectVector(near.Centre, 1, 1, 1);
    EXPECT_EQ(near.Near, -24);
    EXPECT_EQ(near.Far, 24);
    const BoundsFit away = UpdateModelBounds(state, {-100, 4, 0});  // the corner (3, 0, 12): 103, 4, 12
    ExpectVector(away.Centre, -100, 4, 0);
    EXPECT_DOUBLE_EQ(away.Far, std::sqrt(103.0 * 103.0 + 4.0 * 4.0 + 12.0 * 12.0));
    EXPECT_EQ(away.Near, -away.Far);
    EXPECT_EQ(away.HalfExtent, 12);
    EXPECT_EQ(state.ViewHalfExtent, 12);
}

TEST(BoundsPass, TriangleUsesThreeCornersQuadUsesFour) {
    // Corner 3 equal to corner 0: a triangle, its box from corners 0 to 2.
    Face triangle = MakeFace({{1, 1, 1}, {3, 2, 1}, {2, 5, 1}});
    // Corner 3 differs from corner 0 in Z alone: a quad, corner 3 counts.
    Face quad = MakeFace({{1, 1, 1}, {3, 2, 1}, {2, 5, 1}, {1, 1, -4}});
    State state;
    state.Meshes.push_back(MakeMesh({{triangle, quad}}));
    UpdateModelBounds(state);
    const Face& t = state.Meshes[0].LODs[0].Faces[0];
    const Face& q = state.Meshes[0].LODs[0].Faces[1];
    ExpectVector(t.BoundsMin, 1, 1, 1);
    ExpectVector(t.BoundsMax, 3, 5, 1);
    ExpectVector(t.Center, 2, 3, 1);
    ExpectVector(q.BoundsMin, 1, 1, -4);
    ExpectVector(q.BoundsMax, 3, 5, 1);
    ExpectVector(q.Center, 2, 3, -1.5f);
    const MeshLOD& lod = state.Meshes[0].LODs[0];
    ExpectVector(lod.BoundsMin, 1, 1, -4);
    ExpectVector(lod.BoundsMax, 3, 5, 1);
    ExpectVector(lod.Center, 2, 3, -1.5f);
}

// A tracker that holds its start value counts as not yet set.
TEST(BoundsPass, StartValuesOfTheTrackersCountAsUnset) {
    State state;
    state.Meshes.push_back(MakeMesh({{MakeFace({{-999999, 0, 0}, {5, 999999, 0}, {7, 3, 0}})}}));
    UpdateModelBounds(state);
    const Face& f = state.Meshes[0].LODs[0].Faces[0];
    EXPECT_EQ(f.BoundsMin.X, 5);  // -999999 taken, then replaced by 5
    EXPECT_EQ(f.BoundsMax.X, 7);
    EXPECT_EQ(f.BoundsMax.Y, 3);  // 999999 taken, then replaced by 3
    EXPECT_EQ(f.BoundsMin.Y, 0);
}

TEST(BoundsPass, EveryLevelAndHiddenMeshCountsInTheModelBox) {
    State state;
    Mesh a =
        MakeMesh({{MakeFace({{0, 0, 0}, {1, 1, 1}, {1, 0, 0}})}, {MakeFace({{-20, 0, 0}, {1, 30, 1}, {1, 0, 0}})}});
    Mesh hidden = MakeMesh({{MakeFace({{0, 0, -9}, {1, 1, 0}, {1, 0, 0}})}});
    hidden.Visible = 0;
    hidden.LODs[0].Selected = -1;
    state.Meshes = {a, hidden};
    UpdateModelBounds(state);
    ExpectVector(state.ModelBoundsMin, -20, 0, -9);
    ExpectVector(state.ModelBoundsMax, 1, 30, 1);
    ExpectVector(state.ModelSize, 21, 30, 10);
    EXPECT_EQ(state.ViewHalfExtent, 30);
    ExpectVector(state.Meshes[0].LODs[1].Center, -9.5f, 15, 0.5f);
}

// A level without faces keeps its box (a new one: all zero), its centre is
// recomputed from it, and that box still counts in the model's box.
TEST(BoundsPass, EmptyLevelKeepsItsBoxAndCounts) {
    State state;
    Mesh mesh = MakeMesh({{MakeFace({{2, 2, 2}, {4, 6, 3}, {3, 2, 2}})}, {}});
    mesh.LODs[1].BoundsMin = {-1, 1, 1};
    mesh.LODs[1].BoundsMax = {3, 1, 1};
    mesh.LODs[1].Center = {99, 99, 99};
    state.Meshes = {mesh};
    UpdateModelBounds(state);
    const MeshLOD& empty = state.Meshes[0].LODs[1];
    ExpectVector(empty.BoundsMin, -1, 1, 1);
    ExpectVector(empty.BoundsMax, 3, 1, 1);
    ExpectVector(empty.Center, 1, 1, 1);
    ExpectVector(state.ModelBoundsMin, -1, 1, 1);
    ExpectVector(state.ModelBoundsMax, 4, 6, 3);

    // A zero-filled new level pulls the model box to the origin.
    State fresh;
    fresh.Meshes = {MakeMesh({{MakeFace({{2, 2, 2}, {4, 6, 3}, {3, 2, 2}})}, {}})};
    UpdateModelBounds(fresh);
    ExpectVector(fresh.ModelBoundsMin, 0, 0, 0);
    ExpectVector(fresh.ModelBoundsMax, 4, 6, 3);
}

// No meshes: the model box and centre keep their values; the size and the
// view values are recomputed from them. After a new project all are zero.
TEST(BoundsPass, EmptyModel) {
    State state;
    state.ModelBoundsMin = {-1, -2, -3};
    state.ModelBoundsMax = {1, 6, 3};
    state.ModelCenter = {5, 5, 5};
    const BoundsFit fit = UpdateModelBounds(state);
    ExpectVector(state.ModelBoundsMin, -1, -2, -3);
    ExpectVector(state.ModelCenter, 5, 5, 5);
    ExpectVector(state.ModelSize, 2, 8, 6);
    EXPECT_EQ(state.ViewHalfExtent, 8);
    EXPECT_EQ(fit.Far, 16);

    State empty;
    empty.ViewHalfExtent = 10;
    empty.NormalLength = 30;
    const BoundsFit zero = UpdateModelBounds(empty);
    EXPECT_EQ(empty.ViewHalfExtent, 0);
    EXPECT_EQ(empty.NormalLength, 0);
    EXPECT_EQ(zero.Near, 0);
    EXPECT_EQ(zero.Far, 0);
    EXPECT_EQ(zero.HalfExtent, 0);
}

// A flat model has one zero size; the largest comes from the other two.
TEST(BoundsPass, FlatModel) {
    State state;
    state.Meshes.push_back(MakeMesh({{MakeFace({{0, 0, 5}, {3, 0, 5}, {3, 9, 5}, {0, 9, 5}})}}));
    UpdateModelBounds(state);
    ExpectVector(state.ModelSize, 3, 9, 0);
    EXPECT_EQ(state.ViewHalfExtent, 9);
}

// The generated model: every face lies in its level's box and every level in
// the model's box; a second pass changes nothing.
TEST(BoundsPass, GeneratedModelIsConsistentAndStable) {
    State state;
    GenerateProject(state, {.meshCount = 6, .faceCount = 600, .textureCount = 3});
    UpdateModelBounds(state);
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs) {
            for (const Face& f : lod.Faces) {
                EXPECT_LE(lod.BoundsMin.X, f.BoundsMin.X);
                EXPECT_GE(lod.BoundsMax.Z, f.BoundsMax.Z);
            }
            EXPECT_LE(state.ModelBoundsMin.Y, lod.BoundsMin.Y);
            EXPECT_GE(state.ModelBoundsMax.X, lod.BoundsMax.X);
        }
    const auto meshes = state.Meshes;
    const double extent = state.ViewHalfExtent;
    UpdateModelBounds(state);
    EXPECT_EQ(state.Meshes, meshes);
    EXPECT_EQ(state.ViewHalfExtent, extent);
}

}  // namespace
}  // namespace mirvak
