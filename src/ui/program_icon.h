// The program's own icon, drawn for it and built in as a resource in several
// sizes (scripts/draw_icon.py draws them). Every window of the program shows
// it in its title bar, and the desktop shows it in its task switcher.
#pragma once

#include <QIcon>

class QWidget;

namespace mirvak::ui {

QIcon ProgramIcon();

// For the main window: makes the program's icon the application's (so every
// window and dialog shows it unless it has its own) and the window's.
void UseProgramIcon(QWidget& mainWindow);

}  // namespace mirvak::ui
