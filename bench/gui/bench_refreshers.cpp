// The refreshers and the post-edit sequence on the generated model (50
// meshes, 100,000 faces over two LODs, 100 bitmaps of 256 x 256 in a project
// folder), with the editor's windows and the view started as start-up starts
// them. Needs a GL context: run under xvfb-run.
//
// Targets: MeshScreens with 100,000 faces listed under 50 ms; FaceScreens
// with 10,000 faces selected (40,000 corner rows in each of the eight vertex
// lists) under 100 ms; TextureScreens with 100 textures after the first load
// under 50 ms; a position edit through EndEdit on the 100,000-face
// model under 150 ms. The parts of the position edit are measured apart, so
// the share of the scene rebuild and the repaint (software OpenGL under
// xvfb) shows.
#include <benchmark/benchmark.h>
#include <QApplication>

#include <filesystem>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "app/gui/startup.h"
#include "bench_size.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/transform.h"
#include "handler_bench.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model/value_box.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "refresher_bench.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {
namespace {

// Every mesh selected at the high LOD: the face list gets one row per face
// of that LOD (66,667 of the standard model; 100,000 with 150,000 faces
// generated over both LODs).
void BM_MeshScreens(benchmark::State& bs, int32_t faceCount) {
    RefresherBench bench(faceCount);
    for (auto _ : bs) bench.refreshers->MeshScreens(0, 0);
    bs.counters["rows"] = bench.window->geometryWindow->facelist->ListCount();
}
BENCHMARK_CAPTURE(BM_MeshScreens, standard_model, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeshScreens, faces_listed_100000, 150000)->Unit(benchmark::kMillisecond);

// 10,000 quads selected: 40,000 rows in each of the eight vertex lists, the
// face panel, the texture window (all 100 view textures checked) and the
// face's pictures.
void BM_FaceScreens10000(benchmark::State& bs) {
    RefresherBench bench;
    const auto [m, f] = bench.SelectQuads(BenchCount(10000));
    for (auto _ : bs) bench.refreshers->FaceScreens(m, 0, f);
    bs.counters["rows"] = bench.window->geometryWindow->Xvertexlist->ListCount();
}
BENCHMARK(BM_FaceScreens10000)->Unit(benchmark::kMillisecond);

// 100 textures of 256 x 256 after the first load.
void BM_TextureScreens(benchmark::State& bs) {
    RefresherBench bench;
    for (auto _ : bs) bench.refreshers->TextureScreens(3);
}
BENCHMARK(BM_TextureScreens)->Unit(benchmark::kMillisecond);

// The first load: every bitmap read, decoded and uploaded twice.
void BM_TextureScreensFirstLoad(benchmark::State& bs) {
    RefresherBench bench;
    for (auto _ : bs) {
        bs.PauseTiming();
        for (Texture& texture : bench.state.Textures) {
            bench.View().ReleaseTexture(texture.KeyedViewTexture);
            bench.View().ReleaseTexture(texture.PlainViewTexture);
            texture.KeyedViewTexture = texture.PlainViewTexture = 0;
        }
        // Touching the files makes the cache read them again.
        for (const Texture& texture : bench.state.Textures)
            std::filesystem::last_write_time(bench.folder + "/" + texture.FileName,
                                             std::filesystem::file_time_type::clock::now());
        bs.ResumeTiming();
        bench.refreshers->TextureScreens(3);
    }
}
BENCHMARK(BM_TextureScreensFirstLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// A position edit of the mesh panel: the typed X (the current mesh's centre
// plus delta) applied to the meshes selected at the high LOD (here all 50,
// the whole model) with their hardpoints, engine glows and hitzones, then
// the post-edit sequence of a position box. "leave" is the Validate form (no
// repaints), "enter" the KeyDown form (box and view repainted).
void MovePositions(State& state, float delta) {
    const double centre = state.Meshes[0].LODs[0].Center.X;
    MoveSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, centre + delta);
}

void BM_PositionEdit(benchmark::State& bs, EditTrigger trigger) {
    RefresherBench bench;
    bench.window->geometryWindow->meshlist->SetListIndex(0);
    const PostEditSteps steps = StepsFor(EditKind::TransformBox, trigger, RefreshLevel::Mesh);
    float delta = 1;
    for (auto _ : bs) {
        MovePositions(bench.state, delta);
        delta = -delta;
        EndEdit(*bench.window, steps, {}, bench.window->geometryWindow->Xmeshtext);
    }
}
BENCHMARK_CAPTURE(BM_PositionEdit, leave, EditTrigger::Other)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEdit, enter, EditTrigger::SteppingBoxKeyDown)->Unit(benchmark::kMillisecond);

// The same edit as the user makes it, through the handler of Xmeshtext with
// the typed X: "own" is the move, the bounds pass and the rounding;
// "refreshers" adds the mesh panel's refreshers (both as leaving the box
// applies it); "whole" is Enter with the scene rebuild and the repaints.
void BM_PositionEditThroughHandler(benchmark::State& bs, HandlerPart part) {
    RefresherBench bench;
    frmgeometry& g = *bench.window->geometryWindow;
    g.meshlist->SetListIndex(0);
    float delta = 1;
    for (auto _ : bs) {
        bs.PauseTiming();
        g.Xmeshtext->SetText(FormatValue(bench.state.Meshes[0].LODs[0].Center.X + delta));
        delta = -delta;
        bs.ResumeTiming();
        // Leaving the box: the same edit without the box's and the view's
        // repaints, which Enter adds (whole).
        RunPart(*bench.window, part, [&] {
            if (part == HandlerPart::Whole)
                g.Xmeshtext->KeyDown(kKeyEnter, 0);
            else
                g.Xmeshtext->Validate();
        });
    }
}
BENCHMARK_CAPTURE(BM_PositionEditThroughHandler, own, HandlerPart::Own)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditThroughHandler, refreshers, HandlerPart::Refreshers)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditThroughHandler, whole, HandlerPart::Whole)->Unit(benchmark::kMillisecond);

// Enter in Xmeshtext with the geometry window in front, as the user
// presses it: the box shown repaints before the scene is rebuilt, and the
// view repaints once, after the rebuild (not also with the old scene when
// the box paints).
void BM_PositionEnterWindowInFront(benchmark::State& bs) {
    RefresherBench bench;
    frmgeometry& g = *bench.window->geometryWindow;
    bench.window->propbar->Press("geometry");
    g.meshlist->SetListIndex(0);
    bench.refreshers->MeshScreens(0, 0);
    QApplication::processEvents();
    int64_t draws = 0;
    const auto draw = bench.View().Draw;
    bench.View().Draw = [&draws, draw] {
        ++draws;
        draw();
    };
    float delta = 1;
    for (auto _ : bs) {
        bs.PauseTiming();
        g.Xmeshtext->SetText(FormatValue(bench.state.Meshes[0].LODs[0].Center.X + delta));
        delta = -delta;
        QApplication::processEvents();
        bs.ResumeTiming();
        g.Xmeshtext->KeyDown(kKeyEnter, 0);
        ViewControl::CurrentScope scope(bench.View());
        glFinish();
    }
    bs.counters["draws"] = benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kAvgIterations);
    bench.View().Draw = draw;
}
BENCHMARK(BM_PositionEnterWindowInFront)->Unit(benchmark::kMillisecond);

// The parts of the position edit.
void BM_PositionEditPart(benchmark::State& bs, int part) {
    RefresherBench bench;
    bench.window->geometryWindow->meshlist->SetListIndex(0);
    float delta = 1;
    for (auto _ : bs) {
        switch (part) {
        case 0:  // the model change and the bounds pass
            MovePositions(bench.state, delta);
            delta = -delta;
            UpdateModelBounds(bench.state);
            break;
        case 1:
            RoundModel(bench.state.Meshes);
            break;
        case 2:
            bench.refreshers->MeshScreens(0, 0);
            bench.refreshers->HardpointScreens(-1, -1);
            bench.refreshers->EngineGlowScreens(-1, -1);
            break;
        case 3:
            bench.controller->CreateCall();
            break;
        case 4:
        case 5: {
            // A repaint of the scene as it stands, or of a scene just rebuilt
            // (the first replay of a new display list costs more).
            if (part == 5) bench.controller->CreateCall();
            bench.View().Redraw();
            ViewControl::CurrentScope scope(bench.View());
            glFinish();
            break;
        }
        }
    }
}
BENCHMARK_CAPTURE(BM_PositionEditPart, change_and_bounds, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditPart, rounding, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditPart, refreshers, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditPart, scene_rebuild, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditPart, view_repaint, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PositionEditPart, scene_rebuild_then_repaint, 5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
