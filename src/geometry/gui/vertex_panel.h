// The handlers of the geometry window's vertex panel: its position boxes
// (the vertex lists' handlers are in selection_lists.h).
#pragma once

namespace mirvak {

class frmmirvak;

// Xvertextext, Yvertextext, Zvertextext (transform_boxes.h at the vertex
// level): the selected corners move by the typed value minus the current
// corner's (the vertex lists' current row), a triangle's corner 3 with its
// corner 0; then FaceScreens and VertexScreens of that corner.
void BindVertexPanel(frmmirvak& main);

}  // namespace mirvak
