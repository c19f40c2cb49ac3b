// The OpenGL view control: a QOpenGLWidget with a compatibility-profile
// context (OpenGL 1.1 fixed-function drawing, display lists, selection
// mode). It owns the context, the camera, the textures and the painting
// helpers, applies its camera before each Draw and replays the scene for
// picking.
//
// Events (std::function members, run on the user-interface thread):
//  - Init: raised by StartView.
//  - InitGL: once the control has been started and its context exists, before
//    the first Draw (at once from StartView when the context is already there).
//  - Draw: for every repaint after InitGL, with the viewport and (ViewSwitchA)
//    the camera's matrices loaded; and inside the selection replay
//    (Selecting() true, the pick's matrix in the projection).
//  - MouseDown, MouseMove, MouseUp (while ViewSwitchD is on): Button is the
//    VB button (1 left, 2 right, 4 middle; for MouseMove the buttons held,
//    0 for none), Shift the VB modifier mask, X and Y the pointer position in
//    pixels from the view's top left corner. The control tracks the pointer,
//    so moves without a button arrive too.
//  - Pick(items, hits): after a selection replay, with the hit records (name
//    count, zMin, zMax, names) as 32-bit integers, hits of them.
//
// Picking: while ViewSwitchC is on, a press of the mouse button ViewNumberA
// (1 left, the start value) replays the scene in selection mode over a square
// of kPickRegion x kPickRegion pixels centred on the pointer, with -1 as the
// one name on the name stack, then raises Pick, then repaints. When the hit
// records do not fit the select buffer, the replay runs again with a buffer
// four times as large, as long as the memory there is allows; when it can
// grow no further, Pick gets the records that fitted. The press also
// raises MouseDown first. ViewNumberB 2 makes a double click the pick
// instead of a single press.
//
// The other start-up values:
//  - ViewSwitchA (on at start): load the camera's matrices before each Draw.
//  - ViewSwitchB (off at start): clear colour and depth before each Draw
//    (off: the program clears through ViewBuffer::Clear).
//  - ViewSwitchD (off at start): raise the mouse events.
//  - Before StartView a repaint only clears the view to black and raises
//    nothing.
// Beyond Redraw the control repaints when the toolkit exposes or resizes it
// and after a pick. Its paints are never switched off: a GL view with its
// updates disabled while another widget painted was left flat grey on the
// screen, so a repaint that must wait is held back (RepaintHold) instead.
#pragma once

#include <QOpenGLWidget>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "view/control/view_camera.h"
#include "view/control/view_texture.h"

namespace mirvak {

class ViewPainter {
public:
    // The drawing colour, opaque; each channel is value / 255 (OpenGL clamps
    // values outside 0..255 to the nearest end).
    void SetColor(int r, int g, int b);
    // A view colour value, red * 65536 + green * 256 + blue
    // (BytesOfViewColour).
    void SetColorValue(int32_t value);
};

class ViewQuadric {
public:
    // A cone or cylinder along +Z of the current frame, its base (radius
    // baseRadius) at z = 0 and its top (radius topRadius) at z = height, made
    // of slices x stacks quads; normals: outward normals for lighting.
    void Cylinder(float baseRadius, float topRadius, float height, bool normals, int slices, int stacks);

    // The quad strips of that cylinder handed to out as Cylinder draws them:
    // out.Begin(GL_QUAD_STRIP), out.Normal(x, y, z), out.Vertex(x, y, z),
    // out.End().
    template <class Out>
    static void Strips(float baseRadius, float topRadius, float height, bool normals, int slices, int stacks,
                       Out& out) {
        if (slices < 3 || stacks < 1) return;
        constexpr double kTurn = 2 * 3.14159265358979323846;
        const double slope = height != 0 ? (static_cast<double>(baseRadius) - topRadius) / height : 0;
        const double normalScale = 1 / std::sqrt(1 + slope * slope);
        for (int j = 0; j < stacks; ++j) {
            const double f0 = static_cast<double>(j) / stacks, f1 = static_cast<double>(j + 1) / stacks;
            const double r0 = baseRadius + (topRadius - static_cast<double>(baseRadius)) * f0;
            const double r1 = baseRadius + (topRadius - static_cast<double>(baseRadius)) * f1;
            const double z0 = height * f0, z1 = height * f1;
            out.Begin(GL_QUAD_STRIP);
            for (int i = 0; i <= slices; ++i) {
                const double angle = kTurn * (i == slices ? 0 : i) / slices;
                const double c = std::cos(angle), s = std::sin(angle);
                if (normals)
                    out.Normal(static_cast<float>(c * normalScale), static_cast<float>(s * normalScale),
                               static_cast<float>(slope * normalScale));
                // Upper ring first, so each quad winds counter-clockwise seen
                // from outside: the outside is the front face.
                out.Vertex(static_cast<float>(r1 * c), static_cast<float>(r1 * s), static_cast<float>(z1));
                out.Vertex(static_cast<float>(r0 * c), static_cast<float>(r0 * s), static_cast<float>(z0));
            }
            out.End();
        }
    }
};

class ViewBuffer {
public:
    // Clears colour and depth (colour only after Configure(true)).
    void Clear();
    void Configure(bool colourOnly) { colourOnly_ = colourOnly; }

private:
    bool colourOnly_ = false;
};

class ViewLight {
public:
    explicit ViewLight(int index) : index_(index) {}
    void SetPosition(float x, float y, float z, float w);
    void SetVector(float x, float y, float z);  // the spot direction
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }
    // Loads the values into OpenGL light index - 1 (context current). The
    // program keeps OpenGL lighting itself off, so this shows nothing.
    void Apply() const;

private:
    int index_;
    std::array<float, 4> position_{0, 0, 1, 0};
    std::array<float, 3> vector_{0, 0, -1};
    bool enabled_ = false;
};

class ViewLights {
public:
    ViewLights();
    // Lights 1 to 8; any other index gives light 1.
    ViewLight& Item(int32_t index);
    void Apply() const;

private:
    std::vector<ViewLight> lights_;
};

class ViewControl : public QOpenGLWidget {
    Q_OBJECT
public:
    // The side of the picking square in pixels.
    static constexpr int kPickRegion = 5;

    explicit ViewControl(QWidget* parent = nullptr);
    ~ViewControl() override;

    void StartView();
    // Repaints now: Draw runs, and the frame is on the screen, before Redraw
    // returns while the view is shown (ui::RepaintNow; when the window
    // system holds the paint back, the frame is drawn into the view's
    // framebuffer directly and shown at the next composition).
    void Redraw();

    // A new view texture: no picture, key off. Given the handle of the
    // texture it replaces, it renews that one in place and keeps its handle
    // and its OpenGL name, so display lists that bind it stay valid; the
    // replaced texture's settings and picture are gone either way.
    ViewTexture& NewTexture(uint32_t replacing = 0);
    // The texture of a handle, null for 0 and for unknown handles.
    ViewTexture* Texture(uint32_t handle);
    // Frees a texture that no record keeps any longer.
    void ReleaseTexture(uint32_t handle);

    ViewLights& Lights() { return lights_; }
    // The camera the program turns. The control draws with its own camera's
    // matrices (the view tests put a camera that records the calls and
    // passes them on in its place).
    ViewCamera& Camera() { return camera_ ? *camera_ : ownCamera_; }
    ViewPainter& Painter() { return painter_; }
    ViewQuadric& Quadric() { return quadric_; }
    ViewBuffer& Buffer() { return buffer_; }

    bool ViewSwitchA = true;
    bool ViewSwitchB = false;
    bool ViewSwitchC = false;
    bool ViewSwitchD = false;
    int32_t ViewNumberA = 1;
    int32_t ViewNumberB = 1;

    std::function<void()> Init;
    std::function<void()> InitGL;
    std::function<void()> Draw;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseDown;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseMove;
    std::function<void(int16_t button, int16_t shift, float x, float y)> MouseUp;
    // The hit records of a selection replay, whole: name count, zMin, zMax,
    // names, record after record; empty when nothing was hit.
    std::function<void(const std::vector<int32_t>& items)> Pick;

    // Runs the selection replay at (x, y) pixels and raises Pick, as a press
    // of the pick button there does. False when the view cannot pick yet.
    bool PickAt(float x, float y);
    // The selection replay alone: the hit records into items, nothing
    // raised, no repaint asked for.
    bool SelectAt(float x, float y, std::vector<int32_t>& items);
    // Whether the Draw running is that of a selection replay.
    bool Selecting() const { return selecting_; }

    // Keeps the context current while it lives: makes it current unless it is
    // already (inside a paint or a pick), and releases it only if it made it.
    // Ready() is false while the context does not exist yet.
    class CurrentScope {
    public:
        explicit CurrentScope(ViewControl& view);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;
        bool Ready() const { return ready_; }

    private:
        ViewControl& view_;
        bool ready_ = false;
        bool made_ = false;
    };

    // Work that needs the context but came before it existed: runs at the
    // start of the next paint after InitGL. A later request replaces one
    // still waiting.
    void DeferToPaint(std::function<void()> work) { deferred_ = std::move(work); }

    // Holds back the repaint the control asks for when its camera changes,
    // until the last hold ends (then it asks for it). A repaint of another
    // widget of the window paints every widget of the window that waits for
    // one: while held, a camera change makes the view wait for none, so
    // such a repaint replays nothing of the view, and the view keeps
    // showing its last frame.
    class RepaintHold {
    public:
        explicit RepaintHold(ViewControl& view);
        ~RepaintHold();
        RepaintHold(const RepaintHold&) = delete;
        RepaintHold& operator=(const RepaintHold&) = delete;

    private:
        ViewControl& view_;
    };

    // Counts the contexts made: display lists and textures named in one
    // context mean nothing in the next.
    uint64_t ContextSerial() const { return contextSerial_; }

    // Raised after the context was made anew (the old one took the display
    // lists and textures with it; textures are uploaded again by the
    // control), so the program can rebuild its lists.
    std::function<void()> ContextRenewed;

    // Whether the context draws in software: what it reports of its renderer
    // (GL_RENDERER, GL_VENDOR) as IsSoftwareRenderer takes it
    // (view/software_renderer.h), read when each context is made; false
    // before the first. The one place that decides it: the paint's waits for
    // the driver and the steady text cursors follow it.
    bool SoftwareRenderer() const { return softwareRenderer_; }
    // Raised when a context was made and SoftwareRenderer tells of it (the
    // toolkit makes the context when it first paints, sizes or grabs the
    // view, and again when the view moves to another window), before the
    // context's first paint. A handler changes nothing of OpenGL.
    std::function<void()> RendererKnown;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class ViewTexture;
    // The view tests' look inside (tests/gui/view_probe.h).
    friend struct ViewControlProbe;
    // One frame into the view's framebuffer (context current): viewport,
    // InitGL when due, waiting uploads and work, camera, Draw.
    void PaintScene();
    // PaintScene, from which no exception leaves into the toolkit's
    // painting: a want of memory inside it (a scene built for the frame)
    // leaves the frame cleared, the user told once the event under way is
    // done (ui::GuardNote::WantOfMemoryUntold), and the next paint draws
    // again (work waiting for a paint that ran out of memory waits for the
    // next one).
    void PaintFrame() noexcept;
    void RaiseInitGL();
    void UploadPendingTextures();
    // Before a frame or a pick (context current): InitGL when due, then the
    // waiting uploads, then the waiting work.
    void CatchUp();
    // A press or a double click: MouseDown, then the pick (a double click
    // picks whatever ViewNumberB says, a single press unless it is 2).
    void Press(QMouseEvent* event, bool doubleClick);
    void LoadCamera(const Matrix4* pick);
    void ContextAboutToGo();
    bool ContextReady() const;

    bool started_ = false;
    bool initGLRaised_ = false;
    bool contextMade_ = false;
    uint64_t contextSerial_ = 0;
    bool softwareRenderer_ = false;
    // What the view tests have the next contexts report in place of their
    // own renderer and vendor (ViewControlProbe::ReportRenderer).
    struct ReportedRenderer {
        std::string Renderer;
        std::string Vendor;
    };
    std::optional<ReportedRenderer> reportedRenderer_;
    int currentDepth_ = 0;
    bool selecting_ = false;
    int64_t paints_ = 0;
    int repaintHolds_ = 0;
    bool repaintHeld_ = false;
    std::function<void()> deferred_;

    OrthoCamera ownCamera_;
    ViewCamera* camera_ = nullptr;
    ViewPainter painter_;
    ViewQuadric quadric_;
    ViewBuffer buffer_;
    ViewLights lights_;

    // The pixels of the last picture a texture took with the key off.
    struct OpaquePixels {
        qint64 source = 0;  // the picture's cacheKey
        QImage pixels;
    };
    OpaquePixels lastOpaque_;

    uint32_t nextHandle_ = 1;
    std::map<uint32_t, std::unique_ptr<ViewTexture>> textures_;
    std::vector<uint32_t> selectBuffer_;
};

}  // namespace mirvak
