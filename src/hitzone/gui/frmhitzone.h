// The hitzone tool window: mesh type, explosion type, hit-zone box, target ID
// and target point of the current mesh. The tool tips name the boxes; the
// window has no labels.
#pragma once

#include <array>
#include <string>

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/text_box.h"

namespace mirvak {

class frmhitzone : public ToolWindowForm {
public:
    explicit frmhitzone(State& state, QWidget* parent = nullptr);

    // Row i of meshtypetext is mesh type i, row i of exptypetext explosion type i.
    static const std::array<const char*, 32> kMeshTypeRows;
    static const std::array<const char*, 11> kExplosionTypeRows;

    ui::Frame* hitzoneframe;

    ui::ComboBox* meshtypetext;
    ui::ComboBox* exptypetext;
    ui::TextBox* Xcentertext;
    ui::TextBox* Ycentertext;
    ui::TextBox* Zcentertext;
    ui::TextBox* Xspantext;
    ui::TextBox* Yspantext;
    ui::TextBox* Zspantext;
    ui::TextBox* Xmintext;
    ui::TextBox* Ymintext;
    ui::TextBox* Zmintext;
    ui::TextBox* Xmaxtext;
    ui::TextBox* Ymaxtext;
    ui::TextBox* Zmaxtext;
    ui::TextBox* targetidtext;
    ui::TextBox* Xtargettext;
    ui::TextBox* Ytargettext;
    ui::TextBox* Ztargettext;
};

}  // namespace mirvak
