// The texture tool window: the transparency page and the illumination page,
// two frames on top of each other with the same layout, control for control.
// The panel toolbar's page buttons bring one to the front. The window
// previews the keyboard but counts no keys.
#pragma once

#include <QImage>
#include <array>

#include "app/gui/tool_window.h"
#include "texture/tint_page.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"
#include "ui/units.h"

namespace mirvak {

// The back colour of a page's texture list and of its two value boxes.
inline constexpr int kLightBlue = ui::RGB(128, 128, 255);

// The controls of one page, by their role; both pages have each of them.
struct TintPageControls {
    ui::PictureBox* viewer;
    ui::PictureBox* tintzoom;
    ui::PictureBox* tintdisplay;  // the colour swatch: the colour on offer and its tool tip
    ui::ListBox* texturelist;
    ui::TextBox* tolerancetext;
    ui::HScrollBar* tolerancebar;
    ui::UpDown* prioritymover;
    std::array<ui::ListBox*, 3> colours;  // red, green, blue
    ui::TextBox* leveltext;               // opacity or brightness
    ui::HScrollBar* levelbar;
    ui::PictureBox* leveldisplay;
    ui::CommandButton* removecolor;
};

class frmtexture : public ToolWindowForm {
public:
    explicit frmtexture(State& state, QWidget* parent = nullptr);

    // The controls of the page that edits the entries of kind.
    const TintPageControls& Page(TintPageKind kind) const;

    // The pointer overlay of the two zoom boxes (the first and only picture
    // of the window's image list): 68 x 76 pixels of RGB(128, 128, 128) with
    // an arrow pointer drawn four times enlarged, its tip at (34, 34).
    QImage cursoroverlay;

    ui::Frame* textureframe;
    ui::Frame* transsubframe;
    ui::Frame* illumsubframe;

    // The two pages' controls: the transparency page's named "trans" and the
    // role ("transtexturelist", "transcolortolerancetext", "transredtintlist",
    // "transopacitytext", ...), the illumination page's named "illum" and the
    // role ("illumbrightnesstext" for its level).
    TintPageControls trans{};
    TintPageControls illum{};
};

}  // namespace mirvak
