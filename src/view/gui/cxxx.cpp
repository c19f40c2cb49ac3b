#include "view/gui/cxxx.h"

#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/selection_lists.h"
#include "geometry/selection_walk.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/value_text.h"
#include "ui/units.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"
#include "view/gui/scene_lists.h"

namespace mirvak {

namespace {

constexpr double kUnitsPerMetre = 20.51282;

// d(e): the view distance in kilometres of a zoom value.
double ViewDistance(double halfExtent) { return halfExtent / kUnitsPerMetre / 1000.0; }

// A pointer coordinate to a whole number, halves to even.
int32_t WholePixels(float value) { return CheckedLong(static_cast<double>(value)).value_or(0); }

// The lowest selected row, -1 when none is selected.
int FirstSelectedRow(const ui::ListBox& list) {
    if (list.SelCount() == 0) return -1;
    for (int row = 0; row < list.ListCount(); ++row)
        if (list.Selected(row)) return row;
    return -1;
}

}  // namespace

CXXX::CXXX(State& state, frmmirvak& main) : state_(state), main_(main), lists_(std::make_unique<SceneLists>()) {
    main_.renderWindow->SetController(this);
    main_.CreateCallHook = [this] { CreateCall(); };
    main_.LODSwitchRefresh = [this](int lod) { LODSwitchRefresh(lod); };
    main_.ViewController = this;

    previewTimer_ = std::make_unique<QTimer>();
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(kPreviewFrameMs);
    QObject::connect(previewTimer_.get(), &QTimer::timeout, previewTimer_.get(), [this] {
        if (PreviewRunning()) View().update();
    });
    // Ticking a box while the transformation window is in front starts the
    // preview without any repaint to start it from.
    const frmtransformation& t = *main_.transformationWindow;
    for (ui::CheckBox* box : {t.rotanimaxis, t.rotanimaim, t.rotanimdegree})
        QObject::connect(box, &QCheckBox::toggled, previewTimer_.get(), [this] { SchedulePreviewFrame(); });
}

CXXX::~CXXX() {
    DropSceneLists();
    if (main_.ViewController == this) main_.ViewController = nullptr;
    main_.renderWindow->SetController(nullptr);
    main_.CreateCallHook = nullptr;
    main_.LODSwitchRefresh = nullptr;
}

ViewControl& CXXX::View() { return *main_.renderWindow->renderscreen; }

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
    camera.SetProjection(1);
    camera.SetOrtho(-e, e, -e, e);
    camera.RotateX(180);
    camera.RotateZ(180);
    int buttonHeight = 0;
    for (int i = 1; i <= main_.dispbar->ButtonCount() && buttonHeight == 0; ++i)
        if (QWidget* button = main_.dispbar->ButtonWidget(i)) buttonHeight = ui::HeightTwips(button);
    const double a = main_.mdi->ScaleWidth() / (15240.0 / 6960.0);
    const double b = ui::TopTwips(main_.dispbar) + buttonHeight + 200;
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
    else
        glCallList(kSceneList);
    SchedulePreviewFrame();
}

bool CXXX::PreviewRunning() const {
    const frmtransformation& t = *main_.transformationWindow;
    return state_.ToolWindow == kRotationTool &&
           (t.rotanimaxis->Value() == 1 || t.rotanimaim->Value() == 1 || t.rotanimdegree->Value() == 1);
}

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

    const frmrenderscreen& window = *main_.renderWindow;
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
    state_.ViewHalfExtent = old * factor;
    LODCrossingCheck(old, factor < 1);
    const double e = state_.ViewHalfExtent;
    Camera().SetOrtho(-e, e, -e, e);
}

void CXXX::LODCrossingCheck(double oldHalfExtent, bool zoomIn) {
    const int i = CurrentLODIndex(state_);
    const float distanceNew = static_cast<float>(ViewDistance(state_.ViewHalfExtent));
    const double distanceOld = ViewDistance(oldHalfExtent);
    for (const Mesh& mesh : state_.Meshes) {
        if (mesh.LODCount() < i + 1) continue;
        const float limit = mesh.LODs[static_cast<size_t>(i)].LODDistance;
        const bool crossed =
            zoomIn ? distanceOld > limit && distanceNew <= limit : distanceOld <= limit && distanceNew > limit;
        if (crossed) {
            CreateCall();
            return;
        }
    }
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
        const frmrenderscreen& window = *main_.renderWindow;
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
    const BoundsFit fit = UpdateModelBounds(state_);
    Camera().SetNear(fit.Near);
    Camera().SetFar(fit.Far);
    const double e = state_.ViewHalfExtent;
    Camera().SetOrtho(-e, e, -e, e);
    CreateCall();
}

// ---------------------------------------------------------------- picking

PickHit NearestPickHit(const std::vector<int32_t>& items, int32_t hitCount) {
    PickHit hit;
    hit.Hit = hitCount != 0;
    // The hit with the smallest depth. The depths are read as unsigned
    // window depths: with the view's depth range from 1 at the near plane to
    // 0 at the far plane the surface the user sees has the smallest value,
    // and a signed reading would put every depth from the middle of the
    // range onwards before it.
    float zBest = 1e10f;
    size_t at = 0;
    for (int32_t h = 0; h < hitCount && at + 3 <= items.size(); ++h) {
        const size_t names = static_cast<uint32_t>(items[at]);
        const float zMin = static_cast<float>(static_cast<uint32_t>(items[at + 1]));
        for (size_t k = 0; k < names && at + 3 + k < items.size(); ++k) {
            const int32_t name = items[at + 3 + k];
            if (name != -1 && zBest > zMin) {
                zBest = zMin;
                hit.Name = name;
            }
        }
        at += 3 + names;
    }
    return hit;
}

PickHit CXXX::HitAt(float x, float y) {
    std::vector<int32_t> items;
    if (!View().SelectAt(x, y, items)) return {};
    return NearestPickHit(items, View().HitCount());
}

void CXXX::Pick(std::vector<int32_t>& items) {
    const int32_t hitCount = View().HitCount();
    // Nothing under the pointer: the selection of the current level goes.
    std::optional<int32_t> nearest;
    if (hitCount != 0) nearest = NearestPickHit(items, hitCount).Name;
    SelectPicked(main_, nearest);
}

// ---------------------------------------------------------------- LOD buttons

void CXXX::LODSwitchRefresh(int lod) {
    frmgeometry& g = *main_.geometryWindow;
    ui::ListBox& meshlist = *g.meshlist;
    meshlist.SetListIndex(-1);
    meshlist.SetSelection(MeshSelectionAt(state_.Meshes, lod));
    const int first = FirstSelectedRow(meshlist);
    if (first >= 0) meshlist.SetListIndex(first);
    MeshScreens(first, lod);

    ui::ListBox& facelist = *g.facelist;
    facelist.SetListIndex(FirstSelectedRow(facelist));
    const CurrentItem face = CurrentOf(main_, ItemList::Face);
    FaceScreens(face.Mesh, lod, face.Item);

    const int firstVertex = FirstSelectedRow(*g.Xvertexlist);
    for (ui::ListBox* list : g.VertexLists()) list->SetListIndex(firstVertex);
    const CurrentItem corner = CurrentOf(main_, ItemList::Corner);
    VertexScreens(corner.Mesh, lod, corner.Item, corner.Corner);
}

}  // namespace mirvak
