// An item a row of a tool window's list names: a mesh (meshlist), a face
// (facelist), a corner (Xvertexlist), a hardpoint (hardpointlist) or an
// engine glow (engineglowlist), decoded from the row and checked against the
// model. The windows read these through app/gui/current_items.h; the core
// edits take them as they come from there.
#pragma once

#include <cstdint>

namespace mirvak {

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

}  // namespace mirvak
