// The value-box protocol shared by every tool window: when a box applies its
// text, and what PageUp and PageDown write into it first.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvak {

struct ValueBoxKind {
    bool Steps = false;       // PageUp/PageDown step the value, then apply
    double StepDivisor = 1;   // 100 for the U and V boxes
    bool ChangeOnly = false;  // leaving applies only when the text differs from FocusText
};

// The kinds of value box by their protocol. The position boxes are stepping
// boxes that move their items by the typed value minus the current item's
// (offset boxes, with the U and V boxes): see ShowsStored.
inline constexpr ValueBoxKind kSteppingBox{true, 1, false};           // vectors, hitzone, hardpoint, glow, ...
inline constexpr ValueBoxKind kPositionBox = kSteppingBox;            // mesh, face and vertex positions
inline constexpr ValueBoxKind kCoordinateBox{true, 100, false};       // Ucoordtext, Vcoordtext
inline constexpr ValueBoxKind kPlainBox{false, 1, false};             // rotation, scale, colour, type boxes
inline constexpr ValueBoxKind kChangeOnlyBox{false, 1, true};         // meshloddisttext
inline constexpr ValueBoxKind kChangeOnlySteppingBox{true, 1, true};  // software vectors, glow width/height/length

// Whether a box's text is exactly what its refresher writes for the value
// stored now (FormatValue of it): the text shows the stored value, up to
// the display's rounding (7 significant digits of a Single). Applying such
// a text must not write its rounding back:
//  - an offset box (mesh, face and vertex positions, U and V) then moves
//    by 0, not by what the digits leave off;
//  - leaving a box whose row gives ShowsStored writes nothing.
// A text that shows an older value (the box was not refreshed since the
// value changed) is applied as typed.
bool ShowsStored(std::string_view text, float stored);
bool ShowsStored(std::string_view text, int32_t stored);
bool ShowsStored(std::string_view text, uint8_t stored);

inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;

struct ValueBoxAction {
    bool Apply = false;                  // run the box's edit with the (new) text
    std::optional<std::string> NewText;  // text to put into the box first
    bool Refused = false;                // the text is no number: nothing applies
};

// KeyDown of a value box. keyStep is KeyStep() at the time of the key. Enter
// applies; in a stepping box PageUp/PageDown first replace the text by the
// value plus or minus the step. Any other key does nothing here.
ValueBoxAction ValueBoxKeyDown(const ValueBoxKind& kind, int keyCode, std::string_view text, double keyStep);

// Leaving the box for another control of the same window.
bool ValueBoxAppliesOnLeave(const ValueBoxKind& kind, std::string_view text, std::string_view focusText);

}  // namespace mirvak
