#include "ui/application.h"

#include <QScopedValueRollback>

#include <new>

#include "ui/dialogs.h"

namespace mirvak::ui {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The box runs the event loop while it is up: an event that fails
        // again meanwhile (a paint, a timer) has its message written to the
        // standard error instead of a box opened inside the box, without end.
        if (!warning_) {
            const QScopedValueRollback hold(warning_, true);
            WarnWhateverMemory({}, kWantOfMemoryMessage);
        } else {
            TellStandardError(kWantOfMemoryMessage);
        }
        return false;
    }
}

}  // namespace mirvak::ui
