#include "hardpoint/gui/item_lists.h"

#include "app/gui/frmmirvak.h"
#include "geometry/transform.h"
#include "hardpoint/engine_glow_edit.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint/hardpoint_edit.h"
#include "panels/panel_rows.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"

namespace mirvak {

ui::ListBox& ItemListBox(frmmirvak& main, ItemList list) {
    return list == ItemList::Hardpoint ? *main.hardpointWindow->hardpointlist : *main.engineglowWindow->engineglowlist;
}

EditOutcome OutcomeShowingItem(frmmirvak& main, ItemList list, const CurrentItem& item) {
    EditOutcome outcome;
    outcome.Refresh = [&main, list, item] { ShowItem(main, list, item); };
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
    const std::optional<int32_t> added =
        hardpoint ? AddHardpoint(state, mesh.Mesh, lod) : AddEngineGlow(state, mesh.Mesh, lod);
    if (!added) {
        // The mesh has a LOD (it is selected at one): its box is too large
        // for a glow's width or height.
        if (!hardpoint) ReportBeyondSingle();
        return;
    }
    CurrentItem item;
    item.Mesh = mesh.Mesh;
    item.Item = *added;
    EditOutcome outcome = OutcomeShowingItem(main, list, item);
    outcome.Rows = [&main, list, lod, hardpoint] {
        ItemListBox(main, list)
            .SetRows(hardpoint ? HardpointListRows(main.state, lod) : EngineGlowListRows(main.state, lod));
    };
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void DeleteSelectedItems(frmmirvak& main, ItemList list) {
    State& state = main.state;
    const RowKind kind = list == ItemList::Hardpoint ? RowKind::HardpointRow : RowKind::EngineGlowRow;
    const int32_t removed = RemoveItems(state, SelectedOf(main, list), kind);
    EditOutcome outcome;
    outcome.Changed = removed > 0;
    outcome.Refresh = [&main, list] {
        ShowCurrentItem(main, ItemList::Mesh);
        ShowItem(main, list, CurrentItem{});
    };
    EndEdit(main, FixedSteps(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own), outcome);
}

}  // namespace mirvak
