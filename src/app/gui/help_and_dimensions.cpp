/*
 * Help and Model Dimensions commands: help opens the start folder's help file through the dialogs;
 * dimensions show ModelSize as text in an OK-only box.
 */
#include "app/gui/help_and_dimensions.h"

#include "app/model_dimensions.h"
#include "util/paths.h"

namespace mirvak {

std::string HelpFilePath(const std::string& startFolder) { return InFolder(startFolder, kHelpFileName); }

void ShowHelp(const State& state, ui::Dialogs& dialogs) { dialogs.ShowHelp(HelpFilePath(state.StartFolder)); }

void ShowModelDimensions(const State& state, ui::Dialogs& dialogs) {
    dialogs.MsgBox(ModelDimensionsText(state.ModelSize), ui::vbOKOnly, kModelDimensionsTitle);
}

}  // namespace mirvak
