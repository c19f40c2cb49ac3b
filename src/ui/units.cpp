/*
 * Converts between the VB-style units the forms use and Qt's: twips and pixels, VB colour values
 * and QColor, VB alignment, key codes, shift masks and mouse buttons. Twip lengths become pixels
 * by rounding division and come back by exact multiplication. Forms are moved and measured through
 * their own Move and OuterWidget rather than as plain widgets. A back colour is kept both as a
 * dynamic property, so BackColor reads back exactly what was set, and in the palette, with a text
 * colour chosen for contrast.
 */
#include "ui/units.h"

#include <QKeyEvent>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "ui/form.h"

namespace mirvak::ui {

namespace {
// Rounds half away from zero: with divisor 10, 14 gives 1, 15 gives 2 and -15 gives -2, so
// negative positions round like positive ones.
int RoundDiv(int value, int divisor) {
    return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}
// Dynamic property holding the value SetBackColor set, so BackColor returns it unchanged instead
// of rereading the palette.
const char* const kBackColorProperty = "mirvakBackColor";
}  // namespace

int TwipsToPixels(int twips) { return RoundDiv(twips, kTwipsPerPixel); }
// Exact, so a pixel count turned into twips and back through TwipsToPixels comes out the same.
int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

void SetBoundsTwips(QWidget* widget, int left, int top, int width, int height) {
    // A Form places itself from twips; other widgets are set in pixels, with negative sizes
    // clamped to 0 while left and top may stay negative.
    if (auto* form = qobject_cast<Form*>(widget)) {
        form->Move(left, top, width, height);
        return;
    }
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(0, TwipsToPixels(width)),
                        std::max(0, TwipsToPixels(height)));
}

namespace {
const QWidget* Outer(const QWidget* widget) {
    // A Form's position and size are read from its OuterWidget.
    if (auto* form = qobject_cast<const Form*>(widget)) return form->OuterWidget();
    return widget;
}
}  // namespace

int LeftTwips(const QWidget* widget) { return PixelsToTwips(Outer(widget)->geometry().x()); }
int TopTwips(const QWidget* widget) { return PixelsToTwips(Outer(widget)->geometry().y()); }
int WidthTwips(const QWidget* widget) { return PixelsToTwips(Outer(widget)->width()); }
int HeightTwips(const QWidget* widget) { return PixelsToTwips(Outer(widget)->height()); }

int ToVbColour(const QColor& colour) { return RGB(colour.red(), colour.green(), colour.blue()); }

QColor FromVbColour(int colour) {
    const ColourBytes c = BytesOfColourValue(colour);
    return QColor(c.Red, c.Green, c.Blue);
}

Qt::Alignment FromVbAlignment(int vbAlignment) {
    // Any value other than 1 or 2 means left; text is always vertically centred.
    switch (vbAlignment) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

QColor TextColourOn(const QColor& back) {
    // Relative luminance (sRGB), and the contrast of each text colour with it.
    auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(back.redF()) + 0.7152 * linear(back.greenF()) + 0.0722 * linear(back.blueF());
    // Contrast ratios against black and white; ties go to black. Example: grey 128 gives channel
    // 0.502, linear about 0.216, contrast 5.3 with black and 3.9 with white, so black text.
    const double withBlack = (luminance + 0.05) / 0.05;
    const double withWhite = 1.05 / (luminance + 0.05);
    return withBlack >= withWhite ? QColor(Qt::black) : QColor(Qt::white);
}

void SetBackColor(QWidget* widget, int colour) {
    widget->setProperty(kBackColorProperty, colour);
    QPalette palette = widget->palette();
    const QColor c = FromVbColour(colour);
    // Window, Base and Button all take the colour, so frames, edit fields and buttons show it
    // alike.
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Base, c);
    palette.setColor(QPalette::Button, c);
    const QColor text = TextColourOn(c);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
    // Without auto-fill a plain widget would not paint its Window colour.
    widget->setAutoFillBackground(true);
    widget->update();
}

int BackColor(const QWidget* widget) {
    const QVariant v = widget->property(kBackColorProperty);
    if (v.isValid()) return v.toInt();
    // Never set through SetBackColor: the colour the palette paints the background with.
    return ToVbColour(widget->palette().color(widget->backgroundRole()));
}

int VbKeyCode(int key) {
    // Letters and digits map onto consecutive codes from 65 and 48, and function keys onto
    // consecutive codes from vbKeyF1; for example, Key_C gives 67.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and still reports Tab, with the shift showing in the mask.
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    case Qt::Key_Asterisk:
        return 106;
    case Qt::Key_Plus:
        return 107;
    case Qt::Key_Minus:
        return 189;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Period:
        return 190;
    case Qt::Key_Slash:
        return 191;
    case Qt::Key_Semicolon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    default:
        // Keys with no mapping give 0.
        return 0;
    }
}

int VbKeyCode(const QKeyEvent* event) {
    // Keypad digits and operators keep their keypad codes.
    if (event->modifiers() & Qt::KeypadModifier) {
        const int key = event->key();
        // Example: keypad 7 gives 103. Keypad minus gives 109 here but 189 through the general
        // table. Other keypad keys fall through to it.
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    return VbKeyCode(event->key());
}

int VbShift(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= vbAltMask;
    return mask;
}

void RaiseMouse(const MouseHandler& handler, const QMouseEvent* event) {
    if (!handler) return;
    // The position in pixels times kTwipsPerPixel, so handlers get twips as floats with fractions
    // kept.
    const QPointF p = event->position();
    handler(VbButton(event->button()), VbShift(event->modifiers()), static_cast<float>(p.x() * kTwipsPerPixel),
            static_cast<float>(p.y() * kTwipsPerPixel));
}

int VbButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        // Any other button gives 0.
        return 0;
    }
}

}  // namespace mirvak::ui
