// The File menu's two OPT commands in the main window: the file they write,
// the "Processing" window while they run, and a refusal's message.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>

#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "core/file_test_util.h"
#include "model/value_text.h"
#include "opt/gui/opt_commands.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "ui/dialogs.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "util/message_text.h"

namespace mirvak {
namespace {

// Fixture: a main window over its own State, with a project folder "Wing" in a temporary start
// folder holding three meshes, each one triangle textured by a 4x4 bitmap of its own; scripted
// dialogs stand in for the real ones, so message boxes and beeps are recorded for the tests to
// check, and TearDown removes them again.
class OptCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(start.isValid());
        ui::SetDialogs(&dialogs);
        window = std::make_unique<frmmirvak>(state, start.path().toStdString());
        window->CreateCallHook = [](const std::optional<SceneRoom>&) {};
        // The OPT files the items write take this folder's name, as in "Wing(xwa).opt" and
        // "Wing(xvt).opt".
        project = start.path().toStdString() + "/Wing";
        std::filesystem::create_directory(project);
        state.ProjectFolder = project;

        // Three meshes, each with a triangle in a texture of its own.
        std::array<uint8_t, 1024> palette{};
        // 256 palette entries of four bytes each; only the second byte of each is set, to the
        // entry's index (entry 5 sets byte 21 to 5).
        for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + 1)] = static_cast<uint8_t>(i);
        const char* names[] = {"nose", "body", "tail"};
        for (int m = 0; m < 3; ++m) {
            const std::string file = "t" + std::to_string(m) + ".bmp";
            // Bitmap m is filled with pixel index m, so t0.bmp, t1.bmp and t2.bmp differ; an empty
            // string back means the write succeeded.
            ASSERT_EQ(WriteFileAtomically(project, file,
                                          EncodeTextureBitmap(4, 4, palette, std::vector<uint8_t>(16, uint8_t(m)))),
                      "");
            Texture texture;
            texture.FileName = file;
            state.Textures.push_back(texture);
            Face face;
            face.Vertices[1].Position = {1, 0, 0};
            face.Vertices[2].Position = {0, 1, 0};
            // Only the first texture slot names the mesh's bitmap; the other three are blank, and
            // vertex 0 keeps its default position.
            face.TextureNames = {file, kBlankTexture, kBlankTexture, kBlankTexture};
            Mesh mesh;
            mesh.LODs.resize(1);
            mesh.LODs[0].Faces.push_back(face);
            state.Meshes.push_back(mesh);
            state.MeshNames.push_back(names[m]);
        }
        // As after opening a project.
        window->Item("optxvtcreatemenu")->setEnabled(true);
        window->Item("optxwacreatemenu")->setEnabled(true);
    }
    void TearDown() override { ui::SetDialogs(nullptr); }

    frmstatusbar& Status() { return *window->statusbarWindow; }

    QTemporaryDir start;
    std::string project;
    ui::ScriptedDialogs dialogs;
    State state;
    std::unique_ptr<frmmirvak> window;
};

// The status window as one change of its progress bar finds it: shown or not, caption, value and
// maximum.
struct Seen {
    bool shown;
    std::string text;
    int value, max;
    friend bool operator==(const Seen&, const Seen&) = default;
};

TEST_F(OptCommandTest, XwaItemWritesTheFileWhileTheProcessingWindowFollows) {
    // The "Processing" window at each step of its bar, the end of each mesh:
    // shown, with the mesh written.
    std::vector<Seen> seen;
    // Each recorded entry is one bar step, so the expected list also shows that the caption names
    // the mesh whose step it is.
    QObject::connect(Status().progressbar, &QProgressBar::valueChanged, Status().progressbar, [&](int) {
        seen.push_back({Status().Shown(), Status().progresstext->Caption(), Status().progressbar->Value(),
                        Status().progressbar->Max()});
    });
    // The texture ids come from the program's generator, seeded here as
    // start-up seeds it.
    std::srand(11);
    window->Item("optxwacreatemenu")->trigger();

    EXPECT_EQ(seen, (std::vector<Seen>{
                        {true, "Writing nose", 1, 3}, {true, "Writing body", 2, 3}, {true, "Writing tail", 3, 3}}));
    const auto written = ReadFileBytes(project + "/Wing(xwa).opt");
    ASSERT_TRUE(written);
    // Reseeded with the same 11, so BuildOptFile draws the same ids as the item did; without it
    // the expected bytes would differ.
    std::srand(11);
    const auto expected = BuildOptFile(state, OptGame::XWA).Bytes;
    EXPECT_EQ(*written, expected);
    EXPECT_FALSE(Status().Shown());
    // The bar keeps its last value of 3 after the window hides; one beep and no message box mark a
    // write that succeeded.
    EXPECT_EQ(Status().progressbar->Value(), 3);
    EXPECT_EQ(dialogs.BeepCount(), 1);
    EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A successful write marks every texture "USED" and leaves the model without unsaved changes.
    for (const Texture& t : state.Textures) EXPECT_EQ(t.WriteState, "USED");
    EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    // The XWA item writes only its own file.
    EXPECT_FALSE(std::filesystem::exists(project + "/Wing(xvt).opt"));
}

// The same seed before each export gives byte-identical files, and each export beeps once.
TEST_F(OptCommandTest, SeededIdsRepeatAcrossExports) {
    std::srand(3);
    window->Item("optxwacreatemenu")->trigger();
    const auto first = ReadFileBytes(project + "/Wing(xwa).opt");
    std::srand(3);
    window->Item("optxwacreatemenu")->trigger();
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xwa).opt"), first);
    EXPECT_EQ(dialogs.BeepCount(), 2);
}

TEST_F(OptCommandTest, XvtItemWritesItsOwnFile) {
    window->Item("optxvtcreatemenu")->trigger();
    const auto written = ReadFileBytes(project + "/Wing(xvt).opt");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, BuildOptFile(state, OptGame::XvT).Bytes);
    // The caption keeps the last mesh's text after the window hides.
    EXPECT_EQ(Status().progresstext->Caption(), "Writing tail");
    EXPECT_FALSE(Status().Shown());
    EXPECT_EQ(dialogs.BeepCount(), 1);
}

// The copied face names "gone.bmp", which no texture of the state holds; it is the second face of
// the second mesh, so the message names "M:2 F:2".
TEST_F(OptCommandTest, RefusalNamesTheTextureAndKeepsTheOldFile) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xvt).opt", old), "");
    Face stray = state.Meshes[1].LODs[0].Faces[0];
    stray.TextureNames[0] = "gone.bmp";
    state.Meshes[1].LODs[0].Faces.push_back(stray);
    // Set beforehand so the test can check that a refusal leaves write states untouched.
    for (Texture& t : state.Textures) t.WriteState = "USED";

    window->Item("optxvtcreatemenu")->trigger();
    ASSERT_EQ(dialogs.History().size(), 1u);
    const auto& shown = dialogs.History()[0];
    EXPECT_EQ(shown.Kind, "MsgBox");
    EXPECT_EQ(shown.Title, "create .OPT (XvT)");
    EXPECT_NE(shown.Prompt.find("\"gone.bmp\""), std::string::npos) << shown.Prompt;
    EXPECT_NE(shown.Prompt.find("M:2 F:2"), std::string::npos) << shown.Prompt;
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xvt).opt"), old);
    EXPECT_EQ(dialogs.BeepCount(), 0);
    EXPECT_FALSE(Status().Shown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (const Texture& t : state.Textures) EXPECT_EQ(t.WriteState, "USED");
}

// Short of the room its write takes, each item is refused with one warning
// naming that need, and changes nothing: no file, no write state, no mark;
// in the room the warning names it writes the file.
TEST_F(OptCommandTest, ShortOfRoomEachItemIsRefusedAndTheRoomNamedRunsIt) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xvt).opt", old), "");
    const std::string prefix = "It needs about ";
    const std::string suffix = " MB of memory, and 0 MB are available. The OPT file was not written.";
    const struct {
        const char* item;
        const char* title;
        const char* file;
    } items[] = {{"optxvtcreatemenu", "create .OPT (XvT)", "Wing(xvt).opt"},
                 {"optxwacreatemenu", "create .OPT (XWA)", "Wing(xwa).opt"}};
    // History is cleared for each item, and the beep count is taken as a baseline, since the
    // second item runs after the first has written and beeped.
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        dialogs.ClearHistory();
        const int beeps = dialogs.BeepCount();
        const auto before = ReadFileBytes(project + "/" + c.file);
        {
            // With no memory available, the item must refuse before writing anything.
            ScopedAvailableMemory none(0);
            window->Item(c.item)->trigger();
        }
        ASSERT_EQ(dialogs.History().size(), 1u);
        const auto& shown = dialogs.History()[0];
        EXPECT_EQ(shown.Kind, "MsgBox");
        EXPECT_EQ(shown.Title, c.title);
        ASSERT_TRUE(shown.Prompt.starts_with(prefix) && shown.Prompt.ends_with(suffix)) << shown.Prompt;
        EXPECT_EQ(ReadFileBytes(project + "/" + c.file), before);
        // Write states stay empty: the refused run marks no texture.
        for (const Texture& t : state.Textures) EXPECT_EQ(t.WriteState, "");
        EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
        EXPECT_EQ(dialogs.BeepCount(), beeps);
        EXPECT_FALSE(Status().Shown());

        // The number between prefix and suffix is the room the warning names, in MB.
        const auto named = ParseValue<int32_t>(
            std::string_view(shown.Prompt).substr(prefix.size(), shown.Prompt.size() - prefix.size() - suffix.size()));
        ASSERT_TRUE(named);
        {
            // MB to bytes by a shift of 20: 3 MB gives 3 << 20 = 3145728 bytes.
            ScopedAvailableMemory room(static_cast<uint64_t>(*named) << 20);
            window->Item(c.item)->trigger();
        }
        // Still only the refusal's prompt: the run in the room named adds no message box.
        EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
        EXPECT_EQ(dialogs.BeepCount(), beeps + 1);
        const auto written = ReadFileBytes(project + "/" + c.file);
        ASSERT_TRUE(written);
        // Only sizes are compared, since the generator is not reseeded here and the ids may
        // differ.
        EXPECT_EQ(written->size(),
                  BuildOptFile(state, std::string_view(c.item) == "optxvtcreatemenu" ? OptGame::XvT : OptGame::XWA)
                      .Bytes.size());
        for (Texture& t : state.Textures) {
            EXPECT_EQ(t.WriteState, "USED");
            // Cleared so the next item's refused run can check for empty write states again.
            t.WriteState.clear();
        }
    }
}

// A disk that fills while the second mesh is written: the "Processing"
// window goes no further than the first, one warning says why in the words
// of a write that failed, and the old file stays as it was, with no
// temporary file beside it.
TEST_F(OptCommandTest, DiskFullHalfWayStopsAtThePieceRefused) {
    const std::vector<uint8_t> old(20000, 'o');
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xvt).opt", old), "");
    // The complete XvT file, built only to find where its meshes start.
    const std::vector<uint8_t> whole = BuildOptFile(state, OptGame::XvT).Bytes;
    // Where the second and third meshes start: their pointers in the mesh
    // table, less the pointer base.
    const auto meshStart = [&](size_t m) {
        int64_t pointer = 0;
        // Four bytes taken low byte first from the mesh table; for m = 1 these are bytes 26 to 29.
        for (size_t i = 0; i < 4; ++i) pointer |= int64_t{whole[22 + 4 * m + i]} << (8 * i);
        return pointer - 100;
    };
    std::vector<Seen> seen;
    QObject::connect(Status().progressbar, &QProgressBar::valueChanged, Status().progressbar, [&](int) {
        seen.push_back({Status().Shown(), Status().progresstext->Caption(), Status().progressbar->Value(),
                        Status().progressbar->Max()});
    });
    {
        // The size limit falls halfway between the second mesh's start and the third's, so the
        // first mesh is written whole and the second crosses the limit.
        file_test::FileSizeLimit fullDisk(static_cast<rlim_t>((meshStart(1) + meshStart(2)) / 2));
        window->Item("optxvtcreatemenu")->trigger();
    }
    // Only the first mesh's step was recorded, yet the caption already names the second: the
    // caption changes before the bar advances.
    EXPECT_EQ(seen, (std::vector<Seen>{{true, "Writing nose", 1, 3}}));
    EXPECT_EQ(Status().progresstext->Caption(), "Writing body");
    ASSERT_EQ(dialogs.History().size(), 1u);
    const auto& shown = dialogs.History()[0];
    EXPECT_EQ(shown.Kind, "MsgBox");
    EXPECT_EQ(shown.Title, "create .OPT (XvT)");
    EXPECT_TRUE(shown.Prompt.starts_with("Cannot write " + QuotedPath(project + "/Wing(xvt).opt") + ": "))
        << shown.Prompt;
    EXPECT_TRUE(shown.Prompt.ends_with(". The OPT file was not written.")) << shown.Prompt;
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xvt).opt"), old);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(project))
        names.insert(entry.path().filename().string());
    // Only the bitmaps and the old file remain; no partly written or temporary file is left.
    EXPECT_EQ(names, (std::set<std::string>{"t0.bmp", "t1.bmp", "t2.bmp", "Wing(xvt).opt"}));
    EXPECT_EQ(dialogs.BeepCount(), 0);
    EXPECT_FALSE(Status().Shown());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (const Texture& t : state.Textures) EXPECT_EQ(t.WriteState, "");
}

// A corner normal that is not a finite number (as Vertex Normals once gave
// for huge face normals): each item refuses in save's words, naming the mesh
// and the value, and leaves the old files as they were.
TEST_F(OptCommandTest, ValueThatIsNotAFiniteNumberKeepsTheOldFiles) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xvt).opt", old), "");
    ASSERT_EQ(WriteFileAtomically(project, "Wing(xwa).opt", old), "");
    // The infinite value sits in mesh index 2, face 0, vertex index 1, LOD 0; the message counts
    // from one, giving mesh 3, face 1, vertex 2, LOD 1.
    state.Meshes[2].LODs[0].Faces[0].Vertices[1].Normal.Z = std::numeric_limits<float>::infinity();

    window->Item("optxvtcreatemenu")->trigger();
    window->Item("optxwacreatemenu")->trigger();
    // Each item refused once, in order: XvT first, then XWA.
    ASSERT_EQ(dialogs.History().size(), 2u);
    const char* titles[] = {"create .OPT (XvT)", "create .OPT (XWA)"};
    for (size_t i = 0; i < 2; ++i) {
        const auto& shown = dialogs.History()[i];
        EXPECT_EQ(shown.Kind, "MsgBox");
        EXPECT_EQ(shown.Title, titles[i]);
        EXPECT_EQ(shown.Prompt,
                  "Mesh 3 (\"tail\") holds a value that is not a finite number in the normal of vertex 2 of face 1 of "
                  "LOD 1, which an OPT file cannot store. The OPT file was not written.");
    }
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xvt).opt"), old);
    EXPECT_EQ(ReadFileBytes(project + "/Wing(xwa).opt"), old);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(project))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"t0.bmp", "t1.bmp", "t2.bmp", "Wing(xvt).opt", "Wing(xwa).opt"}));
    EXPECT_EQ(dialogs.BeepCount(), 0);
    EXPECT_FALSE(Status().Shown());
    // Neither refusal marks any texture as used.
    for (const Texture& t : state.Textures) EXPECT_EQ(t.WriteState, "");
}

}  // namespace
}  // namespace mirvak
