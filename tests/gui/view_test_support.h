// Shared pieces of the view tests: the editor's windows with the view
// controller bound and started as start-up does it, a controller that
// records the refreshers it is asked for, a camera that records its calls,
// small model builders, pixel reads and clicks at projected positions.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "geometry/gui/frmgeometry.h"
#include "model/value_text.h"
#include "ui/dialogs.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak::viewtest {

inline std::string Text(double v) { return FormatValue(v); }

// Records the refreshers instead of filling the tool windows; with fill
// set it records them and also fills the windows as the editor does.
class RecordingController : public CXXX {
public:
    using CXXX::CXXX;
    std::vector<std::string> calls;
    bool fill = false;

    void MeshScreens(int32_t m, int32_t lod) override {
        Add("MeshScreens", {m, lod});
        if (fill) CXXX::MeshScreens(m, lod);
    }
    void VertexScreens(int32_t m, int32_t lod, int32_t f, int32_t v) override {
        Add("VertexScreens", {m, lod, f, v});
        if (fill) CXXX::VertexScreens(m, lod, f, v);
    }
    void TextureScreens(int32_t t) override {
        Add("TextureScreens", {t});
        if (fill) CXXX::TextureScreens(t);
    }
    void HardpointScreens(int32_t m, int32_t h) override {
        Add("HardpointScreens", {m, h});
        if (fill) CXXX::HardpointScreens(m, h);
    }
    void EngineGlowScreens(int32_t m, int32_t e) override {
        Add("EngineGlowScreens", {m, e});
        if (fill) CXXX::EngineGlowScreens(m, e);
    }
    void FaceScreens(int32_t m, int32_t lod, int32_t f) override {
        Add("FaceScreens", {m, lod, f});
        if (fill) CXXX::FaceScreens(m, lod, f);
    }

private:
    void Add(const char* name, std::initializer_list<int32_t> args) {
        std::string call = std::string(name) + "(";
        bool first = true;
        for (int32_t a : args) {
            call += (first ? "" : ",") + std::to_string(a);
            first = false;
        }
        calls.push_back(call + ")");
    }
};

// Records every camera call as text and passes it on to the view's camera.
class RecordingCamera : public ViewCamera {
public:
    explicit RecordingCamera(ViewCamera& inner) : inner_(inner) {}
    std::vector<std::string> calls;

    void SetOrtho(double l, double r, double b, double t) override {
        Add("SetOrtho(" + Text(l) + "," + Text(r) + "," + Text(b) + "," + Text(t) + ")");
        inner_.SetOrtho(l, r, b, t);
    }
    void SetNear(double v) override {
        Add("SetNear(" + Text(v) + ")");
        inner_.SetNear(v);
    }
    void SetFar(double v) override {
        Add("SetFar(" + Text(v) + ")");
        inner_.SetFar(v);
    }
    void SetOrigin(double x, double y, double z) override {
        Add("SetOrigin(" + Text(x) + "," + Text(y) + "," + Text(z) + ")");
        inner_.SetOrigin(x, y, z);
    }
    void SetProjection(int32_t kind) override {
        Add("SetProjection(" + std::to_string(kind) + ")");
        inner_.SetProjection(kind);
    }
    void RotateX(float d) override {
        Add("RotateX(" + FormatValue(d) + ")");
        inner_.RotateX(d);
    }
    void RotateY(float d) override {
        Add("RotateY(" + FormatValue(d) + ")");
        inner_.RotateY(d);
    }
    void RotateZ(float d) override {
        Add("RotateZ(" + FormatValue(d) + ")");
        inner_.RotateZ(d);
    }
    void Pan(float dx, float dy) override {
        Add("Pan(" + FormatValue(dx) + "," + FormatValue(dy) + ")");
        inner_.Pan(dx, dy);
    }
    void Reset() override {
        Add("Reset()");
        inner_.Reset();
    }
    void Setup(int32_t a, int32_t b, bool flag) override {
        Add("Setup(" + std::to_string(a) + "," + std::to_string(b) + "," + (flag ? "True" : "False") + ")");
        inner_.Setup(a, b, flag);
    }

private:
    void Add(std::string call) { calls.push_back(std::move(call)); }
    ViewCamera& inner_;
};

inline Face MakeFace(std::vector<Vector3> corners, int32_t pickName) {
    Face face;
    face.PickName = pickName;
    if (corners.size() == 3) corners.push_back(corners[0]);
    static const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (size_t c = 0; c < 4; ++c) {
        face.Vertices[c].Position = corners[c];
        face.Vertices[c].U = u[c];
        face.Vertices[c].V = v[c];
    }
    face.Normal = {0, 0, 1};
    face.TextureNames = {kBlankTexture, kBlankTexture, kBlankTexture, kBlankTexture};
    return face;
}

// An axis-aligned square in the plane z, from (x, y) to (x + size, y + size).
inline Face Square(float x, float y, float z, float size, int32_t pickName) {
    return MakeFace({{x, y, z}, {x + size, y, z}, {x + size, y + size, z}, {x, y + size, z}}, pickName);
}

inline Mesh MeshOf(std::vector<Face> faces, int32_t lodName, float lodDistance = 1000) {
    Mesh mesh;
    MeshLOD lod;
    lod.PickName = lodName;
    lod.LODDistance = lodDistance;
    lod.Faces = std::move(faces);
    mesh.LODs.push_back(std::move(lod));
    return mesh;
}

inline std::string ColourText(QRgb c) {
    std::ostringstream s;
    s << "(" << qRed(c) << "," << qGreen(c) << "," << qBlue(c) << ")";
    return s.str();
}

// The editor's windows with a recording view controller, started by
// start-up (or left unstarted: windows hidden, no view context).
class ViewHarness {
public:
    explicit ViewHarness(bool start = true) {
        ui::SetDialogs(&dialogs);
        window = std::make_unique<frmmirvak>(state, folder.path().toStdString());
        controller = std::make_unique<RecordingController>(state, *window);
        if (start) Start();
    }
    ~ViewHarness() {
        View().SetCamera(nullptr);
        controller.reset();
        window.reset();
        ui::SetDialogs(nullptr);
    }

    void Start() {
        StartUp(*window, [] {});  // the controller is made already
        // The first grab makes the context (InitGL runs in its paint).
        QApplication::processEvents();
        View().grabFramebuffer();
        EXPECT_TRUE(View().isValid());
        ClearGLErrors();
    }

    ViewControl& View() { return *window->renderWindow->renderscreen; }
    frmgeometry& Geometry() { return *window->geometryWindow; }

    // From here on the controller's list of calls also gets "CreateCall" for
    // every scene rebuild and "Draw" for every paint of the view, between
    // the refreshers.
    void RecordScenesAndDraws() {
        const auto rebuild = window->CreateCallHook;
        window->CreateCallHook = [this, rebuild] {
            controller->calls.push_back("CreateCall");
            rebuild();
        };
        const auto draw = View().Draw;
        View().Draw = [this, draw] {
            controller->calls.push_back("Draw");
            if (draw) draw();
        };
    }

    // Puts the meshes in as a load does: rows of meshlist, then the bounds
    // pass (which rebuilds the scene).
    void Load(std::vector<Mesh> meshes) {
        state.Meshes = std::move(meshes);
        state.MeshNames.clear();
        for (int32_t m = 0; m < state.MeshCount(); ++m) state.MeshNames.push_back("MESH " + std::to_string(m + 1));
        Geometry().meshlist->SetRows(state.MeshNames);
        for (int32_t m = 0; m < state.MeshCount(); ++m)
            if (state.Meshes[static_cast<size_t>(m)].LODs[0].Selected == -1) Geometry().meshlist->SetSelected(m, true);
        controller->UpdateBounds();
    }

    void SetColours() {
        state.Colors[PrimarySelectTexColor] = {255, 0, 0};
        state.Colors[PrimarySelectWireColor] = {255, 64, 0};
        state.Colors[SecondarySelectTexColor] = {0, 255, 0};
        state.Colors[SecondarySelectWireColor] = {0, 200, 255};
        state.Colors[NormalColor] = {255, 0, 255};
        state.Colors[HitzoneMeshColor] = {200, 100, 0};
        state.Colors[HitzoneTargetColor] = {0, 100, 200};
    }

    QImage Grab() { return View().grabFramebuffer().convertToFormat(QImage::Format_RGB32); }

    QPointF Project(const Vector3& p) { return View().ProjectToView(p.X, p.Y, p.Z); }

    QRgb PixelAt(const QImage& image, const Vector3& p) {
        const QPointF at = Project(p);
        const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
        if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return qRgb(1, 2, 3);
        return image.pixel(x, y);
    }

    // Whether any pixel within radius of the projected point has exactly c.
    bool ColourNear(const QImage& image, const Vector3& p, QRgb c, int radius = 2) {
        const QPointF at = Project(p);
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(at.x()) + dx, y = static_cast<int>(at.y()) + dy;
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                    (image.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF))
                    return true;
            }
        return false;
    }

    void Click(const Vector3& p, Qt::MouseButton button = Qt::LeftButton) { ClickAt(Project(p), button); }
    void ClickAt(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* target = &View();
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }

    // Drains and returns the OpenGL errors of the view's context.
    std::vector<GLenum> ClearGLErrors() {
        std::vector<GLenum> errors;
        ViewControl::CurrentScope scope(View());
        if (!scope.Ready()) return errors;
        for (GLenum e = glGetError(); e != GL_NO_ERROR && errors.size() < 16; e = glGetError()) errors.push_back(e);
        return errors;
    }

    State state;
    QTemporaryDir folder;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<frmmirvak> window;
    std::unique_ptr<RecordingController> controller;
};

}  // namespace mirvak::viewtest
