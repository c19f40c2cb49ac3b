// The handlers of the "Assign to Mesh" dialog: the fill by either Assign
// button of the geometry window, OK and Cancel. The dialog hides itself on
// its close box and when another window of the program becomes active.
#pragma once

#include "geometry/assign.h"

namespace mirvak {

class frmmirvak;

void BindMeshChoice(frmmirvak& main);

// The Click of meshassignbut (AssignPanel::Mesh) and faceassignbut
// (AssignPanel::Face): the dialog is shown, not modal, in front, with the
// rows FillMeshChoice builds and no row chosen. Changes no model data.
void ShowMeshChoice(frmmirvak& main, AssignPanel panel);

// Click of OKButton: AssignToMesh with the chosen row and the fill. No row
// chosen, or the vertex level: nothing, the dialog stays. A refusal: its
// message, the model unchanged, the dialog stays. Otherwise the texture
// lists (mesh level) and meshlist follow the model, then the bounds pass
// with the zoom kept, the rounding, MeshScreens (the current mesh of before
// at "high" when meshes are left, else -1), FaceScreens and VertexScreens
// blank, the scene, ModelChanged := -1 when a face moved or went or a mesh
// went; the dialog hides.
void OKButton_Click(frmmirvak& main);

// Click of CancelButton: the dialog hides.
void CancelButton_Click(frmmirvak& main);

}  // namespace mirvak
