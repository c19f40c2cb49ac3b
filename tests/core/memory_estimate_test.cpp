// What open, the merge and the imports ask for before they take memory,
// against what they take: never less than the measured peak, never more
// than half as much again, as far as the core takes it (the file, the
// records and the pictures: the view's lists, textures and first paint take
// nothing here; bench/gui/bench_command_memory.cpp holds the whole need to
// the peak with them); and the textures counted as the windows hold them
// once shown, so that what cannot be shown is refused before anything is
// read or copied. Also what a build of the view's scene and the rows a
// selection's refreshers write count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/file_test_util.h"
#include "mesh_file_text.h"
#include "model/bounds.h"
#include "model/view_lists.h"
#include "model_generator.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "opt_import_fixture.h"
#include "panels/panel_rows.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "support/allocation_failure.h"
#include "support/least_room.h"
#include "support/peak_memory.h"
#include "texture_test_util.h"
#include "tools/calculators.h"
#include "tools/default_texture.h"
#include "tools/dxf_reader.h"
#include "tools/mesh_import.h"
#include "tools/obj_reader.h"
#include "tools/quad_triangle.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view/scene_need.h"

namespace mirvak {
namespace {

using opt_import_test::FileList;
using opt_import_test::ImportProject;
namespace fs = std::filesystem;

constexpr uint64_t kEstimateMiB = uint64_t{1} << 20;

using testmemory::LeastRoom;

// A model generated into a new folder `name` beside the project's: meshes
// meshes of faces faces in all, textures bitmaps of side x side, its project
// folder set to the new one.
State GeneratedModelBeside(const ImportProject& project, const std::string& name, int32_t meshes, int32_t faces,
                           int32_t textures, int32_t side) {
    State model;
    EXPECT_EQ(
        GenerateProject(model, {.meshCount = meshes, .faceCount = faces, .textureCount = textures, .textureSize = side},
                        {.folder = project.root + "/" + name, .startValues = true}),
        "");
    return model;
}

// The calculators an OBJ or DXF import ends with, on the new meshes.
void RunImportCalculators(State& state, int32_t firstMesh) {
    UpdateModelBounds(state);
    CalculateFaceNormals(state, firstMesh);
    CalculateVertexNormals(state, firstMesh, nullptr);
    CalculateHitzones(state, firstMesh);
    CalculateTransformations(state, firstMesh);
    CalculateTextureCoords(state, firstMesh);
}

std::string ObjOfGroups(int groups) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < groups; ++k) text += "g\nf 1 2 3\n";
    return text;
}

std::string ObjOfTriangles(int triangles) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < triangles; ++k) text += "f 1 2 3\n";
    return text;
}

std::string DxfOfTypes(int types) {
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int k = 0; k < types; ++k) text += "  0\nK" + std::to_string(k) + "\n";
    return text +
           "  0\n3DFACE\n  8\nL\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
           "  0\nENDSEC\n  0\nEOF\n";
}

std::string DxfOfLayers(int layers) {
    std::string text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int k = 0; k < layers; ++k)
        text += "  0\n3DFACE\n  8\nLAYER" + std::to_string(k) +
                "\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

// A generated model of meshes x faces with one small texture, written into
// folder as a project file and as an XWA OPT file; their paths.
struct GeneratedFiles {
    std::string Project, Opt, Obj, Dxf;
};
GeneratedFiles WriteGenerated(const std::string& folder, int32_t meshes, int32_t faces) {
    State state;
    EXPECT_EQ(GenerateProject(state, {.meshCount = meshes, .faceCount = faces, .textureCount = 1, .textureSize = 8},
                              {.folder = folder, .startValues = true, .projectFile = "generated.kvz"}),
              "");
    GeneratedFiles files;
    files.Project = folder + "/generated.kvz";
    UpdateModelBounds(state);
    OptWriteHooks hooks;
    hooks.NextRandom = SeededRandom(1);
    EXPECT_EQ(ExportOpt(state, OptGame::XWA, hooks), "");
    files.Opt = OptFilePath(state, OptGame::XWA);
    EXPECT_EQ(WriteFileAtomically(folder, "generated.obj", ModelObjText(state, "\n")), "");
    EXPECT_EQ(WriteFileAtomically(folder, "generated.dxf", ModelDxfText(state, DxfLayout::R2000, "\r\n")), "");
    files.Obj = folder + "/generated.obj";
    files.Dxf = folder + "/generated.dxf";
    return files;
}

// state anew, in a new project folder of project's, drawn textured or as
// wire: what each run of a command starts from.
void StartAfresh(const ImportProject& project, State& state, bool textured = false) {
    fs::remove_all(project.folder);
    fs::create_directory(project.folder);
    state = State{};
    ApplyStartValues(state, project.root);
    state.ProjectFolder = project.folder;
    state.RenderMode = textured ? kTextureRender : kWireRender;
}

// The commands that read a model's file.
enum class Command { Obj, Dxf, Opt, Open, Merge };

// The command run on the file at path into state, as far as the model
// appended or put in place (an OBJ or DXF import with the calculators it
// ends with when calculators is set), drawn as state's render mode says:
// its refusal, or empty.
std::string RunToTheModel(Command command, const std::string& path, State& state, bool calculators) {
    const std::string title = fs::path(path).filename().string();
    const bool textured = state.RenderMode == kTextureRender;
    switch (command) {
    case Command::Obj:
    case Command::Dxf: {
        StagedMeshImport staged;
        const auto kind = command == Command::Dxf ? MeshFileKind::Dxf : MeshFileKind::Obj;
        if (std::string why = StageMeshImport(state, path, title, kind, staged); !why.empty()) return why;
        StagedModel model;
        const int32_t first = state.MeshCount();
        if (std::string why = PlaceStagedMeshImport(state, std::move(staged), model); !why.empty()) return why;
        AppendStagedModel(state, std::move(model));
        if (calculators) RunImportCalculators(state, first);
        return {};
    }
    case Command::Opt: {
        OptImportResult result = StageOptImportFile(state, path, title);
        if (!result.Imported) return OptImportMessage(result, title);
        AppendStagedModel(state, std::move(result.Model));
        return {};
    }
    case Command::Open: {
        StagedProject staged;
        std::string lost;
        if (std::string why = StageProjectToOpen(path, staged, lost, textured); !why.empty()) return why;
        ReplaceByStagedModel(state, StagedModelOf(std::move(staged.Content)));
        return {};
    }
    case Command::Merge: {
        PreparedMerge merge;
        if (std::string why =
                PrepareMerge(path, PickCounters::Of(state), state.ProjectFolder, state.Textures, merge, textured);
            !why.empty())
            return why;
        StagedModel model;
        std::string warning;
        if (std::string why = CommitPreparedMerge(merge, state, model, warning); !why.empty()) return why;
        AppendStagedModel(state, std::move(model));
        return {};
    }
    }
    return "no command";
}

// Each command's estimate against the peak it reaches, from the read of
// its file to the model appended (an OBJ or DXF import with the
// calculators it ends with): the estimate covers the peak beyond the file's
// bytes, which the command's whole need counts besides (the next test). The view's lists
// of the new meshes, which the estimates count too, are left out of the
// comparison (bench/gui/bench_command_memory.cpp measures them). OBJ files of many
// groups and DXF files of many entity types asked for twice what they took
// (a DXF of 1,000,000 types 276 MB for a peak of 135 MB); an OPT file of
// one large mesh asked for less than it took (147 MB for 182 MB), its
// corner lists not counted.
TEST(MemoryEstimate, EveryCommandAsksForNoLessThanItTakesAndAtMostHalfAsMuchAgain) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", texture_test::SmallBitmap(5)), "");
    const std::string source = project.root + "/source";
    fs::create_directory(source);
    const GeneratedFiles oneMesh = WriteGenerated(source + "/one", 1, 50000);
    const GeneratedFiles manyMeshes = WriteGenerated(source + "/many", 2000, 40000);
    ASSERT_EQ(WriteFileAtomically(source, "groups.obj", ObjOfGroups(20000)), "");
    ASSERT_EQ(WriteFileAtomically(source, "triangles.obj", ObjOfTriangles(80000)), "");
    ASSERT_EQ(WriteFileAtomically(source, "types.dxf", DxfOfTypes(150000)), "");
    ASSERT_EQ(WriteFileAtomically(source, "layers.dxf", DxfOfLayers(20000)), "");

    const struct {
        const char* name;
        Command command;
        std::string path;
    } cases[] = {
        {"OBJ of 20,000 groups", Command::Obj, source + "/groups.obj"},
        {"OBJ of 80,000 triangles", Command::Obj, source + "/triangles.obj"},
        {"OBJ of a generated model", Command::Obj, oneMesh.Obj},
        {"DXF of 150,000 entity types", Command::Dxf, source + "/types.dxf"},
        {"DXF of 20,000 layers", Command::Dxf, source + "/layers.dxf"},
        {"DXF of a generated model", Command::Dxf, manyMeshes.Dxf},
        {"OPT of one mesh of 50,000 faces", Command::Opt, oneMesh.Opt},
        {"OPT of 2000 meshes", Command::Opt, manyMeshes.Opt},
        {"open of one mesh of 50,000 faces", Command::Open, oneMesh.Project},
        {"merge of 2000 meshes", Command::Merge, manyMeshes.Project},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string title = fs::path(c.path).filename().string();
        const auto kind = c.command == Command::Obj ? MeshFileKind::Obj : MeshFileKind::Dxf;
        const auto run = [&](State& state) { return RunToTheModel(c.command, c.path, state, true).empty(); };
        // Each run into a fresh project folder of its own.
        const auto fresh = [&](State& state) { StartAfresh(project, state); };
        State state;
        fresh(state);
        // The imports' counts, which their stages refuse by (their tests
        // show a room of exactly that much is taken); open and the merge
        // count as they read, so theirs is the least room they take.
        uint64_t need = 0;  // the command's whole estimate
        if (c.command == Command::Obj || c.command == Command::Dxf) {
            const auto bytes = ReadFileBytes(c.path);
            ASSERT_TRUE(bytes);
            const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
            need = MeshImportBytes(kind == MeshFileKind::Obj ? CountObjFile(text) : CountDxfFile(text), 0,
                                   DefaultTextureCounts(state));
        } else if (c.command == Command::Opt) {
            const auto bytes = ReadFileBytes(c.path);
            ASSERT_TRUE(bytes);
            need = StagedModelBytes(CountOptFile(bytes->data(), bytes->size(), ImportPrefix(title)));
        } else {
            need = LeastRoom([&] {
                fresh(state);
                return run(state);
            });
        }
        fresh(state);
        bool ran = false;
        testalloc::ResetPeak();
        const std::optional<uint64_t> resident = testmemory::PeakBytesOf([&] { ran = run(state); });
        if (!resident) GTEST_SKIP() << "the system does not tell the process's peak memory";
        ASSERT_TRUE(ran);
        // What the view will draw of the new meshes is counted too, but
        // takes nothing here: the most the core work may ask for is
        // compared with the rest.
        StagedCounts drawn;
        CountShownMeshes(drawn, state.Meshes);
        ASSERT_GT(need, ShownBytes(drawn));
        const uint64_t needOfWork = need - ShownBytes(drawn);
        // The blocks the command holds at its peak, as the allocator counts
        // them: the same whatever ran before in the process. The resident
        // peak counts the pages around them too, which depend on what the
        // heap held before (a few MB more after a test that left it cut up):
        // the estimate's slack covers that.
        const uint64_t file = fs::file_size(c.path);
        ASSERT_GT(testalloc::PeakBytes(), file);
        ASSERT_GT(*resident, file);
        const uint64_t taken = testalloc::PeakBytes() - file;
        const uint64_t residentTaken = *resident - file;
        const auto text = [&] {
            return "asks for " + std::to_string(need / kEstimateMiB) + " MiB, takes " +
                   std::to_string(taken / kEstimateMiB) + " MiB beyond its file (" +
                   std::to_string(residentTaken / kEstimateMiB) + " MiB resident)";
        };
        EXPECT_GE(need, taken) << text();
        EXPECT_GE(need + need / 4, residentTaken) << text();
        const uint64_t most = std::max(taken, residentTaken);
        EXPECT_LE(needOfWork, most + most / 2) << text();
        state = State{};
    }
}

// A generated model of meshes x faces in textures bitmaps of 8 x 8, held in
// memory alone (no bitmap written); empty when it cannot be made.
State GeneratedInMemory(int32_t meshes, int32_t faces, int32_t textures) {
    State model;
    if (!GenerateProject(model, {.meshCount = meshes, .faceCount = faces, .textureCount = textures, .textureSize = 8})
             .empty())
        return {};
    return model;
}

// The megabytes a refusal names ("it needs about N MB"), 0 for none.
uint64_t NamedMegabytes(const std::string& refusal) {
    const size_t at = refusal.find("needs about ");
    if (at == std::string::npos) return 0;
    return std::stoull(refusal.substr(at + 12));
}

// Where the room cannot even hold the file, each of the five commands
// counts its whole need all the same (from the file's lines, or its pages,
// read a chunk at a time) and names it, not the file's size: the same need
// as where it holds the file, and in no less room; with exactly that room
// the command runs, and a megabyte less it is refused naming the same need.
// That need keeps within half as much again of the peak the command
// reaches, its file's bytes included, and never below it.
TEST(MemoryEstimate, ARefusalNamesTheWholeNeedWhichThenRuns) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", texture_test::SmallBitmap(5)), "");
    const GeneratedFiles files = WriteGenerated(project.root + "/source", 200, 60000);
    const struct {
        const char* name;
        Command command;
        std::string path;
    } cases[] = {
        {"open .KVZ", Command::Open, files.Project}, {"import .KVZ", Command::Merge, files.Project},
        {"import .OPT", Command::Opt, files.Opt},    {"import .OBJ", Command::Obj, files.Obj},
        {"import .DXF", Command::Dxf, files.Dxf},
    };
    const auto fresh = [&](State& state) { StartAfresh(project, state); };
    const auto run = [](const auto& c, State& state) { return RunToTheModel(c.command, c.path, state, true); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t file = fs::file_size(c.path);
        State state;
        const auto refusalIn = [&](uint64_t room) {
            fresh(state);
            ScopedAvailableMemory available(room);
            return run(c, state);
        };
        const std::string belowTheFile = refusalIn(file / 2);
        const uint64_t named = NamedMegabytes(belowTheFile);
        EXPECT_GT(named, (file + kEstimateMiB - 1) / kEstimateMiB + 1) << belowTheFile;
        EXPECT_TRUE(belowTheFile.ends_with(" MB of memory, and " + std::to_string(file / 2 / kEstimateMiB) +
                                           " MB are available."))
            << belowTheFile;
        EXPECT_EQ(NamedMegabytes(refusalIn(0)), named);
        EXPECT_EQ(NamedMegabytes(refusalIn(file + 1)), named);  // the file held, its records counted in memory
        const std::string less = refusalIn((named - 1) * kEstimateMiB);
        EXPECT_EQ(NamedMegabytes(less), named) << less;
        EXPECT_EQ(refusalIn(named * kEstimateMiB), "");

        // The need against the peak of the command run whole, its file
        // included; what the view will draw of the new meshes is counted
        // too but takes nothing here.
        fresh(state);
        testalloc::ResetPeak();
        ASSERT_EQ(run(c, state), "");
        const uint64_t peak = testalloc::PeakBytes();
        StagedCounts drawn;
        CountShownMeshes(drawn, state.Meshes);
        const uint64_t need = named * kEstimateMiB;
        EXPECT_GE(need, peak);
        EXPECT_LE(need - ShownBytes(drawn), peak + peak / 2 + kEstimateMiB)
            << "names " << named << " MB, takes " << peak / kEstimateMiB << " MB";
    }
}

// A room half as much again as the peak of the work of bringing in 1000
// small meshes (the most an estimate of that work alone may ask for) holds
// the records but not the view's lists of them, which take more than the
// records for small meshes (NewMeshBytesTextured a mesh drawn textured),
// with the driver's working memory for the first frame that draws them
// (some 1 KB a mesh and a face drawn as wire): each command refuses it,
// before anything changes, in either mode; open and the merge too, whose
// lists alone the room of the file's text held once the text goes. Quad2Tri
// too, whose split meshes the view draws anew (RedrawBytes: each mesh's
// records made anew before the old ones go).
TEST(MemoryEstimate, WhatTheViewDrawsOfTheNewMeshesIsCounted) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    ImportProject project;
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", texture_test::SmallBitmap(5)), "");
    const GeneratedFiles files = WriteGenerated(project.root + "/source", 1000, 2000);
    ASSERT_EQ(WriteFileAtomically(project.root + "/source", "groups.obj", ObjOfGroups(1000)), "");

    const struct {
        const char* name;
        std::optional<Command> command;  // none: Quad2Tri, on the opened model of path
        std::string path;                // the file it reads
    } cases[] = {
        {"import .OBJ", Command::Obj, files.Obj},
        {"import .OBJ of a face a mesh", Command::Obj, project.root + "/source/groups.obj"},
        {"import .DXF", Command::Dxf, files.Dxf},
        {"import .OPT", Command::Opt, files.Opt},
        {"open .KVZ", Command::Open, files.Project},
        {"merge .KVZ", Command::Merge, files.Project},
        {"Quad2Tri", std::nullopt, files.Project},
    };
    const auto fresh = [&](State& state, bool textured) { StartAfresh(project, state, textured); };
    // The command's refusal, or empty when it went through.
    const auto run = [&](const auto& c, State& state) {
        return c.command ? RunToTheModel(*c.command, c.path, state, false) : SplitQuads(state).Refusal;
    };
    for (const bool textured : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (textured ? ", textured" : ", wire"));
            State state;
            fresh(state, textured);
            // Quad2Tri splits the opened model; the others read their file.
            const auto model = [&] {
                fresh(state, textured);
                if (c.command) return;
                StagedProject staged;
                std::string lost;
                ASSERT_EQ(StageProjectToOpen(c.path, staged, lost), "");
                ReplaceByStagedModel(state, StagedModelOf(std::move(staged.Content)));
            };
            model();
            const uint64_t file = !c.command ? 0 : fs::file_size(c.path);
            testalloc::ResetPeak();
            ASSERT_EQ(run(c, state), "");
            ASSERT_GT(testalloc::PeakBytes(), file);
            const uint64_t work = testalloc::PeakBytes() - file;
            model();
            const State before = state;
            const auto filesBefore = FileList(project.root);
            ScopedAvailableMemory room(file + work + work / 2);
            const std::string why = run(c, state);
            EXPECT_NE(why.find(" needs "), std::string::npos) << why;
            EXPECT_NE(why.find(" MB of memory, and "), std::string::npos) << why;
            EXPECT_TRUE(state.Meshes == before.Meshes);
            EXPECT_EQ(state.Textures.size(), before.Textures.size());
            EXPECT_EQ(FileList(project.root), filesBefore);
        }
    }
}

// Open and the merge let the file's text go before the view draws the new
// meshes, so the view's lists take only what they need beyond the room the
// text leaves. Two projects of the same records, one written with whole
// numbers and one with numbers of many digits (some 300 bytes more a face):
// the longer text leaves more of the room its lists take, and each command
// asks for less more for it than the text is longer (were the text counted
// as held beside the lists, it would ask for all of that more).
TEST(MemoryEstimate, TheViewsListsOfAnOpenedFileTakeTheRoomItsTextLeaves) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    ImportProject project;
    const std::string source = project.root + "/source";
    const State model = GeneratedModelBeside(project, "source", 1, 10000, 1, 8);
    const auto write = [&](const char* name, float more) {
        State copy = model;
        const auto set = [more](float& value) { value = static_cast<float>(static_cast<int>(value)) + more; };
        const auto setAll = [&](Vector3& v) { set(v.X), set(v.Y), set(v.Z); };
        for (Mesh& mesh : copy.Meshes)
            for (MeshLOD& lod : mesh.LODs)
                for (Face& face : lod.Faces) {
                    setAll(face.Normal), setAll(face.SoftwareVector1), setAll(face.SoftwareVector2);
                    for (FaceVertex& corner : face.Vertices) setAll(corner.Position), setAll(corner.Normal);
                    for (FaceVertex& corner : face.Vertices) set(corner.U), set(corner.V);
                }
        EXPECT_EQ(WriteProjectFile(copy, source, name), "");
        return source + "/" + name;
    };
    const std::string whole = write("whole.kvz", 0), digits = write("digits.kvz", 1.0f / 3);
    ASSERT_GT(fs::file_size(digits), fs::file_size(whole) + 2500000);
    const auto open = [](const std::string& path) {
        StagedProject staged;
        std::string lost;
        return StageProjectToOpen(path, staged, lost).empty();
    };
    const auto merge = [&](const std::string& path) {
        PreparedMerge prepared;
        return PrepareMerge(path, PickCounters::Of(project.state), project.folder, project.state.Textures, prepared)
            .empty();
    };
    for (const auto& c :
         {std::pair<const char*, std::function<bool(const std::string&)>>{"open", open}, {"merge", merge}}) {
        SCOPED_TRACE(c.first);
        const std::function<bool(const std::string&)>& command = c.second;
        const uint64_t forWhole = LeastRoom([&] { return command(whole); });
        const uint64_t forDigits = LeastRoom([&] { return command(digits); });
        EXPECT_LT(forDigits + 1000000, forWhole + (fs::file_size(digits) - fs::file_size(whole)));
    }
}

// Each command reads its file through the open it counted it by: a large
// file put in the place of the small one it opened (as another program
// replacing it between the two) is not what it reads, and the room the
// small one takes runs the command on the small one; the large one alone
// is refused there.
TEST(MemoryEstimate, TheFileCountedIsTheFileRead) {
    ImportProject project;
    const GeneratedFiles small = WriteGenerated(project.root + "/small", 1, 20);
    const GeneratedFiles large = WriteGenerated(project.root + "/large", 20, 40000);
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", EncodeTextureBitmap(8, 8, {}, std::vector<uint8_t>(64))),
              "");
    const struct {
        Command command;
        std::string small, large;
    } cases[] = {
        {Command::Obj, small.Obj, large.Obj},         {Command::Dxf, small.Dxf, large.Dxf},
        {Command::Opt, small.Opt, large.Opt},         {Command::Open, small.Project, large.Project},
        {Command::Merge, small.Project, large.Project},
    };
    State state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.small);
        StartAfresh(project, state);
        ASSERT_EQ(RunToTheModel(c.command, c.small, state, false), "");
        const int32_t meshes = state.MeshCount();
        const uint64_t room = LeastRoom([&] {
            StartAfresh(project, state);
            return RunToTheModel(c.command, c.small, state, false).empty();
        });
        StartAfresh(project, state);
        {
            ScopedAvailableMemory given(room);
            ASSERT_NE(RunToTheModel(c.command, c.large, state, false), "");
        }

        // The small file beside itself, replaced once it is open.
        const fs::path counted = fs::path(c.small).parent_path() / ("counted" + fs::path(c.small).extension().string());
        fs::copy_file(c.small, counted, fs::copy_options::overwrite_existing);
        int replaced = 0;
        ScopedFileOpened replace([&](const std::string& path) {
            if (path != counted.string() || replaced++ > 0) return;
            fs::copy_file(c.large, counted.string() + ".new", fs::copy_options::overwrite_existing);
            fs::rename(counted.string() + ".new", counted);
        });
        StartAfresh(project, state);
        ScopedAvailableMemory given(room);
        EXPECT_EQ(RunToTheModel(c.command, counted.string(), state, false), "");
        EXPECT_EQ(replaced, 1);
        EXPECT_EQ(state.MeshCount(), meshes);
    }
}

// A bitmap is taken as large as it is read: one put in the place of the
// small one whose header was counted (another program replacing it once
// the count opened it) is counted again before its pixels are read, and the
// room the small one takes refuses it with the command's own message,
// nothing changed; given room, the command takes the picture it read.
// Open and the merge read the project's bitmap, the merge the copy of a
// bitmap the model's texture shows, the OBJ and DXF imports default.bmp.
TEST(MemoryEstimate, ABitmapPutInThePlaceOfTheOneCountedIsCountedAgain) {
    ImportProject project;
    const GeneratedFiles small = WriteGenerated(project.root + "/small", 1, 20);
    const std::vector<uint8_t> smallBitmap = EncodeTextureBitmap(8, 8, {}, std::vector<uint8_t>(64));
    constexpr int32_t kLarge = 2048;
    const std::vector<uint8_t> largeBitmap =
        EncodeTextureBitmap(kLarge, kLarge, {}, std::vector<uint8_t>(size_t{kLarge} * kLarge));
    // A bitmap of the other project's folder that its project does not
    // name, and the model's texture does: its copy replaces what it shows.
    const std::string copied = project.root + "/small/copied.bmp";
    const struct {
        Command command;
        std::string path;
        std::string bitmap;
        bool modelNamesIt;
    } cases[] = {
        {Command::Open, small.Project, project.root + "/small/gen_000.bmp", false},
        {Command::Merge, small.Project, project.root + "/small/gen_000.bmp", false},
        {Command::Merge, small.Project, copied, true},
        {Command::Obj, small.Obj, project.root + "/default.bmp", false},
        {Command::Dxf, small.Dxf, project.root + "/default.bmp", false},
    };
    State state;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bitmap);
        const std::string name = fs::path(c.bitmap).filename().string();
        const auto putSmall = [&] {
            ASSERT_EQ(WriteFileAtomically(fs::path(c.bitmap).parent_path().string(), name, smallBitmap), "");
        };
        const auto start = [&] {
            StartAfresh(project, state);
            if (c.modelNamesIt) state.Textures.push_back(Texture{.FileName = name});
        };
        putSmall();
        const uint64_t room = LeastRoom([&] {
            start();
            return RunToTheModel(c.command, c.path, state, false).empty();
        });
        for (const bool given : {false, true}) {
            SCOPED_TRACE(given ? "given room" : "the small one's room");
            putSmall();
            int replaced = 0;
            ScopedFileOpened replace([&](const std::string& path) {
                std::error_code ec;
                if (!fs::equivalent(path, c.bitmap, ec) || replaced++ > 0) return;
                EXPECT_EQ(WriteFileAtomically(fs::path(c.bitmap).parent_path().string(), name, largeBitmap), "");
            });
            start();
            const size_t textures = state.Textures.size();
            const auto before = FileList(project.folder);
            std::optional<ScopedAvailableMemory> limit;
            if (!given) limit.emplace(room);
            const std::string why = RunToTheModel(c.command, c.path, state, false);
            EXPECT_EQ(replaced, 1);
            if (!given) {
                EXPECT_NE(why.find(" needs about "), std::string::npos) << why;
                EXPECT_EQ(state.MeshCount(), 0);
                EXPECT_EQ(state.Textures.size(), textures);
                EXPECT_EQ(FileList(project.folder), before);
                continue;
            }
            EXPECT_EQ(why, "");
            const auto texture = std::find_if(state.Textures.begin(), state.Textures.end(),
                                              [&](const Texture& t) { return t.FileName == name; });
            ASSERT_NE(texture, state.Textures.end());
            ASSERT_TRUE(texture->Picture);
            EXPECT_EQ(texture->Picture->Width, kLarge);
        }
        fs::remove(copied);
    }
}

// The windows hold some 19 bytes a pixel of every texture they show (the
// view's decode and 32-bit picture, the pixels of its two textures and the
// driver's copies), not the one of the 8-bit picture alone: open, the merge
// and the imports count that too, and refuse textures that cannot be shown
// before they read a picture, copy a bitmap or change the model. Here two
// textures of 1024 x 1024 pixels, which need about 50 MB once shown; the
// 24 MB available held their 8-bit pictures, and the commands went on.
TEST(MemoryEstimate, TexturesAreCountedAsTheWindowsHoldThem) {
    constexpr uint64_t kRoom = 24 * kEstimateMiB;
    ImportProject project;
    State& state = project.state;
    const std::string other = project.root + "/other";
    State model = GeneratedModelBeside(project, "other", 2, 200, 2, 1024);
    ASSERT_EQ(WriteProjectFile(model, other, "big.kvz"), "");
    UpdateModelBounds(model);
    ASSERT_EQ(ExportOpt(model, OptGame::XWA), "");
    const std::string opt = OptFilePath(model, OptGame::XWA);
    ASSERT_EQ(WriteFileAtomically(other, "big.obj", ObjOfTriangles(1)), "");
    ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp",
                                  EncodeTextureBitmap(1024, 1024, {}, std::vector<uint8_t>(size_t{1} << 20))),
              "");
    const auto before = FileList(project.root);

    const auto needs = [](const std::string& message) {
        return message.find(" needs ") != std::string::npos &&
               message.ends_with(" MB of memory, and 24 MB are available.");
    };
    for (const uint64_t room : {kRoom, 8 * kRoom}) {
        SCOPED_TRACE(room / kEstimateMiB);
        const bool refused = room == kRoom;
        ScopedAvailableMemory available(room);
        {
            StagedProject staged;
            std::string lost;
            const std::string why = StageProjectToOpen(other + "/big.kvz", staged, lost);
            EXPECT_EQ(needs(why), refused) << why;
            EXPECT_EQ(staged.Content.Textures.size(), refused ? 0u : 2u);
        }
        {
            PreparedMerge merge;
            const std::string why =
                PrepareMerge(other + "/big.kvz", PickCounters::Of(state), state.ProjectFolder, state.Textures, merge);
            EXPECT_EQ(needs(why), refused) << why;
            EXPECT_EQ(merge.Bitmaps.Count(), refused ? 0u : 2u);
        }
        {
            OptImportResult result = StageOptImportFile(state, opt, "big.opt");
            EXPECT_EQ(needs(OptImportMessage(result, "big.opt")), refused) << OptImportMessage(result, "big.opt");
            EXPECT_EQ(result.Imported, !refused);
        }
        {
            StagedMeshImport staged;
            const std::string why = StageMeshImport(state, other + "/big.obj", "big.obj", MeshFileKind::Obj, staged);
            EXPECT_EQ(needs(why), refused) << why;
            EXPECT_EQ(staged.Textures.size(), refused ? 0u : 1u);
        }
        if (refused) {
            EXPECT_EQ(FileList(project.root), before);
        }
    }
    // A model that has default.bmp shows it already: the OBJ import brings
    // no texture and fits the room.
    state.Textures.emplace_back().FileName = "default.bmp";
    ScopedAvailableMemory available(kRoom);
    StagedMeshImport staged;
    EXPECT_EQ(StageMeshImport(state, other + "/big.obj", "big.obj", MeshFileKind::Obj, staged), "");
}

// A merge whose folder holds the project's own bitmap (the same picture, so
// no clash) copies it over the project's, and the windows show the model's
// records of it anew from the copy: four records of a bitmap of 1024 x 1024
// here, some 80 MB once shown, where the merged model brings one small
// texture. They count too, checked once the copies are staged, before any
// is put in place.
TEST(MemoryEstimate, TheMergeCountsTheModelsTexturesItsCopiesShowAnew) {
    ImportProject project;
    State& state = project.state;
    const std::string other = project.root + "/other";
    const State model = GeneratedModelBeside(project, "other", 1, 10, 1, 4);
    ASSERT_EQ(WriteProjectFile(model, other, "small.kvz"), "");
    const std::vector<uint8_t> big = EncodeTextureBitmap(1024, 1024, {}, std::vector<uint8_t>(size_t{1} << 20));
    ASSERT_EQ(WriteFileAtomically(other, "a.bmp", big), "");
    ASSERT_EQ(WriteFileAtomically(project.folder, "a.bmp", big), "");
    for (int k = 0; k < 4; ++k) {
        Texture& texture = state.Textures.emplace_back();
        texture.FileName = "a.bmp";
        texture.Picture = ReadTextureBitmap(project.folder + "/a.bmp").bitmap;
    }
    const auto before = FileList(project.root);
    {
        ScopedAvailableMemory available(24 * kEstimateMiB);
        PreparedMerge merge;
        const std::string why =
            PrepareMerge(other + "/small.kvz", PickCounters::Of(state), project.folder, state.Textures, merge);
        EXPECT_TRUE(why.starts_with("Cannot open the project file \"" + other + "/small.kvz\": it needs about ") &&
                    why.ends_with(" MB of memory, and 24 MB are available."))
            << why;
        EXPECT_EQ(merge.Bitmaps.Count(), 0u);
    }
    EXPECT_EQ(FileList(project.root), before);
    ScopedAvailableMemory available(192 * kEstimateMiB);
    PreparedMerge merge;
    EXPECT_EQ(PrepareMerge(other + "/small.kvz", PickCounters::Of(state), project.folder, state.Textures, merge), "");
    EXPECT_EQ(merge.BitmapNames, (std::vector<std::string>{"a.bmp", model.Textures[0].FileName}));
}

// What a build of the view's scene counts of the lists it compiles: each
// face drawn once per pass, none of a mesh that is not drawn, the texture
// changes textured only; the marks of the face level (a centre as wire, a
// normal line when shown) and of the vertex level (each corner of a selected
// face); the lists it lets go of taken off what it compiles, never below
// what it gathers and its own records, the vertex level's marks textured
// counted without a colour; and the most a build of the modes
// can take, counted without the faces' walk, never below any count of the
// same modes.
TEST(MemoryEstimate, TheScenesBuildCountsWhatItCompilesBeyondWhatItLetsGo) {
    State model = GeneratedInMemory(4, 4000, 8);
    ASSERT_EQ(model.MeshCount(), 4);
    const std::vector<Face>& faces = model.Meshes[0].LODs[0].Faces;
    const auto n = static_cast<int64_t>(faces.size());
    ASSERT_GT(n, 100);
    int64_t selectedCorners = 0;
    for (size_t f = 0; f < faces.size(); f += 3) {
        model.Meshes[0].LODs[0].Faces[f].Selected = kTrue;
        selectedCorners += faces[f].CornerCount();
    }

    SceneCounts wire, textured, hidden;
    CountFaceList(wire, faces, true, false);
    CountFaceList(textured, faces, true, true);
    CountFaceList(hidden, faces, false, true);
    EXPECT_EQ(wire.WireFaces, n);
    EXPECT_EQ(wire.TextureChanges, 0);
    EXPECT_EQ(textured.TexturedFaces, n);
    EXPECT_EQ(textured.TextureChanges, TextureChanges(faces));
    EXPECT_EQ(hidden.Lists, 1);
    EXPECT_EQ(hidden.TexturedFaces + hidden.WireFaces + hidden.TextureChanges, 0);

    const struct {
        const char* what;
        bool faceLevel, textured, normals;
        int64_t vertices;
    } marks[] = {
        {"face level, wire, normals", true, false, true, n * 3 + 4},
        {"face level, textured, normals", true, true, true, n * 2 + 4},
        {"face level, textured", true, true, false, 4},
        {"vertex level, normals", false, false, true, selectedCorners * 3},
        {"vertex level", false, true, false, selectedCorners},
    };
    for (const auto& c : marks) {
        SCOPED_TRACE(c.what);
        SceneCounts counts;
        CountMarkList(counts, faces, c.faceLevel, c.textured, c.normals);
        CountMarkList(counts, model.Meshes[1].LODs[0].Faces, c.faceLevel, c.textured, false);
        EXPECT_GE(counts.MarkVertices, c.vertices);
        EXPECT_EQ(counts.MostMarkVertices, std::max<int64_t>(c.vertices, counts.MarkVertices - c.vertices));
        // The vertex level's marks textured keep no colour of their own.
        const bool plain = c.textured && !c.faceLevel;
        EXPECT_EQ(counts.PlainMarkVertices, plain ? counts.MarkVertices : 0);
    }
    // A list holds its records even when it draws nothing; the vertex
    // level's marks textured, the same points and line ends as wire, are
    // counted less (their list keeps no colour of each) but not nothing.
    // (What each row of marks takes in the heap: view_lists_memory_test.cpp.)
    EXPECT_GT(SceneListBytes(hidden), 0u);
    SceneCounts colouredMarks, plainMarks;
    CountMarkList(colouredMarks, faces, false, false, true);
    CountMarkList(plainMarks, faces, false, true, true);
    ASSERT_EQ(plainMarks.MarkVertices, colouredMarks.MarkVertices);
    EXPECT_LT(SceneListBytes(plainMarks), SceneListBytes(colouredMarks));
    EXPECT_GT(SceneListBytes(plainMarks), SceneListBytes(hidden));

    // A build counts the lists it compiles whole, with what it gathers and
    // its own records (the driver hands back what the lists it lets go of
    // held only later: view/scene_need.h), and at least byte for byte.
    SceneCounts redraw;
    CountFaceList(redraw, faces, true, false);
    CountMarkList(redraw, faces, true, false, true);
    const uint64_t lists = SceneListBytes(redraw);
    const uint64_t nothing = SceneBuildBytes(SceneCounts{});
    // A build that compiles nothing still reads the windows and names the
    // lists it calls.
    EXPECT_GT(nothing, 0u);
    EXPECT_GT(SceneBuildBytes(redraw) - nothing, lists);
    // Marks are gathered a list at a time: what is gathered at once follows
    // the largest list of marks, so a second, smaller one adds its list
    // alone, and a build whose largest list holds fewer marks counts less.
    SceneCounts marksAlone;
    CountMarkList(marksAlone, faces, true, false, true);
    SceneCounts twoLists = marksAlone;
    CountMarkList(twoLists, model.Meshes[1].LODs[0].Faces, true, false, false);
    ASSERT_LT(twoLists.MarkVertices - marksAlone.MarkVertices, marksAlone.MarkVertices);
    EXPECT_EQ(twoLists.MostMarkVertices, marksAlone.MostMarkVertices);
    EXPECT_GE(SceneBuildBytes(twoLists) - SceneBuildBytes(marksAlone),
              SceneListBytes(twoLists) - SceneListBytes(marksAlone));
    SceneCounts fewerMarks;
    CountMarkList(fewerMarks, faces, true, true, false);
    EXPECT_LT(SceneBuildBytes(fewerMarks), SceneBuildBytes(marksAlone));

    for (const RenderModeValue render : {kWireRender, kTextureRender})
        for (const SelectionLevelValue level : {kMeshLevel, kFaceLevel, kVertexLevel}) {
            ViewModes modes = ViewModes::Of(model);
            modes.RenderMode = render;
            modes.SelectionLevel = level;
            const bool texture = render == kTextureRender;
            SceneCounts every;
            for (const Mesh& mesh : model.Meshes) {
                for (int pass = 0; pass < (texture ? 2 : 1); ++pass)
                    CountFaceList(every, mesh.LODs[0].Faces, true, texture);
                if (level != kMeshLevel) CountMarkList(every, mesh.LODs[0].Faces, level == kFaceLevel, texture, true);
            }
            every.Paint = PaintOf(every);
            EXPECT_GE(SceneBuildBytesAtMost(model, modes), SceneBuildBytes(every));
        }
}

// What the driver sorts of a frame holds what it was measured keeping
// (model/view_lists.cpp: the blocks the batches of the first frames of
// tests/gui/view_lists_memory_test.cpp's scenes took, and of the frame in
// textures at random, a drawing state a block, what the driver wrote of
// them), within a quarter more. The first frame after a change, or the first paint after a
// command, follows what it draws up to one batch of the paint: a frame of
// a few faces little, and every large frame, as wire or textured, alike.
TEST(MemoryEstimate, TheFirstFrameFollowsWhatItDrawsUpToOneBatch) {
    const auto wire = [](int64_t faces, int64_t lists) {
        PaintCounts paint;
        paint.Lists = lists;
        paint.WireFaces = faces;
        return paint;
    };
    // In two passes, a list for each; with `changes` changes of texture in
    // all.
    const auto textured = [](int64_t faces, int64_t lists, int64_t changes) {
        PaintCounts paint;
        paint.Lists = lists;
        paint.TexturedFaces = faces;
        paint.TextureChanges = changes;
        return paint;
    };
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    PaintCounts faceLevel = wire(30000, 100);
    faceLevel.MarkVertices = 90200;
    const struct {
        const char* what;
        PaintCounts paint;
        uint64_t measured;
    } sorted[] = {
        {"30,000 faces as wire, 50 lists", wire(30000, 50), 469 * kMiB / 10},
        {"the same with the face level's 90,200 points and line ends of marks", faceLevel, 904 * kMiB / 10},
        {"60,000 faces in one texture, in two passes", textured(60000, 100, 0), 297 * kMiB / 10},
        {"the same in textures at random, 59,314 changes", textured(60000, 100, 59314), 2070 * kMiB},
    };
    for (const auto& c : sorted) {
        SCOPED_TRACE(c.what);
        EXPECT_GE(SortedBytes(c.paint), c.measured);
        EXPECT_LE(SortedBytes(c.paint), c.measured + c.measured / 4);
    }

    const uint64_t batch = PaintBatchBytes();
    EXPECT_EQ(FrameBytes({}), 0u);
    EXPECT_LE(FrameBytes(wire(20, 1)), kMiB / 4);
    EXPECT_LT(FrameBytes(wire(2000, 10)), FrameBytes(wire(4000, 10)));
    EXPECT_LT(FrameBytes(wire(4000, 10)), batch);
    PaintCounts large = faceLevel;
    large.WireFaces = 67000;
    large.MarkVertices = 200000;
    for (const PaintCounts& paint : {faceLevel, large, wire(1000000, 50), textured(60000, 100, 59314)})
        EXPECT_EQ(FrameBytes(paint), batch);
    EXPECT_GE(batch, 16 * kMiB);

    // A build that compiles nothing (every list kept) counts the frame of
    // its scene, whatever the frame before drew (the driver's programs for
    // a kind of drawing new to the context the view counts beside it).
    const State model = GeneratedInMemory(4, 4000, 8);
    SceneCounts scene;
    for (const Mesh& mesh : model.Meshes) CountFaceList(scene, mesh.LODs[0].Faces, true, false);
    SceneCounts kept;
    const uint64_t nothing = SceneBuildBytes(kept);
    kept.Paint = PaintOf(scene);
    EXPECT_EQ(SceneBuildBytes(kept), nothing + FrameBytes(PaintOf(scene)));
    EXPECT_GT(FrameBytes(PaintOf(scene)), static_cast<uint64_t>(scene.WireFaces) * 256);

    // The lists a build lets go of are gone by its first frame: what of
    // them its own lists could not have taken is room for the frame, never
    // for the lists it compiles.
    SceneCounts compiles = scene;
    compiles.Paint = PaintOf(scene);
    const uint64_t whole = SceneBuildBytes(compiles);
    const uint64_t lists = whole - FrameBytes(compiles.Paint);
    const uint64_t compiled = WithAllocatorShare(SceneListBytes(scene));
    struct Case {
        uint64_t letGo;
        uint64_t need;
    };
    const uint64_t frame = FrameBytes(compiles.Paint);
    for (const Case& c : {Case{0, whole}, Case{compiled / 2, whole}, Case{compiled, whole},
                          Case{compiled + frame / 2, lists + frame - frame / 2}, Case{compiled + frame, lists},
                          Case{10 * compiled + frame, lists}}) {
        SceneCounts letGo = compiles;
        letGo.LetGoBytes = c.letGo;
        EXPECT_EQ(SceneBuildBytes(letGo), c.need) << "let go of " << c.letGo;
    }
}

// The view's lists of a model, as open counts them for its new meshes
// (ShownBytes) and as a build of the view's scene counts them
// (SceneListBytes, with the first paint), come from one table: for the same
// meshes and faces the command's figure holds the view's, its lists and
// paint, and is no more than half as much again, the records the view
// makes of each new mesh aside; as wire and textured.
// A change of the glows with the engine glow window in front counts list 3
// compiled anew and the first frame after it: what the frame before sorted,
// the cones' at least, one batch at most; nothing where no glow draws cones
// or another window is in front.
TEST(MemoryEstimate, AChangeOfTheGlowsCountsTheirConesRedrawn) {
    State model;
    model.Meshes.resize(1);
    const auto glows = [&](int count, float width) {
        model.Meshes[0].EngineGlows.assign(static_cast<size_t>(count), EngineGlow{});
        for (EngineGlow& glow : model.Meshes[0].EngineGlows) glow.Width = glow.Length = width;
    };
    const uint64_t batch = PaintBatchBytes();
    const auto cones = [](uint64_t n) { return n * static_cast<uint64_t>(FrameBytesPerGlow()); };
    const auto recompile = [](uint64_t n) { return n * static_cast<uint64_t>(GlowOverlayRecompileBytesPerGlow()); };
    struct Case {
        int glows;
        float width;
        ToolWindowValue tool;
        uint64_t sortedBefore;
        uint64_t need;
    };
    const Case cases[] = {
        {2, 1, kEngineGlowTool, 0, recompile(2) + cones(2)},
        {2, 1, kEngineGlowTool, 5 << 20, recompile(2) + (5 << 20)},
        {150, 1, kEngineGlowTool, 0, recompile(150) + batch},
        {150, 1, kEngineGlowTool, 200 << 20, recompile(150) + batch},
        {2, 0, kEngineGlowTool, 5 << 20, 0},
        {2, 1, kHardpointTool, 5 << 20, 0},
    };
    for (const Case& c : cases) {
        glows(c.glows, c.width);
        EXPECT_EQ(OverlayRedrawBytes(model, c.tool, c.sortedBefore), c.need)
            << c.glows << " glows of width " << c.width << ", sorted before " << c.sortedBefore;
    }
}

TEST(MemoryEstimate, TheCommandsAndTheViewCountTheListsAlike) {
    for (const int32_t faces : {4000, 40000}) {
        const State model = GeneratedInMemory(8, faces, 8);
        for (const bool textured : {false, true}) {
            SCOPED_TRACE(std::to_string(faces) + (textured ? " faces, textured" : " faces, wire"));
            StagedCounts staged;
            staged.Textured = textured;
            CountShownMeshes(staged, model.Meshes);
            SceneCounts scene;
            for (const Mesh& mesh : model.Meshes)
                for (int pass = 0; pass < (textured ? 2 : 1); ++pass)
                    CountFaceList(scene, mesh.LODs[0].Faces, true, textured);
            ASSERT_EQ(scene.WireFaces + scene.TexturedFaces, staged.ShownFaces * (textured ? 2 : 1));
            const uint64_t view = SceneListBytes(scene) + FrameBytes(PaintOf(scene));
            const uint64_t records =
                static_cast<uint64_t>(staged.ShownMeshes) * (textured ? NewMeshBytesTextured() : NewMeshBytesWire());
            const uint64_t command = ShownBytes(staged);
            EXPECT_GE(command, view);
            EXPECT_LE(command - records, view + view / 2);
        }
    }
}

// The rows a selection's refreshes write, counted from the model before
// they are made, against the heap their making takes at its peak: never
// less, never more than half as much again (the lists' own share of each
// row, which the count holds besides, included); and never more than the
// most any selection can write. Rows of short values and of the longest
// (whose texts outgrow the first block a string takes), of the mesh panel
// (the face, hardpoint and engine-glow lists and the vertex lists) and of
// the face panel (the vertex lists alone); a blank panel writes none.
TEST(MemoryEstimate, TheRowsASelectionsRefreshersWriteAreCountedBeforeTheyAreMade) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed";
    const State model = GeneratedInMemory(12, 20000, 4);
    ASSERT_EQ(model.MeshCount(), 12);
    const auto select = [&model](size_t faceStep, float value) {
        State selected = model;
        for (Mesh& mesh : selected.Meshes) {
            mesh.LODs[0].Selected = kTrue;
            for (size_t f = 0; f < mesh.LODs[0].Faces.size(); f += faceStep) {
                Face& face = mesh.LODs[0].Faces[f];
                face.Selected = kTrue;
                if (value == 0) continue;
                // Texts as long as a Single's get: "-2.469134E-05".
                float v = value;
                for (FaceVertex& corner : face.Vertices) {
                    corner.Position = {v, v, v};
                    corner.Normal = {v, v, v};
                    corner.U = corner.V = v;
                    v += value;
                }
            }
        }
        return selected;
    };
    const std::vector<ItemRefresh> meshPanel{{ItemList::Mesh, CurrentItem{0}}, {ItemList::Corner, {}}};
    const std::vector<ItemRefresh> facePanel{{ItemList::Face, CurrentItem{0, 0}},
                                             {ItemList::Corner, CurrentItem{0, 0, 0}}};
    const struct {
        const char* what;
        State state;
        std::vector<ItemRefresh> refresh;
    } cases[] = {
        {"the face panel, every face", select(1, 0), facePanel},
        {"the face panel, every face of the longest values", select(1, -1.234567e-5f), facePanel},
        {"the mesh panel, every third face", select(3, 0), meshPanel},
        {"the mesh panel, every third face of the longest values", select(3, -1.234567e-5f), meshPanel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t need = RowsWrittenBytes(c.state, 0, c.refresh);
        EXPECT_LE(need, RowsWrittenBytesAtMost(c.state, 0));
        const bool meshRows = c.refresh[0].List == ItemList::Mesh;
        size_t rows = 0;
        testalloc::ResetPeak();
        {
            // As the refreshers make them: the mesh panel's lists, then the
            // vertex lists while those are held.
            ListFill faces;
            std::vector<std::string> hardpoints, glows;
            if (meshRows) {
                faces = FaceListRows(c.state, 0);
                hardpoints = HardpointListRows(c.state, 0);
                glows = EngineGlowListRows(c.state, 0);
            }
            const VertexListFill corners = VertexListRows(c.state, 0);
            rows = faces.Rows.size() + hardpoints.size() + glows.size() + corners.Rows[0].size() * kVertexListCount;
        }
        ASSERT_GT(rows, 10000u);
        const uint64_t taken = testalloc::PeakBytes() + rows * 6;  // with the lists' selection, marks and data
        EXPECT_GE(need, taken);
        EXPECT_LE(need, taken + taken / 2);
    }
    EXPECT_EQ(RowsWrittenBytes(select(1, 0), 0, {{ItemList::Face, {}}, {ItemList::Corner, {}}}), 0u);
}

}  // namespace
}  // namespace mirvak
