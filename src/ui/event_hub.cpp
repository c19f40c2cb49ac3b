#include "ui/event_hub.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "ui/form.h"
#include "ui/text_box.h"
#include "ui/units.h"

namespace mirvak::ui {

EventHub& EventHub::Instance() {
    static EventHub* hub = [] {
        auto* h = new EventHub();
        if (qApp) qApp->installEventFilter(h);
        return h;
    }();
    return *hub;
}

Form* FormOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<const Form*>(w)) return const_cast<Form*>(form);
    }
    return nullptr;
}

namespace {
// The window a focus move stays in: the form, else the top-level window.
const QObject* FocusScope(const QWidget* widget) {
    if (Form* form = FormOf(widget)) return form;
    return widget->window();
}
}  // namespace

void EventHub::FocusLeft(TextBox* box) {
    if (inValidate_) return;
    pendingValidate_ = box;
    // The FocusIn of the receiving widget follows the FocusOut at once; a
    // focus that went nowhere leaves nothing pending.
    const int serial = ++focusSerial_;
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == focusSerial_) pendingValidate_.clear();
    });
}

void EventHub::FormActivated(Form* form) {
    if (form == lastActive_) return;
    QPointer<Form> previous = lastActive_;
    lastActive_ = form;
    if (previous && previous->Deactivate) previous->Deactivate();
    if (form && form->Activate) form->Activate();
}

bool EventHub::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        if (!pendingValidate_ || !watched->isWidgetType()) return false;
        QPointer<TextBox> box = pendingValidate_;
        pendingValidate_.clear();
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver == box.data() || inValidate_) return false;
        if (!box->isEnabled() || !box->isVisible()) return false;
        if (FocusScope(box) != FocusScope(receiver)) return false;
        if (!box->Validate) return false;
        inValidate_ = true;
        box->Validate();
        inValidate_ = false;
        return false;
    }
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Key events travel up the parents; the form sees each key once, at
        // its first delivery (to the focus widget, or the window without one).
        QWidget* focus = QApplication::focusWidget();
        if (focus ? widget != focus : !widget->isWindow()) return false;
        QPointer<Form> form = FormOf(widget);
        while (form && !form->KeyPreview()) form = FormOf(form->parentWidget());
        if (!form) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = VbKeyCode(key);
        const int shift = VbShift(key->modifiers());
        if (type == QEvent::KeyPress) {
            if (form->KeyDown) form->KeyDown(code, shift);
        } else if (!key->isAutoRepeat()) {
            if (form->KeyUp) form->KeyUp(code, shift);
        }
        return false;
    }
    return false;
}

}  // namespace mirvak::ui
