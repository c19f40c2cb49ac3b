// The handlers of the transformation window. The twelve boxes set one
// component of the pivot, rotation, translation or scale vector of the
// current mesh, as the target point boxes of the hitzone window do
// (meshvectorbox_Apply, hitzone_handlers.h). The three preview check boxes
// each set their counter of the preview to 0 on a click, checking or
// unchecking: the scene builder reads the boxes and moves the preview, and
// the view keeps repainting while one is ticked. A box unticked ends as a
// mode change (the scene rebuilt and the view repainted), so that the view
// shows the meshes without that preview as soon as it stops.
#pragma once

#include <vector>

#include "app/gui/value_box.h"

namespace mirvak {

class frmmirvak;
class frmtransformation;

void BindTransformationWindow(frmmirvak& main);

// The window's twelve value boxes: pivot, rotation, translation, scale (X, Y,
// Z each), in the order the window makes them.
std::vector<ValueBoxRow> TransformationBoxRows(frmtransformation& t);

// PreviewAngle := 0.
void rotanimaxis_Click(frmmirvak& main);
// PreviewStep := 0.
void rotanimaim_Click(frmmirvak& main);
// PreviewScale := 0.
void rotanimdegree_Click(frmmirvak& main);

}  // namespace mirvak
