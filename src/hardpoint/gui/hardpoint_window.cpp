/*
 * Attaches the hardpoint window's own handlers and implements them. Each handler reads the list's
 * current or selected hardpoints, calls an edit from hardpoint_edit.h, and only when that edit
 * succeeds calls EndEdit with its kind, trigger and refresh level. The handlers shared with the
 * engine-glow window come from BindItemWindow.
 */
#include "hardpoint/gui/hardpoint_window.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint/gui/item_lists.h"
#include "hardpoint/hardpoint_edit.h"
#include "model/list_rows.h"

namespace mirvak {

void BindHardpointWindow(frmmirvak& main) {
    frmhardpoint& w = *main.hardpointWindow;
    // Binds the list events and the Add, Delete and Set to Face buttons first; the lines below add
    // the handlers only hardpoints have.
    BindItemWindow(main, ItemList::Hardpoint);
    w.hpsetvertexbut->Click = [&main] { hpsetvertexbut_Click(main); };
    // Only Enter applies; every other key is ignored.
    w.hardpointtypetext->KeyDown = [&main](int keyCode, int) {
        if (keyCode == kKeyEnter) hardpointtypetext_Apply(main, false);
    };
    w.hardpointtypetext->ListPick = [&main] { hardpointtypetext_Apply(main, false); };
    // Passes leaving = true and always returns true, so focus moves on even when nothing is
    // written or the type is refused.
    w.hardpointtypetext->Validate = [&main] {
        hardpointtypetext_Apply(main, true);
        return true;
    };
}

std::vector<ValueBoxRow> HardpointBoxRows(frmhardpoint& w) {
    // All three boxes share the same vertical place, 4320, and the same apply function; only the
    // axis and the horizontal place differ.
    return {ItemPositionBoxRow(ItemList::Hardpoint, Axis::X, {720, 4320}, &w.Xhptext, hppositiontext_Apply),
            ItemPositionBoxRow(ItemList::Hardpoint, Axis::Y, {2520, 4320}, &w.Yhptext, hppositiontext_Apply),
            ItemPositionBoxRow(ItemList::Hardpoint, Axis::Z, {4320, 4320}, &w.Zhptext, hppositiontext_Apply)};
}

void hpsetvertexbut_Click(frmmirvak& main) {
    // With no vertex row selected, or a corner naming nothing, the function returns before
    // EndEdit, so no step runs.
    if (main.geometryWindow->Xvertexlist->SelCount() == 0) return;
    if (!PlaceHardpointOnCorner(main.state, CurrentOf(main, ItemList::Hardpoint), CurrentLODIndex(main.state),
                                CurrentOf(main, ItemList::Corner)))
        return;
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Hardpoint), {});
}

void hardpointtypetext_Apply(frmmirvak& main, bool leaving) {
    const int32_t chosen = main.hardpointWindow->hardpointtypetext->ListIndex();
    // Example: the current hardpoint has type 7 and the combo box still shows row 7, so leaving
    // writes nothing. Enter or a pick would still write type 7 to every selected hardpoint.
    if (leaving && HardpointTypeShown(main.state, CurrentOf(main, ItemList::Hardpoint), chosen)) return;
    // A false result (no row chosen, -1) skips EndEdit altogether.
    if (!SetHardpointTypes(main.state, SelectedOf(main, ItemList::Hardpoint), chosen)) return;
    EndEdit(main, FixedSteps(EditKind::HardpointValue, EditTrigger::Other, RefreshLevel::Own),
            OutcomeShowingSelectedCurrent(main, ItemList::Hardpoint));
}

EditOutcome hppositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::Hardpoint);
    // Only the current hardpoint whose row is selected gets the coordinate.
    const CurrentItem target = CurrentOf(main, ItemList::Hardpoint).IfSelected();
    float value = 0;
    // With nothing selected, the text is not parsed, so unreadable text is not refused and value
    // stays 0.
    if (!selected.empty()) {
        const std::optional<float> read = ReadBoxValue<float>(text);
        // A refusal returns before any write, so the type is not written either.
        if (!read) return EditOutcome::Refused();
        value = *read;
    }
    // The combo box's row is passed along, so a position edit also writes the shown type to every
    // selected hardpoint.
    EditHardpointPosition(main.state, selected, target, main.hardpointWindow->hardpointtypetext->ListIndex(), axis,
                          value);
    return OutcomeShowingSelectedCurrent(main, ItemList::Hardpoint);
}

}  // namespace mirvak
