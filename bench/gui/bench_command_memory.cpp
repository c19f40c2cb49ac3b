// The memory each command that estimates its need takes in the running
// editor, through its scene build, against what it asks for before it
// takes any: open, the merge and the imports of OPT, OBJ and DXF files, the
// tools that grow the model or work in proportion to it (Vertex Normals,
// Quad2Tri, Tri2Quad), and the two OPT exports (their need learnt as a
// merge's is, by the least room they run in; held as open's). Each case starts a project of one small
// texture first (opened and drawn: the software rasteriser compiles its
// textured drawing once a process); a tool's case then opens its model as
// the project and runs on it. Run one case at a time, e.g.
//     xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/mirvak_bench_gui --benchmark_filter='BM_CommandMemory/0/'
// (bench/command_memory.sh runs them all, and the tools under address-space
// limits).
//
// peak_MB: what the command takes to finish and show its result: the
// process's peak resident size, through the command, its scene build and
// the view's first paint after it, over what it held before, the picture
// before the command painted (the graphics driver holding what a frame of
// the model before takes, as a running editor does) and then glibc's free
// memory given back, what that frame let go included (free_MB): so that
// the command takes from the system all it takes, as a running editor
// short of memory gives its free memory back before it counts the room
// (AvailableMemory, GiveHeapFreeBack). With the free memory kept, a command
// takes it first and so grows by less: its resident growth
// (MIRVAK_BENCH_KEEP_FREE below) is peak_MB less what it took of it. build_MB: the same
// through the scene build alone; kept_MB: what the process holds more once
// the command and its scene build are done, before the first paint (the
// first paint's working memory is peak_MB less kept_MB when the paint
// peaks); need_MB: what the command counts it needs at most (open, merge
// and the imports with their file's bytes, file_MB, which they hold while
// they read the records, and the first paint of what they bring; a tool's
// work and what it keeps, whichever is more), without the reserve the
// program leaves for its windows and a message (kMemoryReserve,
// kWorkReserve: util/memory_room.h); need_over_peak: need_MB over peak_MB;
// held_over_peak: the need with that reserve (the room in which the
// command runs; a tool's need as RoomTaken counts it) over peak_MB;
// named_MB: the need (in MB of 10^6 bytes) a refusal names in a room of
// half file_MB, a tool's in no room; named_over_peak: named over taken,
// named_MB over peak_MB (below 1: the user is told less than the command
// takes); peak_per_pixel: peak_MB per pixel of the bitmaps the
// command brings; size_MB: the process's size before it.
//
// Open, the merge and the imports keep need_over_peak within 1.5 and
// held_over_peak at least 1.0 at full size: a case beyond either reports
// an error. Their peaks came out the same to 0.2 MB run after run, but for
// the first paint of many faces on a loaded machine, which stayed within
// its counted most (the OBJ import of 100,000 faces peaked at 130 MB three
// times and at 168 once, for a need of 162). The import of 200,000 groups
// alike is held to the least alone: its meshes share their lists, which
// the estimate counts each one's (need_over_peak 1.51). A smoke run's
// models are too small for the figures, and its rasteriser draws without
// threads of its own: it reports no error. The tools' cases are not held
// to it: the first frame after a tool takes from nothing to tens of
// megabytes beyond what its frame before took, from run to run, as the
// rasteriser's working memory falls (Quad2Tri on 100,000 faces peaked at
// 43 and at 81 MB, Tri2Quad on 1,000,000 faces at 21 to 70 MB for a need
// of 1 MB).
//
// Every frame takes some 15 MB it lets go once drawn (free_MB after the
// small project's frame: 19 MB, some 15 of them given back), which the
// first frame after the command takes again: the peak of a command of
// nothing (open of 20 faces) is 15 MB, which the reserve holds.
//
// With MIRVAK_BENCH_KEEP_FREE set, glibc's free memory is not given back
// before the command: peak_MB is then its resident growth in a process
// holding that free memory (free_MB), which it takes first (the cases'
// generated model and file, made and let go in the process, leave some),
// and no case reports an error.
//
// With MIRVAK_BENCH_ROOM_MB set, the command runs under an address-space
// limit of the process's size before it plus that many megabytes, and the
// case prints "outcome: ran" or "outcome: refused: " and the message.
// Figures of the software rasteriser (Mesa's llvmpipe).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <malloc.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/gui/current_items.h"
#include "app/gui/import_runner.h"
#include "hardpoint/gui/frmengineglow.h"
#include "bench_size.h"
#include "geometry/gui/frmgeometry.h"
#include "mesh_file_text.h"
#include "model/bitmap_file.h"
#include "model/bounds.h"
#include "model/value_text.h"
#include "opt/gui/opt_import.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "refresher_bench.h"
#include "support/least_room.h"
#include "support/peak_memory.h"
#include "tools/calculators.h"
#include "tools/gui/mesh_import_commands.h"
#include "tools/gui/model_tools.h"
#include "tools/mesh_import.h"
#include "tools/quad_triangle.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "view/gui/cxxx.h"

namespace mirvak {
namespace {

using testmemory::LeastRoom;
using testmemory::ResetPeakResident;
using testmemory::StatusBytes;

// The text of value with `decimals` digits after the point.
std::string Fixed(double value, int decimals = 1) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    return std::string(text, end);
}

// The need a refusal names ("it needs about 24 MB of memory": MB of 2^20
// bytes), in MB of 10^6 bytes; 0 where it names none.
double NamedMegabytes(const std::string& message) {
    for (const char* words : {"needs about ", "needs more than "})
        if (const size_t at = message.find(words); at != std::string::npos) {
            const size_t from = at + std::strlen(words);
            const std::string_view digits(message.data() + from, message.find(' ', from) - from);
            return ParseValue<int32_t>(digits).value_or(0) * 1.048576;
        }
    return 0.0;
}

enum class Command { Open, Merge, Opt, Obj, Dxf, VertexNormals, Quad2Tri, Tri2Quad, OptExportXvT, OptExportXWA };

struct MemoryCase {
    std::string name;
    Command command;
    int32_t meshes, faces, textures, side;  // the generated model
    std::string text;                        // an OBJ text in place of the model's
    int32_t defaultSide = 64;                // default.bmp of the OBJ import
    bool textured = false;                   // drawn in texture mode, not wire
    const char* level = nullptr;             // a tool's: every mesh selected, this level's button pressed
    // Meshes alike, which share their lists: the estimate counts each
    // one's lists and their paint, more than half as much again.
    bool alike = false;
};

std::string ObjOfGroups(int n) {
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    for (int k = 0; k < n; ++k) text += "g\nf 1 2 3\n";
    return text;
}

// n faces of their own corners each, in one mesh or (groups) a mesh each.
std::string ObjOfFaces(int n, int corners, bool groups = false) {
    std::string text;
    for (int k = 0; k < n; ++k) {
        const std::string x = std::to_string(k % 1000), y = std::to_string(k / 1000);
        text += groups ? "g\n" : "";
        text += "v " + x + " " + y + " 0\nv " + x + ".5 " + y + " 0\nv " + x + ".5 " + y + ".5 0\n";
        if (corners == 4) text += "v " + x + " " + y + ".5 0\nf -4 -3 -2 -1\n";
        else text += "f -3 -2 -1\n";
    }
    return text;
}

// The models the estimates are held to: the generated model of 10,000, of
// 100,000 and of 1,000,000 faces (50 meshes, 100 bitmaps of 256 x 256), a project of
// 600,000 faces with ten bitmaps of 8 x 8 (a 220 MB file) and one of 60
// bitmaps of 2048 x 2048 (248 MB of files, some 4.6 GB shown), and one of
// 20 faces and one small bitmap, whose peak is the windows' own.
struct Model {
    const char* name;
    int32_t meshes, faces, textures, side;
};
constexpr Model kModels[] = {
    {"10,000 faces", 50, 10000, 100, 256},
    {"100,000 faces", 50, 100000, 100, 256},
    {"1,000,000 faces", 50, 1000000, 100, 256},
    {"600,000 faces, 10 x 8", 50, 600000, 10, 8},
    {"60 x 2048", 2, 400, 60, 2048},
    {"20 faces", 1, 20, 1, 8},
};

std::vector<MemoryCase> MakeCases() {
    std::vector<MemoryCase> cases = {
        {"open 8 x 2048", Command::Open, 2, 400, 8, BenchSide(2048), {}},
        {"merge 8 x 2048", Command::Merge, 2, 400, 8, BenchSide(2048), {}},
        {"OPT import 8 x 2048", Command::Opt, 2, 400, 8, BenchSide(2048), {}},
        {"open 32 x 1024", Command::Open, 2, 400, 32, BenchSide(1024), {}},
        {"open 400 x 64", Command::Open, 2, 400, 400, BenchSide(64), {}},
        {"OBJ import with a default.bmp of 2048", Command::Obj, 2, 400, 0, 0, {}, BenchSide(2048)},
        // The windows' share of faces and meshes (the view's display lists,
        // the rows), which the estimates count per mesh, per face of the
        // largest LOD and, drawn textured, per change of texture
        // (ShownBytes): these give the figures. Meshes alike share their
        // lists: the groups of one triangle show the lists of one mesh.
        {"OBJ import of 200,000 groups", Command::Obj, 0, 0, 0, 0, ObjOfGroups(BenchCount(200000)), 64, false, nullptr,
         true},
        {"OBJ import of 200,000 triangle groups", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3, true)},
        {"OBJ import of 50,000 triangle groups, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(50000), 3, true),
         BenchSide(64),
         true},
        {"OBJ import of 200,000 triangles", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3)},
        {"OBJ import of 200,000 triangles, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3), BenchSide(64), true},
        {"OBJ import of 200,000 quads", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 4)},
        {"OBJ import of 200,000 quads, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 4), BenchSide(64), true},
        {"open of 100,000 faces, textured", Command::Open, 50, BenchCount(100000), 100, BenchSide(256), {}, BenchSide(64), true},
        {"open of 10,000 faces, textured", Command::Open, 50, BenchCount(10000), 100, BenchSide(256), {}, BenchSide(64), true},
        {"merge of 10,000 faces, textured", Command::Merge, 50, BenchCount(10000), 100, BenchSide(256), {}, BenchSide(64), true},
        {"merge of 100,000 faces, textured", Command::Merge, 50, BenchCount(100000), 100, BenchSide(256), {}, BenchSide(64), true},
        // The same models with ten bitmaps of 8 x 8: the records, the
        // lists and the first paint alone.
        {"open of 10,000 faces, 10 x 8", Command::Open, 50, BenchCount(10000), 10, 8, {}},
        {"merge of 10,000 faces, 10 x 8", Command::Merge, 50, BenchCount(10000), 10, 8, {}},
        {"open of 10,000 faces, 10 x 8, textured", Command::Open, 50, BenchCount(10000), 10, 8, {}, BenchSide(64), true},
        {"open of 100,000 faces, 10 x 8", Command::Open, 50, BenchCount(100000), 10, 8, {}},
        {"merge of 100,000 faces, 10 x 8", Command::Merge, 50, BenchCount(100000), 10, 8, {}},
        {"open of 100,000 faces, 10 x 8, textured", Command::Open, 50, BenchCount(100000), 10, 8, {}, BenchSide(64), true},
        {"OPT import of 10,000 faces, 10 x 8", Command::Opt, 50, BenchCount(10000), 10, 8, {}},
        {"OPT import of 100,000 faces, 10 x 8", Command::Opt, 50, BenchCount(100000), 10, 8, {}},
        // The two OPT exports, of the model opened as the project: the
        // textures' pictures they hold, and one mesh at a time.
        {"create .OPT (XWA) of 10,000 faces", Command::OptExportXWA, 50, BenchCount(10000), 100, BenchSide(256), {}},
        {"create .OPT (XWA) of 100,000 faces", Command::OptExportXWA, 50, BenchCount(100000), 100, BenchSide(256), {}},
        {"create .OPT (XWA) of 300,000 faces", Command::OptExportXWA, 50, BenchCount(300000), 100, BenchSide(256), {}},
        {"create .OPT (XvT) of 100,000 faces", Command::OptExportXvT, 50, BenchCount(100000), 100, BenchSide(256), {}},
        {"create .OPT (XvT) of 300,000 faces", Command::OptExportXvT, 50, BenchCount(300000), 100, BenchSide(256), {}},
        {"create .OPT (XWA) of 10,000 faces, 10 x 8", Command::OptExportXWA, 50, BenchCount(10000), 10, 8, {}},
        {"create .OPT (XWA) of 100,000 faces, 10 x 8", Command::OptExportXWA, 50, BenchCount(100000), 10, 8, {}},
        {"create .OPT (XWA) of 300,000 faces, 10 x 8", Command::OptExportXWA, 50, BenchCount(300000), 10, 8, {}},
        {"create .OPT (XWA) of 300,000 faces in one mesh, 10 x 8", Command::OptExportXWA, 1, BenchCount(300000), 10, 8, {}},
    };
    // Every estimated command on each model (the tools and the mesh imports
    // on the models of many faces).
    const struct {
        const char* name;
        Command command;
    } commands[] = {
        {"open", Command::Open},          {"merge", Command::Merge},
        {"OPT import", Command::Opt},     {"OBJ import", Command::Obj},
        {"DXF import", Command::Dxf},     {"Vertex Normals", Command::VertexNormals},
        {"Quad2Tri", Command::Quad2Tri}, {"Tri2Quad", Command::Tri2Quad},
    };
    for (const Model& model : kModels)
        for (const auto& command : commands) {
            if (model.faces < 10000 && command.command != Command::Open && command.command != Command::Merge &&
                command.command != Command::Opt)
                continue;
            cases.push_back({std::string(command.name) + " of " + model.name, command.command, model.meshes, BenchCount(model.faces),
                             model.textures, BenchSide(model.side), {}});
        }
    // The tools where the view draws more: in texture mode, and at the face
    // level with every mesh selected (the marks, the face list's rows).
    const struct {
        const char* name;
        Command command;
        const Model& model;
        bool textured;
        const char* level;
    } more[] = {
        {"Vertex Normals of 1,000,000 faces, textured", Command::VertexNormals, kModels[2], true, nullptr},
        {"Quad2Tri of 1,000,000 faces, textured", Command::Quad2Tri, kModels[2], true, nullptr},
        {"Tri2Quad of 1,000,000 faces, textured", Command::Tri2Quad, kModels[2], true, nullptr},
        {"Vertex Normals of 1,000,000 faces, vertex level", Command::VertexNormals, kModels[2], false, "vertex"},
        {"Vertex Normals of 1,000,000 faces, face level", Command::VertexNormals, kModels[2], false, "face"},
        {"Vertex Normals of 1,000,000 faces, textured, face level", Command::VertexNormals, kModels[2], true, "face"},
        {"Quad2Tri of 100,000 faces, face level", Command::Quad2Tri, kModels[1], false, "face"},
        {"Quad2Tri of 1,000,000 faces, face level", Command::Quad2Tri, kModels[2], false, "face"},
    };
    for (const auto& m : more)
        cases.push_back({m.name, m.command, m.model.meshes, BenchCount(m.model.faces), m.model.textures,
                         BenchSide(m.model.side), {}, BenchSide(64),
                         m.textured, m.level});
    return cases;
}

const std::vector<MemoryCase>& Cases() {
    static const std::vector<MemoryCase> cases = MakeCases();
    return cases;
}

bool IsTool(Command command) {
    return command == Command::VertexNormals || command == Command::Quad2Tri || command == Command::Tri2Quad;
}

bool IsExport(Command command) { return command == Command::OptExportXvT || command == Command::OptExportXWA; }

// The command works on the generated model, opened as the project.
bool OnTheProject(Command command) { return IsTool(command) || IsExport(command); }

// Opens a project of one texture of 64 x 64 and draws it.
void OpenASmallProject(RefresherBench& editor) {
    const std::string folder = editor.folder + "/small";
    State model;
    GenerateProject(model, {.meshCount = 1, .faceCount = 20, .textureCount = 1, .textureSize = 64},
                    {.folder = folder, .startValues = true});
    // A name of its own, which no generated model's bitmaps take.
    const std::string name = model.Textures[0].FileName;
    std::filesystem::rename(folder + "/" + name, folder + "/small.bmp");
    model.Textures[0].FileName = "small.bmp";
    for (Face& face : model.Meshes[0].LODs[0].Faces)
        for (std::string& texture : face.TextureNames)
            if (texture == name) texture = "small.bmp";
    for (Face& face : model.Meshes[0].LODs.back().Faces)
        for (std::string& texture : face.TextureNames)
            if (texture == name) texture = "small.bmp";
    WriteProjectFile(model, folder, "small.kvz");
    editor.dialogs.QueueOpenFile(ui::FileChoice{folder + "/small.kvz", "small.kvz"});
    kvzopenmenu_Click(*editor.window);
    editor.View().Redraw();
}

// The view painted now, and the graphics driver done with the frame.
void PaintAndWait(RefresherBench& editor) {
    editor.View().Redraw();
    ViewControl::CurrentScope scope(editor.View());
    glFinish();
}

void RunMemoryCase(benchmark::State& bs, const MemoryCase& c) {
    bs.SetLabel(c.name);
    RefresherBench editor(0);
    if (c.textured) editor.state.RenderMode = kTextureRender;
    OpenASmallProject(editor);
    State& state = editor.state;
    const std::string source = MakeTempFolder("mirvak_bench_command_memory_");
    State generated;
    std::string why;
    if (c.faces > 0)
        why = GenerateProject(
            generated, {.meshCount = c.meshes, .faceCount = c.faces, .textureCount = c.textures, .textureSize = c.side},
            {.folder = source, .startValues = true});
    const bool meshFile = c.command == Command::Obj || c.command == Command::Dxf;
    const double pixels = meshFile              ? static_cast<double>(c.defaultSide) * c.defaultSide
                           : OnTheProject(c.command) ? 0
                                               : static_cast<double>(c.textures) * c.side * c.side;
    std::string path;
    switch (c.command) {
    case Command::Open:
    case Command::Merge:
    case Command::VertexNormals:
    case Command::Quad2Tri:
    case Command::Tri2Quad:
    case Command::OptExportXvT:
    case Command::OptExportXWA:
        path = source + "/bench.kvz";
        if (why.empty()) why = WriteProjectFile(generated, source, "bench.kvz");
        break;
    case Command::Opt: {
        UpdateModelBounds(generated);
        if (why.empty()) why = ExportOpt(generated, OptGame::XWA);
        path = OptFilePath(generated, OptGame::XWA);
        break;
    }
    case Command::Obj:
    case Command::Dxf:
        path = source + (c.command == Command::Obj ? "/model.obj" : "/model.dxf");
        if (why.empty())
            why = WriteFileAtomically(source, std::filesystem::path(path).filename().string(),
                                      !c.text.empty()                ? c.text
                                      : c.command == Command::Obj ? ModelObjText(generated, "\n")
                                                                     : ModelDxfText(generated, DxfLayout::R2000, "\r\n"));
        // The project has no default.bmp: the start folder's comes in.
        if (why.empty())
            why = WriteFileAtomically(
                editor.folder, "default.bmp",
                EncodeTextureBitmap(c.defaultSide, c.defaultSide, {},
                                    std::vector<uint8_t>(static_cast<size_t>(c.defaultSide) * c.defaultSide)));
        break;
    }
    generated = State{};
    if (!why.empty()) {
        std::filesystem::remove_all(source);
        return bs.SkipWithError(why.c_str());
    }
    const std::string title = std::filesystem::path(path).filename().string();
    // Every command reads its file whole, and counts it in its need.
    const uint64_t fileBytes = OnTheProject(c.command) ? 0 : static_cast<uint64_t>(std::filesystem::file_size(path));
    const bool textured = state.RenderMode == kTextureRender;
    if (OnTheProject(c.command)) {
        // The tools and the exports work on the generated model, opened as
        // the project.
        editor.dialogs.QueueOpenFile(ui::FileChoice{path, title});
        kvzopenmenu_Click(*editor.window);
        if (c.level) {
            frmgeometry& g = *editor.window->geometryWindow;
            for (int32_t m = 0; m < state.MeshCount(); ++m) {
                state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
                g.meshlist->SetSelected(m, true);
            }
            editor.window->dispbar->Press("norm");
            editor.window->dispbar->Press(c.level);
        }
        editor.View().Redraw();
        editor.View().grabFramebuffer();
    }

    // The command's staging, as far as it asks for room: its refusal, or
    // empty when it would run.
    const auto refusal = [&]() -> std::string {
        switch (c.command) {
        case Command::Open: {
            StagedProject staged;
            std::string lost;
            return StageProjectToOpen(path, staged, lost, textured);
        }
        case Command::Merge: {
            PreparedMerge merge;
            return PrepareMerge(path, PickCounters::Of(state), state.ProjectFolder, state.Textures, merge, textured);
        }
        case Command::Opt: {
            State probe;
            ApplyStartValues(probe, source);
            probe.ProjectFolder = MakeTempFolder("mirvak_bench_command_memory_probe_");
            probe.Textures = state.Textures;
            probe.RenderMode = state.RenderMode;
            const OptImportResult result = StageOptImportFile(probe, path, title);
            std::filesystem::remove_all(probe.ProjectFolder);
            return result.Imported ? std::string() : OptImportMessage(result, title);
        }
        case Command::Obj:
        case Command::Dxf: {
            StagedMeshImport staged;
            return StageMeshImport(state, path, title,
                                   c.command == Command::Obj ? MeshFileKind::Obj : MeshFileKind::Dxf, staged);
        }
        case Command::OptExportXvT:
        case Command::OptExportXWA:
            return ExportOpt(state, c.command == Command::OptExportXvT ? OptGame::XvT : OptGame::XWA);
        default:
            return {};
        }
    };
    uint64_t need = 0, kept = 0;  // a tool's kept part: all of a need of one number
    // The megabytes a refusal names: in a room of half the file, a tool's
    // in no room.
    double named = 0;
    switch (c.command) {
    case Command::VertexNormals:
        need = VertexNormalsNeed(state).Work;
        kept = VertexNormalsNeed(state).Kept;
        break;
    case Command::Quad2Tri:
        need = kept = SplitQuadsBytes(state);
        break;
    case Command::Tri2Quad:
        need = kept = MergeTrianglePairsBytes(state);
        break;
    default: {
        // To 16 KiB (a smoke run's figures say nothing: to 1 MiB).
        need = LeastRoom([&] { return refusal().empty(); }, BenchSmokeRun() ? uint64_t{1} << 20 : uint64_t{16} << 10);
        ScopedAvailableMemory half(fileBytes / 2);
        named = NamedMegabytes(refusal());
        break;
    }
    }
    if (IsTool(c.command)) {
        ScopedAvailableMemory none(0);
        named = NamedMegabytes(MemoryShortfall(MemoryNeed{.Work = need, .Kept = kept}));
    }

    const char* room = std::getenv("MIRVAK_BENCH_ROOM_MB");
    const bool keepFree = std::getenv("MIRVAK_BENCH_KEEP_FREE") != nullptr;
    double needMB = 0, peakMB = 0, needOverPeak = 0, heldOverPeak = 0;
    for (auto _ : bs) {
        if (!OnTheProject(c.command)) editor.dialogs.QueueOpenFile(ui::FileChoice{path, title});
        // The frame before drawn, and glibc's free memory given back after
        // it, the working memory that frame let go included (free_MB), so
        // that the command takes from the system all it takes: a running
        // editor short of memory gives it back before it counts the room.
        if (!keepFree) ::malloc_trim(0);
        PaintAndWait(editor);
        const double freeHeld = static_cast<double>(HeapFreeForReuse());
        if (!keepFree) ::malloc_trim(0);
        ResetPeakResident();
        const uint64_t before = StatusBytes("VmRSS:").value_or(0);
        const uint64_t size = StatusBytes("VmSize:").value_or(0);
        if (room) {
            const rlim_t limit = static_cast<rlim_t>(size) + static_cast<rlim_t>(std::atol(room)) * 1000000;
            const rlimit address{limit, limit};
            ::setrlimit(RLIMIT_AS, &address);
        }
        switch (c.command) {
        case Command::Open: kvzopenmenu_Click(*editor.window); break;
        case Command::Merge: editor.window->RunCommand("kvzimportmenu"); break;
        case Command::Opt: editor.window->RunCommand("optimportmenu"); break;
        case Command::Obj: editor.window->RunCommand("objimportmenu"); break;
        case Command::Dxf: editor.window->RunCommand("dxfimportmenu"); break;
        case Command::VertexNormals: editor.window->RunCommand("vertexnormalmenu"); break;
        case Command::Quad2Tri: editor.window->RunCommand("quad2trimenu"); break;
        case Command::Tri2Quad: editor.window->RunCommand("tri2quadmenu"); break;
        case Command::OptExportXvT: editor.window->RunCommand("optxvtcreatemenu"); break;
        case Command::OptExportXWA: editor.window->RunCommand("optxwacreatemenu"); break;
        }
        const double built = static_cast<double>(StatusBytes("VmHWM:").value_or(before) - before);
        const double settled = static_cast<double>(StatusBytes("VmRSS:").value_or(before)) - static_cast<double>(before);
        PaintAndWait(editor);
        const double peak = static_cast<double>(StatusBytes("VmHWM:").value_or(before) - before);
        bs.counters["kept_MB"] = settled / 1e6;
        bs.counters["free_MB"] = freeHeld / 1e6;
        peakMB = peak / 1e6;
        needMB = static_cast<double>(need) / 1e6;
        bs.counters["peak_MB"] = peakMB;
        bs.counters["build_MB"] = built / 1e6;
        bs.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
        bs.counters["need_MB"] = needMB;
        if (named > 0) bs.counters["named_MB"] = named;
        if (named > 0) bs.counters["named_over_peak"] = named * 1e6 / peak;
        needOverPeak = static_cast<double>(need) / peak;
        bs.counters["need_over_peak"] = needOverPeak;
        // With what the program keeps back beside every need: a room of
        // that much less the reserve runs the command (a tool: the part
        // of it that room takes).
        const double held = static_cast<double>((IsTool(c.command) ? RoomTaken({.Work = need, .Kept = kept}) : need) +
                                                kMemoryReserve);
        heldOverPeak = held / peak;
        bs.counters["held_over_peak"] = heldOverPeak;
        bs.counters["size_MB"] = static_cast<double>(size) / 1e6;
        if (pixels > 0) bs.counters["peak_per_pixel"] = peak / pixels;
    }
    const std::vector<std::string> prompts = editor.dialogs.MsgBoxPrompts();
    if (room) std::printf("outcome: %s%s\n", prompts.empty() ? "ran" : "refused: ", prompts.empty() ? "" : prompts[0].c_str());
    if (!prompts.empty()) bs.SkipWithError("the command was refused or warned");
    // The estimates' promise, held to open, the merge and the imports at
    // the sizes they were measured at (not in a smoke run, nor with the
    // process's free memory kept, which they take first): with the reserve
    // kept beside it the need is never below what the command takes, and
    // within half as much again of it (but for meshes alike).
    else if (!IsTool(c.command) && !keepFree && !BenchSmokeRun() &&
             (heldOverPeak < 1.0 || (needOverPeak > 1.5 && !c.alike)))
        bs.SkipWithError((c.name + ": " +
                          (heldOverPeak < 1.0 ? "the need with the reserve is below the peak"
                                                : "the need is more than half as much again as the peak") +
                          ": need_MB " + Fixed(needMB) + ", peak_MB " + Fixed(peakMB) + ", held_over_peak " +
                          Fixed(heldOverPeak, 2) + ", need_over_peak " + Fixed(needOverPeak, 2))
                             .c_str());
    std::error_code ec;
    std::filesystem::remove_all(source, ec);
}
void BM_CommandMemory(benchmark::State& bs) { RunMemoryCase(bs, Cases()[static_cast<size_t>(bs.range(0))]); }
BENCHMARK(BM_CommandMemory)
    ->DenseRange(0, static_cast<int>(Cases().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The cases bench/command_memory.sh runs under address-space limits:
// Vertex Normals (0) and Quad2Tri (1) on 1,000,000 faces drawn as wire;
// Vertex Normals textured (2), and at the face level with the normals
// shown, as wire (3) and textured (4).
void BM_ToolUnderLimit(benchmark::State& bs) {
    static const char* const kNames[] = {
        "Vertex Normals of 1,000,000 faces",
        "Quad2Tri of 1,000,000 faces",
        "Vertex Normals of 1,000,000 faces, textured",
        "Vertex Normals of 1,000,000 faces, face level",
        "Vertex Normals of 1,000,000 faces, textured, face level",
    };
    const std::string name = kNames[bs.range(0)];
    for (const MemoryCase& c : Cases())
        if (c.name == name) return RunMemoryCase(bs, c);
    bs.SkipWithError("no such case");
}
BENCHMARK(BM_ToolUnderLimit)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

// The changes of what the view shows on the generated model of 100,000
// faces (opened as the project, every mesh selected at the high LOD, the
// normals shown), and the box moves that draw the lists of the meshes they
// move anew (each after a first move), each from the modes before it:
// what the change counts it
// needs beyond what the windows hold (need_MB, CXXX::LastSceneNeed: the
// scene's build, CXXX::SceneNeed, and for a selection the rows its
// refreshers write, RowsWrittenBytes; learnt from a run refused for want of
// any room, which changes nothing), against what it takes through its
// refreshers and scene build (build_MB) and the first paint after it
// (peak_MB), as above, with need_over_peak and held_over_peak, and what
// the warning of that refused run names (named_MB) over peak_MB
// (named_over_peak: named over taken); paint_MB:
// what a paint of the new scene takes again in place, the graphics
// driver's working memory (glibc's free memory given back first), which
// the need counts as what the paint draws (SceneCounts::Paint). Run one at
// a time, e.g.
//     xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/mirvak_bench_gui --benchmark_filter='BM_ViewChangeMemory/0/'
struct ViewChange {
    const char* name;
    const char* render;     // the render mode before: "wireframe" or "texture"
    const char* level;      // the level before
    const char* after;      // the display toolbar's button pressed; none: every face row selected (Shift+End)
    bool allFaces = false;  // every face selected first (Shift+End in facelist)
    // In place of the face rows, every meshlist row selected (Shift+End in
    // meshlist), from mesh 0 alone selected with the faces of every mesh.
    bool meshRows = false;
    // In place of a button, PageUp in this box of the geometry window: a
    // move of the selection, whose lists are drawn anew.
    ui::TextBox* frmgeometry::*box = nullptr;
};
constexpr ViewChange kViewChanges[] = {
    {"Texture at the mesh level", "wireframe", "mesh", "texture"},
    {"Texture at the face level", "wireframe", "face", "texture"},
    {"Wireframe at the face level", "texture", "face", "wireframe"},
    {"Face from mesh, wire", "wireframe", "mesh", "face"},
    {"Face from mesh, textured", "texture", "mesh", "face"},
    {"Vertex from face, every face selected, wire", "wireframe", "face", "vertex", true},
    {"Low Level at the face level, wire", "wireframe", "face", "low level"},
    {"Low Level at the face level, textured", "texture", "face", "low level"},
    {"Shift+End in facelist at the face level, wire", "wireframe", "face", nullptr},
    {"Shift+End in facelist at the face level, textured", "texture", "face", nullptr},
    {"Mesh from face, wire", "wireframe", "face", "mesh"},
    {"Vertex from face, every face selected, textured", "texture", "face", "vertex", true},
    {"Shift+End in meshlist at the face level, every face selected, wire", "wireframe", "face", nullptr, false, true},
    {"PageUp in the mesh X box, every mesh selected, wire", "wireframe", "mesh", nullptr, false, false,
     &frmgeometry::Xmeshtext},
    {"PageUp in the mesh X box, every mesh selected, textured", "texture", "mesh", nullptr, false, false,
     &frmgeometry::Xmeshtext},
    {"PageUp in the face X box, every face selected, wire", "wireframe", "face", nullptr, true, false,
     &frmgeometry::Xfacetext},
};

void BM_ViewChangeMemory(benchmark::State& bs) {
    const ViewChange& c = kViewChanges[bs.range(0)];
    bs.SetLabel(c.name);
    RefresherBench editor(0);
    State& state = editor.state;
    const std::string source = MakeTempFolder("mirvak_bench_view_change_");
    {
        State generated;
        const std::string why = GenerateProject(generated, BenchModel(),
                                                {.folder = source, .startValues = true, .projectFile = "bench.kvz"});
        if (!why.empty()) return bs.SkipWithError(why.c_str());
    }
    frmmirvak& w = *editor.window;
    frmgeometry& g = *w.geometryWindow;
    // The start: the project opened and drawn in the modes before, the rows
    // of facelist listing every selected mesh's faces.
    const auto start = [&] {
        w.dispbar->Press(c.render);
        w.dispbar->Press("norm");
        editor.dialogs.QueueOpenFile(ui::FileChoice{source + "/bench.kvz", "bench.kvz"});
        kvzopenmenu_Click(w);
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
            g.meshlist->SetSelected(m, true);
        }
        g.meshlist->SetListIndex(0);
        w.dispbar->Press(c.level);
        ShowItem(w, ItemList::Mesh, CurrentItem{0});
        if (c.allFaces) {
            g.facelist->SetListIndex(0);
            g.facelist->SetAllSelected(true);
            g.facelist->KeyUp(35, 1);
        }
        if (c.meshRows) {
            for (size_t m = 0; m < state.Meshes.size(); ++m) {
                for (Face& face : state.Meshes[m].LODs[0].Faces) face.Selected = -1;
                if (m > 0) state.Meshes[m].LODs[0].Selected = 0;
            }
            g.meshlist->SetAllSelected(false);
            g.meshlist->SetSelected(0, true);
            ShowItem(w, ItemList::Mesh, CurrentItem{0});
        }
        editor.View().Redraw();
        editor.View().grabFramebuffer();
    };
    const auto change = [&] {
        if (c.box) {
            (g.*c.box)->KeyDown(ui::vbKeyPageUp, 0);
        } else if (c.after) {
            w.dispbar->Press(c.after);
        } else if (c.meshRows) {
            g.meshlist->SetAllSelected(true);
            g.meshlist->SetListIndex(state.MeshCount() - 1);
            g.meshlist->KeyUp(35, 1);  // Shift+End's release
        } else {
            g.facelist->SetListIndex(0);
            g.facelist->SetAllSelected(true);
            g.facelist->KeyUp(35, 1);  // Shift+End's release
        }
    };
    start();
    uint64_t need = 0;
    {
        ScopedAvailableMemory none(0);
        change();
        need = editor.controller->LastSceneNeed();
    }
    const std::vector<std::string> refused = editor.dialogs.MsgBoxPrompts();
    const double named = refused.empty() ? 0 : NamedMegabytes(refused.front());
    editor.dialogs.ClearHistory();
    // The first move after the refused one lets go of some MB held before
    // it, which its first frame then takes (5.5 MB of 100,000 faces): a
    // move is measured after a first, as each move after it takes.
    if (c.box) {
        change();
        PaintAndWait(editor);
    }
    for (auto _ : bs) {
        // The reserve, let go of by the refused run, held again before the
        // peak is read from, as the memory walk does: the change would
        // otherwise count the reserve taken back as its own. The frame
        // before drawn, and glibc's free memory given back after it, the
        // working memory that frame let go included, as a running editor
        // short of memory gives it back before it counts the room (as for
        // the commands, above): the change's first frame takes its working
        // memory from the system anew.
        HoldMemoryReserve();
        PaintAndWait(editor);
        ::malloc_trim(0);
        ResetPeakResident();
        const uint64_t before = StatusBytes("VmRSS:").value_or(0);
        const uint64_t size = StatusBytes("VmSize:").value_or(0);
        change();
        const double built = static_cast<double>(StatusBytes("VmHWM:").value_or(before) - before);
        PaintAndWait(editor);
        const double peak = static_cast<double>(StatusBytes("VmHWM:").value_or(before) - before);
        ::malloc_trim(0);
        ResetPeakResident();
        const uint64_t settled = StatusBytes("VmRSS:").value_or(0);
        PaintAndWait(editor);
        const double paint = static_cast<double>(StatusBytes("VmHWM:").value_or(settled) - settled);
        bs.counters["peak_MB"] = peak / 1e6;
        bs.counters["build_MB"] = built / 1e6;
        bs.counters["paint_MB"] = paint / 1e6;
        bs.counters["need_MB"] = static_cast<double>(need) / 1e6;
        bs.counters["need_over_build"] = static_cast<double>(need) / built;
        bs.counters["need_over_peak"] = static_cast<double>(need) / peak;
        bs.counters["held_over_peak"] = static_cast<double>(need + kMemoryReserve) / peak;
        if (named > 0) bs.counters["named_MB"] = named;
        if (named > 0) bs.counters["named_over_peak"] = named * 1e6 / peak;
        bs.counters["size_MB"] = static_cast<double>(size) / 1e6;
    }
    if (!editor.dialogs.MsgBoxPrompts().empty()) bs.SkipWithError("the change was refused or warned");
    std::error_code ec;
    std::filesystem::remove_all(source, ec);
}
BENCHMARK(BM_ViewChangeMemory)
    ->DenseRange(0, static_cast<int>(std::size(kViewChanges)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);


// The engine glows' cones, list 3's own drawing of the engine glow window's
// overlay (GlowOverlayBytesFirst, GlowOverlayBytesEach), on the generated
// model (opened as the project, as wire at the mesh level, every mesh
// selected) with range(0) glows spread over its meshes: the window brought
// to the front from the hardpoint window's (range(1) 0), "Add EG" clicked
// with the window in front (1), or PageUp in the height box of the first
// glow, selected in the window in front (2: list 3 compiled anew with its
// cones, GlowRedrawNeed). need_MB: what the change counts (learnt from
// a run refused for want of any room, which changes nothing); peak_MB,
// build_MB, paint_MB as above; kept_MB: what the process holds more once
// the change and its first paint are done, the heap's free memory given
// back. Run one at a time, e.g.
//     xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/mirvak_bench_gui --benchmark_filter='BM_GlowOverlayMemory/150/0'
void BM_GlowOverlayMemory(benchmark::State& bs) {
    const auto glows = static_cast<int32_t>(bs.range(0));
    const bool add = bs.range(1) == 1;
    const bool box = bs.range(1) == 2;
    bs.SetLabel(std::to_string(glows) + (add   ? " glows, Add EG"
                                         : box ? " glows, PageUp in the height box"
                                               : " glows, the window to the front"));
    RefresherBench editor(0);
    State& state = editor.state;
    const std::string source = MakeTempFolder("mirvak_bench_glow_overlay_");
    {
        State generated;
        std::string why = GenerateProject(generated, BenchModel(), {.folder = source, .startValues = true});
        GeneratorRandom rng{7};
        for (Mesh& mesh : generated.Meshes) mesh.EngineGlows.clear();
        for (int32_t k = 0; k < glows && why.empty(); ++k) {
            EngineGlow eg;
            eg.InnerColor = {128, 255, 255, 255};
            eg.OuterColor = {255, 128, 128, 128};
            eg.Position = {rng.Value(-20, 20), rng.Value(-20, 20), rng.Value(-20, 20)};
            eg.Width = rng.Value(1, 5);
            eg.Height = rng.Value(1, 5);
            eg.Length = 3.0f;
            eg.Direction1 = {1, 0, 0};
            eg.Direction2 = {0, 1, 0};
            eg.Direction3 = {0, 0, 1};
            generated.Meshes[static_cast<size_t>(k) % generated.Meshes.size()].EngineGlows.push_back(eg);
        }
        if (why.empty()) why = WriteProjectFile(generated, source, "bench.kvz");
        if (!why.empty()) return bs.SkipWithError(why.c_str());
    }
    frmmirvak& w = *editor.window;
    frmgeometry& g = *w.geometryWindow;
    w.dispbar->Press("wireframe");
    editor.dialogs.QueueOpenFile(ui::FileChoice{source + "/bench.kvz", "bench.kvz"});
    kvzopenmenu_Click(w);
    for (int32_t m = 0; m < state.MeshCount(); ++m) {
        state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
        g.meshlist->SetSelected(m, true);
    }
    g.meshlist->SetListIndex(0);
    w.dispbar->Press("mesh");
    ShowItem(w, ItemList::Mesh, CurrentItem{0});
    w.propbar->Press(add || box ? "engine glow" : "hardpoint");
    if (box) {
        ui::ListBox& list = *w.engineglowWindow->engineglowlist;
        list.SetListIndex(0);
        list.SetSelected(0, true);
        ShowItem(w, ItemList::EngineGlow, CurrentItem{.Mesh = 0, .Item = 0, .Row = 0, .Selected = true});
    }
    PaintAndWait(editor);
    const auto change = [&] {
        if (add)
            w.engineglowWindow->egaddbut->Click();
        else if (box)
            w.engineglowWindow->Heightegtext->KeyDown(ui::vbKeyPageUp, 0);
        else
            w.propbar->Press("engine glow");
    };
    // Add EG clicked 20 times, each with its paint: kept_each_KB, what the
    // process holds more a glow (twice in a smoke run).
    const int adds = add ? BenchRepeats(20, 2) : 1;
    // A box's first PageUp draws a kind of drawing new to the view's context
    // (the driver's programs for it, counted once in a process): done
    // before, so that the case is what a glow's change takes each time.
    if (box) {
        change();
        PaintAndWait(editor);
    }
    const int32_t before = state.Meshes[0].EngineGlowCount();
    const float height = before > 0 ? state.Meshes[0].EngineGlows[0].Height : 0;
    uint64_t need = 0;
    {
        ScopedAvailableMemory none(0);
        change();
        need = editor.controller->LastSceneNeed();
    }
    if (state.Meshes[0].EngineGlowCount() != before || (!add && !box && state.ToolWindow == kEngineGlowTool) ||
        (box && state.Meshes[0].EngineGlows[0].Height != height))
        need = 0;  // not refused: nothing counted
    // What the toolkit does once, the first glow shown in the window's
    // boxes, is done before.
    if (add) {
        change();
        PaintAndWait(editor);
    }
    editor.dialogs.ClearHistory();
    for (auto _ : bs) {
        ::malloc_trim(0);
        PaintAndWait(editor);
        ::malloc_trim(0);
        ResetPeakResident();
        const uint64_t start = StatusBytes("VmRSS:").value_or(0);
        change();
        const double built = static_cast<double>(StatusBytes("VmHWM:").value_or(start) - start);
        PaintAndWait(editor);
        for (int k = 1; k < adds; ++k) {
            change();
            PaintAndWait(editor);
        }
        const double peak = static_cast<double>(StatusBytes("VmHWM:").value_or(start) - start);
        ::malloc_trim(0);
        ResetPeakResident();
        const uint64_t settled = StatusBytes("VmRSS:").value_or(0);
        PaintAndWait(editor);
        const double paint = static_cast<double>(StatusBytes("VmHWM:").value_or(settled) - settled);
        bs.counters["peak_MB"] = peak / 1e6;
        bs.counters["build_MB"] = built / 1e6;
        bs.counters["paint_MB"] = paint / 1e6;
        bs.counters["kept_MB"] = (static_cast<double>(settled) - static_cast<double>(start)) / 1e6;
        bs.counters["kept_each_KB"] = (static_cast<double>(settled) - static_cast<double>(start)) / adds / 1e3;
        bs.counters["need_MB"] = static_cast<double>(need) / 1e6;
        bs.counters["need_over_peak"] = static_cast<double>(need) / peak;
    }
    std::error_code ec;
    std::filesystem::remove_all(source, ec);
}
BENCHMARK(BM_GlowOverlayMemory)
    ->ArgsProduct({{10, 50, 150, 300}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
