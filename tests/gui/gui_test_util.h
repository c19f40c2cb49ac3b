// Shared helpers of the window tests: under a real X server, showing,
// activating and focusing happen through the event loop, so tests wait for
// them instead of assuming them.
#pragma once

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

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

}  // namespace mirvak::guitest
