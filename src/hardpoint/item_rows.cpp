#include "hardpoint/item_rows.h"

#include <algorithm>

namespace mirvak {

namespace {

template <class T>
int32_t RemoveFrom(State& state, std::vector<CurrentItem>& items, std::vector<T> Mesh::*listOf) {
    auto byIndex = [](const CurrentItem& a, const CurrentItem& b) {
        return a.Mesh != b.Mesh ? a.Mesh < b.Mesh : a.Item < b.Item;
    };
    auto same = [](const CurrentItem& a, const CurrentItem& b) { return a.Mesh == b.Mesh && a.Item == b.Item; };
    std::sort(items.begin(), items.end(), byIndex);
    items.erase(std::unique(items.begin(), items.end(), same), items.end());
    int32_t removed = 0;
    for (size_t first = 0; first < items.size();) {
        size_t end = first;
        while (end < items.size() && items[end].Mesh == items[first].Mesh) ++end;
        if (Mesh* mesh = MeshAtRow(state, items[first].Mesh)) {
            // Every index is the one its row named: the mesh's list is
            // compacted once, so no removal shifts an item still to go. The
            // items are in index order, so the walk takes no memory.
            std::vector<T>& list = mesh->*listOf;
            size_t next = first;
            size_t kept = 0;
            for (size_t j = 0; j < list.size(); ++j) {
                while (next < end && items[next].Item < static_cast<int32_t>(j)) ++next;
                if (next < end && items[next].Item == static_cast<int32_t>(j)) {
                    ++removed;
                    continue;
                }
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

int32_t SettledCurrentRow(const std::vector<bool>& selected, int32_t current) {
    if (current >= 0 && static_cast<size_t>(current) < selected.size() && selected[static_cast<size_t>(current)])
        return current;
    for (size_t r = selected.size(); r-- > 0;)
        if (selected[r]) return static_cast<int32_t>(r);
    return -1;
}

int32_t RemoveItems(State& state, std::vector<CurrentItem> items, RowKind kind) {
    if (kind == RowKind::HardpointRow) return RemoveFrom(state, items, &Mesh::Hardpoints);
    if (kind == RowKind::EngineGlowRow) return RemoveFrom(state, items, &Mesh::EngineGlows);
    return 0;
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
