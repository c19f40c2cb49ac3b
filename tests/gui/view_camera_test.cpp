// The camera by keys, drags and presets, the view set-up of InitGL and the
// camera fit of the bounds pass, with a camera that records its calls.
#include <gtest/gtest.h>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "ui/units.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using Calls = std::vector<std::string>;

class ViewCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        ViewControlProbe::SetCamera(h.View(), &camera);
        const std::function<void()> draw = h.View().Draw;
        h.View().Draw = [this, draw] {
            ++draws;
            draw();
        };
        h.state.ViewHalfExtent = 10;
    }

    void Mode(const char* mode) {
        h.window->renderWindow->cameraop[std::string(mode) == "Pan" ? 1 : 0]->SetValue(true);
    }

    // A build of the scene advances PreviewAngle by 5 while "Rotation" is
    // checked: the count of builds.
    void CountBuilds() { h.window->transformationWindow->rotanimaxis->SetValue(1); }
    int Builds(int16_t before) const { return ((h.state.PreviewAngle - before) + 360) % 360 / 5; }

    ViewHarness h;
    RecordingCamera camera{ViewControlProbe::OwnCamera(h.View())};
    int draws = 0;
};

TEST_F(ViewCameraTest, ArrowKeys) {
    struct Case {
        int16_t key, shift;
        const char* mode;
        Calls calls;
        double extent;
        int draws;
    };
    const Case cases[] = {
        {37, 0, "Rotate", {"RotateY(-3)"}, 10, 1},
        {39, 0, "Rotate", {"RotateY(3)"}, 10, 1},
        {38, 0, "Rotate", {"RotateX(-3)"}, 10, 1},
        {40, 0, "Rotate", {"RotateX(3)"}, 10, 1},
        {37, 0, "Pan", {"Pan(2,0)"}, 10, 1},
        {39, 0, "Pan", {"Pan(-2,0)"}, 10, 1},
        {38, 0, "Pan", {"Pan(0,-2)"}, 10, 1},
        {40, 0, "Pan", {"Pan(0,2)"}, 10, 1},
        {37, 1, "Rotate", {"RotateZ(-3)"}, 10, 1},
        {39, 1, "Rotate", {"RotateZ(3)"}, 10, 1},
        {38, 1, "Rotate", {}, 10, 1},
        {40, 1, "Rotate", {}, 10, 1},
        {37, 1, "Pan", {}, 10, 1},
        {39, 1, "Pan", {}, 10, 1},
        {38, 1, "Pan", {"SetOrtho(-9,9,-9,9)"}, 9, 1},
        {40, 1, "Pan", {"SetOrtho(-11,11,-11,11)"}, 11, 1},
        {37, 2, "Rotate", {}, 10, 1},  // Ctrl: nothing, but a repaint
        {38, 4, "Pan", {}, 10, 1},     // Alt
        {65, 0, "Rotate", {}, 10, 0},  // not an arrow: no repaint
        {16, 1, "Pan", {}, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " " << c.shift << " " << c.mode);
        Mode(c.mode);
        h.state.ViewHalfExtent = 10;
        camera.calls.clear();
        draws = 0;
        h.controller->KeyDown(c.key, c.shift);
        EXPECT_EQ(camera.calls, c.calls);
        EXPECT_DOUBLE_EQ(h.state.ViewHalfExtent, c.extent);
        EXPECT_EQ(draws, c.draws);
    }
}

TEST_F(ViewCameraTest, ShiftFollowsTheKeysTheViewSees) {
    h.controller->KeyDown(65, 1);
    EXPECT_EQ(h.state.ShiftHeld, -1);
    h.controller->KeyUp(65, 1);  // still a modifier held
    EXPECT_EQ(h.state.ShiftHeld, -1);
    h.controller->KeyUp(16, 0);
    EXPECT_EQ(h.state.ShiftHeld, 0);
    h.controller->KeyDown(16, 3);  // Shift with Ctrl does not count
    EXPECT_EQ(h.state.ShiftHeld, 0);
}

TEST_F(ViewCameraTest, ZoomStepsMultiply) {
    Mode("Pan");
    for (int i = 0; i < 10; ++i) h.controller->KeyDown(38, 1);
    double expected = 10;
    for (int i = 0; i < 10; ++i) expected *= 0.9;
    EXPECT_EQ(h.state.ViewHalfExtent, expected);
    h.state.ViewHalfExtent = 10;
    h.controller->KeyDown(38, 1);
    h.controller->KeyDown(40, 1);
    EXPECT_EQ(h.state.ViewHalfExtent, 10 * 0.9 * 1.1);
    EXPECT_NE(h.state.ViewHalfExtent, 10);
}

TEST_F(ViewCameraTest, RightButtonDrags) {
    struct Case {
        const char* mode;
        int16_t shiftHeld;
        float moveX, moveY;
        Calls calls;
        double extent;
    };
    // Pressed at (100, 100); e = 10.
    const Case cases[] = {
        {"Rotate", 0, 200, 100, {"RotateY(5)", "RotateX(0)"}, 10},
        {"Rotate", 0, 100, 60, {"RotateY(0)", "RotateX(-2)"}, 10},
        {"Rotate", -1, 200, 100, {"RotateZ(5)"}, 10},
        {"Pan", 0, 150, 80, {"Pan(0.1,0.04)"}, 10},
        {"Pan", -1, 100, 80, {"SetOrtho(-9.98,9.98,-9.98,9.98)"}, 9.98},
        {"Pan", -1, 100, 150, {"SetOrtho(-10.05,10.05,-10.05,10.05)"}, 10.05},
        {"Pan", -1, 100, 100, {"SetOrtho(-10,10,-10,10)"}, 10},
        // A factor of 0 or below would end the zoom for good: ignored.
        {"Pan", -1, 100, -9900, {}, 10},
        {"Pan", -1, 100, -19900, {}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.shiftHeld << " " << c.moveX << "," << c.moveY);
        Mode(c.mode);
        h.state.ShiftHeld = c.shiftHeld;
        h.state.ViewHalfExtent = 10;
        h.controller->MouseDown(2, 0, 100, 100);
        EXPECT_EQ(h.controller->DragActive, -1);
        camera.calls.clear();
        draws = 0;
        h.controller->MouseMove(2, 0, c.moveX, c.moveY);
        EXPECT_EQ(camera.calls, c.calls);
        EXPECT_DOUBLE_EQ(h.state.ViewHalfExtent, c.extent);
        EXPECT_EQ(draws, 1);
        h.controller->MouseUp(2, 0, c.moveX, c.moveY);
        EXPECT_EQ(h.controller->DragActive, 0);
    }
}

TEST_F(ViewCameraTest, MovesWithoutADrag) {
    // Each move applies the offset from the press point again.
    h.controller->MouseDown(2, 0, 100, 100);
    h.controller->MouseMove(2, 0, 200, 100);
    h.controller->MouseMove(2, 0, 200, 100);
    EXPECT_EQ(camera.calls, (Calls{"RotateY(5)", "RotateX(0)", "RotateY(5)", "RotateX(0)"}));
    h.controller->MouseUp(2, 0, 200, 100);

    struct Case {
        int16_t button;
        int draws;
    };
    // No button: nothing at all; the left button or the right one after the
    // release: a repaint without a camera change.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.button);
        camera.calls.clear();
        draws = 0;
        h.controller->MouseMove(c.button, 0, 321.5f, 40.5f);
        EXPECT_TRUE(camera.calls.empty());
        EXPECT_EQ(draws, c.draws);
        EXPECT_EQ(h.controller->PointerX, 322);  // halves to even
        EXPECT_EQ(h.controller->PointerY, 40);
    }
    // The left button starts no drag.
    h.controller->MouseDown(1, 0, 10, 10);
    EXPECT_EQ(h.controller->DragActive, 0);
}

// The view control's own mouse events reach the controller.
TEST_F(ViewCameraTest, DragInTheView) {
    QWidget* view = &h.View();
    const QPointF from(100, 100), to(160, 100);
    QMouseEvent press(QEvent::MouseButtonPress, from, view->mapToGlobal(from), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_EQ(camera.calls, (Calls{"RotateY(3)", "RotateX(0)"}));
    QMouseEvent release(QEvent::MouseButtonRelease, to, view->mapToGlobal(to), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    EXPECT_EQ(h.controller->DragActive, 0);
}

TEST_F(ViewCameraTest, ZoomAcrossALODDistanceRebuildsOnce) {
    CountBuilds();
    Mesh a = MeshOf({Square(-1, -1, 0, 2, 2001)}, 1001, 0.001f);
    Mesh b = MeshOf({Square(2, -1, 0, 2, 2002)}, 1002, 0.001f);
    h.Load({a, b});
    Mode("Pan");
    struct Case {
        double from;
        int16_t key;
        int builds;
    };
    // d(e) = e / 20.51282 / 1000 crosses 0.001 at e = 20.51282.
    const Case cases[] = {
        {21, 38, 1},    // in: 21 -> 18.9, both meshes cross, one build
        {18.9, 38, 0},  // in, nothing crosses
        {19, 40, 1},    // out: 19 -> 20.9
        {25, 40, 0},    // out, already beyond
        {22, 40, 0},    // out from beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        h.state.ViewHalfExtent = c.from;
        const int16_t before = h.state.PreviewAngle;
        h.controller->KeyDown(c.key, 1);
        EXPECT_EQ(Builds(before), c.builds);
    }

    // At "low" a mesh with one LOD takes no part.
    h.state.CurrentLOD = "low";
    h.state.ViewHalfExtent = 21;
    const int16_t before = h.state.PreviewAngle;
    h.controller->KeyDown(38, 1);
    EXPECT_EQ(Builds(before), 0);
}

TEST_F(ViewCameraTest, PresetsTurnFromTheStartOrientation) {
    struct Case {
        const char* key;
        Calls calls;
    };
    const Case cases[] = {
        {"perspective", {"Reset()", "RotateX(180)", "RotateZ(180)", "RotateX(60)", "RotateY(33)", "RotateZ(-18)"}},
        {"top", {"Reset()", "RotateX(180)", "RotateZ(180)"}},
        {"right", {"Reset()", "RotateX(180)", "RotateZ(180)", "RotateY(-90)", "RotateZ(90)"}},
        {"front", {"Reset()", "RotateX(180)", "RotateZ(180)", "RotateX(90)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        h.controller->KeyDown(37, 0);  // a turn and a pan that the preset removes
        Mode("Pan");
        h.controller->KeyDown(37, 0);
        Mode("Rotate");
        camera.calls.clear();
        h.window->renderWindow->viewbar->Press(c.key);
        EXPECT_EQ(camera.calls, c.calls);
        const Matrix4 once = ViewControlProbe::OwnCamera(h.View()).Turn();
        EXPECT_EQ(ViewControlProbe::OwnCamera(h.View()).PanX(), 0);
        h.window->renderWindow->viewbar->Press(c.key);
        const Matrix4 twice = ViewControlProbe::OwnCamera(h.View()).Turn();
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(once[i], twice[i], 1e-12);
    }
}

// What each preset shows: screen directions of the model axes (y grows
// downwards on screen).
TEST_F(ViewCameraTest, PresetsLookAlongTheModelAxes) {
    h.Load({MeshOf({Square(-4, -4, -4, 8, 2001)}, 1001)});
    auto direction = [&](float x, float y, float z) {
        const QPointF o = ProjectToView(h.View(), 0, 0, 0);
        const QPointF p = ProjectToView(h.View(), x, y, z);
        return QPointF(p.x() - o.x(), p.y() - o.y());
    };
    auto upwards = [](QPointF d) { return d.y() < -1 && std::abs(d.x()) < 1e-6 * std::abs(d.y()) + 1e-6; };
    auto sideways = [](QPointF d) { return std::abs(d.x()) > 1 && std::abs(d.y()) < 1e-6 * std::abs(d.x()) + 1e-6; };
    auto flat = [](QPointF d) { return std::abs(d.x()) < 1e-6 && std::abs(d.y()) < 1e-6; };
    auto press = [&](const char* key) { h.window->renderWindow->viewbar->Press(key); };

    press("top");  // looking down Z: Y up the screen, X across
    EXPECT_TRUE(upwards(direction(0, 1, 0)));
    EXPECT_TRUE(sideways(direction(1, 0, 0)));
    EXPECT_TRUE(flat(direction(0, 0, 1)));
    press("front");  // looking along Y: Z up the screen, X across
    EXPECT_TRUE(upwards(direction(0, 0, 1)));
    EXPECT_TRUE(sideways(direction(1, 0, 0)));
    EXPECT_TRUE(flat(direction(0, 1, 0)));
    press("right");  // looking along X: Z up the screen, Y across
    EXPECT_TRUE(upwards(direction(0, 0, 1)));
    EXPECT_TRUE(sideways(direction(0, 1, 0)));
    EXPECT_TRUE(flat(direction(1, 0, 0)));
    press("perspective");  // every axis shows
    for (const QPointF d : {direction(1, 0, 0), direction(0, 1, 0), direction(0, 0, 1)})
        EXPECT_GT(std::hypot(d.x(), d.y()), 1);
    EXPECT_LT(direction(0, 0, 1).y(), 0);  // Z still points up the screen
}

TEST(ViewCameraStart, InitGLSetsTheViewUp) {
    ViewHarness h(false);
    RecordingCamera camera(ViewControlProbe::OwnCamera(h.View()));
    ViewControlProbe::SetCamera(h.View(), &camera);
    h.Start();
    ASSERT_GE(camera.calls.size(), 8u);
    const Calls first(camera.calls.begin(), camera.calls.begin() + 7);
    EXPECT_EQ(first, (Calls{"SetNear(-6000)", "SetFar(6000)", "SetOrigin(0,0,0)", "SetProjection(1)",
                            "SetOrtho(-10,10,-10,10)", "RotateX(180)", "RotateZ(180)"}));
    int buttonHeight = 0;
    for (int i = 1; i <= h.window->dispbar->ButtonCount() && buttonHeight == 0; ++i)
        if (QWidget* b = h.window->dispbar->ButtonWidget(i)) buttonHeight = ui::HeightTwips(b);
    const long a = std::lrint(h.window->mdi->ScaleWidth() / (15240.0 / 6960.0));
    const long b = std::lrint(ui::TopTwips(h.window->dispbar) + buttonHeight + 200.0);
    EXPECT_EQ(camera.calls[7], "Setup(" + std::to_string(a) + "," + std::to_string(b) + ",True)");
    EXPECT_EQ(h.state.ViewHalfExtent, 10);

    ViewControl& view = h.View();
    EXPECT_TRUE(view.ViewSwitchA);
    EXPECT_FALSE(view.ViewSwitchB);
    EXPECT_TRUE(view.ViewSwitchC);
    EXPECT_TRUE(view.ViewSwitchD);
    EXPECT_EQ(view.ViewNumberA, 1);
    EXPECT_EQ(view.ViewNumberB, 1);
    EXPECT_TRUE(view.Lights().Item(1).Enabled());

    ViewControl::CurrentScope scope(view);
    ASSERT_TRUE(scope.Ready());
    // The buffer clears the depth too, not the colour alone.
    glClearDepth(0.25);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    view.Buffer().Clear();
    GLfloat depth = 0;
    glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1);
    GLdouble range[2];
    glGetDoublev(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 1);  // near 1 and far -1, clamped to 0
    EXPECT_EQ(range[1], 0);
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LESS);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW);
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(value, GL_GREATER);
    GLfloat reference = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &reference);
    EXPECT_FLOAT_EQ(reference, 0.1f);
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_SRC_ALPHA);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_ALPHA);
    for (GLenum cap : {GL_DEPTH_TEST, GL_CULL_FACE, GL_ALPHA_TEST, GL_POLYGON_SMOOTH, GL_LINE_SMOOTH, GL_POINT_SMOOTH,
                       GL_DITHER, GL_BLEND})
        EXPECT_TRUE(glIsEnabled(cap)) << cap;
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 4);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The bounds pass hands the camera its centre when it moves (the model's
// box does not hold the origin here: Z 1..8), near, far and the window, in
// this order, and then rebuilds the scene.
TEST_F(ViewCameraTest, BoundsPassFitsTheCamera) {
    CountBuilds();
    h.state.Meshes = {MeshOf({MakeFace({{-2, 0, 1}, {2, 7, 1}, {0, 3, 8}}, 2001)}, 1001)};
    camera.calls.clear();
    const int16_t before = h.state.PreviewAngle;
    h.controller->UpdateBounds();
    EXPECT_EQ(camera.calls, (Calls{"SetOrigin(0,3.5,4.5)", "SetNear(-14)", "SetFar(14)", "SetOrtho(-7,7,-7,7)"}));
    EXPECT_EQ(h.state.ViewHalfExtent, 7);
    EXPECT_EQ(h.state.NormalLength, 0.4375);
    EXPECT_EQ(Builds(before), 1);

    // An empty model after a new project: all zero, and the view still paints.
    h.state.Meshes.clear();
    h.state.ModelBoundsMin = {};
    h.state.ModelBoundsMax = {};
    camera.calls.clear();
    h.controller->UpdateBounds();
    EXPECT_EQ(camera.calls, (Calls{"SetOrigin(0,0,0)", "SetNear(0)", "SetFar(0)", "SetOrtho(0,0,0,0)"}));
    EXPECT_FALSE(ViewControlProbe::OwnCamera(h.View()).Sound());
    h.Grab();
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

}  // namespace
}  // namespace mirvak
