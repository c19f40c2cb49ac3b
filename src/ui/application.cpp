#include "ui/application.h"

#include <unistd.h>

#include <QScopedValueRollback>

#include <cstring>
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
            try {
                Warn(kWantOfMemoryMessage);
                return false;
            } catch (const std::bad_alloc&) {
                // Not even the message box: the message goes where it can.
            }
        }
        [[maybe_unused]] ssize_t n = ::write(2, kWantOfMemoryMessage, std::strlen(kWantOfMemoryMessage));
        n = ::write(2, "\n", 1);
        return false;
    }
}

}  // namespace mirvak::ui
