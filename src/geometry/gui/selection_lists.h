// The handlers of the geometry window's selection lists: meshlist, facelist
// and the eight vertex lists, and the selection change of a click in the
// view. On the release of any key or mouse button over its list each brings
// the Selected flags of the current LOD in line with the rows
// (geometry/list_selection.h), sets the lists' selection and current rows,
// and refreshes the levels below it; a click in the view does the same from
// the name under the pointer (geometry/pick_selection.h). Each ends with the
// steps of a selection change (EditKind::Selection): the lists take the
// selection and current rows the core function left in the rows step, then
// the refreshers it names, then the scene; never the mark, the bounds pass
// or the rounding.
#pragma once

#include <cstdint>
#include <optional>

#include "model/pick_names.h"
#include "view/gui/scene_room.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class ListBox;
}

void BindSelectionLists(frmmirvak& main);

// KeyUp and MouseUp of meshlist (shift: the event's modifier mask, 2 for
// Ctrl alone): the mesh flags at the current LOD follow the rows; a plain
// single selection clears the face and corner flags there (MeshListSelect).
// Then meshlist's selection and current row, MeshScreens for the current
// row's mesh, after the plain single selection FaceScreens and VertexScreens
// blank for that mesh, and the scene. Without rows or a current row nothing
// runs.
void meshlist_KeyUp(frmmirvak& main, int shift);
void meshlist_MouseUp(frmmirvak& main, int shift);

// KeyUp and MouseUp of facelist: the listed faces' flags follow the rows; a
// plain single selection clears their corner flags (FaceListSelect). Then
// facelist's current row as the step leaves it, the current face's mesh
// meshlist's current row, FaceScreens for the current face (VertexScreens
// blank after the plain single selection) and the scene. A key release over
// an empty list, or any release without a current row, only blanks the face
// and vertex panels, without the scene (EditKind::SelectionNoScene).
void facelist_KeyUp(frmmirvak& main, int shift);
void facelist_MouseUp(frmmirvak& main, int shift);

// KeyUp and MouseUp of any of the eight vertex lists (the source): the other
// seven take its selection (alone, EditKind::ControlsOnly, when nothing else
// runs); with a current row the listed corners' flags follow the rows
// (VertexListSelect), the current row of all eight as the step leaves the
// source's, the current corner's face becomes facelist's current row, then
// FaceScreens for that face when its row was not facelist's current row
// before (another face's or none), VertexScreens for the current corner and
// the scene.
void vertexlist_KeyUp(frmmirvak& main, ui::ListBox& source);
void vertexlist_MouseUp(frmmirvak& main, ui::ListBox& source);

// A click in the view, once the view controller has read the name under the
// pointer (nullopt: nothing there; kind None: no usable name): the
// selection change of PickSelect (geometry/pick_selection.h) on the flags
// and on meshlist, facelist and the eight vertex lists, then its
// refreshers and the scene.
void SelectPicked(frmmirvak& main, std::optional<PickedName> hit);

// The LOD buttons, once CurrentLOD is the LOD chosen: the selection change
// of LODSwitchSelect (geometry/lod_switch.h) on meshlist, then, for meshlist,
// facelist and the vertex lists in turn, the list's current row as the
// refresher before it left the list and its level's refresher at the LOD
// (MeshScreens, FaceScreens, VertexScreens), then the scene. No flag
// changes. room: what the button was given for the scene at the LOD and
// the rows written there (CXXX::RoomForScene), before CurrentLOD changed.
void ShowSelectionAtLOD(frmmirvak& main, const std::optional<SceneRoom>& room);

// Whether meshlist, facelist and the vertex lists show the selection at LOD
// lod as ShowSelectionAtLOD would leave them: a LOD button of the LOD shown
// then changes nothing.
bool ListsShowSelectionAtLOD(const frmmirvak& main, int32_t lod);

}  // namespace mirvak
