// What the LOD buttons do to the geometry window's selection lists once
// CurrentLOD is the LOD chosen: meshlist shows the selection held at that
// LOD, and meshlist, facelist and the vertex lists each make their first
// selected row current. Unlike the list selection (list_selection.h) and the
// pick (pick_selection.h) it changes no flag, only the lists' rows; the
// handler is ShowSelectionAtLOD (geometry/gui/selection_lists.h).
#pragma once

#include <cstdint>
#include <vector>

#include "model/current_item.h"
#include "model/state.h"

namespace mirvak {

// One list at LOD lod, rows being the list as it stands when the switch
// reaches it; it comes out as the list must show it. The lists are reached
// in the order meshlist, facelist, Xvertexlist (whose rows the other seven
// share), each after the refresher of the list before it has filled it: the
// mesh panel's refills facelist, the face panel's the vertex lists.
//  - ItemList::Mesh: row i takes the Selected flag of mesh i at lod (a mesh
//    without that LOD, as at "low" a mesh of one LOD, unselected; a row
//    without a mesh unselected);
//  - every list: its first selected row becomes current, -1 when none is;
//    the other lists keep their selection.
void LODSwitchSelect(const State& state, int32_t lod, ItemList list, ListSelection& rows);

// The items the lists then hold current at lod: the first mesh selected
// there, the first face selected among that level's faces of the selected
// meshes, the first corner selected among the corners of those faces (each
// list's first selected row once the panel above it wrote its rows); none
// where nothing is selected. What the scene the switch shows draws of them
// is counted before the switch (SceneAsk::Current).
CurrentGeometry LODSwitchCurrent(const State& state, int32_t lod);

// The refreshes that then show the lists at lod: the mesh panel's for the
// current mesh, the face panel's for the current face (LODSwitchCurrent); a
// panel with no current row is blanked, writing no row. What their rows
// take is counted before the switch (RowsWrittenBytes, panels/panel_rows.h).
std::vector<ItemRefresh> LODSwitchRefreshes(const State& state, int32_t lod);

}  // namespace mirvak
