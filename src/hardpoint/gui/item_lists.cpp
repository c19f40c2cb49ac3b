#include "hardpoint/gui/item_lists.h"

#include <utility>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/transform.h"
#include "hardpoint/engine_glow_edit.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint/hardpoint_edit.h"
#include "panels/panel_rows.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "view/gui/cxxx.h"

namespace mirvak {

ui::ListBox& ItemListBox(frmmirvak& main, ItemList list) {
    return list == ItemList::Hardpoint ? *main.hardpointWindow->hardpointlist : *main.engineglowWindow->engineglowlist;
}

void BindItemWindow(frmmirvak& main, ItemList list) {
    const bool hardpoint = list == ItemList::Hardpoint;
    frmhardpoint& hp = *main.hardpointWindow;
    frmengineglow& eg = *main.engineglowWindow;
    ui::ListBox& rows = ItemListBox(main, list);
    rows.KeyUp = [&main, list](int, int) { itemlist_KeyUp(main, list); };
    rows.MouseUp = [&main, list](int, int, float, float) { itemlist_MouseUp(main, list); };
    (hardpoint ? hp.hpaddbut : eg.egaddbut)->Click = [&main, list] { AddToItemList(main, list); };
    (hardpoint ? hp.hpdeletebut : eg.egdeletebut)->Click = [&main, list] { DeleteSelectedItems(main, list); };
    (hardpoint ? hp.hpsetfacebut : eg.egsetfacebut)->Click = [&main, list] { itemsetface_Click(main, list); };
}

namespace {

// A selection of engine glows the view has no room to draw (the cones
// coming into the view, or lists an earlier change left to the build) puts
// the list's selection back as it was.
EditOutcome GlowSelectionOutcome(frmmirvak& main, EditOutcome outcome) {
    outcome.Ask.TakeBack = [&main] { main.engineglowWindow->engineglowlist->TakeBackUserChanges(); };
    outcome.Ask.Refusal.Title = "Selection";
    return outcome;
}

// The overlay draws the glows selected: a gesture that leaves the same rows
// selected and the same row current (a click on the row selected, Up on the
// first row) shows nothing new; refused, its steps are passed over without
// a word.
void EndGlowSelection(frmmirvak& main, EditOutcome outcome) {
    const ui::ListBox& rows = *main.engineglowWindow->engineglowlist;
    outcome = GlowSelectionOutcome(main, std::move(outcome));
    const bool changed = rows.SelectionChangedByUser();
    outcome.Change = changed ? EditChange::Shown : EditChange::Nothing;
    if (!changed && rows.SettledIndex() == rows.ListIndex()) outcome.Ask.Refusal.ByTheCaller = true;
    // The glows selected draw list 3 alone.
    outcome.Ask.What = SceneAsk::Build::Counted;
    EndEdit(main, FixedSteps(EditKind::Selection, EditTrigger::Other, RefreshLevel::EngineGlow), outcome);
}

// A gesture on the hardpoint list changes what is shown, the selection or
// the hardpoint the panel shows, never the model; one that left both as
// they were changed nothing.
EditChange HardpointGestureChange(frmmirvak& main) {
    return main.hardpointWindow->hardpointlist->ChangedByUser() ? EditChange::Shown : EditChange::Nothing;
}

}  // namespace

void itemlist_KeyUp(frmmirvak& main, ItemList list) {
    if (list == ItemList::Hardpoint) {
        EditOutcome outcome;
        outcome.Change = HardpointGestureChange(main);
        EndEdit(main, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint), outcome);
        return;
    }
    if (RowsOf(main, list).Current < 0) return;
    // The engine glows selected are the engine-glow window's overlay.
    EndGlowSelection(main, {});
}

void itemlist_MouseUp(frmmirvak& main, ItemList list) {
    if (list == ItemList::Hardpoint) {
        if (RowsOf(main, list).Current < 0) return;
        EditOutcome outcome = OutcomeSettlingCurrentRow(main, list);
        outcome.Change = HardpointGestureChange(main);
        EndEdit(main, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint), outcome);
        return;
    }
    EndGlowSelection(main, OutcomeSettlingCurrentRow(main, list));
}

void itemsetface_Click(frmmirvak& main, ItemList list) {
    if (main.geometryWindow->facelist->SelCount() == 0) return;
    const CurrentItem item = CurrentOf(main, list);
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    if (!item.Exists() || !face.Exists()) return;
    const int32_t lod = CurrentLODIndex(main.state);
    if (list == ItemList::Hardpoint) {
        if (!PlaceHardpointOnFace(main.state, item, lod, face)) return;
        EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Hardpoint), {});
        return;
    }
    if (!PlaceEngineGlowOnFace(main.state, item, lod, face)) {
        ReportBeyondSingle();  // twice the face's box does not fit a Single
        return;
    }
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::EngineGlow), {});
}

ValueBoxRow ItemPositionBoxRow(ItemList list, Axis axis, BoxPlace at, ui::TextBox** member,
                               EditOutcome (*apply)(frmmirvak& main, Axis axis, const std::string& text)) {
    const bool hardpoint = list == ItemList::Hardpoint;
    const std::string letter = axis == Axis::X ? "X" : axis == Axis::Y ? "Y" : "Z";
    return {.Kind = kSteppingBox,
            .Change = hardpoint ? EditKind::HardpointValue : EditKind::EngineGlowValue,
            .Level = RefreshLevel::Own,
            .Apply = [apply, axis](frmmirvak& m, const std::string& text) { return apply(m, axis, text); },
            .ShowsStored =
                [list, axis](const frmmirvak& m, const std::string& text) {
                    const CurrentItem current = CurrentOf(m, list);
                    return list == ItemList::Hardpoint ? HardpointPositionShown(m.state, current, axis, text)
                                                       : EngineGlowPositionShown(m.state, current, axis, text);
                },
            .Name = letter + (hardpoint ? "hptext" : "egtext"),
            .At = at,
            .ToolTip = letter + " position",
            .Text = hardpoint ? BoxText(Shows(&Hardpoint::Position, axis)) : BoxText(Shows(&EngineGlow::Position, axis)),
            .Member = member};
}

EditOutcome OutcomeShowingSelectedCurrent(frmmirvak& main, ItemList list) {
    EditOutcome outcome;
    outcome.Refresh = [&main, list] { ShowItem(main, list, CurrentOf(main, list).IfSelected()); };
    return outcome;
}

EditOutcome OutcomeSettlingCurrentRow(frmmirvak& main, ItemList list) {
    const ListSelection rows = RowsOf(main, list);
    const int32_t settled = SettledCurrentRow(rows.Selected, rows.Current);
    EditOutcome outcome;
    outcome.Rows = [&main, list, settled] { ItemListBox(main, list).SetListIndex(settled); };
    return outcome;
}

void ReportBeyondSingle() { ui::Warn(EditRefusalText(EditResult::BeyondSingle, EditLevel::Mesh)); }

void AddToItemList(frmmirvak& main, ItemList list) {
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    const CurrentItem mesh = CurrentOf(main, ItemList::Mesh);
    if (!mesh.Exists() || SelectedOf(main, ItemList::Mesh).empty()) return;
    const bool hardpoint = list == ItemList::Hardpoint;
    // The steps' functions are made before the change: from the change to
    // EndEdit nothing takes memory.
    CurrentItem item;
    item.Mesh = mesh.Mesh;
    EditOutcome outcome;
    outcome.Refresh = [&main, list, &item] { ShowItem(main, list, item); };
    outcome.Rows = [&main, list, lod, hardpoint] {
        ItemListBox(main, list)
            .SetRows(hardpoint ? HardpointListRows(main.state, lod) : EngineGlowListRows(main.state, lod));
    };
    const std::optional<int32_t> added =
        hardpoint ? AddHardpoint(state, mesh.Mesh, lod) : AddEngineGlow(state, mesh.Mesh, lod);
    if (!added) {
        // The mesh has a LOD (it is selected at one): its box is too large
        // for a glow's width or height.
        if (!hardpoint) ReportBeyondSingle();
        return;
    }
    item.Item = *added;
    // A glow's cones come into the view where the engine glow window is in
    // front, beside those it draws (CXXX::OverlayNeed): no room for them,
    // the glow is taken away again, taking no memory, and the user told.
    if (!hardpoint && main.ViewController) {
        const int32_t meshRow = mesh.Mesh;
        SceneAsk ask{.What = SceneAsk::Build::Counted,
                     .Refusal = {.Title = main.engineglowWindow->egaddbut->Caption()}};
        ask.TakeBack = [&state, meshRow] { state.Meshes[static_cast<size_t>(meshRow)].EngineGlows.pop_back(); };
        outcome.Room = main.ViewController->RoomForScene(ask);
        if (!outcome.Room) return;
    }
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void DeleteSelectedItems(frmmirvak& main, ItemList list) {
    State& state = main.state;
    const RowKind kind = list == ItemList::Hardpoint ? RowKind::HardpointRow : RowKind::EngineGlowRow;
    EditOutcome outcome;
    outcome.Refresh = [&main, list] {
        ShowCurrentItem(main, ItemList::Mesh);
        ShowItem(main, list, CurrentItem{});
    };
    outcome.Change = RemoveItems(state, SelectedOf(main, list), kind) > 0 ? EditChange::Model : EditChange::Nothing;
    EndEdit(main, FixedSteps(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own), outcome);
}

}  // namespace mirvak
