#include <QApplication>
#include <QDir>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

// The program's start procedure. Everything after it happens in event
// handlers on the user-interface thread.
std::unique_ptr<frmmirvak> StartUp(State& state, std::unique_ptr<CXXX>& viewController) {
    // 1. Reaching the view window's control loads the main window first: its
    //    Load runs, then it is shown maximised, which makes the first layout.
    //    The view window itself stays hidden for now.
    auto main = std::make_unique<frmmirvak>(state, QDir::currentPath().toStdString());
    main->ShowMaximised();
    ViewControl* viewControl = main->renderWindow->renderscreen;

    // 2. The view controller is created before the view control starts, so it
    //    is there when the control's set-up events arrive.
    viewController = std::make_unique<CXXX>(state, *main);

    // 3. Start the view control.
    viewControl->StartView();

    // 4. Show the main window (already visible).
    main->show();

    // 5. Show the view window where the first layout placed it.
    main->renderWindow->Show();

    // 6. The view control raises its mouse events from here on.
    viewControl->ViewSwitchD = true;

    // 7. Seed the random generator from the clock.
    std::srand(static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    return main;
}

}  // namespace mirvak

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    mirvak::State state;
    // The controller goes before the main window it is bound to.
    std::unique_ptr<mirvak::frmmirvak> window;
    std::unique_ptr<mirvak::CXXX> viewController;
    window = mirvak::StartUp(state, viewController);
    QObject::connect(window.get(), &mirvak::frmmirvak::Unloaded, &app, &QApplication::quit);
    return app.exec();
}
