// The transformation tool window: pivot, rotation, translation and scale
// vectors of the current mesh, and the three switches of the animated
// preview.
#pragma once

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/text_box.h"

namespace mirvak {

class frmtransformation : public ToolWindowForm {
public:
    explicit frmtransformation(State& state, QWidget* parent = nullptr);

    ui::Frame* rotationframe;
    ui::Frame* rotationanimframe;  // in rotationframe, holds the check boxes

    ui::TextBox* Xpivottext;
    ui::TextBox* Ypivottext;
    ui::TextBox* Zpivottext;
    ui::TextBox* Xaxistext;
    ui::TextBox* Yaxistext;
    ui::TextBox* Zaxistext;
    ui::TextBox* Xaimtext;
    ui::TextBox* Yaimtext;
    ui::TextBox* Zaimtext;
    ui::TextBox* Xdegreetext;
    ui::TextBox* Ydegreetext;
    ui::TextBox* Zdegreetext;

    ui::CheckBox* rotanimaxis;
    ui::CheckBox* rotanimaim;
    ui::CheckBox* rotanimdegree;
};

}  // namespace mirvak
