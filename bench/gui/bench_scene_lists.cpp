// The scene rebuilds of everyday interaction on the generated model (50
// meshes, 100,000 faces over two LODs, 100 bitmaps of 256 x 256, texture
// mode), each measured twice in the same program: with the meshes' lists
// kept between builds (kept) and with the whole scene compiled into one list
// (whole, the build before the lists were kept). Each path is timed through
// what its handler does; the first repaint after it (the view repainted and
// finished) is reported apart as first_repaint_ms.
//
// Targets (kept): a mesh move through the post-edit sequence, scene rebuild
// included, under 50 ms; a meshlist selection of one mesh, rebuild
// included, under 30 ms; a preview frame's rebuild (Draw with the
// transformation window in front, every mesh's lists kept) under 5 ms; the
// full rebuild after open (every list compiled) within 10% of whole.
// Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>

#include <chrono>

#include "hitzone/gui/frmtransformation.h"
#include "scene_bench.h"
#include "view/scene_fingerprint.h"
#include "view_probe.h"

namespace mirvak {
namespace {

using Clock = BenchClock;

enum Build { kKept = 0, kWhole = 1 };

// The generated model in texture mode, built the way asked for, with mesh
// 0 alone selected and current at the high LOD.
struct BuiltScene : SceneBench {
    explicit BuiltScene(int64_t build) {
        controller->WholeModelBuild = build == kWhole;
        state.RenderMode = "texture";
        SelectOnly(0);
        controller->CreateCall();
        Repaint();
    }
};

void Builds(benchmark::internal::Benchmark* b) {
    b->ArgName("whole")->Arg(kKept)->Arg(kWhole)->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Mesh 0 (one of 50) moved along X by its position box and the post-edit
// sequence (MeshMoveEdit).
void BM_SceneMeshMove(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    MeshMoveEdit move;
    TimeWithFirstRepaint(bs, bench, [&] { move(bench); });
}
BENCHMARK(BM_SceneMeshMove)->Apply(Builds);

// A click in the view on mesh 1, then on mesh 0, and so on: the selection
// replay, Pick selecting the mesh alone, the refreshers and the rebuild.
void BM_SceneViewClick(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    QPointF at[2];
    for (int m = 0; m < 2; ++m) {
        const Vector3& centre = bench.state.Meshes[static_cast<size_t>(m)].LODs[0].Center;
        at[m] = ProjectToView(bench.View(), centre.X, centre.Y, centre.Z);
    }
    int next = 1;
    TimeWithFirstRepaint(bs, bench, [&] {
        bench.View().PickAt(static_cast<float>(at[next].x()), static_cast<float>(at[next].y()));
        next = 1 - next;
    });
}
BENCHMARK(BM_SceneViewClick)->Apply(Builds);

// A click on row 1 of meshlist, then on row 0, and so on, through the
// list's MouseUp handler (MeshListClick).
void BM_SceneMeshListSelect(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    MeshListClick click;
    TimeWithFirstRepaint(bs, bench, [&] { click(bench); });
    if (!click.SelectedLast(bench)) bs.SkipWithError("the click selected another mesh");
}
BENCHMARK(BM_SceneMeshListSelect)->Apply(Builds);

// The transformation window in front with its three previews on and every
// mesh selected in meshlist (all 50 move): the rebuild a repaint makes
// before it replays the scene; the rest of the frame, the replay, is
// first_repaint_ms (the replay of a scene with nothing rebuilt).
void BM_ScenePreviewFrame(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    frmtransformation& t = *bench.window->transformationWindow;
    t.rotanimaxis->SetValue(1);
    t.rotanimaim->SetValue(1);
    t.rotanimdegree->SetValue(1);
    for (int32_t m = 0; m < bench.state.MeshCount(); ++m) bench.window->geometryWindow->meshlist->SetSelected(m, true);
    bench.controller->CreateCall();
    bench.Repaint();
    double replay = 0;
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        bench.state.ToolWindow = "rotation";
        {
            ViewControl::CurrentScope scope(bench.View());
            bench.controller->RebuildScene(false);
        }
        const Clock::time_point done = Clock::now();
        // The replay alone: the repaint with another window in front builds
        // nothing.
        bench.state.ToolWindow = "geometry";
        bench.Repaint();
        replay += Seconds(done, Clock::now());
        bs.SetIterationTime(Seconds(start, done));
    }
    bs.counters["first_repaint_ms"] = benchmark::Counter(replay * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ScenePreviewFrame)->Apply(Builds);

// The rebuild after "open .KVZ": no list kept, every one compiled.
void BM_SceneFullRebuild(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    double repaint = 0;
    for (auto _ : bs) {
        bench.controller->DropSceneLists();
        const Clock::time_point start = Clock::now();
        bench.controller->CreateCall();
        const Clock::time_point done = Clock::now();
        bench.Repaint();
        repaint += Seconds(done, Clock::now());
        bs.SetIterationTime(Seconds(start, done));
    }
    bs.counters["first_repaint_ms"] = benchmark::Counter(repaint * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SceneFullRebuild)->Apply(Builds);

// The replay of list 3 alone, every list compiled and replayed before: the
// view's Draw without the window's composition around it.
void BM_SceneReplay(benchmark::State& bs) {
    BuiltScene bench(bs.range(0));
    ViewControl::CurrentScope scope(bench.View());
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(CXXX::kSceneList);
        glFinish();
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
}
BENCHMARK(BM_SceneReplay)->Apply(Builds);

// A rebuild with nothing changed: the fingerprints of every mesh's faces
// checked and list 3 compiled from the kept lists.
void BM_SceneUnchangedRebuild(benchmark::State& bs) {
    BuiltScene bench(kKept);
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        bench.controller->CreateCall();
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
}
BENCHMARK(BM_SceneUnchangedRebuild)->UseManualTime()->Unit(benchmark::kMillisecond);

// The fingerprints alone: the high LOD of every mesh (66,667 faces).
void BM_SceneFingerprints(benchmark::State& bs) {
    State state;
    GenerateProject(state, BenchModel(), {.reuse = true});
    for (auto _ : bs)
        for (const Mesh& mesh : state.Meshes) benchmark::DoNotOptimize(FingerprintFaces(mesh.LODs[0].Faces, 0));
}
BENCHMARK(BM_SceneFingerprints)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
