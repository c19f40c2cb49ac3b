// The editor of the window benchmarks: its windows and the view started as
// start-up starts them, with the generated model (50 meshes, 100,000 faces
// over two LODs, 100 bitmaps of 256 x 256; smaller in a smoke run,
// bench_size.h) opened in a project folder, or with an empty project. Needs
// a GL context: run under xvfb-run.
#pragma once

#include <QAction>
#include <QApplication>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/startup.h"
#include "geometry/gui/frmgeometry.h"
#include "model/list_rows.h"
#include "model/pick_counters.h"
#include "bench_size.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

// GenerateModel made once per process for each set of options: the first
// call generates into state (and writes the bitmaps into folder, unless it
// is empty); a later call on a state without a model and with the same
// pick counters copies what that call made, the bitmaps into its own
// folder. Each benchmark so gets a fresh copy of the same model, and one
// that edits it leaves the next the model it would have generated.
inline std::string GenerateModelOnce(State& state, const GeneratorOptions& options, const std::string& folder) {
    if (!state.Meshes.empty() || !state.MeshNames.empty() || !state.Textures.empty())
        return GenerateModel(state, options, folder);
    struct Made {
        GeneratorOptions options;
        bool bitmaps;
        PickCounters before, after;
        std::vector<Mesh> meshes;
        std::vector<std::string> names;
        std::vector<Texture> textures;
        std::string folder;
        ~Made() {
            std::error_code ec;
            if (bitmaps) std::filesystem::remove_all(folder, ec);
        }
    };
    static std::vector<std::unique_ptr<Made>> made;
    const PickCounters before = PickCounters::Of(state);
    for (const auto& m : made) {
        const GeneratorOptions& o = m->options;
        if (o.meshCount != options.meshCount || o.faceCount != options.faceCount ||
            o.textureCount != options.textureCount || o.textureSize != options.textureSize || o.seed != options.seed ||
            m->bitmaps != !folder.empty() || !(m->before == before))
            continue;
        state.Meshes = m->meshes;
        state.MeshNames = m->names;
        state.Textures = m->textures;
        m->after.SetIn(state);
        if (!folder.empty())
            for (const Texture& texture : state.Textures) {
                std::error_code ec;
                std::filesystem::copy_file(m->folder + "/" + texture.FileName, folder + "/" + texture.FileName,
                                           std::filesystem::copy_options::overwrite_existing, ec);
                if (ec) return ec.message();
            }
        return {};
    }
    auto m = std::make_unique<Made>();
    m->options = options;
    m->bitmaps = !folder.empty();
    m->before = before;
    if (m->bitmaps) m->folder = MakeTempFolder("mirvak_bench_model_");
    const std::string error = GenerateModel(state, options, m->bitmaps ? m->folder : "");
    if (!error.empty()) return error;
    m->after = PickCounters::Of(state);
    m->meshes = state.Meshes;
    m->names = state.MeshNames;
    m->textures = state.Textures;
    made.push_back(std::move(m));
    // The first copy: the bitmaps into folder.
    state.Meshes.clear();
    state.MeshNames.clear();
    state.Textures.clear();
    before.SetIn(state);
    return GenerateModelOnce(state, options, folder);
}

// The editor with the generated model opened: meshlist and both texture
// lists filled, the bitmaps in the project folder, every mesh selected at
// the high LOD, the view fitted and every texture uploaded once.
struct RefresherBench {
    State state;
    std::string folder;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<frmmirvak> window;
    Refreshers* refreshers = nullptr;  // the window's
    std::unique_ptr<CXXX> controller;

    // faceCount 0: the editor with an empty project open in folder, which
    // is also its start folder. Else faceCount as the generated model's at
    // full size (BenchModel).
    explicit RefresherBench(int32_t faceCount = 100000) {
        ui::SetDialogs(&dialogs);
        folder = MakeTempFolder("mirvak_bench_refreshers_");
        window = std::make_unique<frmmirvak>(state, folder);
        refreshers = window->refreshers.get();
        StartUp(*window, [this] { controller = std::make_unique<CXXX>(state, *window); });
        QApplication::processEvents();
        View().grabFramebuffer();
        state.ProjectFolder = folder;
        window->EnableProjectCommands();  // as open leaves them
        window->geometryWindow->texturelist->SetPath(folder);
        if (faceCount > 0) LoadModel(faceCount);
    }

    void LoadModel(int32_t faceCount) {
        GenerateModelOnce(state, BenchModel(faceCount), folder);
        RoundModel(state.Meshes);
        frmgeometry& g = *window->geometryWindow;
        g.meshlist->SetRows(state.MeshNames);
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = -1;
            g.meshlist->SetSelected(m, true);
        }
        frmtexture& t = *window->textureWindow;
        for (int32_t i = 0; i < state.TextureCount(); ++i) {
            t.trans.texturelist->AddItem(TextureLabel(i));
            t.illum.texturelist->AddItem(TextureLabel(i));
        }
        t.trans.texturelist->SetListIndex(0);
        t.illum.texturelist->SetListIndex(0);
        controller->UpdateBounds();
        refreshers->TextureScreens(0);  // the first load
        View().grabFramebuffer();
    }
    ~RefresherBench() {
        controller.reset();
        window.reset();
        ui::SetDialogs(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    ViewControl& View() { return *window->renderWindow->renderscreen; }

    // Selects the first n quads of the high LOD (mesh by mesh) with all their
    // corners; returns the mesh and face of the first.
    std::pair<int32_t, int32_t> SelectQuads(int32_t n) {
        std::pair<int32_t, int32_t> first{-1, -1};
        for (size_t m = 0; m < state.Meshes.size() && n > 0; ++m) {
            auto& faces = state.Meshes[m].LODs[0].Faces;
            for (size_t f = 0; f < faces.size() && n > 0; ++f) {
                if (faces[f].IsTriangle()) continue;
                faces[f].Selected = -1;
                for (FaceVertex& corner : faces[f].Vertices) corner.Selected = -1;
                if (first.first < 0) first = {static_cast<int32_t>(m), static_cast<int32_t>(f)};
                --n;
            }
        }
        return first;
    }
};

}  // namespace mirvak
