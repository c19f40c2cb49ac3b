// The program's application object: the toolkit's, with a last guard. A
// want of memory (std::bad_alloc) that a handler lets out into the event
// loop becomes a message and the program goes on, instead of ending with the
// unsaved work lost. Commands do not rely on it: those that take memory by
// the file or the model (open, the imports, save, the exports) meet a want
// of it themselves, before they change anything, with a message of their
// own; this guard is for whatever still gets past them. One box at a time:
// a want of memory while it is up goes to the standard error.
#pragma once

#include <QApplication>

namespace mirvak::ui {

// The message the guard shows.
inline constexpr const char* kWantOfMemoryMessage =
    "There is not enough memory to finish the last command.  Close other programs, then save your work.";

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;

private:
    bool warning_ = false;  // while the guard's message box is up
};

}  // namespace mirvak::ui
