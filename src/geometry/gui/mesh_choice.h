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
// message in a box titled "Assign to Mesh", the model unchanged, the dialog
// stays. Otherwise it ends as a removal (RowsAfterRemoval): the texture
// lists (mesh level, relabelled also when no record went) and meshlist
// follow the model, then the bounds pass with the zoom kept, the rounding,
// TextureScreens of the current texture row only when the mesh assignment
// took texture records out, MeshScreens (the current mesh of before at
// "high" when meshes are left, else -1), FaceScreens and VertexScreens
// blank, the scene, the model marked changed when a face moved or went or a
// mesh went; the dialog hides.
void OKButton_Click(frmmirvak& main);

// Click of CancelButton: the dialog hides.
void CancelButton_Click(frmmirvak& main);

}  // namespace mirvak
