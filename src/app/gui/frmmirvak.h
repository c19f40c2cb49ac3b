// The main window. For now a plain frame with the caption; menus, toolbars
// and the tool windows come with the application shell.
#pragma once

#include <QMainWindow>
#include <string>

#include "model/state.h"

namespace mirvak {

class frmmirvak : public QMainWindow {
    Q_OBJECT
public:
    frmmirvak(State& state, const std::string& startFolder, QWidget* parent = nullptr);

private:
    State& state_;
};

}  // namespace mirvak
