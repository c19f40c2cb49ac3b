#include "hitzone/gui/frmtransformation.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeTextBox;
using toolwin::Place;

ToolWindowForm::Values TransformationValues() {
    ToolWindowForm::Values v;
    v.toolWindow = kRotationTool;
    v.ownButton = propbar_index::Rotation;
    v.panelButtons = {false, false, false, false};
    return v;
}

ui::CheckBox* MakePreviewCheck(QWidget* parent, const std::string& caption, int top) {
    auto* check = new ui::CheckBox(parent, caption);
    Place(check, 120, top, 1815, 255);
    ui::SetBackColor(check, ui::RGB(224, 224, 224));
    return check;
}

}  // namespace

frmtransformation::frmtransformation(State& state, QWidget* parent)
    : ToolWindowForm(state, TransformationValues(), parent) {
    Move(60, 345, 7230, 9045);

    rotationframe = new ui::Frame(this, "Transformation");
    Place(rotationframe, 0, 0, 6735, 9015);
    SetContentFrame(rotationframe);
    QWidget* f = rotationframe;

    constexpr int kLeft[3] = {720, 2520, 4320};
    const char* axes[3] = {"X", "Y", "Z"};
    struct Row {
        ui::TextBox** boxes[3];
        const char* name;
        int top;
    };
    const Row rows[] = {
        {{&Xpivottext, &Ypivottext, &Zpivottext}, "pivot", 1560},
        {{&Xaxistext, &Yaxistext, &Zaxistext}, "rotation", 2040},
        {{&Xaimtext, &Yaimtext, &Zaimtext}, "translation", 2520},
        {{&Xdegreetext, &Ydegreetext, &Zdegreetext}, "scale", 3000},
    };
    for (const Row& row : rows) {
        for (int a = 0; a < 3; ++a) {
            *row.boxes[a] =
                MakeTextBox(f, kLeft[a], row.top, 1695, 285, std::string(axes[a]) + " " + row.name, -1, true);
        }
    }

    rotationanimframe = new ui::Frame(f, "Animate");
    Place(rotationanimframe, 2400, 3840, 2055, 1575);
    rotanimaxis = MakePreviewCheck(rotationanimframe, "Rotation", 360);
    rotanimaim = MakePreviewCheck(rotationanimframe, "Translation", 720);
    rotanimdegree = MakePreviewCheck(rotationanimframe, "Scale", 1080);

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmtransformation"));
    rotationframe->setObjectName(QStringLiteral("rotationframe"));
    rotationanimframe->setObjectName(QStringLiteral("rotationanimframe"));
    Xpivottext->setObjectName(QStringLiteral("Xpivottext"));
    Ypivottext->setObjectName(QStringLiteral("Ypivottext"));
    Zpivottext->setObjectName(QStringLiteral("Zpivottext"));
    Xaxistext->setObjectName(QStringLiteral("Xaxistext"));
    Yaxistext->setObjectName(QStringLiteral("Yaxistext"));
    Zaxistext->setObjectName(QStringLiteral("Zaxistext"));
    Xaimtext->setObjectName(QStringLiteral("Xaimtext"));
    Yaimtext->setObjectName(QStringLiteral("Yaimtext"));
    Zaimtext->setObjectName(QStringLiteral("Zaimtext"));
    Xdegreetext->setObjectName(QStringLiteral("Xdegreetext"));
    Ydegreetext->setObjectName(QStringLiteral("Ydegreetext"));
    Zdegreetext->setObjectName(QStringLiteral("Zdegreetext"));
    rotanimaxis->setObjectName(QStringLiteral("rotanimaxis"));
    rotanimaim->setObjectName(QStringLiteral("rotanimaim"));
    rotanimdegree->setObjectName(QStringLiteral("rotanimdegree"));
}

}  // namespace mirvak
