#include "app/gui/startup.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "app/gui/frmmirvak.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

// The flash time the platform gives text cursors, read when the cursors were
// first made steady; none while they never were.
std::optional<int> platformCursorFlashTime;

// Keeps the text cursors lit (steady) or gives them the platform's flash
// time back; a program whose view never drew in software leaves it as the
// platform set it.
void KeepTextCursorsSteady(bool steady) {
    if (steady) {
        if (!platformCursorFlashTime) platformCursorFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    } else if (platformCursorFlashTime) {
        QApplication::setCursorFlashTime(*platformCursorFlashTime);
    }
}

}  // namespace

void StartUp(frmmirvak& main, const std::function<void()>& makeViewController) {
    main.ShowMaximised();
    ViewControl& viewControl = *main.renderWindow->renderscreen;
    if (makeViewController) makeViewController();
    viewControl.RendererKnown = [&viewControl] { KeepTextCursorsSteady(viewControl.SoftwareRenderer()); };
    // (A context made before start-up, which the program makes none of, is
    // told of at once.)
    if (viewControl.ContextSerial() != 0) viewControl.RendererKnown();
    viewControl.StartView();
    main.show();
    main.renderWindow->Show();
    viewControl.ViewSwitchD = true;
    std::srand(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace mirvak
