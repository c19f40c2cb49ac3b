#include "geometry/gui/removal_rows.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "geometry/texture_release.h"
#include "texture/gui/frmtexture.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

std::vector<bool> CheckMarks(const ui::ListBox& list) {
    std::vector<bool> marks(static_cast<size_t>(list.ListCount()));
    for (int i = 0; i < list.ListCount(); ++i) marks[static_cast<size_t>(i)] = list.Checked(i);
    return marks;
}

void Refill(ui::ListBox& list, int32_t textureCount, const std::vector<bool>& checked, int32_t current,
            const std::vector<int32_t>& removed) {
    TextureListFill fill = TextureListRows(textureCount, checked, removed, current);
    list.SetRows(std::move(fill.Rows));
    for (size_t i = 0; i < fill.Checked.size(); ++i)
        if (fill.Checked[i]) list.SetChecked(static_cast<int>(i), true);
    list.SetListIndex(fill.Current);
}

}  // namespace

TextureListMarks ReadTextureListMarks(const frmmirvak& main) {
    const frmtexture& t = *main.textureWindow;
    TextureListMarks marks;
    marks.TransparencyChecked = CheckMarks(*t.transtexturelist);
    marks.IlluminationChecked = CheckMarks(*t.illumtexturelist);
    const CurrentItems items = ReadCurrentItems(main);
    marks.TransparencyCurrent = items.TransparencyTexture;
    marks.IlluminationCurrent = items.IlluminationTexture;
    return marks;
}

void ShowTextureRows(frmmirvak& main, const TextureListMarks& before, const std::vector<int32_t>& removed) {
    frmtexture& t = *main.textureWindow;
    const int32_t count = main.state.TextureCount();
    Refill(*t.transtexturelist, count, before.TransparencyChecked, before.TransparencyCurrent, removed);
    Refill(*t.illumtexturelist, count, before.IlluminationChecked, before.IlluminationCurrent, removed);
}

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
