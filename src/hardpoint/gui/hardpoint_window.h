// The handlers of the hardpoint window. BindHardpointWindow connects its
// controls to them once, when the main window is built; those it shares with
// the engine-glow window (the list, "Add HP", "Delete", "Set to Face", the
// position boxes' rows) are item_lists.h's. The selected rows of
// hardpointlist are the hardpoints the type list and the position boxes
// retype; its current row is the hardpoint the window shows, moves and
// places.
#pragma once

#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "model/axis.h"

namespace mirvak {

class frmmirvak;
class frmhardpoint;

void BindHardpointWindow(frmmirvak& main);

// The window's value boxes: Xhptext, Yhptext, Zhptext.
std::vector<ValueBoxRow> HardpointBoxRows(frmhardpoint& w);

// "Set to Vertex": as "Set to Face" (itemsetface_Click, item_lists.h) with
// the current corner, while Xvertexlist has a selected row: the current
// hardpoint moves onto it.
void hpsetvertexbut_Click(frmmirvak& main);

// Enter in hardpointtypetext, a row picked from its opened list (as Enter),
// or leaving it: every selected hardpoint gets the chosen type; the rounding
// pass; the window then shows the current hardpoint when its row is selected
// and is blanked otherwise; the scene is rebuilt and the model marked
// changed. With no row chosen (a type from outside the list is shown
// so) nothing is written and no step runs. Leaving the list while it still
// shows the current hardpoint's type writes nothing.
void hardpointtypetext_Apply(frmmirvak& main, bool leaving);

// Xhptext, Yhptext, Zhptext (axes X, Y, Z): the text read as a Single (only
// when a hardpoint is selected; text that is no Single is refused with a
// message and changes nothing, no type either); every selected hardpoint
// gets the chosen type (none when no row is chosen), and the current
// hardpoint, when its row is selected, the coordinate. Ends with the
// hardpoint-box steps, refreshing with that hardpoint or (-1, -1). Leaving a
// box that still shows the current hardpoint's coordinate writes nothing.
EditOutcome hppositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text);

}  // namespace mirvak
