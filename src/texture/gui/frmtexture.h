// The texture tool window: the transparency page and the illumination page,
// two frames on top of each other with the same layout, control for control.
// The panel toolbar's page buttons bring one to the front. The window
// previews the keyboard but counts no keys.
#pragma once

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"

namespace mirvak {

class frmtexture : public ToolWindowForm {
public:
    explicit frmtexture(State& state, QWidget* parent = nullptr);

    ui::Frame* textureframe;
    ui::Frame* transsubframe;
    ui::Frame* illumsubframe;

    // Transparency page.
    ui::PictureBox* transtextureviewer;
    ui::PictureBox* transtintzoom;
    ui::PictureBox* transtintdisplay;
    ui::ListBox* transtexturelist;
    ui::TextBox* transcolortolerancetext;
    ui::HScrollBar* transcolortolerancebar;
    ui::UpDown* transprioritymover;
    ui::ListBox* transredtintlist;
    ui::ListBox* transgreentintlist;
    ui::ListBox* transbluetintlist;
    ui::TextBox* transopacitytext;
    ui::HScrollBar* transopacitybar;
    ui::PictureBox* transopacitydisplay;
    ui::CommandButton* transremovecolor;

    // Illumination page.
    ui::PictureBox* illumtextureviewer;
    ui::PictureBox* illumtintzoom;
    ui::PictureBox* illumtintdisplay;
    ui::ListBox* illumtexturelist;
    ui::TextBox* illumcolortolerancetext;
    ui::HScrollBar* illumcolortolerancebar;
    ui::UpDown* illumprioritymover;
    ui::ListBox* illumredtintlist;
    ui::ListBox* illumgreentintlist;
    ui::ListBox* illumbluetintlist;
    ui::TextBox* illumbrightnesstext;
    ui::HScrollBar* illumbrightnessbar;
    ui::PictureBox* illumbrightnessdisplay;
    ui::CommandButton* illumremovecolor;
};

}  // namespace mirvak
