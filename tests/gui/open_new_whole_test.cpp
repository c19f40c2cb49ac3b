// Open and new through the running editor's event loop, with one allocation
// failing at point after point of the command and the paints after it
// (tests/gui/failed_allocation_runs.h): the project before whole or
// the new one whole (the model, its unsaved mark, the caption, the project
// folder, the mesh and texture lists, the bitmap list, the File menu's items,
// the tool windows and the view's camera agreeing with it), a message when
// the project before stayed, and the command whole when it runs again; a
// save after a failed open writes into the folder of the model the editor
// holds and nowhere else.
#include <gtest/gtest.h>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "core/model_snapshot.h"
#include "core/project_test_util.h"
#include "failed_allocation_runs.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "model/list_rows.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "small_projects.h"
#include "texture/gui/frmtexture.h"
#include "ui/application.h"
#include "ui/file_list_box.h"
#include "view/control/view_camera.h"
#include "view_probe.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;

// What the editor shows of its project, and every file under the start
// folder.
struct ProjectSeen {
    model_snapshot::ModelSnapshot model;
    std::string caption, folder;
    std::vector<std::string> meshRows, transRows, illumRows, bitmapRows;
    std::vector<bool> transChecks, illumChecks;
    std::string bitmapFolder;
    std::vector<bool> enabled;    // the menu commands' items, then propbar and dispbar
    std::vector<bool> toolShown;  // the six tool windows
    std::string toolWindow, selectionLevel;
    Matrix4 projection{}, modelView{};  // the view's camera
    std::map<std::string, std::string> files;
    friend bool operator==(const ProjectSeen&, const ProjectSeen&) = default;
};

// A command of the table, run from the project before it.
struct WholeCase {
    const char* what;
    const char* item;
    // Puts the editor in the state before the command, the files with it.
    std::function<void()> setUp;
    // Queues the command's answers.
    std::function<void()> answers;
    // The set-up runs the command itself (it opens the project before) and
    // finds it whole: that is the run again after a failure.
    bool setUpRunsIt = false;
};

class OpenNewWholeTest : public failruns::EditorRuns {
protected:
    void SetUp() override {
        EditorRuns::SetUp();
        first = small_projects::WriteProject(start + "/first", small_projects::SmallModel(2, 3, "f"));
        second = small_projects::WriteProject(start + "/second", small_projects::SmallModel(3, 2, "s"));
        // A project file of the older layout, which open converts.
        older = small_projects::WriteProject(start + "/older", small_projects::SmallModel(3, 2, "s"));
        std::vector<std::string> lines = project_test::Lines(project_test::ReadText(older));
        lines[0] = "v1.00";
        project_test::WriteText(older, project_test::JoinCrlf(lines));
        // The folder of another project, which new may be given.
        small_projects::WriteProject(start + "/old", small_projects::SmallModel(1, 2, "o"));
        fs::create_directory(start + "/old/sub");
        project_test::WriteText(start + "/old/sub/keep.txt", "keep");
        startFiles = project_test::FolderSnapshot(start);
    }

    // The files under the start folder as they were made, put back plainly
    // (the editor's writes flush every file, which a set-up of every run
    // need not wait for).
    void PutBackFiles() {
        for (const auto& [name, bytes] : project_test::FolderSnapshot(start))
            if (!startFiles.count(name)) fs::remove_all(fs::path(start) / name);
        for (const auto& [name, bytes] : startFiles) {
            const fs::path path = fs::path(start) / name;
            if (bytes == "<folder>") {
                fs::create_directories(path);
            } else if (project_test::ReadText(path.string()) != bytes) {
                std::ofstream file(path, std::ios::binary | std::ios::trunc);
                file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            }
        }
    }

    // The files as they were made and the first project opened, its mark
    // as given, its second mesh current; fresh dialogs (a run that failed
    // before a dialog leaves its answer queued).
    void OpenFirst(int16_t mark) {
        FreshDialogs();
        PutBackFiles();
        Dialogs().QueueOpenFile(guitest::Choice(first));
        W().RunCommand("kvzopenmenu");
        Idle();
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty() ||
                    Dialogs().MsgBoxPrompts() ==
                        std::vector<std::string>{"Changes to model were not saved.  Continue?"});
        ASSERT_EQ(S().ProjectFolder, start + "/first");
        S().ModelChanged = mark;
        W().geometryWindow->meshlist->SetListIndex(1);
        Dialogs().ClearHistory();
    }

    ProjectSeen See() {
        frmmirvak& w = W();
        ProjectSeen s;
        s.model = model_snapshot::SnapshotOf(S());
        s.caption = w.windowTitle().toStdString();
        s.folder = S().ProjectFolder;
        s.meshRows = guitest::Rows(*w.geometryWindow->meshlist);
        s.transRows = guitest::Rows(*w.textureWindow->trans.texturelist);
        s.illumRows = guitest::Rows(*w.textureWindow->illum.texturelist);
        s.transChecks = guitest::Checks(*w.textureWindow->trans.texturelist);
        s.illumChecks = guitest::Checks(*w.textureWindow->illum.texturelist);
        s.bitmapRows = guitest::Rows(*w.geometryWindow->texturelist);
        s.bitmapFolder = w.geometryWindow->texturelist->Path();
        for (const frmmirvak::CommandItem& command : w.Commands()) s.enabled.push_back(command.item->isEnabled());
        s.enabled.push_back(w.propbar->isEnabled());
        s.enabled.push_back(w.dispbar->isEnabled());
        for (ToolWindowForm* tool : w.ToolWindows()) s.toolShown.push_back(tool->Shown());
        s.toolWindow = S().ToolWindow.Text();
        s.selectionLevel = S().SelectionLevel.Text();
        const OrthoCamera& camera = ViewControlProbe::OwnCamera(h.View());
        s.projection = camera.ProjectionMatrix(100, 100);
        s.modelView = camera.ModelViewMatrix();
        s.files = project_test::FolderSnapshot(start);
        return s;
    }

    // What holds whatever the command did: the lists are the model's, the
    // bitmap list shows the project folder, the caption names it.
    static void ExpectAgrees(const ProjectSeen& s) {
        EXPECT_EQ(s.meshRows, s.model.MeshNames);
        std::vector<std::string> labels;
        for (size_t t = 0; t < s.model.Textures.size(); ++t) labels.push_back(TextureLabel(static_cast<int32_t>(t)));
        EXPECT_EQ(s.transRows, labels);
        EXPECT_EQ(s.illumRows, labels);
        EXPECT_EQ(s.bitmapFolder, s.folder);
        EXPECT_EQ(s.caption, "Mirvak v1.1 <" + fs::path(s.folder).filename().string() + ".kvz>");
    }

    // The messages of a run other than the questions the command asks.
    static std::vector<std::string> Told(const failruns::Delivered& run) {
        std::vector<std::string> told;
        for (const std::string& message : run.told)
            if (message.rfind("Changes to model were not saved.", 0) != 0 &&
                message.find("' already exists.") == std::string::npos)
                told.push_back(message);
        return told;
    }

    // What the runs of a case met.
    struct RunsMet {
        size_t points = 0;     // runs with a failure armed inside the command
        size_t failed = 0;     // runs that met it
        size_t toldAfter = 0;  // of those, runs that ended with the command whole and the last guard's message
    };

    // The case's command delivered through the event loop with a failed
    // allocation at each of `points` points spread over the program's
    // allocations in its run and the paints after it (at every one when it
    // has no more), each run from the project before: the project before or
    // the command's whole, agreeing with itself, and nothing the toolkit
    // warned of; when memory ran out and the project before stayed, a
    // message (a command whole all the same says nothing, or that memory
    // ran short); then afterFailure, and the command whole when it runs
    // again.
    RunsMet RunAtPointsSpread(const WholeCase& c, size_t points,
                              const std::function<void(const ProjectSeen& seen, const ProjectSeen& before,
                                                       const ProjectSeen& after)>& afterFailure = {}) {
        SCOPED_TRACE(c.what);
        RunsMet runs;
        // The command's allocations, noted on a second run (the first makes
        // what the toolkit makes once).
        failruns::Delivered whole;
        ProjectSeen before, after;
        for (int round = 0; round < 2; ++round) {
            c.setUp();
            before = See();
            c.answers();
            whole = CleanRun(Trigger(c));
            EXPECT_FALSE(whole.met);
            EXPECT_TRUE(Told(whole).empty());
            after = See();
        }
        ExpectAgrees(before);
        ExpectAgrees(after);
        EXPECT_NE(before.model, after.model);
        EXPECT_EQ(after.model.Changed, kNoUnsavedChanges);
        const std::vector<size_t> at = failruns::PointsOf(whole, points);
        std::printf("[ runs     ] %s: %zu allocations, %zu of the program's\n", c.what, whole.allocations,
                    whole.programAllocations.size());
        runs.points = at.size();
        for (const size_t k : at) {
            c.setUp();
            if (!(See() == before)) {
                ADD_FAILURE() << "allocation " << k << ": the set-up does not give the project before";
                return runs;
            }
            c.answers();
            const failruns::Delivered run = Deliver(Trigger(c), k);
            const ProjectSeen seen = See();
            const bool asBefore = seen == before, asAfter = seen == after;
            EXPECT_TRUE(asBefore || asAfter)
                << "allocation " << k << (run.met ? ", failed" : ", completed") << ": model as before "
                << (seen.model == before.model) << ", as after " << (seen.model == after.model) << "; caption "
                << seen.caption << ", folder " << seen.folder << ", mark " << seen.model.Changed << ", mesh rows "
                << seen.meshRows.size() << ", files as before " << (seen.files == before.files) << ", as after "
                << (seen.files == after.files);
            ExpectAgrees(seen);
            EXPECT_EQ(warnings.Count(), 0) << "allocation " << k << ": the toolkit warned: " << warnings.Text();
            const std::vector<std::string> told = Told(run);
            if (!run.met) {
                EXPECT_TRUE(asAfter) << "allocation " << k;
                EXPECT_TRUE(told.empty()) << "allocation " << k;
                continue;
            }
            ++runs.failed;
            // The message says what became of the command: a project put
            // in place was opened, whatever memory its windows then found.
            if (asBefore) {
                EXPECT_FALSE(told.empty()) << "allocation " << k << ": memory ran out and nothing was said";
                for (const std::string& message : told)
                    EXPECT_NE(message, ui::kWantOfMemoryAfterChangeMessage) << "allocation " << k;
            } else {
                for (const std::string& message : told)
                    EXPECT_TRUE(message == ui::kWantOfMemoryAfterChangeMessage ||
                                (message != ui::kWantOfMemoryMessage &&
                                 message.find("not enough memory") != std::string::npos))
                        << "allocation " << k << ": " << message;
                runs.toldAfter += told == std::vector<std::string>{ui::kWantOfMemoryAfterChangeMessage};
            }
            if (afterFailure) afterFailure(seen, before, after);
            if (c.setUpRunsIt) continue;
            // Then the command runs whole.
            c.answers();
            const failruns::Delivered again = Deliver(Trigger(c), std::nullopt);
            EXPECT_TRUE(Told(again).empty()) << "allocation " << k;
            EXPECT_TRUE(See() == after) << "allocation " << k << ": the command run again is not whole";
        }
        return runs;
    }

    // Nine in ten runs with their failure inside the command met it (a
    // command's later runs may make fewer allocations than the one
    // counted); some of them after the project was put in place, which was
    // then shown whole, and told.
    static void ExpectRunsMet(const RunsMet& runs, size_t fewest) {
        EXPECT_GE(runs.points, fewest);
        EXPECT_GE(runs.failed, runs.points * 9 / 10);
        EXPECT_GT(runs.toldAfter, 0u);
    }

    // The case's item triggered, as a click on it is.
    std::function<void()> Trigger(const WholeCase& c) {
        return [this, item = c.item] { failruns::PostTrigger(W().Item(item)); };
    }

    WholeCase OpenCase(const char* what, int16_t mark, const std::string& path) {
        return {what, "kvzopenmenu", [this, mark] { OpenFirst(mark); },
                [this, path] { Dialogs().QueueOpenFile(guitest::Choice(path)); }, true};
    }
    WholeCase NewCase(const char* what, const std::string& name) {
        return {what, "kvznewmenu", [this] { OpenFirst(kUnsavedChanges); },
                [this, name] { Dialogs().QueueInputBox(name); }};
    }

    std::string first, second, older;
    std::map<std::string, std::string> startFiles;
};

// Open from a project with unsaved changes (answered Yes) and from a saved
// one, and of an older file, which open converts (the file is rewritten
// only when the project is put in place); after each failed run a save
// writes the model the editor holds into that model's folder, and the
// other project's file and bitmaps stay as they were, byte for byte.
TEST_F(OpenNewWholeTest, OpenIsWholeOrNothingAndASaveAfterItWritesOnlyIntoItsModelsFolder) {
    // The model held is the project before's or the opened one's (it was
    // checked), and its folder is that project's, whatever the editor
    // names.
    const auto saveWritesOnlyItsOwn = [&](const ProjectSeen& seen, const ProjectSeen& before,
                                          const ProjectSeen& after) {
        std::string text;
        ASSERT_EQ(FormatProjectFile(S(), text), "");
        const std::string own = seen.model == after.model ? after.folder : before.folder;
        W().RunCommand("savekvzmenu");
        EXPECT_EQ(project_test::ReadText(own + "/" + fs::path(own).filename().string() + ".kvz"), text);
        std::map<std::string, std::string> elsewhere = project_test::FolderSnapshot(start), files = seen.files;
        const std::string inside = fs::path(own).filename().string() + "/";
        for (auto* snapshot : {&elsewhere, &files})
            std::erase_if(*snapshot, [&](const auto& file) { return file.first.rfind(inside, 0) == 0; });
        EXPECT_TRUE(elsewhere == files) << "the save of the model of " << own << " wrote outside it";
    };
    // Open makes some 185 allocations of its own (the room it asks for read
    // once, without taking any): a run fails each of them.
    for (const WholeCase& c : {OpenCase("from unsaved changes answered Yes", kUnsavedChanges, second),
                               OpenCase("from a saved project", kNoUnsavedChanges, second)})
        ExpectRunsMet(RunAtPointsSpread(c, 300, saveWritesOnlyItsOwn), 150);
    // The older file differs from the others where its converted text is
    // written: fewer points are enough to cross that stretch.
    ExpectRunsMet(RunAtPointsSpread(OpenCase("of an older project file, which it converts", kNoUnsavedChanges, older),
                                    100, saveWritesOnlyItsOwn),
                  90);
}

// New in a fresh folder, over a folder of another project and over the
// open project's own: the folder's files are gone once it is emptied, so
// from there on the new project is put in place whole whatever runs out.
// Every allocation of the program's: new takes few of its own (some 25 in a
// fresh folder, 60 over one it empties; the rest of its run, showing and
// hiding windows, allocates inside the toolkit).
TEST_F(OpenNewWholeTest, NewIsWholeOrNothingWhereverMemoryRunsOut) {
    for (const WholeCase& c :
         {NewCase("in a fresh folder", "fresh"), NewCase("over a folder of another project", "old"),
          NewCase("over the open project's folder", "first")})
        ExpectRunsMet(RunAtPointsSpread(c, 300), 25);
}

}  // namespace
}  // namespace mirvak
