// The current items as the tool windows' lists hold them: the current mesh
// (meshlist), face (facelist), corner (Xvertexlist, whose current row the
// other seven vertex lists share), hardpoint (hardpointlist), engine glow
// (engineglowlist) and texture (transtexturelist, illumtexturelist). Each
// current row is decoded once and checked against the model: an item whose
// mesh, LOD, face, corner, hardpoint or engine glow does not exist reads as
// none (-1 in every field), as does a list without a current row; the row
// of corner 3 of a face that has become a triangle names corner 0, of which
// a triangle's corner 3 is the copy. This is the one place that turns list
// rows into items; handlers, the post-edit steps and the scene read the
// items from here.
#pragma once

#include <cstdint>
#include <vector>

#include "model/current_item.h"
#include "util/refusal.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class ListBox;
}

// The item of a list's current row, at the current LOD.
CurrentItem CurrentOf(const frmmirvak& window, ItemList list);

// The items of a list's selected rows, in row order, each checked as above;
// rows that name nothing are left out.
std::vector<CurrentItem> SelectedOf(const frmmirvak& window, ItemList list);

// All current items at once.
struct CurrentItems {
    int32_t LOD = 0;  // CurrentLODIndex
    CurrentItem Mesh;
    CurrentItem Face;
    CurrentItem Corner;
    CurrentItem Hardpoint;
    CurrentItem EngineGlow;
    // The current rows of the two texture lists (row i is texture i), -1
    // when a list has none or its row is beyond the textures.
    int32_t TransparencyTexture = -1;
    int32_t IlluminationTexture = -1;
};
CurrentItems ReadCurrentItems(const frmmirvak& window);

// A list's rows as it holds them, whether they name items or not: the
// selected rows and the current row. What a list handler settles its
// current row from before it reads the items. The form with a list box
// reads the one given: of the eight vertex lists, the one the user clicked,
// before the other seven take its selection.
ListSelection RowsOf(const frmmirvak& window, ItemList list);
ListSelection RowsOf(const ui::ListBox& list);

// The refresher of the list's panel for the item at LOD lod, the blank
// panel for none: MeshScreens, FaceScreens, VertexScreens, HardpointScreens
// or EngineGlowScreens (app/gui/refreshers.h). Nothing while the main window
// has no refreshers.
void ShowItem(frmmirvak& window, ItemList list, const CurrentItem& item, int32_t lod);
// At the current LOD.
void ShowItem(frmmirvak& window, ItemList list, const CurrentItem& item);

// ShowItem with the item of the list's current row.
void ShowCurrentItem(frmmirvak& window, ItemList list);

// The refresher of the texture window for texture record `texture`, the
// blank pages for -1: TextureScreens, and the refusal of its picture it
// hands back (a caller that does not tell it leaves the placeholder shown).
RefusalText ShowTexture(frmmirvak& window, int32_t texture);

}  // namespace mirvak
