// A bar Change on a colour-entry page of the texture window, on the
// generated model (100,000 faces, 100 bitmaps of 256 x 256 in the project
// folder): the focused entry written, the keyed view texture
// of the current texture made again (transparency), the marks of 16
// selected entries redrawn in the viewer, the scene rebuilt, the model
// marked. Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/startup.h"
#include "geometry/gui/frmgeometry.h"
#include "model/bitmap_file.h"
#include "model/list_rows.h"
#include "bench_size.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "refresher_bench.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/tint_pages.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {
namespace {

// The editor started as start-up starts it, the generated model loaded
// with its bitmaps, every mesh selected, texture 0 chosen on the page, its
// 16 entries (colours of its own pixels, tolerance 8) all selected and
// entry 15 focused.
struct TintPageBench {
    State state;
    QTemporaryDir start;
    std::string folder;
    std::unique_ptr<frmmirvak> window;
    std::unique_ptr<CXXX> controller;

    explicit TintPageBench(const TintPageDescription& page) {
        window = std::make_unique<frmmirvak>(state, start.path().toStdString());
        StartUp(*window, [this] { controller = std::make_unique<CXXX>(state, *window); });
        QApplication::processEvents();
        View().grabFramebuffer();

        folder = MakeTempFolder("mirvak-bench-tint");
        GenerateProject(state, BenchModel(), {.folder = folder, .reuse = true});
        state.ProjectFolder = folder;
        RoundModel(state.Meshes);
        window->geometryWindow->meshlist->SetRows(state.MeshNames);
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
            window->geometryWindow->meshlist->SetSelected(m, true);
        }
        window->geometryWindow->meshlist->SetListIndex(0);
        frmtexture& t = *window->textureWindow;
        for (int32_t i = 0; i < state.TextureCount(); ++i) {
            Texture& texture = state.Textures[static_cast<size_t>(i)];
            texture.Picture = ReadTextureBitmap(folder + "/" + texture.FileName).bitmap;
            t.trans.texturelist->AddItem(TextureLabel(i));
            t.illum.texturelist->AddItem(TextureLabel(i));
        }
        Texture& first = state.Textures[0];
        const int side = BenchModel().textureSize;
        std::vector<TintEntry> entries;
        for (int k = 0; k < 16; ++k) {
            const ColourOffer c = OfferAt(first.Picture.get(), (k * 37) % side, (k * 53) % side, -1);
            entries.push_back({8, 8, static_cast<uint8_t>(c.Colour & 255), static_cast<uint8_t>(c.Colour >> 8 & 255),
                               static_cast<uint8_t>(c.Colour >> 16 & 255)});
        }
        page.Entries(first) = entries;

        state.RenderMode = kTextureRender;
        if (page.Kind == TintPageKind::Transparency)
            state.TexturePanel = kTransparencyPanel;
        else
            state.TexturePanel = kIlluminationPanel;
        const TintPageControls c = t.Page(page.Kind);
        c.texturelist->SetListIndex(0);
        window->refreshers->TextureScreens(0);
        controller->UpdateBounds();
        // All 16 selected, the last one focused, as the colour lists leave it.
        for (ui::ListBox* list : c.colours) list->SetAllSelected(true);
        c.colours[0]->SetListIndex(15);
        tintlist_KeyUp(*window, page, 0);
        View().grabFramebuffer();
    }
    ~TintPageBench() {
        controller.reset();
        window.reset();
        std::filesystem::remove_all(folder);
    }
    ViewControl& View() { return *window->renderWindow->renderscreen; }
};

// Each iteration moves the bar one step, the user's way, alternately up and
// down, so every Change writes a new value. The scene is rebuilt in the
// render mode given; with none, the rebuild is left out: the page's own
// share.
enum class Scene { Wire, Texture, None };

void BM_BarChange(benchmark::State& bs, const TintPageDescription* page, TintValue which, Scene scene) {
    TintPageBench bench(*page);
    bench.state.RenderMode = scene == Scene::Wire ? kWireRender : kTextureRender;
    bench.controller->CreateCall();
    if (scene == Scene::None) bench.window->CreateCallHook = [](const std::optional<SceneRoom>&) {};
    const TintPageControls c = bench.window->textureWindow->Page(page->Kind);
    ui::HScrollBar& bar = which == TintValue::Level ? *c.levelbar : *c.tolerancebar;
    const int entry = c.colours[0]->ListIndex();
    bool up = true;
    for (auto _ : bs) {
        bar.triggerAction(up ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
        up = !up;
    }
    const TintEntry& e = page->Entries(bench.state.Textures[0])[static_cast<size_t>(entry)];
    bs.counters["value"] = which == TintValue::Level ? e.Level : e.Tolerance;
    int marked = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) marked += c.viewer->Point(x, y) == 0xFF00FF;
    bs.counters["marked"] = marked;
}
BENCHMARK_CAPTURE(BM_BarChange, transparency_tolerance_texture, &kTransparencyPage, TintValue::Tolerance,
                  Scene::Texture)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, transparency_opacity_texture, &kTransparencyPage, TintValue::Level, Scene::Texture)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, illumination_brightness_texture, &kIlluminationPage, TintValue::Level, Scene::Texture)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, transparency_tolerance_wire, &kTransparencyPage, TintValue::Tolerance, Scene::Wire)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, illumination_brightness_wire, &kIlluminationPage, TintValue::Level, Scene::Wire)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, transparency_tolerance_without_scene, &kTransparencyPage, TintValue::Tolerance,
                  Scene::None)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BarChange, illumination_brightness_without_scene, &kIlluminationPage, TintValue::Level,
                  Scene::None)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
