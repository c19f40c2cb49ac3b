#include "hardpoint/gui/frmengineglow.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeButton;
using toolwin::MakeTextBox;
using toolwin::Place;

ToolWindowForm::Values EngineGlowValues() {
    ToolWindowForm::Values v;
    v.toolWindow = kEngineGlowTool;
    v.ownButton = propbar_index::EngineGlow;
    v.panelButtons = {false, false, false, false};
    return v;
}

ui::PictureBox* MakeSwatch(QWidget* parent, int left, int top) {
    auto* swatch = new ui::PictureBox(parent);
    Place(swatch, left, top, 540, 540);
    swatch->SetBackColor(ui::RGB(255, 255, 255));
    swatch->setEnabled(false);
    return swatch;
}

}  // namespace

frmengineglow::frmengineglow(State& state, QWidget* parent) : ToolWindowForm(state, EngineGlowValues(), parent) {
    Move(60, 345, 6975, 9030);

    engineglowframe = new ui::Frame(this, "Engine Glow");
    Place(engineglowframe, 0, 0, 6735, 9015);
    SetContentFrame(engineglowframe);
    QWidget* f = engineglowframe;

    engineglowlist = new ui::ListBox(f, ui::ListBox::SelectMode::Extended);
    Place(engineglowlist, 2400, 720, 1695, 1230, "Engine Glow List");
    egdeletebut = MakeButton(f, "Delete", 4320, 1200, 855, 375, false);

    constexpr int kLeft[3] = {600, 2400, 4200};
    const char* axes[3] = {"X", "Y", "Z"};
    ui::TextBox** positionBoxes[3] = {&Xegtext, &Yegtext, &Zegtext};
    ui::TextBox** sizeBoxes[3] = {&Widthegtext, &Heightegtext, &Lengthegtext};
    const char* sizeTips[3] = {"width", "height", "length"};
    ui::TextBox** angleBoxes[3] = {&Xegangletext, &Yegangletext, &Zegangletext};
    for (int a = 0; a < 3; ++a) {
        const std::string axis = axes[a];
        *positionBoxes[a] = MakeTextBox(f, kLeft[a], 2640, 1695, 285, axis + " position", -1, false);
        *sizeBoxes[a] = MakeTextBox(f, kLeft[a], 3120, 1695, 285, sizeTips[a], -1, false);
        *angleBoxes[a] = MakeTextBox(f, kLeft[a], 3600, 1695, 285, "rotation " + axis + " (\u00B0)", -1, false);
    }

    constexpr int kColourLeft[4] = {840, 1920, 3000, 4080};
    constexpr int kColourBack[4] = {ui::RGB(255, 0, 0), ui::RGB(0, 255, 0), ui::RGB(0, 0, 255), ui::RGB(255, 192, 255)};
    const char* channels[4] = {"R", "G", "B", "A"};
    ui::TextBox** innerBoxes[4] = {&Reginnertext, &Geginnertext, &Beginnertext, &Aeginnertext};
    ui::TextBox** outerBoxes[4] = {&Regoutertext, &Gegoutertext, &Begoutertext, &Aegoutertext};
    for (int c = 0; c < 4; ++c) {
        const std::string channel = channels[c];
        *innerBoxes[c] = MakeTextBox(f, kColourLeft[c], 4200, 975, 285, "inner " + channel, kColourBack[c], false);
        *outerBoxes[c] = MakeTextBox(f, kColourLeft[c], 4920, 975, 285, "outer " + channel, kColourBack[c], false);
    }
    eginnerdisplay = MakeSwatch(f, 5280, 4080);
    egouterdisplay = MakeSwatch(f, 5280, 4800);

    // From the top: direction1 (density3), direction2 (density1), direction3 (density2).
    struct DirectionRow {
        ui::TextBox** boxes[3];
        const char* name;
        int top;
    };
    const DirectionRow directions[] = {
        {{&Adensity3egtext, &Bdensity3egtext, &Cdensity3egtext}, "direction1", 5520},
        {{&Adensity1egtext, &Bdensity1egtext, &Cdensity1egtext}, "direction2", 5880},
        {{&Adensity2egtext, &Bdensity2egtext, &Cdensity2egtext}, "direction3", 6240},
    };
    for (const DirectionRow& row : directions) {
        for (int a = 0; a < 3; ++a) {
            *row.boxes[a] =
                MakeTextBox(f, kLeft[a], row.top, 1695, 285, std::string(row.name) + " " + axes[a], -1, false);
            (*row.boxes[a])->SetLocked(true);
        }
    }

    egaddbut = MakeButton(f, "Add EG", 2760, 6840, 1095, 495, true);
    egsetfacebut = MakeButton(f, "Set to Face", 2760, 7440, 1095, 495, false);

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmengineglow"));
    engineglowframe->setObjectName(QStringLiteral("engineglowframe"));
    engineglowlist->setObjectName(QStringLiteral("engineglowlist"));
    egaddbut->setObjectName(QStringLiteral("egaddbut"));
    egdeletebut->setObjectName(QStringLiteral("egdeletebut"));
    egsetfacebut->setObjectName(QStringLiteral("egsetfacebut"));
    Reginnertext->setObjectName(QStringLiteral("Reginnertext"));
    Geginnertext->setObjectName(QStringLiteral("Geginnertext"));
    Beginnertext->setObjectName(QStringLiteral("Beginnertext"));
    Aeginnertext->setObjectName(QStringLiteral("Aeginnertext"));
    Regoutertext->setObjectName(QStringLiteral("Regoutertext"));
    Gegoutertext->setObjectName(QStringLiteral("Gegoutertext"));
    Begoutertext->setObjectName(QStringLiteral("Begoutertext"));
    Aegoutertext->setObjectName(QStringLiteral("Aegoutertext"));
    eginnerdisplay->setObjectName(QStringLiteral("eginnerdisplay"));
    egouterdisplay->setObjectName(QStringLiteral("egouterdisplay"));
    Xegtext->setObjectName(QStringLiteral("Xegtext"));
    Yegtext->setObjectName(QStringLiteral("Yegtext"));
    Zegtext->setObjectName(QStringLiteral("Zegtext"));
    Widthegtext->setObjectName(QStringLiteral("Widthegtext"));
    Heightegtext->setObjectName(QStringLiteral("Heightegtext"));
    Lengthegtext->setObjectName(QStringLiteral("Lengthegtext"));
    Xegangletext->setObjectName(QStringLiteral("Xegangletext"));
    Yegangletext->setObjectName(QStringLiteral("Yegangletext"));
    Zegangletext->setObjectName(QStringLiteral("Zegangletext"));
    Adensity1egtext->setObjectName(QStringLiteral("Adensity1egtext"));
    Bdensity1egtext->setObjectName(QStringLiteral("Bdensity1egtext"));
    Cdensity1egtext->setObjectName(QStringLiteral("Cdensity1egtext"));
    Adensity2egtext->setObjectName(QStringLiteral("Adensity2egtext"));
    Bdensity2egtext->setObjectName(QStringLiteral("Bdensity2egtext"));
    Cdensity2egtext->setObjectName(QStringLiteral("Cdensity2egtext"));
    Adensity3egtext->setObjectName(QStringLiteral("Adensity3egtext"));
    Bdensity3egtext->setObjectName(QStringLiteral("Bdensity3egtext"));
    Cdensity3egtext->setObjectName(QStringLiteral("Cdensity3egtext"));
}

}  // namespace mirvak
