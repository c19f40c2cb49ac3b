// The hardpoint window's edits: add, place on a face or a corner, retype,
// move by a position box ("Delete" is RemoveItems, item_rows.h). Items are
// the checked items of the lists (CurrentItem); L below is CurrentLODIndex.
// A function that returns false (or nullopt) wrote nothing. The handlers:
// hardpoint/gui/hardpoint_window.h.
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
std::optional<int32_t> AddHardpoint(State& state, int32_t mesh, int32_t lod);

// "Set to Face": Position of the hardpoint := Face.Center of the face (its
// Mesh and Item, at LOD lod), rounded as for "Add HP". "Set to Vertex": :=
// FaceVertex.Position of the corner (its Mesh, Item and Corner 0..3). False
// when the hardpoint, the face or the corner does not exist.
bool PlaceHardpointOnFace(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& face);
bool PlaceHardpointOnCorner(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& corner);

// hardpointtypetext (Enter, Validate): every item gets type chosenRow. False,
// writing nothing, when no row is chosen (-1) or the row is outside the list.
bool SetHardpointTypes(State& state, const std::vector<CurrentItem>& items, int32_t chosenRow);

// Xhptext, Yhptext, Zhptext (PageUp, PageDown, Enter, Validate), with the
// box's value read as a Single: every selected hardpoint gets type chosenRow
// unless no row is chosen (-1); the target (the current row's hardpoint when
// that row is selected, else none) gets the coordinate.
void EditHardpointPosition(State& state, const std::vector<CurrentItem>& selected, const CurrentItem& target,
                           int32_t chosenRow, Axis axis, float value);

// Whether leaving a control of the window finds it still showing what the
// refresher showed for the current hardpoint (the current row's, selected or
// not): then leaving it writes nothing. False without a current hardpoint.
bool HardpointTypeShown(const State& state, const CurrentItem& current, int32_t chosenRow);
bool HardpointPositionShown(const State& state, const CurrentItem& current, Axis axis, std::string_view text);

}  // namespace mirvak
