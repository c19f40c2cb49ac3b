// The main window's "Help" and Info > "Model Dimensions" commands.
#pragma once

#include <string>

#include "model/state.h"
#include "ui/dialogs.h"

namespace mirvak {

inline constexpr const char* kHelpFileName = "mirvak.hlp";

// StartFolder & "/mirvak.hlp", the help file the Help item opens.
std::string HelpFilePath(const std::string& startFolder);

// "Help": opens the help file with the desktop's handler (the dialogs say so
// plainly when it is missing). Nothing else happens.
void ShowHelp(const State& state, ui::Dialogs& dialogs);

// "Model Dimensions": a message box titled "Model Dimensions", OK only, no
// icon, with the width, length and height from ModelSize. Changes nothing.
void ShowModelDimensions(const State& state, ui::Dialogs& dialogs);

}  // namespace mirvak
