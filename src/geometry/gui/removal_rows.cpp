#include "geometry/gui/removal_rows.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "model/selection_walk.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/texture_list_refill.h"

namespace mirvak {

namespace {

// The item of the list's current row when the model holds it selected at
// the LOD (its mesh selected there, the face and, for a corner, the corner
// too); none otherwise.
CurrentItem CurrentIfStillSelected(const frmmirvak& main, ItemList list, int32_t lod) {
    const CurrentItem item = CurrentOf(main, list);
    const State& state = main.state;
    if (!item.Exists() || !SelectedAt(state.Meshes[static_cast<size_t>(item.Mesh)], lod)) return {};
    const Face* face = FaceAt(state.Meshes, item.Mesh, lod, item.Item);
    if (!face || face->Selected != kTrue) return {};
    if (list == ItemList::Corner && face->Vertices[static_cast<size_t>(item.Corner)].Selected != kTrue) return {};
    return item;
}

}  // namespace

EditOutcome RowsAfterRemoval(frmmirvak& main, const RemovalOutcome& removal, const RemovalRows& rows) {
    EditOutcome outcome;
    outcome.Rows = [&main, &removal, &rows] {
        if (rows.TextureLists)
            RefillTextureLists(*main.textureWindow, main.state.TextureCount(), removal.RemovedTextures);
        ui::ListBox& meshes = *main.geometryWindow->meshlist;
        const MeshListMirror mirror =
            MirrorMeshList(main.state, rows.Lod, rows.CurrentMeshBefore, removal.RemovedMeshes);
        meshes.SetRows(main.state.MeshNames);
        meshes.SetSelection(mirror.Selected);
        meshes.SetListIndex(mirror.Current);
    };
    outcome.Refresh = [&main, &rows] {
        if (rows.ShowTexture) ShowCurrentTexture(main);
        const bool meshLeft = rows.Lod == 0 && main.state.MeshCount() > 0;
        ShowItem(main, ItemList::Mesh, meshLeft ? CurrentOf(main, ItemList::Mesh) : CurrentItem{}, rows.Lod);
        // The faces and corners left selected (faces assigned to another
        // mesh stay so) keep the current row the mesh panel's refresh
        // settled; blank when none is left.
        ShowItem(main, ItemList::Face, CurrentIfStillSelected(main, ItemList::Face, rows.Lod), rows.Lod);
        ShowItem(main, ItemList::Corner, CurrentIfStillSelected(main, ItemList::Corner, rows.Lod), rows.Lod);
    };
    return outcome;
}

void ShowCurrentTexture(frmmirvak& main) {
    ShowTexture(main, ReadCurrentItems(main).TransparencyTexture);
}

}  // namespace mirvak
