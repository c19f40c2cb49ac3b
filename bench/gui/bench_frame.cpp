// A frame of the view on the generated model (50 meshes, 100,000 faces over
// two LODs, 100 bitmaps of 256 x 256) with software OpenGL, at a view of
// 892 x 892 pixels (its size on a screen of 1280 x 1024) and of 1600 x 1200:
// the paint's time (a repaint of the kept scene, the drawing finished), the
// waits for the driver it made (waits), and the graphics driver's working
// memory: the first frame's peak (first_MB: the process's resident peak over
// its size before, its free memory given back first, the scene built and the
// driver having drawn one mesh of it), and what the heap holds more after the
// timed frames than before the first (kept_MB: the driver lets each batch go
// once drawn).
//
// Scenes: the face level as wire with every face selected and the normals
// shown (67,000 faces, 200,000 points and line ends of marks, some 215 MiB
// sorted: the largest wire frame of the model), and the mesh level textured
// (133,000 faces in two passes, the texture changing at almost every face).
//
// Targets: the first frame's peak within one batch of the paint
// (PaintBatchBytes, model/view_lists.h, where the measurements that chose it
// are), kept_MB near 0. Needs a GL context: run under xvfb-run on a screen
// of 1600 x 1200 at least.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>

#include "scene_bench.h"
#include "support/peak_memory.h"

namespace mirvak {
namespace {

using Clock = BenchClock;

enum FrameScene { kWireFaceLevel = 0, kTexturedMeshLevel = 1 };

using testmemory::HeapInUse;

void BM_Frame(benchmark::State& bs) {
    const bool wire = bs.range(0) == kWireFaceLevel;
    const int width = static_cast<int>(bs.range(1)), height = width == 892 ? 892 : 1200;
    SceneBench editor(0);
    editor.LoadModel(100000, false);
    State& state = editor.state;
    frmmirvak& w = *editor.window;
    // The first `shown` meshes shown, the others hidden.
    const auto show = [&](size_t shown) {
        for (size_t m = 0; m < state.Meshes.size(); ++m) state.Meshes[m].Visible = m < shown ? 1 : 0;
        editor.controller->SceneLeftToNextBuild();
        editor.controller->CreateCall();
    };
    for (Mesh& mesh : state.Meshes)
        for (Face& face : mesh.LODs[0].Faces) face.Selected = wire ? -1 : 0;
    editor.View().setFixedSize(width, height);
    w.dispbar->Press(wire ? "wireframe" : "texture");
    w.dispbar->Press("norm");
    w.dispbar->Press(wire ? "face" : "mesh");
    // Mesh 0 alone shown and every face selected, in the scene's modes.
    show(1);
    editor.Repaint();
    // The first frame of the whole scene.
    show(state.Meshes.size());
    ::malloc_trim(0);
    const uint64_t heapBefore = HeapInUse();
    testmemory::ResetPeakResident();
    const uint64_t before = testmemory::StatusBytes("VmRSS:").value_or(0);
    editor.Repaint();
    const uint64_t peak = testmemory::StatusBytes("VmHWM:").value_or(before);
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        editor.Repaint();
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
    ::malloc_trim(0);
    const uint64_t heapAfter = HeapInUse();
    bs.counters["first_MB"] = static_cast<double>(peak - before) / 1e6;
    bs.counters["kept_MB"] = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / 1e6;
    bs.counters["waits"] = editor.controller->WaitsInLastPaint();
    bs.counters["view_px"] = editor.View().width() * editor.View().height();
}
BENCHMARK(BM_Frame)
    ->ArgNames({"textured", "width"})
    ->ArgsProduct({{kWireFaceLevel, kTexturedMeshLevel}, {892, 1600}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
