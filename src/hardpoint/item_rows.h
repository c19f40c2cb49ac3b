// Reading the rows of the hardpoint and engine-glow lists (and the face and
// corner rows the "Set to" commands take) against the model. ParseListRow
// gives 0-based indices: "M:12 EG:10" is glow 9 of mesh 11. A row is used
// only when it names an item that exists; a row naming nothing changes
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/list_rows.h"
#include "model/state.h"

namespace mirvak {

// A hardpoint or engine glow: 0-based mesh and item. (-1, -1) is no item,
// as the refreshers take it.
struct ItemRef {
    int32_t Mesh = -1;
    int32_t Item = -1;

    bool IsNone() const { return Item < 0; }
    friend bool operator==(const ItemRef&, const ItemRef&) = default;
    friend auto operator<=>(const ItemRef&, const ItemRef&) = default;
};

// What a handler reads of a multi-selection list when the event arrives.
struct ListSnapshot {
    std::vector<std::string> Rows;
    std::vector<bool> Selected;  // one per row
    int32_t Current = -1;        // ListIndex, -1 for none
};

// Whether the numbers name an existing item of the model: a hardpoint, an
// engine glow, a face of LOD lod, or corner slot 0..3 of such a face.
bool ItemExists(const State& state, RowKind kind, int32_t mesh, int32_t item, int32_t lod = 0, int32_t corner = -1);
bool RowNamesItem(const State& state, const ListRow& row, RowKind kind, int32_t lod = 0);

// Face `face` of LOD lod of the mesh; nullptr when it does not exist.
const Face* FaceAt(const State& state, int32_t mesh, int32_t lod, int32_t face);

// Decodes a row and checks it against the model; nullopt when it is no such
// row or names nothing.
std::optional<ListRow> DecodeModelRow(const State& state, std::string_view text, RowKind kind, int32_t lod = 0);

// The selected rows of a hardpoint or engine-glow list, walked from the first
// row to the last, each decoded once; rows naming nothing are dropped.
struct SelectedItems {
    std::vector<ItemRef> Items;  // in list order
    // The current row's item when that row is among the selected rows and
    // names an item, else (-1, -1): what an edit refreshes with.
    ItemRef Current;
};
SelectedItems SelectedListItems(const State& state, const ListSnapshot& list, RowKind kind);

// The current row's item, selected or not; (-1, -1) for no current row or a
// row naming nothing. What the list's KeyUp shows and what "Set to Face" and
// "Set to Vertex" move.
ItemRef CurrentListItem(const State& state, const ListSnapshot& list, RowKind kind);

// MouseUp of the hardpoint and engine-glow lists: when there is no current
// row or it is not selected, the lowest selected row becomes current, -1
// when none is selected; a selected current row stays. (The hardpoint list's
// MouseUp stops before this when the list has no current row.)
int32_t SettledCurrentRow(const std::vector<bool>& selected, int32_t current);

// Removes the items from their meshes' lists (hardpoints for HardpointRow,
// engine glows for EngineGlowRow): items naming nothing and repeats are
// passed over; each item goes by the index its row named (as if each mesh
// lost its items from the highest index down), and the others keep their
// order. Returns how many were removed.
int32_t RemoveItems(State& state, std::vector<ItemRef> items, RowKind kind);

// "Delete" of the hardpoint or engine-glow window: the selected rows of the
// list are collected once (SelectedListItems) and removed (RemoveItems).
// Returns how many went.
int32_t DeleteSelectedItems(State& state, const ListSnapshot& list, RowKind kind);

// The LOD a new hardpoint or engine glow takes its place (and a glow its
// size) from: LOD lod of the mesh, or its high LOD when it lacks that one;
// nullptr for a mesh without any LOD.
const MeshLOD* LODForNewItem(const Mesh& mesh, int32_t lod);

}  // namespace mirvak
