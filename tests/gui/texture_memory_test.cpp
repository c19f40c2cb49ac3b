// What the windows take of the textures they show, measured in the running
// editor to the view's next picture, against what open, the merge and the
// OPT import ask for before they read a picture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <filesystem>
#include <string>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "model/bounds.h"
#include "model_generator.h"
#include "opt/gui/opt_import.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "panels/gui/texture_uploads.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "support/least_room.h"
#include "support/peak_memory.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;

// A project of one small texture opened and drawn, then, for an import,
// a new empty project "empty" made: the view has drawn a texture once (the
// software rasteriser compiles its textured drawing then, once for the
// process: the program's own work, which the room's reserve is for).
void DrawATextureOnce(viewtest::ViewHarness& h, bool thenNew) {
    const std::string warm = h.folder.path().toStdString() + "/warm";
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 1, .faceCount = 20, .textureCount = 1, .textureSize = 64},
                              {.folder = warm, .startValues = true, .projectFile = "warm.kvz"}),
              "");
    h.dialogs.QueueOpenFile(ui::FileChoice{warm + "/warm.kvz", "warm.kvz"});
    kvzopenmenu_Click(*h.window);
    h.View().Redraw();
    if (thenNew) {
        h.dialogs.QueueInputBox("empty");
        kvznewmenu_Click(*h.window);
        h.View().Redraw();
    }
    ASSERT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{});
}

// Six textures of 1024 x 1024 pixels: the windows hold some 19 bytes a
// pixel of each once shown (the view's decode and 32-bit picture, the
// pixels of its two textures and the driver's copies; the texture window's
// preview of the first), where the commands counted the 8-bit pictures
// alone and asked for a twentieth of what they took (60 x 2048 x 2048: 248
// MB of bitmaps, 4,565 MB taken). Into an empty project (an open over a
// model counts all of the new one, not what the old one frees as it goes),
// each asks for no less than the peak it reaches beyond what it holds when
// it asks (an OPT file's bytes), and at most half as much again.
TEST(TextureMemory, OpenMergeAndTheOptImportAskForWhatTheWindowsTake) {
    enum class Command { Open, Merge, Opt };
    for (const Command command : {Command::Open, Command::Merge, Command::Opt}) {
        SCOPED_TRACE(command == Command::Open ? "open" : command == Command::Merge ? "merge" : "OPT import");
        viewtest::ViewHarness h;
        h.refreshers->fill = true;
        State& state = h.state;
        const std::string start = h.folder.path().toStdString();
        const std::string other = start + "/other";
        DrawATextureOnce(h, command != Command::Open);
        const std::string project = state.ProjectFolder;

        State model;
        ASSERT_EQ(GenerateProject(model, {.meshCount = 2, .faceCount = 400, .textureCount = 6, .textureSize = 1024},
                                  {.folder = other, .startValues = true, .projectFile = "big.kvz"}),
                  "");
        UpdateModelBounds(model);
        ASSERT_EQ(ExportOpt(model, OptGame::XWA), "");
        const std::string path = command == Command::Opt ? OptFilePath(model, OptGame::XWA) : other + "/big.kvz";
        const std::string title = fs::path(path).filename().string();
        model = State{};

        // What the command's staging asks for: the least room it takes.
        const uint64_t need = testmemory::LeastRoom([&] {
            switch (command) {
            case Command::Open: {
                StagedProject staged;
                std::string lost;
                return StageProjectToOpen(path, staged, lost).empty();
            }
            case Command::Merge: {
                PreparedMerge merge;
                return PrepareMerge(path, PickCounters::Of(state), project, state.Textures, merge).empty();
            }
            case Command::Opt: {
                State probe;
                ApplyStartValues(probe, start);
                probe.ProjectFolder = start + "/probe";
                fs::create_directory(probe.ProjectFolder);
                const bool imported = StageOptImportFile(probe, path, title).Imported;
                fs::remove_all(probe.ProjectFolder);
                return imported;
            }
            }
            return false;
        });
        h.dialogs.QueueOpenFile(ui::FileChoice{path, title});
        const std::optional<uint64_t> peak = testmemory::PeakBytesOf([&] {
            switch (command) {
            case Command::Open: kvzopenmenu_Click(*h.window); break;
            case Command::Merge: h.window->RunCommand("kvzimportmenu"); break;
            case Command::Opt: h.window->RunCommand("optimportmenu"); break;
            }
            h.View().Redraw();
            ViewControl::CurrentScope scope(h.View());
            glFinish();
        });
        if (!peak) GTEST_SKIP() << "the system does not tell the process's peak memory";
        EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{});
        EXPECT_EQ(state.TextureCount(), 6);
        const uint64_t file = command == Command::Opt ? fs::file_size(path) : 0;
        const uint64_t taken = *peak - std::min(*peak, file);
        EXPECT_GE(need, taken) << "asks for " << need / 1000000 << " MB, takes " << taken / 1000000 << " MB";
        EXPECT_LE(need, taken + taken / 2) << "asks for " << need / 1000000 << " MB, takes " << taken / 1000000
                                           << " MB";
    }
}

// Open and new replace the model's textures: the bitmaps the windows kept
// of the project before (decoded, with the pictures made of them) go, so
// that a second open does not hold both projects' pictures. They were kept
// until the cache was full: every bitmap of every project opened before.
TEST(TextureMemory, OpenAndNewKeepNoBitmapOfTheProjectBefore) {
    viewtest::ViewHarness h;
    h.refreshers->fill = true;
    const std::string start = h.folder.path().toStdString();
    const auto project = [&](const std::string& name, int32_t textures) {
        const std::string folder = start + "/" + name;
        State model;
        EXPECT_EQ(GenerateProject(model, {.meshCount = 2, .faceCount = 40, .textureCount = textures, .textureSize = 64},
                                  {.folder = folder, .startValues = true, .projectFile = name + ".kvz"}),
                  "");
        return folder;
    };
    const std::string first = project("first", 3), second = project("second", 2);
    const auto open = [&](const std::string& folder, const std::string& name) {
        h.dialogs.QueueOpenFile(ui::FileChoice{folder + "/" + name + ".kvz", name + ".kvz"});
        kvzopenmenu_Click(*h.window);
        h.View().Redraw();
    };
    open(first, "first");
    EXPECT_EQ(h.window->KeptBitmaps().Paths().size(), 3u);
    // A picture a texture each, and those the windows made besides.
    const size_t pictures = PicturesKept();
    ASSERT_GE(pictures, 3u);
    open(second, "second");
    const std::vector<std::string> kept = h.window->KeptBitmaps().Paths();
    EXPECT_EQ(kept.size(), 2u);
    for (const std::string& path : kept) EXPECT_TRUE(path.starts_with(second + "/")) << path;
    EXPECT_EQ(PicturesKept(), pictures - 1);
    h.dialogs.QueueInputBox("empty");
    kvznewmenu_Click(*h.window);
    h.View().Redraw();
    EXPECT_EQ(h.window->KeptBitmaps().Paths(), std::vector<std::string>{});
    EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace mirvak
