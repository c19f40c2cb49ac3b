// Twips, VB colour values, key codes and modifier masks: the units the
// windows' handlers speak in, and their conversion from Qt's.
#pragma once

#include <QColor>
#include <Qt>
#include <functional>

#include "model/colour_value.h"

class QWidget;
class QKeyEvent;
class QMouseEvent;

namespace mirvak::ui {

// 1440 twips to the inch; at 96 dots per inch 15 twips are one pixel.
inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel (halves away from zero).
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// Position and size of a child control (or a form) in twips, relative to its
// parent's client area. For a form inside an MDI host this is the outer
// rectangle of its sub-window.
void SetBoundsTwips(QWidget* widget, int left, int top, int width, int height);
int LeftTwips(const QWidget* widget);
int TopTwips(const QWidget* widget);
int WidthTwips(const QWidget* widget);
int HeightTwips(const QWidget* widget);

// A VB colour value: red in bits 0-7, green in 8-15, blue in 16-23
// (R + G * 256 + B * 65536): the colour value of model/colour_value.h.
inline constexpr int RGB(int r, int g, int b) { return ColourValueOf(r, g, b); }
int ToVbColour(const QColor& colour);
QColor FromVbColour(int colour);

// A VB Alignment (0 left, 1 right, 2 centre) as Qt's, vertically centred.
Qt::Alignment FromVbAlignment(int vbAlignment);

// Background colour of any control (text boxes, labels, option buttons,
// picture boxes, swatches), with the text in black or, on a dark colour,
// in white (TextColourOn). BackColor returns the colour last set, or the
// palette's window/base colour when none was set.
void SetBackColor(QWidget* widget, int colour);
// Black or white, whichever contrasts more with the colour (the "Blue"
// option's caption is white on its blue, the others' black).
QColor TextColourOn(const QColor& back);
int BackColor(const QWidget* widget);

// VB key codes.
inline constexpr int vbKeyBack = 8;
inline constexpr int vbKeyTab = 9;
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbKeyShift = 16;
inline constexpr int vbKeyControl = 17;
inline constexpr int vbKeyMenu = 18;  // Alt
inline constexpr int vbKeyEscape = 27;
inline constexpr int vbKeySpace = 32;
inline constexpr int vbKeyPageUp = 33;
inline constexpr int vbKeyPageDown = 34;
inline constexpr int vbKeyEnd = 35;
inline constexpr int vbKeyHome = 36;
inline constexpr int vbKeyLeft = 37;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyRight = 39;
inline constexpr int vbKeyDown = 40;
inline constexpr int vbKeyInsert = 45;
inline constexpr int vbKeyDelete = 46;
inline constexpr int vbKeyF1 = 112;  // F1..F12 are 112..123; A..Z 65..90; 0..9 48..57

// Modifier mask of the Shift argument.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;

// Mouse button of the Button argument.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// Qt key to VB key code (0 for keys without one).
int VbKeyCode(int qtKey);
int VbKeyCode(const QKeyEvent* event);
// Qt modifiers to the VB Shift mask (1 Shift, 2 Ctrl, 4 Alt).
int VbShift(Qt::KeyboardModifiers modifiers);
// Qt mouse button to the VB Button value (1 left, 2 right, 4 middle, 0 other).
int VbButton(Qt::MouseButton button);

// Mouse handler signature shared by the controls: VB button (1, 2, 4),
// Shift mask, x and y in twips relative to the control.
using MouseHandler = std::function<void(int button, int shift, float x, float y)>;

// Runs the handler, if set, with the event's button, Shift mask and position.
void RaiseMouse(const MouseHandler& handler, const QMouseEvent* event);

}  // namespace mirvak::ui
