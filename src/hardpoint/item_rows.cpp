#include "hardpoint/item_rows.h"

#include <algorithm>

#include "hitzone/mesh_values.h"

namespace mirvak {

namespace {

bool RowSelected(const ListSnapshot& list, size_t row) { return row < list.Selected.size() && list.Selected[row]; }

template <class T>
int32_t RemoveFrom(State& state, std::vector<ItemRef>& items, std::vector<T> Mesh::*listOf) {
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    int32_t removed = 0;
    for (size_t first = 0; first < items.size();) {
        size_t end = first;
        while (end < items.size() && items[end].Mesh == items[first].Mesh) ++end;
        if (Mesh* mesh = MeshAtRow(state, items[first].Mesh)) {
            // Every index is the one its row named: the mesh's list is
            // compacted once, so no removal shifts an item still to go.
            std::vector<T>& list = mesh->*listOf;
            std::vector<bool> gone(list.size(), false);
            for (size_t k = first; k < end; ++k) {
                const int32_t index = items[k].Item;
                if (index < 0 || index >= static_cast<int32_t>(list.size())) continue;
                gone[static_cast<size_t>(index)] = true;
                ++removed;
            }
            size_t kept = 0;
            for (size_t j = 0; j < list.size(); ++j) {
                if (gone[j]) continue;
                if (kept != j) list[kept] = std::move(list[j]);
                ++kept;
            }
            list.resize(kept);
        }
        first = end;
    }
    return removed;
}

}  // namespace

bool ItemExists(const State& state, RowKind kind, int32_t mesh, int32_t item, int32_t lod, int32_t corner) {
    const Mesh* m = MeshAtRow(state, mesh);
    if (!m || item < 0) return false;
    switch (kind) {
    case RowKind::HardpointRow:
        return item < m->HardpointCount();
    case RowKind::EngineGlowRow:
        return item < m->EngineGlowCount();
    case RowKind::FaceRow:
    case RowKind::VertexRow:
        break;
    }
    if (lod < 0 || lod >= m->LODCount()) return false;
    if (item >= m->LODs[static_cast<size_t>(lod)].FaceCount()) return false;
    return kind == RowKind::FaceRow || (corner >= 0 && corner <= 3);
}

bool RowNamesItem(const State& state, const ListRow& row, RowKind kind, int32_t lod) {
    return ItemExists(state, kind, row.Mesh, row.Item, lod, row.Corner);
}

const Face* FaceAt(const State& state, int32_t mesh, int32_t lod, int32_t face) {
    if (!ItemExists(state, RowKind::FaceRow, mesh, face, lod)) return nullptr;
    return &state.Meshes[static_cast<size_t>(mesh)].LODs[static_cast<size_t>(lod)].Faces[static_cast<size_t>(face)];
}

std::optional<ListRow> DecodeModelRow(const State& state, std::string_view text, RowKind kind, int32_t lod) {
    auto row = ParseListRow(text, kind);
    if (!row || !RowNamesItem(state, *row, kind, lod)) return std::nullopt;
    return row;
}

SelectedItems SelectedListItems(const State& state, const ListSnapshot& list, RowKind kind) {
    SelectedItems out;
    const size_t count = list.Rows.size();
    for (size_t r = 0; r < count; ++r) {
        if (!RowSelected(list, r)) continue;
        const auto row = DecodeModelRow(state, list.Rows[r], kind);
        if (!row) continue;
        const ItemRef item{row->Mesh, row->Item};
        out.Items.push_back(item);
        if (static_cast<int32_t>(r) == list.Current) out.Current = item;
    }
    return out;
}

ItemRef CurrentListItem(const State& state, const ListSnapshot& list, RowKind kind) {
    if (list.Current < 0 || static_cast<size_t>(list.Current) >= list.Rows.size()) return {};
    const auto row = DecodeModelRow(state, list.Rows[static_cast<size_t>(list.Current)], kind);
    if (!row) return {};
    return {row->Mesh, row->Item};
}

int32_t SettledCurrentRow(const std::vector<bool>& selected, int32_t current) {
    if (current >= 0 && static_cast<size_t>(current) < selected.size() && selected[static_cast<size_t>(current)])
        return current;
    for (size_t r = selected.size(); r-- > 0;)
        if (selected[r]) return static_cast<int32_t>(r);
    return -1;
}

int32_t RemoveItems(State& state, std::vector<ItemRef> items, RowKind kind) {
    if (kind == RowKind::HardpointRow) return RemoveFrom(state, items, &Mesh::Hardpoints);
    if (kind == RowKind::EngineGlowRow) return RemoveFrom(state, items, &Mesh::EngineGlows);
    return 0;
}

int32_t DeleteSelectedItems(State& state, const ListSnapshot& list, RowKind kind) {
    return RemoveItems(state, SelectedListItems(state, list, kind).Items, kind);
}

const MeshLOD* LODForNewItem(const Mesh& mesh, int32_t lod) {
    if (lod >= 0 && lod < mesh.LODCount()) return &mesh.LODs[static_cast<size_t>(lod)];
    // The mesh lacks the LOD shown (possible only when the mesh list's rules
    // were bypassed): the new item sits at the high LOD's centre, and a glow
    // takes the high LOD's size.
    if (mesh.LODCount() > 0) return &mesh.LODs[0];
    return nullptr;
}

}  // namespace mirvak
