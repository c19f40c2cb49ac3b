/*
 * Tests the plan that StepsFor builds for the end of an edit from its kind, its trigger and a
 * refresh level, and how RunPostEditSteps plays that plan on a PostEditActions. SpyActions records
 * each step by name, so a case can compare the order against a list. The cases show this order:
 * reset, mark, bounds, round, refresh, repaint box, scene, repaint view. The tests also cover
 * which levels a kind refuses, through std::logic_error at run time and through FixedSteps at
 * compile time, and what BeginEdit does to State::ModelChanged before a change.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "model/post_edit.h"
#include "model/state.h"

namespace mirvak {
namespace {

// Records the steps in the order the sequence takes them.
class SpyActions : public PostEditActions {
public:
    // The step names in call order. Each override only appends, so the list shows exactly which
    // steps the plan ran and in what order.
    std::vector<std::string> steps;
    void Reset(ResetStep step) override {
        steps.push_back(step == ResetStep::AllPanels ? "reset all panels" : "reset model panels");
    }
    void Rows() override { steps.push_back("rows"); }
    void Bounds(BoundsStep step) override {
        steps.push_back(step == BoundsStep::ZoomKept ? "bounds zoom kept" : "bounds fitted");
    }
    void Calculate() override { steps.push_back("calculate"); }
    void Round() override { steps.push_back("round"); }
    void Refresh(RefreshLevel level) override {
        // Indexed by the level's numeric value, so the names must follow the order of
        // RefreshLevel's enumerators, ending with Own.
        static const char* names[] = {"none", "mesh", "face", "vertex", "hardpoint", "engine glow", "own"};
        steps.push_back(std::string("refresh ") + names[static_cast<int>(level)]);
    }
    void RepaintBox() override { steps.push_back("repaint box"); }
    void Scene() override { steps.push_back("scene"); }
    void RepaintView() override { steps.push_back("repaint view"); }
    void Mark() override { steps.push_back("mark"); }
};

using Steps = std::vector<std::string>;

// One command's call: `kind`, `trigger` and `level` are what it passes to StepsFor, `expected` is
// the step list the spy must record and `mark` is the plan's MarkStep. `name` also names the
// generated test.
struct KindCase {
    const char* name;
    EditKind kind;
    EditTrigger trigger;
    RefreshLevel level;
    Steps expected;
    MarkStep mark;
};

class PostEditKinds : public ::testing::TestWithParam<KindCase> {};

// The mark's kind is checked apart from the run. The run passes no `changed` value, and the
// IfChanged cases (Calculator, FaceDeletion) still expect "mark", so the list alone cannot tell
// Always from IfChanged.
TEST_P(PostEditKinds, RunTheirStepsInOrder) {
    const KindCase& c = GetParam();
    const PostEditSteps steps = StepsFor(c.kind, c.trigger, c.level);
    SpyActions spy;
    RunPostEditSteps(steps, spy);
    EXPECT_EQ(spy.steps, c.expected);
    EXPECT_EQ(steps.Mark, c.mark);
}

// With this trigger a plan adds "repaint box" right after its refresh step and "repaint view"
// after "scene", as the Enter cases show against their Leave counterparts.
constexpr EditTrigger kKey = EditTrigger::SteppingBoxKeyDown;
constexpr EditTrigger kOther = EditTrigger::Other;

// Each case is a command's own call: the kind, trigger and level its
// handler or its row passes.
INSTANTIATE_TEST_SUITE_P(
    PostEdit, PostEditKinds,
    ::testing::Values(
        KindCase{"MeshPositionEnter",
                 EditKind::TransformBox,
                 kKey,
                 RefreshLevel::Mesh,
                 {"mark", "bounds zoom kept", "round", "refresh mesh", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"FacePositionLeave",
                 EditKind::TransformBox,
                 kOther,
                 RefreshLevel::Face,
                 {"mark", "bounds zoom kept", "round", "refresh face", "scene"},
                 MarkStep::Always},
        KindCase{"UVEnter",
                 EditKind::TransformBox,
                 kKey,
                 RefreshLevel::Vertex,
                 {"mark", "bounds zoom kept", "round", "refresh vertex", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"LODDistance",
                 EditKind::LODDistanceBox,
                 kOther,
                 RefreshLevel::Mesh,
                 {"mark", "round", "refresh mesh", "scene"},
                 MarkStep::Always},
        KindCase{"SoftwareVectorEnter",
                 EditKind::SoftwareVectorBox,
                 kKey,
                 RefreshLevel::Face,
                 {"mark", "round", "refresh face", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"HitzoneEnter",
                 EditKind::HitzoneBox,
                 kKey,
                 RefreshLevel::None,
                 {"mark", "round", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"HitzoneLeave",
                 EditKind::HitzoneBox,
                 kOther,
                 RefreshLevel::None,
                 {"mark", "round", "scene"},
                 MarkStep::Always},
        KindCase{"HardpointPositionEnter",
                 EditKind::HardpointValue,
                 kKey,
                 RefreshLevel::Own,
                 {"mark", "round", "refresh own", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"EngineGlowColour",
                 EditKind::EngineGlowValue,
                 kOther,
                 RefreshLevel::Own,
                 {"mark", "round", "refresh own", "scene"},
                 MarkStep::Always},
        KindCase{"TextureBar", EditKind::TextureValue, kOther, RefreshLevel::None, {"mark", "scene"}, MarkStep::Always},
        KindCase{"TextureEntryAdded", EditKind::TextureEntries, kOther, RefreshLevel::None, {"mark"}, MarkStep::Always},
        KindCase{
            "TextureListSynced", EditKind::TexturePreview, kOther, RefreshLevel::None, {"scene"}, MarkStep::Untouched},
        KindCase{"TextureTool",
                 EditKind::TextureTool,
                 kOther,
                 RefreshLevel::Own,
                 {"mark", "round", "refresh own", "scene"},
                 MarkStep::Always},
        KindCase{"Calculator",
                 EditKind::Calculator,
                 kOther,
                 RefreshLevel::Face,
                 {"mark", "round", "refresh face", "scene"},
                 MarkStep::IfChanged},
        KindCase{"FaceDeletion",
                 EditKind::FaceDeleteOrAssign,
                 kOther,
                 RefreshLevel::Own,
                 {"mark", "bounds zoom kept", "round", "refresh own", "scene"},
                 MarkStep::IfChanged},
        KindCase{"Quad2Tri",
                 EditKind::FaceListFix,
                 kOther,
                 RefreshLevel::Own,
                 {"mark", "bounds fitted", "refresh own", "scene"},
                 MarkStep::IfChanged},
        KindCase{"CornerMovingFix",
                 EditKind::GeometryIfChanged,
                 kOther,
                 RefreshLevel::Mesh,
                 {"mark", "bounds zoom kept", "round", "refresh mesh", "scene"},
                 MarkStep::IfChanged},
        KindCase{"New",
                 EditKind::ProjectNew,
                 kOther,
                 RefreshLevel::None,
                 {"reset model panels", "scene"},
                 MarkStep::Cleared},
        // Open shows the model through its reset and rows: no refresh step.
        KindCase{"Open",
                 EditKind::ProjectOpen,
                 kOther,
                 RefreshLevel::None,
                 {"reset all panels", "bounds fitted", "round", "scene"},
                 MarkStep::Cleared},
        KindCase{"Import",
                 EditKind::Import,
                 kOther,
                 RefreshLevel::None,
                 {"mark", "bounds fitted", "round", "refresh own", "scene"},
                 MarkStep::Always},
        KindCase{"HardpointSetToFace",
                 EditKind::OtherCommand,
                 kOther,
                 RefreshLevel::Hardpoint,
                 {"mark", "refresh hardpoint", "scene"},
                 MarkStep::Always},
        KindCase{"ItemDelete",
                 EditKind::CommandIfChanged,
                 kOther,
                 RefreshLevel::Own,
                 {"mark", "refresh own", "scene"},
                 MarkStep::IfChanged},
        KindCase{"VertexOrder",
                 EditKind::CommandIfChanged,
                 kOther,
                 RefreshLevel::Face,
                 {"mark", "refresh face", "scene"},
                 MarkStep::IfChanged},
        // Own refreshers take the place of the kind's level, where it has one.
        KindCase{"GlowBoxOwnRefresh",
                 EditKind::EngineGlowValue,
                 kKey,
                 RefreshLevel::Own,
                 {"mark", "round", "refresh own", "repaint box", "scene", "repaint view"},
                 MarkStep::Always},
        KindCase{"MeshRename", EditKind::MeshRename, kOther, RefreshLevel::None, {"mark"}, MarkStep::Always},
        KindCase{"Pick", EditKind::Selection, kOther, RefreshLevel::Own, {"refresh own", "scene"}, MarkStep::Untouched},
        KindCase{"EngineGlowListClick",
                 EditKind::Selection,
                 kOther,
                 RefreshLevel::EngineGlow,
                 {"refresh engine glow", "scene"},
                 MarkStep::Untouched},
        KindCase{"HardpointListKey",
                 EditKind::SelectionNoScene,
                 kOther,
                 RefreshLevel::Hardpoint,
                 {"refresh hardpoint"},
                 MarkStep::Untouched},
        KindCase{"Toolbar", EditKind::Mode, kOther, RefreshLevel::None, {"scene"}, MarkStep::Untouched},
        KindCase{"ViewerPointerMove", EditKind::ControlsOnly, kOther, RefreshLevel::None, {}, MarkStep::Untouched}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// A kind that fixes its refresh level takes RefreshLevel::None or that
// level alike; any other level would not be the one that runs, and a kind
// that refreshes nothing would drop it: StepsFor refuses both, in every
// build, so that a row naming one is refused when the rows are bound.
TEST(PostEdit, ALevelTheKindDoesNotTakeIsRefused) {
    // A kind paired with the level it fixes. For the kinds that refresh nothing that level is
    // None.
    struct Fixed {
        EditKind kind;
        RefreshLevel level;
    };
    for (const Fixed& c :
         {Fixed{EditKind::LODDistanceBox, RefreshLevel::Mesh}, Fixed{EditKind::SoftwareVectorBox, RefreshLevel::Face},
          Fixed{EditKind::HardpointValue, RefreshLevel::Hardpoint},
          Fixed{EditKind::EngineGlowValue, RefreshLevel::EngineGlow},
          Fixed{EditKind::TextureTool, RefreshLevel::Vertex}, Fixed{EditKind::GeometryIfChanged, RefreshLevel::Mesh},
          Fixed{EditKind::FaceDeleteOrAssign, RefreshLevel::Own}, Fixed{EditKind::FaceListFix, RefreshLevel::Own},
          Fixed{EditKind::Import, RefreshLevel::Own}, Fixed{EditKind::HitzoneBox, RefreshLevel::None},
          Fixed{EditKind::TextureValue, RefreshLevel::None}, Fixed{EditKind::ProjectOpen, RefreshLevel::None},
          Fixed{EditKind::Mode, RefreshLevel::None}, Fixed{EditKind::ControlsOnly, RefreshLevel::None}}) {
        // A kind has no printable name here, so its numeric value identifies the failing case.
        SCOPED_TRACE(static_cast<int>(c.kind));
        SpyActions plain, named;
        // Passing None and passing the kind's own level must give the same steps. Either one
        // leaves the kind's level in place.
        RunPostEditSteps(StepsFor(c.kind, kOther, RefreshLevel::None), plain);
        RunPostEditSteps(StepsFor(c.kind, kOther, c.level), named);
        // Called with only a kind, StepsFor reports the kind's fixed level as Refresh.
        EXPECT_EQ(StepsFor(c.kind).Refresh, c.level);
        EXPECT_EQ(named.steps, plain.steps);
        // Own is left out of this list. Some fixed kinds take it, such as HardpointValue (checked
        // below) and Import, whose fixed level is Own. The kinds that refresh nothing refuse it in
        // a test of its own.
        for (RefreshLevel other : {RefreshLevel::Mesh, RefreshLevel::Face, RefreshLevel::Vertex,
                                   RefreshLevel::Hardpoint, RefreshLevel::EngineGlow}) {
            // The kind's own level is accepted and was already checked above.
            if (other == c.level) continue;
            // Any other level must throw std::logic_error. If nothing is thrown, ADD_FAILURE
            // records the level. An exception of another type would leave the test and fail it.
            try {
                StepsFor(c.kind, kOther, other);
                ADD_FAILURE() << "no refusal of level " << static_cast<int>(other);
            } catch (const std::logic_error& refusal) {
                // The message must say that the kind fixes its own level. This tells this refusal
                // apart from the "refreshes nothing" refusal tested below.
                EXPECT_NE(std::string(refusal.what()).find("fixes its own"), std::string::npos) << refusal.what();
            }
        }
    }
    // The kinds that take a level take each.
    for (EditKind kind :
         {EditKind::TransformBox, EditKind::Calculator, EditKind::OtherCommand, EditKind::CommandIfChanged,
          EditKind::MeshRename, EditKind::Selection, EditKind::SelectionNoScene})
        for (RefreshLevel level : {RefreshLevel::None, RefreshLevel::Mesh, RefreshLevel::Face, RefreshLevel::Vertex,
                                   RefreshLevel::Hardpoint, RefreshLevel::EngineGlow})
            EXPECT_EQ(StepsFor(kind, kOther, level).Refresh, level) << static_cast<int>(kind);
}

// A handler that writes its kind and level in its code takes its steps
// with FixedSteps, evaluated as it compiles: a level its kind does not take
// is a compile error there, never a refusal on a user's click.
template <EditKind kind, RefreshLevel level>
concept CompilesWith = requires {
    typename std::integral_constant<bool, (FixedSteps(kind, EditTrigger::Other, level), true)>;
};

// Selection takes any level, Own included.
static_assert(CompilesWith<EditKind::Selection, RefreshLevel::Own>);
// HardpointValue takes its fixed Hardpoint level and also Own, as an own refresher in place of it.
static_assert(CompilesWith<EditKind::HardpointValue, RefreshLevel::Hardpoint>);
static_assert(CompilesWith<EditKind::HardpointValue, RefreshLevel::Own>);
// Mode and ProjectOpen refresh nothing, so Own fails to compile for them as well as being refused
// at run time.
static_assert(!CompilesWith<EditKind::Mode, RefreshLevel::Own>);
static_assert(!CompilesWith<EditKind::ProjectOpen, RefreshLevel::Own>);
// A level other than the fixed one or Own fails to compile: Mesh for HardpointValue, Face for
// TextureTool, whose fixed level is Vertex.
static_assert(!CompilesWith<EditKind::HardpointValue, RefreshLevel::Mesh>);
static_assert(!CompilesWith<EditKind::TextureTool, RefreshLevel::Face>);
// The result of FixedSteps can be read in a constant expression. A transform box's key-down sets
// RepaintView.
static_assert(FixedSteps(EditKind::TransformBox, EditTrigger::SteppingBoxKeyDown, RefreshLevel::Face).RepaintView);

// A command's own refreshers for a kind that refreshes nothing would be
// dropped: StepsFor refuses them in every build. The kinds that take a level
// take Own.
TEST(PostEdit, OwnRefreshIsRefusedWhereTheKindRefreshesNothing) {
    // The kinds whose plans have no refresh step, from the kind cases above. Own for any of them
    // must throw std::logic_error with "refreshes nothing" in its message.
    for (EditKind kind :
         {EditKind::HitzoneBox, EditKind::TextureValue, EditKind::TextureEntries, EditKind::TexturePreview,
          EditKind::ProjectNew, EditKind::ProjectOpen, EditKind::Mode, EditKind::ControlsOnly}) {
        try {
            StepsFor(kind, kOther, RefreshLevel::Own);
            ADD_FAILURE() << "no refusal for kind " << static_cast<int>(kind);
        } catch (const std::logic_error& refusal) {
            EXPECT_NE(std::string(refusal.what()).find("refreshes nothing"), std::string::npos) << refusal.what();
        }
    }
    // Own is kept as Refresh even for kinds with a fixed level, such as TextureTool (Vertex) and
    // GeometryIfChanged (Mesh). Own takes the place of that level.
    for (EditKind kind : {EditKind::Selection, EditKind::SelectionNoScene, EditKind::OtherCommand,
                          EditKind::CommandIfChanged, EditKind::MeshRename, EditKind::Calculator,
                          EditKind::TransformBox, EditKind::TextureTool, EditKind::Import, EditKind::GeometryIfChanged})
        EXPECT_EQ(StepsFor(kind, kOther, RefreshLevel::Own).Refresh, RefreshLevel::Own) << static_cast<int>(kind);
}

// The rows and the calculators are what an edit hands over (EndEdit sets
// them from its outcome, tests/gui/post_edit_test.cpp): no kind has them.
TEST(PostEdit, StepsForLeavesTheRowsAndCalculatorsToTheEdit) {
    // Import, ProjectOpen and OtherCommand are checked with StepsFor's defaults. All three flags
    // must be false whatever the kind, since the edit sets them itself.
    for (EditKind kind : {EditKind::Import, EditKind::ProjectOpen, EditKind::OtherCommand}) {
        const PostEditSteps plain = StepsFor(kind);
        EXPECT_FALSE(plain.Rows);
        EXPECT_FALSE(plain.Calculate);
        EXPECT_FALSE(plain.RefreshBeforeCalculators);
    }
}

// A command that marks the model only when it changed something: the other
// steps run either way, the mark, first of them, only when it says so; the
// other marks do not listen to what the command says. No kind but new and
// open touches the flag before the change (BeginEdit): a command refused
// before it changed anything leaves it as it was.
TEST(PostEdit, MarkIfChangedFollowsTheCommand) {
    // `changed` is what the command reports to RunPostEditSteps. `expected` is the step list for
    // that report.
    struct Case {
        EditKind kind;
        MarkStep mark;
        bool changed;
        Steps expected;
    };
    for (const Case& c :
         {Case{EditKind::CommandIfChanged, MarkStep::IfChanged, true, {"mark", "refresh own", "scene"}},
          Case{EditKind::CommandIfChanged, MarkStep::IfChanged, false, {"refresh own", "scene"}},
          Case{EditKind::OtherCommand, MarkStep::Always, false, {"mark", "refresh own", "scene"}},
          Case{EditKind::Calculator, MarkStep::IfChanged, true, {"mark", "round", "refresh own", "scene"}},
          Case{EditKind::Calculator, MarkStep::IfChanged, false, {"round", "refresh own", "scene"}},
          Case{EditKind::FaceListFix, MarkStep::IfChanged, false, {"bounds fitted", "refresh own", "scene"}},
          Case{
              EditKind::Import, MarkStep::Always, false, {"mark", "bounds fitted", "round", "refresh own", "scene"}}}) {
        // Own is passed to every case, so "refresh own" shows up wherever the kind has a refresh
        // step.
        const PostEditSteps steps = StepsFor(c.kind, kOther, RefreshLevel::Own);
        EXPECT_EQ(steps.Mark, c.mark);
        SpyActions spy;
        // For IfChanged a false `changed` drops only the mark and leaves every other step. For
        // Always, as with OtherCommand and Import, the mark runs even when `changed` is false.
        RunPostEditSteps(steps, spy, c.changed);
        EXPECT_EQ(spy.steps, c.expected) << static_cast<int>(c.kind) << " " << c.changed;
        // A fresh State goes through BeginEdit with ModelChanged still kNoUnsavedChanges. None of
        // these kinds marks or clears the flag before the change.
        State state;
        BeginEdit(state, steps);
        EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST(PostEdit, BeginEditClearsTheFlagForNewAndOpenAndTouchesNoOther) {
    struct Case {
        EditKind kind;
        // ModelChanged before and after BeginEdit. A case starting at -1 shows whether BeginEdit
        // writes the flag at all.
        int16_t before, after;
    };
    // Only ProjectOpen and ProjectNew turn -1 into 0. Selection and Calculator keep -1, and the
    // cases starting at 0 only show that 0 stays 0.
    for (const Case& c :
         {Case{EditKind::Calculator, 0, 0}, Case{EditKind::FaceDeleteOrAssign, 0, 0}, Case{EditKind::FaceListFix, 0, 0},
          Case{EditKind::Import, 0, 0}, Case{EditKind::ProjectOpen, -1, 0}, Case{EditKind::ProjectNew, -1, 0},
          Case{EditKind::TransformBox, 0, 0}, Case{EditKind::Selection, -1, -1}, Case{EditKind::Mode, 0, 0},
          Case{EditKind::GeometryIfChanged, 0, 0}, Case{EditKind::Calculator, -1, -1}}) {
        State state;
        state.ModelChanged = c.before;
        // Called with only a kind, StepsFor is enough here, since BeginEdit is given nothing but
        // the plan.
        BeginEdit(state, StepsFor(c.kind));
        EXPECT_EQ(state.ModelChanged, c.after) << static_cast<int>(c.kind);
    }
}

// A delete or an assignment that took nothing out leaves ModelChanged as it
// was: neither before the change nor at the end is the model marked; the
// other steps are those of the kind's plain counterpart.
TEST(PostEdit, ACommandMarkedByItsChangeMarksOnlyWhenSomethingChanged) {
    struct Case {
        EditKind kind;
        Steps plain;
    };
    // The plain steps for CommandIfChanged come from OtherCommand's own run with the mark taken
    // out. This checks that the two kinds differ in nothing but the mark.
    SpyActions otherCommand;
    RunPostEditSteps(StepsFor(EditKind::OtherCommand, kOther, RefreshLevel::Own), otherCommand);
    std::erase(otherCommand.steps, std::string("mark"));
    for (const Case& c : {Case{EditKind::FaceDeleteOrAssign, {"bounds zoom kept", "round", "refresh own", "scene"}},
                          Case{EditKind::CommandIfChanged, otherCommand.steps},
                          Case{EditKind::GeometryIfChanged, {"bounds zoom kept", "round", "refresh own", "scene"}}}) {
        const EditKind kind = c.kind;
        // Each kind is run both ways, so a missing mark on a change and a mark with no change both
        // fail.
        for (bool changed : {false, true}) {
            const PostEditSteps steps = StepsFor(kind, kOther, RefreshLevel::Own);
            EXPECT_EQ(steps.Mark, MarkStep::IfChanged);
            State state;
            // Even before a command that may change nothing, BeginEdit must leave the flag alone.
            // A refused command then leaves the model unmarked.
            BeginEdit(state, steps);
            EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
            SpyActions spy;
            RunPostEditSteps(steps, spy, changed);
            Steps expected = c.plain;
            // The mark goes at the front because it runs before every other step the plan takes.
            if (changed) expected.insert(expected.begin(), "mark");
            EXPECT_EQ(spy.steps, expected) << static_cast<int>(kind);
        }
    }
}

}  // namespace
}  // namespace mirvak
