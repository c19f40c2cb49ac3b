/*
 * Implements the frame every tool window shares. The constructor routes the form's Activate,
 * KeyDown, KeyUp and Resize events to member handlers. MakeContentFrame creates the frame that
 * Form_Resize later fits to the client area. ActivateModes is the common step of ShowActive and
 * Form_Activate, and the holdActivated_ flag keeps ShowActive from running the Activated hook.
 * Value boxes and level controls are kept in insertion order and looked up by name or by level,
 * while the toolwin helpers place and build controls in twips.
 */
#include "app/gui/tool_window.h"

#include <QScopedValueRollback>
#include <QString>
#include <utility>

#include "app/gui/toolbars.h"
#include "ui/units.h"

namespace mirvak {

ToolWindowForm::ToolWindowForm(State& state, Values values, QWidget* parent)
    : ui::Form(parent), state(state), values_(std::move(values)) {
    SetCaption("");
    SetMaxButton(false);
    SetKeyPreview(true);
    setFont(toolwin::DialogFont(font()));
    // Each event member gets a lambda that forwards to the matching handler on this form.
    Activate = [this] { Form_Activate(); };
    KeyDown = [this](int keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    KeyUp = [this](int keyCode, int shift) { Form_KeyUp(keyCode, shift); };
    Resize = [this] { Form_Resize(); };
}

ui::Frame* ToolWindowForm::MakeContentFrame(const char* formName, int width, int height, const char* frameName,
                                            const std::string& caption) {
    setObjectName(QString::fromLatin1(formName));
    Move(60, 345, width, height);
    contentFrame_ = new ui::Frame(this, caption);
    contentFrame_->setObjectName(QString::fromLatin1(frameName));
    toolwin::Place(contentFrame_, 0, 0, 6735, 9015);
    return contentFrame_;
}

void ToolWindowForm::ActivateModes() {
    if (propbar != nullptr) {
        // Buttons 1 to 6 (Geometry to EngineGlow) are released before the own button is pressed.
        // Because ownButton lies in that range, reversing the order would release it again.
        for (int i = propbar_index::Geometry; i <= propbar_index::EngineGlow; ++i) propbar->SetValue(i, false);
        propbar->SetValue(values_.ownButton, true);
    }
    // State::ToolWindow is set even when no propbar is attached, so the mode changes without a
    // toolbar.
    state.ToolWindow = values_.toolWindow;
    if (propbar != nullptr) {
        // panelButtons[i] maps to button SubGeometry + i: index 0 is button 9 and index 3 is
        // button 12 (SubIllumination).
        for (int i = 0; i < 4; ++i) propbar->SetButtonVisible(propbar_index::SubGeometry + i, values_.panelButtons[i]);
    }
}

void ToolWindowForm::ShowActive() {
    // holdActivated_ is set for this scope and restored on exit, even on an exception. Any
    // Activate that runs before ShowActive returns skips the hook.
    const QScopedValueRollback hold(holdActivated_, true);
    ActivateModes();
    Show();
    BringToFront();
    SetFocus();
    RestoreNormal();
}

void ToolWindowForm::Form_Activate() {
    // The window of the tool in front activated again (after the view's)
    // shows nothing new.
    const ToolWindowValue before = state.ToolWindow;
    ActivateModes();
    // The hook runs only when it is set, not held, and ActivateModes really changed
    // State::ToolWindow. Reactivating the window already in front leaves the value equal to
    // before, so nothing runs.
    if (Activated && !holdActivated_ && state.ToolWindow != before) Activated();
}

void ToolWindowForm::Form_KeyDown(int /*keyCode*/, int /*shift*/) {
    // Every KeyDown adds one, so holding a key counts each repeated press.
    if (values_.countKeys) state.KeyRepeatCount = state.KeyRepeatCount + 1;
}

void ToolWindowForm::Form_KeyUp(int /*keyCode*/, int /*shift*/) {
    if (values_.countKeys) state.KeyRepeatCount = 0;
}

void ToolWindowForm::Form_Resize() {
    // Nothing is fitted unless LayoutState is 2 and MakeContentFrame has already created the
    // frame.
    if (state.LayoutState != 2 || contentFrame_ == nullptr) return;
    const int w = ScaleWidth();
    const int h = ScaleHeight();
    ui::Frame* f = contentFrame_;
    const int left = ui::LeftTwips(f);
    const int top = ui::TopTwips(f);
    // The frame is first grown and then shrunk one side at a time, so the last call always differs
    // from the one before. For example, with w=5000 and h=8000 the sizes go 5100 by the old
    // height, then 5100x8100, then 5000x8100, then 5000x8000.
    ui::SetBoundsTwips(f, left, top, w + 100, ui::HeightTwips(f));
    ui::SetBoundsTwips(f, left, top, w + 100, h + 100);
    ui::SetBoundsTwips(f, left, top, w, h + 100);
    ui::SetBoundsTwips(f, left, top, w, h);
}

ui::TextBox* ToolWindowForm::AddValueBox(QWidget* parent, ValueBoxRow row) {
    ui::TextBox* box = toolwin::MakeTextBox(parent, row.At.Left, row.At.Top, row.At.Width, row.At.Height, row.ToolTip,
                                            row.BackColour, row.EnabledAtStart);
    box->setObjectName(QString::fromStdString(row.Name));
    // A row with no Apply becomes a locked, display-only box.
    if (!row.Apply) box->SetLocked(true);
    if (row.Member) *row.Member = box;
    // Only rows with a specific level are registered, so SetLevelShown never touches boxes shown
    // at every level.
    if (row.Levels != ShownAt::EveryLevel) ShowAtLevel(box, row.Levels);
    // Box is stored before the row is moved, so the kept row carries its box.
    row.Box = box;
    valueBoxes_.push_back(std::move(row));
    return box;
}

// The search is linear and returns the first match, so with duplicate names the box made first
// wins.
ui::TextBox* ToolWindowForm::ValueBox(std::string_view name) const {
    for (const ValueBoxRow& row : valueBoxes_)
        if (row.Name == name) return row.Box;
    return nullptr;
}

// Entries are not deduplicated: a control added twice is toggled twice.
void ToolWindowForm::ShowAtLevel(QWidget* control, ShownAt level) { levelControls_.emplace_back(control, level); }

void ToolWindowForm::SetLevelShown(ShownAt level, bool shown) {
    // Only controls of the given level change; controls of other levels keep their visibility.
    for (const auto& [control, at] : levelControls_)
        if (at == level) control->setVisible(shown);
}

namespace toolwin {

QFont DialogFont(const QFont& base) {
    QFont font = base;
    // Only the size changes; the family and other attributes of base are kept.
    font.setPointSizeF(8.25);
    return font;
}

void Place(QWidget* control, int left, int top, int width, int height, const std::string& toolTip) {
    ui::SetBoundsTwips(control, left, top, width, height);
    // An empty tool tip leaves any existing tool tip in place rather than clearing it.
    if (!toolTip.empty()) control->setToolTip(QString::fromStdString(toolTip));
}

ui::TextBox* MakeTextBox(QWidget* parent, int left, int top, int width, int height, const std::string& toolTip,
                         int backColour, bool enabled) {
    auto* box = new ui::TextBox(parent);
    Place(box, left, top, width, height, toolTip);
    // Any negative colour keeps the default background, not only -1.
    if (backColour >= 0) ui::SetBackColor(box, backColour);
    box->setEnabled(enabled);
    return box;
}

ui::CommandButton* MakeButton(QWidget* parent, const std::string& caption, int left, int top, int width, int height,
                              bool enabled, bool visible) {
    auto* button = new ui::CommandButton(parent, caption);
    Place(button, left, top, width, height);
    button->setEnabled(enabled);
    button->setVisible(visible);
    return button;
}

}  // namespace toolwin

}  // namespace mirvak
