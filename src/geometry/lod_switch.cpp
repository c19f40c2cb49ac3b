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

}  // namespace mirvak
