/*
 * Checks the four-decimal rounding of single floats, first value by value and then as applied by
 * RoundModel to whole meshes. ForEachSingle visits every float field of a mesh in one fixed order,
 * so a test can fill the fields from a table and later check them in the same sequence. FullMesh
 * sets integer fields, flags, names and a colour to non-default values, so that any change
 * RoundModel makes outside the floats shows up when meshes are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "model/rounding.h"
#include "model_generator.h"

namespace mirvak {
namespace {

// Expected outputs are float literals, so each is the single nearest its decimal, and the test
// compares them exactly.
struct RoundCase {
    float in;
    float out;
};

class RoundToFourDecimalsTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToFourDecimalsTest, RoundsHalfToEvenOnTheStoredSingle) {
    const float got = RoundToFourDecimals(GetParam().in);
    EXPECT_EQ(got, GetParam().out) << "input " << GetParam().in;
}

// 1.03125f is stored exactly and lies halfway between 1.0312 and 1.0313; half-to-even picks
// 1.0312. For -0.00004f the expected 0.0f also matches -0.0, because float equality ignores the
// sign of zero.
INSTANTIATE_TEST_SUITE_P(Table, RoundToFourDecimalsTest,
                         ::testing::Values(RoundCase{1.23456f, 1.2346f}, RoundCase{-1.23456f, -1.2346f},
                                           // exact binary halves go to the even fourth decimal
                                           RoundCase{1.03125f, 1.0312f}, RoundCase{1.09375f, 1.0938f},
                                           RoundCase{0.03125f, 0.0312f}, RoundCase{-0.03125f, -0.0312f},
                                           RoundCase{-1.09375f, -1.0938f},
                                           // decimal "halves" decided by the stored Single: just below, just above
                                           RoundCase{12.34565f, 12.3456f}, RoundCase{2.00005f, 2.0001f},
                                           RoundCase{0.00004f, 0.0f}, RoundCase{-0.00004f, 0.0f}, RoundCase{0.0f, 0.0f},
                                           RoundCase{1000.0f, 1000.0f}, RoundCase{123456.78f, 123456.78f}),
                         [](const ::testing::TestParamInfo<RoundCase>& info) {
                             // Names come from the index alone, so reordering the table renames
                             // every case after the change.
                             return "Case" + std::to_string(info.index);
                         });

TEST(RoundToFourDecimals, LeavesNonFiniteAndHugeValuesAsTheyAre) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(RoundToFourDecimals(inf), inf);
    EXPECT_TRUE(std::isnan(RoundToFourDecimals(std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ(RoundToFourDecimals(std::numeric_limits<float>::max()), std::numeric_limits<float>::max());
    EXPECT_EQ(RoundToFourDecimals(-3.0e30f), -3.0e30f);
}

// Every Single field of the records below the meshes, listed from the
// record layout, so a field the pass forgets shows up here.
void ForEachSingle(Mesh& m, const std::function<void(float&)>& f) {
    // Applies f to X, Y, then Z, so each vector takes three consecutive positions in the visiting
    // order.
    auto v = [&](Vector3& x) {
        f(x.X);
        f(x.Y);
        f(x.Z);
    };
    v(m.HitzoneSpan);
    v(m.HitzoneCenter);
    v(m.HitzoneMin);
    v(m.HitzoneMax);
    v(m.TargetPoint);
    v(m.Pivot);
    v(m.RotationAxis);
    v(m.TranslationAxis);
    v(m.ScaleAxis);
    // The filling and checking passes both count n through this same order, so fields must be
    // visited identically each time, and any new loop needs a fixed order.
    for (auto& lod : m.LODs) {
        v(lod.BoundsMin);
        v(lod.BoundsMax);
        v(lod.Center);
        f(lod.LODDistance);
        for (auto& face : lod.Faces) {
            v(face.BoundsMin);
            v(face.BoundsMax);
            v(face.Center);
            v(face.Normal);
            v(face.SoftwareVector1);
            v(face.SoftwareVector2);
            for (auto& c : face.Vertices) {
                v(c.Position);
                f(c.U);
                f(c.V);
                v(c.Normal);
            }
        }
    }
    for (auto& hp : m.Hardpoints) v(hp.Position);
    for (auto& eg : m.EngineGlows) {
        v(eg.Position);
        f(eg.Width);
        f(eg.Height);
        f(eg.Length);
        v(eg.Direction2);
        v(eg.Direction3);
        v(eg.Direction1);
    }
}

// Floats keep their defaults here; the tests fill them afterwards through ForEachSingle.
Mesh FullMesh() {
    Mesh m;
    m.MeshType = 7;
    m.ExplosionType = 3;
    m.TargetId = 12345;
    m.Hardpoints.resize(2);
    m.Hardpoints[0].HardpointType = 39;
    m.EngineGlows.resize(1);
    m.EngineGlows[0].InnerColor = {1, 2, 3, 4};
    m.LODs.resize(2);
    for (auto& lod : m.LODs) {
        lod.PickName = 1001;
        lod.Selected = -1;
        lod.Faces.resize(2);
        for (auto& face : lod.Faces) {
            face.PickName = 2001;
            face.Selected = -1;
            face.TextureNames = {"a.bmp", "BLANK", "BLANK", "BLANK"};
            for (auto& c : face.Vertices) {
                c.PickName = 20001;
                c.Selected = -1;
            }
        }
    }
    return m;
}

TEST(RoundModel, RoundsEverySingleFieldAndNothingElse) {
    std::vector<Mesh> meshes{FullMesh(), FullMesh()};
    // The two arrays pair by position and are cycled with n % 7; for example 250.12347f rounds to
    // 250.1235f and -0.00017f to -0.0002f.
    const float in[] = {1.00017f, -2.34567f, 0.00016f, 7.77777f, -0.00017f, 3.14159f, 250.12347f};
    const float out[] = {1.0002f, -2.3457f, 0.0002f, 7.7778f, -0.0002f, 3.1416f, 250.1235f};
    int n = 0;
    for (auto& m : meshes) ForEachSingle(m, [&](float& x) { x = in[n++ % 7]; });
    // Copied after filling but before rounding, so it holds the unrounded floats together with the
    // original integer fields.
    Mesh untouched = meshes[1];

    RoundModel(meshes);

    n = 0;
    for (auto& m : meshes)
        ForEachSingle(m, [&](float& x) {
            EXPECT_EQ(x, out[n % 7]) << "field " << n;
            ++n;
        });
    // Integer fields, flags, names and colours stay.
    ForEachSingle(untouched, [](float& x) { x = 0; });
    // With every float zeroed in both meshes, equality compares only the fields that are not
    // floats.
    ForEachSingle(meshes[1], [](float& x) { x = 0; });
    EXPECT_EQ(meshes[1], untouched);
}

TEST(RoundModel, KeepsTrianglesTrianglesAndEmptyModelsEmpty) {
    std::vector<Mesh> none;
    RoundModel(none);
    EXPECT_TRUE(none.empty());

    std::vector<Mesh> meshes{FullMesh()};
    Face& face = meshes[0].LODs[0].Faces[0];
    // The odd fifth decimals make rounding move each coordinate; the fourth corner copies the
    // first, so it is rounded to the same values and the face stays a triangle.
    face.Vertices[0].Position = {0.12345f, -7.00005f, 3.33335f};
    face.Vertices[3].Position = face.Vertices[0].Position;
    face.Vertices[1].Position = {1, 0, 0};
    face.Vertices[2].Position = {0, 1, 0};
    ASSERT_TRUE(face.IsTriangle());
    RoundModel(meshes);
    EXPECT_TRUE(meshes[0].LODs[0].Faces[0].IsTriangle());
}

TEST(RoundModel, IsIdempotentOnALargeModel) {
    State state;
    const GeneratorOptions options{.meshCount = 10, .faceCount = 5000, .textureCount = 5};
    GenerateProject(state, options);
    RoundModel(state.Meshes);
    const std::vector<Mesh> once = state.Meshes;
    // A second pass over already rounded values must change nothing.
    RoundModel(state.Meshes);
    EXPECT_EQ(state.Meshes, once);
    // and the first pass did change the six-decimal values
    State fresh;
    // Same options, hence the same model as before rounding, for comparison with the rounded copy.
    GenerateProject(fresh, options);
    EXPECT_NE(fresh.Meshes, once);
}

}  // namespace
}  // namespace mirvak
