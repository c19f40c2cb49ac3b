#include "geometry/gui/frmmeshchoice.h"

#include <QString>

#include "app/gui/tool_window.h"
#include "ui/units.h"

namespace mirvak {

frmmeshchoice::frmmeshchoice(State& state, QWidget* parent) : ui::Form(parent), state(state) {
    SetCaption("Assign to Mesh");
    SetMinButton(false);
    SetMaxButton(false);
    setFont(toolwin::DialogFont(font()));
    // The controls fill the design size, so it is the client size.
    resize(ui::TwipsToPixels(4395), ui::TwipsToPixels(1095));

    meshlist = new ui::ComboBox(this, true);
    ui::SetBoundsTwips(meshlist, 120, 360, 2535, 315);
    meshlist->SetText("Combo1");

    OKButton = new ui::CommandButton(this, "OK");
    ui::SetBoundsTwips(OKButton, 3000, 120, 1215, 375);
    CancelButton = new ui::CommandButton(this, "Cancel");
    ui::SetBoundsTwips(CancelButton, 3000, 600, 1215, 375);

    Deactivate = [this] { Form_Deactivate(); };

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmmeshchoice"));
    meshlist->setObjectName(QStringLiteral("meshlist"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
}

void frmmeshchoice::Form_Deactivate() { Hide(); }

}  // namespace mirvak
