// The hardpoint tool window: the hardpoints of the meshes selected at the
// current LOD, their type and position. The item data of row t of the type
// list is the colour in which the view draws hardpoints of type t.
#pragma once

#include <array>
#include <cstdint>

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/text_box.h"

namespace mirvak {

class frmhardpoint : public ToolWindowForm {
public:
    explicit frmhardpoint(State& state, QWidget* parent = nullptr);

    struct HardpointTypeRow {
        const char* text;
        int32_t colour;  // VB colour value: R + G * 256 + B * 65536
    };
    // Row t is hardpoint type t.
    static const std::array<HardpointTypeRow, 40> kHardpointTypeRows;

    ui::Frame* hardpointframe;

    ui::ListBox* hardpointlist;
    ui::CommandButton* hpdeletebut;
    ui::ComboBox* hardpointtypetext;
    ui::TextBox* Xhptext;
    ui::TextBox* Yhptext;
    ui::TextBox* Zhptext;
    ui::CommandButton* hpaddbut;
    ui::CommandButton* hpsetfacebut;
    ui::CommandButton* hpsetvertexbut;
};

}  // namespace mirvak
