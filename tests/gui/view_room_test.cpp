// Every change of what the view shows that builds the scene again asks for
// the room of that build first (CXXX::RoomForScene): the render mode, level,
// LOD and normals buttons, a zoom across a LOD distance, selections in the
// lists and picks in the view. Short of room each is refused with one
// warning, and the modes, the buttons, the selection, the camera, the model
// and the view's picture are as they were; with room for it, it runs.
#include <QToolButton>
#include <sys/resource.h>

#include "failed_allocation_runs.h"
#include "app/gui/current_items.h"
#include "app/gui/toolbars.h"
#include "core/file_test_util.h"
#include "model_generator.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "ui/dialogs.h"
#include "util/memory_room.h"
#include "view/gui/cxxx.h"
#include "view/scene_need.h"

namespace mirvak::failruns {
namespace {

class ViewRoomTest : public FailedAllocationRuns {
protected:
    // The geometry window in front at a level, as wire at the high LOD with
    // the normals shown, with mesh row `mesh` clicked at the mesh level
    // first, face row 0 clicked at the face level.
    void AtLevel(const char* level, int mesh = 0) {
        W().propbar->Press("geometry");
        for (const char* key : {"wireframe", "high level", "norm", "mesh"}) W().dispbar->Press(key);
        guitest::ClickRow(*G().meshlist, mesh);
        if (std::string(level) == "mesh") return;
        W().dispbar->Press(level);
        guitest::ClickRow(*G().facelist, 0);
    }
    // The project opened anew as wire at the high LOD with the normals shown
    // (open keeps the modes before it), then prepared: each start of a
    // change keeps the same lists.
    void StartWith(const std::function<void()>& prepare) {
        for (const char* key : {"wireframe", "high level", "norm"}) W().dispbar->Press(key);
        Open();
        prepare();
        Idle();
    }
    // A display toolbar button clicked as the user clicks it.
    void ClickButton(const char* key) {
        guitest::Click(W().dispbar->ButtonWidget(W().dispbar->IndexOf(key)));
        Idle();
    }

    // What a refused change leaves as it was.
    struct Seen {
        model_snapshot::ModelSnapshot model;
        ViewModes modes;
        std::vector<bool> buttons;
        std::vector<std::vector<bool>> selections;
        std::vector<int> currentRows;
        QImage frame;
    };
    Seen Look() {
        Seen seen{model_snapshot::SnapshotOf(S()), ViewModes::Of(S()), {}, {}, {}, h.Grab()};
        for (int i = 1; i <= W().dispbar->ButtonCount(); ++i) seen.buttons.push_back(W().dispbar->Value(i));
        for (ui::ListBox* list : {G().meshlist, G().facelist, G().Xvertexlist}) {
            seen.selections.push_back(list->Selection());
            seen.currentRows.push_back(list->ListIndex());
        }
        return seen;
    }
};

// Each change at a room a byte short of what it counts it needs, and at
// exactly that room, from the same start.
TEST_F(ViewRoomTest, EachChangeOfWhatTheViewShowsIsRefusedShortOfItsRoom) {
    const auto faceLevel = [this] { AtLevel("face"); };
    const auto textured = [this] {
        AtLevel("face");
        W().dispbar->Press("texture");
    };
    const auto lowLevel = [this] {
        AtLevel("face");
        W().dispbar->Press("low level");
        Idle();
    };
    // The hull's LOD distance just nearer than the view is: Shift+Up in the
    // pan mode brings the hull in.
    const auto beforeTheHull = [this] {
        AtLevel("face");
        W().renderWindow->cameraop[1]->SetValue(true);
        S().Meshes[0].LODs[0].LODDistance = static_cast<float>(ViewDistance(S().ViewHalfExtent * 0.95));
        ShowCurrentItem(W(), ItemList::Mesh);
        W().CreateCall();
        Idle();
    };
    const auto press = [this](const char* key) { return [this, key] { ClickButton(key); }; };
    const struct {
        const char* what;
        std::function<void()> prepare;
        std::function<void()> change;
        const char* title;
        bool listClick;  // the toolkit moves the list's current row before the handler runs
    } cases[] = {
        {"Texture", faceLevel, press("texture"), "Texture", false},
        {"Wireframe", textured, press("wireframe"), "Wireframe", false},
        {"Face", [this] { AtLevel("mesh"); }, press("face"), "Face", false},
        {"Vertex", faceLevel, press("vertex"), "Vertex", false},
        {"Mesh", faceLevel, press("mesh"), "Mesh", false},
        {"Low Level", faceLevel, press("low level"), "Low Level", false},
        {"High Level", lowLevel, press("high level"), "High Level", false},
        {"Hide Normals", faceLevel, press("no norm"), "Hide Normals", false},
        {"a zoom across the hull's LOD distance", beforeTheHull,
         [this] {
             W().renderWindow->KeyDown(ui::vbKeyUp, 1);
             Idle();
         },
         "Zoom", false},
        {"Shift+End in facelist", faceLevel,
         [this] {
             guitest::Key(G().facelist, Qt::Key_End, Qt::ShiftModifier);
             Idle();
         },
         "Selection", true},
        {"a Ctrl-click in meshlist", faceLevel,
         [this] {
             guitest::ClickRow(*G().meshlist, 1, Qt::ControlModifier);
             Idle();
         },
         "Selection", true},
        {"a pick in the view", faceLevel,
         [this] {
             guitest::ClickAt(&h.View(), h.Project({2.5f, 0.5f, 0}));
             Idle();
         },
         "Selection", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith(c.prepare);
        const Seen start = Look();
        c.change();
        ASSERT_TRUE(Dialogs().MsgBoxPrompts().empty());
        const Seen changed = Look();
        ASSERT_FALSE(changed.modes == start.modes && changed.model == start.model) << "it changes nothing";
        // Its need, as it counts it when refused for want of any room.
        StartWith(c.prepare);
        uint64_t need = 0;
        {
            ScopedAvailableMemory none(0);
            c.change();
            need = h.controller->LastSceneNeed();
        }
        ASSERT_GT(need, 0u);

        StartWith(c.prepare);
        const Seen before = Look();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory shortOfIt(need - 1);
            c.change();
        }
        EXPECT_EQ(h.controller->LastSceneNeed(), need);
        const Seen after = Look();
        EXPECT_TRUE(after.model == before.model) << "the model or its selection changed";
        EXPECT_TRUE(after.modes == before.modes) << "a mode or the zoom changed";
        EXPECT_EQ(after.buttons, before.buttons);
        EXPECT_EQ(after.selections, before.selections);
        if (!c.listClick) EXPECT_EQ(after.currentRows, before.currentRows);
        EXPECT_LE(PixelsApart(after.frame, before.frame), kPixelsApart) << "the view shows another picture";
        const std::vector<ui::ScriptedDialogs::Shown>& shown = Dialogs().History();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Kind, "MsgBox");
        EXPECT_EQ(shown[0].Title, c.title);
        const std::string needMB = std::to_string((need + (uint64_t{1} << 20) - 1) >> 20);
        const std::string roomMB = std::to_string((need - 1) >> 20);
        EXPECT_EQ(shown[0].Prompt, "The view was not changed. It needs about " + needMB + " MB of memory, and " +
                                       roomMB + " MB are available.");
        for (const std::string& line : Disagreements()) ADD_FAILURE() << "refused: " << line;

        StartWith(c.prepare);
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory exactly(need);
            c.change();
        }
        EXPECT_TRUE(Dialogs().History().empty());
        const Seen ran = Look();
        EXPECT_TRUE(ran.modes == changed.modes && ran.model == changed.model) << "it did not run at its room";
        if (HasFailure()) break;
    }
}

}  // namespace
}  // namespace mirvak::failruns
