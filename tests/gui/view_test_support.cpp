// The parts of the view tests' harness that reach into the windows
// (view_test_support.h).
#include "view_test_support.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "geometry/gui/frmgeometry.h"
#include "texture/gui/frmtexture.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak::viewtest {

void PutDrawingInEffect(frmmirvak& window, FaceDrawing faces, bool antialiasing) {
    // Starts from the current options, so every other setting stays as it is and only face drawing
    // and antialiasing change.
    Options options = window.CurrentOptions();
    options.Faces = faces;
    options.AntialiasingOn = antialiasing;
    window.PutOptionsInEffect(options);
}

// Passes the current face drawing back unchanged, so only antialiasing is switched off.
void AntialiasingOff(frmmirvak& window) { PutDrawingInEffect(window, window.CurrentOptions().Faces, false); }

ViewHarness::ViewHarness(bool start) {
    // Dialogs go to the scripted set before the window exists, and the destructor unsets them only
    // after the window is gone.
    ui::SetDialogs(&dialogs);
    window = std::make_unique<frmmirvak>(state, folder.path().toStdString());
    auto recording = std::make_unique<RecordingRefreshers>(*window);
    // The raw pointer is taken before ownership moves into the window; it is valid while window
    // lives.
    refreshers = recording.get();
    window->refreshers = std::move(recording);
    controller = std::make_unique<CXXX>(state, *window);
    if (start) Start();
}

ViewHarness::~ViewHarness() {
    // Clears the probe's camera while the view still exists, then drops the controller before the
    // window it was made with.
    ViewControlProbe::SetCamera(View(), nullptr);
    controller.reset();
    window.reset();
    ui::SetDialogs(nullptr);
}

void ViewHarness::Start() {
    StartUp(*window, [] {});  // the controller is made already
    // The first grab makes the context (InitGL runs in its paint).
    QApplication::processEvents();
    View().grabFramebuffer();
    EXPECT_TRUE(View().isValid());
    // Drains the errors left by start-up so later checks see only the test's own.
    ClearGLErrors();
}

ViewControl& ViewHarness::View() { return *window->renderWindow->renderscreen; }

frmgeometry& ViewHarness::Geometry() { return *window->geometryWindow; }

void ViewHarness::RecordScenesAndDraws() {
    // The previous hook is kept and called from the new one, so recording wraps the rebuild; a
    // second call would record each rebuild twice.
    const auto rebuild = window->CreateCallHook;
    window->CreateCallHook = [this, rebuild](const std::optional<SceneRoom>& room) {
        refreshers->calls.push_back("CreateCall");
        rebuild(room);
    };
    const auto draw = View().Draw;
    View().Draw = [this, draw] {
        refreshers->calls.push_back("Draw");
        // An empty draw is only recorded.
        if (draw) draw();
    };
}

void ViewHarness::Load(std::vector<Mesh> meshes) {
    state.Meshes = std::move(meshes);
    state.MeshNames.clear();
    // Names count from 1: three meshes give MESH 1 to MESH 3.
    for (int32_t m = 0; m < state.MeshCount(); ++m) state.MeshNames.push_back("MESH " + std::to_string(m + 1));
    Geometry().meshlist->SetRows(state.MeshNames);
    for (int32_t m = 0; m < state.MeshCount(); ++m)
        if (state.Meshes[static_cast<size_t>(m)].LODs[0].Selected == -1) Geometry().meshlist->SetSelected(m, true);
    controller->UpdateBounds();
}

void ShipTextures(ViewHarness& h) {
    h.state.Textures.resize(3);
    h.state.Textures[0].FileName = "hull.bmp";
    h.state.Textures[0].TransparencyEntries = {{96, 8, 255, 0, 255}};
    h.state.Textures[1].FileName = "wing.bmp";
    h.state.Textures[2].FileName = "stern.bmp";
    // The key 255 * 65536 + 255 is red 255, green 0, blue 255, the hull's window colour; a key of
    // 0 turns keying off.
    UploadKeyed(h.View(), h.state.Textures[0], HullPicture(), 255 * 65536 + 255);
    UploadKeyed(h.View(), h.state.Textures[1], StripePicture(qRgb(60, 70, 140), qRgb(200, 200, 210)), 0);
    UploadKeyed(h.View(), h.state.Textures[2], StripePicture(qRgb(90, 90, 90), qRgb(40, 40, 40)), 0);
    frmtexture& t = *h.window->textureWindow;
    // Rows follow the order of state.Textures, with the hull and its one entry focused.
    t.trans.texturelist->SetRows({"TEX00000", "TEX00001", "TEX00002"});
    t.trans.texturelist->SetListIndex(0);
    t.trans.colours[0]->SetRows({"255"});
    t.trans.colours[0]->SetListIndex(0);
}

}  // namespace mirvak::viewtest
