#include "geometry/gui/selection_lists.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

// The list as it reports itself after the user's click or key.
ListSelection SelectionOf(const ui::ListBox& list) { return {list.Selection(), list.ListIndex()}; }

// A selection change ends with its own refreshers and, unless told
// otherwise, the scene rebuild; it never marks the model.
void EndSelection(frmmirvak& main, std::function<void(CXXX&)> refresh, bool scene = true) {
    PostEditSteps steps = StepsFor(EditKind::Selection, EditTrigger::Other, RefreshLevel::Own);
    steps.Scene = scene;
    EditOutcome outcome;
    outcome.Refresh = [&main, refresh = std::move(refresh)] {
        if (CXXX* view = main.ViewController) refresh(*view);
    };
    EndEdit(main, steps, outcome);
}

void MeshListRelease(frmmirvak& main, int shift) {
    ui::ListBox& rows = *main.geometryWindow->meshlist;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = SelectionOf(rows);
    const MeshListStep step = MeshListSelect(main.state, lod, list, shift);
    if (!step.Ran) return;
    rows.SetSelection(list.Selected);
    rows.SetListIndex(list.Current);
    EndSelection(main, [step, lod](CXXX& view) {
        view.MeshScreens(step.MeshToShow, lod);
        if (!step.BlankFaceAndVertex) return;
        view.FaceScreens(step.MeshToShow, lod, -1);
        view.VertexScreens(step.MeshToShow, lod, -1, -1);
    });
}

void FaceListRelease(frmmirvak& main, int shift, bool keyRelease) {
    frmgeometry& g = *main.geometryWindow;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = SelectionOf(*g.facelist);
    const FaceListStep step = FaceListSelect(main.state, lod, list, g.facelist->Rows(), shift, keyRelease);
    switch (step.Action) {
    case FaceListAction::Nothing:
        return;
    case FaceListAction::Blank:
        EndSelection(
            main,
            [lod](CXXX& view) {
                view.FaceScreens(-1, lod, -1);
                view.VertexScreens(-1, lod, -1, -1);
            },
            false);
        return;
    case FaceListAction::Ran:
        break;
    }
    g.facelist->SetListIndex(list.Current);
    if (step.Mesh >= 0) g.meshlist->SetListIndex(step.Mesh);
    EndSelection(main, [step, lod](CXXX& view) {
        view.FaceScreens(step.Mesh, lod, step.Face);
        if (step.VertexScreens) view.VertexScreens(step.Mesh, lod, step.Face, -1);
    });
}

void VertexListRelease(frmmirvak& main, ui::ListBox& source) {
    frmgeometry& g = *main.geometryWindow;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = SelectionOf(source);
    const VertexListStep step = VertexListSelect(main.state, lod, list, source.Rows(), g.facelist->Rows());
    for (ui::ListBox* other : g.VertexLists())
        if (other != &source) other->SetSelection(list.Selected);
    if (!step.Ran) return;
    source.SetListIndex(list.Current);
    if (step.FaceListRow >= 0) g.facelist->SetListIndex(step.FaceListRow);
    EndSelection(main, [step, lod](CXXX& view) { view.VertexScreens(step.Mesh, lod, step.Face, step.Corner); });
}

}  // namespace

void BindSelectionLists(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    g.meshlist->KeyUp = [&main](int, int shift) { meshlist_KeyUp(main, shift); };
    g.meshlist->MouseUp = [&main](int, int shift, float, float) { meshlist_MouseUp(main, shift); };
    g.facelist->KeyUp = [&main](int, int shift) { facelist_KeyUp(main, shift); };
    g.facelist->MouseUp = [&main](int, int shift, float, float) { facelist_MouseUp(main, shift); };
    for (ui::ListBox* list : g.VertexLists()) {
        list->KeyUp = [&main, list](int, int) { vertexlist_KeyUp(main, *list); };
        list->MouseUp = [&main, list](int, int, float, float) { vertexlist_MouseUp(main, *list); };
    }
}

void meshlist_KeyUp(frmmirvak& main, int shift) { MeshListRelease(main, shift); }
void meshlist_MouseUp(frmmirvak& main, int shift) { MeshListRelease(main, shift); }
void facelist_KeyUp(frmmirvak& main, int shift) { FaceListRelease(main, shift, true); }
void facelist_MouseUp(frmmirvak& main, int shift) { FaceListRelease(main, shift, false); }
void vertexlist_KeyUp(frmmirvak& main, ui::ListBox& source) { VertexListRelease(main, source); }
void vertexlist_MouseUp(frmmirvak& main, ui::ListBox& source) { VertexListRelease(main, source); }

}  // namespace mirvak
