#include "geometry/gui/selection_lists.h"

#include <functional>
#include <new>
#include <utility>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/list_selection.h"
#include "geometry/lod_switch.h"
#include "geometry/pick_selection.h"
#include "model/selection_walk.h"
#include "panels/panel_rows.h"
#include "ui/application.h"
#include "view/gui/cxxx.h"
#include "view/scene_need.h"

namespace mirvak {

namespace {

// The selection's digest at the current LOD as the selection handler under
// way found it.
uint64_t selectionBefore = 0;

uint64_t SelectionNow(const frmmirvak& main) {
    return SelectionDigest(main.state.Meshes, CurrentLODIndex(main.state));
}

// The room the selection handler under way found for the most a scene of
// the state's modes and a selection's refreshes can take (CXXX::
// RoomForAnyScene): with it what the selection shows needs no count. Without
// it the selection's flags as the handler found them are noted: what a
// selection refused the room of what it shows puts back.
std::optional<SceneRoom> roomForAny;
SelectionFlags flagsBefore;

constexpr const char* kSelectionTitle = "Selection";

// The selection lists: meshlist, facelist and the eight vertex lists.
template <class Each>
void ForEachSelectionList(frmmirvak& main, Each&& each) {
    frmgeometry& g = *main.geometryWindow;
    each(*g.meshlist);
    each(*g.facelist);
    for (ui::ListBox* list : g.VertexLists()) each(*list);
}

// A selection handler. The list shows the user's click before the model's
// selection follows it (or, where the toolkit ran out of memory handling
// the click, does not), and the handler then changes the selection before
// its steps: a want of memory anywhere outside them shows the model again
// (the selection is no change the unsaved mark tells). The selection is
// the command's change: one that leaves it as it was changed nothing. Once
// the handler is done the lists hold what it made of the click: its
// selection and current rows, or, refused, the lists as it found them.
template <class Handler>
void Selecting(frmmirvak& main, Handler&& handler) {
    selectionBefore = SelectionNow(main);
    roomForAny.reset();
    try {
        if (CXXX* view = main.ViewController) {
            roomForAny = view->RoomForAnyScene(RowsWrittenBytesAtMost(main.state, CurrentLODIndex(main.state)));
            if (!roomForAny) flagsBefore = SelectionFlags::Of(main.state.Meshes, CurrentLODIndex(main.state));
        }
        handler();
    } catch (const std::bad_alloc&) {
        // A selection the model did not take leaves the lists as it found
        // them, as a refused one does.
        if (SelectionNow(main) != selectionBefore)
            ui::NoteToGuard(ui::GuardNote::ChangeMade);
        else
            ForEachSelectionList(main, [](ui::ListBox& list) { list.TakeBackUserChanges(); });
        ShowModelAgainAfterWantOfMemory();
    }
    flagsBefore = SelectionFlags{};
    ForEachSelectionList(main, [](ui::ListBox& list) { list.Settle(); });
}

void SelectPickedName(frmmirvak& main, std::optional<PickedName> hit);

// A selection change ends with its rows, its own refreshers and, for
// EditKind::Selection, the scene rebuild; it never marks the model. What the
// selection made in the model then shows has its room first, the scene's
// and the rows its refreshers write as one need: refused, the flags go back
// to what they were and the lists take the user's click back, and the
// panels, which no step refreshed, show the model as it is. A release that
// changes neither the selection nor a current row shows nothing new: short
// of room its steps are passed over, and the user is told nothing.
constexpr PostEditSteps kSelectionSteps = FixedSteps(EditKind::Selection, EditTrigger::Other, RefreshLevel::Own);

void EndSelection(frmmirvak& main, std::function<void()> rows, std::vector<ItemRefresh> refresh, bool currentRowChanges,
                  const PostEditSteps& steps = kSelectionSteps) {
    EditOutcome outcome;
    const bool changed = SelectionNow(main) != selectionBefore;
    outcome.Change = changed ? EditChange::Shown : EditChange::Nothing;
    outcome.Rows = std::move(rows);
    const int32_t lod = CurrentLODIndex(main.state);
    if (roomForAny) {
        outcome.Room = roomForAny;
    } else {
        outcome.Ask.Refusal.Title = kSelectionTitle;
        outcome.Ask.BesidesAtMost = RowsWrittenBytesAtMost(main.state, lod);
        outcome.Ask.Besides = [&main, lod, &refresh] { return RowsWrittenBytes(main.state, lod, refresh); };
        // A release that changes nothing shows nothing new: refused, its
        // steps are passed over without a word (its refreshers would write
        // the rows they hold again, beside them).
        if (!changed && !currentRowChanges) outcome.Ask.Refusal.ByTheCaller = true;
        outcome.Ask.TakeBack = [&main] {
            flagsBefore.PutBack(main.state.Meshes);
            ForEachSelectionList(main, [](ui::ListBox& list) { list.TakeBackUserChanges(); });
        };
    }
    outcome.Refresh = [&main, &refresh] {
        for (const ItemRefresh& r : refresh) ShowItem(main, r.List, r.Item);
    };
    EndEdit(main, steps, outcome);
}

void MeshListRelease(frmmirvak& main, int shift) {
    ui::ListBox& rows = *main.geometryWindow->meshlist;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = RowsOf(rows);
    const MeshListStep step = MeshListSelect(main.state, lod, list, shift);
    if (!step.Ran) return;
    const CurrentItem mesh{step.MeshToShow};
    std::vector<ItemRefresh> refresh{{ItemList::Mesh, mesh}};
    if (step.BlankFaceAndVertex) refresh.insert(refresh.end(), {{ItemList::Face, mesh}, {ItemList::Corner, mesh}});
    EndSelection(
        main,
        [&rows, list] {
            rows.SetSelection(list.Selected);
            rows.SetListIndex(list.Current);
        },
        std::move(refresh), list.Current != rows.SettledIndex());
}

void FaceListRelease(frmmirvak& main, int shift, bool keyRelease) {
    frmgeometry& g = *main.geometryWindow;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = RowsOf(*g.facelist);
    const FaceListStep step = FaceListSelect(main.state, lod, list, g.facelist->Rows(), shift, keyRelease);
    switch (step.Action) {
    case FaceListAction::Nothing:
        return;
    case FaceListAction::Blank:
        EndSelection(main, {}, {{ItemList::Face, {}}, {ItemList::Corner, {}}}, false,
                     FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Own));
        return;
    case FaceListAction::Ran:
        break;
    }
    const CurrentItem face{step.Mesh, step.Face};
    std::vector<ItemRefresh> refresh{{ItemList::Face, face}};
    if (step.VertexScreens) refresh.push_back({ItemList::Corner, face});
    EndSelection(
        main,
        [&g, current = list.Current, mesh = step.Mesh] {
            g.facelist->SetListIndex(current);
            if (mesh >= 0) g.meshlist->SetListIndex(mesh);
        },
        std::move(refresh), list.Current != g.facelist->SettledIndex());
}

void VertexListRelease(frmmirvak& main, ui::ListBox& source) {
    frmgeometry& g = *main.geometryWindow;
    const int32_t lod = CurrentLODIndex(main.state);
    ListSelection list = RowsOf(source);
    const VertexListStep step = VertexListSelect(main.state, lod, list, source.Rows(), g.facelist->Rows(),
                                                 RowsOf(main, ItemList::Face).Current);
    // The other seven lists take the source's selection, also when nothing
    // else follows.
    auto mirror = [&g, &source, selected = list.Selected] {
        for (ui::ListBox* other : g.VertexLists())
            if (other != &source) other->SetSelection(selected);
    };
    if (!step.Ran) {
        EditOutcome outcome;
        outcome.Change = EditChange::Nothing;
        outcome.Rows = mirror;
        EndEdit(main, FixedSteps(EditKind::ControlsOnly), outcome);
        return;
    }
    // The face panel shows facelist's current face: when the corner's face
    // becomes current, the panel follows.
    std::vector<ItemRefresh> refresh;
    if (step.FaceChanges) refresh.push_back({ItemList::Face, CurrentItem{step.Mesh, step.Face}});
    refresh.push_back({ItemList::Corner, CurrentItem{step.Mesh, step.Face, step.Corner}});
    EndSelection(
        main,
        [&g, mirror, current = list.Current, faceRow = step.FaceListRow] {
            mirror();
            // The eight lists share the current row, also when the step
            // leaves none.
            for (ui::ListBox* vertices : g.VertexLists())
                if (vertices->ListIndex() != current) vertices->SetListIndex(current);
            if (faceRow >= 0) g.facelist->SetListIndex(faceRow);
        },
        std::move(refresh), list.Current != source.SettledIndex());
}

// What the pick left in a list: its selection, and the current row when the
// pick set one.
void TakePicked(ui::ListBox& rows, const PickedList& picked) {
    rows.SetSelection(picked.Selected);
    if (picked.Current) rows.SetListIndex(*picked.Current);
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

void meshlist_KeyUp(frmmirvak& main, int shift) {
    Selecting(main, [&] { MeshListRelease(main, shift); });
}
void meshlist_MouseUp(frmmirvak& main, int shift) {
    Selecting(main, [&] { MeshListRelease(main, shift); });
}
void facelist_KeyUp(frmmirvak& main, int shift) {
    Selecting(main, [&] { FaceListRelease(main, shift, true); });
}
void facelist_MouseUp(frmmirvak& main, int shift) {
    Selecting(main, [&] { FaceListRelease(main, shift, false); });
}
void vertexlist_KeyUp(frmmirvak& main, ui::ListBox& source) {
    Selecting(main, [&] { VertexListRelease(main, source); });
}
void vertexlist_MouseUp(frmmirvak& main, ui::ListBox& source) {
    Selecting(main, [&] { VertexListRelease(main, source); });
}

void SelectPicked(frmmirvak& main, std::optional<PickedName> hit) {
    Selecting(main, [&] { SelectPickedName(main, hit); });
}

namespace {

void SelectPickedName(frmmirvak& main, std::optional<PickedName> hit) {
    frmgeometry& g = *main.geometryWindow;
    PickedLists lists;
    lists.Meshes.Selected = RowsOf(main, ItemList::Mesh).Selected;
    const ListSelection faces = RowsOf(main, ItemList::Face);
    lists.Faces.Selected = faces.Selected;
    lists.Corners.Selected = RowsOf(main, ItemList::Corner).Selected;
    std::vector<ItemRefresh> refresh = PickSelect(main.state, CurrentLODIndex(main.state), hit, lists,
                                                  g.facelist->Rows(), faces.Current, g.Xvertexlist->Rows());
    const auto moves = [](const PickedList& picked, const ui::ListBox& rows) {
        return picked.Current && *picked.Current != rows.ListIndex();
    };
    const bool currentRowChanges =
        moves(lists.Meshes, *g.meshlist) || moves(lists.Faces, *g.facelist) || moves(lists.Corners, *g.Xvertexlist);
    EndSelection(
        main,
        [&g, lists] {
            TakePicked(*g.meshlist, lists.Meshes);
            TakePicked(*g.facelist, lists.Faces);
            for (ui::ListBox* list : g.VertexLists()) TakePicked(*list, lists.Corners);
        },
        std::move(refresh), currentRowChanges);
}

}  // namespace

bool ListsShowSelectionAtLOD(const frmmirvak& main, int32_t lod) {
    for (const ItemList list : {ItemList::Mesh, ItemList::Face, ItemList::Corner}) {
        const ListSelection rows = RowsOf(main, list);
        ListSelection settled = rows;
        LODSwitchSelect(main.state, lod, list, settled);
        if (settled.Selected != rows.Selected || settled.Current != rows.Current) return false;
    }
    return true;
}

void ShowSelectionAtLOD(frmmirvak& main, const std::optional<SceneRoom>& room) {
    frmgeometry& g = *main.geometryWindow;
    const int32_t lod = CurrentLODIndex(main.state);
    EditOutcome outcome;
    outcome.Room = room;
    outcome.Rows = [&main, &g, lod] {
        ListSelection rows = RowsOf(main, ItemList::Mesh);
        LODSwitchSelect(main.state, lod, ItemList::Mesh, rows);
        g.meshlist->SetSelection(rows.Selected);
        g.meshlist->SetListIndex(rows.Current);
    };
    // The mesh panel refills facelist and the face panel the vertex lists:
    // each list is read once the refresher before it has run.
    outcome.Refresh = [&main, &g, lod] {
        ShowItem(main, ItemList::Mesh, CurrentOf(main, ItemList::Mesh), lod);
        for (const ItemList list : {ItemList::Face, ItemList::Corner}) {
            ListSelection rows = RowsOf(main, list);
            LODSwitchSelect(main.state, lod, list, rows);
            if (list == ItemList::Face)
                g.facelist->SetListIndex(rows.Current);
            else
                for (ui::ListBox* vertices : g.VertexLists()) vertices->SetListIndex(rows.Current);
            ShowItem(main, list, CurrentOf(main, list), lod);
        }
    };
    EndEdit(main, kSelectionSteps, outcome);
}

}  // namespace mirvak
