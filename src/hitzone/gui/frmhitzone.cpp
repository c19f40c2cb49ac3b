/*
 * Builds the hitzone tool window: a content frame with two drop-down type lists filled from fixed
 * row tables, then the vector and target-ID boxes described by HitzoneBoxRows. The constructor
 * creates, places and names the controls. BindHitzoneWindow attaches the list handlers afterwards
 * and dereferences meshtypetext and exptypetext, so it must run after this constructor.
 */
#include "hitzone/gui/frmhitzone.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "hitzone/gui/hitzone_handlers.h"
#include "ui/units.h"

namespace mirvak {

// The leading number of each row equals its index, and ApplyTypeList passes ListIndex on as the
// code, so inserting or reordering rows would change the code each row writes.
const std::array<const char*, 32> frmhitzone::kMeshTypeRows = {
    "0- Default",    "1-MainHull",        "2-Wing",         "3-Fuselage",      "4-GunTurret",    "5-SmallGun",
    "6-Engine",      "7-Bridge",          "8-ShieldGen",    "9-EnergyGen",     "10-Launcher",    "11-CommSys",
    "12-BeamSys",    "13-CommandBeam",    "14-DockingPlat", "15-LandingPlat",  "16-Hangar",      "17-CargoPod",
    "18-MiscHull",   "19-Antenna",        "20-RotWing",     "21-RotGunTurret", "22-RotLauncher", "23-RotCommSys",
    "24-RotBeamSys", "25-RotCommandBeam", "26-Hatch",       "27-Custom2",      "28-WeaponSys1",  "29-WeaponSys2",
    "30-PowerReg",   "31-Reactor",
};

const std::array<const char*, 11> frmhitzone::kExplosionTypeRows = {
    "0-MoveLine1", "1-MoveLine2", "2-BreakAndExplode1",  "3-BreakAndExplode2",
    "4-MoveLine3", "5-MoveLine4", "6-BreakAndExplode3",  "7-BlowUp",
    "8-MoveLine5", "9-MoveLine6", "10-BreakAndExplode4",
};

namespace {

using toolwin::Place;

// The two lists differ only in left and rows, so they sit side by side on one line; N lets one
// helper fill either table.
template <size_t N>
ui::ComboBox* MakeTypeList(QWidget* parent, int left, const std::string& toolTip,
                           const std::array<const char*, N>& rows) {
    auto* list = new ui::ComboBox(parent);
    Place(list, left, 1200, 2295, 315, toolTip);
    for (const char* row : rows) list->AddItem(row);
    // Starts with no row chosen rather than the first, so a list not yet filled from a mesh does
    // not appear to show type 0.
    list->SetListIndex(-1);
    return list;
}

}  // namespace

frmhitzone::frmhitzone(State& state, QWidget* parent)
    : ToolWindowForm(state, {.toolWindow = kHitzoneTool, .ownButton = propbar_index::Hitzone}, parent) {
    hitzoneframe = MakeContentFrame("frmhitzone", 6975, 9030, "hitzoneframe", "Hitzone");
    QWidget* f = hitzoneframe;

    meshtypetext = MakeTypeList(f, 840, "mesh type", kMeshTypeRows);
    exptypetext = MakeTypeList(f, 3360, "explosion type", kExplosionTypeRows);

    // Each row names, places and binds one box and points, through Member, at the form member that
    // holds it.
    for (const ValueBoxRow& row : HitzoneBoxRows(*this)) AddValueBox(f, row);

    // Every control carries its name, so that it can be found by it.
    meshtypetext->setObjectName(QStringLiteral("meshtypetext"));
    exptypetext->setObjectName(QStringLiteral("exptypetext"));
}

}  // namespace mirvak
