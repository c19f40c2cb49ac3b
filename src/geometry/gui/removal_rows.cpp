#include "geometry/gui/removal_rows.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/texture_list_refill.h"

namespace mirvak {

EditOutcome RowsAfterRemoval(frmmirvak& main, const RemovalOutcome& removal, const RemovalRows& rows) {
    EditOutcome outcome;
    outcome.Changed = removal.Changed;
    outcome.Rows = [&main, removal, rows] {
        if (rows.TextureLists)
            RefillTextureLists(*main.textureWindow, main.state.TextureCount(), removal.RemovedTextures);
        ui::ListBox& meshes = *main.geometryWindow->meshlist;
        const MeshListMirror mirror =
            MirrorMeshList(main.state, rows.Lod, rows.CurrentMeshBefore, removal.RemovedMeshes);
        meshes.SetRows(main.state.MeshNames);
        meshes.SetSelection(mirror.Selected);
        meshes.SetListIndex(mirror.Current);
    };
    outcome.Refresh = [&main, rows] {
        if (rows.ShowTexture) ShowCurrentTexture(main);
        const bool meshLeft = rows.Lod == 0 && main.state.MeshCount() > 0;
        ShowItem(main, ItemList::Mesh, meshLeft ? CurrentOf(main, ItemList::Mesh) : CurrentItem{}, rows.Lod);
        ShowItem(main, ItemList::Face, {}, rows.Lod);
        ShowItem(main, ItemList::Corner, {}, rows.Lod);
    };
    return outcome;
}

void ShowCurrentTexture(frmmirvak& main) {
    ShowTexture(main, ReadCurrentItems(main).TransparencyTexture);
}

}  // namespace mirvak
