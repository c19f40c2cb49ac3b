// The main window after Load, its first and later layouts, the colour and
// drawing menus with options.dat, and the question on closing.
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "app/gui/frmerrorlist.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "app/options_file.h"
#include "command_states.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/frmmeshchoice.h"
#include "gui_test_util.h"
#include "project/project_file.h"
#include "recipe_rows.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/units.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ui::SetDialogs(&dialogs);
    }
    void TearDown() override { ui::SetDialogs(nullptr); }

    // Builds the window, optionally after writing options.dat.
    frmmirvak& Open(const std::string& optionsText = "") {
        if (!optionsText.empty()) std::ofstream(OptionsPath(), std::ios::binary) << optionsText;
        window = std::make_unique<frmmirvak>(state, Folder());
        sceneBuilds = 0;
        window->CreateCallHook = [this](const std::optional<SceneRoom>&) { ++sceneBuilds; };
        return *window;
    }
    std::string Folder() const { return folder.path().toStdString(); }
    std::string OptionsPath() const { return Folder() + "/options.dat"; }

    // Every item of the File, Calculate, Fix and Info menus is a row's,
    // named by it, and switched as its row says at start-up (the window as
    // it comes), after new and after open.
    void ExpectItemsFollowTheirRows(frmmirvak& w) {
        size_t items = 0;
        for (QMenu* menu : {w.filemenu, w.calculatemenu, w.fixmenu, w.infomenu}) items += menu->actions().size();
        ASSERT_EQ(w.Commands().size(), items);
        for (const frmmirvak::CommandItem& command : w.Commands()) {
            EXPECT_EQ(command.item->text().toStdString(), command.row.caption);
            EXPECT_EQ(command.item->objectName().toStdString(), command.row.name);
            EXPECT_EQ(w.Item(command.row.name), command.item);
        }
        guitest::ExpectCommandItemsAsAt(w, guitest::Moment::StartUp);

        dialogs.QueueInputBox("first");
        w.Item("kvznewmenu")->trigger();
        ASSERT_EQ(state.ProjectFolder, Folder() + "/first");
        guitest::ExpectCommandItemsAsAt(w, guitest::Moment::AfterNew);

        ASSERT_EQ(WriteProjectFile(State(), state.ProjectFolder, "first.kvz"), "");
        dialogs.QueueOpenFile(guitest::Choice(state.ProjectFolder + "/first.kvz"));
        w.Item("kvzopenmenu")->trigger();
        ASSERT_EQ(w.windowTitle().toStdString(), "Mirvak v1.1 <first.kvz>");
        guitest::ExpectCommandItemsAsAt(w, guitest::Moment::AfterOpen);
    }

    QTemporaryDir folder;
    ui::ScriptedDialogs dialogs;
    State state;
    std::unique_ptr<frmmirvak> window;
    int sceneBuilds = 0;
};

TEST_F(MainWindowTest, LoadSetsTheStartState) {
    frmmirvak& w = Open();
    EXPECT_EQ(w.windowTitle().toStdString(), "Mirvak v1.1 <none>");
    EXPECT_EQ(state.StartFolder, Folder());
    EXPECT_EQ(w.HelpFile, Folder() + "/mirvak.hlp");
    EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    EXPECT_EQ(state.LayoutState, 0);
    EXPECT_EQ(state.RenderMode.Text(), "wire");
    EXPECT_EQ(state.SelectionLevel.Text(), "mesh");
    EXPECT_EQ(state.CurrentLOD.Text(), "high");
    EXPECT_EQ(state.NormalsMode.Text(), "show");
    EXPECT_EQ(state.ToolWindow.Text(), "geometry");
    EXPECT_EQ(state.GeometryPanel.Text(), "face");
    EXPECT_EQ(state.TexturePanel.Text(), "transparency");
    EXPECT_EQ(state.FlightGroupSlot, 0);
    EXPECT_EQ(state.NormalLength, 30);
    EXPECT_EQ(state.PreviewAngle, 0);
    EXPECT_EQ(state.MeshCount(), 0);
    EXPECT_EQ(state.TextureCount(), 0);
    // The first names given after start-up are 1001, 2001 and 20001.
    EXPECT_EQ(state.LODPickCounter, 1000);
    EXPECT_EQ(state.FacePickCounter, 2000);
    EXPECT_EQ(state.VertexPickCounter, 20000);

    // Only main window and view are ever shown at start, and neither is yet.
    EXPECT_FALSE(w.renderWindow->Shown());
    const auto tools = w.ToolWindows();
    std::vector<ui::Form*> children(tools.begin(), tools.end());
    children.insert(children.end(), {w.statusbarWindow, w.errorlistWindow, w.meshchoiceWindow});
    for (ui::Form* child : children) EXPECT_FALSE(child->Shown()) << child->objectName().toStdString();

    frmgeometry& g = *w.geometryWindow;
    for (ui::ListBox* list : {g.meshlist, g.facelist, g.Xvertexlist, g.Yvertexlist, g.Zvertexlist, g.Ivertnormlist,
                              g.Jvertnormlist, g.Kvertnormlist, g.Ucoordlist, g.Vcoordlist})
        EXPECT_EQ(list->ListIndex(), -1);
    // No project is open: the toolbars are off (see
    // BeforeAProjectIsOpenNoToolWindowComesUp).
    EXPECT_FALSE(w.dispbar->isEnabled());
    EXPECT_FALSE(w.propbar->isEnabled());
    EXPECT_EQ(sceneBuilds, 0);
}

// Before a project is open there is no model to work on, as after new: the
// toolbars, "save .KVZ" and the OPT writers are off, and a click on any
// toolbar button brings up no tool window and changes no mode.
TEST_F(MainWindowTest, BeforeAProjectIsOpenNoToolWindowComesUp) {
    frmmirvak& w = Open();
    ASSERT_TRUE(guitest::ShowActive(&w));
    auto commands = [&w] {
        return std::vector<bool>{w.propbar->isEnabled(), w.dispbar->isEnabled(), w.Item("savekvzmenu")->isEnabled(),
                                 w.Item("optxwacreatemenu")->isEnabled(), w.Item("optxvtcreatemenu")->isEnabled()};
    };
    const std::vector<bool> off(5, false);
    EXPECT_EQ(commands(), off);

    for (ui::Toolbar* bar : {w.propbar, w.dispbar})
        for (int b = 1; b <= bar->ButtonCount(); ++b)
            if (QToolButton* button = bar->ButtonWidget(b)) guitest::Click(button);
    QApplication::processEvents();
    for (ToolWindowForm* tool : w.ToolWindows()) EXPECT_FALSE(tool->Shown()) << tool->objectName().toStdString();
    EXPECT_EQ(state.ToolWindow.Text(), "geometry");
    EXPECT_EQ(state.SelectionLevel.Text(), "mesh");
    EXPECT_EQ(state.CurrentLOD.Text(), "high");
    EXPECT_EQ(state.RenderMode.Text(), "wire");
    EXPECT_EQ(sceneBuilds, 0);

    // New leaves them as start-up does.
    dialogs.QueueInputBox("first");
    w.Item("kvznewmenu")->trigger();
    ASSERT_EQ(w.windowTitle().toStdString(), "Mirvak v1.1 <first.kvz>");
    EXPECT_EQ(commands(), off);
    for (ToolWindowForm* tool : w.ToolWindows()) EXPECT_FALSE(tool->Shown()) << tool->objectName().toStdString();
}

// Every menu in order, with its items' captions, and which start disabled
// or checked (the items of the command rows as their rows say, the
// program's own among them as listed in command_states.h).
TEST_F(MainWindowTest, MenusCarryTheirItemsInOrderWithStartStates) { guitest::ExpectMenusAsAtStartUp(Open()); }

// The File, Calculate, Fix and Info items are made from the menu commands'
// rows, and start-up, new and open switch each as its row's Enabled says.
TEST_F(MainWindowTest, EveryCommandItemFollowsItsRowAtStartUpAfterNewAndAfterOpen) {
    ExpectItemsFollowTheirRows(Open());
}

// A Fix that moves corners, an import and a value box added as their
// recipes add them (tests/gui/recipe_rows.h), before the start-up load as
// the program adds its own: the menus, and the items at start-up, after new
// and after open, are checked from the rows with nothing said of them here.
TEST_F(MainWindowTest, ItemsOfRowsAddedByTheRecipesAreCheckedFromTheirRows) {
    frmmirvak& w = Open();
    reciperows::AddRecipeRows(w);
    w.Form_Load();
    EXPECT_EQ(w.fixmenu->actions().back()->text().toStdString(), "Centre Model");
    EXPECT_EQ(w.filemenu->actions().back()->text().toStdString(), "import .TRI");
    guitest::ExpectMenusAsAtStartUp(w);
    ExpectItemsFollowTheirRows(w);
}

// A row that cannot make its item is refused with a message naming it, and
// no item is added: the program says so at start-up instead of building a
// menu with a hole in it. A name no row has is refused the same way.
TEST_F(MainWindowTest, ARowThatCannotMakeItsItemIsRefusedWithItsReason) {
    frmmirvak& w = Open();
    int ran = 0;
    const auto run = [&ran](frmmirvak&) { ++ran; };
    struct Case {
        CommandRow row;
        const char* message;
    };
    const Case cases[] = {
        {{Menu::Fix, "", "newfixmenu", Enabled::Always, run}, "The menu command \"\" (newfixmenu) has no caption."},
        {{Menu::Fix, "New Fix", "", Enabled::Always, run}, "The menu command \"New Fix\" () has no object name."},
        {{Menu::Fix, "New Fix", "newfixmenu", Enabled::Always, {}},
         "The menu command \"New Fix\" (newfixmenu) runs nothing."},
        {{Menu::File, "import .NEW", "objimportmenu", Enabled::WithProject, run},
         "The menu command \"import .NEW\" (objimportmenu) has the object name of \"import .OBJ\"."},
    };
    const size_t commands = w.Commands().size();
    const qsizetype fileItems = w.filemenu->actions().size();
    const qsizetype fixItems = w.fixmenu->actions().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            w.AddCommand(c.row);
            ADD_FAILURE() << "added";
        } catch (const std::logic_error& refusal) {
            EXPECT_EQ(std::string(refusal.what()), c.message);
        }
        EXPECT_EQ(w.Commands().size(), commands);
        EXPECT_EQ(w.filemenu->actions().size(), fileItems);
        EXPECT_EQ(w.fixmenu->actions().size(), fixItems);
    }
    EXPECT_THROW(w.Item("nosuchmenu"), std::logic_error);
    EXPECT_THROW(w.RunCommand("nosuchmenu"), std::logic_error);

    // A good row: its item at the end of its menu, running the row's function.
    QAction* item = w.AddCommand({Menu::Fix, "New Fix", "newfixmenu", Enabled::Always, run});
    EXPECT_EQ(w.fixmenu->actions().back(), item);
    item->trigger();
    w.RunCommand("newfixmenu");
    EXPECT_EQ(ran, 2);
}

TEST_F(MainWindowTest, LoadTakesColoursAndDrawingOptionsFromTheStartFolder) {
    std::string text = "[COLORS]\r\n";
    for (int i = 0; i < kColorCount; ++i)
        text += std::to_string(i + 1) + ", " + std::to_string(2 * i) + ", " + std::to_string(250 - i) + "\r\n";
    text += "[DRAWING]\r\n 2 \r\n 2 \r\n";
    frmmirvak& w = Open(text);
    for (int i = 0; i < kColorCount; ++i) {
        const ColorTriple expected{static_cast<int16_t>(i + 1), static_cast<int16_t>(2 * i),
                                   static_cast<int16_t>(250 - i)};
        EXPECT_EQ(state.Colors[i], expected) << i;
    }
    EXPECT_FALSE(w.alldrawingmenu->isChecked());
    EXPECT_TRUE(w.frontdrawingmenu->isChecked());
    EXPECT_FALSE(w.aaonmenu->isChecked());
}

// The colour dialog's answer: cancel and pure black change nothing and write
// nothing; any other colour is split into R, G, B, rebuilds the scene and
// rewrites the file.
TEST_F(MainWindowTest, ColourItemsStoreTheChosenColourAndRewriteTheFile) {
    struct Case {
        const char* name;
        ColorIndex item;
        std::optional<int> answer;
        bool accepted;
        ColorTriple stored;
    };
    const Case cases[] = {
        {"cancel", NormalColor, std::nullopt, false, {}},
        {"black", NormalColor, 0, false, {}},
        {"dark red", NormalColor, ui::RGB(1, 0, 0), true, {1, 0, 0}},
        {"hitzone mesh", HitzoneMeshColor, ui::RGB(10, 20, 30), true, {10, 20, 30}},
        {"scale", RotationDegreeColor, ui::RGB(255, 128, 7), true, {255, 128, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(OptionsPath()));
        state = State();
        frmmirvak& w = Open();
        const auto before = state.Colors;
        dialogs.QueueColor(c.answer);
        w.ColorItems[c.item]->trigger();
        ASSERT_EQ(dialogs.History().back().Kind, "ChooseColor");
        if (!c.accepted) {
            EXPECT_EQ(state.Colors, before);
            EXPECT_EQ(sceneBuilds, 0);
            EXPECT_FALSE(QFile::exists(QString::fromStdString(OptionsPath())));
            continue;
        }
        auto expected = before;
        expected[c.item] = c.stored;
        EXPECT_EQ(state.Colors, expected);
        EXPECT_EQ(sceneBuilds, 1);
        EXPECT_EQ(ReadFile(OptionsPath()), OptionsFileText(w.CurrentOptions()));
        EXPECT_EQ(ReadOptions(Folder()).Colors[c.item], c.stored);
        EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    }
}

// The drawing items as a sequence: marks after each click, and the two last
// lines of the file each click rewrites.
TEST_F(MainWindowTest, DrawingItemsSetTheirMarksAndRewriteTheFile) {
    frmmirvak& w = Open();
    struct Step {
        QAction* frmmirvak::*item;
        bool all, front, aa;
        const char* tail;
    };
    const Step steps[] = {
        {&frmmirvak::alldrawingmenu, true, false, true, "[DRAWING]\r\n 1 \r\n 1 \r\n"},  // already checked
        {&frmmirvak::frontdrawingmenu, false, true, true, "[DRAWING]\r\n 2 \r\n 1 \r\n"},
        {&frmmirvak::frontdrawingmenu, false, true, true, "[DRAWING]\r\n 2 \r\n 1 \r\n"},
        {&frmmirvak::aaonmenu, false, true, false, "[DRAWING]\r\n 2 \r\n 2 \r\n"},
        {&frmmirvak::alldrawingmenu, true, false, false, "[DRAWING]\r\n 1 \r\n 2 \r\n"},
        {&frmmirvak::aaonmenu, true, false, true, "[DRAWING]\r\n 1 \r\n 1 \r\n"},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n);
        QFile::remove(QString::fromStdString(OptionsPath()));
        (w.*s.item)->trigger();
        EXPECT_EQ(w.alldrawingmenu->isChecked(), s.all);
        EXPECT_EQ(w.frontdrawingmenu->isChecked(), s.front);
        EXPECT_EQ(w.aaonmenu->isChecked(), s.aa);
        const std::string file = ReadFile(OptionsPath());
        ASSERT_GE(file.size(), std::string(s.tail).size());
        EXPECT_EQ(file.substr(file.size() - std::string(s.tail).size()), s.tail);
        EXPECT_EQ(sceneBuilds, ++n);
    }
}

TEST_F(MainWindowTest, FirstLayoutPlacesViewAndToolWindowsLaterOnesOnlyCentre) {
    frmmirvak& w = Open();
    w.LayoutWindows(0, 9000);  // no client area: nothing happens
    EXPECT_EQ(state.LayoutState, 0);

    const int W = 15360, H = 9000;
    w.LayoutWindows(W, H);
    EXPECT_EQ(state.LayoutState, 2);
    for (ToolWindowForm* tool : w.ToolWindows()) {
        EXPECT_EQ(tool->Left(), 0);
        EXPECT_EQ(tool->Top(), 0);
        EXPECT_NEAR(tool->Width(), 6915, ui::kTwipsPerPixel);
        EXPECT_NEAR(tool->Height(), H, ui::kTwipsPerPixel);
    }
    frmrenderscreen& view = *w.renderWindow;
    EXPECT_NEAR(view.Height(), H, ui::kTwipsPerPixel);
    EXPECT_NEAR(view.Width(), H / 1.2254, ui::kTwipsPerPixel);
    EXPECT_NEAR(view.Left() + view.Width(), W, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.errorlistWindow->Width(), 6915, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.statusbarWindow->Width(), W / 2, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.statusbarWindow->Height(), W / 8, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.dispbar->ButtonWidthTwips(dispbar_index::Placeholder), W - 12 * w.dispbar->ButtonWidthTwips(),
                ui::kTwipsPerPixel);

    // The user moves a tool window; a later resize leaves it and the view.
    w.textureWindow->Move(3000, 600, 5000, 4000);
    const int viewLeft = view.Left(), viewWidth = view.Width();
    const int W2 = 12000, H2 = 7000;
    w.LayoutWindows(W2, H2);
    EXPECT_NEAR(w.textureWindow->Left(), 3000, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.textureWindow->Width(), 5000, ui::kTwipsPerPixel);
    EXPECT_NEAR(w.geometryWindow->Height(), H, ui::kTwipsPerPixel);
    EXPECT_EQ(view.Left(), viewLeft);
    EXPECT_EQ(view.Width(), viewWidth);
    // The "Errors", "Processing" and "Assign to Mesh" windows are centred again.
    struct Centred {
        ui::Form* form;
        double width, height;
    };
    const Centred centred[] = {
        {w.errorlistWindow, W2 * 6915.0 / 15360.0, double(H2)},
        {w.statusbarWindow, W2 / 2.0, W2 / 8.0},
        {w.meshchoiceWindow, double(w.meshchoiceWindow->Width()), double(w.meshchoiceWindow->Height())},
    };
    for (const Centred& c : centred) {
        SCOPED_TRACE(c.form->objectName().toStdString());
        EXPECT_NEAR(c.form->Width(), c.width, ui::kTwipsPerPixel);
        EXPECT_NEAR(c.form->Height(), c.height, ui::kTwipsPerPixel);
        EXPECT_NEAR(c.form->Left() + c.form->Width() / 2.0, W2 / 2.0, ui::kTwipsPerPixel);
        EXPECT_NEAR(c.form->Top() + c.form->Height() / 2.0, H2 / 2.0, ui::kTwipsPerPixel);
    }
    EXPECT_NEAR(w.dispbar->ButtonWidthTwips(dispbar_index::Placeholder), W2 - 12 * w.dispbar->ButtonWidthTwips(),
                ui::kTwipsPerPixel);
}

// Closing asks only with unsaved changes; No keeps the program running.
TEST_F(MainWindowTest, ClosingAsksOnlyWithUnsavedChanges) {
    struct Case {
        int16_t modelChanged;
        std::optional<int> answer;
        bool asked;
        bool closes;
    };
    const Case cases[] = {
        {kNoUnsavedChanges, std::nullopt, false, true},
        {kUnsavedChanges, ui::vbNo, true, false},
        {kUnsavedChanges, ui::vbYes, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelChanged * 10 + c.answer.value_or(0));
        state = State();
        dialogs.ClearHistory();
        frmmirvak& w = Open();
        int unloaded = 0;
        QObject::connect(&w, &frmmirvak::Unloaded, [&unloaded] { ++unloaded; });
        w.show();
        state.ModelChanged = c.modelChanged;
        if (c.answer) dialogs.QueueMsgBox(*c.answer);
        EXPECT_EQ(w.close(), c.closes);
        EXPECT_EQ(unloaded, c.closes ? 1 : 0);
        EXPECT_EQ(w.isVisible(), !c.closes);
        EXPECT_EQ(state.ModelChanged, c.modelChanged);
        if (c.asked) {
            ASSERT_EQ(dialogs.History().size(), 1u);
            const auto& shown = dialogs.History()[0];
            EXPECT_EQ(shown.Kind, "MsgBox");
            EXPECT_EQ(shown.Prompt, "Changes to model were not saved.  Quit?");
            EXPECT_EQ(shown.Title, "Changes not saved");
            EXPECT_EQ(shown.Buttons, ui::vbYesNo);
        } else {
            EXPECT_TRUE(dialogs.History().empty());
        }
        window.reset();
    }
}

TEST_F(MainWindowTest, ConfirmUnsavedChangesEndsTheQuestionWithTheCallersWord) {
    state.ModelChanged = kUnsavedChanges;
    dialogs.QueueMsgBox(ui::vbNo);
    EXPECT_FALSE(ConfirmUnsavedChanges(state, "Continue?"));
    EXPECT_EQ(dialogs.MsgBoxPrompts().back(), "Changes to model were not saved.  Continue?");
    dialogs.QueueMsgBox(ui::vbYes);
    EXPECT_TRUE(ConfirmUnsavedChanges(state, "Continue?"));
}

TEST_F(MainWindowTest, HelpOpensTheHelpFileOfTheStartFolder) {
    frmmirvak& w = Open();
    w.helpmenu->trigger();
    ASSERT_FALSE(dialogs.History().empty());
    EXPECT_EQ(dialogs.History().back().Kind, "ShowHelp");
    EXPECT_EQ(dialogs.History().back().Prompt, Folder() + "/mirvak.hlp");
}

}  // namespace
}  // namespace mirvak
