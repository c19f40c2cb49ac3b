/*
 * Builds the engine-glow tool window: a content frame holding the glow list, its buttons, the
 * value boxes described by EngineGlowBoxRows and the two colour swatches.
 */
#include "hardpoint/gui/frmengineglow.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "hardpoint/gui/engine_glow_window.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeButton;
using toolwin::Place;


ui::PictureBox* MakeSwatch(QWidget* parent, int left, int top) {
    auto* swatch = new ui::PictureBox(parent);
    // Each swatch is a 540 by 540 square in the form's units.
    Place(swatch, left, top, 540, 540);
    swatch->SetBackColor(ui::RGB(255, 255, 255));
    swatch->setEnabled(false);
    return swatch;
}

}  // namespace

frmengineglow::frmengineglow(State& state, QWidget* parent)
    : ToolWindowForm(state, {.toolWindow = kEngineGlowTool, .ownButton = propbar_index::EngineGlow}, parent) {
    engineglowframe = MakeContentFrame("frmengineglow", 6975, 9030, "engineglowframe", "Engine Glow");
    QWidget* f = engineglowframe;

    // Extended selection lets several glows be selected at once, which the multi-glow edits act
    // on.
    engineglowlist = new ui::ListBox(f, ui::ListBox::SelectMode::Extended);
    Place(engineglowlist, 2400, 720, 1695, 1230, "Engine Glow List");
    egdeletebut = MakeButton(f, "Delete", 4320, 1200, 855, 375, false);

    // The boxes are made in EngineGlowBoxRows' order, and each row names the form member it
    // belongs to.
    for (const ValueBoxRow& row : EngineGlowBoxRows(*this)) AddValueBox(f, row);
    // The swatches beside the colour boxes take no focus.
    eginnerdisplay = MakeSwatch(f, 5280, 4080);
    // The swatches sit beside the inner and outer colour rows, at tops 4080 and 4800 against the
    // boxes' 4200 and 4920.
    egouterdisplay = MakeSwatch(f, 5280, 4800);

    egaddbut = MakeButton(f, "Add EG", 2760, 6840, 1095, 495, true);
    egsetfacebut = MakeButton(f, "Set to Face", 2760, 7440, 1095, 495, false);

    // Every control carries its name, so that it can be found by it.
    engineglowlist->setObjectName(QStringLiteral("engineglowlist"));
    egaddbut->setObjectName(QStringLiteral("egaddbut"));
    egdeletebut->setObjectName(QStringLiteral("egdeletebut"));
    egsetfacebut->setObjectName(QStringLiteral("egsetfacebut"));
    eginnerdisplay->setObjectName(QStringLiteral("eginnerdisplay"));
    egouterdisplay->setObjectName(QStringLiteral("egouterdisplay"));
}

}  // namespace mirvak
