// The File menu's project commands: "new .KVZ", "open .KVZ", "save .KVZ" and
// "import .KVZ" (merging another project into the open one).
//
// Open and merge load everything first (the file, an older layout converted
// in memory, every texture's bitmap) and change the program only when all of
// it succeeded; otherwise a message names the file and the line, and model,
// lists, caption, project folder, flags and files stay as they were. Save
// writes through a temporary file and marks the model clean only once the
// file is in place.
#pragma once

#include <vector>

#include "app/gui/commands.h"

namespace mirvak {

class frmmirvak;

// The items of the File menu: "new .KVZ", "open .KVZ" and "save .KVZ" (with
// a model to save: Enabled::WithModel) first; ProjectImports, "import .KVZ",
// among the imports.
std::vector<CommandRow> ProjectCommands();
std::vector<CommandRow> ProjectImports();

// "new .KVZ": asks for a name, refuses with the reason one that is no folder
// name or too long for the files the project makes of it (CheckProjectName,
// CheckProjectNameFits; nothing is made), makes (or, when the user agrees,
// empties) the folder of that name in StartFolder, empties the model and
// puts the windows into their waiting state. The steps of
// EditKind::ProjectNew: the mark cleared first; the reset (meshlist and the
// texture lists emptied, the mesh, face and vertex panels blanked at the
// first LOD); in the rows step the caption, the bitmap list, the items and
// the modes; the scene.
void kvznewmenu_Click(frmmirvak& window);

// "open .KVZ": replaces the model with a chosen project file's. The steps of
// EditKind::ProjectOpen: the mark cleared first; the reset (the lists
// emptied, every panel blanked at the current LOD); in the rows step
// meshlist and both texture lists filled, the caption, the bitmap list, the
// items and the modes put in place and texture 0 shown
// (ShowFirstTexture), before the bounds pass fitting the view, the
// rounding and the scene. Then, when faces named textures the project has
// no record of, the message saying how many lost their texture and which
// names.
void kvzopenmenu_Click(frmmirvak& window);

// "save .KVZ": writes ProjectFolderName.kvz into the project folder.
void savekvzmenu_Click(frmmirvak& window);

// "import .KVZ": appends a chosen project's meshes and textures and copies
// its bitmaps into the project folder; faces naming a texture neither
// project has lose it, and a message after the import says so. Its row of
// the imports (app/gui/import_runner.h) is ProjectImports'.

}  // namespace mirvak
