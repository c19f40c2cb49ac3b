// The engine-glow tool window: the engine glows of the meshes selected at the
// current LOD, their colours, position, size and directions. Everything but
// the list and "Add EG" stays disabled until a glow is shown.
#pragma once

#include "app/gui/tool_window.h"
#include "ui/controls.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"

namespace mirvak {

class frmengineglow : public ToolWindowForm {
public:
    explicit frmengineglow(State& state, QWidget* parent = nullptr);

    ui::Frame* engineglowframe;

    ui::ListBox* engineglowlist;
    ui::CommandButton* egaddbut;
    ui::CommandButton* egdeletebut;
    ui::CommandButton* egsetfacebut;

    // Colours.
    ui::TextBox* Reginnertext;
    ui::TextBox* Geginnertext;
    ui::TextBox* Beginnertext;
    ui::TextBox* Aeginnertext;
    ui::TextBox* Regoutertext;
    ui::TextBox* Gegoutertext;
    ui::TextBox* Begoutertext;
    ui::TextBox* Aegoutertext;
    ui::PictureBox* eginnerdisplay;
    ui::PictureBox* egouterdisplay;

    // Position and size.
    ui::TextBox* Xegtext;
    ui::TextBox* Yegtext;
    ui::TextBox* Zegtext;
    ui::TextBox* Widthegtext;
    ui::TextBox* Heightegtext;
    ui::TextBox* Lengthegtext;

    // Turn of the directions, in degrees.
    ui::TextBox* Xegangletext;
    ui::TextBox* Yegangletext;
    ui::TextBox* Zegangletext;

    // Directions (read-only): density1 shows Direction2, density2 Direction3,
    // density3 Direction1; A, B, C are X, Y, Z.
    ui::TextBox* Adensity1egtext;
    ui::TextBox* Bdensity1egtext;
    ui::TextBox* Cdensity1egtext;
    ui::TextBox* Adensity2egtext;
    ui::TextBox* Bdensity2egtext;
    ui::TextBox* Cdensity2egtext;
    ui::TextBox* Adensity3egtext;
    ui::TextBox* Bdensity3egtext;
    ui::TextBox* Cdensity3egtext;
};

}  // namespace mirvak
