// An item a row of a tool window's list names: a mesh (meshlist), a face
// (facelist), a corner (Xvertexlist), a hardpoint (hardpointlist) or an
// engine glow (engineglowlist), decoded from the row and checked against the
// model; a list's rows as they stand; a refresher call for an item. The
// windows read these through app/gui/current_items.h; the core edits and
// selection changes take and give them as plain values.
#pragma once

#include <cstdint>
#include <vector>

namespace mirvak {

// A list that names items of the model: meshlist, facelist, Xvertexlist
// (whose current row the other seven vertex lists share), hardpointlist,
// engineglowlist.
enum class ItemList { Mesh, Face, Corner, Hardpoint, EngineGlow };

// A list's rows as the list holds them, whether they name items or not: one
// flag per row for its selection (the row count being its size) and the
// current row (-1 for none).
struct ListSelection {
    std::vector<bool> Selected;
    int32_t Current = -1;
};

struct CurrentItem {
    int32_t Mesh = -1;      // 0-based mesh
    int32_t Item = -1;      // 0-based face (Face, Corner), hardpoint or engine glow; -1 for a mesh row
    int32_t Corner = -1;    // 0-based corner (Corner only)
    int32_t Row = -1;       // the list row that names it
    bool Selected = false;  // that row is also one of the selected rows

    bool Exists() const { return Mesh >= 0; }
    // The item when its row is selected, none otherwise: what a command
    // refreshes with when it shows the current item only among the selected
    // ones.
    CurrentItem IfSelected() const { return Selected ? *this : CurrentItem{}; }
};

// The current items of the geometry window's lists, which the scene draws
// (the current mesh's colour, the current face's and corner's marks).
struct CurrentGeometry {
    CurrentItem Mesh;
    CurrentItem Face;
    CurrentItem Corner;
};

// A refresher call of a selection change: the panel of the list's level for
// the item, blank for none (MeshScreens, FaceScreens, VertexScreens,
// HardpointScreens or EngineGlowScreens at the current LOD).
struct ItemRefresh {
    ItemList List = ItemList::Mesh;
    CurrentItem Item;
};

}  // namespace mirvak
