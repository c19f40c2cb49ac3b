#include "app/gui/frmmirvak.h"

namespace mirvak {

frmmirvak::frmmirvak(State& state, const std::string& startFolder, QWidget* parent)
    : QMainWindow(parent), state_(state) {
    ApplyStartValues(state_, startFolder);
    setWindowTitle(QStringLiteral("Mirvak v1.1 <none>"));
    resize(1024, 768);
}

}  // namespace mirvak
