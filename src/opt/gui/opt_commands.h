// The File menu's "create .OPT (XvT)" and "create .OPT (XWA)": write the
// model as ProjectFolderName(xvt).opt or ProjectFolderName(xwa).opt in the
// project folder, with the "Processing" window following the meshes.
#pragma once

#include <vector>

#include "app/gui/commands.h"

namespace mirvak {

class frmmirvak;

// Their items of the File menu, enabled while there is a model to write
// (Enabled::WithModel).
std::vector<CommandRow> OptExports();

// The Click handlers of optxwacreatemenu and optxvtcreatemenu. While the
// file is built the user's input waits (paints and resizes still run), so
// the model cannot change under the writer and no second command starts.
// Success ends with a beep; a refusal or a failed write shows its reason
// and leaves the model and the old file as they were: a write short of the
// memory it takes among them, refused before it takes it (ExportOpt).
void optxwacreatemenu_Click(frmmirvak& main);
void optxvtcreatemenu_Click(frmmirvak& main);

}  // namespace mirvak
