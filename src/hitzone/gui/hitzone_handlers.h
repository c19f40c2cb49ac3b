// The handlers of the hitzone window. Every edit acts on the current mesh
// (the current row of meshlist, whether selected or not, at either LOD) and
// ends with the steps of the HitzoneBox kind: rounding, the scene, the mark;
// the box and view repaints after Enter, PageUp and PageDown in a stepping
// box. No refresher runs: the boxes keep what was typed.
//
// Without a current mesh, or with a text that is no number the field can
// hold, nothing changes and no step runs; a PageUp/PageDown then leaves the
// box's text as it was. Leaving a box or list that still shows the stored
// value writes nothing (its text is display-rounded).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "hitzone/mesh_values.h"

namespace mirvak {

class frmmirvak;
class frmhitzone;

void BindHitzoneWindow(frmmirvak& main);

// meshtypetext and exptypetext: Enter (any other key does nothing here), a
// row picked from the opened list (as Enter) and leaving the list set the
// mesh type or explosion type to the chosen row. With no row chosen (a code
// from outside the list) nothing is written; leaving a list that still shows
// the stored code writes nothing.
void meshtypetext_KeyDown(frmmirvak& main, int keyCode);
void meshtypetext_ListPick(frmmirvak& main);
void meshtypetext_Validate(frmmirvak& main);
void exptypetext_KeyDown(frmmirvak& main, int keyCode);
void exptypetext_ListPick(frmmirvak& main);
void exptypetext_Validate(frmmirvak& main);

// targetidtext (a plain box: Enter, leaving): TargetId := the text read as
// a Long, halves to even.
EditOutcome targetidtext_Apply(frmmirvak& main, const std::string& text);

// The twelve hit-zone boxes: box is the field of the edited box (centre,
// span, minimum, maximum) on the given axis. The four texts of the axis are
// the working copy, text (the edited box's, stepped by PageUp/PageDown) in
// the box's place: the other pair is recomputed from them and three
// components are stored (EditHitzoneAxis); the other boxes whose text
// changed take theirs in the rows step, before the rounding pass. A refusal leaves
// every text as it was. Leaving a box whose text still shows its stored
// component skips the whole axis edit.
EditOutcome hitzonebox_Apply(frmmirvak& main, MeshVector box, Axis axis, const std::string& text);

// The target point boxes and the transformation window's twelve boxes: the
// axis component of field := the text read as a Single.
EditOutcome meshvectorbox_Apply(frmmirvak& main, MeshVector field, Axis axis, const std::string& text);

// A vector of the current mesh and its X, Y and Z boxes, in a row across the
// window: the boxes are named X, Y and Z before Name and "text"
// ("Xcentertext"), their tool tips the axis, a blank and ToolTip ("X center").
struct MeshVectorBoxes {
    MeshVector Field;
    const char* Name;
    const char* ToolTip;
    int Top;  // twips
    bool EnabledAtStart;
    std::array<ui::TextBox**, 3> Members;  // the form's X, Y and Z members
};

// The table rows of the boxes, each bound to one component of its vector and
// showing it: a stepping box whose Validate writes nothing while its text
// still shows the stored component. A hit-zone field gets the axis edit. In
// the order given, X, Y, Z of each vector; the X, Y and Z boxes stand at the
// three lefts.
std::vector<ValueBoxRow> MeshVectorBoxRows(const std::vector<MeshVectorBoxes>& vectors,
                                           const std::array<int, 3>& lefts);

// The hitzone window's value boxes, in the order the window makes them: the
// hit zone's centre, span, minimum and maximum, the target point, targetidtext.
std::vector<ValueBoxRow> HitzoneBoxRows(frmhitzone& h);

}  // namespace mirvak
