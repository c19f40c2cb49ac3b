#include "ui/application.h"

#include <unistd.h>

#include <cstring>
#include <new>

#include "ui/dialogs.h"

namespace mirvak::ui {

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        try {
            Warn(kWantOfMemoryMessage);
        } catch (const std::bad_alloc&) {
            // Not even the message box: the message goes where it can.
            [[maybe_unused]] ssize_t n = ::write(2, kWantOfMemoryMessage, std::strlen(kWantOfMemoryMessage));
            n = ::write(2, "\n", 1);
        }
        return false;
    }
}

}  // namespace mirvak::ui
