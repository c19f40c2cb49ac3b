#include "ui/text_box.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "ui/event_hub.h"
#include "ui/form.h"
#include "ui/units.h"

namespace mirvak::ui {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
    EventHub::Instance();
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (Change) Change();
    });
}

std::string TextBox::Text() const { return text().toStdString(); }

void TextBox::SetText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    // The toolkit lays a text out only when it changes, and a want of memory
    // in the layout leaves the box with none, which its next paint or cursor
    // move would read past: the text it holds already is laid out anew.
    if (shown == QLineEdit::text()) setText(QString());
    setText(shown);
}

void TextBox::SetAlignment(int vbAlignment) { setAlignment(FromVbAlignment(vbAlignment)); }

void TextBox::Refresh() { RepaintNow(this); }

void TextBox::keyPressEvent(QKeyEvent* event) {
    QPointer<TextBox> self = this;
    if (KeyDown) {
        KeyDown(VbKeyCode(event), VbShift(event->modifiers()));
        if (!self) return;
    }
    const QString typed = event->text();
    if (KeyPress && typed.size() == 1 && typed.at(0).unicode() >= 32 && typed.at(0).unicode() != 127) {
        KeyPress(typed.at(0).unicode());
        if (!self) return;
    }
    // A handler may have disabled the box: the key is not applied then.
    if (!isEnabled()) return;
    QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent* event) {
    QPointer<TextBox> self = this;
    QLineEdit::keyReleaseEvent(event);
    if (!self || event->isAutoRepeat()) return;
    if (KeyUp) KeyUp(VbKeyCode(event), VbShift(event->modifiers()));
}

void TextBox::focusInEvent(QFocusEvent* event) {
    QPointer<TextBox> self = this;
    QLineEdit::focusInEvent(event);
    if (self) EventHub::Instance().FocusEntered(this, event, GotFocus);
}

void TextBox::focusOutEvent(QFocusEvent* event) {
    QPointer<TextBox> self = this;
    QLineEdit::focusOutEvent(event);
    if (self) EventHub::Instance().FocusLeft(this, event, LostFocus);
}

void TextBox::mouseReleaseEvent(QMouseEvent* event) {
    QPointer<TextBox> self = this;
    QLineEdit::mouseReleaseEvent(event);
    if (self) RaiseMouse(MouseUp, event);
}

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

std::string MultiLineTextBox::Text() const {
    QString text = toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text.toStdString();
}

void MultiLineTextBox::SetText(const std::string& text) {
    QString t = QString::fromStdString(text);
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    setPlainText(t);
}

void MultiLineTextBox::Refresh() {
    RepaintNow(this);
    RepaintNow(viewport());
}

}  // namespace mirvak::ui
