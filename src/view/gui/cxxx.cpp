#include "view/gui/cxxx.h"

#include <QTimer>
#include <cmath>
#include <new>
#include <optional>

#include "model/value_text.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "util/message_text.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"
#include "view/gui/scene_lists.h"

namespace mirvak {

namespace {

// Model units per metre, as the model-dimensions window measures them.
constexpr double kUnitsPerMetre = 20.51282;

constexpr const char* kZoomTitle = "Zoom";

}  // namespace

double ViewDistance(double halfExtent) { return halfExtent / kUnitsPerMetre / 1000.0; }

namespace {

// A pointer coordinate to a whole number, halves to even.
int32_t WholePixels(float value) { return CheckedLong(static_cast<double>(value)).value_or(0); }

}  // namespace

CXXX::CXXX(State& state, ViewHost& host) : state_(state), host_(host), lists_(std::make_unique<SceneLists>()) {
    host_.RenderWindow().SetController(this);
    host_.ControllerMade(*this);

    previewTimer_ = std::make_unique<QTimer>();
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(kPreviewFrameMs);
    QObject::connect(previewTimer_.get(), &QTimer::timeout, previewTimer_.get(), [this] {
        if (PreviewRunning()) View().update();
    });
    noSceneWarning_ = std::make_unique<QTimer>();
    noSceneWarning_->setSingleShot(true);
    noSceneWarning_->setInterval(0);
    QObject::connect(noSceneWarning_.get(), &QTimer::timeout, noSceneWarning_.get(),
                     [] { ui::Warn({}, kViewShowsNothing, kViewTitle); });
}

CXXX::~CXXX() {
    DropSceneLists();
    host_.ControllerGone(*this);
    host_.RenderWindow().SetController(nullptr);
}

ViewControl& CXXX::View() { return *host_.RenderWindow().renderscreen; }

ViewCamera& CXXX::Camera() { return View().Camera(); }

// ---------------------------------------------------------------- callbacks

void CXXX::Init() {}

void CXXX::InitGL() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthRange(1, -1);

    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);

    for (GLenum cap : {GL_ALPHA_TEST, GL_POLYGON_SMOOTH, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_DITHER, GL_BLEND})
        glEnable(cap);

    glAlphaFunc(GL_GREATER, 0.1f);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glRenderMode(GL_RENDER);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPointSize(4);
    glLineWidth(1);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);

    state_.ViewHalfExtent = 10;

    ViewControl& view = View();
    ViewLight& light = view.Lights().Item(1);
    light.SetPosition(100, 100, 100, 1);
    light.SetVector(100, 100, 100);
    light.SetEnabled(true);

    ViewCamera& camera = Camera();
    const double e = state_.ViewHalfExtent;
    camera.SetNear(-6000);
    camera.SetFar(6000);
    camera.SetOrigin(0, 0, 0);
    viewCentre_ = {0, 0, 0};
    camera.SetProjection(1);
    camera.SetOrtho(-e, e, -e, e);
    camera.RotateX(180);
    camera.RotateZ(180);
    const ViewFrame frame = host_.Frame();
    const double a = frame.ClientWidth / (15240.0 / 6960.0);
    const double b = frame.ToolbarBottom + 200;
    camera.Setup(CheckedLong(a).value_or(0), CheckedLong(b).value_or(0), true);

    view.ViewSwitchB = false;
    view.ViewSwitchC = true;
    view.ViewSwitchA = true;
    view.Buffer().Configure(false);
    view.ViewNumberA = 1;
    view.ViewNumberB = 1;
}

void CXXX::Draw() {
    View().Buffer().Clear();
    // The transformation preview moves one step per repaint; this rebuild
    // asks for no repaint of its own, which would repaint without end.
    if (state_.ToolWindow == kRotationTool) RebuildScene(false);
    // The selection replay draws the scene with the selection names, which
    // the drawing lists leave out (the whole build has them).
    if (View().Selecting() && !wholeBuilt_)
        ReplayPickScene();
    else if (!PaintKeptScene())
        glCallList(kSceneList);
    NoteFrameEnd();
    SchedulePreviewFrame();
}

bool CXXX::PreviewRunning() const { return state_.ToolWindow == kRotationTool && host_.Preview().Any(); }

bool CXXX::PreviewFrameDue() const { return previewTimer_->isActive(); }

void CXXX::SchedulePreviewFrame() {
    if (PreviewRunning())
        previewTimer_->start();
    else
        previewTimer_->stop();
}

// ---------------------------------------------------------------- camera

void CXXX::KeyUp(int16_t, int16_t Shift) {
    if (Shift == 0) state_.ShiftHeld = 0;
}

void CXXX::KeyDown(int16_t KeyCode, int16_t Shift) {
    if (Shift == 1) state_.ShiftHeld = -1;
    if (KeyCode < ui::vbKeyLeft || KeyCode > ui::vbKeyDown) return;

    // The camera moves: a want of memory from here on (the toolkit's request
    // for the view's repaint as the camera changes, the paint) is one after
    // the move.
    ui::NoteToGuard(ui::GuardNote::ChangeMade);
    const frmrenderscreen& window = host_.RenderWindow();
    const bool rotate = window.cameraop[0]->Value();
    const bool pan = !rotate && window.cameraop[1]->Value();
    const double e = state_.ViewHalfExtent;
    ViewCamera& camera = Camera();
    if (Shift == 0) {
        if (rotate) {
            switch (KeyCode) {
            case ui::vbKeyLeft:
                camera.RotateY(-3);
                break;
            case ui::vbKeyRight:
                camera.RotateY(3);
                break;
            case ui::vbKeyUp:
                camera.RotateX(-3);
                break;
            case ui::vbKeyDown:
                camera.RotateX(3);
                break;
            }
        } else if (pan) {
            const float step = static_cast<float>(e / 5);
            switch (KeyCode) {
            case ui::vbKeyLeft:
                camera.Pan(step, 0);
                break;
            case ui::vbKeyRight:
                camera.Pan(static_cast<float>(-e / 5), 0);
                break;
            case ui::vbKeyUp:
                camera.Pan(0, static_cast<float>(-e / 5));
                break;
            case ui::vbKeyDown:
                camera.Pan(0, step);
                break;
            }
        }
    } else if (Shift == 1) {
        if (rotate) {
            if (KeyCode == ui::vbKeyLeft) camera.RotateZ(-3);
            if (KeyCode == ui::vbKeyRight) camera.RotateZ(3);
        } else if (pan) {
            if (KeyCode == ui::vbKeyUp) Zoom(0.9);
            if (KeyCode == ui::vbKeyDown) Zoom(1.1);
        }
    }
    View().Redraw();
}

void CXXX::Zoom(double factor) {
    if (!(factor > 0) || !std::isfinite(factor)) return;
    const double old = state_.ViewHalfExtent;
    const double e = old * factor;
    // Within the LOD distances the scene stays: no build, the camera alone.
    // A zoom that draws another scene asks for its room first; refused, the
    // camera stays where it was.
    std::optional<SceneRoom> room;
    if (CrossesLODDistance(old, e)) {
        ViewModes next = ViewModes::Of(state_);
        next.ViewHalfExtent = e;
        room = RoomForScene({.Modes = next, .Refusal = {.Title = kZoomTitle}});
        if (!room) return;
    }
    state_.ViewHalfExtent = e;
    Camera().SetOrtho(-e, e, -e, e);
    if (room) LODCrossingCheck(old, *room);
}

void CXXX::ContextMadeAnew() {
    if (CreateCall({.Refusal = {.ByTheCaller = true}}) || noSceneTold_) return;
    // Inside the paint no message may open: the warning opens once the
    // paint is done. A timer that cannot start is told by the last guard.
    noSceneTold_ = true;
    try {
        noSceneWarning_->start();
    } catch (const std::bad_alloc&) {
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    }
}

bool CXXX::CrossesLODDistance(double fromHalfExtent, double toHalfExtent) const {
    const bool zoomIn = toHalfExtent < fromHalfExtent;
    const int i = CurrentLODIndex(state_);
    const float distanceNew = static_cast<float>(ViewDistance(toHalfExtent));
    const double distanceOld = ViewDistance(fromHalfExtent);
    for (const Mesh& mesh : state_.Meshes) {
        if (mesh.LODCount() < i + 1) continue;
        const float limit = mesh.LODs[static_cast<size_t>(i)].LODDistance;
        if (zoomIn ? distanceOld > limit && distanceNew <= limit : distanceOld <= limit && distanceNew > limit)
            return true;
    }
    return false;
}

void CXXX::LODCrossingCheck(double oldHalfExtent, const SceneRoom& room) {
    if (!CrossesLODDistance(oldHalfExtent, state_.ViewHalfExtent)) return;
    try {
        CreateCall(room);
    } catch (const std::bad_alloc&) {
        // The scene of the new distance is built at the next paint, which
        // shows what it can when that finds no memory either; the user is
        // told.
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
        View().DeferToPaint([this, room] { BuildScene(true, room); });
        View().update();
    }
}

uint64_t CXXX::OverlayNeed(const ToolWindowValue& tool) {
    // List 3 lets go of the overlay it holds before it is compiled anew
    // (BuildScene): a build that keeps the overlay in the view replaces it
    // in place, and takes only what the cones it draws more take (a glow
    // added). A context made anew holds no list 3.
    const bool shown = shownOverlay_ != 0 && lists_->SameContext(View().ContextSerial());
    const uint64_t bytes = OverlayListBytes(state_, tool);
    if (!shown) return bytes;
    return bytes > shownOverlay_ ? bytes - shownOverlay_ + OverlayRecompileBytes(state_, tool) : 0;
}

uint64_t CXXX::GlowRedrawNeed() {
    uint64_t sorted = 0;
    if (lists_->SameContext(View().ContextSerial()))
        for (const PaintStep& step : lists_->PaintSteps()) sorted += step.Sorted;
    return OverlayRedrawBytes(state_, state_.ToolWindow, sorted);
}

bool CXXX::HoldsTheMost(const std::optional<uint64_t>& room, const ViewModes& modes, uint64_t beside) {
    return !room || *room > SceneBuildBytesAtMost(state_, modes) + beside;
}

std::optional<SceneRoom> CXXX::RoomForAnyScene(uint64_t besidesAtMost) {
    // A reading only: short of the most, the selection's own count gives
    // the heap's free memory back if its need is short (RoomForScene).
    const ViewModes modes = ViewModes::Of(state_);
    const uint64_t drawing = OverlayNeed(state_.ToolWindow) + ProgramNeed(modes, state_.ToolWindow);
    if (!HoldsTheMost(AvailableMemory(0), modes, drawing + besidesAtMost)) return std::nullopt;
    return SceneRoom(SceneAsk::Build::Shown);
}

std::optional<SceneRoom> CXXX::RoomForScene(const SceneAsk& ask) {
    // A build the command counted compiles what an earlier change left to
    // it all the same, and so does the first build in a context made anew,
    // which compiles every list: then it is a change of what the view
    // shows.
    const ToolWindowValue tool = ask.Tool.value_or(state_.ToolWindow);
    const ViewModes modes = ask.Modes.value_or(ViewModes::Of(state_));
    const bool counted = ask.What == SceneAsk::Build::Counted && !ListsLeftToNextBuild();
    const SceneAsk::Build what = counted ? SceneAsk::Build::Counted : SceneAsk::Build::Shown;
    // What it brings into the view beside the lists, whatever the build
    // compiles: the engine glows' overlay and the driver's programs for a
    // kind of drawing the view's context has not drawn (drawing_kinds.h).
    // Neither count takes memory.
    const uint64_t drawing = OverlayNeed(tool) + (ask.SameDrawing ? 0 : ProgramNeed(modes, tool, ask.Current));
    if (counted && drawing == 0) return SceneRoom(what);
    std::string why;
    bool shortOfRoom = false;
    try {
        // Nothing known of the memory left, or room for the most such a
        // build can take with the most of what it takes besides: nothing is
        // refused, and neither need be counted.
        std::optional<uint64_t> room = AvailableMemory(0);
        if (HoldsTheMost(room, modes, drawing + ask.BesidesAtMost)) return SceneRoom(what);
        // A scene that compiles no list (a press in the state it sets, a
        // value the model holds, the lists settled at the LOD shown) takes
        // nothing more than what the change takes besides and list 3's own
        // drawing, its frame drawing the lists every repaint draws.
        const bool noList = counted || CompilesNoList(ask);
        if (noList && !ask.Besides && ask.BesidesAtMost == 0 && drawing == 0) return SceneRoom(what, true);
        const uint64_t beside = ask.Besides ? ask.Besides() : ask.BesidesAtMost;
        lastNeed_ = (noList ? 0 : SceneNeed(modes, ask.Current, ask.Redrawn, ask.RedrawnMoved)) + drawing + beside;
        // Short of it, the heap's free memory is given back to the system
        // and the room read again (AvailableMemory).
        if (lastNeed_ > *room) room = AvailableMemory(lastNeed_);
        why = MemoryShortfall(lastNeed_, room, false);
        if (why.empty()) return SceneRoom(what, noList && !counted);
        shortOfRoom = true;
    } catch (const std::bad_alloc&) {
        // No memory to count it: none for the change either. Told below.
    }
    if (ask.TakeBack) ask.TakeBack();
    const SceneRefusal& told = ask.Refusal;
    if (told.ByTheCaller) return std::nullopt;
    if (shortOfRoom) {
        ui::Warn([&] { return std::string(told.NotChanged) + ". " + SentenceStart(why) + "."; }, told.NoMemory,
                 told.Title.c_str());
    } else {
        ui::NoteToGuard(ui::GuardNote::WantOfMemoryTold);
        ui::Warn({}, told.NoMemory, told.Title.c_str());
    }
    return std::nullopt;
}

bool CXXX::CompilesNoList(const SceneAsk& ask) {
    const bool sameModes = ask.Modes ? *ask.Modes == ViewModes::Of(state_) : ask.ThroughKeptLists;
    return sameModes && ask.Redrawn.empty() && SceneCompilesNoList(ask.Current);
}

void CXXX::MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (Button != ui::vbRightButton) return;
    DragActive = -1;
    PressX = WholePixels(X);
    PressY = WholePixels(Y);
}

void CXXX::MouseUp(int16_t, int16_t, float, float) { DragActive = 0; }

void CXXX::MouseMove(int16_t Button, int16_t, float X, float Y) {
    PointerX = WholePixels(X);
    PointerY = WholePixels(Y);
    if (Button == 0) return;
    if (Button == ui::vbRightButton && DragActive != 0) {
        const int32_t dx = PointerX - PressX;
        const int32_t dy = PointerY - PressY;
        ui::NoteToGuard(ui::GuardNote::ChangeMade);  // the camera moves (KeyDown)
        const frmrenderscreen& window = host_.RenderWindow();
        ViewCamera& camera = Camera();
        if (window.cameraop[0]->Value()) {
            if (state_.ShiftHeld == 0) {
                camera.RotateY(static_cast<float>(dx * 0.05));
                camera.RotateX(static_cast<float>(dy * 0.05));
            } else if (state_.ShiftHeld == -1) {
                camera.RotateZ(static_cast<float>(dx * 0.05));
            }
        }
        if (window.cameraop[1]->Value()) {
            const double e = state_.ViewHalfExtent;
            if (state_.ShiftHeld == 0) {
                camera.Pan(static_cast<float>(e / 5000 * dx), static_cast<float>(-(e / 5000 * dy)));
            } else if (state_.ShiftHeld == -1) {
                Zoom(dy < 0 ? 1 - std::abs(dy) / 10000.0 : 1 + dy / 10000.0);
            }
        }
    }
    View().Redraw();
}

// ---------------------------------------------------------------- bounds

void CXXX::UpdateBounds() {
    FitToModel();
    CreateCall();
}

void CXXX::FitToModel(bool keepCentre) {
    FitCamera(keepCentre ? UpdateModelBounds(state_, viewCentre_) : UpdateModelBounds(state_));
}

void CXXX::FitCamera(const BoundsFit& fit) {
    ViewCamera& camera = Camera();
    const Vector3& c = fit.Centre;
    if (c.X != viewCentre_.X || c.Y != viewCentre_.Y || c.Z != viewCentre_.Z) {
        viewCentre_ = c;
        camera.SetOrigin(c.X, c.Y, c.Z);
    }
    camera.SetNear(fit.Near);
    camera.SetFar(fit.Far);
    camera.SetOrtho(-fit.HalfExtent, fit.HalfExtent, -fit.HalfExtent, fit.HalfExtent);
}

// ---------------------------------------------------------------- picking

PickHit NearestPickHit(const std::vector<int32_t>& items) {
    PickHit hit;
    hit.Hit = !items.empty();
    // The hit with the smallest depth. The depths are read as unsigned
    // window depths: with the view's depth range from 1 at the near plane to
    // 0 at the far plane the surface the user sees has the smallest value,
    // and a signed reading would put every depth from the middle of the
    // range onwards before it.
    // A record names a record of the model when its first name is one of
    // the kinds; its second name is then the record's name. Of equal depths
    // the first record wins.
    float zBest = 1e10f;
    size_t at = 0;
    while (at + 3 <= items.size()) {
        const size_t names = static_cast<uint32_t>(items[at]);
        const float zMin = static_cast<float>(static_cast<uint32_t>(items[at + 1]));
        if (names >= 2 && at + 4 < items.size() && zBest > zMin) {
            const auto kind = static_cast<PickKind>(static_cast<uint32_t>(items[at + 3]));
            if (kind == PickKind::Mesh || kind == PickKind::Face || kind == PickKind::Corner) {
                zBest = zMin;
                hit.Name = {kind, items[at + 4]};
            }
        }
        at += 3 + names;
    }
    return hit;
}

PickHit CXXX::HitAt(float x, float y) {
    std::vector<int32_t> items;
    if (!View().SelectAt(x, y, items)) return {};
    return NearestPickHit(items);
}

void CXXX::Pick(const std::vector<int32_t>& items) {
    // Nothing under the pointer: the selection of the current level goes.
    std::optional<PickedName> nearest;
    if (!items.empty()) nearest = NearestPickHit(items).Name;
    host_.Picked(nearest);
}

}  // namespace mirvak
