// The hardpoint window's edits: add, place on a face or a corner, retype,
// move by a position box ("Delete" is RemoveItems, item_rows.h). Items are
// the checked items of the lists (CurrentItem); L below is CurrentLODIndex.
// A function that returns false (or nullopt) wrote nothing, and the handler
// then stops without any post-edit step.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hardpoint/item_rows.h"
#include "model/axis.h"

namespace mirvak {

// Rows of hardpointtypetext: row i is HardpointType i.
inline constexpr int32_t kHardpointTypeRowCount = 40;

// The hardpoint an item names; nullptr when there is none.
Hardpoint* HardpointAt(State& state, const CurrentItem& item);
const Hardpoint* HardpointAt(const State& state, const CurrentItem& item);

// "Add HP": appends a hardpoint of type 0 at the centre of LOD lod of the
// mesh (of its high LOD when it lacks that one), rounded (RoundHardpoint: a
// bounds pass without the rounding, as after Quad2Tri, leaves centres of
// five decimals), and gives its index in the mesh. nullopt for no such mesh.
// Handler: stop first when meshlist has no selected row or no current row;
// then AddHardpoint(current mesh, L); hardpointlist gets
// HardpointListRows(state, L); HardpointScreens(new item); CreateCall;
// ModelChanged := -1. No RoundModel, no repaint request.
std::optional<int32_t> AddHardpoint(State& state, int32_t mesh, int32_t lod);

// "Set to Face": Position of the hardpoint := Face.Center of the face (its
// Mesh and Item, at LOD lod), rounded as for "Add HP". "Set to Vertex": :=
// FaceVertex.Position of the corner (its Mesh, Item and Corner 0..3). False
// when the hardpoint, the face or the corner does not exist.
// Handler: stop when facelist (Xvertexlist) has no selected row; the
// hardpoint is the current row of hardpointlist, selected or not; the face
// or corner the current row of facelist (Xvertexlist) at L; then
// HardpointScreens(hardpoint), CreateCall, ModelChanged := -1. No RoundModel,
// no repaint request.
bool PlaceHardpointOnFace(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& face);
bool PlaceHardpointOnCorner(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& corner);

// hardpointtypetext (Enter, Validate): every item gets type chosenRow. False,
// writing nothing, when no row is chosen (-1) or the row is outside the list.
// Handler: on Validate, stop when HardpointTypeShown; after a true:
// RoundModel, HardpointScreens(current row's item when selected, else -1),
// CreateCall, ModelChanged := -1.
bool SetHardpointTypes(State& state, const std::vector<CurrentItem>& items, int32_t chosenRow);

// Xhptext, Yhptext, Zhptext (PageUp, PageDown, Enter, Validate), with the
// box's value read as a Single by the handler: every selected hardpoint gets
// type chosenRow unless no row is chosen (-1); the target (the current row's
// hardpoint when that row is selected, else none) gets the coordinate.
// Handler: on Validate, stop when HardpointPositionShown; then RoundModel,
// HardpointScreens(target), on keys the box's repaint, CreateCall, on keys
// ViewControl.Redraw, ModelChanged := -1.
void EditHardpointPosition(State& state, const std::vector<CurrentItem>& selected, const CurrentItem& target,
                           int32_t chosenRow, Axis axis, float value);

// Whether leaving a control of the window finds it still showing what the
// refresher showed for the current hardpoint (the current row's, selected or
// not): then leaving it writes nothing. False without a current hardpoint.
bool HardpointTypeShown(const State& state, const CurrentItem& current, int32_t chosenRow);
bool HardpointPositionShown(const State& state, const CurrentItem& current, Axis axis, std::string_view text);

}  // namespace mirvak
