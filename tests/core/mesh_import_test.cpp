// Staging an OBJ or DXF import: default.bmp taken from the start folder only
// when the project has none, decoded before anything changes, a message
// naming the file when it is missing or unreadable, and the one the
// repository ships; the messages of a refused file and after an import; and
// generated models read back from their OBJ and DXF texts.
#include <gtest/gtest.h>

#include <optional>

#include "file_test_util.h"
#include "mesh_file_text.h"
#include "model/heap_bytes.h"
#include "model/staged_model.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "opt_import_fixture.h"
#include "texture_test_util.h"
#include "tools/default_texture.h"
#include "tools/dxf_reader.h"
#include "tools/obj_reader.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using opt_import_test::FileList;
using opt_import_test::ImportProject;
using texture_test::SmallBitmap;

std::optional<std::vector<uint8_t>> FileBytes(const std::string& path) { return ReadFileBytes(path); }

TEST(DefaultTexture, TakenFromTheStartFolderOnlyWhenTheProjectHasNone) {
    const std::vector<uint8_t> startBitmap = SmallBitmap(7), projectBitmap = SmallBitmap(9);
    const std::vector<uint8_t> notABitmap = {'B', 'M', 0, 0};
    const struct {
        const char* what;
        const char* record;  // a texture record of the model, or null
        const std::vector<uint8_t>* inStart;
        const std::vector<uint8_t>* inProject;
        const std::vector<uint8_t>* staged;  // the bytes staged, or null for none
        const char* message;                 // the start of the message, with <start>/<project> for the paths
    } cases[] = {
        {"the model has the record: nothing, whatever the folders hold", "default.bmp", nullptr, nullptr, nullptr, ""},
        {"records are compared exactly", "Default.bmp", &startBitmap, nullptr, &startBitmap, ""},
        {"copied from the start folder", nullptr, &startBitmap, nullptr, &startBitmap, ""},
        {"the project's own is kept", nullptr, &startBitmap, &projectBitmap, &projectBitmap, ""},
        {"the project's own, the start folder without one", nullptr, nullptr, &projectBitmap, &projectBitmap, ""},
        {"missing from both", nullptr, nullptr, nullptr, nullptr,
         "The default texture cannot be read. Cannot open \"<start>\""},
        {"not a bitmap", nullptr, &notABitmap, nullptr, nullptr,
         "The default texture \"<start>\" cannot be used: not a BMP file."},
        {"the project's own cannot be decoded", nullptr, &startBitmap, &notABitmap, nullptr,
         "The default texture \"<project>\" cannot be used: not a BMP file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportProject project;
        const std::string startPath = project.root + "/default.bmp";
        const std::string projectPath = project.folder + "/default.bmp";
        if (c.inStart) {
            ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", *c.inStart), "");
        }
        if (c.inProject) {
            ASSERT_EQ(WriteFileAtomically(project.folder, "default.bmp", *c.inProject), "");
        }
        if (c.record) {
            Texture record;
            record.FileName = c.record;
            project.state.Textures.push_back(record);
        }
        const auto filesBefore = FileList(project.root);

        std::vector<ImportTexture> textures;
        const std::string message = StageDefaultTexture(project.state, textures);
        std::string expected = c.message;
        if (const size_t at = expected.find("<start>"); at != std::string::npos) expected.replace(at, 7, startPath);
        if (const size_t at = expected.find("<project>"); at != std::string::npos) expected.replace(at, 9, projectPath);
        EXPECT_EQ(message.substr(0, expected.size()), expected);
        EXPECT_EQ(message.empty(), expected.empty()) << message;
        EXPECT_EQ(FileList(project.root), filesBefore);  // staging writes nothing
        if (!c.staged) {
            EXPECT_TRUE(textures.empty());
            continue;
        }
        ASSERT_EQ(textures.size(), 1u);
        EXPECT_EQ(textures[0].FileName, "default.bmp");
        EXPECT_EQ(textures[0].BitmapBytes, *c.staged);
        ASSERT_NE(textures[0].Picture, nullptr);
        EXPECT_EQ(textures[0].Picture->Pixels[0], (*c.staged)[kBitmapPixelOffset]);
        EXPECT_EQ(textures[0].InProjectFolder, c.inProject != nullptr);

        // Putting it in place copies only what the project lacks.
        EXPECT_EQ(PlaceImportTextures(project.state, textures), "");
        EXPECT_EQ(FileBytes(projectPath), *c.staged);
        if (c.inProject) {
            EXPECT_EQ(FileList(project.root), filesBefore);
        }
    }
}

// The default.bmp the repository ships (the build puts a copy beside the
// tests' folder): a texture bitmap exactly as the program writes them, with
// sides the games take and colours RGB565 keeps, that an import stages from
// the start folder and an OPT export then accepts.
TEST(DefaultTexture, TheShippedBitmapIsOneTheImportsAndExportsTake) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "default.bmp";
    const auto bytes = ReadFileBytes(shipped.string());
    ASSERT_TRUE(bytes) << shipped;
    const BitmapResult decoded = DecodeTextureBitmap(*bytes);
    ASSERT_NE(decoded.bitmap, nullptr) << decoded.error;
    const Bitmap& bitmap = *decoded.bitmap;
    EXPECT_EQ(bitmap.Width, 128);
    EXPECT_EQ(bitmap.Height, 128);
    EXPECT_EQ(*bytes, EncodeTextureBitmap(bitmap.Width, bitmap.Height, bitmap.Palette, bitmap.Pixels));
    for (size_t i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bitmap.Palette[4 * i] % 8, 0);  // blue
        EXPECT_EQ(bitmap.Palette[4 * i + 1] % 4, 0);
        EXPECT_EQ(bitmap.Palette[4 * i + 2] % 8, 0);
        EXPECT_EQ(bitmap.Palette[4 * i + 3], 0);
    }

    ImportProject project;
    fs::copy_file(shipped, project.root + "/default.bmp");
    const std::string obj = project.root + "/square.obj";
    ASSERT_EQ(
        WriteFileAtomically(project.root, "square.obj", std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n")),
        "");
    StagedMeshImport staged;
    ASSERT_EQ(StageMeshImport(project.state, obj, "square.obj", MeshFileKind::Obj, staged), "");
    ASSERT_EQ(staged.Textures.size(), 1u);
    EXPECT_EQ(staged.Textures[0].BitmapBytes, *bytes);
    ASSERT_EQ(PlaceImportTextures(project.state, staged.Textures), "");
    AppendStagedModel(project.state, ToStagedModel(std::move(staged)));
    OptWriteHooks hooks;
    hooks.NextRandom = [] { return 0.5f; };
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        const OptBuildResult built = BuildOptFile(project.state, game, hooks);
        EXPECT_EQ(built.Error, "");
        EXPECT_EQ(built.WriteStates, std::vector<std::string>{"USED"});
    }
}

TEST(DefaultTexture, AFailedCopyNamesTheFileAndLeavesNothing) {
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(3)), "");
    std::vector<ImportTexture> textures;
    ASSERT_EQ(StageDefaultTexture(project.state, textures), "");
    std::filesystem::remove_all(project.folder);
    const std::string message = PlaceImportTextures(project.state, textures);
    EXPECT_EQ(message.substr(0, message.find(" cannot")), "The bitmap \"" + project.folder + "/default.bmp\"");
    EXPECT_FALSE(std::filesystem::exists(project.folder));
}

TEST(MeshImportStaging, ReadsTheFileAndTheDefaultTextureOrChangesNothing) {
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 1\ng a\nf 1/1 2/1 3/1\n";
    const std::string dxf =
        "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n"
        " 12\n0\n 22\n1\n 32\n0\n  0\nENDSEC\n";
    const struct {
        const char* what;
        std::string text;
        MeshFileKind kind;
        bool withDefault;
        const char* message;  // with <file> for the file's path, <start> for default.bmp's
        size_t meshes;
    } cases[] = {
        {"OBJ", obj, MeshFileKind::Obj, true, "", 1},
        {"DXF", dxf, MeshFileKind::Dxf, true, "", 1},
        {"refused OBJ", "v 0 0 0\nf 1 1 1/x\n", MeshFileKind::Obj, true,
         "Nothing was imported from \"m.x\". Line 2: the corner \"1/x\" holds \"x\", which is not a number.", 0},
        {"refused DXF", "AutoCAD Binary DXF\r\n", MeshFileKind::Dxf, true,
         "Nothing was imported from \"m.x\". It is a binary DXF file; only DXF files written as text can be read.", 0},
        {"no default texture", obj, MeshFileKind::Obj, false,
         "Nothing was imported from \"m.x\". The default texture cannot be read. Cannot open \"<start>\"", 0},
        {"no file", "", MeshFileKind::Obj, true, "Nothing was imported from \"m.x\". Cannot open \"<file>\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportProject project;
        project.state.Meshes.resize(2);
        project.state.MeshNames = {"MESH 1", "MESH 2"};
        if (c.withDefault) {
            ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
        }
        const std::string path = project.root + "/m.x";
        if (!c.text.empty()) {
            ASSERT_EQ(WriteFileAtomically(project.root, "m.x", c.text), "");
        }
        const auto filesBefore = FileList(project.root);

        StagedMeshImport staged;
        const std::string message = StageMeshImport(project.state, path, "m.x", c.kind, staged);
        std::string expected = c.message;
        if (const size_t at = expected.find("<file>"); at != std::string::npos) expected.replace(at, 6, path);
        if (const size_t at = expected.find("<start>"); at != std::string::npos)
            expected.replace(at, 7, project.root + "/default.bmp");
        EXPECT_EQ(message.substr(0, expected.size()), expected);
        EXPECT_EQ(message.empty(), expected.empty()) << message;
        EXPECT_EQ(FileList(project.root), filesBefore);
        EXPECT_EQ(staged.Meshes.size(), c.meshes);
        EXPECT_EQ(staged.Textures.size(), c.meshes);
        if (c.meshes == 0) continue;
        EXPECT_EQ(staged.Textures[0].FileName, "default.bmp");
        EXPECT_EQ(staged.MeshNames[0], c.kind == MeshFileKind::Obj ? "MESH 3" : "L");
        EXPECT_EQ(staged.HasTextureCoordinates, c.kind == MeshFileKind::Obj);
        EXPECT_EQ(staged.PassedOver.size(), c.kind == MeshFileKind::Dxf ? 1u : 0u);
    }
}

// Every refusal names the file as every file message does: a file name
// longer than 160 bytes keeps its first 60 and its last 97, with "..."
// between.
TEST(MeshImportStaging, EveryRefusalShortensALongFileName) {
    const std::string title = std::string(200, 'n') + ".obj";
    const std::string named =
        "Nothing was imported from \"" + std::string(60, 'n') + "..." + std::string(93, 'n') + ".obj\". ";
    const struct {
        const char* what;
        const char* text;  // null: no file
        bool withDefault;
        uint64_t room;
        const char* reason;  // how it starts
    } cases[] = {
        {"no file", nullptr, true, UINT64_MAX, "Cannot open"},
        {"too large to read", "g\n", true, 1, "It needs about 1 MB"},
        {"too large a model", "v 0 0 0\nf 1 1 1\n", true, 100, "It needs about 3 MB"},
        {"refused", "f 1 2 3\n", true, UINT64_MAX, "Line 1: the corner"},
        {"no face", "v 0 0 0\n", true, UINT64_MAX, "No face could be read from it."},
        {"no default texture", "v 0 0 0\nf 1 1 1\n", false, UINT64_MAX, "The default texture cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportProject project;
        if (c.withDefault) {
            ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
        }
        if (c.text) {
            ASSERT_EQ(WriteFileAtomically(project.root, title, c.text), "");
        }
        ScopedAvailableMemory room(c.room);
        StagedMeshImport staged;
        EXPECT_EQ(StageMeshImport(project.state, project.root + "/" + title, title, MeshFileKind::Obj, staged)
                      .substr(0, named.size() + std::string_view(c.reason).size()),
                  named + c.reason);
    }
}

// A file that gives no face is refused as a whole: no mesh, no default.bmp,
// the folder as it was, and the message says so (with what a DXF passed
// over, when it passed something over).
TEST(MeshImportStaging, AFileWithoutFacesIsRefused) {
    const std::string entities = "  0\nSECTION\n  2\nENTITIES\n";
    const std::string noFace = "Nothing was imported from \"m.x\". No face could be read from it.";
    const struct {
        const char* what;
        std::string text;
        MeshFileKind kind;
        std::string message;
    } cases[] = {
        {"empty OBJ", "", MeshFileKind::Obj, noFace},
        {"plain text", "Dear reader,\r\nthis is no model.\r\n", MeshFileKind::Obj, noFace},
        {"vertices alone", "v 1 2 3\nv 4 5 6\nvt 0 1\nvn 0 0 1\n", MeshFileKind::Obj, noFace},
        {"groups without faces", "g a\nv 0 0 0\ng b\n", MeshFileKind::Obj, noFace},
        {"empty ENTITIES", entities + "  0\nENDSEC\n  0\nEOF\n", MeshFileKind::Dxf, noFace},
        {"lines alone", entities + "  0\nLINE\n  8\n0\n  0\nLINE\n  0\nCIRCLE\n  0\nENDSEC\n", MeshFileKind::Dxf,
         noFace + " Only 3DFACE entities are imported. Passed over: 2 LINE and 1 CIRCLE."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ImportProject project;
        ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
        ASSERT_EQ(WriteFileAtomically(project.root, "m.x", c.text), "");
        const auto filesBefore = FileList(project.root);  // the project folder's too

        StagedMeshImport staged;
        EXPECT_EQ(StageMeshImport(project.state, project.root + "/m.x", "m.x", c.kind, staged), c.message);
        EXPECT_TRUE(staged.Meshes.empty());
        EXPECT_TRUE(staged.Textures.empty());
        EXPECT_TRUE(staged.PassedOver.empty());
        EXPECT_EQ(FileList(project.root), filesBefore);
    }
}

// n triangles over three vertices, as an OBJ or a DXF on one layer.
std::string ManyTriangles(MeshFileKind kind, int n) {
    std::string text;
    if (kind == MeshFileKind::Obj) {
        text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (int k = 0; k < n; ++k) text += "f 1 2 3\n";
        return text;
    }
    text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int k = 0; k < n; ++k)
        text += "  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

// The model a file would bring is counted before it is built, and a file
// whose model (with the vertex normals the import ends with, over the
// model's faces too) needs more memory than the process can get is refused
// before any of it is staged, naming the whole need with the file's bytes;
// so is one too large to be read, counted from its lines read in blocks.
// What the count gives fits exactly.
TEST(MeshImportStaging, AModelLargerThanTheMemoryIsRefusedBeforeItIsBuilt) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    for (const MeshFileKind kind : {MeshFileKind::Obj, MeshFileKind::Dxf}) {
        SCOPED_TRACE(kind == MeshFileKind::Obj ? "OBJ" : "DXF");
        ImportProject project;
        project.state.Meshes.resize(1);
        project.state.Meshes[0].LODs.resize(1);
        project.state.Meshes[0].LODs[0].Faces.resize(1000);
        project.state.MeshNames = {"MESH 1"};
        ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
        const std::string text = ManyTriangles(kind, 20000);
        ASSERT_EQ(WriteFileAtomically(project.root, "m.x", text), "");
        const auto filesBefore = FileList(project.root);
        const MeshFileCounts counts = kind == MeshFileKind::Obj ? CountObjFile(text) : CountDxfFile(text);
        const StagedCounts texture = DefaultTextureCounts(project.state);
        EXPECT_EQ(texture.Textures, 1);
        const uint64_t need = MeshFileNeed(counts, 1000, texture);
        EXPECT_GT(need, 20000 * sizeof(Face) + text.size());
        EXPECT_EQ(need, HeapBytes(text.size()) + MeshImportBytes(counts, 1000, texture));
        EXPECT_GT(MeshFileNeed(counts, 1000000, texture), need);  // the model's own faces count too

        const std::string needs = "Nothing was imported from \"m.x\". It needs about " +
                                  std::to_string((need + kMiB - 1) / kMiB) + " MB of memory, and ";
        const struct {
            uint64_t room;
            std::string message;  // empty: imported
        } cases[] = {
            {need - 1, needs + std::to_string((need - 1) / kMiB) + " MB are available."},
            // Too little to hold the file itself: counted in blocks.
            {text.size() - 1, needs + std::to_string((text.size() - 1) / kMiB) + " MB are available."},
            {0, needs + "0 MB are available."},
            {need, ""},
        };
        for (const auto& c : cases) {
            ScopedAvailableMemory room(c.room);
            StagedMeshImport staged;
            EXPECT_EQ(StageMeshImport(project.state, project.root + "/m.x", "m.x", kind, staged), c.message);
            EXPECT_EQ(staged.Meshes.size(), c.message.empty() ? 1u : 0u);
            EXPECT_EQ(FileList(project.root), filesBefore);
        }
    }
}

// The file's bytes go before the view draws the new meshes: what the view
// takes of them (their display lists and the driver's working memory for
// the first frame that draws them) is counted in the room the bytes leave.
// A file larger than its model (comments, numbers written long) is
// imported in a room that holds the file and its records, though not the
// view's share beside them (it was refused there).
TEST(MeshImportStaging, TheViewsShareIsCountedInTheRoomTheFileLeaves) {
    for (const MeshFileKind kind : {MeshFileKind::Obj, MeshFileKind::Dxf}) {
        SCOPED_TRACE(kind == MeshFileKind::Obj ? "OBJ" : "DXF");
        ImportProject project;
        ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
        std::string text = ManyTriangles(kind, 20000);
        // Comments before the faces, 2 MiB more than what the view takes of
        // them (with the first paint's working memory).
        StagedCounts drawn;
        drawn.ShownMeshes = 1;
        drawn.ShownFaces = 20000;
        const std::string comment = kind == MeshFileKind::Obj ? "#" + std::string(1000, 'c') + "\n"
                                                               : "999\n" + std::string(1000, 'c') + "\n";
        std::string padding;
        while (padding.size() < ShownBytes(drawn) + (uint64_t{2} << 20)) padding += comment;
        text.insert(kind == MeshFileKind::Obj ? 0 : text.find("  0\n3DFACE"), padding);
        ASSERT_EQ(WriteFileAtomically(project.root, "m.x", text), "");
        const MeshFileCounts counts = kind == MeshFileKind::Obj ? CountObjFile(text) : CountDxfFile(text);
        ASSERT_EQ(counts.Faces, 20000);
        const StagedCounts texture = DefaultTextureCounts(project.state);
        MeshFileCounts heldBeside = counts;
        heldBeside.FileBytes = 0;
        EXPECT_LT(MeshImportBytes(counts, 0, texture), text.size());
        EXPECT_GT(MeshImportBytes(heldBeside, 0, texture), text.size());
        const uint64_t need = MeshFileNeed(counts, 0, texture);
        EXPECT_LT(need, text.size() + MeshImportBytes(heldBeside, 0, texture));
        ScopedAvailableMemory room(need);
        StagedMeshImport staged;
        EXPECT_EQ(StageMeshImport(project.state, project.root + "/m.x", "m.x", kind, staged), "");
        EXPECT_EQ(staged.Meshes.size(), 1u);
    }
}

// Under a real limit of the address space, 256 MiB above what the process
// holds: a file of a million triangles (8 MB) would need some 600 MB with
// what the view holds of them, and is refused, naming both (the room less
// the reserve, some 230 MB), before its model is built.
TEST(MeshImportStaging, UnderAnAddressSpaceLimitAHugeFileIsRefusedFirst) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator takes the address space";
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
    ASSERT_EQ(WriteFileAtomically(project.root, "huge.obj", ManyTriangles(MeshFileKind::Obj, 1000000)), "");
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(uint64_t{256} << 20)) file_test::ExitTelling("no limit");
            StagedMeshImport staged;
            file_test::ExitTelling(
                StageMeshImport(project.state, project.root + "/huge.obj", "huge.obj", MeshFileKind::Obj, staged));
        },
        ::testing::ExitedWithCode(0),
        "Nothing was imported from \"huge\\.obj\"\\. It needs about [5-7][0-9][0-9] MB of memory, and 2[0-9][0-9] MB "
        "are available\\.");
}

// n meshes and nothing else: an OBJ of n "g" lines, or a DXF of n faces
// each on a layer of its own (their corners left out: the count reads none).
std::string ManyMeshes(MeshFileKind kind, int n) {
    if (kind == MeshFileKind::Obj) {
        std::string text;
        for (int k = 0; k < n; ++k) text += "g\n";
        return text;
    }
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int k = 0; k < n; ++k) text += "  0\n3DFACE\n  8\nL" + std::to_string(k) + "\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

MeshFileCounts CountMeshFile(MeshFileKind kind, std::string_view text, const MeshCountRoom& room) {
    return kind == MeshFileKind::Obj ? CountObjFile(text, room) : CountDxfFile(text, room);
}

// A file of many meshes and nothing else (a line or two each) would take
// several times its size to count with an entry per mesh: once what it
// counted needs more than the room, the count lets its entries go and
// counts on (TooLarge), and the file is refused naming its whole need. A
// DXF's count keeps the names of its layers to tell them apart: it stops
// at the one that would make them more than the room holds as work
// (Stopped), and the file is refused for "more than" what it counted. A
// room the whole file fits is counted to its end, as without one.
TEST(MeshImportStaging, AFileOfManyMeshesIsCountedOnlyAsFarAsTheMemoryGoes) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    constexpr uint64_t kRoom = 24 * kMiB;
    constexpr int kMeshes = 200000;
    for (const MeshFileKind kind : {MeshFileKind::Obj, MeshFileKind::Dxf}) {
        SCOPED_TRACE(kind == MeshFileKind::Obj ? "OBJ" : "DXF");
        const std::string text = ManyMeshes(kind, kMeshes);
        ASSERT_LT(text.size(), kRoom);

        const MeshFileCounts whole = CountMeshFile(kind, text, {});
        EXPECT_FALSE(whole.TooLarge);
        EXPECT_EQ(whole.FacesPerMesh.size(), size_t{kMeshes});
        const MeshFileCounts counts = CountMeshFile(kind, text, {kRoom, 1000, {}});
        EXPECT_TRUE(counts.TooLarge);
        EXPECT_FALSE(counts.Stopped);
        EXPECT_TRUE(counts.FacesPerMesh.empty());
        EXPECT_EQ(counts.Meshes, kMeshes);
        const uint64_t need = MeshFileNeed(counts, 1000);
        EXPECT_EQ(need, MeshFileNeed(whole, 1000));
        EXPECT_GT(need, kRoom);
        const MeshFileCounts fitting = CountMeshFile(kind, text, {MeshFileNeed(whole, 0), 0, {}});
        EXPECT_FALSE(fitting.TooLarge);
        EXPECT_EQ(fitting.FacesPerMesh, whole.FacesPerMesh);

        ImportProject project;
        project.state.Meshes.resize(1);
        project.state.Meshes[0].LODs.resize(1);
        project.state.Meshes[0].LODs[0].Faces.resize(1000);
        project.state.MeshNames = {"MESH 1"};
        ASSERT_EQ(WriteFileAtomically(project.root, "m.x", text), "");
        ScopedAvailableMemory room(kRoom);
        StagedMeshImport staged;
        EXPECT_EQ(StageMeshImport(project.state, project.root + "/m.x", "m.x", kind, staged),
                  "Nothing was imported from \"m.x\". It needs about " + std::to_string((need + kMiB - 1) / kMiB) +
                      " MB of memory, and 24 MB are available.");
        EXPECT_TRUE(staged.Meshes.empty());
    }
    // So many layers that their names alone (an entry of some 128 bytes
    // each) are more than a room of nothing holds as work: what of the
    // reserve a command's work may take.
    constexpr int kLayers = static_cast<int>((kMemoryReserve - kWorkReserve) / 128 * 5 / 4);
    const std::string text = ManyMeshes(MeshFileKind::Dxf, kLayers);
    const MeshFileCounts counts = CountMeshFile(MeshFileKind::Dxf, text, {0, 0, {}});
    EXPECT_TRUE(counts.Stopped);
    EXPECT_GT(counts.Meshes, kLayers / 2);
    EXPECT_LT(counts.Meshes, kLayers);
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "m.x", text), "");
    ScopedAvailableMemory room(0);
    StagedMeshImport staged;
    const std::string why = StageMeshImport(project.state, project.root + "/m.x", "m.x", MeshFileKind::Dxf, staged);
    EXPECT_TRUE(why.starts_with("Nothing was imported from \"m.x\". It needs more than ") &&
                why.ends_with(" MB of memory, and 0 MB are available."))
        << why;
}

// The same under a real limit of the address space, the room and the
// reserve above what the process holds (what the room says it could get):
// 16 MB of "g" lines took some 64 MB to count whole (a DXF of 37 MB with a
// layer per face some 140 MB), and the import ended for want of memory;
// the OBJ's count lets its entries go and counts on, the DXF's stops
// within the room, and the file is refused for what its model needs.
TEST(MeshImportStaging, UnderAnAddressSpaceLimitAFileOfManyMeshesIsRefusedForItsNeed) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator takes the address space";
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const struct {
        MeshFileKind kind;
        int meshes;
        uint64_t limit, room;
        const char* message;
    } cases[] = {
        {MeshFileKind::Obj, 8000000, 32 * kMiB + kMemoryReserve, 32 * kMiB,
         "Nothing was imported from \"many\\.x\"\\. It needs about [0-9]{5} MB of memory, and 32 MB are "
         "available\\."},
        {MeshFileKind::Dxf, 1600000, 40 * kMiB + kMemoryReserve, 40 * kMiB,
         "Nothing was imported from \"many\\.x\"\\. It needs more than [0-9]+ MB of memory, and 40 MB are "
         "available\\."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind == MeshFileKind::Obj ? "OBJ" : "DXF");
        ImportProject project;
        ASSERT_EQ(WriteFileAtomically(project.root, "many.x", ManyMeshes(c.kind, c.meshes)), "");
        file_test::FreshProcessDeathTests fresh;
        EXPECT_EXIT(
            {
                if (!file_test::LimitMemoryTo(c.limit)) file_test::ExitTelling("no limit");
                ScopedAvailableMemory room(c.room);
                StagedMeshImport staged;
                file_test::ExitTelling(
                    StageMeshImport(project.state, project.root + "/many.x", "many.x", c.kind, staged));
            },
            ::testing::ExitedWithCode(0), c.message);
    }
}

// A DXF of n entities of as many types, passed over, and one face.
std::string ManyEntityTypes(int n) {
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int k = 0; k < n; ++k) text += "  0\nK" + std::to_string(k) + "\n";
    return text +
           "  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

// Under a real limit of the address space, the room and the reserve above
// what the process holds: a DXF of 2,000,000 entities of as many types
// (26 MB) took some 300 MB to read, its types and their counts kept for
// the message, which its count did not see; the count counts them as far
// as the room goes and the file is refused for what its read needs.
TEST(MeshImportStaging, UnderAnAddressSpaceLimitADxfOfManyEntityTypesIsRefusedForItsNeed) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator takes the address space";
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", SmallBitmap(5)), "");
    ASSERT_EQ(WriteFileAtomically(project.root, "types.dxf", ManyEntityTypes(2000000)), "");
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo((uint64_t{40} << 20) + kMemoryReserve)) file_test::ExitTelling("no limit");
            ScopedAvailableMemory room(uint64_t{40} << 20);
            StagedMeshImport staged;
            file_test::ExitTelling(
                StageMeshImport(project.state, project.root + "/types.dxf", "types.dxf", MeshFileKind::Dxf, staged));
        },
        ::testing::ExitedWithCode(0),
        "Nothing was imported from \"types\\.dxf\"\\. It needs more than [0-9]+ MB of memory, and 40 MB are "
        "available\\.");
}

// What the user is told after an import that went through: the polygons an
// OBJ split as a fan, with their lines (ten at most), or the DXF's entities
// passed over; nothing otherwise.
TEST(MeshImportStaging, TheNoticeAfterAnImport) {
    const std::string rule =
        "Polygons of more than four corners that cannot be split cleanly, such as outlines that cross or touch "
        "themselves, are split from their first corner and may fold over. Split so: ";
    const struct {
        std::vector<int32_t> lines;
        std::string said;
    } cases[] = {
        {{}, ""},
        {{7}, "1 polygon, on line 7."},
        {{7, 12}, "2 polygons, on lines 7 and 12."},
        {{7, 12, 40}, "3 polygons, on lines 7, 12 and 40."},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "10 polygons, on lines 1, 2, 3, 4, 5, 6, 7, 8, 9 and 10."},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "12 polygons, on lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more."},
    };
    for (const auto& c : cases) {
        StagedMeshImport staged;
        staged.FanSplitLines = c.lines;
        EXPECT_EQ(FanSplitMessage(staged), c.said.empty() ? "" : rule + c.said);
        EXPECT_EQ(ImportNotice(staged), FanSplitMessage(staged));
    }
    StagedMeshImport dxf;
    dxf.PassedOver = {{"LINE", 2}};
    EXPECT_EQ(ImportNotice(dxf), "Only 3DFACE entities are imported. Passed over: 2 LINE.");
    EXPECT_EQ(ImportNotice(StagedMeshImport{}), "");
}

// The generated model's faces, every LOD of a mesh in turn, as a file gives
// them back: positions always; U, V and normals only from an OBJ, and only
// on corners 0 to 2 of a triangle.
void ExpectReadBack(const State& model, const StagedMeshImport& staged, bool obj) {
    ASSERT_EQ(staged.Meshes.size(), model.Meshes.size());
    EXPECT_EQ(staged.MeshNames, model.MeshNames);
    for (size_t m = 0; m < model.Meshes.size(); ++m) {
        std::vector<Face> faces;
        for (const MeshLOD& lod : model.Meshes[m].LODs) faces.insert(faces.end(), lod.Faces.begin(), lod.Faces.end());
        const std::vector<Face>& read = staged.Meshes[m].LODs[0].Faces;
        ASSERT_EQ(read.size(), faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            const int corners = faces[f].CornerCount();
            for (size_t k = 0; k < 4; ++k) {
                const FaceVertex& want = faces[f].Vertices[k];
                const FaceVertex& got = read[f].Vertices[k];
                EXPECT_EQ(got.Position, want.Position) << m << " " << f << " " << k;
                const bool carried = obj && static_cast<int>(k) < corners;
                EXPECT_EQ(got.U, carried ? want.U : 0);
                EXPECT_EQ(got.V, carried ? want.V : 0);
                EXPECT_EQ(got.Normal, carried ? want.Normal : Vector3{});
            }
        }
    }
}

TEST(MeshImportStaging, GeneratedModelsReadBackFromTheirTexts) {
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 3, .faceCount = 60, .textureCount = 0}), "");
    for (std::string_view end : {"\n", "\r\n"}) {
        StagedMeshImport staged;
        MeshFileError error = ReadObjFile(ModelObjText(model, end), 0, {}, staged);
        ASSERT_FALSE(error.Failed()) << error.Line << ": " << error.Reason;
        ExpectReadBack(model, staged, true);
        for (const DxfLayout layout : {DxfLayout::R12, DxfLayout::R2000}) {
            error = ReadDxfFile(ModelDxfText(model, layout, end), {}, staged);
            ASSERT_FALSE(error.Failed()) << error.Line << ": " << error.Reason;
            ExpectReadBack(model, staged, false);
        }
    }
}

}  // namespace
}  // namespace mirvak
