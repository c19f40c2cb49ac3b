// "Assign to Mesh": the dialog in which the user picks the target mesh (and
// LOD) of a reassignment. Shown without blocking the rest of the program; it
// hides itself by its close box and as soon as another window of the program
// becomes active.
#pragma once

#include "geometry/assign.h"
#include "model/state.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace mirvak {

class frmmeshchoice : public ui::Form {
public:
    explicit frmmeshchoice(State& state, QWidget* parent = nullptr);

    State& state;

    // Not the list of the same name on frmgeometry: the target rows.
    ui::ComboBox* meshlist;
    ui::CommandButton* OKButton;
    ui::CommandButton* CancelButton;

    // What the rows were built for (the Assign button, the level, the LOD
    // and the mesh count at the fill): the OK decodes the chosen row by it.
    MeshChoiceFill Fill;

    // Deactivate: another window of the program became active.
    void Form_Deactivate();
};

}  // namespace mirvak
