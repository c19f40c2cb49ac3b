// The File menu's "create .OPT (XvT)" and "create .OPT (XWA)": write the
// model as ProjectFolderName(xvt).opt or ProjectFolderName(xwa).opt in the
// project folder, with the "Processing" window following the meshes.
#pragma once

#include <functional>

namespace mirvak {

class frmmirvak;

void BindOptCommands(frmmirvak& main);

// The Click handlers of optxwacreatemenu and optxvtcreatemenu. While the
// file is built the user's input waits (paints and resizes still run), so
// the model cannot change under the writer and no second command starts.
// Success ends with a beep; a refusal or a failed write shows its reason
// and leaves the model and the old file as they were.
void optxwacreatemenu_Click(frmmirvak& main);
void optxvtcreatemenu_Click(frmmirvak& main);

// Where the XWA writer draws its texture ids from: a number in [0, 1) per
// texture. Empty (the default): the program's random generator, seeded at
// start-up. Tests install a seeded one.
void SetOptTextureIdSource(std::function<float()> source);

}  // namespace mirvak
