// The hourglass pointer while a command works: shown while the object
// lives; the default pointer comes back when it goes or at Release (before
// a message box), whatever way the command ends.
#pragma once

#include <QApplication>
#include <QCursor>

namespace mirvak::ui {

class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { Release(); }
    void Release() {
        if (!on_) return;
        on_ = false;
        QApplication::restoreOverrideCursor();
    }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    bool on_ = true;
};

}  // namespace mirvak::ui
