// What the hardpoint and engine-glow windows do alike: their lists' events,
// refresh with an item, settle the current row after a click, add an item to
// the current mesh, delete the selected items, place the current item on the
// current face, the X, Y and Z position boxes. Each takes the window's list
// (ItemList::Hardpoint or ItemList::EngineGlow); BindItemWindow binds them,
// the window files (hardpoint_window.h, engine_glow_window.h) the rest.
#pragma once

#include <cstdint>
#include <string>

#include "app/gui/current_items.h"
#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "model/axis.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class ListBox;
}

// hardpointlist or engineglowlist.
ui::ListBox& ItemListBox(frmmirvak& main, ItemList list);

// Binds the list's KeyUp and MouseUp and the window's "Add", "Delete" and
// "Set to Face" buttons to the handlers below. Run once for each window,
// when the main window is built.
void BindItemWindow(frmmirvak& main, ItemList list);

// KeyUp of the list, whatever the key: the current row's item is shown,
// selected or not (the refresher selects its row). hardpointlist: also
// without a current row (the window blanked), and no scene rebuild (the view
// draws every hardpoint alike); engineglowlist: nothing without a current
// row, and the scene rebuilt.
void itemlist_KeyUp(frmmirvak& main, ItemList list);

// MouseUp of the list, whatever the button: the current row settles on a
// selected row (the lowest one when the click took the selection off it,
// none when no row is left selected) and its item is shown as by KeyUp
// (the window blanked without one). hardpointlist: nothing at all without a
// current row.
void itemlist_MouseUp(frmmirvak& main, ItemList list);

// "Set to Face": nothing while facelist has no selected row, or when the
// current item or face names nothing; otherwise the current item (its row
// selected or not) is placed on the current face at the current LOD (a glow
// sized from it; a size beyond a Single is refused with a message) and shown
// again; the scene is rebuilt and the model marked changed. No rounding pass:
// the item comes rounded.
void itemsetface_Click(frmmirvak& main, ItemList list);

// The row of the item window's X, Y or Z position box ("Xhptext",
// "Xegtext", ...) at its place: a stepping box showing the current item's
// Position on the axis, applied by apply, ending with the item's value steps
// and its own refresh; leaving it while it still shows the current item's
// coordinate writes nothing.
ValueBoxRow ItemPositionBoxRow(ItemList list, Axis axis, BoxPlace at, ui::TextBox** member,
                               EditOutcome (*apply)(frmmirvak& main, Axis axis, const std::string& text));

// Not a refresher itself: an edit's outcome whose own refresh (for
// RefreshLevel::Own) shows, with ShowItem when the steps run, the list's
// current item when its row is selected, and none otherwise. Its function
// holds no memory of its own, so that an edit may make it after its change:
// from the change to EndEdit nothing may run out of memory.
EditOutcome OutcomeShowingSelectedCurrent(frmmirvak& main, ItemList list);

// For the MouseUp of the list, an outcome whose rows step settles the
// current row: when the current row is not selected (or there is none) the
// lowest selected row becomes current, none when no row is selected.
EditOutcome OutcomeSettlingCurrentRow(frmmirvak& main, ItemList list);

// Tells the user that a new value would not fit a Single: nothing changed.
void ReportBeyondSingle();

// "Add HP", "Add EG": nothing while meshlist has no selected or no current
// row. Otherwise a new item for the current mesh at the current LOD (its high
// LOD when it lacks that one), the list filled again from the meshes selected
// at the LOD, the new item shown (its row selected and current when the list
// has it), the scene rebuilt and the model marked changed. No rounding pass:
// the new item comes rounded.
void AddToItemList(frmmirvak& main, ItemList list);

// "Delete": the items of the selected rows, read once (rows naming nothing
// are passed over), leave their meshes; then MeshScreens of the current mesh
// row, the window blanked, the scene rebuilt, and the model marked changed
// when something went.
void DeleteSelectedItems(frmmirvak& main, ItemList list);

}  // namespace mirvak
