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
    // The box moves its items by the typed value minus the current item's
    // value. Its text, as its refresher writes it, is that value with 7
    // significant digits: applied unchanged it moves by 0, not by what the
    // digits left off.
    bool Offset = false;
};

// The kinds of value box by their protocol.
inline constexpr ValueBoxKind kSteppingBox{true, 1, false};            // vectors, hitzone, hardpoint, glow, ...
inline constexpr ValueBoxKind kPositionBox{true, 1, false, true};      // mesh, face and vertex positions
inline constexpr ValueBoxKind kCoordinateBox{true, 100, false, true};  // Ucoordtext, Vcoordtext
inline constexpr ValueBoxKind kPlainBox{false, 1, false};              // rotation, scale, colour, type boxes
inline constexpr ValueBoxKind kChangeOnlyBox{false, 1, true};          // meshloddisttext
inline constexpr ValueBoxKind kChangeOnlySteppingBox{true, 1, true};   // software vectors, glow width/height/length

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

// Whether a box's text is exactly what the refresher writes for the stored
// value (FormatValue of it). Leaving such a box writes nothing.
bool ShowsStored(std::string_view text, float stored);
bool ShowsStored(std::string_view text, int32_t stored);
bool ShowsStored(std::string_view text, uint8_t stored);

}  // namespace mirvak
