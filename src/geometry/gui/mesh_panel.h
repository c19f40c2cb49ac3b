// The handlers of the geometry window's mesh panel. Each handler takes the
// main window, through which it reaches the state, every window, the view
// controller and the post-edit steps; BindMeshPanel connects the panel's
// controls to them once, when the main window is built.
#pragma once

#include <string>

#include "app/gui/post_edit.h"

namespace mirvak {

class frmmirvak;

void BindMeshPanel(frmmirvak& main);

// meshloddisttext (a change-only box: Enter, or leaving it with a changed
// text): LODDistance := the text read as a Single in every mesh selected at
// the current LOD. The text is read only when some mesh is selected there;
// one that is no Single is refused with a message and changes nothing. Ends
// with the LOD-distance steps: rounding, the mesh refreshers, the scene, the
// mark.
EditOutcome meshloddisttext_Apply(frmmirvak& main, const std::string& text);

// MouseUp of meshvisiblecheck: Visible := the check box's state for the mesh
// of every selected meshlist row, then the scene. A display setting: the
// model is not marked changed.
void meshvisiblecheck_MouseUp(frmmirvak& main);

}  // namespace mirvak
