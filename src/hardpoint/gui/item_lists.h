// What the hardpoint and engine-glow windows do alike with their lists:
// refresh with an item, settle the current row after a click, add an item to the
// current mesh, delete the selected items. Each takes the window's list
// (ItemList::Hardpoint or ItemList::EngineGlow); the window files bind them.
#pragma once

#include <cstdint>

#include "app/gui/current_items.h"
#include "app/gui/post_edit.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class ListBox;
}

// hardpointlist or engineglowlist.
ui::ListBox& ItemListBox(frmmirvak& main, ItemList list);

// Not a refresher itself: an edit's outcome whose own refresh (for
// RefreshLevel::Own) shows the item with ShowItem when the steps run.
EditOutcome OutcomeShowingItem(frmmirvak& main, ItemList list, const CurrentItem& item);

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
