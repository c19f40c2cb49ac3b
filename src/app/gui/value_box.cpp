#include "app/gui/value_box.h"

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/gui/frmmirvak.h"
#include "app/gui/tool_window.h"
#include "ui/application.h"
#include "ui/dialogs.h"

namespace mirvak {

void BindValueBox(ui::TextBox* box, State& state, ValueBoxKind kind, ApplyValueBox apply) {
    box->KeyDown = [box, &state, kind, apply](int keyCode, int) {
        const ValueBoxAction action = ValueBoxKeyDown(kind, keyCode, box->Text(), KeyStep(state));
        if (action.Refused) {
            ui::CurrentDialogs().Beep();
            return;
        }
        if (!action.Apply) return;
        const std::string text = action.NewText.value_or(box->Text());
        apply(true, text, [box, &action] {
            if (action.NewText) box->SetText(*action.NewText);
        });
    };
    if (kind.ChangeOnly) box->GotFocus = [box, &state] { state.FocusText = box->Text(); };
    box->Validate = [box, &state, kind, apply] {
        return !ValueBoxAppliesOnLeave(kind, box->Text(), state.FocusText) || apply(false, box->Text(), [] {});
    };
}

namespace {

// The object name of the tool window the box is on; "no window" for a box
// on none.
std::string WindowOf(const QWidget* box) {
    for (const QWidget* widget = box; widget; widget = widget->parentWidget())
        if (dynamic_cast<const ToolWindowForm*>(widget)) return widget->objectName().toStdString();
    return "no window";
}

}  // namespace

void BindValueBoxes(frmmirvak& main, const std::vector<ValueBoxRow>& rows) {
    // A row whose kind of change would drop its own refresh, or does not
    // take its level, is refused here, when the window binds its boxes at
    // start-up, and not when a user's key reaches it with work waiting to be
    // saved: the message names the box and its window.
    for (const ValueBoxRow& row : rows) {
        if (!row.Apply) continue;
        try {
            StepsFor(row.Change, EditTrigger::Other, row.Level);
        } catch (const std::logic_error& fault) {
            throw std::logic_error("The value box \"" + row.Name + "\" of " + WindowOf(row.Box) +
                                   " is refused: " + fault.what() + ".");
        }
    }
    for (const ValueBoxRow& row : rows) {
        if (!row.Apply) continue;
        BindValueBox(row.Box, main.state, row.Kind,
                     [&main, row](bool fromKey, const std::string& text, const std::function<void()>& showText) {
                         if (!fromKey && row.ShowsStored && row.ShowsStored(main, text)) return true;
                         // An edit that refuses tells the user why itself,
                         // or has nothing to work on and tells nothing.
                         const uint64_t told = ui::WarningsTold();
                         const EditOutcome outcome = row.Apply(main, text);
                         if (!outcome.Done) return ui::WarningsTold() == told;
                         // The change is made: the box's text is the user's
                         // typing no more, and its steps run whatever the
                         // text finds (a box left with its text before shows
                         // the model's at the refresh, or when the model is
                         // shown again after a want of memory).
                         row.Box->setModified(false);
                         try {
                             showText();
                         } catch (const std::bad_alloc&) {
                             ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
                         }
                         const EditTrigger trigger =
                             fromKey && row.Kind.Steps ? EditTrigger::SteppingBoxKeyDown : EditTrigger::Other;
                         const PostEditSteps steps = outcome.EndsAs
                                                         ? StepsFor(*outcome.EndsAs, trigger, RefreshLevel::None)
                                                         : StepsFor(row.Change, trigger, row.Level);
                         return EndEdit(main, steps, outcome, row.Box) || ui::WarningsTold() == told;
                     });
    }
}

void ReportNotANumber(const std::string& text) { ui::Warn("\"" + text + "\" is not a number this box can hold."); }

}  // namespace mirvak
