#include "app/gui/value_box.h"

#include "ui/dialogs.h"

namespace mirvak {

void BindValueBox(ui::TextBox* box, State& state, ValueBoxKind kind, ApplyValueBox apply) {
    box->KeyDown = [box, &state, kind, apply](int keyCode, int) {
        const ValueBoxAction action = ValueBoxKeyDown(kind, keyCode, box->Text(), KeyStep(state));
        if (action.Refused) {
            ui::CurrentDialogs().Beep();
            return;
        }
        if (action.NewText) box->SetText(*action.NewText);
        if (action.Apply) apply(true);
    };
    if (kind.ChangeOnly) box->GotFocus = [box, &state] { state.FocusText = box->Text(); };
    box->Validate = [box, &state, kind, apply] {
        if (ValueBoxAppliesOnLeave(kind, box->Text(), state.FocusText)) apply(false);
    };
}

}  // namespace mirvak
