// Shared pieces of the view tests: the editor's windows with the view
// controller bound and started as start-up does it, refreshers that record
// the calls they are asked for, a camera that records its calls, small model
// builders, pixel reads and clicks at projected positions.
#pragma once

#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/refreshers.h"
#include "app/options_file.h"
#include "gui_test_util.h"
#include "model/value_text.h"
#include "ui/dialogs.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view_probe.h"

// The windows are named here only (the harness reaches into them in
// view_test_support.cpp): a test that reaches into one includes its header
// itself, so that a change to a window's header compiles again only the
// tests that use that window.
namespace mirvak {
class frmmirvak;
class frmgeometry;
}  // namespace mirvak

namespace mirvak::viewtest {

inline std::string Text(double v) { return FormatValue(v); }

// Records the refreshers instead of filling the tool windows; with fill
// set it records them and also fills the windows as the editor does. The
// harness also records the scene rebuilds and the view's paints in calls,
// so that one list holds all of them in their order.
class RecordingRefreshers : public Refreshers {
public:
    using Refreshers::Refreshers;
    std::vector<std::string> calls;
    // The refreshers and scene rebuilds recorded, without the view's paints
    // (a rebuild asks for one through the event loop; a repaint of another
    // control may paint the view in passing).
    std::vector<std::string> CallsWithoutDraws() const {
        std::vector<std::string> steps;
        for (const std::string& call : calls)
            if (call != "Draw") steps.push_back(call);
        return steps;
    }
    // Set: every refresher also runs for real, after it is recorded.
    bool fill = false;
    // Set: TextureScreens alone also fills the texture window, as the
    // editor's refreshers do.
    bool fillTextureWindow = false;

    void MeshScreens(int32_t m, int32_t lod) override {
        Add("MeshScreens", {m, lod});
        if (fill) Refreshers::MeshScreens(m, lod);
    }
    void VertexScreens(int32_t m, int32_t lod, int32_t f, int32_t v) override {
        Add("VertexScreens", {m, lod, f, v});
        if (fill) Refreshers::VertexScreens(m, lod, f, v);
    }
    RefusalText TextureScreens(int32_t t) override {
        Add("TextureScreens", {t});
        if (fill || fillTextureWindow) return Refreshers::TextureScreens(t);
        return {};
    }
    void HardpointScreens(int32_t m, int32_t h) override {
        Add("HardpointScreens", {m, h});
        if (fill) Refreshers::HardpointScreens(m, h);
    }
    void EngineGlowScreens(int32_t m, int32_t e) override {
        Add("EngineGlowScreens", {m, e});
        if (fill) Refreshers::EngineGlowScreens(m, e);
    }
    void FaceScreens(int32_t m, int32_t lod, int32_t f) override {
        Add("FaceScreens", {m, lod, f});
        if (fill) Refreshers::FaceScreens(m, lod, f);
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

// The editor's windows with recording refreshers and the view controller,
// started by start-up (or left unstarted: windows hidden, no view context).
// The drawing options put in effect as the Options menu leaves them, the
// marks with them: a test's start state (antialiasing off draws lines on
// exact pixels).
void PutDrawingInEffect(frmmirvak& window, FaceDrawing faces, bool antialiasing);
void AntialiasingOff(frmmirvak& window);

class ViewHarness {
public:
    explicit ViewHarness(bool start = true);
    ~ViewHarness();

    void Start();

    ViewControl& View();
    frmgeometry& Geometry();

    // From here on the refreshers' list of calls also gets "CreateCall" for
    // every scene rebuild and "Draw" for every paint of the view, between
    // the refreshers.
    void RecordScenesAndDraws();

    // Puts the meshes in as a load does: rows of meshlist, then the bounds
    // pass (which rebuilds the scene).
    void Load(std::vector<Mesh> meshes);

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

    QPointF Project(const Vector3& p) { return ProjectToView(View(), p.X, p.Y, p.Z); }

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
    void ClickAt(QPointF at, Qt::MouseButton button = Qt::LeftButton) { guitest::ClickAt(&View(), at, button); }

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
    // Owned by the window.
    RecordingRefreshers* refreshers = nullptr;
    std::unique_ptr<CXXX> controller;
};

// The view's context made anew, as when the view moves to another window and
// back: made in the other window, then again at home; false when no new
// context came.
inline bool MakeViewContextAgain(ViewHarness& h) {
    ViewControl& view = h.View();
    QWidget* home = view.parentWidget();
    const QRect place = view.geometry();
    const uint64_t serial = view.ContextSerial();
    {
        QWidget elsewhere;
        elsewhere.resize(view.size());
        view.setParent(&elsewhere);
        view.grabFramebuffer();
        view.setParent(home);
    }
    view.setGeometry(place);
    view.show();
    h.Grab();
    return view.ContextSerial() > serial;
}

inline Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// A face through the corners given counter-clockwise as seen from outside,
// its normal pointing outwards, one texture over its whole extent.
inline Face Panel(std::vector<Vector3> corners, const std::string& texture, int32_t& faceName, int32_t& cornerName) {
    Face face = MakeFace(corners, ++faceName);
    const Vector3 a = Minus(face.Vertices[1].Position, face.Vertices[0].Position);
    const Vector3 b = Minus(face.Vertices[2].Position, face.Vertices[0].Position);
    Vector3 n{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    const float length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    n = {n.X / length, n.Y / length, n.Z / length};
    face.Normal = n;
    for (FaceVertex& v : face.Vertices) {
        v.Normal = n;
        v.PickName = ++cornerName;
    }
    if (corners.size() == 3) face.Vertices[3] = face.Vertices[0];
    face.TextureNames[0] = texture;
    return face;
}

// Hull (a box with a pointed nose), two wings, a fin; hardpoints on the wing
// tips and two engine glows at the stern.
inline std::vector<Mesh> Ship() {
    int32_t faceName = 2000, cornerName = 20000;
    auto panel = [&](std::vector<Vector3> c, const char* t) { return Panel(std::move(c), t, faceName, cornerName); };
    const float x = 4, y0 = -10, y1 = 12, z = 2.5f;
    std::vector<Face> hull = {
        panel({{-x, y0, z}, {x, y0, z}, {x, y1, z}, {-x, y1, z}}, "hull.bmp"),      // top
        panel({{-x, y1, -z}, {x, y1, -z}, {x, y0, -z}, {-x, y0, -z}}, "hull.bmp"),  // bottom
        panel({{x, y0, -z}, {x, y1, -z}, {x, y1, z}, {x, y0, z}}, "hull.bmp"),      // right side
        panel({{-x, y1, -z}, {-x, y0, -z}, {-x, y0, z}, {-x, y1, z}}, "hull.bmp"),  // left side
        panel({{-x, y1, -z}, {-x, y1, z}, {x, y1, z}, {x, y1, -z}}, "stern.bmp"),   // stern
        panel({{-x, y0, z}, {0, -18, 0}, {x, y0, z}}, "hull.bmp"),                  // nose
        panel({{x, y0, -z}, {0, -18, 0}, {-x, y0, -z}}, "hull.bmp"),
        panel({{x, y0, z}, {0, -18, 0}, {x, y0, -z}}, "hull.bmp"),
        panel({{-x, y0, -z}, {0, -18, 0}, {-x, y0, z}}, "hull.bmp"),
    };
    std::vector<Face> wings = {
        panel({{x, -2, 0}, {16, 6, 0}, {16, 10, 0}, {x, 10, 0}}, "wing.bmp"),
        panel({{x, 10, 0}, {16, 10, 0}, {16, 6, 0}, {x, -2, 0}}, "wing.bmp"),
        panel({{-16, 6, 0}, {-x, -2, 0}, {-x, 10, 0}, {-16, 10, 0}}, "wing.bmp"),
        panel({{-16, 10, 0}, {-x, 10, 0}, {-x, -2, 0}, {-16, 6, 0}}, "wing.bmp"),
    };
    std::vector<Face> fin = {
        panel({{0, 4, z}, {0, 12, z}, {0, 12, 9}}, "wing.bmp"),
        panel({{0, 12, 9}, {0, 12, z}, {0, 4, z}}, "wing.bmp"),
    };
    std::vector<Mesh> meshes = {MeshOf(hull, 1001), MeshOf(wings, 1002), MeshOf(fin, 1003)};
    meshes[0].HitzoneMin = {-x, -18, -z};
    meshes[0].HitzoneMax = {x, y1, z};
    meshes[0].HitzoneSpan = {2 * x, y1 + 18, 2 * z};
    meshes[0].TargetPoint = {0, -6, z};
    meshes[0].Pivot = {0, 0, 0};
    meshes[0].RotationAxis = {0, 0, 8};
    meshes[0].TranslationAxis = {0, -8, 0};
    meshes[0].ScaleAxis = {8, 0, 0};
    meshes[1].Hardpoints = {{1, {16, 8, 0}}, {1, {-16, 8, 0}}, {7, {0, -18, 0}}};
    for (float gx : {-2.0f, 2.0f}) {
        EngineGlow glow;
        glow.InnerColor = {128, 255, 255, 255};
        glow.OuterColor = {255, 128, 128, 128};
        glow.Position = {gx, y1, 0};
        glow.Width = 5;
        glow.Height = 4;
        glow.Length = 5;
        glow.Direction2 = {0, 1, 0};
        glow.Direction3 = {0, 0, 1};
        glow.Direction1 = {1, 0, 0};
        meshes[0].EngineGlows.push_back(glow);
    }
    return meshes;
}

// Grey panels with dark seams and a row of magenta windows (the keyed colour).
inline QImage HullPicture() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px) {
            int grey = 150 + ((px / 16 + py / 16) % 2) * 30;
            if (px % 16 == 0 || py % 16 == 0) grey = 70;
            QRgb c = qRgb(grey, grey, grey + 10);
            if (py >= 28 && py < 34 && px % 8 >= 2 && px % 8 < 6) c = qRgb(255, 0, 255);
            image.setPixel(px, py, c);
        }
    return image;
}

inline QImage StripePicture(QRgb a, QRgb b) {
    QImage image(32, 32, QImage::Format_RGB32);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 32; ++px) image.setPixel(px, py, (px / 4) % 2 ? a : b);
    return image;
}

// Both view textures of a record from a picture, the keyed one keyed on key
// (red * 65536 + green * 256 + blue, within 8; 0 for no key).
inline void UploadKeyed(ViewControl& view, Texture& texture, const QImage& picture, int32_t key) {
    ViewTexture& keyed = view.NewTexture(texture.KeyedViewTexture);
    texture.KeyedViewTexture = keyed.Handle();
    keyed.Image().SetKeyColor(key);
    keyed.Image().SetKeyTolerance(8, 8, 8);
    keyed.Image().SetKeyEnabled(key != 0);
    keyed.FromPicture(picture, 1.0f);
    ViewTexture& plain = view.NewTexture(texture.PlainViewTexture);
    texture.PlainViewTexture = plain.Handle();
    plain.FromPicture(picture, 1.0f);
}

// The ship's textures in the view: hull.bmp keyed on its magenta windows
// with one transparency entry of opacity 96, wing.bmp and stern.bmp; the
// transparency page lists them with the hull and its entry focused.
void ShipTextures(ViewHarness& h);

}  // namespace mirvak::viewtest
