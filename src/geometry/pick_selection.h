// What a click in the view does to the selection once the view has found
// the name under the pointer: the records' Selected flags at the current
// LOD, the selection and current rows of meshlist, facelist and the eight
// vertex lists, and the refreshers to call, in their order. Like the list
// selection (list_selection.h) it changes nothing else; the handler is
// SelectPicked (geometry/gui/selection_lists.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/current_item.h"
#include "model/pick_names.h"
#include "model/state.h"

namespace mirvak {

// One of the geometry window's lists as the pick leaves it: Selected holds
// the list's selection before the pick and is changed to the selection it
// must show; Current is set when the pick makes a row current (also the row
// that was current already: the list then scrolls to it) and stays unset
// when the pick leaves the current row alone.
struct PickedList {
    std::vector<bool> Selected;
    std::optional<int32_t> Current;
};

// The eight vertex lists share one selection and one current row (their
// rows name the same corners): Corners stands for all of them.
struct PickedLists {
    PickedList Meshes;
    PickedList Faces;
    PickedList Corners;
};

// The pick at LOD lod. hit: the kind and name of the nearest hit, kind None
// when the hit records carry no usable name; nullopt when nothing lies
// under the pointer. The kind says what was hit; the name which records of
// that kind (one, or the corners that share a copied corner's name).
// faceRows and cornerRows are the row texts of facelist and Xvertexlist,
// faceListCurrent facelist's current row before the pick (-1 for none).
// Shift held in the view (ShiftHeld) adds to the selection, otherwise a hit
// replaces it. The meshes taking part are those that have LOD lod.
//  - a mesh (a LOD's name): without Shift every mesh, face and corner
//    flag is cleared and the rows of meshlist deselected; the mesh of that
//    name is selected, its row selected and current; refreshers: hardpoint
//    and engine-glow panels blank, MeshScreens of the mesh (-1 for none)
//    and, without Shift, the face and vertex panels of that mesh blank;
//  - a face: without Shift every face and corner flag
//    and row of facelist is cleared; the face is selected when its mesh is,
//    its mesh's row becomes current, and its facelist row, when there is
//    one, current and selected; a face of an unselected mesh selects
//    nothing and, without Shift, blanks the face panel for that mesh;
//    refreshers: FaceScreens of the face found in facelist (-1 for none)
//    and, without Shift, its vertex panel blank;
//  - a corner: without Shift every corner flag and vertex
//    row is cleared; a corner of a selected face of a selected mesh is
//    selected, its mesh's and face's rows become current, its vertex row
//    current and selected; refreshers: FaceScreens of its face when the
//    face's row becomes current in place of another (faceListCurrent) or of
//    none, so that the face and mesh panels follow, then VertexScreens of
//    the corner;
//  - no usable name: at the vertex level without Shift, every corner flag
//    and vertex row is cleared and the vertex panel blanked;
//  - nothing under the pointer, Shift held or not: the selection of the
//    current level and those below it goes (meshes at the mesh level, faces
//    at the mesh and face levels, corners always, with their rows and
//    current rows), the hardpoint and engine-glow panels and the panels of
//    the levels cleared are blanked.
// Corners 0 to 2 of a triangle and 0 to 3 of a quad are cleared by a hit,
// all four by a click on nothing. The memory of the refreshers is taken
// before the first flag changes: a want of it leaves the selection as it
// was.
std::vector<ItemRefresh> PickSelect(State& state, int32_t lod, std::optional<PickedName> hit, PickedLists& lists,
                                    const std::vector<std::string>& faceRows, int32_t faceListCurrent,
                                    const std::vector<std::string>& cornerRows);

}  // namespace mirvak
