// The view window "Display": the OpenGL view, the camera choice "Rotate" /
// "Pan" and the toolbar of view presets. It passes the view's events and its
// own keys to the view controller.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "model/state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"
#include "ui/toolbar.h"

namespace mirvak {

class frmrenderscreen : public ui::Form {
    Q_OBJECT
public:
    explicit frmrenderscreen(State& state, QWidget* parent = nullptr);

    // Holds the keyboard focus far outside the window, so keys typed in the
    // view reach the window's key preview and nothing else.
    ui::TextBox* focustaker;
    ui::Frame* renderframe;
    // Stands where the OpenGL view control goes.
    QWidget* renderscreen;
    ui::Frame* viewopframe;
    // 0 "Rotate" (selected at start), 1 "Pan"; the camera reads the choice here.
    std::array<ui::OptionButton*, 2> cameraop{};
    ui::Toolbar* viewbar;

    // Handlers.
    void Form_Activate();
    void Form_Resize();
    void cameraop_Click(int index);
    void viewbar_ButtonClick(int index);

    // Where the window passes its keys and the presets until the view
    // controller takes them over.
    std::function<void(int keyCode, int shift)> ControllerKeyDown;
    std::function<void(int keyCode, int shift)> ControllerKeyUp;
    std::function<void(const std::string& key)> ViewPreset;

private:
    State& state_;
};

}  // namespace mirvak
