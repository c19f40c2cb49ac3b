// The File menu's "import .OPT" in the editor's windows: the new rows,
// menus, texture window and view after an import, the model shown in the
// view, the save-open-export round trip, and every failure leaving the
// program (model, lists, menus, flags and files) exactly as it was or, for a
// partly readable file, whole.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include <cstdlib>
#include <filesystem>

#include "app/gui/frmmirvak.h"
#include "core/project_test_util.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "import_fixture.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "opt/gui/opt_import.h"
#include "opt/opt_geometry.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/gui/project_commands.h"
#include "texture/gui/frmtexture.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using namespace viewtest;

using guitest::Checks;
using guitest::Rows;

// Writes folder/src(xwa).opt (or (xvt)) from `meshes` squares side by side,
// mesh m in texture m % 2 of two 8 x 8 textures of one colour index;
// returns its path.
std::string WriteSourceOpt(const std::string& folder, int meshes, OptGame game = OptGame::XWA, uint8_t pixel = 200) {
    fs::create_directories(folder);
    State source;
    source.ProjectFolder = folder;
    for (int t = 0; t < 2; ++t) {
        std::array<uint8_t, 1024> palette{};
        for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + t)] = static_cast<uint8_t>(i & 0xF8);
        const std::string name = "s" + std::to_string(t) + ".bmp";
        EXPECT_EQ(
            WriteFileAtomically(folder, name, EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, pixel))), "");
        Texture texture;
        texture.FileName = name;
        source.Textures.push_back(texture);
    }
    for (int m = 0; m < meshes; ++m) {
        Face face = Square(-7.0f + 5 * static_cast<float>(m), -2, 0, 4, 0);
        face.TextureNames[0] = source.Textures[static_cast<size_t>(m % 2)].FileName;
        Mesh mesh = MeshOf({face}, 0, 250.5f);
        mesh.Hardpoints.push_back({m, {1, 2, 3}});
        source.Meshes.push_back(mesh);
        source.MeshNames.push_back("m" + std::to_string(m));
    }
    OptWriteHooks hooks;
    hooks.NextRandom = SeededRandom(3);
    EXPECT_EQ(ExportOpt(source, game, hooks), "");
    return OptFilePath(source, game);
}

using guitest::Choice;

class OptImportTest : public importtest::ImportFixture {
protected:
    void SetUp() override { Make(false); }
    void TearDown() override { harness.reset(); }

    void Import(const std::optional<ui::FileChoice>& choice) {
        Dialogs().QueueOpenFile(choice);
        W().Item("optimportmenu")->trigger();
    }
};

TEST_F(OptImportTest, AppendsMeshesAndTexturesAndFitsTheView) {
    const std::string path = WriteSourceOpt(start + "/src", 3);
    Import(Choice(path));

    ASSERT_EQ(Dialogs().History().size(), 1u);
    const auto& asked = Dialogs().History()[0];
    EXPECT_EQ(asked.Kind, "OpenFile");
    EXPECT_EQ(asked.Prompt, "import .OPT file");
    EXPECT_EQ(asked.File.Filter, "OPT file (*.opt)|*.opt");
    EXPECT_EQ(asked.File.DefaultExt, "*.opt");
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());

    EXPECT_EQ(Rows(*Geometry().meshlist), (std::vector<std::string>{"MESH 1", "MESH 2", "MESH 3", "MESH 4", "MESH 5"}));
    EXPECT_EQ(Geometry().meshlist->ListIndex(), 1);  // the current row stays
    ASSERT_EQ(S().MeshCount(), 5);
    EXPECT_EQ(S().Meshes[2].LODs[0].PickName, 1003);
    EXPECT_EQ(S().Meshes[4].Hardpoints, (std::vector<Hardpoint>{{2, {1, 2, 3}}}));
    EXPECT_EQ(S().Meshes[2].LODs[0].LODDistance, RoundToFourDecimals(OptLodDistance(OptDistance(250.5f))));
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);

    EXPECT_EQ(S().TextureCount(), 3);
    EXPECT_EQ(S().Textures[1].FileName, "src(xwa)_TEX00000.BMP");
    EXPECT_EQ(S().Textures[2].FileName, "src(xwa)_TEX00001.BMP");
    EXPECT_EQ(S().Meshes[3].LODs[0].Faces[0].TextureNames,
              (std::array<std::string, 4>{"src(xwa)_TEX00001.BMP", "BLANK", "BLANK", "BLANK"}));
    ExpectWhole();
    // Row 0 current and ticked in both lists; the new rows unticked.
    EXPECT_EQ(TextureWindow().trans.texturelist->ListIndex(), 0);
    EXPECT_EQ(TextureWindow().illum.texturelist->ListIndex(), 0);
    EXPECT_EQ(Checks(*TextureWindow().trans.texturelist), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Checks(*TextureWindow().illum.texturelist), (std::vector<bool>{true, false, false}));
    // Texture 0 shown; no mesh refresher: the mesh panel stays as it was.
    EXPECT_EQ(Calls(), std::vector<std::string>{"TextureScreens(0)"});
    // The bitmaps just written are listed.
    const std::vector<std::string> bitmaps = Rows(*Geometry().texturelist);
    for (const std::string name : {"own.bmp", "src(xwa)_TEX00000.BMP", "src(xwa)_TEX00001.BMP"})
        EXPECT_NE(std::find(bitmaps.begin(), bitmaps.end(), name), bitmaps.end()) << name;

    frmmirvak& w = W();
    for (QAction* item : {w.Item("savekvzmenu"), w.Item("optxwacreatemenu"), w.Item("optxvtcreatemenu"),
                          w.Item("optimportmenu"), w.Item("kvzimportmenu")})
        EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(w.propbar->isEnabled());
    EXPECT_TRUE(w.dispbar->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The view fitted to the whole model: squares from x = -7 to 7.
    EXPECT_EQ(S().ModelBoundsMin.X, -7.0f);
    EXPECT_EQ(S().ModelBoundsMax.X, 7.0f);
    EXPECT_EQ(S().ViewHalfExtent, 14.0);
}

// The import ends as every import does: the texture window shows texture 0
// and the scene is built once, after the bounds and the rounding.
TEST_F(OptImportTest, TheSceneIsBuiltOnceAtTheEnd) {
    h().RecordScenesAndDraws();
    Import(Choice(WriteSourceOpt(start + "/src", 2)));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TextureScreens(0)", "CreateCall"}));
}

TEST_F(OptImportTest, CancelChangesNothing) {
    const Snapshot before = Take();
    Import(std::nullopt);
    Import(ui::FileChoice{});
    EXPECT_TRUE(Take() == before);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
}

// A file from which no mesh can be read: a message, and the program exactly
// as it was (no flag, no menu, no row, no file).
TEST_F(OptImportTest, NothingReadableLeavesEverythingAsItWas) {
    std::array<uint8_t, 1024> palette{};
    const std::string empty = WriteSourceOpt(start + "/empty", 0);
    struct Case {
        std::string file;
        std::string detail;
    };
    const std::vector<Case> cases = {
        {"notes.opt", "The file is not an OPT file: a pointer leads outside the file."},
        {"image.opt", "The file is not an OPT file: a pointer leads outside the file."},
        {empty, "The file holds no mesh."},
        {start + "/missing.opt", ""},
    };
    WriteFileAtomically(start, "notes.opt", std::string("just some text, long enough for a header"));
    WriteFileAtomically(start, "image.opt", EncodeTextureBitmap(4, 4, palette, std::vector<uint8_t>(16)));
    for (const Case& c : cases) {
        const std::string path = c.file.front() == '/' ? c.file : start + "/" + c.file;
        SCOPED_TRACE(path);
        Dialogs().ClearHistory();
        const Snapshot before = Take();
        Import(Choice(path));
        EXPECT_TRUE(Take() == before);
        const std::vector<std::string> prompts = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        const std::string title = fs::path(path).filename().string();
        EXPECT_TRUE(prompts[0].starts_with("Nothing was imported from \"" + title + "\". ")) << prompts[0];
        if (!c.detail.empty()) {
            EXPECT_TRUE(prompts[0].ends_with("\n\n" + c.detail)) << prompts[0];
        }
        EXPECT_EQ(Dialogs().History().back().Title, "import .OPT");
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A file whose model needs more memory than the process can get is refused
// before it is read, naming both, and nothing changes.
TEST_F(OptImportTest, AFileLargerThanTheMemoryLeavesEverythingAsItWas) {
    const std::string path = WriteSourceOpt(start + "/src", 3);
    const Snapshot before = Take();
    {
        ScopedAvailableMemory room(0);
        Import(Choice(path));
    }
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(
        Dialogs().MsgBoxPrompts(),
        std::vector<std::string>{
            "Nothing was imported from \"src(xwa).opt\". It needs about 3 MB of memory, and 0 MB are available."});
    EXPECT_EQ(Dialogs().History().back().Title, "import .OPT");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Two different ship.opt files from two folders: the second would write its
// bitmaps over the first one's, which the model's textures use, so nothing
// is imported (the refusal names the second by its path, the title being
// both files') and the files, model, rows and unsaved mark stay as they
// were; the first file again holds the same bitmaps and comes in.
TEST_F(OptImportTest, ASecondFileOfTheSameTitleLeavesTheFirstOnesBitmaps) {
    const auto ship = [this](const std::string& folder, uint8_t pixel) {
        const std::string path = start + "/" + folder + "/ship.opt";
        fs::rename(WriteSourceOpt(start + "/" + folder, 2, OptGame::XWA, pixel), path);
        return path;
    };
    const std::string first = ship("one", 200), second = ship("two", 100);
    Import(Choice(first));
    ASSERT_EQ(S().TextureCount(), 3);
    const std::optional<std::vector<uint8_t>> bitmap = ReadFileBytes(project + "/ship_TEX00000.BMP");
    ASSERT_TRUE(bitmap);
    S().ModelChanged = kNoUnsavedChanges;
    Dialogs().ClearHistory();
    Calls().clear();

    const Snapshot before = Take();
    Import(Choice(second));
    EXPECT_TRUE(Take() == before);
    EXPECT_EQ(ReadFileBytes(project + "/ship_TEX00000.BMP"), bitmap);
    EXPECT_EQ(Dialogs().MsgBoxPrompts(),
              std::vector<std::string>{
                  "Nothing was imported from \"" + second +
                  "\". Its textures would be written to \"ship_TEX00000.BMP\" and "
                  "\"ship_TEX00001.BMP\", which textures of the model use, and the project folder holds other pictures "
                  "under those names. Rename the OPT file (its name begins the names of its bitmaps) and import it "
                  "again."});
    EXPECT_EQ(Dialogs().History().back().Title, "import .OPT");
    EXPECT_TRUE(Calls().empty());

    Dialogs().ClearHistory();
    Import(Choice(first));
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    EXPECT_EQ(S().MeshCount(), 6);
    EXPECT_EQ(S().TextureCount(), 5);
    EXPECT_EQ(ReadFileBytes(project + "/ship_TEX00000.BMP"), bitmap);
}

// A file cut short: what could be read comes in, whole, and the message says
// what could not.
TEST_F(OptImportTest, PartlyReadableFileImportsWhatItCanAndSaysWhatNot) {
    const std::string path = WriteSourceOpt(start + "/src", 3, OptGame::XvT);
    std::vector<uint8_t> bytes = *ReadFileBytes(path);
    // The file ends with the last mesh's face data node (128 bytes) and its
    // hardpoint node (40 bytes): cut inside the face data.
    bytes.resize(bytes.size() - 100);
    WriteFileAtomically(start, "cut.opt", bytes);
    Import(Choice(start + "/cut.opt"));

    const std::vector<std::string> prompts = Dialogs().MsgBoxPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0],
              "\"cut.opt\" was imported, but not all of it could be read.\n\n"
              "Reading the textures, mesh descriptors, transformations, hardpoints and engine glows "
              "stopped at mesh 3: a pointer leads outside the file.\n"
              "Reading the meshes stopped at mesh 3, LOD 1: the file ends inside a face data node.");
    // The third mesh keeps its LOD, without faces.
    ASSERT_EQ(S().MeshCount(), 5);
    EXPECT_EQ(S().Meshes[4].LODs[0].FaceCount(), 0);
    EXPECT_EQ(S().Meshes[3].LODs[0].FaceCount(), 1);
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    ExpectWhole();
}

// Texture names with separators and "..": the bitmaps stay in the project
// folder and the rows and faces name them.
TEST_F(OptImportTest, HostileTextureNamesStayInTheProjectFolder) {
    const std::string path = WriteSourceOpt(start + "/src", 2);
    std::vector<uint8_t> bytes = *ReadFileBytes(path);
    const std::string from = "TEX00000", to = "../../x/";
    for (size_t i = 0; i + 8 <= bytes.size(); ++i)
        if (std::equal(from.begin(), from.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i)))
            std::copy(to.begin(), to.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
    WriteFileAtomically(start + "/src", "evil.opt", bytes);
    const std::map<std::string, std::string> before = project_test::FolderSnapshot(start);
    Import(Choice(start + "/src/evil.opt"));

    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    ExpectWhole();
    const std::string name = "evil_..%2F..%2Fx%2F.BMP";
    EXPECT_EQ(S().Textures[1].FileName, name);
    EXPECT_EQ(S().Meshes[2].LODs[0].Faces[0].TextureNames[0], name);
    std::map<std::string, std::string> after = project_test::FolderSnapshot(start);
    EXPECT_EQ(after.erase("proj/" + name), 1u);
    EXPECT_EQ(after.erase("proj/evil_TEX00001.BMP"), 1u);
    EXPECT_TRUE(after == before);
}

// In the running editor: the imported model shows in the view.
TEST_F(OptImportTest, ImportedModelShowsInTheView) {
    Make(true);
    S().Meshes.clear();
    S().MeshNames.clear();
    Geometry().meshlist->Clear();
    h().SetColours();
    viewtest::AntialiasingOff(W());
    const std::string path = WriteSourceOpt(start + "/src", 3);
    Import(Choice(path));
    ASSERT_EQ(S().MeshCount(), 3);
    const QImage image = h().Grab();
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const Face& f = S().Meshes[static_cast<size_t>(m)].LODs[0].Faces[0];
        const Vector3 bottomEdge{f.Vertices[0].Position.X + 1.3f, f.Vertices[0].Position.Y, 0};
        EXPECT_TRUE(h().ColourNear(image, bottomEdge, qRgb(255, 255, 255)));
    }
}

// Import, save, open again and export give the OPT file that exporting right
// after the import gives.
TEST_F(OptImportTest, SaveOpenAndExportGiveTheSameOpt) {
    S().Meshes.clear();
    S().MeshNames.clear();
    S().Textures.clear();
    Geometry().meshlist->Clear();
    TextureWindow().trans.texturelist->Clear();
    TextureWindow().illum.texturelist->Clear();
    Import(Choice(WriteSourceOpt(start + "/src", 3)));
    ASSERT_EQ(S().MeshCount(), 3);

    std::srand(9);  // the program's generator, which gives the texture ids
    W().Item("optxwacreatemenu")->trigger();
    const auto exported = ReadFileBytes(project + "/proj(xwa).opt");
    ASSERT_TRUE(exported);

    savekvzmenu_Click(W());
    ASSERT_EQ(S().ModelChanged, kNoUnsavedChanges);
    Dialogs().QueueOpenFile(Choice(project + "/proj.kvz"));
    kvzopenmenu_Click(W());
    ASSERT_EQ(S().MeshCount(), 3);
    fs::remove(project + "/proj(xwa).opt");
    std::srand(9);
    W().Item("optxwacreatemenu")->trigger();
    EXPECT_EQ(ReadFileBytes(project + "/proj(xwa).opt"), exported);
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
}

// The import with each of its allocations failing in turn (armed around
// the runner alone): the model, the menus and the project folder as they
// were, or the import whole. A want of memory in the steps after the append
// took the model back but left the import's new bitmaps in the folder.
TEST_F(OptImportTest, AtEveryAllocationTheImportIsWholeOrNothing) {
    const std::string path = WriteSourceOpt(start + "/src", 2);
    ExpectWholeOrNothingAtEveryAllocation("optimportmenu", ui::FileChoice{path, "src(xwa).opt"},
                                          {"src(xwa)_TEX00000.BMP", "src(xwa)_TEX00001.BMP"});
    EXPECT_EQ(S().MeshCount(), 4);
}

}  // namespace
}  // namespace mirvak
