// Binds a text box of a tool window to the value-box protocol: Enter applies;
// a stepping box's PageUp/PageDown first step the text by KeyStep (a
// hundredth of it for U and V) and then apply; leaving the box for another
// control of the same window applies (a change-only box only when its text
// differs from the one it had when it got the focus).
#pragma once

#include <functional>

#include "model/state.h"
#include "model/value_box.h"
#include "ui/text_box.h"

namespace mirvak {

// The edit a box applies. fromKey is true for Enter, PageUp and PageDown
// (the handler then also repaints the box and the view) and false when the
// box applies on leaving.
using ApplyValueBox = std::function<void(bool fromKey)>;

// Sets the box's KeyDown, GotFocus and Validate. A step on text that is no
// number, or that would leave the range of a number, changes nothing: the
// box keeps its text and the program beeps.
void BindValueBox(ui::TextBox* box, State& state, ValueBoxKind kind, ApplyValueBox apply);

}  // namespace mirvak
