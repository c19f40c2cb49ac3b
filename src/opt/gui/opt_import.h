// The File menu's "import .OPT": brings the meshes, hardpoints, engine glows
// and textures of an OPT file of either game into the open project. The
// meshes are appended as "MESH n" behind the model's own, the textures are
// written as bitmaps into the project folder and appended as texture
// records, then the view is fitted to the whole model.
//
// When no mesh of the file can be read, a message says why and the program
// (model, lists, menus, files, the unsaved-changes flag) stays exactly as it
// was. When part of the file cannot be read, what could be read is imported
// and a message lists what could not.
#pragma once

#include <vector>

#include "app/gui/commands.h"

namespace mirvak {

// Its item of the File menu: the menu command of its row of the imports
// (app/gui/import_runner.h).
std::vector<CommandRow> OptImports();

}  // namespace mirvak
