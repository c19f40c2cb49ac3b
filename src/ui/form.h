// Form: a window of the program, either a child of the main window's MDI
// area (MdiHost::AddForm) or a top-level window. Hidden until Show(); its
// close box hides it and never destroys it. Activate / Deactivate follow the
// window of the program that is active: switching to another application and
// back raises neither, and neither does a modal dialog closing: the child of
// the main window active before stays active, whatever control of the main
// window had the focus (EventHub::KeepActiveForm).
#pragma once

#include <QMdiArea>
#include <QSize>
#include <QWidget>
#include <functional>
#include <string>

class QMdiSubWindow;

namespace mirvak::ui {

class MdiHost;

// The title of a window that shows `text` as it is. The toolkit takes "[*]"
// in a title for the place of its unsaved-changes mark and leaves it out, so
// a project or file name holding it would show without it; a doubled
// "[*][*]" shows as one "[*]".
QString LiteralWindowTitle(const std::string& text);
// The text that a title made by LiteralWindowTitle shows.
std::string WindowTitleText(const QString& title);

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    // Title-bar buttons. Without a control box the window has no close box.
    void SetControlBox(bool on);
    void SetMinButton(bool on);
    void SetMaxButton(bool on);

    // Outer rectangle in twips (borders and title bar included), relative to
    // the MDI host's client area for a child, to the screen otherwise.
    void Move(int left, int top, int width, int height);
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    // Inner (client) size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Shows the window and makes it the active window of the program.
    void Show();
    void Hide();
    // Shown by code (not hidden), whether or not its host is on screen.
    bool Shown() const;
    void BringToFront();
    // Makes it the active window and gives the focus to its focus widget.
    void SetFocus();
    // Restores a minimised (or maximised) window to its normal state.
    void RestoreNormal();
    bool IsActive() const;

    // Key preview: the form's KeyDown/KeyUp run for every key of its
    // controls, before the control's own handlers. An auto-repeat release
    // runs no KeyUp (a held key gives KeyDown after KeyDown).
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void(int keyCode, int shift)> KeyUp;

    std::function<void()> Activate;
    std::function<void()> Deactivate;
    std::function<void()> Resize;  // the client size changed

    // The MDI sub-window holding the form, null for a top-level form.
    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // The sub-window for an MDI child, the form itself otherwise.
    QWidget* OuterWidget() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    friend class MdiHost;
    void UpdateFlags();
    QMdiSubWindow* subWindow_ = nullptr;
    bool keyPreview_ = false;
    bool controlBox_ = true;
    bool minButton_ = true;
    bool maxButton_ = true;
    QSize reportedSize_;  // client size the last Resize ran for
    void ReportSize();
};

// The main window's MDI client area (the space between its toolbars).
class MdiHost : public QMdiArea {
    Q_OBJECT
public:
    explicit MdiHost(QWidget* parent = nullptr);
    // Puts the form into a sub-window of this area, hidden; the form's
    // present size (its design size) becomes the sub-window's client area.
    void AddForm(Form* form);
    // Client area size in twips.
    int ScaleWidth() const;
    int ScaleHeight() const;
    Form* ActiveForm() const;
    std::function<void()> Resize;  // the client area changed size
protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The form that holds a widget (nearest Form ancestor), or null.
Form* FormOf(const QWidget* widget);

// Paints a shown widget, with everything else of its window that waits for
// a repaint, and puts it on the screen before returning. QWidget::repaint
// does so too, except that the toolkit turns it into a later repaint when
// the window (one holding an OpenGL view) was composed less than a frame
// ago, as it is during a key step: the box's repaint, then the view's.
void RepaintNow(QWidget* widget);

}  // namespace mirvak::ui
