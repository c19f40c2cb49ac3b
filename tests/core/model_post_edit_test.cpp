#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/post_edit.h"
#include "model/state.h"

namespace mirvak {
namespace {

// Records the steps in the order the sequence takes them.
class SpyActions : public PostEditActions {
public:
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
        static const char* names[] = {"none", "mesh", "face", "vertex", "hardpoint", "engine glow", "own"};
        steps.push_back(std::string("refresh ") + names[static_cast<int>(level)]);
    }
    void RepaintBox() override { steps.push_back("repaint box"); }
    void Scene() override { steps.push_back("scene"); }
    void RepaintView() override { steps.push_back("repaint view"); }
    void Mark() override { steps.push_back("mark"); }
};

using Steps = std::vector<std::string>;

struct KindCase {
    const char* name;
    EditKind kind;
    EditTrigger trigger;
    RefreshLevel level;
    Steps expected;
    MarkStep mark;
};

class PostEditKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(PostEditKinds, RunTheirStepsInOrder) {
    const KindCase& c = GetParam();
    const PostEditSteps steps = StepsFor(c.kind, c.trigger, c.level);
    SpyActions spy;
    RunPostEditSteps(steps, spy);
    EXPECT_EQ(spy.steps, c.expected);
    EXPECT_EQ(steps.Mark, c.mark);
}

constexpr EditTrigger kKey = EditTrigger::SteppingBoxKeyDown;
constexpr EditTrigger kOther = EditTrigger::Other;

INSTANTIATE_TEST_SUITE_P(
    PostEdit, PostEditKinds,
    ::testing::Values(
        KindCase{"MeshPositionEnter",
                 EditKind::TransformBox,
                 kKey,
                 RefreshLevel::Mesh,
                 {"bounds zoom kept", "round", "refresh mesh", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"FacePositionLeave",
                 EditKind::TransformBox,
                 kOther,
                 RefreshLevel::Face,
                 {"bounds zoom kept", "round", "refresh face", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"UVEnter",
                 EditKind::TransformBox,
                 kKey,
                 RefreshLevel::Vertex,
                 {"bounds zoom kept", "round", "refresh vertex", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"LODDistance",
                 EditKind::LODDistanceBox,
                 kOther,
                 RefreshLevel::None,
                 {"round", "refresh mesh", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"SoftwareVectorEnter",
                 EditKind::SoftwareVectorBox,
                 kKey,
                 RefreshLevel::None,
                 {"round", "refresh face", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"HitzoneEnter",
                 EditKind::HitzoneBox,
                 kKey,
                 RefreshLevel::Mesh,
                 {"round", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"HitzoneLeave",
                 EditKind::HitzoneBox,
                 kOther,
                 RefreshLevel::None,
                 {"round", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"HardpointEnter",
                 EditKind::HardpointValue,
                 kKey,
                 RefreshLevel::None,
                 {"round", "refresh hardpoint", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"EngineGlowColour",
                 EditKind::EngineGlowValue,
                 kOther,
                 RefreshLevel::None,
                 {"round", "refresh engine glow", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"TextureBar", EditKind::TextureValue, kKey, RefreshLevel::Mesh, {"scene", "mark"}, MarkStep::Last},
        KindCase{"TextureEntryAdded", EditKind::TextureEntries, kOther, RefreshLevel::None, {"mark"}, MarkStep::Last},
        KindCase{"TextureListSynced",
                 EditKind::TexturePreview,
                 kOther,
                 RefreshLevel::None,
                 {"scene"},
                 MarkStep::Untouched},
        KindCase{"TextureTool",
                 EditKind::TextureTool,
                 kOther,
                 RefreshLevel::None,
                 {"round", "refresh vertex", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"Calculator",
                 EditKind::Calculator,
                 kOther,
                 RefreshLevel::Face,
                 {"round", "refresh face", "scene"},
                 MarkStep::Before},
        KindCase{"FaceDeletion",
                 EditKind::FaceDeleteOrAssign,
                 kOther,
                 RefreshLevel::None,
                 {"bounds zoom kept", "round", "refresh own", "scene", "mark"},
                 MarkStep::IfChanged},
        KindCase{"Quad2Tri",
                 EditKind::FaceListFix,
                 kOther,
                 RefreshLevel::None,
                 {"bounds fitted", "refresh own", "scene"},
                 MarkStep::Before},
        KindCase{"New",
                 EditKind::ProjectNew,
                 kOther,
                 RefreshLevel::None,
                 {"reset model panels", "scene"},
                 MarkStep::Cleared},
        KindCase{"Open",
                 EditKind::ProjectOpen,
                 kOther,
                 RefreshLevel::None,
                 {"reset all panels", "bounds fitted", "round", "refresh own", "scene"},
                 MarkStep::Cleared},
        KindCase{"Import",
                 EditKind::Import,
                 kOther,
                 RefreshLevel::None,
                 {"bounds fitted", "round", "refresh own", "scene"},
                 MarkStep::Before},
        KindCase{"HardpointDelete",
                 EditKind::OtherCommand,
                 kOther,
                 RefreshLevel::Hardpoint,
                 {"refresh hardpoint", "scene", "mark"},
                 MarkStep::Last},
        KindCase{"ItemDelete",
                 EditKind::CommandIfChanged,
                 kOther,
                 RefreshLevel::Own,
                 {"refresh own", "scene", "mark"},
                 MarkStep::IfChanged},
        KindCase{"VertexOrder", EditKind::CommandIfChanged, kOther, RefreshLevel::None, {"scene", "mark"},
                 MarkStep::IfChanged},
        // Own refreshers take the place of the kind's level, where it has one.
        KindCase{"GlowBoxOwnRefresh",
                 EditKind::EngineGlowValue,
                 kKey,
                 RefreshLevel::Own,
                 {"round", "refresh own", "repaint box", "scene", "repaint view", "mark"},
                 MarkStep::Last},
        KindCase{"MeshRename", EditKind::MeshRename, kOther, RefreshLevel::None, {"mark"}, MarkStep::Last},
        KindCase{"Pick", EditKind::Selection, kKey, RefreshLevel::Face, {"refresh face", "scene"}, MarkStep::Untouched},
        KindCase{"HardpointListKey",
                 EditKind::SelectionNoScene,
                 kOther,
                 RefreshLevel::Hardpoint,
                 {"refresh hardpoint"},
                 MarkStep::Untouched},
        KindCase{"Toolbar", EditKind::Mode, kOther, RefreshLevel::Mesh, {"scene"}, MarkStep::Untouched},
        KindCase{"ViewerPointerMove", EditKind::ControlsOnly, kKey, RefreshLevel::Mesh, {}, MarkStep::Untouched}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// A command's own refreshers for a kind that refreshes nothing would be
// dropped: StepsFor refuses them in every build. The kinds that take a level
// take Own.
TEST(PostEdit, OwnRefreshIsRefusedWhereTheKindRefreshesNothing) {
    for (EditKind kind : {EditKind::HitzoneBox, EditKind::TextureValue, EditKind::TextureEntries,
                          EditKind::TexturePreview, EditKind::ProjectNew, EditKind::Mode, EditKind::ControlsOnly}) {
        try {
            StepsFor(kind, kOther, RefreshLevel::Own);
            ADD_FAILURE() << "no refusal for kind " << static_cast<int>(kind);
        } catch (const std::logic_error& refusal) {
            EXPECT_NE(std::string(refusal.what()).find("refreshes nothing"), std::string::npos) << refusal.what();
        }
    }
    for (EditKind kind : {EditKind::Selection, EditKind::SelectionNoScene, EditKind::OtherCommand,
                          EditKind::CommandIfChanged, EditKind::MeshRename, EditKind::Calculator,
                          EditKind::TransformBox, EditKind::TextureTool, EditKind::Import})
        EXPECT_EQ(StepsFor(kind, kOther, RefreshLevel::Own).Refresh, RefreshLevel::Own) << static_cast<int>(kind);
}

// The rows a command hands over come first; its calculators come between the
// bounds and the rounding pass, with the refresh after the rounding pass or,
// when the command asks, right after the bounds.
TEST(PostEdit, RowsComeFirstAndCalculatorsBetweenBoundsAndRounding) {
    struct Case {
        bool rows, calculate, refreshFirst;
        Steps expected;
    };
    for (const Case& c : {
             Case{true, false, false, {"rows", "bounds fitted", "round", "refresh own", "scene"}},
             Case{false, true, false, {"bounds fitted", "calculate", "round", "refresh own", "scene"}},
             Case{false, true, true, {"bounds fitted", "refresh own", "calculate", "round", "scene"}},
             Case{true, true, false, {"rows", "bounds fitted", "calculate", "round", "refresh own", "scene"}},
             // Without calculators the refresh keeps its place.
             Case{false, false, true, {"bounds fitted", "round", "refresh own", "scene"}},
         }) {
        PostEditSteps steps = StepsFor(EditKind::Import);
        steps.Rows = c.rows;
        steps.Calculate = c.calculate;
        steps.RefreshBeforeCalculators = c.refreshFirst;
        SpyActions spy;
        RunPostEditSteps(steps, spy);
        EXPECT_EQ(spy.steps, c.expected) << c.rows << c.calculate << c.refreshFirst;
    }
    // StepsFor leaves both off.
    const PostEditSteps plain = StepsFor(EditKind::Import);
    EXPECT_FALSE(plain.Rows);
    EXPECT_FALSE(plain.Calculate);
    // Open's reset empties the lists before its rows fill them.
    PostEditSteps open = StepsFor(EditKind::ProjectOpen);
    open.Rows = true;
    SpyActions spy;
    RunPostEditSteps(open, spy);
    EXPECT_EQ(spy.steps, (Steps{"reset all panels", "rows", "bounds fitted", "round", "refresh own", "scene"}));
}

// A command that marks the model only when it changed something: the other
// steps run either way, the mark only when it says so; the other marks do
// not listen to what the command says.
TEST(PostEdit, MarkIfChangedFollowsTheCommand) {
    struct Case {
        MarkStep mark;
        bool changed;
        Steps expected;
    };
    for (const Case& c : {Case{MarkStep::IfChanged, true, {"refresh own", "scene", "mark"}},
                          Case{MarkStep::IfChanged, false, {"refresh own", "scene"}},
                          Case{MarkStep::Last, false, {"refresh own", "scene", "mark"}},
                          Case{MarkStep::Before, true, {"refresh own", "scene"}}}) {
        PostEditSteps steps = StepsFor(EditKind::OtherCommand, kOther, RefreshLevel::Own);
        steps.Mark = c.mark;
        SpyActions spy;
        RunPostEditSteps(steps, spy, c.changed);
        EXPECT_EQ(spy.steps, c.expected) << static_cast<int>(c.mark) << " " << c.changed;
        State state;
        BeginEdit(state, steps);
        EXPECT_EQ(state.ModelChanged, c.mark == MarkStep::Before ? kUnsavedChanges : kNoUnsavedChanges);
    }
}

TEST(PostEdit, BeginEditMarksOnlyTheKindsThatMarkFirst) {
    struct Case {
        EditKind kind;
        int16_t before, after;
    };
    for (const Case& c :
         {Case{EditKind::Calculator, 0, -1}, Case{EditKind::FaceDeleteOrAssign, 0, 0},
          Case{EditKind::FaceListFix, 0, -1}, Case{EditKind::Import, 0, -1}, Case{EditKind::ProjectOpen, -1, 0},
          Case{EditKind::ProjectNew, -1, 0}, Case{EditKind::TransformBox, 0, 0}, Case{EditKind::Selection, -1, -1},
          Case{EditKind::Mode, 0, 0}}) {
        State state;
        state.ModelChanged = c.before;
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
    SpyActions otherCommand;
    RunPostEditSteps(StepsFor(EditKind::OtherCommand, kOther, RefreshLevel::Own), otherCommand);
    std::erase(otherCommand.steps, std::string("mark"));
    for (const Case& c : {Case{EditKind::FaceDeleteOrAssign, {"bounds zoom kept", "round", "refresh own", "scene"}},
                          Case{EditKind::CommandIfChanged, otherCommand.steps}}) {
        const EditKind kind = c.kind;
        for (bool changed : {false, true}) {
            const PostEditSteps steps = StepsFor(kind, kOther, RefreshLevel::Own);
            EXPECT_EQ(steps.Mark, MarkStep::IfChanged);
            State state;
            BeginEdit(state, steps);
            EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
            SpyActions spy;
            RunPostEditSteps(steps, spy, changed);
            Steps expected = c.plain;
            if (changed) expected.push_back("mark");
            EXPECT_EQ(spy.steps, expected) << static_cast<int>(kind);
        }
    }
}

}  // namespace
}  // namespace mirvak
