// The editor of the window benchmarks: its windows and the view started as
// start-up starts them, with the generated model (50 meshes, 100,000 faces
// over two LODs, 100 bitmaps of 256 x 256; smaller in a smoke run,
// bench_size.h) opened in a project folder, or with an empty project. Needs
// a GL context: run under xvfb-run.
#pragma once

#include <GL/gl.h>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>

#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/startup.h"
#include "bench_size.h"
#include "geometry/gui/frmgeometry.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/file_list_box.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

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

    // shown false: every mesh hidden (the view draws none of them).
    void LoadModel(int32_t faceCount, bool shown = true) {
        GenerateProject(state, BenchModel(faceCount), {.folder = folder, .reuse = true});
        RoundModel(state.Meshes);
        if (!shown)
            for (Mesh& mesh : state.Meshes) mesh.Visible = 0;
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

    // Events delivered until none is left (the paints asked for among
    // them), then the graphics driver done with the frame.
    void Settle() {
        QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance();
        for (int quiet = 0, round = 0; quiet < 3 && round < 2000; ++round) {
            QCoreApplication::sendPostedEvents();
            quiet = events->processEvents(QEventLoop::AllEvents) ? 0 : quiet + 1;
        }
        ViewControl::CurrentScope scope(View());
        glFinish();
    }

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
