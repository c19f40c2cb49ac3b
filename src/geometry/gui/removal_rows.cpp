#include "geometry/gui/removal_rows.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "geometry/texture_release.h"
#include "texture/gui/frmtexture.h"
#include "view/gui/cxxx.h"

namespace mirvak {

int32_t ShowMeshRows(frmmirvak& main, int32_t lod, int32_t currentBefore, const std::vector<int32_t>& removedMeshes) {
    ui::ListBox& rows = *main.geometryWindow->meshlist;
    const MeshListMirror mirror = MirrorMeshList(main.state, lod, currentBefore, removedMeshes);
    rows.SetRows(main.state.MeshNames);
    rows.SetSelection(mirror.Selected);
    rows.SetListIndex(mirror.Current);
    return mirror.Current;
}

void ShowCurrentTexture(frmmirvak& main) {
    if (CXXX* view = main.ViewController) view->TextureScreens(ReadCurrentItems(main).TransparencyTexture);
}

void ShowPanelsAfterRemoval(frmmirvak& main, int32_t lod, int32_t currentMesh) {
    CXXX* view = main.ViewController;
    if (!view) return;
    view->MeshScreens(lod == 0 && main.state.MeshCount() > 0 ? currentMesh : -1, lod);
    view->FaceScreens(-1, lod, -1);
    view->VertexScreens(-1, lod, -1, -1);
}

}  // namespace mirvak
