// Open and new start every list of every window afresh: a list the user had
// scrolled down or to the right in the project before shows the rows of the
// project after from its first row, scrolled to the top and to the left,
// when its window and level come up. The lists are read as the user sees
// them, in the shown editor once the events ran: the toolkit lays out a
// list late, and a hidden list not at all, so a list filled anew kept the
// scrolling of the rows before.
#include <gtest/gtest.h>
#include <QScrollBar>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "project/project_file.h"
#include "texture/gui/frmtexture.h"
#include "ui/list_box.h"
#include "ui/toolbar.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;

class OpenNewListScrollTest : public ::testing::Test {
protected:
    void SetUp() override {
        W().refreshers = std::make_unique<Refreshers>(W());
        start = h.folder.path().toStdString();
        ASSERT_TRUE(guitest::ShowActive(&W()));
    }

    frmmirvak& W() { return *h.window; }
    frmgeometry& G() { return *W().geometryWindow; }
    frmtexture& T() { return *W().textureWindow; }

    // A project of `meshes` meshes, each named wider than the mesh list,
    // 40 textures with their bitmaps, the first mesh with 60 hardpoints and
    // 60 engine glows more, the first texture with 60 colour entries of
    // each kind: every list of every window gets more rows than it shows.
    std::string WriteProject(const std::string& name, int32_t meshes) {
        State model;
        const std::string folder = start + "/" + name;
        EXPECT_EQ(GenerateProject(model,
                                  {.meshCount = meshes, .faceCount = meshes * 80, .textureCount = 40, .textureSize = 8},
                                  {.folder = folder}),
                  "");
        for (size_t m = 0; m < model.MeshNames.size(); ++m)
            model.MeshNames[m] = "MESH " + std::to_string(m + 1) + " OF THE " + name + ", NAMED WIDER THAN ITS LIST";
        Mesh& first = model.Meshes[0];
        for (int k = 0; k < 60; ++k) {
            first.Hardpoints.push_back({k % 20, {static_cast<float>(k), 0, 0}});
            EngineGlow glow = first.EngineGlows.empty() ? EngineGlow{} : first.EngineGlows[0];
            glow.Position = {static_cast<float>(k), 1, 0};
            first.EngineGlows.push_back(glow);
            const auto c = static_cast<uint8_t>(k);
            model.Textures[0].TransparencyEntries.push_back({255, 4, c, static_cast<uint8_t>(2 * k), 7});
            model.Textures[0].IlluminationEntries.push_back({12, 4, c, 3, static_cast<uint8_t>(2 * k)});
        }
        RoundModel(model.Meshes);
        EXPECT_EQ(WriteProjectFile(model, folder, name + ".kvz"), "");
        return folder + "/" + name + ".kvz";
    }

    void Open(const std::string& path) {
        h.dialogs.QueueOpenFile(guitest::Choice(path));
        W().RunCommand("kvzopenmenu");
    }

    // The user's way to every list of every window, a step at a time: the
    // mesh list, the first mesh clicked; the texture window's lists, the
    // first texture's colours shown on each page; the first mesh's hardpoint
    // and engine-glow lists; the geometry window's face list, the vertex
    // lists of all the first mesh's faces, the texture panel's coordinate
    // lists and bitmap list. A list a step makes a row of current shows that
    // row: the way comes to each list before a step picks a row of it.
    std::vector<std::function<void()>> WayThroughTheLists() {
        ui::Toolbar& propbar = *W().propbar;
        ui::Toolbar& dispbar = *W().dispbar;
        return {
            [&] {
                propbar.Press("geometry");
                propbar.Press("subgeometry");
                dispbar.Press("mesh");
            },
            [&] { guitest::ClickRow(*G().meshlist, 0); },
            [&] {
                propbar.Press("texture");
                propbar.Press("subtransparency");
            },
            [&] { guitest::ClickRow(*T().trans.texturelist, 0); },
            [&] { propbar.Press("subillumination"); },
            [&] { guitest::ClickRow(*T().illum.texturelist, 0); },
            [&] { propbar.Press("hardpoint"); },
            [&] { propbar.Press("engine glow"); },
            [&] {
                propbar.Press("geometry");
                dispbar.Press("face");
            },
            [&] {
                guitest::ClickRow(*G().facelist, 0);
                guitest::ClickRow(*G().facelist, G().facelist->ListCount() - 1, Qt::ShiftModifier);
                dispbar.Press("vertex");
            },
            [&] { propbar.Press("subtexture"); },
            [&] { dispbar.Press("face"); },
        };
    }

    // The lists the user sees, with rows.
    std::vector<ui::ListBox*> ShownLists() {
        std::vector<ui::ListBox*> shown;
        for (ui::ListBox* list : W().findChildren<ui::ListBox*>())
            if (list->isVisible() && list->ListCount() > 0) shown.push_back(list);
        return shown;
    }

    static std::string Name(const ui::ListBox* list) { return list->objectName().toStdString(); }

    // The project at `path` opened and every list scrolled to its end, down
    // and to the right, as the user drags its scroll bars, on the way
    // through them and once more back at the mesh level. The names of those
    // that scroll.
    std::set<std::string> ScrollEveryListToItsEnd(const std::string& path) {
        Open(path);
        std::set<std::string> scrolled;
        std::vector<std::function<void()>> steps = WayThroughTheLists();
        steps.push_back(steps.front());
        for (const std::function<void()>& step : steps) {
            step();
            guitest::RunEventsFor(50);
            for (ui::ListBox* list : ShownLists()) {
                QScrollBar* down = list->verticalScrollBar();
                QScrollBar* across = list->horizontalScrollBar();
                if (down->maximum() > down->minimum()) scrolled.insert(Name(list));
                down->setValue(down->maximum());
                across->setValue(across->maximum());
            }
        }
        guitest::RunEventsFor(50);
        EXPECT_GT(G().meshlist->TopIndex(), 0);
        EXPECT_GT(G().meshlist->horizontalScrollBar()->value(), 0);
        return scrolled;
    }

    // The way through the lists again: each list, as it first comes up with
    // rows, shows them from the first row, scrolled to the top and to the
    // left. The names of the lists seen.
    std::set<std::string> ExpectEveryListFromItsStart() {
        std::set<std::string> seen;
        const auto look = [&](const char* when) {
            guitest::RunEventsFor(50);
            for (ui::ListBox* list : ShownLists()) {
                if (!seen.insert(Name(list)).second) continue;
                EXPECT_EQ(list->TopIndex(), 0) << Name(list) << ", " << when;
                EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->minimum())
                    << Name(list) << ", " << when;
                EXPECT_EQ(list->horizontalScrollBar()->value(), list->horizontalScrollBar()->minimum())
                    << Name(list) << ", " << when;
            }
        };
        look("as the command left the windows");
        int k = 0;
        for (const std::function<void()>& step : WayThroughTheLists()) {
            step();
            look(("after step " + std::to_string(++k) + " of the way through the lists").c_str());
        }
        return seen;
    }

    viewtest::ViewHarness h;
    std::string start;
};

TEST_F(OpenNewListScrollTest, OpenAndNewShowEveryListFromItsFirstRow) {
    const std::string fleet = WriteProject("FLEET", 50);
    const std::string squadron = WriteProject("SQUADRON", 40);
    const size_t lists = W().findChildren<ui::ListBox*>().size();
    const struct {
        const char* command;
        std::function<void()> run;
    } cases[] = {
        {"open of another project", [&] { Open(squadron); }},
        {"open of the same project", [&] { Open(fleet); }},
        {"new, then another project imported into it",
         [&] {
             h.dialogs.QueueInputBox("fresh");
             W().RunCommand("kvznewmenu");
             h.dialogs.QueueOpenFile(guitest::Choice(squadron));
             W().RunCommand("kvzimportmenu");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::set<std::string> scrolled = ScrollEveryListToItsEnd(fleet);
        EXPECT_EQ(scrolled.size(), lists) << "not every list scrolled";
        c.run();
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
        EXPECT_EQ(ExpectEveryListFromItsStart(), scrolled);
        if (HasFailure()) break;
    }
}

// Only open and new start the lists afresh: an edit whose refresh writes a
// list's rows anew (a face turned by its angle box, a face removed) leaves
// the list scrolled where the user left it.
TEST_F(OpenNewListScrollTest, AnEditLeavesTheListsWhereTheUserScrolledThem) {
    Open(WriteProject("FLEET", 50));
    W().propbar->Press("geometry");
    W().dispbar->Press("face");
    guitest::ClickRow(*G().meshlist, 0);
    ui::ListBox& faces = *G().facelist;
    const int last = faces.ListCount() - 1;
    guitest::ClickRow(faces, last);
    guitest::RunEventsFor(50);
    const int top = faces.TopIndex();
    ASSERT_GT(top, 0);
    const struct {
        const char* edit;
        std::function<void()> give;
    } edits[] = {
        {"the face turned by its X angle box",
         [&] {
             guitest::Focus(G().Xfaceangletext);
             G().Xfaceangletext->SetText("3");
             guitest::Key(G().Xfaceangletext, Qt::Key_Return);
         }},
        {"the face removed", [&] { guitest::Click(G().facedeletebut); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit);
        const int rows = faces.ListCount();
        e.give();
        guitest::RunEventsFor(50);
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
        EXPECT_EQ(faces.TopIndex(), top + faces.ListCount() - rows);
    }
}

}  // namespace
}  // namespace mirvak
