#include <QDir>
#include <memory>
#include <stdexcept>

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "view/gui/cxxx.h"

int main(int argc, char** argv) {
    mirvak::ui::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    mirvak::State state;
    // Reaching the view window's control loads the main window first: its
    // Load runs here. The controller goes before the main window it is bound
    // to.
    std::unique_ptr<mirvak::frmmirvak> window;
    try {
        window = std::make_unique<mirvak::frmmirvak>(state, QDir::currentPath().toStdString());
    } catch (const std::logic_error& fault) {
        // A row of the program's own tables that cannot be built (a menu
        // command's, a value box's): said, and the program does not start.
        mirvak::ui::Warn(fault.what(), "Mirvak");
        return 1;
    }
    std::unique_ptr<mirvak::CXXX> viewController;
    mirvak::StartUp(*window, [&] { viewController = std::make_unique<mirvak::CXXX>(state, *window); });
    QObject::connect(window.get(), &mirvak::frmmirvak::Unloaded, &app, &QApplication::quit);
    return app.exec();
}
