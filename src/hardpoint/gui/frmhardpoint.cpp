/*
 * Builds the hardpoint tool window's controls inside its content frame: the hardpoint list, the
 * type combo box filled from kHardpointTypeRows, the X, Y and Z position boxes made from
 * HardpointBoxRows, and the add, delete and place buttons. Item t of the combo box holds row t's
 * text, with row t's colour as its item data, so the list index read back by the handlers is the
 * hardpoint type itself. The combo box starts with no row chosen and disabled. "Add HP" is the
 * only button made with its last flag true. The handlers are attached later, by
 * BindHardpointWindow.
 */
#include "hardpoint/gui/frmhardpoint.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "hardpoint/gui/hardpoint_window.h"
#include "ui/units.h"

namespace mirvak {

// Five texts end in a blank; it belongs to the text.
const std::array<frmhardpoint::HardpointTypeRow, 40> frmhardpoint::kHardpointTypeRows = {{
    {"0-None", 12961234},
    {"1-RebelLaser", 16736848},
    {"2-TurboRebelLaser", 16724736},
    {"3-EmpireLaser", 7929720},
    {"4-TurboEmpireLaser", 9888000},
    {"5-IonCannon", 7918335},
    {"6-TurboIonCannon", 7899903},
    {"7-Torpedo", 12158237},
    {"8-Missile", 16749608},
    {"9-SuperRebelLaser", 14745600},
    {"10-SuperEmpireLaser", 65280},
    {"11-SuperIonCannon ", 23265},
    {"12-SuperTorpedo", 12149504},
    {"13-SuperMissile ", 14768640},
    {"14-DumbBomb", 16776960},
    {"15-FiredBomb ", 16776960},
    {"16-MagPulse ", 13793535},
    {"17-TurboMagPulse", 10763519},
    {"18-SuperMagPulse", 6684927},
    {"19-Gunner", 8026754},
    {"20-CockpitSparks", 16776960},
    {"21-DockingPoint", 8026754},
    {"22-Towing", 8026754},
    {"23-AccStart", 8026754},
    {"24-AccEnd", 8026754},
    {"25-InsideHangar", 8026754},
    {"26-OutsideHangar", 8026754},
    {"27-DockFromBig", 8026754},
    {"28-DockFromSmall", 8026754},
    {"29-DockToBig", 8026754},
    {"30-DockToSmall", 8026754},
    {"31-Cockpit ", 8026754},
    {"32-EngineGlow", 16776960},
    {"33-Unknown1", 8026754},
    {"34-Unknown2", 8026754},
    {"35-Unknown3", 8026754},
    {"36-Unknown4", 8026754},
    {"37-Unknown5", 8026754},
    {"38-Unknown6", 8026754},
    {"39-AIHanger", 8026754},
}};

namespace {

using toolwin::MakeButton;
using toolwin::Place;

}  // namespace

// The base is told which tool window this is and which property-bar button belongs to it.
frmhardpoint::frmhardpoint(State& state, QWidget* parent)
    : ToolWindowForm(state, {.toolWindow = kHardpointTool, .ownButton = propbar_index::Hardpoint}, parent) {
    // Every control below is a child of this frame, reached through f.
    hardpointframe = MakeContentFrame("frmhardpoint", 7455, 9030, "hardpointframe", "Hardpoint");
    QWidget* f = hardpointframe;

    // Extended mode lets several rows be selected: the type and position edits write every
    // selected hardpoint, while the current row is the one shown.
    hardpointlist = new ui::ListBox(f, ui::ListBox::SelectMode::Extended);
    Place(hardpointlist, 2520, 1800, 1695, 1230, "Hardpoint List");
    hpdeletebut = MakeButton(f, "Delete", 4440, 2160, 855, 375, false);

    hardpointtypetext = new ui::ComboBox(f);
    Place(hardpointtypetext, 2280, 3720, 2175, 315, "hardpoint type");
    // SetItemData(t, ...) relies on AddItem appending at index t in a combo box that starts empty;
    // with 40 rows, the indices run 0..39, matching kHardpointTypeRowCount.
    for (int t = 0; t < static_cast<int>(kHardpointTypeRows.size()); ++t) {
        hardpointtypetext->AddItem(kHardpointTypeRows[t].text);
        hardpointtypetext->SetItemData(t, kHardpointTypeRows[t].colour);
    }
    // -1 means no row is chosen; SetHardpointTypes refuses -1, so nothing is retyped until a
    // hardpoint's type is shown.
    hardpointtypetext->SetListIndex(-1);
    hardpointtypetext->setEnabled(false);

    // AddValueBox makes Xhptext, Yhptext and Zhptext and stores each one through its row's Member
    // pointer.
    for (const ValueBoxRow& row : HardpointBoxRows(*this)) AddValueBox(f, row);

    hpaddbut = MakeButton(f, "Add HP", 2760, 4800, 1095, 495, true);
    hpsetfacebut = MakeButton(f, "Set to Face", 2160, 5400, 1095, 495, false);
    hpsetvertexbut = MakeButton(f, "Set to Vertex", 3360, 5400, 1095, 495, false);

    // Every control carries its name, so that it can be found by it.
    hardpointlist->setObjectName(QStringLiteral("hardpointlist"));
    hpdeletebut->setObjectName(QStringLiteral("hpdeletebut"));
    hardpointtypetext->setObjectName(QStringLiteral("hardpointtypetext"));
    hpaddbut->setObjectName(QStringLiteral("hpaddbut"));
    hpsetfacebut->setObjectName(QStringLiteral("hpsetfacebut"));
    hpsetvertexbut->setObjectName(QStringLiteral("hpsetvertexbut"));
}

}  // namespace mirvak
