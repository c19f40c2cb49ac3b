// The post-edit sequence in the editor's windows: the bounds step with the
// zoom kept or fitted, the rounding pass, the refreshers of each level read
// from the current rows, one scene rebuild, the view repaint and the mark,
// in their order.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QString>

#include <cmath>
#include <new>
#include <stdexcept>

#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "model/rounding.h"
#include "post_edit_faults.h"
#include "texture/gui/frmtexture.h"
#include "ui/application.h"
#include "ui/program_faults.h"
#include "util/memory_room.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using Calls = std::vector<std::string>;

// The view harness with the scene rebuilds and the view's paints written
// into the controller's list of calls, between the refreshers.
class PostEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        ViewHarness& h = harness;
        h.RecordScenesAndDraws();
        Mesh mesh = MeshOf({Square(0, 0, 0, 10, 2001), Square(20, 0, 0, 10, 2002)}, 1001);
        mesh.LODs[0].Selected = -1;
        mesh.LODs[0].Faces[0].Vertices[1].U = 0.123456f;
        h.Load({mesh});
        h.refreshers->calls.clear();
        camera = std::make_unique<RecordingCamera>(h.View().Camera());
        ViewControlProbe::SetCamera(h.View(), camera.get());
    }
    void TearDown() override { ViewControlProbe::SetCamera(harness.View(), nullptr); }

    Calls& Recorded() { return harness.refreshers->calls; }
    State& S() { return harness.state; }

    ViewHarness harness;
    std::unique_ptr<RecordingCamera> camera;
};

TEST_F(PostEditTest, APositionEditKeepsTheZoomAndRunsEveryStep) {
    ASSERT_DOUBLE_EQ(S().ViewHalfExtent, 30);
    S().ViewHalfExtent = 3;  // the user zoomed in
    // The edit moves a corner out: the model is now 60 wide.
    S().Meshes[0].LODs[0].Faces[1].Vertices[1].Position.X = 60;
    harness.Geometry().meshlist->SetListIndex(0);
    S().ModelChanged = kNoUnsavedChanges;

    EndEdit(*harness.window, StepsFor(EditKind::TransformBox, EditTrigger::SteppingBoxKeyDown, RefreshLevel::Mesh), {},
            harness.Geometry().Xmeshtext);

    EXPECT_EQ(Recorded(),
              (Calls{"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall", "Draw"}));
    EXPECT_EQ(camera->calls, (Calls{"SetNear(-120)", "SetFar(120)", "SetOrtho(-60,60,-60,60)", "SetOrtho(-3,3,-3,3)"}));
    EXPECT_DOUBLE_EQ(S().ViewHalfExtent, 3);
    EXPECT_DOUBLE_EQ(S().NormalLength, 60.0 / 16);  // follows the model
    EXPECT_FLOAT_EQ(S().Meshes[0].LODs[0].Faces[1].BoundsMax.X, 60);
    EXPECT_EQ(S().Meshes[0].LODs[0].Faces[0].Vertices[1].U, 0.1235f);  // rounded
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);

    // Leaving the box: no repaint.
    Recorded().clear();
    EndEdit(*harness.window, StepsFor(EditKind::TransformBox, EditTrigger::Other, RefreshLevel::Mesh), {});
    EXPECT_EQ(Recorded(),
              (Calls{"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall"}));
}

// Each level reads its item from its list's current row, -1 without one and
// -1 when the row names nothing the model holds.
TEST_F(PostEditTest, EachLevelRefreshesTheItemOfItsCurrentRow) {
    // Four meshes with a low LOD; what the rows below name exists.
    std::vector<Mesh> meshes;
    for (int m = 0; m < 4; ++m) {
        Mesh mesh = MeshOf({Square(0, 0, 0, 1, 2001)}, 1001);
        MeshLOD low = mesh.LODs[0];
        low.Faces = {Square(0, 0, 0, 1, 2002), Square(2, 0, 0, 1, 2003), Square(4, 0, 0, 1, 2004)};
        mesh.LODs.push_back(low);
        meshes.push_back(mesh);
    }
    meshes[3].Hardpoints.resize(2);
    meshes[2].EngineGlows.resize(7);
    harness.Load(meshes);
    frmgeometry& g = harness.Geometry();
    ui::ListBox& hardpoints = *harness.window->hardpointWindow->hardpointlist;
    ui::ListBox& glows = *harness.window->engineglowWindow->engineglowlist;
    S().CurrentLOD = "low";

    struct Case {
        RefreshLevel level;
        Calls withRow, withoutRow;
    };
    const std::vector<Case> cases{
        {RefreshLevel::Mesh,
         {"MeshScreens(0,1)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)"},
         {"MeshScreens(-1,1)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)"}},
        {RefreshLevel::Face, {"FaceScreens(1,1,2)"}, {"FaceScreens(-1,1,-1)"}},
        {RefreshLevel::Vertex,
         {"FaceScreens(0,1,1)", "VertexScreens(0,1,1,2)"},
         {"FaceScreens(-1,1,-1)", "VertexScreens(-1,1,-1,-1)"}},
        {RefreshLevel::Hardpoint, {"HardpointScreens(3,1)"}, {"HardpointScreens(-1,-1)"}},
        {RefreshLevel::EngineGlow, {"EngineGlowScreens(2,6)"}, {"EngineGlowScreens(-1,-1)"}},
    };
    enum class Rows { Naming, NoCurrentRow, NamingNothing };
    for (Rows rows : {Rows::Naming, Rows::NoCurrentRow, Rows::NamingNothing}) {
        if (rows == Rows::NamingNothing) {
            // Mesh 9, face 4 of mesh 2, corner 4 of a quad, hardpoint 3 of
            // mesh 4, engine glow 8 of mesh 3: none of them exists.
            g.facelist->SetRows({"M:1 F:1", "M:2 F:4"});
            for (ui::ListBox* list : {g.Xvertexlist, g.Yvertexlist})
                list->SetRows({"(M:1 F:1 V:1)  0", "(M:1 F:2 V:5)  0.5"});
            hardpoints.SetRows({"M:4 HP:3"});
            glows.SetRows({"M:1 EG:1", "M:3 EG:8"});
            g.meshlist->AddItem("MESH 9");
        } else {
            g.facelist->SetRows({"M:1 F:1", "M:2 F:3"});
            for (ui::ListBox* list : {g.Xvertexlist, g.Yvertexlist})
                list->SetRows({"(M:1 F:1 V:1)  0", "(M:1 F:2 V:3)  0.5"});
            hardpoints.SetRows({"M:4 HP:2"});
            glows.SetRows({"M:1 EG:1", "M:3 EG:7"});
        }
        const bool current = rows != Rows::NoCurrentRow;
        g.meshlist->SetListIndex(rows == Rows::NamingNothing ? 4 : current ? 0 : -1);
        g.facelist->SetListIndex(current ? 1 : -1);
        g.Xvertexlist->SetListIndex(current ? 1 : -1);
        hardpoints.SetListIndex(current ? 0 : -1);
        glows.SetListIndex(current ? 1 : -1);
        for (const Case& c : cases) {
            Recorded().clear();
            EndEdit(*harness.window, StepsFor(EditKind::OtherCommand, EditTrigger::Other, c.level), {});
            Calls expected = rows == Rows::Naming ? c.withRow : c.withoutRow;
            expected.push_back("CreateCall");
            EXPECT_EQ(Recorded(), expected) << static_cast<int>(c.level) << " rows " << static_cast<int>(rows);
        }
    }
}

TEST_F(PostEditTest, AnImportFitsTheViewAndRunsItsOwnRefreshers) {
    S().ViewHalfExtent = 3;
    S().Meshes[0].LODs[0].Faces[1].Vertices[2].Position.Y = 50;
    const PostEditSteps steps = StepsFor(EditKind::Import);
    S().ModelChanged = kNoUnsavedChanges;
    BeginEdit(S(), steps);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);  // marked once the model changed, by the steps

    EditOutcome outcome;
    outcome.Refresh = [&] {
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);  // before the steps that may run out of memory
        harness.refreshers->TextureScreens(0);
    };
    EndEdit(*harness.window, steps, outcome);
    EXPECT_EQ(Recorded(), (Calls{"TextureScreens(0)", "CreateCall"}));
    EXPECT_DOUBLE_EQ(S().ViewHalfExtent, 50);
    EXPECT_EQ(camera->calls.back(), "SetOrtho(-50,50,-50,50)");
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
}

// What an edit hands over runs in its place in the one sequence: its rows
// before the bounds pass; its calculators after it, each followed by a
// rounding pass and its own refresher; then the rounding pass and the own
// refresh, which comes right after the bounds pass instead when the command
// asks. A refused edit runs none of it.
TEST_F(PostEditTest, EndEditRunsTheRowsFirstAndEachCalculatorWithItsRoundingAndRefresher) {
    float& u = S().Meshes[0].LODs[0].Faces[0].Vertices[1].U;
    const auto unrounded = [&] { return u != RoundToFourDecimals(u); };
    for (bool refreshFirst : {false, true}) {
        SCOPED_TRACE(refreshFirst ? "refresh first" : "refresh after the rounding pass");
        S().ViewHalfExtent = 3;
        S().Meshes[0].LODs[0].Faces[1].Vertices[2].Position.Y = 50;
        u = 0.123456f;
        S().ModelChanged = kNoUnsavedChanges;
        Recorded().clear();

        const PostEditSteps steps = StepsFor(EditKind::Import);
        EditOutcome outcome;
        outcome.RefreshBeforeCalculators = refreshFirst;
        outcome.Rows = [&] {
            EXPECT_DOUBLE_EQ(S().ViewHalfExtent, 3);  // before the bounds pass
            Recorded().push_back("rows");
        };
        for (const char* name : {"first", "second"})
            outcome.Calculators.push_back([&, name]() -> std::function<void()> {
                EXPECT_DOUBLE_EQ(S().ViewHalfExtent, 50);  // after the bounds pass
                EXPECT_EQ(unrounded(), std::string(name) == "first");
                Recorded().push_back(std::string("calculate ") + name);
                u = 0.654321f;  // what the calculator computes, rounded before its refresher
                return [&, name] {
                    EXPECT_FALSE(unrounded());
                    Recorded().push_back(std::string("refresh ") + name);
                };
            });
        outcome.Refresh = [&] { Recorded().push_back("own refresh"); };
        EndEdit(*harness.window, steps, outcome);

        Calls expected = {"rows", "calculate first", "refresh first", "calculate second", "refresh second"};
        expected.insert(refreshFirst ? expected.begin() + 1 : expected.end(), "own refresh");
        expected.push_back("CreateCall");
        EXPECT_EQ(Recorded(), expected);
        EXPECT_EQ(u, 0.6543f);
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);  // marked by the steps, first

        Recorded().clear();
        S().ModelChanged = kNoUnsavedChanges;
        outcome.Done = false;
        EndEdit(*harness.window, steps, outcome);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);  // a refused edit is not marked
    }
}

// What an edit hands over runs in its place among the steps of its kind, as
// EndEdit takes it from the outcome: the rows first (after open's reset);
// the calculators after the bounds pass and before the rounding pass; the
// own refresh after the rounding pass or, when the edit asks and has
// calculators, right after the bounds pass (without calculators it keeps its
// place).
TEST_F(PostEditTest, WhatTheEditHandsOverRunsInItsPlace) {
    float& u = S().Meshes[0].LODs[0].Faces[0].Vertices[1].U;
    // Where the sequence stands, read from the model: the bounds pass fits
    // ViewHalfExtent to it (3 before, 50 after), the rounding pass rounds u.
    const auto where = [&] {
        if (S().ViewHalfExtent == 3) return std::string(" before the bounds");
        return std::string(u != RoundToFourDecimals(u) ? " before the rounding" : " after the rounding");
    };
    struct Case {
        EditKind kind;
        bool rows, calculate, refreshFirst;
        Calls expected;
    };
    const std::vector<Case> cases{
        {EditKind::Import,
         true,
         false,
         false,
         {"rows before the bounds", "own refresh after the rounding", "CreateCall"}},
        {EditKind::Import,
         false,
         true,
         false,
         {"calculate before the rounding", "own refresh after the rounding", "CreateCall"}},
        {EditKind::Import,
         false,
         true,
         true,
         {"own refresh before the rounding", "calculate before the rounding", "CreateCall"}},
        {EditKind::Import,
         true,
         true,
         false,
         {"rows before the bounds", "calculate before the rounding", "own refresh after the rounding", "CreateCall"}},
        {EditKind::Import, false, false, true, {"own refresh after the rounding", "CreateCall"}},
        // Open's reset empties the lists and blanks the panels before its rows
        // fill them; it has no refresh of its own.
        {EditKind::ProjectOpen,
         true,
         false,
         false,
         {"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "HardpointScreens(-1,-1)",
          "EngineGlowScreens(-1,-1)", "rows before the bounds", "CreateCall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.kind)) + (c.rows ? " rows" : "") +
                     (c.calculate ? " calculators" : "") + (c.refreshFirst ? " refresh first" : ""));
        S().ViewHalfExtent = 3;
        S().Meshes[0].LODs[0].Faces[1].Vertices[2].Position.Y = 50;
        u = 0.123456f;
        Recorded().clear();
        EditOutcome outcome;
        if (c.rows) outcome.Rows = [&] { Recorded().push_back("rows" + where()); };
        if (c.calculate)
            outcome.Calculators.push_back([&]() -> std::function<void()> {
                Recorded().push_back("calculate" + where());
                u = 0.654321f;
                return {};
            });
        outcome.RefreshBeforeCalculators = c.refreshFirst;
        if (c.kind == EditKind::Import) outcome.Refresh = [&] { Recorded().push_back("own refresh" + where()); };
        EndEdit(*harness.window, StepsFor(c.kind), outcome);
        EXPECT_EQ(Recorded(), c.expected);
        EXPECT_DOUBLE_EQ(S().ViewHalfExtent, 50);
        EXPECT_FALSE(u != RoundToFourDecimals(u));
    }
}

// A step after the rounding that runs out of memory: the change stands and
// the model is the one the whole steps make of it. The bounds pass does not
// run again over the rounded corners: the middle of a box measured from
// rounded ends is not always the rounded middle (a face from 0.00004 to
// 0.00012 has its centre at 0.0001, but 0.00005 from the rounded ends
// rounds to 0).
TEST_F(PostEditTest, AStepAfterTheRoundingThatRunsOutOfMemoryLeavesTheModelTheWholeStepsMake) {
    // The steps run as the user's command runs them, after an input: a
    // warning told before it (an earlier test's) is none of this command's.
    guitest::UserInput();
    harness.dialogs.ClearHistory();
    const Mesh loaded = S().Meshes[0];
    std::vector<Mesh> whole;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "failing" : "whole");
        S().Meshes = {loaded};
        for (FaceVertex& corner : S().Meshes[0].LODs[0].Faces[0].Vertices)
            corner.Position.X = corner.Position.X < 5 ? 0.00004f : 0.00012f;
        S().ModelChanged = kNoUnsavedChanges;
        bool failed = false;
        EditOutcome outcome;
        outcome.Refresh = [&] {
            if (failing && !failed) {
                failed = true;
                throw std::bad_alloc();
            }
        };
        EndEdit(*harness.window, StepsFor(EditKind::FaceDeleteOrAssign), outcome);
        EXPECT_EQ(failed, failing);
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
        if (!failing) {
            whole = S().Meshes;
            EXPECT_EQ(whole[0].LODs[0].Faces[0].Center.X, 0.0001f);
        } else {
            EXPECT_EQ(S().Meshes[0].LODs[0].Faces[0].Center.X, 0.0001f);
            EXPECT_TRUE(S().Meshes == whole);
        }
    }
    // The user is told at the next event that the command was carried out.
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_EQ(harness.dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryAfterChangeMessage});
}

// An edit whose kind refreshes in its own way but that hands over no
// refreshers is a fault of its command, which the tests that run every
// command catch: EndEdit tells it as a warning and runs the other steps,
// never stopping the user's command.
TEST_F(PostEditTest, AnOwnRefreshWithoutRefreshersIsToldAndTheOtherStepsRun) {
    guitest::PostEditFaultLog faults;
    S().ModelChanged = kNoUnsavedChanges;
    const PostEditSteps steps = StepsFor(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own);
    EXPECT_NO_THROW(EndEdit(*harness.window, steps, {}));
    EXPECT_EQ(Recorded(), (Calls{"CreateCall"}));
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    EXPECT_EQ(faults.Take(),
              (std::vector<std::string>{"a command that refreshes in its own way handed over no refreshers"}));

    Recorded().clear();
    EditOutcome outcome;
    outcome.Refresh = [&] { Recorded().push_back("own refresh"); };
    EndEdit(*harness.window, steps, outcome);
    EXPECT_EQ(Recorded(), (Calls{"own refresh", "CreateCall"}));
    EXPECT_TRUE(faults.Take().empty());
}

// The net holds whatever the logging rules say: with the program's
// categories turned off, a fault EndEdit finds, and one of a scene build,
// still fail the test they are told in, naming their category, and a test
// of the faults still gathers them.
TEST_F(PostEditTest, AFaultIsCaughtWhateverTheLoggingRulesSay) {
    struct RulesBack {
        ~RulesBack() { QLoggingCategory::setFilterRules(QString()); }
    } rulesBack;
    QLoggingCategory::setFilterRules(QStringLiteral("mirvak.*=false"));
    const PostEditSteps steps = StepsFor(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own);
    EXPECT_NONFATAL_FAILURE(EndEdit(*harness.window, steps, {}),
                            "the program reported a fault of itself: mirvak.postedit: a command that refreshes in its "
                            "own way handed over no refreshers");
    EXPECT_NONFATAL_FAILURE(
        ui::TellProgramFault(ui::ProgramFault::Scene, "a build given its room as compiling no kept list compiled", 2),
        "the program reported a fault of itself: mirvak.scene: a build given its room as compiling no kept list "
        "compiled 2");
    guitest::PostEditFaultLog faults;
    EndEdit(*harness.window, steps, {});
    EXPECT_EQ(faults.Take(),
              (std::vector<std::string>{"a command that refreshes in its own way handed over no refreshers"}));
}

// A kind of change whose scene step shows another scene asks for its room
// before any step: refused, its change is taken back, no step runs, the
// mark stays and the user is told once, under the title the change gives.
// With room for the most such a scene can take nothing is counted; a change
// that cannot be taken back is told as a fault and its scene left out; one
// that draws only what the view keeps, and a command that counted its own
// need, are never refused.
TEST_F(PostEditTest, AChangeOfWhatTheViewShowsHasItsRoomFirstAndIsTakenBackWhenRefused) {
    guitest::PostEditFaultLog faults;
    harness.dialogs.ClearHistory();
    S().ModelChanged = kNoUnsavedChanges;
    int counted = 0;
    const auto outcome = [&](bool takesBack) {
        EditOutcome o;
        o.Rows = [&] { Recorded().push_back("rows"); };
        o.Ask.Refusal.Title = "Shown";
        o.Ask.Besides = [&] {
            ++counted;
            return uint64_t{0};
        };
        if (takesBack) o.Ask.TakeBack = [&] { Recorded().push_back("taken back"); };
        return o;
    };
    constexpr PostEditSteps kMode = FixedSteps(EditKind::Mode);
    {
        ScopedAvailableMemory none(0);
        EndEdit(*harness.window, kMode, outcome(true));
    }
    EXPECT_EQ(Recorded(), (Calls{"taken back"}));
    EXPECT_EQ(counted, 1);
    ASSERT_EQ(harness.dialogs.History().size(), 1u);
    EXPECT_EQ(harness.dialogs.History()[0].Title, "Shown");
    EXPECT_TRUE(faults.Take().empty());

    Recorded().clear();
    {
        ScopedAvailableMemory ample(uint64_t{1} << 40);
        EndEdit(*harness.window, kMode, outcome(true));
    }
    EXPECT_EQ(Recorded(), (Calls{"rows", "CreateCall"}));
    EXPECT_EQ(counted, 1) << "counted with room for the most";

    Recorded().clear();
    {
        ScopedAvailableMemory none(0);
        EndEdit(*harness.window, kMode, outcome(false));
    }
    EXPECT_EQ(Recorded(), (Calls{"rows"}));
    EXPECT_EQ(
        faults.Take(),
        (std::vector<std::string>{"a change of what the view shows that cannot be taken back asked for its room"}));

    Recorded().clear();
    harness.dialogs.ClearHistory();
    {
        ScopedAvailableMemory none(0);
        EndEdit(*harness.window, kMode, EditOutcome{.Ask = {.What = SceneAsk::Build::Counted}});
        EndEdit(*harness.window, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::None), {});
    }
    EXPECT_EQ(Recorded(), (Calls{"CreateCall", "CreateCall"}));
    EXPECT_TRUE(harness.dialogs.History().empty());
    EXPECT_TRUE(faults.Take().empty());
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);  // the command's alone
}

// New and open begin with the reset: meshlist and both texture lists
// emptied, then the panels blanked (new: the mesh, face and vertex panels at
// the first LOD; open: every panel at the current LOD), before the rows
// that open hands over.
TEST_F(PostEditTest, NewAndOpenResetTheListsAndBlankThePanelsFirst) {
    frmgeometry& g = harness.Geometry();
    frmtexture& t = *harness.window->textureWindow;
    struct Case {
        EditKind kind;
        Calls calls;
    };
    for (const Case& c : {Case{EditKind::ProjectNew,
                               {"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"}},
                          Case{EditKind::ProjectOpen,
                               {"MeshScreens(-1,1)", "FaceScreens(-1,1,-1)", "VertexScreens(-1,1,-1,-1)",
                                "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "rows", "CreateCall"}}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        S().CurrentLOD = "low";
        g.meshlist->SetRows({"MESH 1", "MESH 2"});
        g.meshlist->SetListIndex(1);
        for (ui::ListBox* list : {t.trans.texturelist, t.illum.texturelist}) list->SetRows({"TEX00000"});
        Recorded().clear();
        EditOutcome outcome;
        if (c.kind == EditKind::ProjectOpen)
            outcome.Rows = [&] {
                EXPECT_EQ(g.meshlist->ListCount(), 0);
                EXPECT_EQ(t.trans.texturelist->ListCount(), 0);
                Recorded().push_back("rows");
            };
        EndEdit(*harness.window, StepsFor(c.kind), outcome);
        EXPECT_EQ(Recorded(), c.calls);
        EXPECT_EQ(g.meshlist->ListCount(), 0);
        EXPECT_EQ(g.meshlist->ListIndex(), -1);
        EXPECT_EQ(t.trans.texturelist->ListCount(), 0);
        EXPECT_EQ(t.illum.texturelist->ListCount(), 0);
    }
}

TEST_F(PostEditTest, KindsWithoutRoundingSceneOrMarkLeaveThemOut) {
    struct Case {
        EditKind kind;
        Calls calls;
        int16_t changed;
    };
    for (const Case& c : {Case{EditKind::TextureValue, {"CreateCall"}, kUnsavedChanges},
                          Case{EditKind::MeshRename, {}, kUnsavedChanges},
                          Case{EditKind::Selection, {"CreateCall"}, kNoUnsavedChanges},
                          Case{EditKind::Mode, {"CreateCall"}, kNoUnsavedChanges}}) {
        Recorded().clear();
        S().ModelChanged = kNoUnsavedChanges;
        // A change of what the view shows can be taken back (here nothing
        // changed): one that cannot is a fault of its own.
        EditOutcome outcome;
        outcome.Ask.TakeBack = [] {};
        EndEdit(*harness.window, StepsFor(c.kind), outcome);
        EXPECT_EQ(Recorded(), c.calls) << static_cast<int>(c.kind);
        EXPECT_EQ(S().ModelChanged, c.changed) << static_cast<int>(c.kind);
        EXPECT_EQ(S().Meshes[0].LODs[0].Faces[0].Vertices[1].U, 0.123456f);  // not rounded
        EXPECT_TRUE(camera->calls.empty());
    }
}

// A value box whose kind of change refreshes nothing cannot take a refresh
// of its own: the binding refuses it when the window binds its boxes, before
// any key reaches the box, and binds none of the table.
TEST_F(PostEditTest, ABoxRowThatWouldDropItsOwnRefreshIsRefusedWhenBound) {
    ui::TextBox box;
    bool applied = false;
    const auto apply = [&applied](frmmirvak&, const std::string&) {
        applied = true;
        return EditOutcome{};
    };
    EXPECT_THROW(BindValueBoxes(*harness.window, {{&box, kPlainBox, EditKind::TransformBox, RefreshLevel::Mesh, apply},
                                                 {&box, kPlainBox, EditKind::HitzoneBox, RefreshLevel::Own, apply}}),
                 std::logic_error);
    EXPECT_FALSE(box.KeyDown);
    EXPECT_NO_THROW(BindValueBoxes(*harness.window, {{&box, kPlainBox, EditKind::HitzoneBox, RefreshLevel::None, apply}}));
    EXPECT_TRUE(box.KeyDown);
    EXPECT_FALSE(applied);
}

// A row naming a refresh level that its kind does not take (the kind fixes
// another, or refreshes nothing) is refused alike when bound, with a
// message naming the box and its window: at start-up the program says it
// and does not start.
TEST_F(PostEditTest, ABoxRowWithALevelItsKindDoesNotTakeIsRefusedWhenBound) {
    const auto apply = [](frmmirvak&, const std::string&) { return EditOutcome{}; };
    frmgeometry& g = harness.Geometry();
    frmhardpoint& hp = *harness.window->hardpointWindow;
    struct Case {
        ToolWindowForm* window;
        QWidget* panel;
        EditKind kind;
        RefreshLevel level;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {&hp, hp.hardpointlist->parentWidget(), EditKind::HitzoneBox, RefreshLevel::Mesh, "newhptext",
         "The value box \"newhptext\" of frmhardpoint is refused: a refresh level given to a kind of change that "
         "fixes its own."},
        {&g, g.geometrysubframe, EditKind::LODDistanceBox, RefreshLevel::Face, "newlodtext",
         "The value box \"newlodtext\" of frmgeometry is refused: a refresh level given to a kind of change that "
         "fixes its own."},
        {&g, g.geometrysubframe, EditKind::SoftwareVectorBox, RefreshLevel::Vertex, "newvectortext",
         "The value box \"newvectortext\" of frmgeometry is refused: a refresh level given to a kind of change "
         "that fixes its own."},
        {&hp, hp.hardpointlist->parentWidget(), EditKind::TextureValue, RefreshLevel::Own, "newowntext",
         "The value box \"newowntext\" of frmhardpoint is refused: RefreshLevel::Own asked of a kind of change "
         "that refreshes nothing."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::TextBox* box = c.window->AddValueBox(
            c.panel, {.Kind = kPlainBox, .Change = c.kind, .Level = c.level, .Apply = apply, .Name = c.name});
        try {
            BindValueBoxes(*harness.window, {c.window->ValueBoxes().back()});
            ADD_FAILURE() << "bound";
        } catch (const std::logic_error& refusal) {
            EXPECT_EQ(std::string(refusal.what()), c.message);
        }
        EXPECT_FALSE(box->KeyDown);
    }
}

}  // namespace
}  // namespace mirvak
