#include <QDir>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "app/gui/startup.h"
#include "ui/application.h"
#include "view/gui/cxxx.h"

int main(int argc, char** argv) {
    mirvak::ui::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    mirvak::State state;
    // Reaching the view window's control loads the main window first: its
    // Load runs here. The controller goes before the main window it is bound
    // to.
    auto window = std::make_unique<mirvak::frmmirvak>(state, QDir::currentPath().toStdString());
    std::unique_ptr<mirvak::CXXX> viewController;
    mirvak::StartUp(*window, [&] { viewController = std::make_unique<mirvak::CXXX>(state, *window); });
    QObject::connect(window.get(), &mirvak::frmmirvak::Unloaded, &app, &QApplication::quit);
    return app.exec();
}
