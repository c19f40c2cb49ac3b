// The File menu's "create .OPT (XvT)" and "create .OPT (XWA)": write the
// model as ProjectFolderName(xvt).opt or ProjectFolderName(xwa).opt in the
// project folder, with the "Processing" window following the meshes.
#pragma once

#include <functional>

#include "model/state.h"
#include "opt/opt_format.h"

namespace mirvak {

class frmstatusbar;

// The Click handlers of optxvtcreatemenu and optxwacreatemenu. While the
// file is built the user's input waits (paints and resizes still run), so
// the model cannot change under the writer and no second command starts.
// Success ends with a beep; a refusal or a failed write shows its reason
// and leaves the model and the old file as they were.
void CreateOptCommand(State& state, frmstatusbar& status, OptGame game);

// Where the XWA writer draws its texture ids from: a number in [0, 1) per
// texture. Empty (the default): the program's random generator, seeded at
// start-up. Tests install a seeded one.
void SetOptTextureIdSource(std::function<float()> source);

}  // namespace mirvak
