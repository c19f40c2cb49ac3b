/*
 * Form and MdiHost put the program's windows on Qt widgets. A form is either top-level or wrapped
 * by MdiHost::AddForm in a QMdiSubWindow. Geometry, visibility and title calls go to OuterWidget,
 * so they reach whichever widget the window system sees, and sizes cross in twips through
 * TwipsToPixels and PixelsToTwips. Activation reaches EventHub from a top-level form's
 * WindowActivate, from the area's subWindowActivated signal, and from Show or SetFocus of a child;
 * IsActive reads the hub's record, not Qt's active window. Resize runs through ReportSize, only
 * when the client size differs from the one last reported.
 */
#include "ui/form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include "ui/event_hub.h"
#include "ui/program_icon.h"
#include "ui/units.h"

namespace mirvak::ui {

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Taking the hub here installs its application filter before the first form gets any event.
    EventHub::Instance();
    // The close box only hides the form (see closeEvent), so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowIcon(ProgramIcon());
    hide();
}

// The hub's record is cleared at once; its QPointer would clear only when the QObject base is
// destroyed, after this body.
Form::~Form() { EventHub::Instance().Forget(this); }

QString LiteralWindowTitle(const std::string& text) {
    // Example: "a[*]b" becomes "a[*][*]b", which the title bar shows as "a[*]b"; WindowTitleText
    // turns it back.
    return QString::fromStdString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

std::string WindowTitleText(const QString& title) {
    return QString(title).replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")).toStdString();
}

std::string Form::Caption() const { return WindowTitleText(windowTitle()); }

void Form::SetCaption(const std::string& caption) {
    setWindowTitle(LiteralWindowTitle(caption));
    // A child's title bar belongs to its sub-window, which keeps its own copy of the title.
    if (subWindow_) subWindow_->setWindowTitle(windowTitle());
}

void Form::SetControlBox(bool on) {
    controlBox_ = on;
    UpdateFlags();
}

void Form::SetMinButton(bool on) {
    minButton_ = on;
    UpdateFlags();
}

void Form::SetMaxButton(bool on) {
    maxButton_ = on;
    UpdateFlags();
}

void Form::UpdateFlags() {
    // With CustomizeWindowHint the title bar shows only the buttons whose hints are set below.
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox_) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minButton_) flags |= Qt::WindowMinimizeButtonHint;
        if (maxButton_) flags |= Qt::WindowMaximizeButtonHint;
    }
    QWidget* outer = OuterWidget();
    // setWindowFlags reparents the widget, which hides it and may move it, so its visibility and
    // rectangle are kept here and put back afterwards.
    const bool wasHidden = outer->isHidden();
    const QRect geometry = outer->geometry();
    if (subWindow_) {
        subWindow_->setWindowFlags(Qt::SubWindow | flags);
        // The system menu of a sub-window would offer Close without a close box.
        if (!controlBox_) subWindow_->setSystemMenu(nullptr);
    } else {
        setWindowFlags(Qt::Window | flags);
    }
    outer->setGeometry(geometry);
    if (!wasHidden) outer->show();
}

QWidget* Form::OuterWidget() const { return subWindow_ ? static_cast<QWidget*>(subWindow_) : const_cast<Form*>(this); }

void Form::Move(int left, int top, int width, int height) {
    QWidget* outer = OuterWidget();
    // Negative sizes become 0; the rectangle is the outer one, relative to the area for a child.
    outer->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(0, TwipsToPixels(width)),
                       std::max(0, TwipsToPixels(height)));
    // A hidden sub-window lays out its form only when shown; the inner size
    // (ScaleWidth, ScaleHeight) and Resize follow the new size at once.
    if (subWindow_ && !subWindow_->isVisible()) {
        if (QLayout* layout = subWindow_->layout()) layout->activate();
        ReportSize();
    }
}

void Form::ReportSize() {
    // Move on a hidden child and the resizeEvent that follows can both report the same size;
    // Resize runs once for it.
    if (size() == reportedSize_) return;
    reportedSize_ = size();
    if (Resize) Resize();
}

int Form::Left() const { return PixelsToTwips(OuterWidget()->geometry().x()); }
int Form::Top() const { return PixelsToTwips(OuterWidget()->geometry().y()); }
int Form::Width() const { return PixelsToTwips(OuterWidget()->width()); }
int Form::Height() const { return PixelsToTwips(OuterWidget()->height()); }
// The inner size is the form's own widget, inside the sub-window's borders and title bar.
int Form::ScaleWidth() const { return PixelsToTwips(width()); }
int Form::ScaleHeight() const { return PixelsToTwips(height()); }

void Form::Show() {
    if (subWindow_) {
        // For a child the hub is told directly, as well as through the area's signal.
        QWidget::show();
        subWindow_->show();
        subWindow_->raise();
        if (QMdiArea* area = subWindow_->mdiArea()) area->setActiveSubWindow(subWindow_);
        EventHub::Instance().FormActivated(this);
    } else {
        QWidget::show();
        raise();
        activateWindow();
    }
}

void Form::Hide() { OuterWidget()->hide(); }

// isHidden reflects explicit hiding only, so a form counts as shown while the main window holding
// it is minimised or not yet on screen.
bool Form::Shown() const { return !OuterWidget()->isHidden() && !isHidden(); }

void Form::BringToFront() { OuterWidget()->raise(); }

void Form::SetFocus() {
    if (subWindow_) {
        if (QMdiArea* area = subWindow_->mdiArea()) area->setActiveSubWindow(subWindow_);
        // A hidden child never becomes the hub's active form.
        if (Shown()) EventHub::Instance().FormActivated(this);
    } else {
        activateWindow();
    }
    // The widget that last had the focus inside the form gets it back; with none, the next in the
    // tab order takes it.
    if (QWidget* w = focusWidget())
        w->setFocus(Qt::OtherFocusReason);
    else
        focusNextChild();
}

void Form::RestoreNormal() {
    QWidget* outer = OuterWidget();
    // The state is read from the outer widget, because a child's minimised or maximised state is
    // its sub-window's.
    if (outer->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
        if (subWindow_)
            subWindow_->showNormal();
        else
            showNormal();
    }
}


// The hub's last active form stays set while another application is in front, so this stays true
// then.
bool Form::IsActive() const { return EventHub::Instance().LastActiveForm() == this; }

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ReportSize();
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box hides the window; it is never destroyed.
    event->ignore();
    Hide();
}

bool Form::event(QEvent* event) {
    // Only a top-level form is a window here; a form inside a sub-window reports through MdiHost.
    if (event->type() == QEvent::WindowActivate && isWindow()) EventHub::Instance().FormActivated(this);
    return QWidget::event(event);
}

void RepaintNow(QWidget* widget) {
    if (!widget->isVisible()) return;
    // The update marks the widget dirty; sending UpdateRequest to its window paints every dirty
    // region of that window within this call.
    widget->update();
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(widget->window(), &request);
}

MdiHost::MdiHost(QWidget* parent) : QMdiArea(parent) {
    EventHub::Instance();
    connect(this, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* window) {
        // Null when the main window itself loses the activation (another
        // application): the active child stays the active form.
        if (!window || window->isHidden()) return;
        if (auto* form = qobject_cast<Form*>(window->widget())) EventHub::Instance().FormActivated(form);
    });
}

void MdiHost::AddForm(Form* form) {
    // The size is read before addSubWindow. Example: a 400 by 300 form in a sub-window with
    // margins of 4, 30, 4 and 4 gets a 408 by 334 sub-window.
    const QSize design = form->size();
    QMdiSubWindow* sub = addSubWindow(form, Qt::SubWindow);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    // subWindow_ is set before UpdateFlags so that the flags go to the sub-window, not the form.
    form->subWindow_ = sub;
    form->UpdateFlags();
    sub->setWindowTitle(form->windowTitle());
    sub->setWindowIcon(form->windowIcon());
    // The form stays visible inside its hidden sub-window; Hide then acts on the sub-window alone.
    form->QWidget::show();
    sub->hide();
    // The form's design size becomes its client area, with the sub-window's
    // title bar and borders around it (the sub-window would otherwise start
    // at its smallest size, a bare title bar, for a form the layout of the
    // main window sizes not).
    sub->resize(design.grownBy(sub->contentsMargins()));
}

// Measured on the viewport, the part of the area inside its scroll bars.
int MdiHost::ScaleWidth() const { return PixelsToTwips(viewport()->width()); }
int MdiHost::ScaleHeight() const { return PixelsToTwips(viewport()->height()); }

Form* MdiHost::ActiveForm() const {
    QMdiSubWindow* sub = activeSubWindow();
    // Null when no sub-window is active or it holds no Form; this is Qt's view, which can differ
    // from the hub's IsActive.
    return sub ? qobject_cast<Form*>(sub->widget()) : nullptr;
}

void MdiHost::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    if (Resize) Resize();
}

}  // namespace mirvak::ui
