// The LOD-distance box and the visibility check box of the geometry window's
// mesh panel, driven by real keys, focus moves and clicks in the running
// editor: what they change in the model, which refreshers and scene
// rebuilds follow, the unsaved-changes mark, and a text that is no number.
#include <gtest/gtest.h>
#include <QApplication>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "util/memory_room.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using guitest::Focus;
using guitest::Key;
using Calls = std::vector<std::string>;

// Three meshes: 0 and 2 with a low LOD. At the high LOD meshes 0 and 1 are
// selected, at the low LOD mesh 2. Every distance starts at 1000.
class MeshPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadModel();
        h.window->propbar->Press("geometry");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        // MeshScreens enables the box when it shows a mesh; the recording
        // controller shows nothing.
        g().meshloddisttext->setEnabled(true);
        h.RecordScenesAndDraws();
        h.refreshers->calls.clear();
    }

    void LoadModel() {
        std::vector<Mesh> meshes;
        for (int m = 0; m < 3; ++m) {
            Mesh mesh = MeshOf({Square(3.0f * m, 0, 0, 2, 2001 + m)}, 1001 + m);
            mesh.LODs[0].Selected = m < 2 ? -1 : 0;
            if (m != 1) {
                MeshLOD low = mesh.LODs[0];
                low.PickName = 1010 + m;
                low.Selected = m == 2 ? -1 : 0;
                mesh.LODs.push_back(low);
            }
            meshes.push_back(mesh);
        }
        h.Load(meshes);
        g().meshlist->SetListIndex(0);
        h.refreshers->calls.clear();
        h.state.ModelChanged = kNoUnsavedChanges;
    }

    frmgeometry& g() { return h.Geometry(); }
    float Distance(int mesh, int lod) {
        return h.state.Meshes[static_cast<size_t>(mesh)].LODs[static_cast<size_t>(lod)].LODDistance;
    }
    std::vector<float> Distances() {
        return {Distance(0, 0), Distance(1, 0), Distance(2, 0), Distance(0, 1), Distance(2, 1)};
    }
    Calls& Recorded() { return h.refreshers->calls; }

    ViewHarness h;
};

// The refreshers of the mesh level for mesh 0 at a LOD, and the scene.
Calls MeshSteps(int lod) {
    return {"MeshScreens(0," + std::to_string(lod) + ")", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)",
            "CreateCall"};
}

TEST_F(MeshPanelTest, EnterSetsTheDistanceOfTheMeshesSelectedAtTheCurrentLOD) {
    struct Case {
        CurrentLODValue lod;
        std::vector<float> distances;  // high LOD of meshes 0, 1, 2; low LOD of meshes 0, 2
    };
    const Case cases[] = {
        {"high", {250.1235f, 250.1235f, 1000, 1000, 1000}},
        {"low", {1000, 1000, 1000, 1000, 250.1235f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lod);
        LoadModel();
        h.state.CurrentLOD = c.lod;
        Focus(g().meshloddisttext);
        g().meshloddisttext->SetText("250.123456");  // stored rounded to 4 decimals
        Key(g().meshloddisttext, Qt::Key_Return);
        EXPECT_EQ(Distances(), c.distances);
        EXPECT_EQ(Recorded(), MeshSteps(CurrentLODIndex(h.state)));  // no repaint: the box does not step
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

TEST_F(MeshPanelTest, LeavingAppliesOnlyAChangedText) {
    g().meshloddisttext->SetText("1000");
    Focus(g().meshloddisttext);
    Focus(g().meshlist);  // unchanged: nothing at all
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    Focus(g().meshloddisttext);
    g().meshloddisttext->SetText("-7.5");  // no bound
    Focus(g().meshlist);
    EXPECT_EQ(Distances(), (std::vector<float>{-7.5f, -7.5f, 1000, 1000, 1000}));
    EXPECT_EQ(Recorded(), MeshSteps(0));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // Enter does not renew the text the box had when it got the focus: after
    // Enter, typing that text back and leaving applies nothing.
    Focus(g().meshloddisttext);
    g().meshloddisttext->SetText("3");
    Key(g().meshloddisttext, Qt::Key_Return);
    g().meshloddisttext->SetText("-7.5");
    Recorded().clear();
    Focus(g().meshlist);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(Distance(0, 0), 3);
}

TEST_F(MeshPanelTest, TextThatIsNoNumberIsRefusedWhenAMeshWouldTakeIt) {
    Focus(g().meshloddisttext);
    g().meshloddisttext->SetText("12,5");
    Key(g().meshloddisttext, Qt::Key_Return);
    EXPECT_EQ(Distances(), (std::vector<float>{1000, 1000, 1000, 1000, 1000}));
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts()[0], "\"12,5\" is not a number this box can hold.");

    g().meshloddisttext->SetText("1e39");  // beyond a Single
    Key(g().meshloddisttext, Qt::Key_Return);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 2u);
    EXPECT_EQ(Distance(0, 0), 1000);

    // With no mesh selected at the LOD the text is never read: the steps run.
    for (Mesh& mesh : h.state.Meshes) mesh.LODs[0].Selected = 0;
    Key(g().meshloddisttext, Qt::Key_Return);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 2u);
    EXPECT_EQ(Recorded(), MeshSteps(0));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
}

// With no mesh selected at the LOD the box changes no distance, whatever
// the room: short of it, the box shows the current mesh's distance again and
// the model is as it was, told once; or, asking for none, the steps run as
// with room. Never a fault of a change that cannot be taken back.
TEST_F(MeshPanelTest, WithNoMeshSelectedShortOfRoomTheBoxShowsTheDistanceAgain) {
    h.refreshers->fill = true;
    for (Mesh& mesh : h.state.Meshes) mesh.LODs[0].Selected = 0;
    g().meshlist->SetAllSelected(false);
    ShowCurrentItem(*h.window, ItemList::Mesh);
    ASSERT_EQ(g().meshloddisttext->Text(), "1000");
    Recorded().clear();
    Focus(g().meshloddisttext);
    g().meshloddisttext->SetText("7");
    {
        ScopedAvailableMemory none(0);
        Key(g().meshloddisttext, Qt::Key_Return);
    }
    EXPECT_EQ(Distances(), (std::vector<float>{1000, 1000, 1000, 1000, 1000}));
    EXPECT_EQ(g().meshloddisttext->Text(), "1000");
    if (h.dialogs.MsgBoxPrompts().empty()) {
        EXPECT_EQ(Recorded(), MeshSteps(0));
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    } else {
        EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(MeshPanelTest, VisibilityFollowsTheCheckBoxForTheSelectedRowsWithoutMarking) {
    ui::ListBox& rows = *g().meshlist;
    rows.SetAllSelected(false);
    rows.SetSelected(0, true);
    rows.SetSelected(2, true);
    ui::CheckBox& check = *g().meshvisiblecheck;
    check.SetValue(1);
    guitest::ClickAt(&check, QPointF(check.width() / 2.0, check.height() / 2.0));

    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(h.state.Meshes[0].Visible, 0);
    EXPECT_EQ(h.state.Meshes[1].Visible, 1);
    EXPECT_EQ(h.state.Meshes[2].Visible, 0);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

// Space on the Visible box does what a click does: the selected meshes take
// the box's state, the scene is built once and the view draws them no more,
// nothing is marked; a click of the mouse then shows them as the view first
// drew them. Setting the box from code changes nothing. Short of room,
// Space is refused as a click is: one warning, and the box and every mesh
// as the model has them.
TEST_F(MeshPanelTest, SpaceOnTheVisibleBoxDoesWhatAClickDoes) {
    ui::CheckBox& check = *g().meshvisiblecheck;
    const auto visible = [this] {
        std::vector<int16_t> flags;
        for (const Mesh& mesh : h.state.Meshes) flags.push_back(mesh.Visible);
        return flags;
    };
    check.SetValue(1);
    EXPECT_TRUE(Recorded().empty());
    const QImage shown = h.Grab();
    Focus(&check);

    Key(&check, Qt::Key_Space);
    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(visible(), (std::vector<int16_t>{0, 0, 1}));
    EXPECT_EQ(h.refreshers->CallsWithoutDraws(), Calls{"CreateCall"});
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    const QImage hidden = h.Grab();
    EXPECT_NE(hidden, shown) << "the view draws the hidden meshes";

    {
        ScopedAvailableMemory none(0);
        Key(&check, Qt::Key_Space);
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(visible(), (std::vector<int16_t>{0, 0, 1}));
    EXPECT_EQ(h.Grab(), hidden);

    Recorded().clear();
    guitest::Click(&check);
    EXPECT_EQ(check.Value(), 1);
    EXPECT_EQ(visible(), (std::vector<int16_t>{1, 1, 1}));
    EXPECT_EQ(h.refreshers->CallsWithoutDraws(), Calls{"CreateCall"});
    EXPECT_EQ(h.Grab(), shown);
}

}  // namespace
}  // namespace mirvak
