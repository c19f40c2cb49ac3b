// The File menu's project commands in the editor's windows: new, save, open
// and merge with their effects on the model, captions, menus, toolbars,
// lists, counters and windows, and every failure path leaving all of it (and
// the files) exactly as it was.
#include <gtest/gtest.h>
#include <QAction>
#include <QWindow>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "command_states.h"
#include "core/file_test_util.h"
#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "core/texture_test_util.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "small_projects.h"
#include "support/allocation_failure.h"
#include "texture/gui/frmtexture.h"
#include "ui/file_list_box.h"
#include "util/memory_room.h"
#include "util/paths.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using namespace project_test;
using texture_test::SmallBitmap;

using small_projects::SmallModel;
using small_projects::WriteProject;

using guitest::Choice;

using guitest::Checks;
using guitest::Rows;

class ProjectCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<viewtest::ViewHarness>(false);
        start = harness->folder.path().toStdString();
    }
    // The harness, with its window and state, is released at the end of each test here rather than
    // when the fixture itself is destroyed.
    void TearDown() override { harness.reset(); }

    // Each shorthand reads through harness. They are valid only between SetUp and TearDown, and
    // after a test swaps the harness (as OpenKeepsNoListOfTheProjectBefore does) they reach the
    // new one.
    frmmirvak& Window() { return *harness->window; }
    State& S() { return harness->state; }
    ui::ScriptedDialogs& Dialogs() { return harness->dialogs; }
    frmgeometry& Geometry() { return *Window().geometryWindow; }
    frmtexture& TextureWindow() { return *Window().textureWindow; }
    // The refreshers' record of calls, as strings such as "MeshScreens(-1,0)". Tests clear it just
    // before a command so that only that command's calls are compared.
    std::vector<std::string>& Calls() { return harness->refreshers->calls; }
    // The title as the window shows it: the toolkit drops a "[*]" of the
    // title it is given (the window here is never shown: a window of the
    // toolkit's given the same title tells).
    std::string Caption() {
        QWidget shown;
        shown.setWindowTitle(Window().windowTitle());
        // winId() makes the native window, so windowHandle() below has a QWindow to read; without
        // it windowHandle() is null.
        shown.winId();
        // The QWindow's title is the one the toolkit passes on after handling the "[*]"
        // placeholder, so it shows what a user would read.
        return shown.windowHandle()->title().toStdString();
    }

    // The file choice is queued before the click, because the command takes its answer from the
    // dialogs' queue. When the model holds unsaved changes, the caller must first queue an answer
    // to the question that comes before the dialog, as FailedOpenLeavesEverythingAsItWas does.
    void Open(const std::string& path) {
        Dialogs().QueueOpenFile(Choice(path));
        kvzopenmenu_Click(Window());
    }
    // Merge goes through RunCommand with the item's name, while Open and New call the click
    // handlers directly.
    void Merge(const std::string& path) {
        Dialogs().QueueOpenFile(Choice(path));
        Window().RunCommand("kvzimportmenu");
    }
    // The name is queued for the input box that New asks; a nullopt answer elsewhere stands for a
    // cancelled box.
    void New(const std::string& name) {
        Dialogs().QueueInputBox(name);
        kvznewmenu_Click(Window());
    }

    // Everything a command may change, and every file under the start folder.
    struct Snapshot {
        std::vector<Mesh> meshes;
        std::vector<std::string> names;
        std::vector<Texture> textures;
        std::string caption, projectFolder;
        // The save-with-little-memory test's expected texts read this as 0 after a successful save
        // and -1 while changes are unsaved.
        int16_t changed = 0;
        PickCounters counters;
        Vector3 boundsMin, boundsMax, size;
        std::vector<std::string> meshRows, transRows, illumRows, bitmapRows;
        std::vector<bool> transChecks, illumChecks;
        int transIndex = -1, illumIndex = -1;
        // One entry per command item, in the order Commands() gives them, then propbar, then
        // dispbar. Two snapshots compare equal only if every item kept its enabled state.
        std::vector<bool> enabled;
        std::string toolWindow, selectionLevel;
        // FolderSnapshot maps each path below the folder to its content, a folder to "<folder>".
        // Because it covers the whole start folder, a change to any project written there shows.
        std::map<std::string, std::string> files;
    };
    // Records every piece of state a project command may touch, so that ExpectSame can prove a
    // refused or failed command left all of it as it was.
    Snapshot Take() {
        Snapshot s;
        s.meshes = S().Meshes;
        s.names = S().MeshNames;
        s.textures = S().Textures;
        // The caption is read through Caption(), so a native window is made each time a snapshot
        // is taken.
        s.caption = Caption();
        s.projectFolder = S().ProjectFolder;
        s.changed = S().ModelChanged;
        s.counters = PickCounters::Of(S());
        s.boundsMin = S().ModelBoundsMin;
        s.boundsMax = S().ModelBoundsMax;
        s.size = S().ModelSize;
        s.meshRows = Rows(*Geometry().meshlist);
        s.transRows = Rows(*TextureWindow().trans.texturelist);
        s.illumRows = Rows(*TextureWindow().illum.texturelist);
        s.bitmapRows = Rows(*Geometry().texturelist);
        s.transChecks = Checks(*TextureWindow().trans.texturelist);
        s.illumChecks = Checks(*TextureWindow().illum.texturelist);
        s.transIndex = TextureWindow().trans.texturelist->ListIndex();
        s.illumIndex = TextureWindow().illum.texturelist->ListIndex();
        frmmirvak& w = Window();
        // The loop follows Commands() order, which must stay the same between two snapshots for
        // the vectors to line up.
        for (const frmmirvak::CommandItem& command : w.Commands()) s.enabled.push_back(command.item->isEnabled());
        s.enabled.push_back(w.propbar->isEnabled());
        s.enabled.push_back(w.dispbar->isEnabled());
        s.toolWindow = S().ToolWindow.Text();
        s.selectionLevel = S().SelectionLevel.Text();
        s.files = FolderSnapshot(start);
        return s;
    }
    // Each field is compared in its own check, so a failure names the part that changed.
    void ExpectSame(const Snapshot& a, const Snapshot& b) {
        // Meshes and textures are compared with == inside EXPECT_TRUE, which prints no values on
        // failure.
        EXPECT_TRUE(a.meshes == b.meshes);
        EXPECT_EQ(a.names, b.names);
        EXPECT_TRUE(a.textures == b.textures);
        EXPECT_EQ(a.caption, b.caption);
        EXPECT_EQ(a.projectFolder, b.projectFolder);
        EXPECT_EQ(a.changed, b.changed);
        EXPECT_EQ(a.counters, b.counters);
        EXPECT_EQ(a.boundsMin, b.boundsMin);
        EXPECT_EQ(a.boundsMax, b.boundsMax);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.meshRows, b.meshRows);
        EXPECT_EQ(a.transRows, b.transRows);
        EXPECT_EQ(a.illumRows, b.illumRows);
        EXPECT_EQ(a.bitmapRows, b.bitmapRows);
        EXPECT_EQ(a.transChecks, b.transChecks);
        EXPECT_EQ(a.illumChecks, b.illumChecks);
        EXPECT_EQ(a.transIndex, b.transIndex);
        EXPECT_EQ(a.illumIndex, b.illumIndex);
        EXPECT_EQ(a.enabled, b.enabled);
        EXPECT_EQ(a.toolWindow, b.toolWindow);
        EXPECT_EQ(a.selectionLevel, b.selectionLevel);
        // The sizes are compared first, so a differing file count is reported in numbers; the
        // whole map is then compared with EXPECT_TRUE, which prints no file contents.
        EXPECT_EQ(a.files.size(), b.files.size());
        EXPECT_TRUE(a.files == b.files);
    }

    // A project of two meshes and three textures opened and then edited.
    std::string OpenStartProject() {
        // The project is written under start/first, two meshes named with prefix "f", three
        // textures; later tests rely on the prefix, e.g. f1.bmp in
        // FailedMergeLeavesEverythingAsItWas.
        const std::string path = WriteProject(start + "/first", SmallModel(2, 3, "f"));
        Open(path);
        EXPECT_EQ(S().MeshCount(), 2);
        // Marked unsaved, so the next New or Open first asks "Changes to model were not saved.
        // Continue?"; tests that want no question set kNoUnsavedChanges again.
        S().ModelChanged = kUnsavedChanges;
        // Row 1 is made current and selected, so the list holds a state that a command could
        // disturb.
        Geometry().meshlist->SetListIndex(1);
        Geometry().meshlist->SetSelected(1, true);
        return path;
    }

    // A unique_ptr, so a test can replace the harness with one whose window is shown.
    std::unique_ptr<viewtest::ViewHarness> harness;
    std::string start;
};

// ------------------------------------------------------------------ new

TEST_F(ProjectCommandsTest, NewMakesTheFolderAndTheWaitingState) {
    // Starting from an open, edited project means New must clear a full model, lists and counters.
    OpenStartProject();
    // With no unsaved changes New asks only for the name, so no message-box answer is queued.
    S().ModelChanged = kNoUnsavedChanges;
    S().CurrentLOD = "low";
    // Every tool window is shown first, so the check further down proves New hides each of them.
    for (ToolWindowForm* tool : Window().ToolWindows()) tool->Show();
    // Open's refresher calls are cleared, leaving only New's to compare.
    Calls().clear();
    New("xwing");

    EXPECT_TRUE(fs::is_directory(start + "/xwing"));
    // The new folder is empty: New writes no project file, that is left to the save command.
    EXPECT_TRUE(FolderSnapshot(start + "/xwing").empty());
    EXPECT_EQ(S().ProjectFolder, start + "/xwing");
    EXPECT_EQ(S().ProjectFolderName(), "xwing");
    EXPECT_EQ(Caption(), "Mirvak v1.1 <xwing.kvz>");
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    EXPECT_EQ(PickCounters::Of(S()), PickCounters{});
    EXPECT_TRUE(S().Meshes.empty());
    EXPECT_TRUE(S().MeshNames.empty());
    EXPECT_TRUE(S().Textures.empty());
    EXPECT_EQ(S().ModelSize, Vector3{});
    EXPECT_EQ(S().ModelBoundsMax, Vector3{});
    EXPECT_EQ(Geometry().meshlist->ListCount(), 0);
    EXPECT_EQ(TextureWindow().trans.texturelist->ListCount(), 0);
    EXPECT_EQ(TextureWindow().illum.texturelist->ListCount(), 0);
    // The bitmap list now looks into the new folder, which holds no bitmaps yet.
    EXPECT_EQ(Geometry().texturelist->Path(), start + "/xwing");
    // Refreshers at LOD 0 whatever CurrentLOD says.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}));
    EXPECT_EQ(S().ToolWindow.Text(), "geometry");
    EXPECT_EQ(S().GeometryPanel.Text(), "geometry");
    EXPECT_EQ(S().SelectionLevel.Text(), "mesh");
    for (ToolWindowForm* tool : Window().ToolWindows()) EXPECT_FALSE(tool->Shown());
    frmmirvak& w = Window();
    EXPECT_FALSE(w.propbar->isEnabled());
    EXPECT_FALSE(w.dispbar->isEnabled());
    guitest::ExpectCommandItemsAsAt(w, guitest::Moment::AfterNew);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    ASSERT_FALSE(Dialogs().History().empty());
    // The last dialog shown is the input box that asked for the name; with no unsaved changes no
    // question came before it.
    const auto& asked = Dialogs().History().back();
    EXPECT_EQ(asked.Kind, "InputBox");
    EXPECT_EQ(asked.Prompt, "Name new project");
    EXPECT_EQ(asked.Title, "New Project");
    EXPECT_EQ(asked.Default, "");
}

TEST_F(ProjectCommandsTest, NewOverExistingFolder) {
    OpenStartProject();
    S().ModelChanged = kNoUnsavedChanges;
    const std::string old = start + "/old";
    WriteProject(old, SmallModel(1, 2, "o"));
    // A subfolder with a file in it, to show that overwriting removes the folder's files but keeps
    // its subfolders.
    fs::create_directory(old + "/sub");
    WriteText(old + "/sub/keep.txt", "keep");

    // Cancel: every file is there and the open project stays.
    const Snapshot before = Take();
    // Cancel on "Overwrite?" must leave the folder and the open project untouched.
    Dialogs().QueueMsgBox(ui::vbCancel);
    New("old");
    ExpectSame(Take(), before);
    EXPECT_EQ(Dialogs().MsgBoxPrompts().back(), "The folder 'old' already exists.  Overwrite?");
    EXPECT_EQ(Dialogs().History().back().Title, "Folder Overwrite");
    EXPECT_EQ(Dialogs().History().back().Buttons, ui::vbOKCancel);

    // OK: the files go, the subfolder stays.
    Dialogs().QueueMsgBox(ui::vbOK);
    // OK: old becomes the project folder and its project file and bitmaps are removed.
    New("old");
    EXPECT_EQ(FolderSnapshot(old), (std::map<std::string, std::string>{{"sub", "<folder>"}, {"sub/keep.txt", "keep"}}));
    EXPECT_EQ(S().ProjectFolder, old);
    EXPECT_EQ(Caption(), "Mirvak v1.1 <old.kvz>");
}

TEST_F(ProjectCommandsTest, NewRefusalsChangeNothing) {
    OpenStartProject();
    // A plain file named afile, so that a name clashing with an existing file is refused.
    WriteText(start + "/afile", "x");
    struct Case {
        const char* what;
        // nullopt stands for a cancelled input box, "" for an empty answer.
        std::optional<std::string> answer;
        // Whether a second message explains the refusal: a cancelled or empty name gives none,
        // every other refused name gives one.
        bool message;
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, false},
        {"empty", "", false},
        {"dots", "..", true},
        {"a path", "a/b", true},
        {"backslash", "a\\b", true},
        {"a drive", "c:", true},
        {"a file's name", "afile", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Since each refusal changes nothing, a new snapshot per case still starts from the same
        // state.
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        // OpenStartProject left the model unsaved, so the question is asked first and Yes lets the
        // command go on to the name.
        Dialogs().QueueMsgBox(ui::vbYes);  // the unsaved-changes question
        Dialogs().QueueInputBox(c.answer);
        kvznewmenu_Click(Window());
        ExpectSame(Take(), before);
        const auto prompts = Dialogs().MsgBoxPrompts();
        // The question alone, or the question and a refusal: e.g. "dots" ends with 2 prompts,
        // "empty" with 1.
        ASSERT_EQ(prompts.size(), c.message ? 2u : 1u);
        EXPECT_EQ(prompts[0], "Changes to model were not saved.  Continue?");
    }
    // No on the question: not even the name is asked.
    const Snapshot before = Take();
    Dialogs().ClearHistory();
    // No on the question stops the command at once, so History holds the question and nothing
    // else.
    Dialogs().QueueMsgBox(ui::vbNo);
    kvznewmenu_Click(Window());
    ExpectSame(Take(), before);
    EXPECT_EQ(Dialogs().History().size(), 1u);
}

// A text made of count copies of piece, then tail.
std::string Repeated(std::string_view piece, size_t count, std::string_view tail = "") {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += piece;
    return out += tail;
}

// Names at and around the longest one whose files the project can write:
// its OPT files add nine bytes to the name ("(xvt).opt"), so of a file
// name's 255 bytes the project name keeps 246, counted in bytes, whatever
// the letters; in a folder deep enough, the path limit (4095 bytes) bites
// first. An accepted name saves and exports there; a refused one makes
// nothing, says why and how long a name may be.
TEST_F(ProjectCommandsTest, NewRefusesANameTooLongForTheProjectsFiles) {
    // The expected limits in the table follow from these two values: 255 - 9 gives 246, and a path
    // of at most 4095 bytes plus its ending zero gives 100 deep down; on other file systems the
    // test is skipped.
    if (::pathconf(start.c_str(), _PC_NAME_MAX) != 255 || ::pathconf(start.c_str(), _PC_PATH_MAX) != 4096)
        GTEST_SKIP() << "the table is for a file system of names of at most 255 bytes and paths of 4096";
    // A start folder whose real path has 3884 bytes: a name of n bytes makes
    // the path start/name/name(xvt).opt of 3884 + 2n + 11 bytes.
    std::string deep = fs::canonical(start).string();
    // The real path must be short enough for the loop to pad it out to 3884 bytes.
    ASSERT_LT(deep.size(), 3000u);
    while (deep.size() < 3884) deep += "/" + std::string(std::min<size_t>(200, 3884 - deep.size() - 1), 'd');
    ASSERT_EQ(deep.size(), 3884u);
    // create_directories makes the whole chain of padding folders at once.
    fs::create_directories(deep);

    OpenStartProject();
    const struct {
        const char* what;
        std::string name;
        bool deep;        // in the deep start folder
        int32_t longest;  // 0 when the name is taken, else the most bytes a name may have
    } cases[] = {
        {"252", std::string(252, 'c'), false, 246},
        {"247: the OPT files' names would have 256 bytes", std::string(247, 'a'), false, 246},
        {"251: the project file fits, the OPT files do not", std::string(251, 'b'), false, 246},
        {"246 ASCII bytes", std::string(246, 'a'), false, 0},
        {"255: the folder alone would fit", std::string(255, 'e'), false, 246},
        {"256", std::string(256, 'f'), false, 246},
        {"123 two-byte letters", Repeated("\u00e9", 123), false, 0},
        {"124 two-byte letters", Repeated("\u00e9", 124), false, 246},
        {"82 three-byte letters", Repeated("\u20ac", 82), false, 0},
        {"83 three-byte letters", Repeated("\u20ac", 83), false, 246},
        {"a three-byte letter ending at byte 246", Repeated("g", 243, "\u20ac"), false, 0},
        {"a three-byte letter across byte 246", Repeated("g", 244, "\u20ac"), false, 246},
        {"61 four-byte letters and two ASCII", Repeated("\U0001F680", 61, "hh"), false, 0},
        {"61 four-byte letters and three ASCII", Repeated("\U0001F680", 61, "hhh"), false, 246},
        {"a letter cut by the message's quote", "i" + Repeated("\u00e9", 130), false, 246},
        {"100 bytes deep down", std::string(100, 'j'), true, 0},
        {"101 bytes deep down: the paths would have 4097 bytes", std::string(101, 'k'), true, 100},
        {"50 two-byte letters deep down", Repeated("\u00e9", 50), true, 0},
        {"a two-byte letter across the deep limit", Repeated("l", 99, "\u00e9"), true, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New makes its folder under S().StartFolder, so each case picks the deep folder or the
        // plain one here.
        S().StartFolder = c.deep ? deep : start;
        // Each accepted case leaves a project open; setting the flag again keeps the
        // unsaved-changes question from being asked.
        S().ModelChanged = kNoUnsavedChanges;
        const std::string folder = S().StartFolder + "/" + c.name;
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        New(c.name);
        // An accepted name must also save and export both OPT files, showing the limit is not
        // stricter than the file system.
        if (c.longest == 0) {
            EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
            ASSERT_TRUE(fs::is_directory(folder));
            EXPECT_EQ(Caption(), "Mirvak v1.1 <" + c.name + ".kvz>");
            savekvzmenu_Click(Window());
            EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
            EXPECT_TRUE(fs::is_regular_file(folder + "/" + c.name + ".kvz"));
            for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
                EXPECT_EQ(ExportOpt(S(), game), "");
                EXPECT_TRUE(fs::is_regular_file(OptFilePath(S(), game)));
            }
            // An accepted case has changed the project, which is why every case takes its own
            // snapshot first.
            continue;
        }
        ExpectSame(Take(), before);
        std::error_code missing;  // a name of 256 bytes cannot even be looked up
        EXPECT_FALSE(fs::exists(folder, missing));
        const auto prompts = Dialogs().MsgBoxPrompts();
        EXPECT_EQ(prompts.size(), 1u);
        if (prompts.empty()) continue;
        // The message is a UTF-8 std::string; decoding it to QString and back replaces any byte
        // sequence cut in the middle of a letter, so the equality checked below holds only if no
        // letter was split.
        const std::string& message = prompts[0];
        EXPECT_EQ(Dialogs().History().back().Title, "New Project");
        EXPECT_NE(message.find("is too long to name a project"), std::string::npos) << message;
        const std::string advice = "Give a name of at most " + FormatValue(c.longest) + " bytes.";
        EXPECT_TRUE(message.ends_with(advice)) << message;
        // Every letter of the name shows whole, also where the quote cuts it short.
        EXPECT_EQ(QString::fromStdString(message).toStdString(), message);
    }
}

// ------------------------------------------------------------------ save

TEST_F(ProjectCommandsTest, SaveWritesTheFolderNamedFileAndMarksClean) {
    // A name with a space and a dot: the file is named after the whole folder name, giving "my
    // ship.b.kvz" with no extension stripped.
    New("my ship.b");
    // Only the model's meshes, names and textures are copied in; the project folder stays the one
    // New made.
    State model = SmallModel(3, 2);
    S().Meshes = model.Meshes;
    S().MeshNames = model.MeshNames;
    S().Textures = model.Textures;
    S().ModelChanged = kUnsavedChanges;
    savekvzmenu_Click(Window());
    const std::string path = start + "/my ship.b/my ship.b.kvz";
    std::string expected;
    // The expected text comes from the same formatter on the same state, so the file must match it
    // byte for byte.
    ASSERT_EQ(FormatProjectFile(S(), expected), "");
    EXPECT_EQ(ReadText(path), expected);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    // One beep marks a successful save; the failure cases expect none.
    EXPECT_EQ(Dialogs().BeepCount(), 1);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    // A smaller model replaces the file whole.
    S().Meshes.resize(1);
    S().MeshNames.resize(1);
    savekvzmenu_Click(Window());
    ASSERT_EQ(FormatProjectFile(S(), expected), "");
    EXPECT_EQ(ReadText(path), expected);
    EXPECT_EQ(FolderSnapshot(start + "/my ship.b").size(), 1u);
}

TEST_F(ProjectCommandsTest, FailedSaveKeepsFlagFileAndSaysWhy) {
    const std::string path = OpenStartProject();
    // The file as it was before any spoiling; after each case's mend it must read the same, so no
    // failed save touched it.
    const std::string good = ReadText(path);
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* reason;
    };
    // Taken before the cases, since the third one renames the folder away.
    const std::string folder = S().ProjectFolder;
    const Case cases[] = {
        {"a mesh name with a line break", [&] { S().MeshNames[1] = "two\nlines"; },
         [&] { S().MeshNames[1] = "MESH, 2"; }, "The name of mesh 2 holds a line break"},
        {"the file's place is taken by a folder",
         [&] {
             // The file is moved aside and a folder put in its place, so the save cannot replace
             // it.
             fs::rename(path, path + ".away");
             fs::create_directory(path);
         },
         [&] {
             fs::remove(path);
             fs::rename(path + ".away", path);
         },
         "Cannot replace"},
        {"the folder is gone", [&] { fs::rename(folder, folder + ".gone"); },
         [&] { fs::rename(folder + ".gone", folder); }, "Cannot create"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        // Taken after spoiling, so the spoiled files are part of what must stay.
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        savekvzmenu_Click(Window());
        ExpectSame(Take(), before);
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
        EXPECT_EQ(Dialogs().BeepCount(), 0);
        const auto prompts = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        // The message quotes the full path of the file it meant to write.
        EXPECT_NE(prompts[0].find("The project was not saved to \"" + path + "\"."), std::string::npos) << prompts[0];
        EXPECT_NE(prompts[0].find(c.reason), std::string::npos) << prompts[0];
        c.mend();
        EXPECT_EQ(ReadText(path), good);
    }
}

// Save with little memory to spare: with 64 MB, a model of 300,000 faces
// (a file of some 140 MB) is saved whole and marked saved; with the memory
// all but used, the save says so and leaves the old file and the mark. (In
// a process of its own, whose memory is limited; the model and its text
// made whole, to compare with, are made there first.)
TEST_F(ProjectCommandsTest, SaveWithLittleMemoryWritesTheFileOrSaysSo) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    const struct {
        const char* what;
        size_t faces;
        bool memoryTaken;
        // EXPECT_EXIT matches this as a regular expression against what the child process writes
        // to stderr, hence the escaped dots and the [^\"]* standing for the start folder.
        std::string told;
    } cases[] = {
        {"64 MB to spare", 300000, false, "no message, written whole, marked 0, 1 beep"},
        {"the memory all but used", 20000, true,
         "The project was not saved to \"[^\"]*/big/big\\.kvz\"\\.\n\nThere is not enough memory to write the "
         "project file\\.  Close other programs, then save again\\., the old file, marked -1, 0 beeps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        file_test::FreshProcessDeathTests fresh;
        // The block runs in a child process; its model, memory limit and files do not reach this
        // process, and the child removes start/big before it ends.
        EXPECT_EXIT(
            {
                New("big");
                const std::string path = start + "/big/big.kvz";
                WriteText(path, "old file");
                FillManyFaceModel(S(), c.faces);
                S().ModelChanged = kUnsavedChanges;
                std::string whole;
                if (!FormatProjectFile(S(), whole).empty()) file_test::ExitTelling("refused");
                const std::string expected = file_test::SizeAndHash(whole);
                whole = std::string();
                Dialogs().ClearHistory();
                if (!file_test::LimitMemoryTo(uint64_t{64} << 20)) file_test::ExitTelling("no limit");
                {
                    std::optional<file_test::MemoryTaken> taken;
                    if (c.memoryTaken) taken.emplace(64 << 10);
                    savekvzmenu_Click(Window());
                }
                const auto prompts = Dialogs().MsgBoxPrompts();
                const std::string written = file_test::SizeAndHashOfFile(path);
                const std::string file = written == expected                             ? "written whole"
                                         : written == file_test::SizeAndHash("old file") ? "the old file"
                                                                                         : written;
                fs::remove_all(start + "/big");
                file_test::ExitTelling((prompts.empty() ? "no message" : prompts.back()) + ", " + file + ", marked " +
                                       std::to_string(S().ModelChanged) + ", " + std::to_string(Dialogs().BeepCount()) +
                                       (Dialogs().BeepCount() == 1 ? " beep" : " beeps"));
            },
            ::testing::ExitedWithCode(0), c.told);
    }
}

// Save with each of its allocations failing in turn, the message's and the
// window's included: the file is written and marked saved, or the old file
// stays with the unsaved mark, and the save says in its own words that
// memory is wanting; no std::bad_alloc leaves the command.
TEST_F(ProjectCommandsTest, SaveAtEveryFailedAllocationWritesOrRefusesInItsOwnWords) {
    New("ship");
    const std::string folder = start + "/ship", path = folder + "/ship.kvz";
    const State model = SmallModel(3, 2);
    S().Meshes = model.Meshes;
    S().MeshNames = model.MeshNames;
    S().Textures = model.Textures;
    std::string whole;
    ASSERT_EQ(FormatProjectFile(S(), whole), "");
    // Counts of runs that ended with the file written and with the save refused.
    int written = 0, refused = 0;
    // Runs the save once for each allocation, that one failing. The first lambda writes "old file"
    // and marks the model unsaved before every run, the second saves, the third checks the
    // outcome.
    testalloc::AtEveryAllocation(
        [&] {
            WriteText(path, "old file");
            S().ModelChanged = kUnsavedChanges;
            Dialogs().ClearHistory();
        },
        [&] { savekvzmenu_Click(Window()); },
        [&](bool completed) {
            // completed true means no exception left the command.
            EXPECT_TRUE(completed);
            const std::vector<std::string> prompts = Dialogs().MsgBoxPrompts();
            // Written runs and refused runs must each be consistent in file, mark and message.
            if (ReadText(path) == whole) {
                ++written;
                EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
                EXPECT_TRUE(prompts.empty());
            } else {
                ++refused;
                EXPECT_EQ(ReadText(path), "old file");
                EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
                ASSERT_EQ(prompts.size(), 1u);
                EXPECT_NE(prompts[0].find("There is not enough memory to write the project file.  Close other "
                                          "programs, then save again."),
                          std::string::npos)
                    << prompts[0];
            }
            // Either way only ship.kvz is in the folder: no temporary file is left behind.
            EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
        });
    // Exactly one run ends with the file written, so every run that ended otherwise refused in its
    // own words.
    EXPECT_EQ(written, 1);
    // More than ten allocations lie on the save's path.
    EXPECT_GT(refused, 10);
}

// The merge into a new project with each of its allocations failing in
// turn (armed around the command alone): the model, the menus and the
// project folder as they were, or the merge whole. A want of memory in the
// steps after the append took the model back but left the copied bitmaps
// in the folder.
TEST_F(ProjectCommandsTest, MergeAtEveryAllocationIsWholeOrNothing) {
    New("fresh");
    const std::string folder = start + "/fresh";
    const std::string other = WriteProject(start + "/other", SmallModel(2, 2));
    // Brings the fresh project back to its empty state before every run: the copied bitmaps t0.bmp
    // and t1.bmp removed, model, counters and lists cleared, model commands disabled, and the file
    // choice queued again.
    const auto setup = [&] {
        for (const char* name : {"t0.bmp", "t1.bmp"}) fs::remove(folder + "/" + name);
        S().Meshes.clear();
        S().MeshNames.clear();
        S().Textures.clear();
        S().ResetPickCounters();
        S().ModelChanged = kNoUnsavedChanges;
        Geometry().meshlist->Clear();
        for (ui::ListBox* list : {TextureWindow().trans.texturelist, TextureWindow().illum.texturelist}) list->Clear();
        Window().DisableModelCommands();
        Dialogs().ClearHistory();
        Dialogs().QueueOpenFile(Choice(other));
    };
    // The model's snapshot together with the project folder's files.
    const auto outcome = [&] {
        return model_snapshot::Outcome{model_snapshot::SnapshotOf(S()), FolderSnapshot(folder)};
    };
    setup();
    const model_snapshot::Outcome unchanged = outcome();
    // A run with no allocation failing gives the merged outcome to compare with.
    Window().RunCommand("kvzimportmenu");
    const model_snapshot::Outcome merged = outcome();
    ASSERT_EQ(S().MeshCount(), 2);
    // The merge must change the folder, or matching its files would prove nothing about the
    // bitmaps.
    ASSERT_NE(unchanged.Files, merged.Files);
    size_t run = 0;
    const size_t runs = testalloc::AtEveryAllocation(
        setup, [&] { Window().RunCommand("kvzimportmenu"); },
        [&](bool completed) {
            const model_snapshot::Outcome now = outcome();
            // Every run ends at one of the two outcomes, nothing between.
            EXPECT_TRUE(now == unchanged || now == merged)
                << "allocation " << run << (completed ? ", completed" : ", failed") << ": model as before "
                << (now.Model == unchanged.Model) << ", files as before " << (now.Files == unchanged.Files);
            // Saving is enabled exactly when the merge went through; setup disabled it before each
            // run.
            EXPECT_EQ(Window().Item("savekvzmenu")->isEnabled(), now == merged) << "allocation " << run;
            ++run;
        });
    // More than a hundred allocations lie on the merge's path.
    EXPECT_GT(runs, 100u);
}

// ------------------------------------------------------------------ open

// The view keeps the lists of the render mode it left, for a toggle back;
// open lets go of them with the project they drew: after it the view keeps
// what a first build of the new model keeps.
TEST_F(ProjectCommandsTest, OpenKeepsNoListOfTheProjectBefore) {
    // The fixture's harness is swapped for a shown one, and start read again since the new harness
    // has its own folder.
    harness.reset();
    harness = std::make_unique<viewtest::ViewHarness>(true);  // shown: the view compiles lists
    start = harness->folder.path().toStdString();
    const std::string first = WriteProject(start + "/first", SmallModel(6, 2, "f"));
    const std::string second = WriteProject(start + "/second", SmallModel(2, 2, "s"));
    Open(first);
    CXXX& view = *harness->controller;
    // A scene built in texture mode and then in wire mode, so the view keeps the lists of both.
    S().RenderMode = kTextureRender;
    view.CreateCall();
    S().RenderMode = kWireRender;
    view.CreateCall();
    const size_t bothModes = view.SceneListsKept();
    Open(second);
    const size_t afterOpen = view.SceneListsKept();
    // Dropping the lists and building once gives what a first build of the second model keeps;
    // afterOpen must be the same count.
    view.DropSceneLists();
    view.CreateCall();
    EXPECT_EQ(afterOpen, view.SceneListsKept());
    EXPECT_LT(afterOpen, bothModes);
}

TEST_F(ProjectCommandsTest, OpenLoadsTheModelAndTheWorkingState) {
    State sample;
    FillSampleModel(sample);
    // The file's name differs from its folder's: the caption shows the file's name, while saving
    // writes ship.kvz beside it.
    const std::string path = WriteProject(start + "/ship", sample, "other name.kvz");
    // Unlike New, open's refreshers follow CurrentLOD: "low" here gives the 1 in
    // MeshScreens(-1,1), where the open in NewAndOpenSetTheModesAndEndOnce, with CurrentLOD left
    // alone, gives 0.
    S().CurrentLOD = "low";
    Open(path);

    EXPECT_EQ(Caption(), "Mirvak v1.1 <other name.kvz>");
    EXPECT_EQ(S().ProjectFolder, start + "/ship");
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    EXPECT_EQ(S().MeshNames, sample.MeshNames);
    ASSERT_EQ(S().MeshCount(), 1);
    // The records as read, then bounds and rounding.
    State expected = sample;
    UpdateModelBounds(expected);
    RoundModel(expected.Meshes);
    EXPECT_TRUE(S().Meshes == expected.Meshes);
    EXPECT_EQ(S().ModelBoundsMax, (Vector3{10, 20, 0}));
    EXPECT_EQ(PickCounters::Of(S()), (PickCounters{1001, 2001, 20004}));
    ASSERT_EQ(S().TextureCount(), 1);
    ASSERT_TRUE(S().Textures[0].Picture);
    EXPECT_EQ(S().Textures[0].Picture->Pixels, (std::vector<uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(S().Textures[0].TransparencyEntries, sample.Textures[0].TransparencyEntries);

    EXPECT_EQ(Rows(*Geometry().meshlist), (std::vector<std::string>{"MESH 1"}));
    // After open no mesh row is current or selected.
    EXPECT_EQ(Geometry().meshlist->ListIndex(), -1);
    EXPECT_EQ(Geometry().meshlist->SelCount(), 0);
    EXPECT_EQ(Rows(*TextureWindow().trans.texturelist), (std::vector<std::string>{"TEX00000"}));
    EXPECT_EQ(Rows(*TextureWindow().illum.texturelist), (std::vector<std::string>{"TEX00000"}));
    // Row 0 of both lists is current and ticked in any case.
    EXPECT_EQ(TextureWindow().trans.texturelist->ListIndex(), 0);
    EXPECT_EQ(TextureWindow().illum.texturelist->ListIndex(), 0);
    EXPECT_TRUE(TextureWindow().trans.texturelist->Checked(0));
    EXPECT_TRUE(TextureWindow().illum.texturelist->Checked(0));
    EXPECT_EQ(Geometry().texturelist->Path(), start + "/ship");
    EXPECT_EQ(Rows(*Geometry().texturelist), (std::vector<std::string>{"default.bmp"}));

    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"MeshScreens(-1,1)", "FaceScreens(-1,1,-1)", "VertexScreens(-1,1,-1,-1)",
                                        "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "TextureScreens(0)"}));
    EXPECT_EQ(S().ToolWindow.Text(), "geometry");
    EXPECT_EQ(S().GeometryPanel.Text(), "geometry");
    EXPECT_EQ(S().SelectionLevel.Text(), "mesh");
    EXPECT_TRUE(Window().geometryWindow->Shown());
    frmmirvak& w = Window();
    EXPECT_TRUE(w.propbar->isEnabled());
    EXPECT_TRUE(w.dispbar->isEnabled());
    guitest::ExpectCommandItemsAsAt(w, guitest::Moment::AfterOpen);
    const auto& dialog = Dialogs().History().front();
    EXPECT_EQ(dialog.Kind, "OpenFile");
    EXPECT_EQ(dialog.File.Title, "open .KVZ file");
    EXPECT_EQ(dialog.File.Filter, "KVZ file (*.kvz)|*.kvz");
    EXPECT_EQ(dialog.File.DefaultExt, "*.kvz");
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());

    // Saving writes the folder's name beside the file that was opened.
    savekvzmenu_Click(Window());
    // Both files now hold the sample text: ship.kvz is new, and the opened file has not changed.
    EXPECT_EQ(ReadText(start + "/ship/ship.kvz"), SampleText());
    EXPECT_EQ(ReadText(path), SampleText());
}

// A name holding what the toolkit reads as its unsaved-changes mark shows
// as it is in the caption, after new and after open.
// Opening a project removes from its folder the temporary files that saves
// killed before their rename left there, and those alone.
TEST_F(ProjectCommandsTest, OpenRemovesWhatKilledSavesLeft) {
    State sample;
    FillSampleModel(sample);
    const std::string folder = start + "/ship";
    const std::string path = WriteProject(folder, sample);
    // Temporary names carry a process id; one of a process that has ended marks a killed save.
    const pid_t ended = file_test::EndedProcessId();
    ASSERT_GT(ended, 0);
    // Process 1 is running on any Unix system, so its file stands for a save still going on and
    // must stay.
    const std::string killed = file_test::TemporaryName(ended, 4), running = file_test::TemporaryName(1, 4);
    WriteText(folder + "/" + killed, "half a project");
    WriteText(folder + "/" + running, "half a project");
    std::map<std::string, std::string> expected = FolderSnapshot(folder);
    // After the open the folder must hold everything but the killed save's file.
    expected.erase(killed);

    Open(path);
    EXPECT_EQ(S().ProjectFolder, folder);
    EXPECT_EQ(FolderSnapshot(folder), expected);
}

TEST_F(ProjectCommandsTest, TheCaptionShowsTheProjectNameAsItIs) {
    // The placeholder is part of the folder name here; Caption() shows what a real window would
    // display, so these checks fail if the toolkit swallows the "[*]".
    New("x[*]y");
    EXPECT_EQ(Caption(), "Mirvak v1.1 <x[*]y.kvz>");
    State sample;
    FillSampleModel(sample);
    for (const std::string name : {"a[*]b.kvz", "[*][*]c.kvz", "[[*]]d.kvz"}) {
        // Each name rewrites the project under start/ship with a new file name and opens it.
        Open(WriteProject(start + "/ship", sample, name));
        EXPECT_EQ(Caption(), "Mirvak v1.1 <" + name + ">");
    }
}

TEST_F(ProjectCommandsTest, SavedModelOpensAsItWas) {
    New("gen");
    ASSERT_EQ(
        GenerateProject(S(), {.meshCount = 3, .faceCount = 600, .textureCount = 5}, {.folder = S().ProjectFolder}), "");
    // Rounded before saving, so the values saved are the ones an open gives back (open rounds the
    // records it reads).
    RoundModel(S().Meshes);
    // A hidden mesh and selection marks; the file does not keep them, so after open every mesh is
    // visible and nothing selected.
    S().Meshes[1].Visible = 0;
    S().Meshes[2].LODs[0].Selected = -1;
    S().Meshes[2].LODs[0].Faces[3].Selected = -1;
    S().ModelChanged = kUnsavedChanges;
    savekvzmenu_Click(Window());
    ASSERT_EQ(S().ModelChanged, kNoUnsavedChanges);
    const std::string saved = ReadText(start + "/gen/gen.kvz");

    Open(start + "/gen/gen.kvz");
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    std::string again;
    ASSERT_EQ(FormatProjectFile(S(), again), "");
    // Formatting the opened state gives back the saved text byte for byte.
    EXPECT_EQ(again, saved);
    EXPECT_EQ(S().MeshCount(), 3);
    for (const Mesh& mesh : S().Meshes) {
        EXPECT_EQ(mesh.Visible, 1);
        for (const MeshLOD& lod : mesh.LODs) {
            EXPECT_EQ(lod.Selected, 0);
            for (const Face& face : lod.Faces) EXPECT_EQ(face.Selected, 0);
        }
    }
    // Pick names start again at 1001 for the first LOD of an opened model.
    EXPECT_EQ(S().Meshes[0].LODs[0].PickName, 1001);
    EXPECT_EQ(Rows(*TextureWindow().trans.texturelist).size(), 5u);
    EXPECT_EQ(Checks(*TextureWindow().trans.texturelist), (std::vector<bool>{true, false, false, true, false}));
    EXPECT_EQ(Checks(*TextureWindow().illum.texturelist), (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(ProjectCommandsTest, FailedOpenLeavesEverythingAsItWas) {
    OpenStartProject();
    const std::string bad = start + "/bad";
    fs::create_directory(bad);
    State sample;
    FillSampleModel(sample);
    const std::string good = WriteProject(start + "/good", sample);
    const auto lines = Lines(SampleText());
    auto withLine = [&](size_t index, const std::string& text) {
        auto copy = lines;
        copy[index] = text;
        return JoinCrlf(copy);
    };
    // The first count lines; head(3) keeps the header alone.
    auto head = [&](size_t count) {
        return JoinCrlf(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(count)));
    };
    // Marking the file v1.00 sends it through conversion on opening.
    auto older = [&](std::vector<std::string> copy) {
        copy[0] = "v1.00";
        return JoinCrlf(copy);
    };
    struct Case {
        const char* what;
        std::string text;     // written to bad/bad.kvz (no bitmap there)
        const char* message;  // a part of the message
    };
    const Case cases[] = {
        {"cut after the header", head(3), "line 2: the mesh count 1 is more than the rest of the file can hold"},
        {"cut inside a face", head(38), "line 39: the file ends before a texture name"},
        {"cut so early the face count cannot be right", head(30),
         "line 21: the face count 1 is more than the rest of the file can hold"},
        {"cut before the textures", head(50), "line 51: the file ends before a texture file name"},
        {"count not a number", withLine(20, "many"), "line 21: the face count \"many\" is not a whole number"},
        {"missing bitmap", SampleText(), "line 51: the bitmap \"default.bmp\" named there cannot be read"},
        {"texture outside the folder", withLine(50, "../good/default.bmp"), "line 51: the texture file name"},
        {"older file with a missing bitmap", older(lines), "line 51: the bitmap \"default.bmp\""},
        {"older file that does not convert", older(std::vector<std::string>(lines.begin(), lines.begin() + 40)),
         "Cannot convert the older project file"},
        {"not a project file", "hello\r\n", "line 1: the mesh count \"hello\" is not a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No bitmap lies in bad, so even the full sample text fails, at its bitmap.
        WriteText(bad + "/bad.kvz", c.text);
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        // The project from OpenStartProject is unsaved, so the question comes first and Yes goes
        // on.
        Dialogs().QueueMsgBox(ui::vbYes);
        Open(bad + "/bad.kvz");
        ExpectSame(Take(), before);
        const auto prompts = Dialogs().MsgBoxPrompts();
        // The question and the failure, in that order; only the second names the file and the
        // reason.
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_NE(prompts[1].find("\"" + bad + "/bad.kvz\""), std::string::npos) << prompts[1];
        EXPECT_NE(prompts[1].find(c.message), std::string::npos) << prompts[1];
    }

    // A project whose model needs more memory than the process can get.
    {
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        Dialogs().QueueMsgBox(ui::vbYes);
        {
            // With no memory reported as available, the open refuses before loading the model.
            ScopedAvailableMemory room(0);
            Open(good);
        }
        ExpectSame(Take(), before);
        const auto prompts = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 2u);
        EXPECT_EQ(prompts[1], "Cannot open the project file \"" + good +
                                  "\": it needs about 3 MB of memory, and 0 MB are available.");
    }

    // A file that is not there, a cancelled dialog, No on the question.
    const Snapshot before = Take();
    Dialogs().ClearHistory();
    Dialogs().QueueMsgBox(ui::vbYes);
    // A file that does not exist: the question and an error, nothing else changed.
    Open(bad + "/none.kvz");
    ExpectSame(Take(), before);
    EXPECT_EQ(Dialogs().MsgBoxPrompts().size(), 2u);
    Dialogs().QueueMsgBox(ui::vbYes);
    // A cancelled dialog, after Yes on the question.
    Dialogs().QueueOpenFile(std::nullopt);
    kvzopenmenu_Click(Window());
    ExpectSame(Take(), before);
    Dialogs().ClearHistory();
    // No on the question: neither a dialog nor a message follows.
    Dialogs().QueueMsgBox(ui::vbNo);
    kvzopenmenu_Click(Window());
    ExpectSame(Take(), before);
    EXPECT_EQ(Dialogs().History().size(), 1u);  // the question, no dialog
    // Every queued answer was taken, which shows the cancelled case asked for a file.
    EXPECT_TRUE(Dialogs().AllAnswersUsed());
}

TEST_F(ProjectCommandsTest, OlderFilesAreConvertedOnOpening) {
    State sample;
    FillSampleModel(sample);
    // A "v1.00" file and an unversioned one whose second texture no face names.
    auto lines = Lines(SampleText());
    // The v1.00 file is the sample with its version line changed.
    lines[0] = "v1.00";
    const std::string v100 = WriteProject(start + "/v100", sample);
    // WriteProject writes the bitmaps; the project file is then overwritten with the altered text.
    WriteText(v100, JoinCrlf(lines));
    // The unversioned file: no version line, one count set to 2 and its last six lines replaced by
    // two records of eight lines, the second naming unused.bmp.
    lines.erase(lines.begin());
    lines[1] = " 2 ";
    lines.resize(lines.size() - 6);
    lines.insert(lines.end(), {"default.bmp", " 255 ", " 0 ", " 1 ", "0, 0, 0", " 8 ", " 0 ", " 0 ", "unused.bmp",
                               " 255 ", " 3 ", " 1 ", "9, 9, 9", " 8 ", " 0 ", " 0 "});
    const std::string unversioned = WriteProject(start + "/plain", sample);
    WriteText(unversioned, JoinCrlf(lines));

    for (const std::string& path : {v100, unversioned}) {
        SCOPED_TRACE(path);
        Open(path);
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
        // Opening rewrites the file in the current form, byte for byte the sample text.
        EXPECT_EQ(ReadText(path), SampleText());
        // One texture: the one no face names is not kept.
        EXPECT_EQ(S().TextureCount(), 1);
        EXPECT_EQ(S().MeshNames, sample.MeshNames);
        // No conversion copy or temporary file is left beside it.
        EXPECT_EQ(FolderSnapshot(FolderOf(path)).size(), 2u);
        // Opened again, it reads as it is.
        Open(path);
        EXPECT_EQ(ReadText(path), SampleText());
    }
}

TEST_F(ProjectCommandsTest, LfOnlyFileOpens) {
    State sample;
    FillSampleModel(sample);
    const std::string path = WriteProject(start + "/lf", sample);
    // kSampleLf is the sample with LF line ends.
    WriteText(path, kSampleLf);
    Open(path);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    EXPECT_EQ(S().MeshNames, sample.MeshNames);
    EXPECT_EQ(S().TextureCount(), 1);
    // Saved again, it has CR LF line ends.
    savekvzmenu_Click(Window());
    EXPECT_EQ(ReadText(path), SampleText());
}

// ------------------------------------------------------------------ merge

TEST_F(ProjectCommandsTest, MergeAppendsAndNumbersOn) {
    const std::string mine = WriteProject(start + "/mine", SmallModel(2, 10, "m"));
    Open(mine);
    // Settings the merge must keep or reset: mesh row 1 current, row 0 selected, texture row 4
    // current; after the merge the mesh rows stay and the texture list goes back to row 0.
    S().ModelChanged = kNoUnsavedChanges;
    Geometry().meshlist->SetListIndex(1);
    Geometry().meshlist->SetSelected(0, true);
    TextureWindow().trans.texturelist->SetListIndex(4);
    const std::vector<Mesh> oldMeshes = S().Meshes;
    const PickCounters counters = PickCounters::Of(S());
    // The other project: 3 textures, one of them with the name of one of
    // mine (m1.bmp, the same bitmap), and a bitmap no texture names.
    State other = SmallModel(3, 3, "o");
    // The other project's third texture takes the name m1.bmp and a face uses it, so two textures
    // of the merged model share one bitmap name.
    other.Textures[2].FileName = "m1.bmp";
    other.Meshes[2].LODs[0].Faces[0].TextureNames[0] = "m1.bmp";
    const std::string theirs = WriteProject(start + "/theirs", other);
    WriteFileAtomically(start + "/theirs", "m1.bmp", SmallBitmap(1));
    // A .BMP with upper-case letters and no bitmap inside, and a .txt file: the copy takes files
    // by their extension, not their content, and leaves the others.
    WriteText(start + "/theirs/stray.BMP", "not even a bitmap");
    WriteText(start + "/theirs/notes.txt", "text");
    Calls().clear();
    Merge(theirs);

    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    ASSERT_EQ(S().MeshCount(), 5);
    EXPECT_TRUE(std::equal(oldMeshes.begin(), oldMeshes.end(), S().Meshes.begin()));
    // Pick names of the appended records go on from mine's counters.
    EXPECT_EQ(S().Meshes[2].LODs[0].PickName, counters.LOD + 1);
    EXPECT_EQ(S().Meshes[2].LODs[0].Faces[0].PickName, counters.Face + 1);
    EXPECT_EQ(S().Meshes[2].LODs[0].Faces[0].Vertices[0].PickName, counters.Vertex + 1);
    // The counters advance by the other project's counts: 3 LODs, 3 faces and 12 vertices here.
    EXPECT_EQ(PickCounters::Of(S()), (PickCounters{counters.LOD + 3, counters.Face + 3, counters.Vertex + 12}));
    // Names repeat: the merge keeps them as they are.
    EXPECT_EQ(Rows(*Geometry().meshlist),
              (std::vector<std::string>{"MESH, 1", "MESH, 2", "MESH, 1", "MESH, 2", "MESH, 3"}));
    EXPECT_EQ(S().MeshNames, Rows(*Geometry().meshlist));
    // The rows and current rows of the geometry lists stay.
    EXPECT_EQ(Geometry().meshlist->ListIndex(), 1);
    EXPECT_TRUE(Geometry().meshlist->Selected(0));
    const auto trans = Rows(*TextureWindow().trans.texturelist);
    // Mine's 10 textures and the other's 3.
    ASSERT_EQ(trans.size(), 13u);
    EXPECT_EQ(std::vector<std::string>(trans.begin() + 10, trans.end()),
              (std::vector<std::string>{"TEX00010", "TEX00011", "TEX00012"}));
    EXPECT_EQ(Rows(*TextureWindow().illum.texturelist), trans);
    const auto transChecks = Checks(*TextureWindow().trans.texturelist);
    const auto illumChecks = Checks(*TextureWindow().illum.texturelist);
    EXPECT_EQ(std::vector<bool>(transChecks.begin() + 10, transChecks.end()), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(std::vector<bool>(illumChecks.begin() + 10, illumChecks.end()), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(TextureWindow().trans.texturelist->ListIndex(), 0);
    EXPECT_EQ(S().Textures[12].FileName, "m1.bmp");
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    // Every bitmap of the other folder is copied, over mine of that name.
    const std::string folder = start + "/mine";
    EXPECT_EQ(ReadText(folder + "/m1.bmp"), ReadText(start + "/theirs/m1.bmp"));
    EXPECT_EQ(ReadText(folder + "/stray.BMP"), "not even a bitmap");
    EXPECT_FALSE(fs::exists(folder + "/notes.txt"));
    EXPECT_EQ(S().Textures[12].Picture->Pixels, (std::vector<uint8_t>{1, 1, 2, 3}));
    // Mine's texture 1, m1.bmp, now reads the copied picture too.
    ASSERT_TRUE(S().Textures[1].Picture);
    EXPECT_EQ(S().Textures[1].Picture->Pixels, (std::vector<uint8_t>{1, 1, 2, 3}));
    EXPECT_EQ(Rows(*Geometry().texturelist).size(), 13u);  // mine's 10, and o0, o1, stray
    EXPECT_EQ(S().ProjectFolder, folder);
    EXPECT_EQ(Caption(), "Mirvak v1.1 <mine.kvz>");
    // No mesh refresher runs; the texture window shows texture 0.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TextureScreens(0)"}));
}

// Open keeps its order (the texture window before the bounds) and the merge
// ends as every import does; each builds the scene once at its end.
TEST_F(ProjectCommandsTest, OpenAndMergeBuildTheSceneOnceAtTheEnd) {
    const std::string mine = WriteProject(start + "/mine", SmallModel(2, 2, "m"));
    // From here Calls() records each scene build as "CreateCall".
    harness->RecordScenesAndDraws();
    Open(mine);
    // Open sets the modes its toolbar buttons would and ends once: the panels
    // blanked, the texture window shown from the new rows, the new model's
    // scene built once; no scene of the old model before.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)",
                                                 "VertexScreens(-1,0,-1,-1)", "HardpointScreens(-1,-1)",
                                                 "EngineGlowScreens(-1,-1)", "TextureScreens(0)", "CreateCall"}));
    Calls().clear();
    Merge(WriteProject(start + "/theirs", SmallModel(1, 1, "o")));
    // The merge blanks no panels and builds the scene once.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TextureScreens(0)", "CreateCall"}));
}

// New and open leave the geometry window in front at the mesh level, its
// geometry panel shown, with the toolbar buttons pressed as a click on each
// leaves them, from whatever window, level and panel were in front; they end
// once, with their own steps: no scene is built for the old model, and the
// activation of the geometry window does not end on its own.
TEST_F(ProjectCommandsTest, NewAndOpenSetTheModesAndEndOnce) {
    const std::string mine = WriteProject(start + "/mine", SmallModel(2, 2, "m"));
    OpenStartProject();
    // No unsaved changes, so New and Open ask no question before their dialog.
    S().ModelChanged = kNoUnsavedChanges;
    harness->RecordScenesAndDraws();
    frmmirvak& w = Window();
    struct Case {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {"new",
         [&] { New("fresh"); },
         {"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"}},
        {"open",
         [&] { Open(mine); },
         {"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "HardpointScreens(-1,-1)",
          "EngineGlowScreens(-1,-1)", "TextureScreens(0)", "CreateCall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Another window, level and panel in front, as the user left them.
        w.EnableModelCommands();
        w.dispbar->Press("face");
        w.propbar->Press("subtexture");
        w.propbar->Press("hardpoint");
        ASSERT_EQ(S().ToolWindow.Text(), "hardpoint");
        ASSERT_EQ(S().SelectionLevel.Text(), "face");
        ASSERT_EQ(S().GeometryPanel.Text(), "texture");
        Calls().clear();

        c.run();
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(S().ToolWindow.Text(), "geometry");
        EXPECT_EQ(S().GeometryPanel.Text(), "geometry");
        EXPECT_EQ(S().SelectionLevel.Text(), "mesh");
        // Of the propbar's first six buttons only the first is left pressed.
        for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.propbar->Value(i), i == 1) << "propbar " << i;
        EXPECT_TRUE(w.propbar->Value(propbar_index::SubGeometry));
        EXPECT_FALSE(w.propbar->Value(propbar_index::SubTexture));
        for (int i : {dispbar_index::Mesh, dispbar_index::Face, dispbar_index::Vertex})
            EXPECT_EQ(w.dispbar->Value(i), i == dispbar_index::Mesh) << "dispbar " << i;
        EXPECT_TRUE(w.propbar->ButtonVisible(propbar_index::SubGeometry));
        EXPECT_FALSE(w.propbar->ButtonVisible(propbar_index::SubTransparency));
        EXPECT_TRUE(w.propbar->ButtonEnabled(propbar_index::Hitzone));
        EXPECT_FALSE(w.propbar->ButtonEnabled(propbar_index::SubTexture));
        // The mesh level's controls shown, the face level's hidden.
        EXPECT_FALSE(Geometry().meshlist->isHidden());
        EXPECT_FALSE(Geometry().Xmeshtext->isHidden());
        EXPECT_TRUE(Geometry().facelist->isHidden());
        EXPECT_TRUE(Geometry().Xvertexlist->isHidden());
        // Open shows the geometry window; New leaves it hidden.
        EXPECT_EQ(w.geometryWindow->Shown(), std::string(c.name) == "open");
    }
}

TEST_F(ProjectCommandsTest, MergingItsOwnFileKeepsTheBitmapsWhole) {
    const std::string mine = WriteProject(start + "/mine", SmallModel(2, 2, "m"));
    Open(mine);
    // The snapshot is taken after the open, so it holds mine's files as they are.
    const auto files = FolderSnapshot(start);
    Merge(mine);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    // The bitmaps are copied onto themselves and every file ends as it was.
    EXPECT_EQ(FolderSnapshot(start), files);
    EXPECT_EQ(S().MeshCount(), 4);
    EXPECT_EQ(S().TextureCount(), 4);
    for (const Mesh& mesh : S().Meshes) EXPECT_EQ(mesh.Visible, 1);
    EXPECT_EQ(Rows(*TextureWindow().trans.texturelist),
              (std::vector<std::string>{"TEX00000", "TEX00001", "TEX00002", "TEX00003"}));
}

TEST_F(ProjectCommandsTest, FailedMergeLeavesEverythingAsItWas) {
    OpenStartProject();
    S().ModelChanged = kNoUnsavedChanges;
    const std::string other = start + "/other";
    State sample;
    FillSampleModel(sample);
    WriteProject(other, sample);
    // Only a merge that goes through copies this file, so a snapshot difference would show a
    // partial copy.
    WriteText(other + "/extra.bmp", "copied only by a merge that succeeds");
    const auto lines = Lines(SampleText());
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // A v1.00 file cut to 30 lines, too short to convert.
    auto older = lines;
    older[0] = "v1.00";
    older.resize(30);
    const Case cases[] = {
        {"cut file", JoinCrlf(std::vector<std::string>(lines.begin(), lines.begin() + 45)), "line 46: the file ends"},
        {"count not a number",
         [&] {
             auto c = lines;
             c[1] = "x";
             return JoinCrlf(c);
         }(),
         "line 2: the mesh count \"x\" is not a whole number"},
        {"missing bitmap",
         [&] {
             auto c = lines;
             // The texture's file name and the face naming it both become gone.bmp, so only the
             // missing bitmap fails.
             c[50] = "gone.bmp";
             c[38] = "gone.bmp";
             return JoinCrlf(c);
         }(),
         "line 51: the bitmap \"gone.bmp\""},
        {"older file that does not convert", JoinCrlf(older), "Cannot convert the older project file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteText(other + "/other.kvz", c.text);
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        Merge(other + "/other.kvz");
        ExpectSame(Take(), before);
        const auto prompts = Dialogs().MsgBoxPrompts();
        // The merge asks no question, so its one message is the failure.
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_NE(prompts[0].find("\"" + other + "/other.kvz\""), std::string::npos) << prompts[0];
        EXPECT_NE(prompts[0].find(c.message), std::string::npos) << prompts[0];
    }
    // The disk fills while the bitmaps are copied: the other project's
    // g0.bmp and g1.bmp would be copied, its g2.bmp does not fit.
    {
        // The valid project written again, after the spoiled texts of the cases above.
        WriteProject(other, sample);
        WriteFileAtomically(other, "g0.bmp", SmallBitmap(40));
        WriteFileAtomically(other, "g1.bmp", SmallBitmap(41));
        std::array<uint8_t, 1024> palette{};
        // The 4096 pixel bytes of g2.bmp alone pass the 3000 given to FileSizeLimit; the two small
        // bitmaps come to less.
        WriteFileAtomically(other, "g2.bmp", EncodeTextureBitmap(64, 64, palette, std::vector<uint8_t>(4096)));
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        {
            file_test::FileSizeLimit fullDisk(3000);
            Merge(other + "/other.kvz");
        }
        // The bitmaps copied before the failure are gone again.
        ExpectSame(Take(), before);
        const auto prompts = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_NE(prompts[0].find("Cannot copy the bitmaps of \"" + other + "\" into the project folder: Cannot write"),
                  std::string::npos)
            << prompts[0];
        // Removed, so the following cases copy none of them.
        for (const char* name : {"g0.bmp", "g1.bmp", "g2.bmp"}) fs::remove(other + "/" + name);
    }
    // The other project's f1.bmp would replace mine, which the model's
    // textures use, with another picture.
    {
        // Mine uses f1.bmp (OpenStartProject's prefix is "f"), and this one holds a different
        // picture, so the merge is refused.
        WriteFileAtomically(other, "f1.bmp", SmallBitmap(41));
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        Merge(other + "/other.kvz");
        ExpectSame(Take(), before);
        EXPECT_EQ(Dialogs().MsgBoxPrompts(),
                  std::vector<std::string>{
                      "Cannot merge \"" + other +
                      "/other.kvz\": the bitmap \"f1.bmp\" of its folder would replace the bitmap of that name in the "
                      "project folder, which the model's textures use, and it holds another picture. Give it another "
                      "name in one of the two projects (the bitmap files and the textures naming them), and merge "
                      "again."});
        EXPECT_EQ(Dialogs().History().back().Title, "import .KVZ");
    }
    // A project whose model needs more memory than the process can get.
    {
        // f1.bmp removed, so the merge reaches the load and its memory check.
        fs::remove(other + "/f1.bmp");
        const Snapshot before = Take();
        Dialogs().ClearHistory();
        {
            ScopedAvailableMemory room(0);
            Merge(other + "/other.kvz");
        }
        ExpectSame(Take(), before);
        EXPECT_EQ(Dialogs().MsgBoxPrompts(),
                  std::vector<std::string>{"Cannot open the project file \"" + other +
                                           "/other.kvz\": it needs about 3 MB of memory, and 0 MB are available."});
    }
    // Cancelled: nothing, not even the flag.
    const Snapshot before = Take();
    // The flag included: a cancelled merge does not mark the model changed.
    Dialogs().QueueOpenFile(std::nullopt);
    Window().RunCommand("kvzimportmenu");
    ExpectSame(Take(), before);
}

TEST_F(ProjectCommandsTest, MergingAnOlderFileConvertsIt) {
    New("fresh");
    State sample;
    FillSampleModel(sample);
    const std::string other = WriteProject(start + "/other", sample);
    auto lines = Lines(SampleText());
    // A v1.00 header, one count set to 2 and an extra three-line record for unused.bmp.
    lines[0] = "v1.00";
    lines[2] = " 2 ";
    lines.insert(lines.end(), {"unused.bmp", " 0 ", " 0 "});
    WriteText(other, JoinCrlf(lines));
    Merge(other);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    // The merged file is rewritten in the current form, and only the texture a face names is kept.
    EXPECT_EQ(ReadText(other), SampleText());
    EXPECT_EQ(S().MeshCount(), 1);
    EXPECT_EQ(S().TextureCount(), 1);
    EXPECT_EQ(ReadText(start + "/fresh/default.bmp"), ReadText(start + "/other/default.bmp"));
    // A merge enables saving and the writers, and the toolbars.
    frmmirvak& w = Window();
    EXPECT_TRUE(w.Item("savekvzmenu")->isEnabled());
    EXPECT_TRUE(w.Item("optxwacreatemenu")->isEnabled());
    EXPECT_TRUE(w.propbar->isEnabled());
    EXPECT_TRUE(w.dispbar->isEnabled());
    savekvzmenu_Click(Window());
    EXPECT_EQ(ReadText(start + "/fresh/fresh.kvz"), SampleText());
}

TEST_F(ProjectCommandsTest, MenuItemsRunTheCommands) {
    // The File menu is wired: "new .KVZ" through its action.
    Dialogs().QueueInputBox("wired");
    Window().Item("kvznewmenu")->trigger();
    EXPECT_EQ(S().ProjectFolder, start + "/wired");
    // A cancelled open: the new project is unsaved-free, so the file dialog is the last thing
    // asked.
    Dialogs().QueueOpenFile(std::nullopt);
    Window().Item("kvzopenmenu")->trigger();
    EXPECT_EQ(Dialogs().History().back().Kind, "OpenFile");
}

}  // namespace
}  // namespace mirvak

namespace mirvak {
namespace {

// The running editor as start-up makes it, with the real view controller:
// new, merge, save, open and a second merge through the File menu's items.
TEST(ProjectEditor, NewMergeSaveOpenMergeThroughTheMenu) {
    // A test of its own, without the fixture: the window, dialogs and view controller are made as
    // start-up makes them.
    QTemporaryDir folder;
    const std::string start = folder.path().toStdString();
    State state;
    ui::ScriptedDialogs dialogs;
    // The dialogs are set for the whole program; cleared at the end, so no later test reaches this
    // object after it is gone.
    ui::SetDialogs(&dialogs);
    auto window = std::make_unique<frmmirvak>(state, start);
    std::unique_ptr<CXXX> controller;
    // StartUp is given a factory that makes the real view controller for this window and state.
    StartUp(*window, [&] { controller = std::make_unique<CXXX>(state, *window); });
    ViewControl& view = *window->renderWindow->renderscreen;
    // Events run and a first frame is grabbed before any command.
    QApplication::processEvents();
    view.grabFramebuffer();

    // A generated project to bring in.
    State source;
    // A project of three meshes, 600 faces and five textures, generated into start/parts.
    ASSERT_EQ(GenerateProject(source, {.meshCount = 3, .faceCount = 600, .textureCount = 5},
                              {.folder = start + "/parts", .startValues = true}),
              "");
    RoundModel(source.Meshes);
    ASSERT_EQ(WriteProjectFile(source, start + "/parts", "parts.kvz"), "");

    dialogs.QueueInputBox("ship");
    window->Item("kvznewmenu")->trigger();
    EXPECT_EQ(window->windowTitle().toStdString(), "Mirvak v1.1 <ship.kvz>");
    // After New there is nothing to save, so the item is disabled.
    EXPECT_FALSE(window->Item("savekvzmenu")->isEnabled());

    dialogs.QueueOpenFile(Choice(start + "/parts/parts.kvz"));
    window->Item("kvzimportmenu")->trigger();
    ASSERT_EQ(state.MeshCount(), 3);
    EXPECT_EQ(state.ModelChanged, kUnsavedChanges);
    EXPECT_TRUE(window->Item("savekvzmenu")->isEnabled());
    // The merge computed the model's size from its bounds.
    EXPECT_GT(state.ModelSize.X, 0);

    window->Item("savekvzmenu")->trigger();
    EXPECT_EQ(dialogs.BeepCount(), 1);
    EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    const std::string saved = ReadText(start + "/ship/ship.kvz");

    // A visibility change that the open must discard, since the file does not keep it.
    state.Meshes[0].Visible = 0;
    dialogs.QueueOpenFile(Choice(start + "/ship/ship.kvz"));
    window->Item("kvzopenmenu")->trigger();
    std::string text;
    ASSERT_EQ(FormatProjectFile(state, text), "");
    // The reopened model formats back to the saved text.
    EXPECT_EQ(text, saved);
    for (const Mesh& mesh : state.Meshes) EXPECT_EQ(mesh.Visible, 1);
    EXPECT_EQ(window->windowTitle().toStdString(), "Mirvak v1.1 <ship.kvz>");

    dialogs.QueueOpenFile(Choice(start + "/parts/parts.kvz"));
    window->Item("kvzimportmenu")->trigger();
    EXPECT_EQ(state.MeshCount(), 6);
    // The second merge numbers its textures on from the first five: TEX00005 to TEX00009.
    EXPECT_EQ(window->textureWindow->trans.texturelist->List(5), "TEX00005");
    EXPECT_EQ(window->textureWindow->trans.texturelist->List(9), "TEX00009");
    EXPECT_EQ(window->geometryWindow->meshlist->ListCount(), 6);

    // The texture render mode draws the merged textures; the grab must give a frame.
    window->dispbar->Press("texture");
    const QImage frame = view.grabFramebuffer();
    EXPECT_FALSE(frame.isNull());
    EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());
    EXPECT_TRUE(dialogs.AllAnswersUsed());

    // The controller holds a reference to the window, so it is released first, then the window,
    // then the dialogs pointer.
    controller.reset();
    window.reset();
    ui::SetDialogs(nullptr);
}

}  // namespace
}  // namespace mirvak
