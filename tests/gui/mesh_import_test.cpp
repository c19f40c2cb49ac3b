// The File menu's "import .OBJ" and "import .DXF" in the editor's windows:
// the new meshes and their rows, default.bmp as a texture record and in the
// project folder, the calculators on the new meshes only with their rounding
// passes in order, the refreshers and the one scene build in each command's
// order, the Processing window, the DXF's passed-over message and the OBJ's
// message on polygons split as a fan, and every refusal leaving the program
// and the folder exactly as they were.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include "app/gui/frmstatusbar.h"
#include "import_fixture.h"
#include "tools/gui/mesh_import_commands.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace importtest;
using CallList = std::vector<std::string>;

// A 3DFACE of R12 files: the layer, then the corners' groups 10-13, 20-23,
// 30-33 (three corners leave out the fourth).
std::string DxfFace(const std::string& layer, const std::vector<Vector3>& corners) {
    std::string text = "  0\n3DFACE\n  8\n" + layer + "\n";
    for (size_t k = 0; k < corners.size(); ++k) {
        const std::string n = std::to_string(k);
        text += " 1" + n + "\n" + FormatValue(corners[k].X) + "\n 2" + n + "\n" + FormatValue(corners[k].Y) + "\n 3" +
                n + "\n" + FormatValue(corners[k].Z) + "\n";
    }
    return text;
}

std::string DxfEntities(const std::string& entities) {
    return "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

class MeshImportTest : public ImportFixture {
protected:
    void SetUp() override {
        Make(false);
        std::array<uint8_t, 1024> palette{};
        palette[4] = 200;
        defaultBitmap = EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 1));
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", defaultBitmap), "");
        h().RecordScenesAndDraws();
    }

    std::string Write(const std::string& name, const std::string& text) {
        EXPECT_EQ(WriteFileAtomically(start, name, text), "");
        return start + "/" + name;
    }

    void Import(QAction* item, const std::optional<ui::FileChoice>& choice) {
        Dialogs().QueueOpenFile(choice);
        item->trigger();
    }
    void Import(QAction* item, const std::string& path) {
        Import(item, ui::FileChoice{path, fs::path(path).filename().string()});
    }

    CallList Steps() { return harness->refreshers->CallsWithoutDraws(); }
    Mesh& M(int m) { return S().Meshes[static_cast<size_t>(m)]; }
    Face& F(int m, int f) { return M(m).LODs[0].Faces[static_cast<size_t>(f)]; }

    // The marks, menus and rows every import that went through leaves.
    void ExpectImported() {
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
        frmmirvak& w = W();
        for (QAction* item : {w.Item("savekvzmenu"), w.Item("optxwacreatemenu"), w.Item("optxvtcreatemenu")})
            EXPECT_TRUE(item->isEnabled());
        EXPECT_TRUE(w.propbar->isEnabled());
        EXPECT_TRUE(w.dispbar->isEnabled());
        EXPECT_EQ(TextureWindow().trans.texturelist->ListIndex(), 0);
        EXPECT_EQ(TextureWindow().illum.texturelist->ListIndex(), 0);
        EXPECT_TRUE(TextureWindow().trans.texturelist->Checked(0));
        EXPECT_TRUE(TextureWindow().illum.texturelist->Checked(0));
        const std::vector<std::string> bitmaps = Rows(*Geometry().texturelist);
        EXPECT_NE(std::find(bitmaps.begin(), bitmaps.end(), "default.bmp"), bitmaps.end());
        EXPECT_FALSE(W().statusbarWindow->Shown());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        ExpectWhole();
    }

    std::vector<uint8_t> defaultBitmap;
};

// Two groups after vertices with more than four decimals. The normal of the
// first group's small triangle comes from the positions as read (rounded
// first, they would give (0, 0, -1)); the second group's hitzone span comes
// from its rounded box (1.0001 - 0; the unrounded span 1.00002 rounds to 1).
constexpr const char* kObj =
    "# two groups\r\n"
    "o thing\r\n"
    "v 0 0 0\r\n"
    "v 0.00006 0 0\r\n"
    "v 0 0.00006 0.00004\r\n"
    "v 0.00004 0 5\r\n"
    "v 1.00006 0 5\r\n"
    "v 0.00004 1 5\r\n"
    "vn 0 0 1\r\n"
    "g first\r\n"
    "f 1//1 2//1 3//1\r\n"
    "g second\r\n"
    "s off\r\n"
    "f -3 -2 -1";

TEST_F(MeshImportTest, ObjAppendsGroupsAndRunsTheCalculatorsOnTheNewMeshes) {
    struct Case {
        std::string text;
        bool textureCoords;  // the calculator of texture coordinates runs
    };
    const std::vector<Case> cases = {
        {kObj, true},
        {std::string(kObj) + "\nvt 0.25 0.75\nf 4/1 5/1 6\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        const std::vector<Mesh> before = S().Meshes;
        Import(W().Item("objimportmenu"), Write("model.obj", c.text));

        ASSERT_EQ(Dialogs().History().size(), 1u);
        const auto& asked = Dialogs().History()[0];
        EXPECT_EQ(asked.Kind, "OpenFile");
        EXPECT_EQ(asked.Prompt, "open .OBJ file");
        EXPECT_EQ(asked.File.Filter, "OBJ file (*.obj)|*.obj");
        EXPECT_EQ(asked.File.DefaultExt, "*.obj");
        EXPECT_EQ(asked.File.FileName, "");

        // The calculators' refreshers for the current rows (mesh row 1, no
        // face or corner row), then texture 0 and one scene.
        CallList steps = {"FaceScreens(-1,0,-1)", "FaceScreens(-1,0,-1)", "MeshScreens(1,0)", "MeshScreens(1,0)"};
        if (c.textureCoords) steps.push_back("FaceScreens(-1,0,-1)");
        steps.insert(steps.end(), {"TextureScreens(0)", "CreateCall"});
        EXPECT_EQ(Steps(), steps);

        ASSERT_EQ(S().MeshCount(), 4);
        EXPECT_EQ(Rows(*Geometry().meshlist), (std::vector<std::string>{"MESH 1", "MESH 2", "MESH 3", "MESH 4"}));
        EXPECT_EQ(Geometry().meshlist->ListIndex(), 1);
        for (int m = 0; m < 2; ++m) EXPECT_TRUE(S().Meshes[static_cast<size_t>(m)] == before[static_cast<size_t>(m)]);
        EXPECT_EQ(M(2).LODs[0].PickName, 1003);
        EXPECT_EQ(F(2, 0).PickName, 2003);
        EXPECT_EQ(F(3, 0).Vertices[3].PickName, 20008);

        EXPECT_EQ(F(2, 0).Normal, (Vector3{0, 0.5547f, -0.8321f}));
        EXPECT_EQ(F(2, 0).Vertices[1].Normal, (Vector3{0, 0.5547f, -0.8321f}));  // the file's normals replaced
        EXPECT_EQ(F(2, 0).Vertices[1].Position.X, 0.0001f);
        EXPECT_EQ(F(3, 0).Normal, (Vector3{0, 0, -1}));
        EXPECT_EQ(M(3).HitzoneSpan, (Vector3{1.0001f, 1, 0}));
        EXPECT_EQ(M(3).Pivot, M(3).LODs[0].Center);
        EXPECT_EQ(M(3).ScaleAxis, (Vector3{32767, 0, 0}));
        if (c.textureCoords) {
            EXPECT_EQ(F(3, 0).Vertices[2].U, 1.0f);
            EXPECT_EQ(F(3, 0).Vertices[2].V, 1.0f);
        } else {
            EXPECT_EQ(M(3).LODs[0].FaceCount(), 2);
            EXPECT_EQ(F(3, 1).Vertices[0].U, 0.25f);
            EXPECT_EQ(F(3, 1).Vertices[1].V, 0.75f);
            EXPECT_EQ(F(3, 1).Vertices[2].U, 0.0f);
            EXPECT_EQ(F(3, 0).Vertices[2].U, 0.0f);
        }

        // default.bmp: a record with its rows, and the bitmap copied into
        // the project folder.
        ASSERT_EQ(S().TextureCount(), 2);
        EXPECT_EQ(S().Textures[1].FileName, "default.bmp");
        ASSERT_TRUE(S().Textures[1].Picture);
        EXPECT_EQ(S().Textures[1].Picture->Width, 8);
        EXPECT_EQ(ReadFileBytes(project + "/default.bmp"), defaultBitmap);
        EXPECT_EQ(F(3, 0).TextureNames, (std::array<std::string, 4>{"default.bmp", "BLANK", "BLANK", "BLANK"}));

        // The view fitted to the whole model; the vertex normals counted the
        // new meshes' corners only.
        EXPECT_EQ(S().ViewHalfExtent, static_cast<double>(5.0f));
        const int corners = c.textureCoords ? 6 : 9;
        EXPECT_EQ(W().statusbarWindow->progressbar->Max(), 1 + corners);
        EXPECT_EQ(W().statusbarWindow->progressbar->Value(), corners);
        EXPECT_EQ(W().statusbarWindow->progresstext->Caption(),
                  c.textureCoords ? "MESH 4 LOD 1 Face 1 Vertex 3" : "MESH 4 LOD 1 Face 2 Vertex 3");
        ExpectImported();
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    }
}

// Layers in order of first appearance; texture coordinates always computed;
// the texture refresh before the calculators; other entities passed over
// and named in one message after the import.
TEST_F(MeshImportTest, DxfMakesAMeshPerLayerAndSaysWhatItPassedOver) {
    const std::string lines = DxfFace("A", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) +
                              "  0\nLINE\n  8\nA\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n1\n" +
                              DxfFace("B ", {{0, 0, 2}, {1, 0, 2}, {1, 1, 2}}) +
                              DxfFace("A", {{3, 0, 0}, {4, 0, 0}, {4, 1, 0}});
    Import(W().Item("dxfimportmenu"), Write("model.dxf", DxfEntities(lines)));

    ASSERT_GE(Dialogs().History().size(), 1u);
    const auto& asked = Dialogs().History()[0];
    EXPECT_EQ(asked.Prompt, "import .DXF file");
    EXPECT_EQ(asked.File.Filter, "DXF file (*.dxf)|*.dxf");
    EXPECT_EQ(asked.File.DefaultExt, "*.dxf");
    EXPECT_EQ(Steps(), (CallList{"TextureScreens(0)", "FaceScreens(-1,0,-1)", "FaceScreens(-1,0,-1)",
                                 "MeshScreens(1,0)", "MeshScreens(1,0)", "FaceScreens(-1,0,-1)", "CreateCall"}));

    EXPECT_EQ(Rows(*Geometry().meshlist), (std::vector<std::string>{"MESH 1", "MESH 2", "A", "B "}));
    ASSERT_EQ(M(2).LODs[0].FaceCount(), 2);
    EXPECT_EQ(F(2, 1).Vertices[0].Position, (Vector3{3, 0, 0}));
    EXPECT_EQ(F(2, 0).Normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(F(2, 0).Vertices[3].U, 0.0f);
    EXPECT_EQ(F(2, 0).Vertices[3].V, 1.0f);
    EXPECT_EQ(F(3, 0).Vertices[2].U, 1.0f);
    EXPECT_EQ(M(3).HitzoneCenter, (Vector3{0.5f, 0.5f, 2}));
    EXPECT_EQ(W().statusbarWindow->progressbar->Max(), 1 + 4 + 3 + 3);
    ExpectImported();

    ASSERT_EQ(Dialogs().History().size(), 2u);
    const auto& told = Dialogs().History()[1];
    EXPECT_EQ(told.Prompt, "Only 3DFACE entities are imported. Passed over: 1 LINE.");
    EXPECT_EQ(told.Title, "import .DXF");
}

// Rhino's long face lines continued by a backslash keep every corner; a
// concave polygon is split into triangles that cover it once and a bow-tie
// as the fan, named with its line in one message after the import.
TEST_F(MeshImportTest, ObjPolygonsSplitCleanlyOrAreNamedAfterTheImport) {
    const std::string text =
        "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\n"  // an L
        "v 0 0 5\nv 2 2 5\nv 3 2 5\nv 3 0 5\nv 2 0 5\nv 0 2 5\n"  // a bow-tie
        "g wall\nf 1 2 3 \\\n 4 5 \\\n 6\ng tie\nf 7 8 9 10 11 12\n";
    Import(W().Item("objimportmenu"), Write("polygons.obj", text));

    ASSERT_EQ(S().MeshCount(), 4);
    EXPECT_EQ(M(2).LODs[0].FaceCount(), 4);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(F(2, f).Normal, (Vector3{0, 0, -1})) << f;
    EXPECT_EQ(M(3).LODs[0].FaceCount(), 2);
    ExpectImported();
    ASSERT_EQ(Dialogs().History().size(), 2u);
    const auto& told = Dialogs().History()[1];
    EXPECT_EQ(told.Kind, "MsgBox");
    EXPECT_EQ(told.Prompt,
              "Polygons of more than four corners that cannot be split cleanly, such as outlines that cross or touch "
              "themselves, are split from their first corner and may fold over. Split so: 1 polygon, on line 18.");
    EXPECT_EQ(told.Title, "import .OBJ");
}

// default.bmp goes into the project folder only when the folder has none,
// and the record only when the model has none.
TEST_F(MeshImportTest, DefaultBitmapIsPlacedOnlyWhereMissing) {
    const std::string obj = Write("one.obj", "g\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");

    // The project folder holds its own default.bmp, 16 pixels wide: kept as
    // it is and used.
    std::array<uint8_t, 1024> palette{};
    const std::vector<uint8_t> own = EncodeTextureBitmap(16, 8, palette, std::vector<uint8_t>(128, 3));
    ASSERT_EQ(WriteFileAtomically(project, "default.bmp", own), "");
    Import(W().Item("objimportmenu"), obj);
    EXPECT_EQ(ReadFileBytes(project + "/default.bmp"), own);
    ASSERT_EQ(S().TextureCount(), 2);
    EXPECT_EQ(S().Textures[1].Picture->Width, 16);
    ExpectImported();

    // A second import finds the record: no texture, no row, no file.
    ASSERT_TRUE(fs::remove(project + "/default.bmp"));
    Import(W().Item("objimportmenu"), obj);
    EXPECT_EQ(S().MeshCount(), 4);
    EXPECT_EQ(S().TextureCount(), 2);
    EXPECT_EQ(Rows(*TextureWindow().trans.texturelist).size(), 2u);
    EXPECT_FALSE(fs::exists(project + "/default.bmp"));
    EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
}

// In the running editor: the imported faces show default.bmp in the view
// (corners listed clockwise as seen from the viewer, as the games take them).
TEST_F(MeshImportTest, ImportedFacesShowTheDefaultBitmap) {
    Make(true);
    std::array<uint8_t, 1024> palette{};
    palette[4] = 200;  // entry 1: blue 200
    ASSERT_EQ(
        WriteFileAtomically(start, "default.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 1))), "");
    S().RenderMode = "texture";
    Import(W().Item("objimportmenu"), Write("square.obj", "g\nv 5 0 0\nv 9 0 0\nv 9 4 0\nv 5 4 0\nf 4 3 2 1\n"));
    ASSERT_EQ(S().MeshCount(), 3);
    // The recording controller only notes the texture refresh the import
    // asks for: the real one makes the view textures from the bitmaps, then
    // the scene binds them.
    h().refreshers->Refreshers::TextureScreens(0);
    h().controller->CreateCall();
    const QImage image = h().Grab();
    EXPECT_EQ(ColourText(h().PixelAt(image, {7, 2, 0})), ColourText(qRgb(0, 0, 200)));
}

// Every refusal leaves model, flag, menus, rows and folder as they were,
// with one message naming the file; a cancel says nothing.
TEST_F(MeshImportTest, RefusalsChangeNothing) {
    struct Case {
        std::string name;
        bool dxf;
        std::string text;          // the file; none when empty
        std::string prepare;       // "no default", "bad default", "no project", "empty file", "short of memory"
        std::string messageStart;  // empty: no message
    };
    const std::vector<Case> cases = {
        {"range.obj", false, "g\nv 0 0 0\nf 1 2 3\n", "", "Nothing was imported from \"range.obj\". Line 3: "},
        {"number.obj", false, "g\nv 0 0 zero\n", "", "Nothing was imported from \"number.obj\". Line 2: "},
        {"missing.obj", false, "", "", "Nothing was imported from \"missing.obj\". "},
        {"header.dxf", true, "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", "",
         "Nothing was imported from \"header.dxf\". "},
        {"short.dxf", true, "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\nA\n 10\n1\n", "",
         "Nothing was imported from \"short.dxf\". "},
        {"fine.obj", false, "g\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", "no default",
         "Nothing was imported from \"fine.obj\". The default texture cannot be read."},
        {"fine.dxf", true, DxfEntities(DxfFace("A", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})), "bad default",
         "Nothing was imported from \"fine.dxf\". The default texture \""},
        {"fine.obj", false, "g\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", "no project", "The bitmap \""},
        // No face: nothing of default.bmp comes in, and the model stays unmarked.
        {"empty.obj", false, "", "empty file",
         "Nothing was imported from \"empty.obj\". No face could be read from it."},
        {"points.obj", false, "v 1 2 3\nv 4 5 6\n", "",
         "Nothing was imported from \"points.obj\". No face could be read from it."},
        {"letter.obj", false, "Dear reader,\nthis is no model.\n", "",
         "Nothing was imported from \"letter.obj\". No face could be read from it."},
        {"empty.dxf", true, DxfEntities(""), "",
         "Nothing was imported from \"empty.dxf\". No face could be read from it."},
        // Less memory than the file's model needs, or than the file itself.
        {"fine.obj", false, "g\nv 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n", "short of memory",
         "Nothing was imported from \"fine.obj\". It needs about 3 MB of memory, and 0 MB are available."},
        {"fine.dxf", true, DxfEntities(DxfFace("A", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})), "short of memory",
         "Nothing was imported from \"fine.dxf\". It needs about 3 MB of memory, and 0 MB are available."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + c.prepare);
        SetUp();
        const std::string path = start + "/" + c.name;
        if (!c.text.empty() || c.prepare == "empty file") Write(c.name, c.text);
        if (c.prepare == "no default") fs::remove(start + "/default.bmp");
        if (c.prepare == "bad default") Write("default.bmp", "BM not really");
        if (c.prepare == "no project") {
            fs::remove_all(project);
            Geometry().texturelist->SetPath(project);
        }
        Calls().clear();
        const Snapshot before = Take();
        std::optional<ScopedAvailableMemory> room;
        if (c.prepare == "short of memory") room.emplace(0);
        Import(c.dxf ? W().Item("dxfimportmenu") : W().Item("objimportmenu"), path);
        room.reset();
        EXPECT_TRUE(Take() == before);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const std::vector<std::string> prompts = Dialogs().MsgBoxPrompts();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_TRUE(prompts[0].starts_with(c.messageStart)) << prompts[0];
        EXPECT_EQ(Dialogs().History().back().Title, c.dxf ? "import .DXF" : "import .OBJ");
    }

    for (QAction* item : {W().Item("objimportmenu"), W().Item("dxfimportmenu")}) {
        Dialogs().ClearHistory();
        const Snapshot before = Take();
        Import(item, std::nullopt);
        Import(item, ui::FileChoice{});
        EXPECT_TRUE(Take() == before);
        EXPECT_TRUE(Dialogs().MsgBoxPrompts().empty());
    }
}

}  // namespace
}  // namespace mirvak
#include "app/gui/import_runner.h"
#include "core/model_snapshot.h"
#include "support/allocation_failure.h"

namespace mirvak {
namespace {

// The import through its runner with each of its allocations failing in
// turn, the failure armed around the call of the runner alone (never
// around the delivery of an event: the toolkit does not carry an exception
// through its own frames): the model (records, names, textures, counters,
// the unsaved mark) and the project folder as they were, or the import
// whole, never between. default.bmp was put into the folder first, and a
// want of memory after it (making the records, room in the model's lists)
// left it there with nothing imported; one in the calculators after the
// append left the new meshes without their normals, hitzones and
// transformations.
TEST_F(MeshImportTest, AtEveryAllocationTheImportIsWholeOrNothing) {
    const std::string path = Write("two.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 3 2 1\n");
    ExpectWholeOrNothingAtEveryAllocation("objimportmenu", ui::FileChoice{path, "two.obj"}, {"default.bmp"});
    EXPECT_EQ(S().MeshCount(), 4);
}

}  // namespace
}  // namespace mirvak
