#include "ui/program_icon.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace mirvak::ui {

QIcon ProgramIcon() {
    // One picture per size, so that small sizes stay sharp.
    QIcon icon;
    const QDir folder(QStringLiteral(":/mirvak/icons"));
    for (const QString& name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

void UseProgramIcon(QWidget& mainWindow) {
    const QIcon icon = ProgramIcon();
    QApplication::setWindowIcon(icon);
    mainWindow.setWindowIcon(icon);
}

}  // namespace mirvak::ui
