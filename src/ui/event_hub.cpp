#include "ui/event_hub.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTimer>
#include <algorithm>
#include <new>

#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/form.h"
#include "ui/text_box.h"
#include "ui/units.h"

namespace mirvak::ui {

EventHub::EventHub() { clock_.start(); }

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

// Another window, a popup or the menu bar taking the focus is no move
// between the controls of one form.
bool FocusReasonCounts(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

// A widget that can have the focus now: shown, enabled, taking it.
bool TakesFocus(const QWidget* widget) {
    return widget->isVisible() && widget->isEnabled() && widget->focusPolicy() != Qt::NoFocus;
}

// Where the focus goes in a form: the control of it that had the focus last
// while it can still take it, else the form's first control in the tab
// order that can, else the form's outer window.
QWidget* FocusTarget(Form* form) {
    if (QWidget* last = form->focusWidget(); last && TakesFocus(last)) return last;
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && form->isAncestorOf(w) && TakesFocus(w)) return w;
    return form->OuterWidget();
}

const std::function<bool()>* ValidateOf(QWidget* control) {
    if (auto* box = qobject_cast<TextBox*>(control)) return &box->Validate;
    if (auto* combo = qobject_cast<ComboBox*>(control)) return &combo->Validate;
    return nullptr;
}
}  // namespace

void EventHub::FocusEntered(QWidget* control, const QFocusEvent* event, const std::function<void()>& gotFocus) {
    // A Validate run for the control that lost the focus may have moved the
    // focus on again.
    if (!control->hasFocus()) return;
    if (FocusReasonCounts(event->reason()) && gotFocus) gotFocus();
}

void EventHub::FocusLeft(QWidget* control, const QFocusEvent* event, const std::function<void()>& lostFocus) {
    if (!FocusReasonCounts(event->reason())) return;
    QPointer<QWidget> self = control;
    Remember(control);
    if (self && lostFocus) lostFocus();
}

void EventHub::Remember(QWidget* control) {
    if (inValidate_) return;
    pendingValidate_ = control;
    // The FocusIn of the receiving widget follows the FocusOut at once; a
    // focus that went nowhere leaves nothing pending.
    const int serial = ++focusSerial_;
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == focusSerial_) pendingValidate_.clear();
    });
}

void EventHub::KeepActiveForm(QWidget* window) {
    Form* form = lastActive_.data();
    if (!form || form->isWindow() || form->window() != window || !form->isVisible()) return;
    FocusTarget(form)->setFocus(Qt::ActiveWindowFocusReason);
}

void EventHub::FormActivated(Form* form) {
    if (form == lastActive_) return;
    QPointer<Form> previous = lastActive_;
    lastActive_ = form;
    if (previous && previous->Deactivate) previous->Deactivate();
    if (!form || !form->Activate) return;
    // A window whose activation told a warning (the view had no room to
    // show it): the press that activated it, if a press did, does nothing
    // more.
    const uint64_t told = WarningsTold();
    form->Activate();
    if (WarningsTold() != told) RefusePress();
}

void EventHub::RefusePress() {
    refusedPress_ = RefusedPress::ToCome;
    // A press that moved the focus is delivered in the same event, right
    // after the focus moved. Where none comes in it (a wheel turned, or a
    // control that takes the focus itself asks PressRefused), the mouse's
    // events are held back until its next release or press all the same.
    const int serial = ++pressSerial_;
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == pressSerial_ && refusedPress_ == RefusedPress::ToCome) refusedPress_ = RefusedPress::UntilRelease;
    });
}

bool EventHub::PressRefused() {
    if (refusedPress_ != RefusedPress::ToCome) return false;
    refusedPress_ = RefusedPress::UntilRelease;
    return true;
}

void EventHub::PressRanOut(QObject* receiver) {
    refusedPress_ = RefusedPress::UntilRelease;
    ++pressSerial_;
    // What the press began that its release would end: a button shown down
    // (held down, its release would click it) goes up. A bar's arrow held
    // down repeats until the warning told (the guard's, or the command's)
    // ends its gesture (HScrollBar).
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || !button->isDown()) return;
    try {
        button->setDown(false);
    } catch (const std::bad_alloc&) {
        // Up all the same; its repaint asked for again after the want of
        // memory.
    }
}

bool EventHub::TakesRefusedPress(QEvent::Type type, const QMouseEvent& mouse) {
    switch (type) {
    case QEvent::MouseButtonPress:
        if (refusedPress_ == RefusedPress::ToCome) {
            refusedPress_ = RefusedPress::UntilRelease;
            return true;
        }
        // Another press: the release of the one refused went to a message
        // the Validate opened.
        refusedPress_ = RefusedPress::None;
        return false;
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove:
        return mouse.buttons() != Qt::NoButton;
    case QEvent::MouseButtonRelease:
        if (mouse.buttons() == Qt::NoButton) refusedPress_ = RefusedPress::None;
        return true;
    default:
        return false;
    }
}

bool EventHub::Stale(const QKeyEvent& key) {
    if (key.timestamp() == 0) return false;
    const int64_t arrival = clock_.elapsed() - static_cast<int64_t>(key.timestamp());
    if (!key.isAutoRepeat() || key.key() != heldKey_) {
        heldKey_ = key.key();
        arrival_ = arrival;
        return false;
    }
    arrival_ = std::min(arrival_, arrival);
    return arrival - arrival_ > kStaleMilliseconds;
}

bool EventHub::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate) {
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            KeepActiveForm(static_cast<QWidget*>(watched));
        return false;
    }
    if (type == QEvent::FocusIn) {
        if (!pendingValidate_ || !watched->isWidgetType()) return false;
        QPointer<QWidget> control = pendingValidate_;
        pendingValidate_.clear();
        auto* receiver = static_cast<QWidget*>(watched);
        if (receiver == control.data() || inValidate_) return false;
        if (!control->isEnabled() || !control->isVisible()) return false;
        if (FocusScope(control) != FocusScope(receiver)) return false;
        // A combo box's own list (a window of its own) or line edit taking
        // the focus is no move.
        for (const QWidget* w = receiver; w; w = w->parentWidget())
            if (w == control) return false;
        const std::function<bool()>* validate = ValidateOf(control);
        if (!validate || !*validate) return false;
        // Set back however the Validate ends, or no Validate would run
        // again.
        const QScopedValueRollback validating(inValidate_, true);
        QPointer<QWidget> taking = receiver;
        const bool accepted = (*validate)();
        // A receiver the Validate deleted takes no event.
        if (!taking) return true;
        // Refused, and the user told why: the focus moves on all the same,
        // and the press that moved it, if a press did, does nothing more.
        if (!accepted && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) RefusePress();
        return false;
    }
    if (refusedPress_ != RefusedPress::None && watched->isWidgetType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove ||
         type == QEvent::MouseButtonRelease))
        return TakesRefusedPress(type, *static_cast<QMouseEvent*>(event));
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // Key events travel up the parents; the form sees each key once, at
        // its first delivery (to the focus widget, or the window without one).
        QWidget* focus = QApplication::focusWidget();
        if (focus ? widget != focus : !widget->isWindow()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (type == QEvent::KeyPress && Stale(*key)) return true;
        if (type == QEvent::KeyRelease && !key->isAutoRepeat() && key->key() == heldKey_) heldKey_ = 0;
        QPointer<Form> form = FormOf(widget);
        while (form && !form->KeyPreview()) form = FormOf(form->parentWidget());
        if (!form) return false;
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
