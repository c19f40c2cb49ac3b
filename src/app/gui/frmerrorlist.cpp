/*
 * Builds the Errors window: a locked, bold, wrapping text box that fills the form. AppendText adds
 * text with line ends made "\r\n" and caps the whole at kMaxLength; the form hides when it is
 * deactivated, and the box follows the form's size.
 */
#include "app/gui/frmerrorlist.h"

#include <QFont>
#include <algorithm>

#include "ui/units.h"

namespace mirvak {

frmerrorlist::frmerrorlist(QWidget* parent) : ui::Form(parent) {
    setObjectName(QStringLiteral("frmerrorlist"));
    SetCaption("Errors");
    SetMinButton(true);
    SetMaxButton(false);

    errorlist = new ui::MultiLineTextBox(this);
    errorlist->setObjectName(QStringLiteral("errorlist"));
    errorlist->SetLocked(true);
    errorlist->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    errorlist->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    errorlist->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    font.setBold(true);
    errorlist->setFont(font);
    ui::SetBoundsTwips(errorlist, 0, 0, kListDesignWidth, kListDesignHeight);

    resize(ui::TwipsToPixels(kDesignWidth), ui::TwipsToPixels(kDesignHeight));

    // Deactivation hides the window; each resize lays the box over the whole client area again.
    Deactivate = [this] { Form_Deactivate(); };
    Resize = [this] { Form_Resize(); };
}

void frmerrorlist::AppendText(const std::string& text) {
    std::string all = errorlist->Text();
    // A box already full drops the new text whole.
    if (static_cast<int>(all.size()) >= kMaxLength) return;
    std::string add;
    add.reserve(text.size());
    // For example, "a\nb" becomes "a\r\nb" (four characters), while "a\r\nb" is kept as it is.
    for (size_t i = 0; i < text.size(); ++i) {
        // One form of line end, so that the length counts as the box shows it.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            add += "\r\n";
        else
            add += text[i];
    }
    all += add;
    if (static_cast<int>(all.size()) > kMaxLength) {
        all.resize(kMaxLength);
        // A cut between '\r' and '\n' drops the '\r' too, so the text can end one character short
        // of kMaxLength.
        if (all.back() == '\r') all.pop_back();  // never half a line end
    }
    errorlist->SetText(all);
    // Moving the cursor to the end brings the newest line into view.
    errorlist->moveCursor(QTextCursor::End);
}

void frmerrorlist::Form_Deactivate() { Hide(); }

void frmerrorlist::Form_Resize() {
    // Clamped at zero so the box is never given a negative size.
    ui::SetBoundsTwips(errorlist, 0, 0, std::max(0, ScaleWidth()), std::max(0, ScaleHeight()));
}

}  // namespace mirvak
