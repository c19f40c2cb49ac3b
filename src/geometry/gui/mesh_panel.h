// The handlers of the geometry window's mesh panel. Each handler takes the
// main window, through which it reaches the state, every window, the view
// controller and the post-edit steps; BindMeshPanel connects the panel's
// controls to them once, when the main window is built.
#pragma once

#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"

namespace mirvak {

class frmmirvak;
class frmgeometry;

// The mesh panel's value boxes, in the order the window makes them: of each
// axis the position, rotation and scale boxes (geometry/gui/transform_boxes.h
// at the mesh level: the current mesh is meshlist's current row), then
// meshloddisttext.
std::vector<ValueBoxRow> MeshPanelBoxRows(frmgeometry& g);

// The visibility check box, Delete, Assign and the rename by a double-click
// on meshlist.
void BindMeshPanel(frmmirvak& main);

// meshloddisttext (a change-only box: Enter, or leaving it with a changed
// text): LODDistance := the text read as a Single in every mesh selected at
// the current LOD. The text is read only when some mesh is selected there;
// one that is no Single is refused with a message and changes nothing. Ends
// with the LOD-distance steps: rounding, the mesh refreshers, the scene, the
// mark.
EditOutcome meshloddisttext_Apply(frmmirvak& main, const std::string& text);

// MouseUp of meshvisiblecheck, and the keyboard's click of it (KeyClick:
// Space), which does what the mouse does: Visible := the check box's state
// for the mesh of every selected meshlist row, then the scene. A display
// setting: the model is not marked changed. Refused the room of that scene,
// every mesh's visibility and the box are as the model had them. Setting
// the box from code changes nothing.
void meshvisiblecheck_MouseUp(frmmirvak& main);

// Click of meshdeletebut: at "high" every mesh selected there goes, at
// "low" every selected low LOD, with the textures only they named. meshlist
// and both texture lists follow; then TextureScreens of the current texture
// row, MeshScreens, FaceScreens and VertexScreens blank, the scene.
// The model is marked changed only when something went. No bounds pass, no rounding.
void meshdeletebut_Click(frmmirvak& main);

// DblClick of meshlist, at "high" only: asks for a new name in the input box
// (prompt "Rename mesh to:", title "Rename mesh", an empty field) and gives
// it to the current row's mesh (RenameMesh); an empty answer, Cancel or no
// current row renames nothing, and a name holding CR or LF is refused with
// a message. A rename writes the new name into the row and marks the model
// changed; nothing is refreshed and the scene is not rebuilt.
void meshlist_DblClick(frmmirvak& main);

// Click of meshassignbut: the "Assign to Mesh" dialog with the mesh panel's
// rows (geometry/gui/mesh_choice.h).
void meshassignbut_Click(frmmirvak& main);

}  // namespace mirvak
