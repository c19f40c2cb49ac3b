#include "ui/application.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <new>

#include "ui/dialogs.h"
#include "ui/event_hub.h"
#include "util/memory_room.h"

namespace mirvak::ui {

namespace {

// The events being delivered, one inside another.
int depth = 0;
// A want of memory no message has told yet.
bool untold = false;
// A want of memory was met and the windows are not shown again yet.
bool unshown = false;
// A want of memory was met since the guard last saw to one.
bool met = false;
// The last command made its change (GuardNote::ChangeMade), until the
// user's next input.
bool changeMade = false;
// The warnings told (WarningsTold) when the user's last input began the
// command under way, or when the guard last told its own.
uint64_t toldAtCommand = 0;
// Each want of memory met, counted: whether one was met while an event was
// delivered.
uint64_t wantsMet = 0;
// While the guard's message box is up.
bool warning = false;
// When the room was last read before an event (LetReserveGoWhereRoomIsShort).
std::chrono::steady_clock::time_point roomReadAt;
bool (*showWork)(void*) = nullptr;
void* showContext = nullptr;

// The input with which the user gives a command: a new command begins.
bool BeginsACommand(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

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
    const char* message = changeMade ? kWantOfMemoryAfterChangeMessage : kWantOfMemoryMessage;
    if (warning) {
        TellStandardError(message);
        return;
    }
    // One action, one message: a command that told a warning of its own (a
    // refusal, a want of memory it met itself) has said what became of it,
    // and the windows show the model again.
    if (WarningsTold() != toldAtCommand) return;
    // The box runs the event loop while it is up: an event that fails again
    // meanwhile (a paint, a timer) has its message written to the standard
    // error instead of a box opened inside the box, without end.
    const QScopedValueRollback hold(warning, true);
    // The box takes its memory from the reserve, which showing the windows
    // again may have taken back.
    ReleaseMemoryReserve();
    Warn({}, message, "Mirvak");
    // The guard's own message is none of the command's.
    toldAtCommand = WarningsTold();
}

// Once the event under way is done: the windows, their repaints, the
// message.
void AfterWantOfMemory() {
    ShowWindowsAgainNow();
    AskForRepaintsAgain();
    if (untold) TellUntold();
}

}  // namespace

void NoteToGuard(GuardNote note) noexcept {
    if (note == GuardNote::ChangeMade) {
        changeMade = true;
        return;
    }
    unshown = met = true;
    // One the command told itself leaves the guard nothing to tell.
    untold = note == GuardNote::WantOfMemoryUntold;
    ++wantsMet;
    ReleaseMemoryReserve();
}

void SetShowAgain(bool (*show)(void*), void* context) noexcept {
    showWork = show;
    showContext = context;
}

void ForgetShowAgain(void* context) noexcept {
    if (showContext != context) return;
    showWork = nullptr;
    showContext = nullptr;
}

bool ShowWindowsAgainNow() noexcept {
    if (!unshown) return true;
    bool (*work)(void*) = showWork;
    if (!work) {
        unshown = false;
        return true;
    }
    // Showing is no command: the controls it sets may run their handlers'
    // steps, which leave what the last command did as it was.
    const bool made = changeMade;
    ++depth;
    try {
        if (work(showContext)) unshown = false;
    } catch (const std::bad_alloc&) {
        // Again before the next event.
    }
    --depth;
    changeMade = made;
    return !unshown;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    SetHeapThresholds();
    HoldMemoryReserve();
    // Idle again after a command and its paints: the reserve a count let go
    // of is taken back, where the room holds it, before the next input.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                     [] { TakeReserveBackWhereRoomAllows(); });
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (depth == 0) {
        if (unshown) ShowWindowsAgainNow();
        // Before anything takes memory for the event (a press, or the
        // mouse's move over a control that repaints it): before every input,
        // and once in a burst of other events (a reading takes some 0.1 ms).
        const bool input = BeginsACommand(*event);
        const auto now = std::chrono::steady_clock::now();
        if (input || now - roomReadAt > std::chrono::milliseconds(20)) {
            roomReadAt = now;
            LetReserveGoWhereRoomIsShort();
        }
        if (input) {
            changeMade = false;
            toldAtCommand = WarningsTold();
        }
    }
    const bool press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    const uint64_t wantsBefore = wantsMet;
    QPointer<QObject> pressed;
    bool handled = false;
    ++depth;
    try {
        if (press) pressed = receiver;
        handled = QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        NoteToGuard(GuardNote::WantOfMemoryUntold);
    } catch (...) {
        --depth;
        throw;
    }
    --depth;
    // A press whose handling met a want of memory acts no further: its
    // release clicks nothing after the message.
    if (press && wantsMet != wantsBefore) EventHub::Instance().PressRanOut(pressed.data());
    if (depth == 0 && met) {
        met = false;
        AfterWantOfMemory();
    }
    return handled;
}

}  // namespace mirvak::ui
