// The view window "Display": the OpenGL view, the camera choice "Rotate" /
// "Pan" and the toolbar of view presets. It passes the view's events and its
// own keys to the view controller and turns the view's camera for the
// presets.
#pragma once

#include <QIcon>
#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "model/state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"
#include "ui/toolbar.h"
#include "view/control/view_control.h"

namespace mirvak {

class CXXX;

// The icon of a toolbar button by its key (the program's one set of toolbar
// icons, which the main window hands in).
using ToolbarIcons = std::function<QIcon(const std::string& key)>;

// The view presets: the camera turned as InitGL leaves it (X 180, then Z 180,
// no pan), then by key: "perspective" X 60, Y 33, Z -18; "top" nothing more;
// "right" Y -90, Z 90; "front" X 90. Other keys leave the camera as after
// the first step.
void ApplyViewPreset(ViewCamera& camera, const std::string& key);

class frmrenderscreen : public ui::Form {
    Q_OBJECT
public:
    frmrenderscreen(State& state, const ToolbarIcons& icons, QWidget* parent = nullptr);

    // Holds the keyboard focus far outside the window, so keys typed in the
    // view reach the window's key preview and nothing else.
    ui::TextBox* focustaker;
    ui::Frame* renderframe;
    // The OpenGL view control (ViewControl).
    ViewControl* renderscreen;
    ui::Frame* viewopframe;
    // 0 "Rotate" (selected at start), 1 "Pan"; the camera reads the choice here.
    std::array<ui::OptionButton*, 2> cameraop{};
    ui::Toolbar* viewbar;

    // Handlers.
    void Form_Activate();
    void Form_Resize();
    void cameraop_Click(int index);
    void viewbar_ButtonClick(int index);

    // The view controller that receives the view control's events (Init,
    // InitGL, Draw, the mouse events, Pick) and the window's keys; null
    // leaves them unanswered. Binding sets ControllerKeyDown/ControllerKeyUp.
    void SetController(CXXX* controller);

    // Where the window passes its keys (set by SetController).
    std::function<void(int keyCode, int shift)> ControllerKeyDown;
    std::function<void(int keyCode, int shift)> ControllerKeyUp;

private:
    State& state_;
};

}  // namespace mirvak
