// The frame shared by the six tool windows at the left of the main window:
// child windows without caption text and without a maximise button, with key
// preview on. Each window gives its values (its key for ToolWindow, its own
// panel-toolbar button, which panel buttons it shows) and the frame does the
// rest:
//  - Activate sets the modes of the window in front (ActivateModes:
//    propbar's six tool-window buttons released but the window's own,
//    State::ToolWindow, the four panel buttons shown or hidden) and runs the
//    Activated hook; the window's propbar button shows it with the same
//    modes (ShowActive) and ends the click itself;
//  - the form's KeyDown adds 1 to State::KeyRepeatCount, its KeyUp sets it to
//    0 (not for windows that do not count keys); an auto-repeat release is no
//    KeyUp;
//  - the close box hides the window (ui::Form never destroys it);
//  - Resize fits the content frame to the client area, only while
//    State::LayoutState is 2.
#pragma once

#include <QFont>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/gui/value_box.h"
#include "model/state.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/text_box.h"
#include "ui/toolbar.h"

namespace mirvak {

class ToolWindowForm : public ui::Form {
public:
    struct Values {
        ToolWindowValue toolWindow;          // the ToolWindow value, e.g. kGeometryTool
        int ownButton = 0;                   // propbar button pressed on Activate (propbar_index::Geometry ...)
        std::array<bool, 4> panelButtons{};  // shown state of propbar_index::SubGeometry, SubTexture,
                                             // SubTransparency, SubIllumination
        bool countKeys = true;               // KeyDown/KeyUp count KeyRepeatCount
    };

    ToolWindowForm(State& state, Values values, QWidget* parent = nullptr);

    State& state;

    // Set by the main window: its panel toolbar, and the end of Activate
    // (the post-edit steps of a mode change: the scene rebuilt), which a
    // window brought in front by ShowActive leaves to its caller. Either may
    // stay unset; the steps that need it are then skipped.
    ui::Toolbar* propbar = nullptr;
    std::function<void()> Activated;

    const Values& ToolValues() const { return values_; }

    // The modes of this window being the one in front: propbar's six
    // tool-window buttons released and its own pressed, State::ToolWindow,
    // the four panel buttons shown as the window shows them.
    void ActivateModes();
    // The window in front as its propbar button brings it: ActivateModes,
    // then shown, raised, active with the focus, restored from minimised or
    // maximised. The Activate this raises runs no Activated hook: the caller
    // ends the mode change once.
    void ShowActive();

    // The window's handlers (connected to the form's events).
    void Form_Activate();
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);
    void Form_Resize();

    // The window's value boxes, each made from its row (app/gui/value_box.h)
    // on the panel `parent`: placed, named, coloured, with its tool tip,
    // locked when it only shows its value, enabled as the row says and shown
    // at its levels; the form's member is set when the row names one. The
    // window keeps the rows with their boxes, in the order made: the main
    // window binds them, the refreshers fill them, SetLevelShown shows them.
    ui::TextBox* AddValueBox(QWidget* parent, ValueBoxRow row);
    const std::vector<ValueBoxRow>& ValueBoxes() const { return valueBoxes_; }
    // The value box of that object name; null when the window has none.
    ui::TextBox* ValueBox(std::string_view name) const;

    // Controls shown at one selection level only (the geometry window's mesh,
    // face and vertex sets; a value box by its row). SetLevelShown shows or
    // hides the controls of one level, in the order they were added.
    void ShowAtLevel(QWidget* control, ShownAt level);
    void SetLevelShown(ShownAt level, bool shown);
    const std::vector<std::pair<QWidget*, ShownAt>>& LevelControls() const { return levelControls_; }

protected:
    // The start of every window's constructor: the form named formName and
    // placed at its design place with its design size (in twips), and the
    // frame that holds every control and that Resize fits to the window,
    // named frameName, at the form's top left in 6735 x 9015, with the
    // caption on its border (none when empty).
    ui::Frame* MakeContentFrame(const char* formName, int width, int height, const char* frameName,
                                const std::string& caption = "");

private:
    Values values_;
    ui::Frame* contentFrame_ = nullptr;
    bool holdActivated_ = false;  // while ShowActive runs
    std::vector<ValueBoxRow> valueBoxes_;
    std::vector<std::pair<QWidget*, ShownAt>> levelControls_;
};

// Helpers the tool windows use to build their controls in their design state.
namespace toolwin {

// The windows' font: the platform's own family at the classic 8.25 points,
// so that captions fit the controls' design sizes.
QFont DialogFont(const QFont& base);

// Places a control in twips inside its parent and sets its tool tip (none
// when empty).
void Place(QWidget* control, int left, int top, int width, int height, const std::string& toolTip = "");

// A text box at the given place with tool tip and VB back colour (-1: the
// default), enabled or disabled.
ui::TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, const std::string& toolTip,
                         int backColour, bool enabled);

// A command button at the given place, enabled or disabled, shown or hidden.
ui::CommandButton* MakeButton(QWidget* parent, const std::string& caption, int left, int top, int width, int height,
                              bool enabled, bool visible = true);

}  // namespace toolwin

}  // namespace mirvak
