// The handlers of the main window's Calculate, Fix and Info menus. Each runs
// its tool (src/tools/) on the whole model, whatever the selection, the
// meshes' visibility and the current LOD, and ends through the post-edit
// steps of its kind. A tool that changes the model marks it changed only
// when the model has a mesh to work on: an empty model keeps its flag.
// BindModelTools connects the menu items once, when the main window is
// built; "Software Vectors (compatibility)" and "Coincident Vertices" are
// connected too, but their items stay disabled.
#pragma once

#include <cstdint>
#include <functional>

namespace mirvak {

class frmmirvak;

void BindModelTools(frmmirvak& main);

// The five calculators of the Calculate menu. The menu runs them from mesh 0
// on; the OBJ and DXF imports from their first new mesh, in the order face
// normals, vertex normals, hitzones, transformations, texture coordinates,
// inside the import's post-edit steps.
enum class Calculator { FaceNormals, VertexNormals, Hitzones, Transformations, TextureCoords };

// Runs one calculator on the meshes from startMesh on (the vertex normals
// with their progress in the "Processing" window) and returns the one
// refresher of what it computed, for the current row of its list at the
// current LOD (-1 when there is none): FaceScreens (face normals),
// VertexScreens (vertex normals, texture coordinates) or MeshScreens
// (hitzones, transformations); the vertex normals' refresher first hides
// the "Processing" window. What the post-edit calculators step runs
// (EditCalculator); the Calculate menu commands run it from mesh 0 on.
std::function<void()> Calculate(frmmirvak& main, Calculator which, int32_t startMesh);

// Calculate menu: Calculate from mesh 0 on with the steps that end it:
// ModelChanged := -1 first when there is a mesh to process, then the
// rounding pass, the calculator's refresher and the scene. No bounds pass.
// The vertex normals keep the hourglass pointer up while they run and until
// the scene is built; the "Processing" window is hidden again after the
// rounding pass, before the refresher.
void facenormalmenu_Click(frmmirvak& main);
void vertexnormalmenu_Click(frmmirvak& main);
void hitzonemenu_Click(frmmirvak& main);
void rotationmenu_Click(frmmirvak& main);
void texturecoordinatemenu_Click(frmmirvak& main);
// Both software vectors of every face cleared; the rounding pass, the face
// panel for the current facelist row, the scene.
void softwarevectorresmenu_Click(frmmirvak& main);
// SoftwareVector1 of every face from its texture coordinates, ending as the
// resolution command ends.
void softwarevectorcompmenu_Click(frmmirvak& main);

// Fix menu.
// Corner order reversed; the scene alone follows.
void vertexordermenu_Click(frmmirvak& main);
// Quads split, or triangle pairs joined, under the hourglass; the view
// fitted to the model, MeshScreens for the current meshlist row, FaceScreens
// for the current facelist row when facelist then has a selected row, the
// scene. No rounding pass.
void quad2trimenu_Click(frmmirvak& main);
void tri2quadmenu_Click(frmmirvak& main);
// Quads with two neighbouring corners at one position made triangles; the
// view fitted, MeshScreens for the current meshlist row, the scene.
void coincidentvertexmenu_Click(frmmirvak& main);

// Info menu.
// "Tris: ", "Quads: ", "Total: " in a message box titled "Face Count".
void facecountmenu_Click(frmmirvak& main);
// The "Errors" window in front with the report set once, the focus in
// errorlist, and the beep when nothing was found. Texture sizes come from
// the decoded bitmaps (0 x 0 for one that cannot be read). Changes nothing.
void errorcheckmenu_Click(frmmirvak& main);

}  // namespace mirvak
