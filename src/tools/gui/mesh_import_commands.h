// The File menu's "import .OBJ" and "import .DXF": a mesh file read into new
// meshes of the open project, every face textured with default.bmp, then
// the calculators run on the new meshes.
//
// Each reads the chosen file and default.bmp first (src/tools/mesh_import.h)
// and puts default.bmp into the project folder when the folder has none;
// only when all of that succeeded does the program change: the staged model
// goes through the one import tail (EndImport), which marks the model,
// enables the model commands and appends the meshes and the texture record
// with their rows, and runs after its bounds pass the calculators on the new
// meshes: face normals, vertex normals, hitzones, transformations, and
// texture coordinates (always for a DXF file; for an OBJ file only when it
// has no "vt"), each with its rounding pass and refresher, then the rounding
// pass, texture 0 shown and the bitmap list read again (for a DXF file these
// come before the calculators), and one scene build.
//
// A refused file, a default.bmp that cannot be read or placed, or a
// cancelled dialog leaves the model, ModelChanged, the menus, the lists and
// the folder as they were; a message says why. After the import one
// message, for information, names the entities other than 3DFACE that a DXF
// file's import passed over, or the polygons of an OBJ file split from their
// first corner.
#pragma once

#include <vector>

#include "app/gui/commands.h"

namespace mirvak {

// Their items of the File menu, "import .DXF" and "import .OBJ": the menu
// commands of their rows of the imports (app/gui/import_runner.h).
std::vector<CommandRow> MeshImports();

}  // namespace mirvak
