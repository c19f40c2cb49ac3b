#include "app/gui/startup.h"

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "app/gui/frmmirvak.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

void StartUp(frmmirvak& main, const std::function<void()>& makeViewController) {
    main.ShowMaximised();
    ViewControl& viewControl = *main.renderWindow->renderscreen;
    if (makeViewController) makeViewController();
    viewControl.StartView();
    main.show();
    main.renderWindow->Show();
    viewControl.ViewSwitchD = true;
    std::srand(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    QApplication::setCursorFlashTime(0);
}

}  // namespace mirvak
