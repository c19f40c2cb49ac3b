// The Calculate, Fix and Info menus' commands: one table of items in
// model_tools.cpp, a row per item, from which BuildModelTools builds the
// items and binds them. Each tool works on the whole model, whatever the
// selection, the meshes' visibility and the current LOD.
//  - A tool that changes the model (Calculate, Fix) is a core function run
//    by one runner with what its row gives: the hourglass pointer while it
//    runs and until the scene is built, when the row asks for it; BeginEdit
//    of the row's kind when the model has a mesh (an empty model keeps its
//    unsaved-changes flag); the tool; EndEdit with StepsFor(the row's kind,
//    EditTrigger::Other, the row's refresh level) and what the tool reports
//    (whether it changed something, and for RefreshLevel::Own its
//    refreshers).
//  - A tool that reports on the model (Info) shows its report and changes
//    nothing: no post-edit step runs.
#pragma once

#include <cstdint>
#include <functional>

namespace mirvak {

class frmmirvak;

// Appends the items of the model tools to the main window's calculatemenu,
// fixmenu and infomenu, in menu order, with their object names, enabled or
// not as their rows say, each bound to its command. Run once, while the main
// window builds its menus; a row whose kind would drop its own refresh is
// refused then (StepsFor throws).
void BuildModelTools(frmmirvak& main);

// The five calculators of the Calculate menu. The menu runs them from mesh 0
// on; the OBJ and DXF imports from their first new mesh, in the order face
// normals, vertex normals, hitzones, transformations, texture coordinates,
// inside the import's post-edit steps.
enum class Calculator { FaceNormals, VertexNormals, Hitzones, Transformations, TextureCoords };

// Runs one calculator on the meshes from startMesh on (the vertex normals
// with their progress in the "Processing" window) and returns the one
// refresher of what it computed, for the current row of its list at the
// current LOD (-1 when there is none): FaceScreens (face normals; vertex
// normals and texture coordinates too, as the corners' values are rows of
// the vertex lists, which the face panel's refresher writes, showing the
// current corner) or MeshScreens (hitzones, transformations); the vertex
// normals' refresher first hides the "Processing" window. What the
// post-edit calculators step runs (EditCalculator), and the refreshers of a
// Calculate menu command.
std::function<void()> Calculate(frmmirvak& main, Calculator which, int32_t startMesh);

}  // namespace mirvak
