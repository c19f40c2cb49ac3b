// The program's application object: the toolkit's, with a last guard; and
// the ways the program tells the user, one for each kind:
//  - a warning now, a refusal or an error the command under way tells:
//    ui::Warn (ui/dialogs.h), with the words to fall back on where they
//    must reach the user however little memory is left;
//  - a refusal carried back by code that does not tell it itself (a core
//    function) to the caller that does: RefusalText (util/refusal.h), told
//    with ui::Warn under the command's title;
//  - a want of memory met, told after the command by the last guard:
//    ui::NoteToGuard, below;
//  - a fault the program finds in itself: ui::TellProgramFault
//    (ui/program_faults.h), for the log and the tests, not the user;
//  - what the user asked to see, a notice of what a command did, or a
//    question a command waits on: a box of its own through
//    ui::CurrentDialogs() (ui/dialogs.h). MsgBox shows the Info menu's face
//    count, the model's dimensions and an import's notice of what it passed
//    over or split, and asks about unsaved changes and a folder written
//    over; InputBox asks a mesh's new name and a new project's. A beep
//    alone (Beep) says a save or an export is done, the error check found
//    nothing, or a box's key or value was refused.
//
// The last guard: a want of memory (std::bad_alloc) that a handler lets out
// into the event loop becomes a message and the program goes on, instead
// of ending with the unsaved work lost. Commands do not rely on it: those
// that take memory by the file or the model (open, the imports, save, the
// exports) meet a want of it themselves, before they change anything, with
// a message of their own, and the steps after a change show the model again
// themselves (EndEdit, app/gui/post_edit.h); this guard is for whatever
// still gets past them, the toolkit's own code included.
#pragma once

#include <QApplication>

#include <new>

namespace mirvak::ui {

// The guard's messages: the last command did not get to its change, and
// the last command made its change (the windows then show it again).
inline constexpr const char* kWantOfMemoryMessage =
    "There is not enough memory to carry out the last command: it changed nothing.  Memory is low: close other "
    "programs, then save your work.";
inline constexpr const char* kWantOfMemoryAfterChangeMessage =
    "The last command was carried out, but memory ran short: the windows show the model again.  Memory is low: "
    "close other programs, then save your work.";

// The life of a want of memory. Whoever meets one notes it (NoteToGuard):
// the guard, of what a handler or the toolkit's code lets out; a paint that
// showed what it could (PaintWhateverMemory); the steps after a change,
// which go on (EndEdit); a command that tells it in its own message. Then:
//  - a mouse press whose handling met one acts no further: the rest of it
//    up to its release is not delivered (ui/event_hub.h), so that no click
//    follows a message that the command changed nothing;
//  - once the event the guard delivers is done, with every event delivered
//    inside it (a paint a handler asked for at once, the events a long
//    command lets run), the windows are shown again from the model (the
//    program's ShowAgain, SetShowAgain; or at once, ShowWindowsAgainNow),
//    every window is asked for its repaints again (a want of memory inside
//    the toolkit's own request for a repaint would leave that window never
//    painting again), and the user is told, once: several wants of memory
//    before then are one message. Never inside a paint, where the box's own
//    event loop would paint inside the paint; one box at a time: a want of
//    memory while it is up goes to the standard error;
//  - nothing is told when the command told it itself (WantOfMemoryTold) or
//    told a warning of its own since the user's input began it (a refusal:
//    one action, one message);
//  - the message says what became of the last command: carried out (its
//    change made, or its file written: ChangeMade) or not, in which case it
//    changed nothing (every command is whole or not at all).
// So what the user sees is what the next command acts on, even where the
// toolkit's code ran out half way (a list showing a click whose handler
// never ran).
enum class GuardNote {
    // The command under way has made its change, or written its file: a
    // want of memory met from now until the user's next input is told as
    // one after a command that was carried out. EndEdit notes it for every
    // command that ends through it; commands that change nothing of the
    // model note it themselves (an export's file written, a save, the
    // camera moved).
    ChangeMade,
    // A want of memory met and passed over where no message may open (a
    // paint that showed what it could, steps that went on): the guard shows
    // the windows again and tells it as it tells its own.
    WantOfMemoryUntold,
    // A want of memory that the command tells in its own message: the
    // windows are shown again and asked for their repaints as after any,
    // and the guard says nothing more.
    WantOfMemoryTold,
};

// Takes no memory. A want of memory noted lets go of the program's reserve
// (util/memory_room.h) at once: the message and the windows shown again
// take their memory from it.
void NoteToGuard(GuardNote note) noexcept;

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
        NoteToGuard(GuardNote::WantOfMemoryUntold);
    }
}

// The program's showing of every window from its model, which the guard
// runs after a want of memory: true when it showed them all. One at a time;
// its owner forgets it (ForgetShowAgain) before the context goes.
void SetShowAgain(bool (*show)(void* context), void* context) noexcept;
void ForgetShowAgain(void* context) noexcept;

// After a want of memory, the windows shown again at once (ShowAgain; a
// handler's steps that must leave them right before they return): true
// when they were. When that too finds no memory, they are shown again
// before every event the guard delivers until there is memory for it. The
// events it delivers meanwhile neither show again nor tell. Needs a want of
// memory noted first (NoteToGuard).
bool ShowWindowsAgainNow() noexcept;

class Application : public QApplication {
public:
    // Sets the heap's thresholds (SetHeapThresholds) and takes the program's
    // memory reserve (HoldMemoryReserve, util/memory_room.h), which a want
    // of memory met lets go of; it is let go of as input arrives where the
    // room is short (LetReserveGoWhereRoomIsShort) and taken back as the
    // program goes idle where the room allows (TakeReserveBackWhereRoomAllows).
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace mirvak::ui
