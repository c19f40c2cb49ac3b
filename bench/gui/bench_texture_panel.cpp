// The texture panel's double click and a texture-coordinate button through
// their handlers on the generated model (100,000 faces over two LODs, 100
// bitmaps of 256 x 256), with the editor's windows and the view started as
// start-up starts them: the whole click, refreshers and scene rebuild
// included. Needs a GL context: run under xvfb-run.
//
// The handlers' own work has its targets in the core benchmarks
// (bench_texture_assignment.cpp, bench_texture_mapping.cpp); FaceScreens
// (bench_refreshers.cpp) and the scene rebuild make up most of these
// figures.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_size.h"
#include "geometry/gui/texture_panel.h"
#include "refresher_bench.h"

namespace mirvak {
namespace {

// n quads of the high LOD selected with all their corners, facelist filled
// and the first of them current.
void SelectFaces(RefresherBench& bench, int32_t n) {
    const auto [m, f] = bench.SelectQuads(n);
    frmgeometry& g = *bench.window->geometryWindow;
    bench.refreshers->MeshScreens(m, 0);
    const std::string row = MakeListRow(RowKind::FaceRow, m, f);
    for (int r = 0; r < g.facelist->ListCount(); ++r)
        if (g.facelist->List(r) == row) g.facelist->SetListIndex(r);
}

void BM_TextureDoubleClick20000(benchmark::State& bs) {
    RefresherBench bench;
    SelectFaces(bench, BenchCount(20000));
    ui::FileListBox& list = *bench.window->geometryWindow->texturelist;
    for (const char* name : {"paint_a.bmp", "paint_b.bmp"})
        std::filesystem::copy_file(bench.folder + "/" + bench.state.Textures[0].FileName, bench.folder + "/" + name);
    list.Refresh();
    auto highlight = [&list](const std::string& name) {
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.List(r) == name) list.SetListIndex(r);
    };
    highlight("paint_a.bmp");
    texturelist_DblClick(*bench.window);
    bool toB = true;
    for (auto _ : bs) {
        highlight(toB ? "paint_b.bmp" : "paint_a.bmp");
        texturelist_DblClick(*bench.window);
        toB = !toB;
    }
    if (!bench.dialogs.MsgBoxPrompts().empty()) bs.SkipWithError(bench.dialogs.MsgBoxPrompts()[0].c_str());
    bs.counters["textures"] = bench.state.TextureCount();
}
BENCHMARK(BM_TextureDoubleClick20000)->Unit(benchmark::kMillisecond);

void BM_TextureFlipClick10000(benchmark::State& bs) {
    RefresherBench bench;
    SelectFaces(bench, BenchCount(10000));
    for (auto _ : bs) texturecoordinatebutton_Click(*bench.window, CoordinateTool::HorizontalFlip);
}
BENCHMARK(BM_TextureFlipClick10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
