// The hardpoint window's edits: add, delete, place on a face or a corner,
// retype, move by a position box. Indices are 0-based; L below is
// CurrentLODIndex. Every function checks its items against the model and
// checks its text before it writes anything; false (or nullopt) means
// nothing was written and the handler stops without any post-edit step,
// leaving a stepped box text as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hardpoint/item_rows.h"

namespace mirvak {

// Rows of hardpointtypetext: row i is HardpointType i.
inline constexpr int32_t kHardpointTypeRowCount = 40;

Hardpoint* HardpointAt(State& state, ItemRef item);
const Hardpoint* HardpointAt(const State& state, ItemRef item);

// "Add HP": appends a hardpoint of type 0 at the centre of LOD lod of the
// mesh (of its high LOD when it lacks that one). nullopt for no such mesh.
// Handler: stop first when meshlist has no selected row or no current row;
// then AddHardpoint(meshlist row, L); hardpointlist gets
// HardpointListRows(state, L); HardpointScreens(new item); CreateCall;
// ModelChanged := -1. No RoundModel, no repaint request.
std::optional<ItemRef> AddHardpoint(State& state, int32_t mesh, int32_t lod);

// "Delete": DeleteSelectedItems(state, hardpointlist, RowKind::HardpointRow)
// (item_rows.h). Handler: then MeshScreens(meshlist row, L),
// HardpointScreens(-1, -1), CreateCall, and ModelChanged := -1 only when
// something was removed.

// "Set to Face": Position of the hardpoint := Face.Center of face `face` of
// LOD lod of mesh faceMesh. "Set to Vertex": := FaceVertex.Position of corner
// slot `corner` (0..3) of that face. False when the hardpoint, the face or
// the corner does not exist.
// Handler: stop when facelist (Xvertexlist) has no selected row; the
// hardpoint is CurrentListItem of hardpointlist (selected or not), the face
// or corner DecodeModelRow of the current facelist (Xvertexlist) row at L;
// then HardpointScreens(hardpoint), CreateCall, ModelChanged := -1. No
// RoundModel, no repaint request.
bool PlaceHardpointOnFace(State& state, ItemRef hardpoint, int32_t lod, int32_t faceMesh, int32_t face);
bool PlaceHardpointOnCorner(State& state, ItemRef hardpoint, int32_t lod, int32_t mesh, int32_t face, int32_t corner);

// hardpointtypetext (Enter, Validate): every selected hardpoint gets type
// chosenRow. False, writing nothing, when no row is chosen (-1) or the row is
// outside the list. Handler: on Validate, stop when HardpointTypeShown; sel
// := SelectedListItems(hardpointlist); after a true: RoundModel,
// HardpointScreens(sel.Current), CreateCall, ModelChanged := -1.
bool SetHardpointTypes(State& state, const std::vector<ItemRef>& items, int32_t chosenRow);

// Xhptext, Yhptext, Zhptext (PageUp, PageDown, Enter, Validate): the text is
// read as a Single first (false: nothing written, not even a type); every
// selected hardpoint gets type chosenRow unless no row is chosen; the current
// hardpoint, when its row is among the selected, gets the coordinate.
// Handler: on Validate, stop when HardpointPositionShown; after a true:
// RoundModel, HardpointScreens(sel.Current), on keys the box's repaint,
// CreateCall, on keys ViewControl.Redraw, ModelChanged := -1.
bool EditHardpointPosition(State& state, const SelectedItems& selected, int32_t chosenRow, int axis,
                           std::string_view text);

// Whether leaving a control of the window finds it still showing what the
// refresher showed for the current hardpoint (CurrentListItem): then leaving
// it writes nothing. False without a current hardpoint.
bool HardpointTypeShown(const State& state, ItemRef current, int32_t chosenRow);
bool HardpointPositionShown(const State& state, ItemRef current, int axis, std::string_view text);

}  // namespace mirvak
