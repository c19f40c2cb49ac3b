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

using testing::Names;
using testing::Snapshot;
using testing::TwoMeshModel;

// engineglowlist at the high LOD: M:1 EG:1..3 (rows 0-2), M:2 EG:1..2 (rows 3-4).
SelectedItems SelectedGlows(const State& state, const std::set<int>& selected, int32_t current) {
    return SelectedListItems(state, Snapshot(EngineGlowListRows(state, 0), selected, current), RowKind::EngineGlowRow);
}

struct Directions {
    Vector3 d1, d2, d3;
};

Directions DirectionsOf(const EngineGlow& glow) { return {glow.Direction1, glow.Direction2, glow.Direction3}; }

// The nine direction boxes as the window shows them, by box name.
void ExpectDirectionBoxes(const EngineGlow& glow, const Directions& want) {
    const struct {
        const char* name;
        float value;
    } boxes[] = {
        {"Adensity3egtext", want.d1.X}, {"Bdensity3egtext", want.d1.Y}, {"Cdensity3egtext", want.d1.Z},
        {"Adensity1egtext", want.d2.X}, {"Bdensity1egtext", want.d2.Y}, {"Cdensity1egtext", want.d2.Z},
        {"Adensity2egtext", want.d3.X}, {"Bdensity2egtext", want.d3.Y}, {"Cdensity2egtext", want.d3.Z},
    };
    const auto texts = EngineGlowTexts(glow);  // what EngineGlowScreens writes, direction boxes last
    for (const auto& b : boxes) {
        bool found = false;
        for (size_t i = 0; i < kDirectionBoxes.size(); ++i) {
            if (std::string(kDirectionBoxes[i].Name) != b.name) continue;
            found = true;
            EXPECT_EQ(DirectionBoxValue(glow, kDirectionBoxes[i]), b.value) << b.name;
            EXPECT_EQ(texts[texts.size() - 9 + i], FormatValue(b.value)) << b.name;
        }
        EXPECT_TRUE(found) << b.name;
    }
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
        EXPECT_EQ(*added, (ItemRef{c.mesh, mesh.EngineGlowCount() - 1}));
        const EngineGlow& glow = mesh.EngineGlows.back();
        EXPECT_EQ(glow.InnerColor, (RGBA{128, 255, 255, 255}));
        EXPECT_EQ(glow.OuterColor, (RGBA{255, 128, 128, 128}));
        EXPECT_EQ(glow.Position, c.position);
        EXPECT_EQ(glow.Width, c.width);
        EXPECT_EQ(glow.Height, c.height);
        EXPECT_EQ(glow.Length, 3);
        ExpectDirectionBoxes(glow, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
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
    ASSERT_TRUE(PlaceEngineGlowOnFace(state, ItemRef{1, 0}, 0, 0, 0));
    EXPECT_EQ(glow, expected);

    // A face lying in a plane of constant Z gives height 0.
    state.Meshes[0].LODs[0].Faces[0] = testing::QuadFace({0, 0, 5}, {3, 0, 5}, {3, 1, 5}, {0, 1, 5});
    UpdateModelBounds(state);
    ASSERT_TRUE(PlaceEngineGlowOnFace(state, ItemRef{1, 0}, 0, 0, 0));
    EXPECT_EQ(glow.Width, 6);
    EXPECT_EQ(glow.Height, 0);

    const State before = state;
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, ItemRef{1, 2}, 0, 0, 0));  // no such glow
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, ItemRef{1, 0}, 1, 1, 0));  // mesh 1 has no low LOD
    state.Meshes[0].LODs[0].Faces[0].BoundsMax.Z = 2e38f;                // twice the extent does not fit
    const State unfit = state;
    EXPECT_FALSE(PlaceEngineGlowOnFace(state, ItemRef{1, 0}, 0, 0, 0));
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
        DeleteSelectedItems(state, Snapshot(EngineGlowListRows(state, 0), c.selected, -1), RowKind::EngineGlowRow);
        EXPECT_EQ(Names(state.Meshes[0].EngineGlows), c.mesh0);
        EXPECT_EQ(Names(state.Meshes[1].EngineGlows), c.mesh1);
    }
}

TEST(EngineGlows, ColourBoxWritesEverySelectedGlowOrNone) {
    const struct {
        const char* text;
        std::optional<uint8_t> stored;
    } cases[] = {
        {"200", 200}, {"12.5", 12}, {"13.5", 14}, {"0", 0},    {"255", 255},
        {"256", {}},  {"-1", {}},   {"", {}},     {"abc", {}}, {"1,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        State state = TwoMeshModel();
        State expected = state;
        // Glow 1 of mesh 1 (current) and glow 2 of mesh 2 selected.
        const SelectedItems selected = SelectedGlows(state, {0, 4}, 0);
        if (c.stored) {
            expected.Meshes[0].EngineGlows[0].InnerColor.R = *c.stored;
            expected.Meshes[1].EngineGlows[1].InnerColor.R = *c.stored;
        }
        EXPECT_EQ(EditEngineGlowColour(state, selected.Items, GlowColour::Inner, 0, c.text), c.stored.has_value());
        EXPECT_EQ(state.Meshes, expected.Meshes);
        EXPECT_EQ(selected.Current, (ItemRef{0, 0}));
    }

    State state = TwoMeshModel();
    const State before = state;
    // No glow selected: the text is not read.
    EXPECT_TRUE(EditEngineGlowColour(state, {}, GlowColour::Outer, 3, "abc"));
    EXPECT_EQ(state.Meshes, before.Meshes);
    // Only an A box changes A.
    ASSERT_TRUE(EditEngineGlowColour(state, {{1, 0}}, GlowColour::Outer, 3, "7"));
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].OuterColor, (RGBA{50, 60, 70, 7}));
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].InnerColor, before.Meshes[1].EngineGlows[0].InnerColor);
}

TEST(EngineGlows, SwatchOpensWithItsBoxesAndWritesOnlyAConfirmedColour) {
    EXPECT_EQ(SwatchPreset("1", "2", "3"), 1 + 2 * 256 + 3 * 65536);
    EXPECT_EQ(SwatchPreset("255", "255", "255"), 0xFFFFFF);
    EXPECT_FALSE(SwatchPreset("1", "", "3").has_value());
    EXPECT_FALSE(SwatchPreset("256", "0", "0").has_value());

    State state = TwoMeshModel();
    const SelectedItems selected = SelectedGlows(state, {1, 3}, 1);
    PaintEngineGlows(state, selected.Items, GlowColour::Outer, 0x0A141E);  // R 30, G 20, B 10
    EXPECT_EQ(state.Meshes[0].EngineGlows[1].OuterColor, (RGBA{30, 20, 10, 80}));
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].OuterColor, (RGBA{30, 20, 10, 80}));
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].OuterColor, (RGBA{50, 60, 70, 80}));
    PaintEngineGlows(state, selected.Items, GlowColour::Inner, 0);  // black
    EXPECT_EQ(state.Meshes[1].EngineGlows[0].InnerColor, (RGBA{0, 0, 0, 40}));
}

TEST(EngineGlows, PositionGoesToTheSelectedCurrentGlowAndSizeToEverySelected) {
    const struct {
        const char* what;
        std::set<int> selected;
        int32_t current;
        const char* text;
        bool applies;
        float x0, x1, x2;              // Position X of the glows of mesh 0 after a position edit
        float width0, width1, width2;  // widths after a width edit with the same text
    } cases[] = {
        {"second of three current", {0, 1, 2}, 1, "4", true, 100, 4, 102, 4, 4, 4},
        {"current row not selected", {0, 2}, 1, "4", true, 100, 101, 102, 4, 1, 4},
        {"nothing selected, no current row", {}, -1, "4", true, 100, 101, 102, 1, 1, 1},
        {"no number", {0, 1, 2}, 1, "x", false, 100, 101, 102, 1, 1, 1},
        {"beyond a Single", {0, 1, 2}, 1, "-1e39", false, 100, 101, 102, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        const State before = state;
        const SelectedItems selected = SelectedGlows(state, c.selected, c.current);
        EXPECT_EQ(EditEngineGlowPosition(state, selected, kAxisX, c.text), c.applies);
        EXPECT_EQ(EditEngineGlowSize(state, selected.Items, GlowSize::Width, c.text), c.applies);
        const auto& glows = state.Meshes[0].EngineGlows;
        EXPECT_EQ(Names(glows), (std::vector<float>{c.x0, c.x1, c.x2}));
        EXPECT_EQ(glows[0].Width, c.width0);
        EXPECT_EQ(glows[1].Width, c.width1);
        EXPECT_EQ(glows[2].Width, c.width2);
        EXPECT_EQ(glows[1].Height, 1);
        EXPECT_EQ(state.Meshes[1], before.Meshes[1]);
    }
    State state = TwoMeshModel();
    ASSERT_TRUE(EditEngineGlowSize(state, {{1, 1}, {0, 0}}, GlowSize::Length, "2.123456"));
    ASSERT_TRUE(EditEngineGlowSize(state, {{1, 1}}, GlowSize::Height, "5"));
    RoundModel(state.Meshes);
    EXPECT_EQ(state.Meshes[1].EngineGlows[1].Length, 2.1235f);
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].Length, 2.1235f);
    EXPECT_EQ(state.Meshes[1].EngineGlows[1].Height, 5);
}

TEST(EngineGlows, LeavingABoxThatShowsTheStoredValueIsRecognised) {
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[0].EngineGlows[2];
    glow.Position.Z = 1234.5678f;
    const ItemRef current{0, 2};
    EXPECT_TRUE(EngineGlowPositionShown(state, current, kAxisZ, "1234.568"));
    EXPECT_FALSE(EngineGlowPositionShown(state, current, kAxisZ, "1234.5678"));
    EXPECT_FALSE(EngineGlowPositionShown(state, ItemRef{}, kAxisZ, "1234.568"));
    // The current glow's component shown in a colour box: leaving it would
    // copy it into every other selected glow.
    EXPECT_TRUE(EngineGlowColourShown(state, current, GlowColour::Outer, 1, "60"));
    EXPECT_FALSE(EngineGlowColourShown(state, current, GlowColour::Outer, 1, "60.0"));
    EXPECT_FALSE(EngineGlowColourShown(state, current, GlowColour::Inner, 1, "60"));
}

// Turns a new glow's directions by the three angle texts, as the window does
// it (the turn, then the rounding pass).
Directions TurnNewGlow(const char* x, const char* y, const char* z, int times = 1) {
    State state = TwoMeshModel();
    EngineGlow& glow = state.Meshes[1].EngineGlows[1];
    for (int i = 0; i < times; ++i) {
        EXPECT_TRUE(TurnEngineGlows(state, {{1, 1}}, x, y, z));
        RoundModel(state.Meshes);
    }
    return DirectionsOf(glow);
}

TEST(EngineGlows, TurnWorkedByHand) {
    const float h = 0.7071f;  // half the square root of 2, to 4 decimals
    const struct {
        const char* what;
        const char *x, *y, *z;
        int times;
        Directions want;
    } cases[] = {
        {"X 90", "90", "0", "0", 1, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"Y 90", "0", "90", "0", 1, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}},
        {"Z 90 turns +X towards -Y", "0", "0", "90", 1, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
        {"Z -90", "0", "0", "-90", 1, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}},
        {"X 30", "30", "0", "0", 1, {{1, 0, 0}, {0, 0.866f, 0.5f}, {0, -0.5f, 0.866f}}},
        {"X 45", "45", "0", "0", 1, {{1, 0, 0}, {0, h, h}, {0, -h, h}}},
        {"X 45 three times", "45", "0", "0", 3, {{1, 0, 0}, {0, -h, h}, {0, -h, -h}}},
        {"X 45 eight times", "45", "0", "0", 8, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        // Y, then X, then the opposite Z: another order or a standard Z
        // turn gives other vectors
        {"90 in all three", "90", "90", "90", 1, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {"nothing", "0", "0", "0", 1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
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
    ASSERT_TRUE(TurnEngineGlows(state, {{0, 0}}, "360", "0", "0"));
    RoundModel(state.Meshes);
    EXPECT_EQ(glow.Direction2, (Vector3{0, 1000, -0.0013f}));
    // Before the rounding a 90-degree turn leaves remainders of about 3.3e-7.
    const auto turned = TurnDirection({0, 1, 0}, *ParseTurnAngles("90", "0", "0"));
    ASSERT_TRUE(turned.has_value());
    EXPECT_GT(turned->Y, 3e-7f);
    EXPECT_LT(turned->Y, 4e-7f);
}

TEST(EngineGlows, TurnAndResetReachOnlyTheSelectedGlowsInTheirOwnMeshes) {
    State state = TwoMeshModel();
    const State before = state;
    // Glow 2 of mesh 1 and glow 1 of mesh 2 (1-based), the first current.
    const SelectedItems selected = SelectedGlows(state, {1, 3}, 1);
    ASSERT_TRUE(TurnEngineGlows(state, selected.Items, "90", "0", "0"));
    RoundModel(state.Meshes);
    for (const ItemRef turned : {ItemRef{0, 1}, ItemRef{1, 0}}) {
        const EngineGlow& glow = *EngineGlowAt(state, turned);
        EXPECT_EQ(glow.Direction2, (Vector3{0, 0, 1}));
        EXPECT_EQ(glow.Direction3, (Vector3{0, -1, 0}));
        EXPECT_EQ(glow.Position, EngineGlowAt(before, turned)->Position);
    }
    for (const ItemRef kept : {ItemRef{0, 0}, ItemRef{0, 2}, ItemRef{1, 1}})
        EXPECT_EQ(*EngineGlowAt(state, kept), *EngineGlowAt(before, kept));
    // The nine boxes of the current glow after the turn.
    ExpectDirectionBoxes(*EngineGlowAt(state, selected.Current), {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}});

    ResetEngineGlowDirections(state, selected.Items);
    EXPECT_EQ(state.Meshes, before.Meshes);
}

TEST(EngineGlows, TurnRefusesBeforeTurningAnyGlow) {
    const struct {
        const char* what;
        const char *x, *y, *z;
        Vector3 lastDirection2;  // Direction2 of the second selected glow
    } cases[] = {
        {"no number", "90", "abc", "0", {0, 1, 0}},
        {"empty box", "", "0", "0", {0, 1, 0}},
        {"beyond a Double", "0", "0", "1e309", {0, 1, 0}},
        // the second glow's turned X would exceed the Single range
        {"turned component beyond a Single", "0", "0", "45", {3e38f, 3e38f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        state.Meshes[1].EngineGlows[0].Direction2 = c.lastDirection2;
        const State before = state;
        EXPECT_FALSE(TurnEngineGlows(state, SelectedGlows(state, {0, 3}, 0).Items, c.x, c.y, c.z));
        EXPECT_EQ(state.Meshes, before.Meshes);
        // No glow selected: nothing to turn, the boxes are not read.
        EXPECT_TRUE(TurnEngineGlows(state, {}, c.x, c.y, c.z));
    }
}

}  // namespace
}  // namespace mirvak
