// The memory open, the merge and the imports take in the running editor, to
// the view's next picture, against what they ask for before they take it.
// Each case starts a project of one small texture first (opened and drawn:
// the software rasteriser compiles its textured drawing once a process)
// and then runs its command into it. Run one case at a time, e.g.
//     xvfb-run -a build/bench/mirvak_bench_gui --benchmark_filter='BM_CommandMemory/0/'
// peak_MB: the process's peak resident size over what it held before the
// command; need_MB: the least room its staging takes (what it asks for
// beyond what it holds when it asks: its file's bytes, file_MB);
// need_over_peak: need_MB over peak_MB less file_MB;
// peak_per_pixel: peak_MB per pixel of the bitmaps it brings.
// Figures of the software rasteriser (Mesa's llvmpipe).
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <malloc.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/gui/import_runner.h"
#include "bench_size.h"
#include "mesh_file_text.h"
#include "model/bitmap_file.h"
#include "model/bounds.h"
#include "opt/gui/opt_import.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "project/gui/project_commands.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "refresher_bench.h"
#include "tools/gui/mesh_import_commands.h"
#include "tools/mesh_import.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

long ProcessKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return std::stol(line.substr(n + 1));
    return -1;
}

// The least room (to 16 KiB) at which accepts() holds.
uint64_t LeastRoom(const std::function<bool()>& accepts) {
    uint64_t low = 0, high = uint64_t{1} << 36;
    while (high - low > (uint64_t{1} << 14)) {
        const uint64_t mid = low + (high - low) / 2;
        ScopedAvailableMemory room(mid);
        (accepts() ? high : low) = mid;
    }
    return high;
}

enum class Command { Open, Merge, Opt, Obj };

struct MemoryCase {
    const char* name;
    Command command;
    int32_t meshes, faces, textures, side;  // the generated model
    std::string text;                        // an OBJ text in place of the model's
    int32_t defaultSide = 64;                // default.bmp of the OBJ import
    bool textured = false;                   // drawn in texture mode, not wire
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

// The sizes of the names at full size; a smoke run's are smaller
// (bench_size.h).
const MemoryCase kCases[] = {
    {"open 8 x 2048", Command::Open, 2, 400, 8, BenchSide(2048), {}},
    {"merge 8 x 2048", Command::Merge, 2, 400, 8, BenchSide(2048), {}},
    {"OPT import 8 x 2048", Command::Opt, 2, 400, 8, BenchSide(2048), {}},
    {"open 32 x 1024", Command::Open, 2, 400, 32, BenchSide(1024), {}},
    {"open 400 x 64", Command::Open, 2, 400, 400, BenchSide(64), {}},
    {"OBJ import with a default.bmp of 2048", Command::Obj, 2, 400, 0, 0, {}, BenchSide(2048)},
    // The windows' share of faces and meshes (the view's display lists, the
    // rows), which the estimates count per mesh, per face of the largest LOD
    // and, drawn textured, per change of texture (ShownBytes): these give
    // the figures. Meshes alike share their lists: the groups of one
    // triangle show the lists of one mesh.
    {"open of the generated model", Command::Open, 50, BenchCount(100000), 100, BenchSide(256), {}},
    {"OBJ import of 200,000 groups", Command::Obj, 0, 0, 0, 0, ObjOfGroups(BenchCount(200000))},
    {"OBJ import of 200,000 triangle groups", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3, true)},
    {"OBJ import of 50,000 triangle groups, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(50000), 3, true),
     BenchSide(64), true},
    {"OBJ import of 200,000 triangles", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3)},
    {"OBJ import of 200,000 triangles, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 3),
     BenchSide(64), true},
    {"OBJ import of 200,000 quads", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 4)},
    {"OBJ import of 200,000 quads, textured", Command::Obj, 0, 0, 0, 0, ObjOfFaces(BenchCount(200000), 4),
     BenchSide(64), true},
    {"open of the generated model, textured", Command::Open, 50, BenchCount(100000), 100, BenchSide(256), {},
     BenchSide(64), true},
    // 60 bitmaps of 2048 x 2048 (248 MB of files): some 4.6 GB.
    {"open 60 x 2048", Command::Open, 2, 400, 60, BenchSide(2048), {}},
};

// Opens a project of one texture of 64 x 64 and draws it.
void OpenASmallProject(RefresherBench& editor) {
    const std::string folder = editor.folder + "/small";
    std::filesystem::create_directory(folder);
    State model;
    ApplyStartValues(model, folder);
    GeneratorOptions options;
    options.meshCount = 1;
    options.faceCount = 20;
    options.textureCount = 1;
    options.textureSize = 64;
    GenerateModel(model, options, folder);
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

void BM_CommandMemory(benchmark::State& bs) {
    const MemoryCase& c = kCases[bs.range(0)];
    bs.SetLabel(c.name);
    RefresherBench editor(0);
    if (c.textured) editor.state.RenderMode = kTextureRender;
    OpenASmallProject(editor);
    State& state = editor.state;
    const std::string source = MakeTempFolder("mirvak_bench_command_memory_");
    State generated;
    ApplyStartValues(generated, source);
    generated.ProjectFolder = source;
    std::string why;
    if (c.faces > 0) {
        GeneratorOptions options;
        options.meshCount = c.meshes;
        options.faceCount = c.faces;
        options.textureCount = c.textures;
        options.textureSize = c.side;
        why = GenerateModel(generated, options, source);
    }
    const double pixels = c.command == Command::Obj ? static_cast<double>(c.defaultSide) * c.defaultSide
                                                    : static_cast<double>(c.textures) * c.side * c.side;
    std::string path;
    switch (c.command) {
    case Command::Open:
    case Command::Merge:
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
        path = source + "/model.obj";
        if (why.empty())
            why = WriteFileAtomically(source, "model.obj", c.text.empty() ? ModelObjText(generated, "\n") : c.text);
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
    // Every command reads its file whole before it asks for the room.
    const uint64_t fileBytes = static_cast<uint64_t>(std::filesystem::file_size(path));
    const bool textured = state.RenderMode == kTextureRender;

    uint64_t need = 0;
    switch (c.command) {
    case Command::Open:
        need = LeastRoom([&] {
            StagedProject staged;
            std::string lost;
            return StageProjectToOpen(path, staged, lost, textured).empty();
        });
        break;
    case Command::Merge:
        need = LeastRoom([&] {
            PreparedMerge merge;
            return PrepareMerge(path, PickCounters::Of(state), state.ProjectFolder, state.Textures, merge, textured)
                .empty();
        });
        break;
    case Command::Opt:
        need = LeastRoom([&] {
            State probe;
            ApplyStartValues(probe, source);
            probe.ProjectFolder = MakeTempFolder("mirvak_bench_command_memory_probe_");
            probe.Textures = state.Textures;
            probe.RenderMode = state.RenderMode;
            const bool imported = StageOptImportFile(probe, path, title).Imported;
            std::filesystem::remove_all(probe.ProjectFolder);
            return imported;
        });
        break;
    case Command::Obj:
        need = LeastRoom([&] {
            StagedMeshImport staged;
            return StageMeshImport(state, path, title, MeshFileKind::Obj, staged).empty();
        });
        break;
    }

    for (auto _ : bs) {
        editor.dialogs.QueueOpenFile(ui::FileChoice{path, title});
        ::malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        const long before = ProcessKb("VmRSS:");
        switch (c.command) {
        case Command::Open: kvzopenmenu_Click(*editor.window); break;
        case Command::Merge: editor.window->RunCommand("kvzimportmenu"); break;
        case Command::Opt: editor.window->RunCommand("optimportmenu"); break;
        case Command::Obj: editor.window->RunCommand("objimportmenu"); break;
        }
        editor.View().Redraw();
        {
            ViewControl::CurrentScope scope(editor.View());
            glFinish();
        }
        const double peak = static_cast<double>(ProcessKb("VmHWM:") - before) * 1024;
        bs.counters["peak_MB"] = peak / 1e6;
        bs.counters["file_MB"] = static_cast<double>(fileBytes) / 1e6;
        bs.counters["need_MB"] = static_cast<double>(need) / 1e6;
        bs.counters["need_over_peak"] = static_cast<double>(need) / (peak - static_cast<double>(fileBytes));
        if (pixels > 0) bs.counters["peak_per_pixel"] = peak / pixels;
    }
    if (!editor.dialogs.MsgBoxPrompts().empty()) bs.SkipWithError("the command was refused or warned");
    std::error_code ec;
    std::filesystem::remove_all(source, ec);
}
BENCHMARK(BM_CommandMemory)
    ->DenseRange(0, static_cast<int>(std::size(kCases)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
