// What the hardpoint and engine-glow windows share about their lists: the
// current row a mouse click settles on, the removal of the selected items,
// and the level of detail a new item takes its place from. The items
// themselves come decoded and checked from the lists (CurrentItem,
// model/current_item.h): a row that names nothing never reaches an edit.
#pragma once

#include <cstdint>
#include <vector>

#include "model/current_item.h"
#include "model/list_rows.h"
#include "model/state.h"

namespace mirvak {

// MouseUp of the hardpoint and engine-glow lists: when there is no current
// row or it is not selected, the lowest selected row becomes current, -1
// when none is selected; a selected current row stays. (The hardpoint list's
// MouseUp stops before this when the list has no current row.)
int32_t SettledCurrentRow(const std::vector<bool>& selected, int32_t current);

// "Delete": removes the items from their meshes' lists (hardpoints for
// HardpointRow, engine glows for EngineGlowRow). Items naming nothing and
// repeats are passed over; each item goes by the index its row named (as if
// each mesh lost its items from the highest index down), and the others keep
// their order. Returns how many were removed.
int32_t RemoveItems(State& state, std::vector<CurrentItem> items, RowKind kind);

// The hardpoint or engine glow (list: &Mesh::Hardpoints or
// &Mesh::EngineGlows) that item names, nullptr when it names none.
template <class Item>
const Item* ItemAt(const State& state, const CurrentItem& item, std::vector<Item> Mesh::*list) {
    const Mesh* mesh = MeshAtRow(state, item.Mesh);
    if (!mesh || item.Item < 0 || item.Item >= static_cast<int32_t>((mesh->*list).size())) return nullptr;
    return &(mesh->*list)[static_cast<size_t>(item.Item)];
}

// The LOD a new hardpoint or engine glow takes its place (and a glow its
// size) from: LOD lod of the mesh, or its high LOD when it lacks that one;
// nullptr for a mesh without any LOD.
const MeshLOD* LODForNewItem(const Mesh& mesh, int32_t lod);

}  // namespace mirvak
