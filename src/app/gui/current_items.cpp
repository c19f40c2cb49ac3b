/*
 * Turns the current and selected rows of the main window's mesh, face, corner, hardpoint and
 * engine-glow lists into the model items they name, and asks the refreshers to redraw an item's
 * screens. ListOf and KindOf map an ItemList to its list box and row kind. ItemAt decodes a row,
 * checks it against the state at a LOD, and is the one path by which CurrentOf, SelectedOf and
 * ReadCurrentItems get their items. Showing an item or texture does nothing while the window has
 * no refreshers.
 */
#include "app/gui/current_items.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "panels/panel_rows.h"
#include "texture/gui/frmtexture.h"
#include "ui/list_box.h"

namespace mirvak {

namespace {

// EngineGlow, and any value no case matches, leaves the switch and gets the engine-glow list.
const ui::ListBox& ListOf(const frmmirvak& window, ItemList list) {
    switch (list) {
    case ItemList::Mesh:
        return *window.geometryWindow->meshlist;
    case ItemList::Face:
        return *window.geometryWindow->facelist;
    case ItemList::Corner:
        return *window.geometryWindow->Xvertexlist;
    case ItemList::Hardpoint:
        return *window.hardpointWindow->hardpointlist;
    case ItemList::EngineGlow:
        break;
    }
    return *window.engineglowWindow->engineglowlist;
}

// Mesh rows are never decoded, since ItemAt treats the mesh list by row number, so Mesh shares the
// fallthrough to EngineGlowRow.
RowKind KindOf(ItemList list) {
    switch (list) {
    case ItemList::Face:
        return RowKind::FaceRow;
    case ItemList::Corner:
        return RowKind::VertexRow;
    case ItemList::Hardpoint:
        return RowKind::HardpointRow;
    case ItemList::Mesh:
    case ItemList::EngineGlow:
        break;
    }
    return RowKind::EngineGlowRow;
}

// The item row r of the list names, at LOD lod; none when it names nothing.
CurrentItem ItemAt(const State& state, const ui::ListBox& rows, ItemList list, int32_t lod, int r) {
    // Every refusal returns this default item untouched; Row and Selected are set only for an item
    // that exists.
    CurrentItem item;
    // With 5 rows, a current index of -1 (no row) or 5 names nothing.
    if (r < 0 || r >= rows.ListCount()) return item;
    if (list == ItemList::Mesh) {
        // Row i of meshlist is mesh i.
        if (r >= state.MeshCount()) return item;
        item.Mesh = r;
    } else {
        const RowKind kind = KindOf(list);
        auto decoded = ParseListRow(rows.List(r), kind);
        if (!decoded) return item;
        // The row of a quad's corner 3 after a move made the quad a
        // triangle (corner 3 put on corner 0, or corner 0 on corner 3), until
        // the vertex lists are written again: a triangle's corner 3 is the
        // copy of its corner 0, which the row names now.
        if (list == ItemList::Corner && decoded->Corner == 3 && !RowItemExists(state, kind, lod, *decoded))
            decoded->Corner = 0;
        // Checked again after the fallback, so a corner-3 row whose corner 0 is also gone is
        // refused.
        if (!RowItemExists(state, kind, lod, *decoded)) return item;
        item.Mesh = decoded->Mesh;
        item.Item = decoded->Item;
        // Face, hardpoint and engine-glow items keep the default corner.
        if (list == ItemList::Corner) item.Corner = decoded->Corner;
    }
    item.Row = r;
    item.Selected = rows.Selected(r);
    return item;
}

// The current row of a texture list as a texture index, or -1; with 3 textures, a current row of 4
// gives -1.
int32_t TextureAt(const State& state, const ui::ListBox& rows) {
    const int r = rows.ListIndex();
    return r >= 0 && r < rows.ListCount() && r < state.TextureCount() ? r : -1;
}

}  // namespace

CurrentItem CurrentOf(const frmmirvak& window, ItemList list) {
    const ui::ListBox& rows = ListOf(window, list);
    return ItemAt(window.state, rows, list, CurrentLODIndex(window.state), rows.ListIndex());
}

std::vector<CurrentItem> SelectedOf(const frmmirvak& window, ItemList list) {
    const ui::ListBox& rows = ListOf(window, list);
    const int32_t lod = CurrentLODIndex(window.state);
    std::vector<CurrentItem> items;
    // Without this early return, every row would be asked whether it is selected.
    if (rows.SelCount() == 0) return items;
    // Rows are visited in list order, so the items come top to bottom; selected rows naming
    // nothing are dropped.
    for (int r = 0; r < rows.ListCount(); ++r) {
        if (!rows.Selected(r)) continue;
        const CurrentItem item = ItemAt(window.state, rows, list, lod, r);
        if (item.Exists()) items.push_back(item);
    }
    return items;
}

CurrentItems ReadCurrentItems(const frmmirvak& window) {
    CurrentItems items;
    // Each list below reads the LOD from the state again, the same one stored here.
    items.LOD = CurrentLODIndex(window.state);
    items.Mesh = CurrentOf(window, ItemList::Mesh);
    items.Face = CurrentOf(window, ItemList::Face);
    items.Corner = CurrentOf(window, ItemList::Corner);
    items.Hardpoint = CurrentOf(window, ItemList::Hardpoint);
    items.EngineGlow = CurrentOf(window, ItemList::EngineGlow);
    items.TransparencyTexture = TextureAt(window.state, *window.textureWindow->trans.texturelist);
    items.IlluminationTexture = TextureAt(window.state, *window.textureWindow->illum.texturelist);
    return items;
}

ListSelection RowsOf(const frmmirvak& window, ItemList list) { return RowsOf(ListOf(window, list)); }

ListSelection RowsOf(const ui::ListBox& list) { return {list.Selection(), list.ListIndex()}; }

// Hardpoints and engine glows are shown without a LOD; meshes, faces and corners at the one given.
void ShowItem(frmmirvak& window, ItemList list, const CurrentItem& item, int32_t lod) {
    Refreshers* view = window.refreshers.get();
    if (!view) return;
    switch (list) {
    case ItemList::Mesh:
        view->MeshScreens(item.Mesh, lod);
        break;
    case ItemList::Face:
        view->FaceScreens(item.Mesh, lod, item.Item);
        break;
    case ItemList::Corner:
        view->VertexScreens(item.Mesh, lod, item.Item, item.Corner);
        break;
    case ItemList::Hardpoint:
        view->HardpointScreens(item.Mesh, item.Item);
        break;
    case ItemList::EngineGlow:
        view->EngineGlowScreens(item.Mesh, item.Item);
        break;
    }
}

void ShowItem(frmmirvak& window, ItemList list, const CurrentItem& item) {
    ShowItem(window, list, item, CurrentLODIndex(window.state));
}

void ShowCurrentItem(frmmirvak& window, ItemList list) { ShowItem(window, list, CurrentOf(window, list)); }

// An empty refusal when there are no refreshers to show it.
RefusalText ShowTexture(frmmirvak& window, int32_t texture) {
    if (Refreshers* view = window.refreshers.get()) return view->TextureScreens(texture);
    return {};
}

}  // namespace mirvak
