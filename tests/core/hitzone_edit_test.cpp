#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hitzone/hitzone_axis.h"
#include "hitzone/mesh_values.h"
#include "model/rounding.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {
namespace {

constexpr float kUntouched = 99;  // every stored hit-zone component starts here

const MeshVector kHitzoneFields[] = {MeshVector::HitzoneCenter, MeshVector::HitzoneSpan, MeshVector::HitzoneMin,
                                     MeshVector::HitzoneMax};
const MeshVector kOtherFields[] = {MeshVector::TargetPoint, MeshVector::Pivot, MeshVector::RotationAxis,
                                   MeshVector::TranslationAxis, MeshVector::ScaleAxis};

// Two meshes; every vector component of both holds kUntouched.
State TwoMeshes() {
    State state;
    state.Meshes.resize(2);
    for (Mesh& mesh : state.Meshes) {
        for (MeshVector f : kHitzoneFields) MeshVectorOf(mesh, f) = {kUntouched, kUntouched, kUntouched};
        for (MeshVector f : kOtherFields) MeshVectorOf(mesh, f) = {kUntouched, kUntouched, kUntouched};
        mesh.LODs.resize(1);
    }
    return state;
}

// A hit-zone key or leave on the boxes of one axis, the way the window runs
// it: the value-box protocol steps the box's text, the axis edit computes
// from the stepped texts, and only a successful edit changes the texts.
std::optional<HitzoneAxisTexts> HitzoneKey(State& state, Axis axis, MeshVector box, int key,
                                           const HitzoneAxisTexts& shown, double keyStep = 1) {
    HitzoneAxisTexts texts = shown;
    const ValueBoxAction action = ValueBoxKeyDown(ValueBoxKind{true, 1, false}, key, texts.Text(box), keyStep);
    if (!action.Apply) return std::nullopt;
    if (action.NewText) texts.Text(box) = *action.NewText;
    auto result = EditHitzoneAxis(state, 1, axis, box, texts);
    if (result) RoundModel(state.Meshes);
    return result;
}

TEST(HitzoneAxis, RecomputesThePairFromTheTextsAndStoresThreeComponents) {
    struct Case {
        const char* what;
        Axis axis;
        MeshVector box;
        int key;
        HitzoneAxisTexts before;  // Center, Span, Min, Max
        HitzoneAxisTexts after;
        float centre, span, min, max;  // stored after rounding; kUntouched: not written
    };
    const Case cases[] = {
        {"centre 10 span 4, Enter in centre",
         Axis::X,
         MeshVector::HitzoneCenter,
         kKeyEnter,
         {"10", "4", "0", "0"},
         {"10", "4", "8", "12"},
         10,
         kUntouched,
         8,
         12},
        {"PageUp in span",
         Axis::X,
         MeshVector::HitzoneSpan,
         kKeyPageUp,
         {"10", "4", "8", "12"},
         {"10", "5", "7.5", "12.5"},
         kUntouched,
         5,
         7.5f,
         12.5f},
        // the minimum edit reads only the minimum and maximum texts
        {"PageDown in min",
         Axis::X,
         MeshVector::HitzoneMin,
         kKeyPageDown,
         {"", "x", "8", "12"},
         {"9.5", "5", "7", "12"},
         9.5f,
         5,
         7,
         kUntouched},
        {"max typed below min",
         Axis::X,
         MeshVector::HitzoneMax,
         kKeyEnter,
         {"10", "4", "8", "2"},
         {"5", "-6", "8", "2"},
         5,
         -6,
         kUntouched,
         2},
        {"negative span puts min above max",
         Axis::Y,
         MeshVector::HitzoneSpan,
         kKeyEnter,
         {"0", "-4", "", ""},
         {"0", "-4", "2", "-2"},
         kUntouched,
         -4,
         2,
         -2},
        // the Double difference shown with 15 significant digits
        {"0.1 and 0.3",
         Axis::Z,
         MeshVector::HitzoneSpan,
         kKeyEnter,
         {"0.1", "0.3", "", ""},
         {"0.1", "0.3", "-0.05", "0.25"},
         kUntouched,
         0.3f,
         -0.05f,
         0.25f},
        // the texts keep every digit; the record holds the rounded values
        {"span below the fourth decimal",
         Axis::X,
         MeshVector::HitzoneSpan,
         kKeyEnter,
         {"1", "0.00002", "", ""},
         {"1", "0.00002", "0.99999", "1.00001"},
         kUntouched,
         0,
         1,
         1},
        {"step of 10 in max",
         Axis::Y,
         MeshVector::HitzoneMax,
         kKeyPageUp,
         {"", "", "-1", "1"},
         {"5", "12", "-1", "11"},
         5,
         12,
         kUntouched,
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshes();
        const State before = state;
        const double step = c.key == kKeyPageUp && c.axis == Axis::Y ? 10 : 1;
        const auto texts = HitzoneKey(state, c.axis, c.box, c.key, c.before, step);
        ASSERT_TRUE(texts.has_value());
        EXPECT_EQ(*texts, c.after);

        const Mesh& mesh = state.Meshes[1];
        EXPECT_EQ(ComponentOf(mesh.HitzoneCenter, c.axis), c.centre);
        EXPECT_EQ(ComponentOf(mesh.HitzoneSpan, c.axis), c.span);
        EXPECT_EQ(ComponentOf(mesh.HitzoneMin, c.axis), c.min);
        EXPECT_EQ(ComponentOf(mesh.HitzoneMax, c.axis), c.max);
        // Nothing on the other axes, of the other fields or of the other mesh.
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
            if (axis == c.axis) continue;
            for (MeshVector f : kHitzoneFields) EXPECT_EQ(ComponentOf(MeshVectorOf(mesh, f), axis), kUntouched);
        }
        for (MeshVector f : kOtherFields) EXPECT_EQ(MeshVectorOf(mesh, f), MeshVectorOf(before.Meshes[1], f));
        EXPECT_EQ(state.Meshes[0], before.Meshes[0]);
    }
}

TEST(HitzoneAxis, StoresInTheOrderOfTheEditedBox) {
    const HitzoneAxisTexts texts{"10", "4", "8", "12"};
    using F = MeshVector;
    const struct {
        F box;
        F order[3];
    } cases[] = {
        {F::HitzoneCenter, {F::HitzoneCenter, F::HitzoneMin, F::HitzoneMax}},
        {F::HitzoneSpan, {F::HitzoneSpan, F::HitzoneMin, F::HitzoneMax}},
        {F::HitzoneMin, {F::HitzoneMin, F::HitzoneSpan, F::HitzoneCenter}},
        {F::HitzoneMax, {F::HitzoneMax, F::HitzoneSpan, F::HitzoneCenter}},
    };
    for (const auto& c : cases) {
        const auto edit = ComputeHitzoneAxisEdit(c.box, texts);
        ASSERT_TRUE(edit.has_value());
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(edit->Store[i].Field, c.order[i]);
    }
}

TEST(HitzoneAxis, RefusesBeforeWritingAnything) {
    struct Case {
        const char* what;
        int32_t mesh;
        Axis axis;
        MeshVector box;
        HitzoneAxisTexts texts;
    };
    const Case cases[] = {
        {"Enter in min at load meets an empty max", 1, Axis::X, MeshVector::HitzoneMin, {"", "", "5", ""}},
        {"centre is no number", 1, Axis::X, MeshVector::HitzoneCenter, {"abc", "4", "", ""}},
        {"the span a centre edit reads is no number", 1, Axis::X, MeshVector::HitzoneCenter, {"10", "1,5", "", ""}},
        {"decimal comma", 1, Axis::Y, MeshVector::HitzoneMax, {"", "", "1", "2,5"}},
        // span and min fit a Single, max does not: neither of the first two
        // may be stored
        {"last stored text beyond a Single", 1, Axis::X, MeshVector::HitzoneSpan, {"3e38", "1e38", "", ""}},
        {"result beyond a Double", 1, Axis::Z, MeshVector::HitzoneCenter, {"1.7e308", "-1.7e308", "", ""}},
        {"no current mesh", -1, Axis::X, MeshVector::HitzoneCenter, {"10", "4", "", ""}},
        {"mesh index past the end", 2, Axis::X, MeshVector::HitzoneCenter, {"10", "4", "", ""}},
        {"no such axis", 1, static_cast<Axis>(3), MeshVector::HitzoneCenter, {"10", "4", "", ""}},
        {"not a hit-zone box", 1, Axis::X, MeshVector::Pivot, {"10", "4", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshes();
        const State before = state;
        EXPECT_FALSE(EditHitzoneAxis(state, c.mesh, c.axis, c.box, c.texts).has_value());
        EXPECT_EQ(state.Meshes, before.Meshes);
    }
}

TEST(HitzoneAxis, AStepThatIsRefusedLeavesEveryText) {
    State state = TwoMeshes();
    const State before = state;
    const HitzoneAxisTexts shown{"3e38", "1e38", "", ""};
    // PageUp in the span box: the stepped text would be written by the box
    // protocol, but the edit refuses (the maximum does not fit a Single).
    EXPECT_FALSE(HitzoneKey(state, Axis::X, MeshVector::HitzoneSpan, kKeyPageUp, shown).has_value());
    EXPECT_EQ(state.Meshes, before.Meshes);
}

TEST(MeshValues, LeavingABoxThatShowsTheStoredValueIsRecognised) {
    State state = TwoMeshes();
    state.Meshes[1].HitzoneMin.X = 1234.5678f;
    state.Meshes[1].Pivot.Z = -0.05f;
    // MeshScreens shows 7 significant digits; applying that text would store
    // 1234.568.
    EXPECT_TRUE(MeshVectorShown(state, 1, MeshVector::HitzoneMin, Axis::X, FormatValue(1234.5678f)));
    EXPECT_EQ(FormatValue(1234.5678f), "1234.568");
    EXPECT_FALSE(MeshVectorShown(state, 1, MeshVector::HitzoneMin, Axis::X, "1234.5678"));
    EXPECT_TRUE(MeshVectorShown(state, 1, MeshVector::Pivot, Axis::Z, "-0.05"));
    EXPECT_FALSE(MeshVectorShown(state, 1, MeshVector::Pivot, Axis::Z, "-0.050"));
    EXPECT_FALSE(MeshVectorShown(state, -1, MeshVector::Pivot, Axis::Z, "-0.05"));
    EXPECT_TRUE(ShowsStored("7", int32_t{7}));
    EXPECT_FALSE(ShowsStored("7.0", int32_t{7}));
    EXPECT_TRUE(ShowsStored("255", uint8_t{255}));
}

TEST(MeshValues, EachTargetAndTransformationBoxSetsItsOwnComponent) {
    for (MeshVector field : kOtherFields) {
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
            SCOPED_TRACE(static_cast<int>(field) * 3 + static_cast<int>(axis));
            State state = TwoMeshes();
            State expected = state;
            ComponentOf(MeshVectorOf(expected.Meshes[1], field), axis) = 2.1235f;  // six decimals, rounded
            ASSERT_TRUE(ApplyMeshVectorBox(state, 1, field, axis, 2.123456f));
            RoundModel(state.Meshes);
            RoundModel(expected.Meshes);
            EXPECT_EQ(state.Meshes, expected.Meshes);
        }
    }
}

// The boxes' texts are read by their handler (ReadBoxValue<float>); the
// edit refuses what names no component it writes.
TEST(MeshValues, VectorBoxesRefuseNoMeshNoAxisAndAHitzoneField) {
    struct Case {
        const char* what;
        int32_t mesh;
        MeshVector field;
        Axis axis;
    };
    const Case cases[] = {
        {"no mesh", -1, MeshVector::Pivot, Axis::X},
        {"hit-zone field", 1, MeshVector::HitzoneSpan, Axis::X},
        {"no axis", 1, MeshVector::Pivot, static_cast<Axis>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshes();
        const State before = state;
        EXPECT_FALSE(ApplyMeshVectorBox(state, c.mesh, c.field, c.axis, 1));
        EXPECT_EQ(state.Meshes, before.Meshes);
    }
    // PageUp on a text past the Single range: the box protocol steps the
    // Double, which is no Single, so the handler refuses before the edit and
    // keeps the old text.
    const ValueBoxAction step = ValueBoxKeyDown(ValueBoxKind{true, 1, false}, kKeyPageUp, "3.5e38", 1);
    ASSERT_TRUE(step.NewText.has_value());
    EXPECT_FALSE(ParseValue<float>(*step.NewText).has_value());
}

// The box's text is read by its handler (ReadBoxValue<int32_t>, halves to
// even); the edit stores the value on its mesh alone and refuses no mesh.
TEST(MeshValues, TargetIdStoresTheValueOnItsMeshAlone) {
    for (const int32_t id : {7, -2, 2147483647}) {
        SCOPED_TRACE(id);
        State state = TwoMeshes();
        state.Meshes[1].TargetId = 11;
        EXPECT_TRUE(ApplyTargetId(state, 1, id));
        EXPECT_EQ(state.Meshes[1].TargetId, id);
        EXPECT_EQ(state.Meshes[0].TargetId, 0);
    }
    State state = TwoMeshes();
    const State before = state;
    EXPECT_FALSE(ApplyTargetId(state, -1, 3));
    EXPECT_FALSE(ApplyTargetId(state, 2, 3));
    EXPECT_EQ(state.Meshes, before.Meshes);
}

TEST(MeshValues, TypeListsShowNoRowForAForeignCodeAndWriteOnlyAChosenRow) {
    EXPECT_EQ(TypeListRow(7, kMeshTypeRowCount), 7);
    EXPECT_EQ(TypeListRow(31, kMeshTypeRowCount), 31);
    EXPECT_EQ(TypeListRow(32, kMeshTypeRowCount), -1);
    EXPECT_EQ(TypeListRow(40, kMeshTypeRowCount), -1);
    EXPECT_EQ(TypeListRow(-3, kExplosionTypeRowCount), -1);
    EXPECT_EQ(TypeListRow(10, kExplosionTypeRowCount), 10);
    EXPECT_EQ(TypeListRow(11, kExplosionTypeRowCount), -1);

    const struct {
        MeshCode code;
        int32_t chosen;
        bool writes;
    } cases[] = {
        {MeshCode::MeshType, 7, true},        {MeshCode::MeshType, 0, true},        {MeshCode::MeshType, 31, true},
        {MeshCode::MeshType, -1, false},      {MeshCode::MeshType, 32, false},      {MeshCode::ExplosionType, 10, true},
        {MeshCode::ExplosionType, 11, false}, {MeshCode::ExplosionType, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        State state = TwoMeshes();
        MeshCodeOf(state.Meshes[1], c.code) = 40;  // from a file, outside both lists
        EXPECT_EQ(ApplyMeshCodeRow(state, 1, c.code, c.chosen), c.writes);
        EXPECT_EQ(MeshCodeOf(state.Meshes[1], c.code), c.writes ? c.chosen : 40);
        const MeshCode other = c.code == MeshCode::MeshType ? MeshCode::ExplosionType : MeshCode::MeshType;
        EXPECT_EQ(MeshCodeOf(state.Meshes[1], other), 0);
    }
    // Leaving a list that shows the stored code: a code from outside the
    // list shows no row.
    State shown = TwoMeshes();
    shown.Meshes[1].MeshType = 40;
    shown.Meshes[1].ExplosionType = 3;
    EXPECT_TRUE(MeshCodeShown(shown, 1, MeshCode::MeshType, -1));
    EXPECT_FALSE(MeshCodeShown(shown, 1, MeshCode::MeshType, 0));
    EXPECT_TRUE(MeshCodeShown(shown, 1, MeshCode::ExplosionType, 3));
    EXPECT_FALSE(MeshCodeShown(shown, -1, MeshCode::ExplosionType, 3));
    State state = TwoMeshes();
    EXPECT_FALSE(ApplyMeshCodeRow(state, -1, MeshCode::MeshType, 3));
}

}  // namespace
}  // namespace mirvak
