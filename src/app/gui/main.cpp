#include <QApplication>
#include <QDir>

#include "app/gui/frmmirvak.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    mirvak::State state;
    std::string start = QDir::currentPath().toStdString();
    mirvak::frmmirvak window(state, start);
    window.show();
    return app.exec();
}
