// The application-wide event filter behind the forms' key preview, the
// Validate of text boxes and combo boxes (and the press not delivered that
// moved the focus out of one that refused; the rest of a press whose
// handling ran out of memory), the forms' Activate/Deactivate and the
// coalescing of a held key's auto-repeats. Internal to ui/.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "ui/form.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace mirvak::ui {

class EventHub : public QObject {
public:
    // The one hub; installs its filter on the application on first use.
    static EventHub& Instance();

    // A control with a Validate (text box, combo box) got the focus, after
    // its own handling of the event: runs gotFocus when the focus came from
    // another control of the program (not back from a popup or the menu
    // bar, not from another window), and the control still has it.
    void FocusEntered(QWidget* control, const QFocusEvent* event, const std::function<void()>& gotFocus);
    // Such a control lost the focus, after its own handling of the event: a
    // move that may validate it is remembered until the next FocusIn of the
    // same event (dropped otherwise), then lostFocus runs.
    void FocusLeft(QWidget* control, const QFocusEvent* event, const std::function<void()>& lostFocus);

    // A Validate that refuses (returns false: the value it applies was
    // refused, and the user told why) lets the focus move on as any other
    // (the control taking it gets it, with its GotFocus), but when a mouse
    // press moved it, that press is not delivered, nor anything of it up to
    // its release (a message the Validate opened may have taken the release;
    // then the next press is the user's next click, and is delivered): the
    // user sees one warning, and the click acts no further. The toolkit
    // gives a press from the window system the focus before it delivers it,
    // so the filter below takes it; a control that takes the focus itself as
    // it handles a press (one sent by code) asks here, after it took the
    // focus, whether to go on with the press: true when the press is refused
    // so.
    bool PressRefused();
    // A mouse press whose handling met a want of memory (the last guard
    // tells that the command changed nothing, or what it did): nothing more
    // of it up to its release is delivered, as of a press refused above, so
    // that its release makes no click after that message; a button it held
    // down goes up. So too for a press a message took (a list's double click
    // after a click that told a warning, ListBox).
    void PressRanOut(QObject* receiver);

    // A form became the active window of the program.
    void FormActivated(Form* form);
    // A form going away: it stops being the active one without handlers.
    void Forget(Form* form) {
        if (lastActive_ == form) lastActive_.clear();
    }
    Form* LastActiveForm() const { return lastActive_.data(); }

    // A held key's auto-repeats that waited in the queue while a handler
    // ran are passed over (see Stale): how long an auto-repeat may have
    // waited and still count.
    static constexpr int64_t kStaleMilliseconds = 50;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventHub();
    void Remember(QWidget* control);
    // A top-level window of the program is being activated (its
    // WindowActivate, before the toolkit gives the focus back inside it).
    // The toolkit gives the focus back to the widget of the window that had
    // it last, or, when that widget is hidden or disabled by now, to the
    // next one of the window's tab order, which may be in another child
    // window of the main window: the focus entering a child window makes it
    // the active one, with its Activate. So when the form active last is a
    // child of that window and shown, the focus goes into it first, and
    // it stays the active form: a modal dialog closing, or a return from
    // another application, changes no form's activation.
    void KeepActiveForm(QWidget* window);
    // Whether a key press is an auto-repeat of the held key that was made
    // while the program was busy: it waited in the queue longer than
    // kStaleMilliseconds. The auto-repeats of a key come as fast as the
    // system repeats it; when a handler takes longer (a step on a large
    // model), they pile up behind it and would run on, step after step,
    // long after the key was released. Passed over, they leave at most one
    // step after the release, and every step that runs still shows. How
    // long an event waited: the time now minus its timestamp (the window
    // system's clock), less the least such difference seen during this hold
    // of the key (the time the events take to arrive, and the offset of
    // the two clocks). Presses without a timestamp always count.
    bool Stale(const QKeyEvent& key);
    // The press that is moving the focus, whose Validate refused, is not
    // to be delivered (see PressRefused).
    void RefusePress();
    // Whether a mouse event is part of the press refused (swallowed).
    bool TakesRefusedPress(QEvent::Type type, const QMouseEvent& mouse);
    QPointer<QWidget> pendingValidate_;
    QPointer<Form> lastActive_;
    bool inValidate_ = false;
    int focusSerial_ = 0;
    // The press that moved the focus out of a control whose Validate
    // refused: still to be delivered (or being delivered to a control that
    // asks, PressRefused), then its events up to its release (those of a
    // press that ran out of memory, PressRanOut).
    enum class RefusedPress { None, ToCome, UntilRelease };
    RefusedPress refusedPress_ = RefusedPress::None;
    int pressSerial_ = 0;

    QElapsedTimer clock_;
    int heldKey_ = 0;      // the key held, 0 for none
    int64_t arrival_ = 0;  // the least (now - timestamp) of its presses
};

}  // namespace mirvak::ui
