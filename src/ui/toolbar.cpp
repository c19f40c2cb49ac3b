/*
 * Keeps each button's key, tag, style, pressed value and enabled flag in buttons_, alongside the
 * QAction the toolbar shows, and addresses them by 1-based index, so index i is buttons_[i - 1]. A
 * user click reaches Press through the action's triggered signal. Press updates the stored value
 * as the style says, and ShowValue copies it onto the action's checked state with signals blocked,
 * so the stored value decides what is shown. Key-based calls go through IndexOf, whose 0 for an
 * unknown key makes every accessor return its empty value or do nothing.
 */
#include "ui/toolbar.h"

#include <QAction>
#include <QPointer>
#include <QToolButton>

#include "ui/units.h"

namespace mirvak::ui {

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

int Toolbar::AddButton(const std::string& key, const std::string& toolTip, ButtonStyle style, const QIcon& icon,
                       const std::string& tag) {
    Button b{key, tag, style, nullptr, nullptr, false};
    // The index is taken before push_back, so the first button gets 1; the lambda below captures
    // it by value, and it stays right because buttons are only ever appended.
    const int index = ButtonCount() + 1;
    if (style == ButtonStyle::Separator) {
        b.action = addSeparator();
    } else if (style == ButtonStyle::Placeholder) {
        auto* spacer = new QWidget(this);
        // A placeholder starts as wide as an ordinary button: ButtonWidthTwips() is measured
        // before this one is stored, then turned back into pixels.
        spacer->setFixedWidth(ButtonWidthTwips() / kTwipsPerPixel);
        b.spacer = spacer;
        b.action = addWidget(spacer);
    } else {
        b.action = addAction(icon, QString::fromStdString(toolTip));
        b.action->setToolTip(QString::fromStdString(toolTip));
        // Default buttons are not checkable, so a click does not leave them looking pressed.
        b.action->setCheckable(style != ButtonStyle::Default);
        connect(b.action, &QAction::triggered, this, [this, index] { Press(index); });
        // With no icon the button shows the tool-tip text instead of an empty face.
        if (icon.isNull()) {
            if (auto* w = qobject_cast<QToolButton*>(widgetForAction(b.action)))
                w->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
    }
    buttons_.push_back(b);
    return index;
}

int Toolbar::IndexOf(const std::string& key) const {
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].key == key) return static_cast<int>(i) + 1;
    return 0;
}

const Toolbar::Button* Toolbar::At(int index) const {
    // Out-of-range indexes give null, including the 0 that IndexOf returns for an unknown key.
    if (index < 1 || index > ButtonCount()) return nullptr;
    return &buttons_[index - 1];
}

std::string Toolbar::Key(int index) const {
    const Button* b = At(index);
    return b ? b->key : std::string();
}

std::string Toolbar::Tag(int index) const {
    const Button* b = At(index);
    return b ? b->tag : std::string();
}

std::string Toolbar::ToolTip(int index) const {
    const Button* b = At(index);
    return b && b->action ? b->action->toolTip().toStdString() : std::string();
}

Toolbar::ButtonStyle Toolbar::Style(int index) const {
    const Button* b = At(index);
    return b ? b->style : ButtonStyle::Default;
}

bool Toolbar::Value(int index) const {
    const Button* b = At(index);
    return b && b->value;
}

void Toolbar::SetValue(int index, bool pressed) {
    if (!At(index)) return;
    Button& b = buttons_[index - 1];
    if (b.style == ButtonStyle::Separator || b.style == ButtonStyle::Placeholder) return;
    b.value = pressed;
    ShowValue(index);
}

void Toolbar::ShowValue(int index) {
    Button& b = buttons_[index - 1];
    // Precondition: index is valid; every caller checks it through At first.
    if (!b.action->isCheckable()) {
        b.action->setCheckable(true);  // a plain button shown pressed by code
    }
    // Blocked so that mirroring the stored value emits no toggled signal.
    const QSignalBlocker block(b.action);
    b.action->setChecked(b.value);
    // A Default button that is not pressed becomes uncheckable again, so the next user click does
    // not toggle it.
    if (b.style == ButtonStyle::Default && !b.value) b.action->setCheckable(false);
}

bool Toolbar::ButtonVisible(int index) const {
    const Button* b = At(index);
    return b && b->action->isVisible();
}

void Toolbar::SetButtonVisible(int index, bool visible) {
    if (const Button* b = At(index)) b->action->setVisible(visible);
}

bool Toolbar::ButtonEnabled(int index) const {
    const Button* b = At(index);
    return b && b->enabled;
}

void Toolbar::SetButtonEnabled(int index, bool enabled) {
    if (index < 1 || index > static_cast<int>(buttons_.size())) return;
    Button& b = buttons_[static_cast<size_t>(index - 1)];
    b.enabled = enabled;
    b.action->setEnabled(enabled);
}

int Toolbar::ButtonWidthTwips() const {
    for (const Button& b : buttons_) {
        // The first real button's size hint stands for all; with none yet, the icon width plus 8
        // pixels is used.
        if (b.spacer || b.style == ButtonStyle::Separator) continue;
        if (QWidget* w = widgetForAction(b.action)) return PixelsToTwips(w->sizeHint().width());
    }
    return PixelsToTwips(iconSize().width() + 8);
}

int Toolbar::ButtonWidthTwips(int index) const {
    const Button* b = At(index);
    if (!b) return 0;
    if (b->spacer) return PixelsToTwips(b->spacer->width());
    if (QWidget* w = widgetForAction(b->action)) return PixelsToTwips(w->width());
    return 0;
}

void Toolbar::SetButtonWidthTwips(int index, int twips) {
    const Button* b = At(index);
    if (!b || !b->spacer) return;
    // Only placeholders take a width; negative twips clamp to 0.
    b->spacer->setFixedWidth(std::max(0, TwipsToPixels(twips)));
}

QToolButton* Toolbar::ButtonWidget(int index) const {
    const Button* b = At(index);
    return b ? qobject_cast<QToolButton*>(widgetForAction(b->action)) : nullptr;
}

void Toolbar::Press(int index) {
    if (!At(index)) return;
    Button& b = buttons_[index - 1];
    switch (b.style) {
    // A checkable action has already toggled itself when triggered fires; flipping value and
    // calling ShowValue keeps the two in step.
    case ButtonStyle::Check:
        b.value = !b.value;
        ShowValue(index);
        break;
    case ButtonStyle::ButtonGroup: {
        // The group is the run of adjacent ButtonGroup buttons.
        int first = index, last = index;
        while (first > 1 && buttons_[first - 2].style == ButtonStyle::ButtonGroup) --first;
        while (last < ButtonCount() && buttons_[last].style == ButtonStyle::ButtonGroup) ++last;
        // Example: styles Default, ButtonGroup, ButtonGroup, ButtonGroup, Check and index 3 give
        // first 2 and last 4, so 2 and 4 are cleared and 3 set. Clicking the pressed 3 again lets
        // Qt uncheck it, but value stays true and ShowValue checks it again.
        for (int i = first; i <= last; ++i) {
            buttons_[i - 1].value = (i == index);
            ShowValue(i);
        }
        break;
    }
    default:
        ShowValue(index);
        break;
    }
    // Runs for any valid index, separators and placeholders included, after the value is settled.
    if (ButtonClick) ButtonClick(index);
}

}  // namespace mirvak::ui
