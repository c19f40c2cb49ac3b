// The view on the generated model (100,000 faces over two LODs, 100
// textures): the scene build in wire and texture mode against compiling the
// same vertices into a display list with nothing else, a repaint, a frame of
// the transformation preview, and the selection replay of a click. Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "geometry/gui/frmgeometry.h"
#include "hitzone/gui/frmtransformation.h"
#include "bench_size.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "refresher_bench.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"
#include "view_probe.h"

namespace mirvak {
namespace {

// The editor's windows with the view started as start-up starts it and the
// generated model loaded, every mesh selected, every texture in the view.
struct ViewBench {
    State state;
    QTemporaryDir folder;
    std::unique_ptr<frmmirvak> window;
    std::unique_ptr<CXXX> controller;

    explicit ViewBench(const char* renderMode) {
        window = std::make_unique<frmmirvak>(state, folder.path().toStdString());
        StartUp(*window, [this] { controller = std::make_unique<CXXX>(state, *window); });
        QApplication::processEvents();
        View().grabFramebuffer();

        GenerateProject(state, BenchModel(), {.reuse = true});
        RoundModel(state.Meshes);
        window->geometryWindow->meshlist->SetRows(state.MeshNames);
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
            window->geometryWindow->meshlist->SetSelected(m, true);
        }
        window->geometryWindow->meshlist->SetListIndex(0);
        for (int32_t t = 0; t < state.TextureCount(); ++t) {
            const int side = BenchModel().textureSize;
            QImage picture(side, side, QImage::Format_RGB32);
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) picture.setPixel(x, y, qRgb(x, y, (t * 37) & 255));
            Texture& texture = state.Textures[static_cast<size_t>(t)];
            ViewTexture& keyed = View().NewTexture(texture.KeyedViewTexture);
            texture.KeyedViewTexture = keyed.Handle();
            keyed.Image().SetKeyColor(0);
            keyed.FromPicture(picture, 1.0f);
            ViewTexture& plain = View().NewTexture(texture.PlainViewTexture);
            texture.PlainViewTexture = plain.Handle();
            plain.FromPicture(picture, 1.0f);
        }
        state.RenderMode = std::string_view(renderMode) == "texture" ? kTextureRender : kWireRender;
        controller->UpdateBounds();
        View().grabFramebuffer();
    }
    ~ViewBench() {
        controller.reset();
        window.reset();
    }
    ViewControl& View() { return *window->renderWindow->renderscreen; }
};

// The whole scene compiled as one list (bench_scene_lists.cpp measures the
// builds from kept lists).
void BM_CreateCall(benchmark::State& bs, const char* mode) {
    ViewBench bench(mode);
    bench.controller->WholeModelBuild = true;
    for (auto _ : bs) bench.controller->CreateCall();
}
BENCHMARK_CAPTURE(BM_CreateCall, wire, "wire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CreateCall, texture, "texture")->Unit(benchmark::kMillisecond);

// The same vertices (the high LOD of every mesh, twice in texture mode)
// compiled into display list 3 with no other command.
void BM_CompileVerticesOnly(benchmark::State& bs, int passes) {
    ViewBench bench("wire");
    ViewControl::CurrentScope scope(bench.View());
    for (auto _ : bs) {
        glNewList(CXXX::kSceneList, GL_COMPILE);
        for (int pass = 0; pass < passes; ++pass)
            for (const Mesh& mesh : bench.state.Meshes)
                for (const Face& face : mesh.LODs[0].Faces) {
                    const int last = face.IsTriangle() ? 2 : 3;
                    glBegin(GL_POLYGON);
                    for (int c = 0; c <= last; ++c) {
                        const FaceVertex& v = face.Vertices[static_cast<size_t>(c)];
                        glTexCoord2f(v.U, v.V);
                        glVertex3f(v.Position.X, v.Position.Y, v.Position.Z);
                    }
                    glEnd();
                }
        glEndList();
    }
}
BENCHMARK_CAPTURE(BM_CompileVerticesOnly, wire, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CompileVerticesOnly, texture, 2)->Unit(benchmark::kMillisecond);

// A repaint: clear and replay display list 3.
void BM_Redraw(benchmark::State& bs, const char* mode) {
    ViewBench bench(mode);
    for (auto _ : bs) {
        bench.View().Redraw();
        ViewControl::CurrentScope scope(bench.View());
        glFinish();
    }
}
BENCHMARK_CAPTURE(BM_Redraw, wire, "wire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Redraw, texture, "texture")->Unit(benchmark::kMillisecond);

// A frame of the transformation preview with every mesh selected: the
// repaint rebuilds the scene with the three preview parts, then replays it.
// The preview's timer leaves kPreviewFrameMs between the end of one frame and
// the next repaint for input.
void BM_PreviewFrame(benchmark::State& bs, const char* mode) {
    ViewBench bench(mode);
    frmtransformation& t = *bench.window->transformationWindow;
    for (ui::CheckBox* box : {t.rotanimaxis, t.rotanimaim, t.rotanimdegree}) box->SetValue(1);
    bench.state.ToolWindow = kRotationTool;
    for (auto _ : bs) {
        bench.View().Redraw();
        ViewControl::CurrentScope scope(bench.View());
        glFinish();
    }
}
BENCHMARK_CAPTURE(BM_PreviewFrame, wire, "wire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewFrame, texture, "texture")->Unit(benchmark::kMillisecond);

// The selection replay of a click on the first mesh, without what Pick
// does with the records.
void BM_PickReplay(benchmark::State& bs, const char* mode) {
    ViewBench bench(mode);
    const Vector3& centre = bench.state.Meshes[0].LODs[0].Center;
    const QPointF at = ProjectToView(bench.View(), centre.X, centre.Y, centre.Z);
    int32_t hits = 0;
    bench.View().Pick = [&hits](const std::vector<int32_t>& items) { hits = HitRecordCount(items); };
    for (auto _ : bs) bench.View().PickAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
    bs.counters["hits"] = hits;
}
BENCHMARK_CAPTURE(BM_PickReplay, wire, "wire")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PickReplay, texture, "texture")->Unit(benchmark::kMillisecond);

// A whole click: the replay, Pick selecting the mesh, and the scene rebuilt.
void BM_Click(benchmark::State& bs, const char* mode) {
    ViewBench bench(mode);
    const Vector3& centre = bench.state.Meshes[0].LODs[0].Center;
    const QPointF at = ProjectToView(bench.View(), centre.X, centre.Y, centre.Z);
    for (auto _ : bs) bench.View().PickAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
}
BENCHMARK_CAPTURE(BM_Click, texture, "texture")->Unit(benchmark::kMillisecond);

// The bounds pass with its camera fit and scene rebuild.
void BM_UpdateBounds(benchmark::State& bs) {
    ViewBench bench("wire");
    for (auto _ : bs) bench.controller->UpdateBounds();
}
BENCHMARK(BM_UpdateBounds)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
