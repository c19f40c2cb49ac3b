// PostEditSequence: the steps with which an editing handler ends, carried
// out on the editor's windows. The handler picks the steps of its kind of
// change with StepsFor (model/post_edit.h); a kind that marks the model
// before the change calls BeginEdit first. Handlers end through EndEdit,
// which takes what the edit reports (EditOutcome):
//
//   const PostEditSteps steps = StepsFor(EditKind::TransformBox, trigger, RefreshLevel::Mesh);
//   const EditOutcome outcome = ... change the model ...;
//   EndEdit(window, steps, outcome, Xmeshtext);
#pragma once

#include <functional>
#include <vector>

#include "model/post_edit.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class TextBox;
}

// Runs the steps in their order:
//  0. the outcome's rows (EndEdit only);
//  1. bounds: the bounds pass with the camera's near and far planes and
//     window fitted to the model, then ViewHalfExtent and the camera's
//     window put back to what they were when the zoom is kept; the scene is
//     rebuilt here only when step 6 does not follow (it would be built twice
//     from the same model);
//  2. the outcome's calculators, each followed by the rounding pass and the
//     refresher it returned (EndEdit only);
//  3. the rounding pass;
//  4. the refreshers of the level, with the mesh, face, corner, hardpoint or
//     engine glow of the current row of meshlist, facelist, Xvertexlist,
//     hardpointlist or engineglowlist and the current LOD (-1 where a list
//     has no current row); RefreshLevel::Own runs ownRefresh;
//  5. editedBox repaints at once;
//  6. the scene rebuild (CreateCall);
//  7. the view repaints at once;
//  8. ModelChanged := -1 (MarkStep::Last only).
// Without a view controller the bounds pass sets the model's values only and
// the refreshers are skipped. changed: what the command reports for
// MarkStep::IfChanged.
void PostEditSequence(frmmirvak& window, const PostEditSteps& steps, ui::TextBox* editedBox = nullptr,
                      const std::function<void()>& ownRefresh = {}, bool changed = true);

// A calculator run in the calculators step: it changes the model and
// returns the refresher of what it computed (empty for none), which runs
// after its rounding pass.
using EditCalculator = std::function<std::function<void()>()>;

// What an edit reports to the steps that end it.
struct EditOutcome {
    // False: the edit refused (a box text that is no number, after telling
    // the user) or had nothing to work on; the model is as it was and no
    // post-edit step runs.
    bool Done = true;
    // For MarkStep::IfChanged: whether the edit changed the model.
    bool Changed = true;
    // The rows step: the list rows and controls the edit changed, written
    // again before anything reads them (a removal's rows, RowsAfterRemoval
    // in geometry/gui/removal_rows.h; an item list's rows after an
    // addition; the texture pages' write-back). Empty: no rows step.
    std::function<void()> Rows;
    // The calculators step, in order (the OBJ and DXF imports, EndImport).
    std::vector<EditCalculator> Calculators;
    // The refreshers of RefreshLevel::Own, chosen by the edit (e.g. the
    // current item only when it is among the selected rows).
    std::function<void()> Refresh;

    static EditOutcome Refused() {
        EditOutcome outcome;
        outcome.Done = false;
        return outcome;
    }
};

// The end of every handler that may change the model: nothing when the edit
// was refused, otherwise the steps of PostEditSequence with the edited box
// (repainted by stepping keys), the edit's rows, calculators, own refreshers
// and its Changed; the rows and calculators steps run when the outcome has
// some.
void EndEdit(frmmirvak& window, const PostEditSteps& steps, const EditOutcome& outcome,
             ui::TextBox* editedBox = nullptr);

}  // namespace mirvak
