#include "ui/application.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QWidget>

#include <new>

#include "ui/dialogs.h"

namespace mirvak::ui {

namespace {

// The events being delivered, one inside another.
int depth = 0;
// A want of memory not told yet.
bool untold = false;
// While the guard's message box is up.
bool warning = false;
bool (*mendWork)(void*) = nullptr;
void* mendContext = nullptr;

// A want of memory may have met the toolkit's request for a window's
// repaint (the event it posts): the window then waits for that request,
// which never comes, and paints no more. Each window is asked again; one
// with nothing to paint paints nothing.
void AskForRepaintsAgain() {
    try {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    } catch (const std::bad_alloc&) {
        // Asked again after the next want of memory.
    }
}

void TellUntold() {
    untold = false;
    AskForRepaintsAgain();
    if (warning) {
        TellStandardError(kWantOfMemoryMessage);
        return;
    }
    // The box runs the event loop while it is up: an event that fails again
    // meanwhile (a paint, a timer) has its message written to the standard
    // error instead of a box opened inside the box, without end.
    const QScopedValueRollback hold(warning, true);
    WarnWhateverMemory({}, kWantOfMemoryMessage);
}

// The events the mending delivers (a repaint it asks for at once) come
// inside it: they neither mend again nor tell.
void Mend() {
    bool (*work)(void*) = mendWork;
    ++depth;
    try {
        if (work(mendContext) && mendWork == work) mendWork = nullptr;
    } catch (const std::bad_alloc&) {
        // Again before the next event.
    }
    --depth;
}

}  // namespace

void TellWantOfMemoryLater() noexcept { untold = true; }

void MendBeforeNextEvent(bool (*mend)(void*), void* context) noexcept {
    mendWork = mend;
    mendContext = context;
}

void ForgetMend(void* context) noexcept {
    if (mendContext == context) mendWork = nullptr;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (depth == 0 && mendWork) Mend();
    bool handled = false;
    ++depth;
    try {
        handled = QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        untold = true;
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
    if (depth == 0 && untold) TellUntold();
    return handled;
}

}  // namespace mirvak::ui
