// "open .KVZ" on a project whose faces name textures no record carries: the
// project opens, those slots show "BLANK", a message says how many faces
// lost their texture and which names, and what is saved opens again as it
// was saved, without the message.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "core/project_test_util.h"
#include "opt/texture_bitmap.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "util/file_io.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using Slots = std::array<std::string, 4>;

TEST(OpenLostTextures, SlotsNamingNoRecordOpenAsBlankWithAMessage) {
    viewtest::ViewHarness harness(false);
    const std::string folder = harness.folder.path().toStdString() + "/ship";
    std::filesystem::create_directory(folder);
    // An 8 by 8 bitmap of 64 pixel bytes, written as a.bmp, gives the one texture record a file to
    // open.
    std::array<uint8_t, 1024> palette{};
    ASSERT_EQ(WriteFileAtomically(folder, "a.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64))), "");
    State model;
    project_test::FillSampleModel(model);
    // With a single record named a.bmp, the names b.bmp and x.bmp have no record to match.
    model.Textures.resize(1);
    model.Textures[0].FileName = "a.bmp";
    std::vector<Face>& faces = model.Meshes[0].LODs[0].Faces;
    // Three copies of face 0, so each face gets its own slot names below.
    faces.resize(3, faces[0]);
    faces[0].TextureNames = {"b.bmp", "BLANK", "BLANK", "BLANK"};
    faces[1].TextureNames = {"a.bmp", "x.bmp", "a.bmp", "b.bmp"};
    // Face 0 loses b.bmp and face 1 loses x.bmp and b.bmp, while face 2 names only a.bmp and
    // BLANK, so two faces lose a texture.
    faces[2].TextureNames = {"a.bmp", "BLANK", "BLANK", "BLANK"};
    ASSERT_EQ(WriteProjectFile(model, folder, "ship.kvz"), "");
    const std::string written = project_test::ReadText(folder + "/ship.kvz");

    ui::ScriptedDialogs& dialogs = harness.dialogs;
    dialogs.QueueOpenFile(ui::FileChoice{folder + "/ship.kvz", "ship.kvz"});
    kvzopenmenu_Click(*harness.window);
    const State& state = harness.state;
    ASSERT_EQ(state.ProjectFolder, folder);
    // The second entry is the message, after the file choice.
    ASSERT_EQ(dialogs.History().size(), 2u);
    const auto& shown = dialogs.History()[1];
    EXPECT_EQ(shown.Kind, "MsgBox");
    EXPECT_EQ(shown.Title, "open .KVZ");
    EXPECT_EQ(shown.Buttons, ui::vbOKOnly + ui::vbExclamation);
    // The count is of faces, not slots: face 1 loses two slots but counts once. Each lost name
    // appears once, even though b.bmp is named in two faces.
    EXPECT_EQ(shown.Prompt, "2 faces lost their texture: the project has no texture named \"b.bmp\" or \"x.bmp\".");
    const auto& opened = state.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].TextureNames, (Slots{"BLANK", "BLANK", "BLANK", "BLANK"}));
    EXPECT_EQ(opened[1].TextureNames, (Slots{"a.bmp", "BLANK", "a.bmp", "BLANK"}));
    EXPECT_EQ(opened[2].TextureNames, (Slots{"a.bmp", "BLANK", "BLANK", "BLANK"}));
    // Blanking the lost names on open does not mark the model unsaved.
    EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    // The file itself is left as it was until the user saves.
    EXPECT_EQ(project_test::ReadText(folder + "/ship.kvz"), written);

    // Saving writes the BLANK slots, so the reopened file names only textures that have a record.
    savekvzmenu_Click(*harness.window);
    dialogs.ClearHistory();
    dialogs.QueueOpenFile(ui::FileChoice{folder + "/ship.kvz", "ship.kvz"});
    // Copied before reopening, because the open replaces state.Meshes.
    const std::vector<Mesh> saved = state.Meshes;
    kvzopenmenu_Click(*harness.window);
    // An empty list of prompts shows that nothing was lost on the second open.
    EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(state.Meshes[0].LODs[0].Faces[1].TextureNames, saved[0].LODs[0].Faces[1].TextureNames);
}

// "import .KVZ" of a project whose faces name textures neither project
// carries: those slots become "BLANK" and the merge says so; names of the
// project it joins stay.
TEST(OpenLostTextures, MergedSlotsNamingNoRecordBecomeBlankWithAMessage) {
    viewtest::ViewHarness harness(false);
    const std::string base = harness.folder.path().toStdString();
    const std::string folder = base + "/ship", other = base + "/other";
    std::filesystem::create_directory(folder);
    std::filesystem::create_directory(other);
    std::array<uint8_t, 1024> palette{};
    const std::vector<uint8_t> bitmap = EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64));
    ASSERT_EQ(WriteFileAtomically(folder, "a.bmp", bitmap), "");
    ASSERT_EQ(WriteFileAtomically(other, "o.bmp", bitmap), "");
    State model;
    project_test::FillSampleModel(model);
    model.Textures.resize(1);
    model.Textures[0].FileName = "a.bmp";
    model.Meshes[0].LODs[0].Faces.resize(1);
    // The ship project's only face names a.bmp, which its record carries.
    model.Meshes[0].LODs[0].Faces[0].TextureNames = {"a.bmp", "BLANK", "BLANK", "BLANK"};
    ASSERT_EQ(WriteProjectFile(model, folder, "ship.kvz"), "");
    model.Textures[0].FileName = "o.bmp";
    // The other project carries o.bmp, the ship project carries a.bmp, and neither carries z.bmp.
    model.Meshes[0].LODs[0].Faces[0].TextureNames = {"o.bmp", "a.bmp", "z.bmp", "BLANK"};
    ASSERT_EQ(WriteProjectFile(model, other, "other.kvz"), "");

    ui::ScriptedDialogs& dialogs = harness.dialogs;
    dialogs.QueueOpenFile(ui::FileChoice{folder + "/ship.kvz", "ship.kvz"});
    kvzopenmenu_Click(*harness.window);
    ASSERT_EQ(harness.state.ProjectFolder, folder);
    // Clearing the history leaves the import's message as the last entry read below.
    dialogs.ClearHistory();
    dialogs.QueueOpenFile(ui::FileChoice{other + "/other.kvz", "other.kvz"});
    harness.window->RunCommand("kvzimportmenu");

    const State& state = harness.state;
    ASSERT_EQ(state.Meshes.size(), 2u);
    // The imported mesh is appended after the ship's mesh. It keeps o.bmp and a.bmp because the
    // merged project has records for both, and z.bmp becomes BLANK.
    EXPECT_EQ(state.Meshes[1].LODs[0].Faces[0].TextureNames, (Slots{"o.bmp", "a.bmp", "BLANK", "BLANK"}));
    const auto& shown = dialogs.History().back();
    EXPECT_EQ(shown.Kind, "MsgBox");
    EXPECT_EQ(shown.Title, "import .KVZ");
    // With one face, the message takes the singular form.
    EXPECT_EQ(shown.Prompt, "1 face lost its texture: the project has no texture named \"z.bmp\".");
}

}  // namespace
}  // namespace mirvak
