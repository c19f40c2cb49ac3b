#include "geometry/lod_switch.h"

#include <algorithm>

#include "model/selection_walk.h"

namespace mirvak {

void LODSwitchSelect(const State& state, int32_t lod, ItemList list, ListSelection& rows) {
    if (list == ItemList::Mesh) {
        const std::vector<bool> flags = MeshSelectionAt(state.Meshes, lod);
        for (size_t r = 0; r < rows.Selected.size(); ++r) rows.Selected[r] = r < flags.size() && flags[r];
    }
    const auto first = std::find(rows.Selected.begin(), rows.Selected.end(), true);
    rows.Current = first == rows.Selected.end() ? -1 : static_cast<int32_t>(first - rows.Selected.begin());
}

std::vector<ItemRefresh> LODSwitchRefreshes(const State& state, int32_t lod) {
    CurrentItem mesh, face;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, const Mesh&, const MeshLOD&) {
        if (!mesh.Exists()) mesh.Mesh = m;
    });
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t m, int32_t f, const Mesh&, const MeshLOD&, const Face&) {
        if (face.Exists()) return;
        face.Mesh = m;
        face.Item = f;
    });
    std::vector<ItemRefresh> refresh;
    if (mesh.Exists()) refresh.push_back({ItemList::Mesh, mesh});
    if (face.Exists()) refresh.push_back({ItemList::Face, face});
    return refresh;
}

}  // namespace mirvak
