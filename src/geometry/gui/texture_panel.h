// The handlers of the geometry window's texture panel: the bitmap list with
// its preview and the double click that gives a bitmap to the selected
// faces, the flight-group slot options and "FG off"/"FG on", the U and V
// boxes, the software-vector boxes, the six texture-coordinate buttons and
// the three stitch buttons. BindTexturePanel connects the panel's controls
// to them once, when the main window is built.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "geometry/texture_mapping.h"

namespace mirvak {

class frmmirvak;
class frmgeometry;

void BindTexturePanel(frmmirvak& main);

// The software-vector boxes, in the order the window makes them: X1, Y1, Z1,
// X2, Y2, Z2. (The U and V boxes stand under their lists: vertex_panel.h.)
std::vector<ValueBoxRow> SoftwareVectorBoxRows(frmgeometry& g);

// KeyUp of texturelist (any key), and MouseUp with the left button:
// texturepreview shows the highlighted bitmap (the grey placeholder when it
// cannot be read, nothing when no file is highlighted). The model does not
// change.
void texturelist_KeyUp(frmmirvak& main);
// MouseUp of texturelist: the left button previews; the right button reads
// the folder again, highlights the first file and previews it; any other
// button does nothing.
void texturelist_MouseUp(frmmirvak& main, int button);

// DblClick of texturelist: the highlighted bitmap goes into slot
// FlightGroupSlot of every selected face at the current LOD
// (AssignTexture). Nothing happens without a highlighted file. The file is
// read first: a name that is no plain file name, or a file that cannot be
// read as an 8-bit bitmap, is refused with the reason and nothing changes;
// so is one the windows and the view have no room for (the view textures
// of a record appended for it, the rows the face panel writes anew, and in
// texture mode the lists of the meshes whose faces take it:
// CXXX::RoomForScene, before any slot changes), with the need in its
// warning. Otherwise the slots change, textureviewer takes the preview's picture, a
// record appended for the bitmap gets its view textures (TextureUploads),
// both texture lists follow removed and appended records, and the edit ends
// with FaceScreens of facelist's current face (-1 when none), the scene and
// the mark, also when no face was selected.
void texturelist_DblClick(frmmirvak& main);

// A slot option (redfgsel 0, yellowfgsel 1, bluefgsel 2, greenfgsel 3)
// clicked by the mouse (any button's release over it, which also chooses it)
// or the keyboard (its KeyClick: Space, an arrow key choosing it, its access
// key): FlightGroupSlot := slot, then the slot's option chosen,
// FaceScreens of facelist's current face and the scene. The model and its
// mark do not change. slot outside 0 to 3 does nothing.
void fgsel_Choose(frmmirvak& main, int16_t slot);

// MouseUp of fgoffop (any button), and the keyboard's click of it
// (KeyClick), which does what the mouse does: slots 1 to 3 of the selected
// faces at the current LOD become "BLANK" without releasing any texture;
// then FaceScreens of facelist's current face, the scene and the mark.
void fgoffop_MouseUp(frmmirvak& main);

// MouseUp of fgonop (any button), and its KeyClick: an indicator only;
// when the current face (facelist's current row) lacks a flight-group
// variant, or there is none, fgoffop is shown chosen again. Nothing else
// changes.
void fgonop_MouseUp(frmmirvak& main);

// Ucoordtext and Vcoordtext (stepping boxes, a hundredth of the key step):
// the typed value minus the current corner's (Xvertexlist's current row)
// stored U or V, read before any corner changes, is added to that
// coordinate of every selected corner of every selected face at the current
// LOD (ApplyCoordinateBox); a text that shows that stored value (ShowsStored)
// moves by 0. Refused, with nothing changed and no steps, when
// there is no current corner, the text is no number, or a result would not
// fit a Single; and so is a move the windows and the view have no room for
// (the vertex lists' rows written anew, the view's frame and, in texture
// mode, the lists of the meshes whose corners move: RoomForFaceEdit,
// counted before any corner moves), with the need in its warning, the box
// showing the current corner's value again. A move by 0 is not counted.
EditOutcome Ucoordtext_Apply(frmmirvak& main, const std::string& text);
EditOutcome Vcoordtext_Apply(frmmirvak& main, const std::string& text);

// X1vectortext ... Z2vectortext (change-only stepping boxes): the typed
// value goes into that component of every selected face at the current LOD.
// Refused, with nothing changed and no steps, when facelist has no current
// row or the text is no Single.
EditOutcome softwarevectortext_Apply(frmmirvak& main, SoftwareVectorBox box, const std::string& text);

// Click of texhflipbut, texvflipbut, texcrotatebut, texccrotatebut,
// texzoominbut and texzoomoutbut, and of topstitchbut, sidestitchbut and
// frontstitchbut: the edit on the selected faces at the current LOD; a
// refusal ("Multiply" beyond a Single, a stitch across no extent) is told
// and changes nothing, and so is an edit the windows and the view have no
// room for (the vertex lists' rows written anew and, in texture mode, the
// lists of the meshes whose faces it changes: RoomForFaceEdit, counted
// before any face changes), with the need in its warning. Otherwise the
// rounding pass, FaceScreens of facelist's current face (-1 when none),
// VertexScreens of the corner that was current before the edit when
// Xvertexlist then has selected rows, the scene and the mark.
void texturecoordinatebutton_Click(frmmirvak& main, CoordinateTool tool);
void stitchbutton_Click(frmmirvak& main, StitchPlane plane);

}  // namespace mirvak
