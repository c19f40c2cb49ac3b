/*
 * Builds the transformation tool window: twelve vector boxes from TransformationBoxRows, then an
 * Animate frame inside the content frame holding three preview check boxes. Their Click handlers
 * are attached later by BindTransformationWindow.
 */
#include "hitzone/gui/frmtransformation.h"

#include <QString>

#include "app/gui/toolbars.h"
#include "hitzone/gui/transformation_handlers.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::Place;

// The three preview boxes share left, size and grey back colour; only top differs.
ui::CheckBox* MakePreviewCheck(QWidget* parent, const std::string& caption, int top) {
    auto* check = new ui::CheckBox(parent, caption);
    Place(check, 120, top, 1815, 255);
    ui::SetBackColor(check, ui::RGB(224, 224, 224));
    return check;
}

}  // namespace

frmtransformation::frmtransformation(State& state, QWidget* parent)
    : ToolWindowForm(state, {.toolWindow = kRotationTool, .ownButton = propbar_index::Rotation}, parent) {
    rotationframe = MakeContentFrame("frmtransformation", 7230, 9045, "rotationframe", "Transformation");
    QWidget* f = rotationframe;

    for (const ValueBoxRow& row : TransformationBoxRows(*this)) AddValueBox(f, row);

    // The check boxes are children of this inner frame, so their tops are measured within it.
    rotationanimframe = new ui::Frame(f, "Animate");
    Place(rotationanimframe, 2400, 3840, 2055, 1575);
    rotanimaxis = MakePreviewCheck(rotationanimframe, "Rotation", 360);
    rotanimaim = MakePreviewCheck(rotationanimframe, "Translation", 720);
    rotanimdegree = MakePreviewCheck(rotationanimframe, "Scale", 1080);

    // Every control carries its name, so that it can be found by it.
    rotationanimframe->setObjectName(QStringLiteral("rotationanimframe"));
    rotanimaxis->setObjectName(QStringLiteral("rotanimaxis"));
    rotanimaim->setObjectName(QStringLiteral("rotanimaim"));
    rotanimdegree->setObjectName(QStringLiteral("rotanimdegree"));
}

}  // namespace mirvak
