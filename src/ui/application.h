// The program's application object: the toolkit's, with a last guard. A
// want of memory (std::bad_alloc) that a handler lets out into the event
// loop becomes a message and the program goes on, instead of ending with the
// unsaved work lost. Commands do not rely on it: those that take memory by
// the file or the model (open, the imports, save, the exports) meet a want
// of it themselves, before they change anything, with a message of their
// own, and the steps after a change show the model again themselves
// (EndEdit, app/gui/post_edit.h); this guard is for whatever still gets past
// them.
//
// The message opens once the event the guard delivers is done, with every
// event delivered inside it (a paint a handler asked for at once, the events
// a long command lets run): never inside a paint, where the box's own event
// loop would paint inside the paint. Several wants of memory before then are
// one message. One box at a time: a want of memory while it is up goes to
// the standard error. Before it tells, it asks every window for its repaints
// again: a want of memory inside the toolkit's own request for a repaint
// would leave that window never painting again.
#pragma once

#include <QApplication>

#include <new>

namespace mirvak::ui {

// The message the guard shows.
inline constexpr const char* kWantOfMemoryMessage =
    "There is not enough memory to finish the last command.  Close other programs, then save your work.";

// A want of memory met and passed over where no message may open (a paint
// that showed what it could, steps that showed the model again): the guard
// tells it as it tells its own, once the event under way is done. Takes no
// memory.
void TellWantOfMemoryLater() noexcept;

// Our part of a paint (a control's paintEvent, a list's rows and their
// drawing): a want of memory inside it ends it there, so that no exception
// leaves it into the toolkit's painting, which would be left half done. The
// control shows what it drew; the user is told later; the next paint draws
// again.
template <class Paint>
void PaintWhateverMemory(Paint&& paint) noexcept {
    try {
        paint();
    } catch (const std::bad_alloc&) {
        TellWantOfMemoryLater();
    }
}

// What a want of memory left undone and must be mended before anything else
// runs (windows that do not show the model): the guard calls mend(context)
// before it delivers the next event, and before every event after that
// until mend returns true. Null: nothing to mend. One at a time; its owner
// forgets it (ForgetMend) before the context goes. Takes no memory.
void MendBeforeNextEvent(bool (*mend)(void* context), void* context) noexcept;
void ForgetMend(void* context) noexcept;

class Application : public QApplication {
public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace mirvak::ui
