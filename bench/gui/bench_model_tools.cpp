// The mesh imports and the model tools through their menu items in the
// running editor. Needs a GL context: run under xvfb-run.
//
// Targets: "import .OBJ" of a 100,000-face file into an empty project,
// including the calculators, the texture refresh and the scene build, under
// 1 s; "import .DXF" of the same faces under 1.5 s; the error check with its
// report shown in the Errors window on the generated model (100,000 faces,
// 100 bitmaps) under 200 ms. The vertex normals through their menu item
// (with the Processing window) for comparison with the core's figure.
#include <benchmark/benchmark.h>
#include <QAction>

#include "app/gui/frmerrorlist.h"
#include "mesh_file_text.h"
#include "refresher_bench.h"
#include "tools/mesh_import.h"
#include "ui/controls.h"

namespace mirvak {
namespace {

// An empty project, with default.bmp (256 x 256) and the generated model's
// faces as an OBJ file (a "v", "vt" and "vn" per corner) and as a DXF file
// (the 2000-or-later layout, CR LF) beside it.
struct ImportBench {
    RefresherBench editor{0};
    std::string error;
    int64_t faces = 0;

    ImportBench() {
        MeshImportFiles files;
        error = WriteMeshImportFiles(editor.folder, files);
        faces = files.Faces;
    }

    // The project empty again, as after "new .KVZ".
    void Empty() {
        State& state = editor.state;
        state.Meshes.clear();
        state.MeshNames.clear();
        state.Textures.clear();
        state.ResetPickCounters();
        editor.window->geometryWindow->meshlist->Clear();
        editor.window->textureWindow->trans.texturelist->Clear();
        editor.window->textureWindow->illum.texturelist->Clear();
    }
};

void BM_MeshImportCommand(benchmark::State& bs, MeshFileKind kind) {
    ImportBench bench;
    if (!bench.error.empty()) {
        bs.SkipWithError(bench.error.c_str());
        return;
    }
    const std::string name = kind == MeshFileKind::Obj ? "model.obj" : "model.dxf";
    QAction* item =
        ui::MenuItemNamed(*bench.editor.window, kind == MeshFileKind::Obj ? "objimportmenu" : "dxfimportmenu");
    if (!item) return bs.SkipWithError("no such menu item");
    for (auto _ : bs) {
        bs.PauseTiming();
        bench.Empty();
        bench.editor.dialogs.QueueOpenFile(ui::FileChoice{bench.editor.folder + "/" + name, name});
        bs.ResumeTiming();
        item->trigger();
    }
    int64_t faces = 0;
    for (const Mesh& mesh : bench.editor.state.Meshes) faces += mesh.LODs[0].FaceCount();
    if (faces != bench.faces || !bench.editor.dialogs.MsgBoxPrompts().empty())
        bs.SkipWithError("the import did not bring every face in");
    bs.counters["faces"] = static_cast<double>(faces);
}
BENCHMARK_CAPTURE(BM_MeshImportCommand, obj, MeshFileKind::Obj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeshImportCommand, dxf, MeshFileKind::Dxf)->Unit(benchmark::kMillisecond);

void BM_ErrorCheckCommand(benchmark::State& bs) {
    RefresherBench bench;
    QAction* item = ui::MenuItemNamed(*bench.window, "errorcheckmenu");
    if (!item) return bs.SkipWithError("no such menu item");
    for (auto _ : bs) item->trigger();
    bs.counters["characters"] = static_cast<double>(bench.window->errorlistWindow->errorlist->Text().size());
}
BENCHMARK(BM_ErrorCheckCommand)->Unit(benchmark::kMillisecond);

void BM_VertexNormalsCommand(benchmark::State& bs) {
    RefresherBench bench;
    QAction* item = ui::MenuItemNamed(*bench.window, "vertexnormalmenu");
    if (!item) return bs.SkipWithError("no such menu item");
    for (auto _ : bs) item->trigger();
}
BENCHMARK(BM_VertexNormalsCommand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
