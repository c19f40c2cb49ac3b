// A project folder received from someone else, holding symbolic links that
// lead out of it or to nothing: every command that writes into the folder
// (both OPT exports, save, the OBJ import's default.bmp, the OPT import's
// bitmaps, the merge's copies) refuses to write through them, says which
// link and where it leads, and writes nothing outside the folder.
#include <gtest/gtest.h>
#include <QAction>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "core/project_test_util.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "util/file_io.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using project_test::FolderSnapshot;

std::vector<uint8_t> Bitmap8(uint8_t shade) {
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + 1)] = static_cast<uint8_t>(i ^ shade);
    return EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, shade));
}

// One mesh of one face in the texture `name`, its bitmap beside the project
// file folder/file.
void WriteProject(const std::string& folder, const std::string& file, const std::string& texture) {
    // The folder may be new and nested (start/other), so the whole chain of folders is made.
    fs::create_directories(folder);
    State model;
    project_test::FillSampleModel(model);
    // Only one texture is kept, so the project names just this bitmap; face 0 of mesh 0's first
    // LOD uses it.
    model.Textures.clear();
    model.Textures.push_back(Texture{});
    model.Textures[0].FileName = texture;
    model.Meshes[0].LODs[0].Faces[0].TextureNames[0] = texture;
    // The bitmap is written before the project file. A failed ASSERT here ends only this function,
    // not the calling test.
    ASSERT_EQ(WriteFileAtomically(folder, texture, Bitmap8(3)), "");
    ASSERT_EQ(WriteProjectFile(model, folder, file), "");
}

// The fixture sets up a project folder "ship" whose links lead into a sibling folder "outside",
// and the files the imports read. It then opens ship/received.kvz, so every case starts with ship
// as the project folder.
class ProjectFolderLinks : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<viewtest::ViewHarness>(false);
        start = harness->folder.path().toStdString();
        ship = start + "/ship";
        // The refusal names the resolved target of a link, so the expected text is built from the
        // resolved start path. That path can differ from start when the temporary folder's path
        // runs through a link.
        real = fs::canonical(start).string();
        fs::create_directory(start + "/outside");
        ASSERT_EQ(WriteFileAtomically(start + "/outside", "victim.txt", "victim"), "");
        WriteProject(ship, "received.kvz", "t0.bmp");
        // Each link carries a name that some command writes into the project folder. This one
        // leads to a file that exists, so writing through it would overwrite victim.txt.
        fs::create_symlink("../outside/victim.txt", ship + "/ship(xwa).opt");
        // The target does not exist, so this link leads to nothing. Writing through it would
        // create a file in outside.
        fs::create_symlink("../outside/ship(xvt).opt", ship + "/ship(xvt).opt");
        fs::create_symlink("../outside/ship.kvz", ship + "/ship.kvz");
        fs::create_symlink("../outside/default.bmp", ship + "/default.bmp");
        // This is the name the OPT import gives the first bitmap of src(xwa).opt in the project
        // folder.
        fs::create_symlink("../outside/victim.txt", ship + "/src(xwa)_TEX00000.BMP");
        // An absolute target, unlike the relative ones above, so both kinds of link are covered.
        fs::create_symlink(start + "/outside/victim.txt", ship + "/o0.bmp");

        // What the imports read: an OBJ file and default.bmp in the start
        // folder, an OPT file, and another project.
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", Bitmap8(9)), "");
        // A single triangle. The OBJ import also reads default.bmp from the start folder and
        // writes it into the project folder, where default.bmp is a link.
        ASSERT_EQ(WriteFileAtomically(start, "model.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), "");
        State source;
        source.ProjectFolder = start + "/src";
        fs::create_directory(source.ProjectFolder);
        source.Meshes = harnessModel();
        source.MeshNames = {"m"};
        source.Textures.push_back(Texture{});
        source.Textures[0].FileName = "s.bmp";
        ASSERT_EQ(WriteFileAtomically(source.ProjectFolder, "s.bmp", Bitmap8(5)), "");
        OptWriteHooks hooks;
        // A seeded random source for the export, so the export runs the same way on every run.
        hooks.NextRandom = SeededRandom(1);
        // The export writes src(xwa).opt into start/src, which the "import .OPT" case later reads.
        ASSERT_EQ(ExportOpt(source, OptGame::XWA, hooks), "");
        // The merge copies o0.bmp from this project into ship, where o0.bmp is the absolute link.
        WriteProject(start + "/other", "other.kvz", "o0.bmp");

        harness->dialogs.QueueOpenFile(ui::FileChoice{ship + "/received.kvz", "received.kvz"});
        kvzopenmenu_Click(*harness->window);
        ASSERT_EQ(harness->state.ProjectFolder, ship);
        // Opening the project reads received.kvz and its plain t0.bmp. Reading alone gives no
        // message.
        ASSERT_TRUE(harness->dialogs.MsgBoxPrompts().empty());
    }

    // These are the sample meshes with their face using s.bmp, the one texture of the source
    // model.
    static std::vector<Mesh> harnessModel() {
        State model;
        project_test::FillSampleModel(model);
        model.Meshes[0].LODs[0].Faces[0].TextureNames[0] = "s.bmp";
        return model.Meshes;
    }

    std::unique_ptr<viewtest::ViewHarness> harness;
    std::string start, ship, real;
};

TEST_F(ProjectFolderLinks, NoCommandWritesThroughALinkOutOfTheFolder) {
    frmmirvak& w = *harness->window;
    ui::ScriptedDialogs& dialogs = harness->dialogs;
    const struct {
        const char* command;
        std::function<void()> run;
        const char* link;
        const char* leadsTo;  // under the start folder
        // For the OPT import the meshes are expected to change. For every other command they must
        // stay as they were.
        bool modelChanges;    // the OPT import goes on without the bitmap
    } cases[] = {
        {"create .OPT (XWA)", [&] { w.Item("optxwacreatemenu")->trigger(); }, "ship(xwa).opt", "outside/victim.txt",
         false},
        {"create .OPT (XvT)", [&] { w.Item("optxvtcreatemenu")->trigger(); }, "ship(xvt).opt", "outside/ship(xvt).opt",
         false},
        {"save .KVZ", [&] { savekvzmenu_Click(w); }, "ship.kvz", "outside/ship.kvz", false},
        {"import .OBJ",
         [&] {
             dialogs.QueueOpenFile(ui::FileChoice{start + "/model.obj", "model.obj"});
             w.Item("objimportmenu")->trigger();
         },
         "default.bmp", "outside/default.bmp", false},
        {"import .KVZ",
         [&] {
             dialogs.QueueOpenFile(ui::FileChoice{start + "/other/other.kvz", "other.kvz"});
             w.RunCommand("kvzimportmenu");
         },
         "o0.bmp", "outside/victim.txt", false},
        {"import .OPT",
         [&] {
             dialogs.QueueOpenFile(ui::FileChoice{start + "/src/src(xwa).opt", "src(xwa).opt"});
             w.Item("optimportmenu")->trigger();
         },
         "src(xwa)_TEX00000.BMP", "outside/victim.txt", true},
    };
    // All cases run one after another on the same open project. This relies on each refused
    // command leaving the folder and the meshes as they were.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The snapshot covers the whole start folder: ship, outside and the import sources.
        const auto files = FolderSnapshot(start);
        const std::vector<Mesh> meshes = harness->state.Meshes;
        // The history is cleared so that the count below sees only this command's messages.
        dialogs.ClearHistory();
        c.run();
        const std::vector<std::string> prompts = dialogs.MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        // For example, for save the expected text is: the link "<ship>/ship.kvz" leads to
        // "<real>/outside/ship.kvz", outside the folder "<ship>".
        const std::string refusal = "Cannot write through the symbolic link \"" + ship + "/" + c.link +
                                    "\": it leads to \"" + real + "/" + c.leadsTo + "\", outside the folder \"" + ship +
                                    "\"";
        EXPECT_NE(prompts[0].find(refusal), std::string::npos) << prompts[0];
        EXPECT_EQ(FolderSnapshot(start), files);
        EXPECT_EQ(harness->state.Meshes == meshes, !c.modelChanges);
    }
    // After all cases, outside still holds only victim.txt with its text: no dangling target was
    // ever created.
    EXPECT_EQ(FolderSnapshot(start + "/outside"), (std::map<std::string, std::string>{{"victim.txt", "victim"}}));
}

}  // namespace
}  // namespace mirvak
