// TextBox: a single-line text box with the VB events the value boxes use.
// MultiLineTextBox: a multi-line, usually locked, text box (the error list).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <string>

#include "ui/units.h"

namespace mirvak::ui {

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::string Text() const;
    // Runs no handler. The text is laid out anew also when it is the text
    // the box holds (mending a layout a want of memory left unmade).
    void SetText(const std::string& text);

    // Locked: the user cannot type, the box still takes the focus.
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked) { setReadOnly(locked); }

    // VB alignment: 0 left, 1 right, 2 centre.
    void SetAlignment(int vbAlignment);

    // Immediate repaint.
    void Refresh();

    // KeyDown runs before the box applies the key (before the edit);
    // KeyPress with the character code of a typed character, also before the
    // edit; KeyUp on release (auto-repeat releases run nothing).
    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void(int keyAscii)> KeyPress;
    std::function<void(int keyCode, int shift)> KeyUp;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    // Runs when the focus moves from this box to another control of the same
    // form (Tab, a click into another control), before that control's
    // GotFocus; not when another window or a menu/popup takes the focus, not
    // while the box is disabled or hidden, and never inside another Validate.
    // False: the value it applies was refused, and the user told why. The
    // focus moves on all the same (the move is never cancelled), but the
    // press that moved it, if a press did, is not delivered
    // (ui/event_hub.h).
    std::function<bool()> Validate;
    // The user edited the text (not on SetText).
    std::function<void()> Change;
    // A mouse button released over the box, after the box handled it.
    MouseHandler MouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

    std::string Text() const;               // lines joined by "\r\n"
    void SetText(const std::string& text);  // "\r\n" or "\n" end lines; runs no handler
    bool Locked() const { return isReadOnly(); }
    void SetLocked(bool locked) { setReadOnly(locked); }
    void Refresh();
};

}  // namespace mirvak::ui
