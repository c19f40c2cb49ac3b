// The application-wide event filter behind the forms' key preview, the
// Validate of text boxes and combo boxes and the forms' Activate/Deactivate.
// Internal to ui/.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

#include "ui/form.h"

class QFocusEvent;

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
    bool InValidate() const { return inValidate_; }

    // A form became the active window of the program.
    void FormActivated(Form* form);
    // A form going away: it stops being the active one without handlers.
    void Forget(Form* form) {
        if (lastActive_ == form) lastActive_.clear();
    }
    Form* LastActiveForm() const { return lastActive_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventHub() = default;
    void Remember(QWidget* control);
    QPointer<QWidget> pendingValidate_;
    QPointer<Form> lastActive_;
    bool inValidate_ = false;
    int focusSerial_ = 0;
};

}  // namespace mirvak::ui
