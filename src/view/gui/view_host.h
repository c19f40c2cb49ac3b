// What the view controller asks of the windows around it: the view window it
// draws in, the inputs of a scene build, the transformation window's preview
// switches, the measures the camera is set up from, and what a click in the
// view selects. The main window answers (frmmirvak; app/gui/view_host.cpp),
// so that the view controller knows no other window.
#pragma once

#include <cstdint>
#include <optional>

#include "model/pick_names.h"

namespace mirvak {

class CXXX;
class frmrenderscreen;
class ViewControl;
struct SceneInputs;

// The transformation window's preview check boxes.
struct PreviewSwitches {
    bool Rotation = false;     // rotanimaxis
    bool Translation = false;  // rotanimaim
    bool Scale = false;        // rotanimdegree
    bool Any() const { return Rotation || Translation || Scale; }
};

// The main window's measures in twips that InitGL sets the camera up from.
struct ViewFrame {
    double ClientWidth = 0;     // the client area between the two toolbars
    double ToolbarBottom = 0;   // the display toolbar's top plus its buttons' height
};

// What of the windows the kind of drawing of a build names beside the
// state (view/gui/drawing_kinds.h): the drawing options in effect, the
// current mesh's row, and whether any engine glow row is selected.
struct DrawingOptions {
    bool AllFaces = true;
    bool FrontFaces = false;
    bool Antialiasing = true;
    int32_t CurrentMesh = -1;
    bool GlowsSelected = false;
};

class ViewHost {
public:
    virtual frmrenderscreen& RenderWindow() = 0;
    // Gathered at the start of each build from the windows and the state.
    virtual SceneInputs GatherSceneInputs(ViewControl& view) const = 0;
    // Read from the windows as they are, taking no memory: what every count
    // of a build's room reads (CXXX::ProgramNeed).
    virtual DrawingOptions DrawingOptionsNow() const = 0;
    virtual PreviewSwitches Preview() const = 0;
    virtual ViewFrame Frame() const = 0;
    // A click in the view, once the name under the pointer is read: nullopt
    // when nothing is there, kind None for no usable name.
    virtual void Picked(std::optional<PickedName> hit) = 0;
    // The controller made and about to go: the host sends its scene rebuilds
    // to it while it is there.
    virtual void ControllerMade(CXXX& controller) = 0;
    virtual void ControllerGone(CXXX& controller) = 0;

protected:
    ~ViewHost() = default;
};

}  // namespace mirvak
