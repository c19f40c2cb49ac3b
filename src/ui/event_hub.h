// The application-wide event filter behind the forms' key preview, the text
// boxes' Validate and the forms' Activate/Deactivate. Internal to ui/.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/form.h"
#include "ui/text_box.h"

namespace mirvak::ui {

class EventHub : public QObject {
public:
    // The one hub; installs its filter on the application on first use.
    static EventHub& Instance();

    // A text box lost the focus in a way that may validate it: remembered
    // until the next FocusIn of the same event (dropped otherwise).
    void FocusLeft(TextBox* box);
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
    QPointer<TextBox> pendingValidate_;
    QPointer<Form> lastActive_;
    bool inValidate_ = false;
    int focusSerial_ = 0;
};

}  // namespace mirvak::ui
