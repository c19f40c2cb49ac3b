// Shared helpers of the window tests: under a real X server, showing,
// activating and focusing happen through the event loop, so tests wait for
// them instead of assuming them. The window tests need an X server with
// Mesa for their GL contexts (Qt's offscreen platform cannot make them):
// they run under xvfb-run, one test process to a display.
#pragma once

#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"

namespace mirvak::guitest {

// Processes events until the condition holds (at most about 2.5 s).
inline bool WaitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 500 && !condition(); ++i) {
        QApplication::processEvents();
        if (!condition()) QThread::msleep(5);
    }
    return condition();
}

// Whether a shown window is there as the user sees it: the window system
// has exposed it (having answered, before, the sizes and places it was
// given while it was being shown) and it is not smaller than its layout
// needs. A window reads as visible as soon as it is shown, before then,
// and its geometry may still change on the way (its first size, 100 x 30,
// read back). For a widget inside a window: that window.
inline bool LaidOut(const QWidget& widget) {
    const QWidget& window = *widget.window();
    const QWindow* native = window.windowHandle();
    if (!window.isVisible() || !native || !native->isExposed()) return false;
    const QSize least = window.minimumSizeHint();
    return !least.isValid() || (window.width() >= least.width() && window.height() >= least.height());
}
// Waits until a shown window is laid out, as long as WaitFor waits at the
// most.
inline bool WaitLaidOut(const QWidget& widget) { return WaitFor([&] { return LaidOut(widget); }); }

// The flash time the platform gave text cursors, as the test program's
// main read it before any test ran (start-up changes it where the view's
// context draws in software).
inline int& PlatformCursorFlashTime() {
    static int time = -1;
    return time;
}

// Shows a top-level window and waits until it is the active window.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
    return WaitFor([&] { return QApplication::activeWindow() == window; });
}

// Gives a widget of the active window the focus and waits for it.
inline bool FocusAndWait(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason) {
    widget->setFocus(reason);
    return WaitFor([&] { return widget->hasFocus(); });
}

// One key event sent to a widget, as the window system delivers it (a
// press unless `type` says otherwise).
inline void SendKey(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false,
                    QEvent::Type type = QEvent::KeyPress, const QString& text = QString()) {
    QKeyEvent event(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}
inline void PressKey(QWidget* to, int key, bool autoRepeat = false) { SendKey(to, key, Qt::NoModifier, autoRepeat); }
inline void ReleaseKey(QWidget* to, int key, bool autoRepeat = false) {
    SendKey(to, key, Qt::NoModifier, autoRepeat, QEvent::KeyRelease);
}

// Text typed into a widget as an input method hands it over: a press
// without a key code, carrying the text.
inline void TypeText(QWidget* to, const QString& text) {
    SendKey(to, 0, Qt::NoModifier, false, QEvent::KeyPress, text);
}

// A key pressed and released on a widget; the release carries releaseMods
// (a released modifier key no longer holds its own modifier on every
// platform).
inline void KeyWith(QWidget* to, int key, Qt::KeyboardModifiers mods, Qt::KeyboardModifiers releaseMods) {
    SendKey(to, key, mods);
    SendKey(to, key, releaseMods, false, QEvent::KeyRelease);
}
inline void Key(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { KeyWith(to, key, mods, mods); }

// A key pressed and let go as the window system sends it: each event to the
// widget that has the focus then (a press may move the focus, as Tab does,
// and the release goes where the focus went).
inline void KeyToFocus(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    SendKey(QApplication::focusWidget(), key, mods);
    SendKey(QApplication::focusWidget(), key, mods, false, QEvent::KeyRelease);
}
// Auto-repeats of a key held down, sent to the widget with the focus as the
// window system sends them: each a release and a press, both marked as
// repeats. pressFirst: the key's first press before them; letGo: its
// release after them.
inline void HoldKeyOnFocus(int key, int repeats, bool pressFirst, bool letGo) {
    if (pressFirst) SendKey(QApplication::focusWidget(), key);
    for (int r = 0; r < repeats; ++r) {
        SendKey(QApplication::focusWidget(), key, Qt::NoModifier, true, QEvent::KeyRelease);
        SendKey(QApplication::focusWidget(), key, Qt::NoModifier, true);
    }
    if (letGo) SendKey(QApplication::focusWidget(), key, Qt::NoModifier, false, QEvent::KeyRelease);
}

// One mouse event at a point of a widget; the button is held down except in
// a release (and in a move without a button).
inline void SendMouse(QWidget* to, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, to->mapToGlobal(at), button, held, mods);
    QApplication::sendEvent(to, &event);
}

// A click (press and release) at a point of a widget, or at its middle.
inline void ClickAt(QWidget* w, QPointF at, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = Qt::NoModifier) {
    SendMouse(w, QEvent::MouseButtonPress, at, button, mods);
    SendMouse(w, QEvent::MouseButtonRelease, at, button, mods);
}
inline void Click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    ClickAt(w, QPointF(w->width() / 2, w->height() / 2), button);
}

// The user's press and release that begin a command (a click on a menu, a
// key), as the application's last guard sees them, on a widget of their own
// that takes them and does nothing.
inline QWidget* UserInputTarget() {
    static QWidget* const target = new QWidget;
    return target;
}
inline void UserInput() { ClickAt(UserInputTarget(), QPointF(1, 1)); }

// A part of a scroll bar as its style draws it: an arrow
// (QStyle::SC_ScrollBarSubLine, SC_ScrollBarAddLine), the trough on either
// side of the thumb (SC_ScrollBarSubPage, SC_ScrollBarAddPage), the thumb
// (SC_ScrollBarSlider); ScrollBarPart: its middle.
inline QRect ScrollBarPartRect(const QScrollBar& bar, QStyle::SubControl part) {
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    option.upsideDown = bar.invertedAppearance();
    if (bar.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}
inline QPoint ScrollBarPart(const QScrollBar& bar, QStyle::SubControl part) {
    return ScrollBarPartRect(bar, part).center();
}

// The middle of a list row in its viewport, the row scrolled into view.
inline QPoint RowPoint(ui::ListBox& list, int row) {
    list.scrollTo(list.model()->index(row, 0));
    return list.visualRect(list.model()->index(row, 0)).center();
}

// A click on a row of a list, with modifiers; a double click is a click
// followed by a double-click press and a release.
inline void ClickRow(ui::ListBox& list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
                     Qt::MouseButton button = Qt::LeftButton) {
    ClickAt(list.viewport(), RowPoint(list, row), button, mods);
}
inline void DoubleClickRow(ui::ListBox& list, int row) {
    ClickRow(list, row);
    SendMouse(list.viewport(), QEvent::MouseButtonDblClick, RowPoint(list, row));
    SendMouse(list.viewport(), QEvent::MouseButtonRelease, RowPoint(list, row));
}

// A click as the window system delivers it: the widget under it, or the
// first of its parents that takes the focus by a click, given the focus
// first, as the toolkit does for a press from the window system; then the
// press and the release.
inline void SystemClickAt(QWidget* w, QPointF at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QPointF inside = at;
    for (QWidget* taker = w; taker; taker = taker->parentWidget()) {
        if (taker->isEnabled() && taker->rect().contains(inside.toPoint()) && (taker->focusPolicy() & Qt::ClickFocus)) {
            taker->setFocus(Qt::MouseFocusReason);
            break;
        }
        if (taker->isWindow()) break;
        inside += taker->pos();
    }
    ClickAt(w, at, Qt::LeftButton, mods);
}
inline void SystemClick(QWidget* w) { SystemClickAt(w, QPointF(w->width() / 2, w->height() / 2)); }
// A row of a list clicked so.
inline void SystemClickRow(ui::ListBox& list, int row) { SystemClickAt(list.viewport(), RowPoint(list, row)); }

// Processes events for about ms milliseconds.
inline void RunEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}

// A row of a combo box picked with the mouse, as the user does it: a click
// on the box opens its list, a click on the row picks it and closes the
// list. A list opened by a click takes a release within the double-click
// time after it opened as part of that click: the row is clicked again
// while the list stays open, as the user would. False when the list did not
// open or close.
inline bool PickFromList(ui::ComboBox& box, int row) {
    Click(&box);
    QAbstractItemView& list = *box.view();
    if (!WaitFor([&] { return list.isVisible(); })) return false;
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    for (int click = 0; click < 10 && list.isVisible(); ++click) {
        RunEventsFor(QApplication::doubleClickInterval() / 2);
        ClickAt(list.viewport(), list.visualRect(index).center());
    }
    return WaitFor([&] { return !list.isVisible(); });
}

// The focus to a widget, failing the test if it does not arrive.
inline void Focus(QWidget* widget) { ASSERT_TRUE(FocusAndWait(widget)); }

// A list box's row texts and check marks, in row order.
inline std::vector<std::string> Rows(const ui::ListBox& list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list.ListCount(); ++i) rows.push_back(list.List(i));
    return rows;
}
inline std::vector<bool> Checks(const ui::ListBox& list) {
    std::vector<bool> checks;
    for (int i = 0; i < list.ListCount(); ++i) checks.push_back(list.Checked(i));
    return checks;
}

// The menu item of a window by its object name; a name no item has fails
// the test.
inline QAction* MenuItem(const QWidget& window, const std::string& name) {
    QAction* item = ui::MenuItemNamed(window, name);
    if (!item) throw std::logic_error("no menu item " + name);
    return item;
}

// What a file dialog answers when the user picks the file at `path`.
inline ui::FileChoice Choice(const std::string& path) {
    return {path, std::filesystem::path(path).filename().string()};
}

}  // namespace mirvak::guitest
