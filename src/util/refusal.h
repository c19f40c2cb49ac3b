// A refusal carried back: why a command changed nothing, in the words the
// user reads, handed back by code that does not tell it itself (a core
// function, which has no dialogs; a stage or a tool of a table's row) to
// the caller that does. Empty: no refusal. The caller tells it as every
// refusal is told, a warning now (ui::Warn, ui/dialogs.h), under its
// command's title, once the hourglass pointer is gone. Code that can tell
// its refusal tells it at once (a value box's edit) and carries back none.
#pragma once

#include <string>

namespace mirvak {

using RefusalText = std::string;

}  // namespace mirvak
