/*
 * Builds the display form: a frame holding the square scene view above a strip with the Rotate and
 * Pan choices and a toolbar of view presets, all placed in twips. On resize, in layout state 2
 * only, the form keeps its height a fixed ratio of its width and the view square across the
 * frame's width. SetController routes the view's callbacks and the form's key events to a
 * controller, or clears them all when given null. Keys reach the controller only through
 * ControllerKeyDown and ControllerKeyUp, which the form's KeyDown and KeyUp call when they are
 * set.
 */
#include "view/gui/frmrenderscreen.h"

#include <QAction>
#include <QToolButton>
#include <cmath>

#include "ui/units.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {
// The form's height over its width: a width of 8595 gives lround(10532.3) = 10532.
constexpr double kHeightPerWidth = 1.2254;
constexpr int kGrey = ui::RGB(0x80, 0x80, 0x80);
// The gap between the view and the frame of the camera buttons.
constexpr int kViewGap = 8370 - 8250;
}  // namespace

frmrenderscreen::frmrenderscreen(State& state, const ToolbarIcons& icons, QWidget* parent)
    : ui::Form(parent), state_(state) {
    setObjectName("frmrenderscreen");
    SetCaption("Display");
    SetControlBox(false);
    SetMaxButton(false);
    SetKeyPreview(true);

    focustaker = new ui::TextBox(this);
    focustaker->setObjectName("focustaker");
    // Activation, clicks on the camera choices and mouse presses in the view all move focus to
    // this box.
    ui::SetBoundsTwips(focustaker, 245745, 245745, 375, 495);

    renderframe = new ui::Frame(this);
    renderframe->setObjectName("renderframe");
    ui::SetBoundsTwips(renderframe, 0, 0, 8250, 9825);

    renderscreen = new ViewControl(renderframe);
    renderscreen->setObjectName("renderscreen");
    // The view fills the frame's top 8250 twips square; the camera strip starts 120 below it at
    // 8370, the gap kViewGap keeps on resize.
    ui::SetBoundsTwips(renderscreen, 0, 0, 8250, 8250);

    viewopframe = new ui::Frame(renderframe);
    viewopframe->setObjectName("viewopframe");
    ui::SetBoundsTwips(viewopframe, 0, 8370, 8250, 1455);

    const char* captions[2] = {"Rotate", "Pan"};
    for (int i = 0; i < 2; ++i) {
        cameraop[i] = new ui::OptionButton(viewopframe, captions[i]);
        cameraop[i]->setObjectName(QStringLiteral("cameraop%1").arg(i));
        ui::SetBackColor(cameraop[i], kGrey);
        ui::SetBoundsTwips(cameraop[i], 330, i == 0 ? 240 : 600, 2040, 255);
        cameraop[i]->Click = [this, i] { cameraop_Click(i); };
    }
    // Rotate is the camera choice at start.
    cameraop[0]->SetValue(true);

    viewbar = new ui::Toolbar(viewopframe);
    viewbar->setObjectName("viewbar");
    viewbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const char* keys[4] = {"perspective", "top", "right", "front"};
    const char* texts[4] = {"Perspective", "Top", "Right", "Front"};
    for (int i = 0; i < 4; ++i) {
        // Each button is added with an empty caption and its text is set on its default action
        // afterwards; the key is the name ApplyViewPreset matches.
        const int index = viewbar->AddButton(keys[i], "", ui::Toolbar::ButtonStyle::Default, icons(keys[i]));
        if (QToolButton* button = viewbar->ButtonWidget(index); button && button->defaultAction())
            button->defaultAction()->setText(QString::fromUtf8(texts[i]));
    }
    ui::SetBoundsTwips(viewbar, 2520, 240, 5655, 630);
    viewbar->ButtonClick = [this](int index) { viewbar_ButtonClick(index); };

    Activate = [this] { Form_Activate(); };
    Resize = [this] { Form_Resize(); };
    KeyDown = [this](int keyCode, int shift) {
        if (ControllerKeyDown) ControllerKeyDown(keyCode, shift);
    };
    KeyUp = [this](int keyCode, int shift) {
        if (ControllerKeyUp) ControllerKeyUp(keyCode, shift);
    };

    Move(0, 0, 8595, 10230);
}

void frmrenderscreen::Form_Activate() { focustaker->setFocus(Qt::OtherFocusReason); }

void frmrenderscreen::Form_Resize() {
    // In any other layout state the form and its children keep their bounds.
    if (state_.LayoutState != 2) return;
    const int height = static_cast<int>(std::lround(Width() * kHeightPerWidth));
    // Only the height follows the width; left, top and width stay as they are.
    if (height != Height()) Move(Left(), Top(), Width(), height);
    ui::SetBoundsTwips(renderframe, ui::LeftTwips(renderframe), ui::TopTwips(renderframe), ScaleWidth(), ScaleHeight());
    // The frame gives the view its whole width and keeps the camera choice
    // and the presets under it.
    const int side = ui::WidthTwips(renderframe);
    ui::SetBoundsTwips(renderscreen, 0, 0, side, side);
    // The strip keeps its own height and sits kViewGap below the view: a side of 9000 puts its top
    // at 9120.
    ui::SetBoundsTwips(viewopframe, 0, side + kViewGap, side, ui::HeightTwips(viewopframe));
}

void frmrenderscreen::cameraop_Click(int) { focustaker->setFocus(Qt::OtherFocusReason); }

void ApplyViewPreset(ViewCamera& camera, const std::string& key) {
    // Every preset starts from a reset camera turned 180 about X and then Z; "top", and any key
    // not matched below, get only this base.
    camera.Reset();
    camera.RotateX(180);
    camera.RotateZ(180);
    if (key == "perspective") {
        // The turns compose in order, so changing their order changes the view.
        camera.RotateX(60);
        camera.RotateY(33);
        camera.RotateZ(-18);
    } else if (key == "right") {
        camera.RotateY(-90);
        camera.RotateZ(90);
    } else if (key == "front") {
        camera.RotateX(90);
    }
}

void frmrenderscreen::viewbar_ButtonClick(int index) {
    const std::string key = viewbar->Key(index);
    ApplyViewPreset(renderscreen->Camera(), key);
}

void frmrenderscreen::SetController(CXXX* controller) {
    ViewControl& view = *renderscreen;
    // With no controller every callback is cleared, so the view and the form's keys call nothing.
    if (!controller) {
        view.Init = nullptr;
        view.InitGL = nullptr;
        view.Draw = nullptr;
        view.MouseDown = nullptr;
        view.MouseMove = nullptr;
        view.MouseUp = nullptr;
        view.Pick = nullptr;
        view.ContextRenewed = nullptr;
        ControllerKeyDown = nullptr;
        ControllerKeyUp = nullptr;
        return;
    }
    view.Init = [controller] { controller->Init(); };
    view.InitGL = [controller] { controller->InitGL(); };
    view.Draw = [controller] { controller->Draw(); };
    view.MouseDown = [this, controller](int16_t button, int16_t shift, float x, float y) {
        controller->MouseDown(button, shift, x, y);
        // Focus moves after the controller has handled the press.
        focustaker->setFocus(Qt::MouseFocusReason);
    };
    view.MouseMove = [controller](int16_t button, int16_t shift, float x, float y) {
        controller->MouseMove(button, shift, x, y);
    };
    view.MouseUp = [controller](int16_t button, int16_t shift, float x, float y) {
        controller->MouseUp(button, shift, x, y);
    };
    view.Pick = [controller](const std::vector<int32_t>& items) { controller->Pick(items); };
    // A new context lost the scene's display list with the old one.
    view.ContextRenewed = [controller] { controller->ContextMadeAnew(); };
    ControllerKeyDown = [controller](int keyCode, int shift) {
        // Key codes and shift state are narrowed to int16_t for the controller.
        controller->KeyDown(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
    };
    ControllerKeyUp = [controller](int keyCode, int shift) {
        controller->KeyUp(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift));
    };
}

}  // namespace mirvak
