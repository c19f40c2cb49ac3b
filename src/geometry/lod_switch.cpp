/*
 * Derives the geometry lists' selection and current rows again after a LOD switch, along with the
 * items and panel refreshes that follow. Only meshlist's selection is rewritten from the flags.
 * Every list takes its first selected row as current, and LODSwitchCurrent finds the first
 * selected mesh, face and corner by walking the flags.
 */
#include "geometry/lod_switch.h"

#include <algorithm>

#include "model/selection_walk.h"

namespace mirvak {

void LODSwitchSelect(const State& state, int32_t lod, ItemList list, ListSelection& rows) {
    if (list == ItemList::Mesh) {
        const std::vector<bool> flags = MeshSelectionAt(state.Meshes, lod);
        // Rows beyond the meshes come out unselected.
        for (size_t r = 0; r < rows.Selected.size(); ++r) rows.Selected[r] = r < flags.size() && flags[r];
    }
    const auto first = std::find(rows.Selected.begin(), rows.Selected.end(), true);
    rows.Current = first == rows.Selected.end() ? -1 : static_cast<int32_t>(first - rows.Selected.begin());
}

CurrentGeometry LODSwitchCurrent(const State& state, int32_t lod) {
    CurrentGeometry current;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, const Mesh&, const MeshLOD&) {
        // Only the first selected mesh is kept; later calls see that it exists and leave it.
        if (!current.Mesh.Exists()) current.Mesh.Mesh = m;
    });
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t m, int32_t f, const Mesh&, const MeshLOD&, const Face&) {
        if (current.Face.Exists()) return;
        current.Face.Mesh = m;
        current.Face.Item = f;
    });
    ForEachSelectedCorner(state.Meshes, lod, [&](int32_t m, int32_t f, int32_t k, const Face&, bool) {
        if (current.Corner.Exists()) return;
        current.Corner.Mesh = m;
        current.Corner.Item = f;
        current.Corner.Corner = k;
    });
    return current;
}

std::vector<ItemRefresh> LODSwitchRefreshes(const State& state, int32_t lod) {
    const CurrentGeometry current = LODSwitchCurrent(state, lod);
    std::vector<ItemRefresh> refresh;
    if (current.Mesh.Exists()) refresh.push_back({ItemList::Mesh, current.Mesh});
    // No corner refresh is listed, because the face panel's refresh fills the vertex lists again.
    if (current.Face.Exists()) refresh.push_back({ItemList::Face, current.Face});
    return refresh;
}

}  // namespace mirvak
