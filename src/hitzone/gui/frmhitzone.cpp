#include "hitzone/gui/frmhitzone.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "ui/units.h"

namespace mirvak {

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

using toolwin::MakeTextBox;
using toolwin::Place;

ToolWindowForm::Values HitzoneValues() {
    ToolWindowForm::Values v;
    v.toolWindow = kHitzoneTool;
    v.ownButton = propbar_index::Hitzone;
    v.panelButtons = {false, false, false, false};
    return v;
}

template <size_t N>
ui::ComboBox* MakeTypeList(QWidget* parent, int left, const std::string& toolTip,
                           const std::array<const char*, N>& rows) {
    auto* list = new ui::ComboBox(parent);
    Place(list, left, 1200, 2295, 315, toolTip);
    for (const char* row : rows) list->AddItem(row);
    list->SetListIndex(-1);
    return list;
}

}  // namespace

frmhitzone::frmhitzone(State& state, QWidget* parent) : ToolWindowForm(state, HitzoneValues(), parent) {
    Move(60, 345, 6975, 9030);

    hitzoneframe = new ui::Frame(this, "Hitzone");
    Place(hitzoneframe, 0, 0, 6735, 9015);
    SetContentFrame(hitzoneframe);
    QWidget* f = hitzoneframe;

    meshtypetext = MakeTypeList(f, 840, "mesh type", kMeshTypeRows);
    exptypetext = MakeTypeList(f, 3360, "explosion type", kExplosionTypeRows);

    constexpr int kLeft[3] = {600, 2400, 4200};
    const char* axes[3] = {"X", "Y", "Z"};
    struct Row {
        ui::TextBox** boxes[3];
        const char* name;
        int top;
        bool enabled;
    };
    const Row rows[] = {
        {{&Xcentertext, &Ycentertext, &Zcentertext}, "center", 1800, false},
        {{&Xspantext, &Yspantext, &Zspantext}, "span", 2160, false},
        {{&Xmintext, &Ymintext, &Zmintext}, "minimum", 2520, true},
        {{&Xmaxtext, &Ymaxtext, &Zmaxtext}, "maximum", 2880, true},
        {{&Xtargettext, &Ytargettext, &Ztargettext}, "target", 4800, true},
    };
    for (const Row& row : rows) {
        for (int a = 0; a < 3; ++a) {
            *row.boxes[a] =
                MakeTextBox(f, kLeft[a], row.top, 1695, 285, std::string(axes[a]) + " " + row.name, -1, row.enabled);
        }
    }
    targetidtext = MakeTextBox(f, 2400, 4200, 1695, 285, "target ID", -1, true);

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmhitzone"));
    hitzoneframe->setObjectName(QStringLiteral("hitzoneframe"));
    meshtypetext->setObjectName(QStringLiteral("meshtypetext"));
    exptypetext->setObjectName(QStringLiteral("exptypetext"));
    Xcentertext->setObjectName(QStringLiteral("Xcentertext"));
    Ycentertext->setObjectName(QStringLiteral("Ycentertext"));
    Zcentertext->setObjectName(QStringLiteral("Zcentertext"));
    Xspantext->setObjectName(QStringLiteral("Xspantext"));
    Yspantext->setObjectName(QStringLiteral("Yspantext"));
    Zspantext->setObjectName(QStringLiteral("Zspantext"));
    Xmintext->setObjectName(QStringLiteral("Xmintext"));
    Ymintext->setObjectName(QStringLiteral("Ymintext"));
    Zmintext->setObjectName(QStringLiteral("Zmintext"));
    Xmaxtext->setObjectName(QStringLiteral("Xmaxtext"));
    Ymaxtext->setObjectName(QStringLiteral("Ymaxtext"));
    Zmaxtext->setObjectName(QStringLiteral("Zmaxtext"));
    targetidtext->setObjectName(QStringLiteral("targetidtext"));
    Xtargettext->setObjectName(QStringLiteral("Xtargettext"));
    Ytargettext->setObjectName(QStringLiteral("Ytargettext"));
    Ztargettext->setObjectName(QStringLiteral("Ztargettext"));
}

}  // namespace mirvak
