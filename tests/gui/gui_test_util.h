// Shared helpers of the window tests: under a real X server, showing,
// activating and focusing happen through the event loop, so tests wait for
// them instead of assuming them.
#pragma once

#include <QApplication>
#include <QThread>
#include <QWidget>
#include <functional>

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

}  // namespace mirvak::guitest
