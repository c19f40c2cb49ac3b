/*
 * Decides what Enter, PageUp and PageDown do in a value box and whether leaving it applies its
 * text; ShowsStored compares a text with FormatValue of the stored value.
 */
#include "model/value_box.h"

#include <cmath>

#include "model/value_text.h"

namespace mirvak {

ValueBoxAction ValueBoxKeyDown(const ValueBoxKind& kind, int keyCode, std::string_view text, double keyStep) {
    ValueBoxAction action;
    if (keyCode == kKeyEnter) {
        action.Apply = true;
        return action;
    }
    if (!kind.Steps || (keyCode != kKeyPageUp && keyCode != kKeyPageDown)) return action;
    const auto value = ParseValue<double>(text);
    if (!value) {
        action.Refused = true;
        return action;
    }
    // With keyStep 1, a U box (divisor 100) steps 0.5 to 0.51 on PageUp or 0.49 on PageDown.
    const double step = keyStep / kind.StepDivisor;
    const double stepped = keyCode == kKeyPageUp ? *value + step : *value - step;
    // A step that overflows the Double range gives infinity, which is refused rather than written
    // into the box.
    if (!std::isfinite(stepped)) {
        action.Refused = true;
        return action;
    }
    action.NewText = FormatValue(stepped);
    action.Apply = true;
    return action;
}

bool ShowsStored(std::string_view text, float stored) { return text == FormatValue(stored); }
bool ShowsStored(std::string_view text, int32_t stored) { return text == FormatValue(stored); }
bool ShowsStored(std::string_view text, uint8_t stored) { return text == FormatValue(stored); }

// A change-only box applies only when the text differs from what it held on focus; every other
// kind applies.
bool ValueBoxAppliesOnLeave(const ValueBoxKind& kind, std::string_view text, std::string_view focusText) {
    return !kind.ChangeOnly || text != focusText;
}

}  // namespace mirvak
