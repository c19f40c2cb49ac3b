#include <gtest/gtest.h>

#include <cfloat>
#include <optional>
#include <string>
#include <vector>

#include "hardpoint/engine_glow_edit.h"
#include "hardpoint_fixture.h"
#include "model/rounding.h"
#include "model/value_text.h"
#include "panels/panel_texts.h"

namespace mirvak {
namespace {

using testing::Item;
using testing::ListItem;
using testing::ListItems;
using testing::TwoMeshModel;

struct Directions {
    Vector3 d1, d2, d3;
};

Directions DirectionsOf(const EngineGlow& glow) { return {glow.Direction1, glow.Direction2, glow.Direction3}; }

// The three directions of a glow (the boxes that show them, by name:
// RefresherTest.EngineGlowScreensShowsEachDirectionInItsNamedBox).
void ExpectDirections(const EngineGlow& glow, const Directions& want) {
    const Directions got = DirectionsOf(glow);
    EXPECT_EQ(got.d1, want.d1);
    EXPECT_EQ(got.d2, want.d2);
    EXPECT_EQ(got.d3, want.d3);
}

TEST(EngineGlows, AddTakesItsDefaultsFromTheLOD) {
    const struct {
        const char* what;
        int32_t mesh, lod;
        Vector3 position;
        float width, height;
    } cases[] = {
        // the LOD box measures 10 x 4 x 2: the height is the Y extent
        {"high LOD", 0, 0, {5, 2, 1}, 10, 4},
        {"low LOD", 0, 1, {21, 1, 3}, 2, 2},
        {"missing LOD takes the high one", 1, 1, {-3, -3, -3}, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        const State before = state;
        const auto added = AddEngineGlow(state, c.mesh, c.lod);
        ASSERT_TRUE(added.has_value());
        const Mesh& mesh = state.Meshes[static_cast<size_t>(c.mesh)];
        EXPECT_EQ(*added, mesh.EngineGlowCount() - 1);
        const EngineGlow& glow = mesh.EngineGlows.back();
        EXPECT_EQ(glow.InnerColor, (RGBA{128, 255, 255, 255}));
        EXPECT_EQ(glow.OuterColor, (RGBA{255, 128, 128, 128}));
        EXPECT_EQ(glow.Position, c.position);
        EXPECT_EQ(glow.Width, c.width);
        EXPECT_EQ(glow.Height, c.height);
        EXPECT_EQ(glow.Length, 3);
        ExpectDirections(glow, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        EXPECT_EQ(state.Meshes[static_cast<size_t>(1 - c.mesh)], before.Meshes[static_cast<size_t>(1 - c.mesh)]);
    }

    State state = TwoMeshModel();
    state.Meshes[1].LODs[0].BoundsMax.X = FLT_MAX;
    state.Meshes[1].LODs[0].BoundsMin.X = -FLT_MAX;  // the width does not fit a Single
    const State before = state;
    EXPECT_FALSE(AddEngineGlow(state, 1, 0).has_value());
    EXPECT_FALSE(AddEngineGlow(state, -1, 0).has_value());
    EXPECT_EQ(state.Meshes, before.Meshes);
}

TEST(EngineGlows, SetToFacePlacesAndSizesFromTwiceTheFaceBox) {
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[1].EngineGlows[0];
    glow.Length = 7;
    EngineGlow expected = glow;
    // Face 0 of mesh 0 measures 2 x 0 x 1: the height is twice the Z extent.
    expected.Position = {1, 0, 0.5f};
    expected.Width = 4;
    expected.Height = 2;
    expected.Length = 3;
    ASSERT_TRUE(PlaceEngineGlowOnFace(state, Item(1, 0), 0, Item(0, 0)));
    EXPECT_EQ(glow, expected);

    // A face lying in a plane of constant Z gives height 0.
    state.Meshes[0].LODs[0].Faces[0] = testing::QuadFace({0, 0, 5}, {3, 0, 5}, {3, 1, 5}, {0, 1, 5});
    UpdateModelBounds(state);
    ASSERT_TRUE(PlaceEngineGlowOnFace(state, Item(1, 0), 0, Item(0, 0)));
    EXPECT_EQ(glow.Width, 6);
    EXPECT_EQ(glow.Height, 0);

    const State before = state;
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, Item(1, 2), 0, Item(0, 0)));  // no such glow
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, Item(1, 0), 1, Item(1, 0)));  // mesh 1 has no low LOD
    state.Meshes[0].LODs[0].Faces[0].BoundsMax.Z = 2e38f;                   // twice the extent does not fit
    const State unfit = state;
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, Item(1, 0), 0, Item(0, 0)));
    EXPECT_EQ(state.Meshes, unfit.Meshes);
    EXPECT_EQ(glow, before.Meshes[1].EngineGlows[0]);
}

TEST(EngineGlows, DeleteRemovesTheSelectedGlowsOfEachMesh) {
    const struct {
        std::set<int> selected;
        std::vector<float> mesh0, mesh1;
    } cases[] = {
        {{0, 2}, {101}, {200, 201}},
        {{1, 4}, {100, 102}, {200}},
        {{0, 1, 2}, {}, {200, 201}},
    };
    for (const auto& c : cases) {
        State state = TwoMeshModel();
        RemoveItems(state, ListItems(c.selected), RowKind::EngineGlowRow);
        EXPECT_EQ(testing::Names(state.Meshes[0].EngineGlows), c.mesh0);
        EXPECT_EQ(testing::Names(state.Meshes[1].EngineGlows), c.mesh1);
    }
}

TEST(EngineGlows, ColourBoxWritesEverySelectedGlow) {
    State state = TwoMeshModel();
    State expected = state;
    // Glow 1 of mesh 1 and glow 2 of mesh 2 selected.
    EditEngineGlowColour(state, ListItems({0, 4}), GlowColour::Inner, 0, 200);
    expected.Meshes[0].EngineGlows[0].InnerColor.R = 200;
    expected.Meshes[1].EngineGlows[1].InnerColor.R = 200;
    EXPECT_EQ(state.Meshes, expected.Meshes);

    const State before = state;
    // Only an A box changes A.
    EditEngineGlowColour(state, {Item(1, 0)}, GlowColour::Outer, 3, 7);
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].OuterColor, (RGBA{50, 60, 70, 7}));
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].InnerColor, before.Meshes[1].EngineGlows[0].InnerColor);
}

TEST(EngineGlows, SwatchWritesRedGreenAndBlueOfTheColourValue) {
    State state = TwoMeshModel();
    const std::vector<CurrentItem> selected = ListItems({1, 3});
    PaintEngineGlows(state, selected, GlowColour::Outer, 0x0A141E);  // R 30, G 20, B 10
    EXPECT_EQ(state.Meshes[0].EngineGlows[1].OuterColor, (RGBA{30, 20, 10, 80}));
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].OuterColor, (RGBA{30, 20, 10, 80}));
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].OuterColor, (RGBA{50, 60, 70, 80}));
    PaintEngineGlows(state, selected, GlowColour::Inner, 0);  // black
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].InnerColor, (RGBA{0, 0, 0, 40}));
}

TEST(EngineGlows, PositionGoesToTheSelectedCurrentGlowAndSizeToEverySelected) {
    const struct {
        const char* what;
        std::set<int> selected;
        bool currentSelected;          // row 1 (glow 1 of mesh 0) is the current row
        float x0, x1, x2;              // Position X of the glows of mesh 0 after a position edit
        float width0, width1, width2;  // widths after a width edit with the same value
    } cases[] = {
        {"second of three current", {0, 1, 2}, true, 100, 4, 102, 4, 4, 4},
        {"current row not selected", {0, 2}, false, 100, 101, 102, 4, 1, 4},
        {"nothing selected, no current row", {}, false, 100, 101, 102, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        const State before = state;
        const std::vector<CurrentItem> selected = ListItems(c.selected);
        EditEngineGlowPosition(state, c.currentSelected ? ListItem(1) : CurrentItem{}, Axis::X, 4);
        EditEngineGlowSize(state, selected, GlowSize::Width, 4);
        const auto& glows = state.Meshes[0].EngineGlows;
        EXPECT_EQ(testing::Names(glows), (std::vector<float>{c.x0, c.x1, c.x2}));
        EXPECT_EQ(glows[0].Width, c.width0);
        EXPECT_EQ(glows[1].Width, c.width1);
        EXPECT_EQ(glows[2].Width, c.width2);
        EXPECT_EQ(glows[1].Height, 1);
        EXPECT_EQ(state.Meshes[1], before.Meshes[1]);
    }
    State state = TwoMeshModel();
    EditEngineGlowSize(state, {Item(1, 1), Item(0, 0)}, GlowSize::Length, 2.123456f);
    EditEngineGlowSize(state, {Item(1, 1)}, GlowSize::Height, 5);
    RoundModel(state.Meshes);
    EXPECT_EQ(state.Meshes[1].EngineGlows[1].Length, 2.1235f);
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].Length, 2.1235f);
    EXPECT_EQ(state.Meshes[1].EngineGlows[1].Height, 5);
}

TEST(EngineGlows, LeavingABoxThatShowsTheStoredValueIsRecognised) {
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[0].EngineGlows[2];
    glow.Position.Z = 1234.5678f;
    const CurrentItem current = Item(0, 2);
    EXPECT_TRUE(EngineGlowPositionShown(state, current, Axis::Z, "1234.568"));
    EXPECT_FALSE(EngineGlowPositionShown(state, current, Axis::Z, "1234.5678"));
    EXPECT_FALSE(EngineGlowPositionShown(state, CurrentItem{}, Axis::Z, "1234.568"));
    // The current glow's component shown in a colour box: leaving it would
    // copy it into every other selected glow.
    EXPECT_TRUE(EngineGlowColourShown(state, current, GlowColour::Outer, 1, "60"));
    EXPECT_FALSE(EngineGlowColourShown(state, current, GlowColour::Outer, 1, "60.0"));
    EXPECT_FALSE(EngineGlowColourShown(state, current, GlowColour::Inner, 1, "60"));
}

// Turns a new glow's directions by the three angles in degrees, as the
// window does it (the turn, then the rounding pass).
Directions TurnNewGlow(double x, double y, double z, int times = 1) {
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[1].EngineGlows[1];
    for (int i = 0; i < times; ++i) {
        EXPECT_TRUE(TurnEngineGlows(state, {Item(1, 1)}, TurnAnglesOf(x, y, z)));
        RoundModel(state.Meshes);
    }
    return DirectionsOf(glow);
}

TEST(EngineGlows, TurnWorkedByHand) {
    const float h = 0.7071f;  // half the square root of 2, to 4 decimals
    const struct {
        const char* what;
        double x, y, z;
        int times;
        Directions want;
    } cases[] = {
        {"X 90", 90, 0, 0, 1, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"Y 90", 0, 90, 0, 1, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
        {"Z 90 turns +X towards -Y", 0, 0, 90, 1, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"Z -90", 0, 0, -90, 1, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {"X 30", 30, 0, 0, 1, {{1, 0, 0}, {0, 0.866f, 0.5f}, {0, -0.5f, 0.866f}}},
        {"X 45", 45, 0, 0, 1, {{1, 0, 0}, {0, h, h}, {0, -h, h}}},
        {"X 45 three times", 45, 0, 0, 3, {{1, 0, 0}, {0, -h, h}, {0, -h, -h}}},
        {"X 45 eight times", 45, 0, 0, 8, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // Y, then X, then the opposite Z: another order or a standard Z
        // turn gives other vectors
        {"90 in all three", 90, 90, 90, 1, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"nothing", 0, 0, 0, 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Directions got = TurnNewGlow(c.x, c.y, c.z, c.times);
        EXPECT_EQ(got.d1, c.want.d1);
        EXPECT_EQ(got.d2, c.want.d2);
        EXPECT_EQ(got.d3, c.want.d3);
    }
}

TEST(EngineGlows, TurnUsesTheShortenedPi) {
    // 360 degrees is 2 x 3.141592 radians, short of a full turn.
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[0].EngineGlows[0];
    glow.Direction2 = {0, 1000, 0};
    ASSERT_TRUE(TurnEngineGlows(state, {Item(0, 0)}, TurnAnglesOf(360, 0, 0)));
    RoundModel(state.Meshes);
    EXPECT_EQ(glow.Direction2, (Vector3{0, 1000, -0.0013f}));
    // Before the rounding a 90-degree turn leaves remainders of about 3.3e-7.
    const auto turned = TurnDirection({0, 1, 0}, TurnAnglesOf(90, 0, 0));
    ASSERT_TRUE(turned.has_value());
    EXPECT_GT(turned->Y, 3e-7f);
    EXPECT_LT(turned->Y, 4e-7f);
}

TEST(EngineGlows, TurnAndResetReachOnlyTheSelectedGlowsInTheirOwnMeshes) {
    State state = TwoMeshModel();
    const State before = state;
    // Glow 2 of mesh 1 and glow 1 of mesh 2 (1-based), the first current.
    const std::vector<CurrentItem> selected = ListItems({1, 3});
    ASSERT_TRUE(TurnEngineGlows(state, selected, TurnAnglesOf(90, 0, 0)));
    RoundModel(state.Meshes);
    for (const CurrentItem& turned : selected) {
        const EngineGlow& glow = *EngineGlowAt(state, turned);
        EXPECT_EQ(glow.Direction2, (Vector3{0, 0, 1}));
        EXPECT_EQ(glow.Direction3, (Vector3{0, -1, 0}));
        EXPECT_EQ(glow.Position, EngineGlowAt(before, turned)->Position);
    }
    for (const CurrentItem& kept : ListItems({0, 2, 4}))
        EXPECT_EQ(*EngineGlowAt(state, kept), *EngineGlowAt(before, kept));
    // The nine boxes of the current glow after the turn.
    ExpectDirections(*EngineGlowAt(state, ListItem(1)), {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}});

    EXPECT_TRUE(ResetChangesEngineGlowDirections(state, selected));
    EXPECT_FALSE(ResetChangesEngineGlowDirections(state, ListItems({0, 2, 4})));
    ResetEngineGlowDirections(state, selected);
    EXPECT_EQ(state.Meshes, before.Meshes);
    EXPECT_FALSE(ResetChangesEngineGlowDirections(state, selected));
}

TEST(EngineGlows, TurnRefusesBeforeTurningAnyGlow) {
    State state = TwoMeshModel();
    // The second glow's turned X would exceed the Single range.
    state.Meshes[1].EngineGlows[0].Direction2 = {3e38f, 3e38f, 0};
    const State before = state;
    EXPECT_FALSE(TurnEngineGlows(state, ListItems({0, 3}), TurnAnglesOf(0, 0, 45)));
    EXPECT_EQ(state.Meshes, before.Meshes);
    // No glow selected: nothing to turn.
    EXPECT_TRUE(TurnEngineGlows(state, {}, TurnAnglesOf(0, 0, 45)));
    EXPECT_EQ(state.Meshes, before.Meshes);
}

}  // namespace
}  // namespace mirvak
