// The handlers of the geometry window's face panel.
#pragma once

#include <vector>

#include "app/gui/value_box.h"

namespace mirvak {

class frmmirvak;
class frmgeometry;

// The face panel's value boxes, in the order the window makes them: of each
// axis the position, rotation and scale boxes (transform_boxes.h at the face
// level: the current face is facelist's current row; they do nothing while
// facelist has no rows) and the normal box, which only shows the face's
// normal.
std::vector<ValueBoxRow> FacePanelBoxRows(frmgeometry& g);

// Delete, Flip Normal and Assign.
void BindFacePanel(frmmirvak& main);

// Click of facedeletebut: the selected faces of the meshes selected at the
// current LOD go, with the textures only they named; low LODs left without
// faces and meshes left without high LOD faces go too. The texture lists
// and meshlist follow; then the bounds pass with the zoom kept, the
// rounding, TextureScreens of the current texture row, MeshScreens (the
// current mesh of before at "high" when meshes are left, else -1),
// FaceScreens and VertexScreens blank, the scene. The model is marked
// changed only when a face or a mesh went.
void facedeletebut_Click(frmmirvak& main);

// Click of normalflipbut: the normal of every selected face is reversed;
// then FaceScreens of facelist's current row (-1 when there is none: the
// flip stays) and the scene. The model is marked changed only when a face
// flipped.
void normalflipbut_Click(frmmirvak& main);

// Click of faceassignbut: the "Assign to Mesh" dialog with one row per mesh.
void faceassignbut_Click(frmmirvak& main);

}  // namespace mirvak
