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

namespace {

// "Set to Face" and "Set to Vertex": the current hardpoint placed by place.
template <class Place>
void PlaceCurrentHardpoint(frmmirvak& main, const ui::ListBox& sourceRows, Place&& place) {
    if (sourceRows.SelCount() == 0) return;
    const CurrentItem hardpoint = CurrentOf(main, ItemList::Hardpoint);
    if (!place(hardpoint, CurrentLODIndex(main.state))) return;
    EndEdit(main, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Hardpoint), {});
}

}  // namespace

void BindHardpointWindow(frmmirvak& main) {
    frmhardpoint& w = *main.hardpointWindow;
    w.hardpointlist->KeyUp = [&main](int, int) { hardpointlist_KeyUp(main); };
    w.hardpointlist->MouseUp = [&main](int, int, float, float) { hardpointlist_MouseUp(main); };
    w.hpaddbut->Click = [&main] { hpaddbut_Click(main); };
    w.hpdeletebut->Click = [&main] { hpdeletebut_Click(main); };
    w.hpsetfacebut->Click = [&main] { hpsetfacebut_Click(main); };
    w.hpsetvertexbut->Click = [&main] { hpsetvertexbut_Click(main); };
    w.hardpointtypetext->KeyDown = [&main](int keyCode, int) {
        if (keyCode == kKeyEnter) hardpointtypetext_Apply(main, false);
    };
    w.hardpointtypetext->ListPick = [&main] { hardpointtypetext_Apply(main, false); };
    w.hardpointtypetext->Validate = [&main] { hardpointtypetext_Apply(main, true); };
}

std::vector<ValueBoxRow> HardpointBoxRows(frmhardpoint& w) {
    const struct {
        Axis axis;
        const char* name;
        int left;
        ui::TextBox** member;
    } boxes[] = {{Axis::X, "X", 720, &w.Xhptext}, {Axis::Y, "Y", 2520, &w.Yhptext}, {Axis::Z, "Z", 4320, &w.Zhptext}};
    std::vector<ValueBoxRow> rows;
    for (const auto& b : boxes) {
        const Axis axis = b.axis;
        rows.push_back(
            {.Kind = kSteppingBox,
             .Change = EditKind::HardpointValue,
             .Level = RefreshLevel::Own,
             .Apply = [axis](frmmirvak& m, const std::string& text) { return hppositiontext_Apply(m, axis, text); },
             .ShowsStored =
                 [axis](const frmmirvak& m, const std::string& text) {
                     return HardpointPositionShown(m.state, CurrentOf(m, ItemList::Hardpoint), axis, text);
                 },
             .Name = std::string(b.name) + "hptext",
             .At = {b.left, 4320},
             .ToolTip = std::string(b.name) + " position",
             .Text = Shows(&Hardpoint::Position, axis),
             .Member = b.member});
    }
    return rows;
}

void hardpointlist_KeyUp(frmmirvak& main) {
    EndEdit(main, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint), {});
}

void hardpointlist_MouseUp(frmmirvak& main) {
    if (RowsOf(main, ItemList::Hardpoint).Current < 0) return;
    EndEdit(main, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint),
            OutcomeSettlingCurrentRow(main, ItemList::Hardpoint));
}

void hpaddbut_Click(frmmirvak& main) { AddToItemList(main, ItemList::Hardpoint); }

void hpdeletebut_Click(frmmirvak& main) { DeleteSelectedItems(main, ItemList::Hardpoint); }

void hpsetfacebut_Click(frmmirvak& main) {
    PlaceCurrentHardpoint(main, *main.geometryWindow->facelist, [&main](const CurrentItem& hardpoint, int32_t lod) {
        return PlaceHardpointOnFace(main.state, hardpoint, lod, CurrentOf(main, ItemList::Face));
    });
}

void hpsetvertexbut_Click(frmmirvak& main) {
    PlaceCurrentHardpoint(main, *main.geometryWindow->Xvertexlist, [&main](const CurrentItem& hardpoint, int32_t lod) {
        return PlaceHardpointOnCorner(main.state, hardpoint, lod, CurrentOf(main, ItemList::Corner));
    });
}

void hardpointtypetext_Apply(frmmirvak& main, bool leaving) {
    const int32_t chosen = main.hardpointWindow->hardpointtypetext->ListIndex();
    if (leaving && HardpointTypeShown(main.state, CurrentOf(main, ItemList::Hardpoint), chosen)) return;
    if (!SetHardpointTypes(main.state, SelectedOf(main, ItemList::Hardpoint), chosen)) return;
    EndEdit(main, FixedSteps(EditKind::HardpointValue, EditTrigger::Other, RefreshLevel::Own),
            OutcomeShowingItem(main, ItemList::Hardpoint, CurrentOf(main, ItemList::Hardpoint).IfSelected()));
}

EditOutcome hppositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::Hardpoint);
    const CurrentItem target = CurrentOf(main, ItemList::Hardpoint).IfSelected();
    float value = 0;
    if (!selected.empty()) {
        const std::optional<float> read = ReadBoxValue<float>(text);
        if (!read) return EditOutcome::Refused();
        value = *read;
    }
    EditHardpointPosition(main.state, selected, target, main.hardpointWindow->hardpointtypetext->ListIndex(), axis,
                          value);
    return OutcomeShowingItem(main, ItemList::Hardpoint, target);
}

}  // namespace mirvak
