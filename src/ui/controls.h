// The small VB-style controls: label, command button, check box, option
// button, frame, horizontal scroll bar, up-down buttons, progress bar, combo
// box. Code that sets a value runs no handler (the scroll bar's Change is the
// one exception); the handlers answer the user.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/units.h"

class QAction;
class QMenu;
class QToolButton;

namespace mirvak::ui {

// A caption shows its text as plain text, whatever markup it holds.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetAlignment(int vbAlignment);  // 0 left, 1 right, 2 centre
    // On: a caption wider than the label shows with its middle left out
    // ("...") and its start and end whole, as wide as the label; Caption
    // stays the whole text.
    void SetElideMiddle(bool on);
    // The text as the label draws it at its present width.
    std::string ShownText() const;
    std::function<void()> Click;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString Shown() const;
    bool elideMiddle_ = false;
};

// A variable of a control set to a value for a scope and back to the value
// it had however the scope ends, an exception included (a want of memory in
// the toolkit's handling of an event), as QScopedValueRollback does; not
// set back once the control is gone (a handler run inside the scope may
// destroy it). owner is the caller's guard of the control, made before.
template <class Owner, class T>
class RollbackUnlessGone {
public:
    RollbackUnlessGone(const QPointer<Owner>& owner, T& variable, T value)
        : owner_(owner), variable_(variable), old_(std::exchange(variable, std::move(value))) {}
    ~RollbackUnlessGone() {
        if (owner_) variable_ = std::move(old_);
    }
    RollbackUnlessGone(const RollbackUnlessGone&) = delete;
    RollbackUnlessGone& operator=(const RollbackUnlessGone&) = delete;

private:
    const QPointer<Owner>& owner_;
    T& variable_;
    T old_;
};

// The mouse events of a button (command button, check box, option button):
// MouseDown before the toolkit handles the press, MouseUp after it handled
// the release; nothing more once a handler has destroyed the control.
// KeyClick is the keyboard's click where a mouse click raises MouseUp: Space
// on the button, an arrow key choosing the next option of a group (the
// toolkit clicks that option), or the caption's access key, after the
// toolkit changed the button. A handler of MouseUp that changes what the
// button shows is bound to both (OnMouseUpOrKey), so that the keyboard does
// what the mouse does; code setting a value raises neither.
template <class Button>
class MouseRaising : public Button {
public:
    explicit MouseRaising(QWidget* parent = nullptr) : Button(parent) {
        QObject::connect(this, &QAbstractButton::clicked, this, [this] {
            if (!mouseReleasing_ && KeyClick) KeyClick();
        });
    }
    MouseHandler MouseDown;
    MouseHandler MouseUp;
    std::function<void()> KeyClick;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QPointer<QWidget> self = this;
        RaiseMouse(MouseDown, event);
        if (self) Button::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPointer<QWidget> self = this;
        {
            // The click the toolkit raises inside the release is the
            // mouse's. However the release ends (a want of memory inside
            // the toolkit's handling of it), the keyboard's clicks after it
            // are the keyboard's again.
            const RollbackUnlessGone releasing(self, mouseReleasing_, true);
            Button::mouseReleaseEvent(event);
        }
        if (self) RaiseMouse(MouseUp, event);
    }

private:
    bool mouseReleasing_ = false;
};

// Binds handler to the button's MouseUp (any mouse button released over it)
// and to its KeyClick: the mouse and the keyboard run it alike, once a
// click.
template <class Button>
void OnMouseUpOrKey(MouseRaising<Button>& button, const std::function<void()>& handler) {
    button.MouseUp = [handler](int, int, float, float) { handler(); };
    button.KeyClick = handler;
}

class CommandButton : public MouseRaising<QPushButton> {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    void SetPicture(const QImage& picture);  // a picture button
    std::function<void()> Click;             // the user pressed the button (mouse or keyboard)
};

class CheckBox : public MouseRaising<QCheckBox> {
    Q_OBJECT
public:
    explicit CheckBox(QWidget* parent = nullptr, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int Value() const;            // 0 unchecked, 1 checked
    void SetValue(int value);     // runs no handler
    std::function<void()> Click;  // after the user toggled the box (mouse release or Space)
};

// Option buttons with the same parent form one group.
class OptionButton : public MouseRaising<QRadioButton> {
    Q_OBJECT
public:
    explicit OptionButton(QWidget* parent = nullptr, const std::string& caption = "");
    std::string Caption() const;
    void SetCaption(const std::string& caption);
    bool Value() const { return isChecked(); }
    // true clears the other options of the group; runs no handler.
    void SetValue(bool value);
    std::function<void()> Click;  // the user chose this option (it was not chosen before)
    // MouseUp: any mouse button released over the option.

protected:
    // A click on the chosen option leaves it chosen. (Qt's own would clear
    // it when an option inside a frame on the same parent is chosen: its
    // group of options takes those in too.)
    void nextCheckState() override;

private:
    bool codeSetting_ = false;
    // The user chose the option: its click raises Click.
    bool userChose_ = false;
};

// A plain container of controls; with a caption it draws a titled border.
// Frames that lie over each other switch panels with BringToFront.
class Frame : public QFrame {
    Q_OBJECT
public:
    explicit Frame(QWidget* parent = nullptr, const std::string& caption = "");
    std::string Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    void SetBorder(bool border);
    // In front of the other frames of its parent, and Tab walks its controls
    // again; Tab passes over the controls of the frames it covers wholly,
    // which the user cannot see (they stay shown and enabled, and keep the
    // focus given them by code). Brought to the front once its controls are
    // made.
    void BringToFront();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Tab passes over the controls inside or walks them again.
    void SetReachedByTab(bool reached);

    std::string caption_;
    bool border_ = false;
    // The controls inside whose Tab this frame took away while covered, with
    // the focus they took before.
    std::vector<std::pair<QPointer<QWidget>, Qt::FocusPolicy>> tabTaken_;
};

// A horizontal scroll bar. It takes the focus by a click and by Tab, as
// the other controls of a form do (the toolkit's scroll bars take none), and
// then the keys move it; with the focus, its thumb shows a dotted focus
// rectangle, however the focus came.
class HScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HScrollBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    // Setting the range moves a value outside it to the nearest end and then
    // runs Change.
    void SetMin(int value);
    void SetMax(int value);
    int Value() const { return value_; }
    // A value outside Min..Max is refused (returns false, nothing changes).
    // A different value runs Change; the same value runs nothing.
    bool SetValue(int value);
    // Code setting a different value, an arrow or page click of the user
    // (and each repeat while the arrow or the trough is held down), an
    // arrow, page, Home or End key (and each auto-repeat while it is held),
    // and the release after a drag of the thumb (one Change per drag). A
    // warning told since the press or the key began the gesture (a want of
    // memory the last guard tells, a handler's message) ends it as
    // TakeBackUserMove does, before the move's Change: one gesture, one
    // warning.
    std::function<void()> Change;
    // While the Change of a move of the user's runs: the bar back where it
    // stood before that move, running no Change (what a handler that refuses
    // the move does; it takes no memory), and the gesture that made the move
    // makes no more: an arrow or the trough held down repeats no more (the
    // bar takes it as let go: a message the handler opens while the button
    // is down takes the release), and a key held down moves the bar no more
    // until it is let go and pressed again. Nothing at any other time.
    void TakeBackUserMove();

protected:
    // The Left and Right keys move the bar as its left and right arrow
    // buttons do (the toolkit's horizontal scroll bar takes them the other
    // way round); the other keys as the toolkit takes them.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // A press gives the bar the focus before it moves it (one sent by code
    // as one from the window system, which the toolkit gives it first); a
    // press that moved the focus out of a box whose Validate refused moves
    // nothing.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A turn of the wheel is a gesture of its own: what a gesture before it
    // told (a message that took its release) ends nothing of it.
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Moved(int value, bool byUser);
    int value_ = 0;
    bool codeSetting_ = false;
    // The warnings told when the press or the key that makes the gesture
    // under way began (none: no gesture).
    std::optional<uint64_t> toldAtGesture_;
    // The value before the user's move whose Change runs.
    std::optional<int> beforeUserMove_;
    // The key whose press is being taken (0: none), and the key held down
    // whose move was taken back, whose auto-repeats are passed over until it
    // is let go (0: none).
    int keyMoving_ = 0;
    int keyTakenBack_ = 0;
};

// Two arrow buttons, up over down, each repeating its click while held
// down (by the mouse, or by Space: Tab reaches each, a click gives neither
// the focus). A warning told after a button went down (a handler's
// refusal, a want of memory) ends the press: the click under way and those
// after it run nothing, and the button is let go as a release lets go of it
// (the message takes the release of a button held down, and its repeats
// would go on under it and after): one press, one warning.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    std::function<void()> UpClick;
    std::function<void()> DownClick;
    QToolButton* UpButton() const { return up_; }
    QToolButton* DownButton() const { return down_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

class ProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    void SetMin(int value) { setMinimum(value); }
    void SetMax(int value) { setMaximum(value); }
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
};

// A drop-down list (no typing unless made editable). ListIndex -1: no row.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    // editable: a text field over the list. Text typed into the field stays
    // there but picks no row: only a row chosen from the list (or set by
    // code) is the current row.
    explicit ComboBox(QWidget* parent = nullptr, bool editable = false);
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int index);  // -1 shows no row; runs no handler
    int ListCount() const { return count(); }
    void AddItem(const std::string& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    std::string List(int index) const;
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t value);
    // The shown text (the current row's, or what was typed into an editable one).
    std::string Text() const;
    void SetText(const std::string& text);  // editable: sets the field; else selects the matching row or none
    std::function<void()> Click;            // the user chose a row from the list
    // The user picked a row in the opened list (a click on it, or Enter
    // there), after Click. The keys and the wheel on the closed box, which
    // move its row, raise Click alone.
    std::function<void()> ListPick;
    std::function<void(int keyCode, int shift)> KeyDown;
    // As the text box's: GotFocus when the focus comes from another control
    // of the program (not back from the box's own list), Validate when the
    // focus moves from the box to another control of the same form, before
    // that control's GotFocus (opening the box's list is no such move);
    // false as the text box's: the focus moves on, and the press that moved
    // it does nothing.
    std::function<void()> GotFocus;
    std::function<bool()> Validate;

    void showPopup() override;
    void hidePopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The list is open, or was closed by the event being handled: the pick
    // of a row closes the list before it raises the choice.
    bool listOpen_ = false;
    int listOpenings_ = 0;
};

// A menu item appended to menu, with its caption, its object name (by which
// code and tests find it) and its enabled state.
QAction* AddMenuItem(QMenu* menu, const char* caption, const char* name, bool enabled = true);
// The menu item of window with that object name, or null.
QAction* MenuItemNamed(const QWidget& window, const std::string& name);

}  // namespace mirvak::ui
