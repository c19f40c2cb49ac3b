#include "app/gui/help_and_dimensions.h"

#include "app/model_dimensions.h"

namespace mirvak {

std::string HelpFilePath(const std::string& startFolder) { return startFolder + "/" + kHelpFileName; }

void ShowHelp(const State& state, ui::Dialogs& dialogs) { dialogs.ShowHelp(HelpFilePath(state.StartFolder)); }

void ShowModelDimensions(const State& state, ui::Dialogs& dialogs) {
    dialogs.MsgBox(ModelDimensionsText(state.ModelSize), ui::vbOKOnly, kModelDimensionsTitle);
}

}  // namespace mirvak
