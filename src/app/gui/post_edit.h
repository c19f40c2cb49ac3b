// EndEdit: the steps with which every handler that may change the model
// ends, carried out on the editor's windows. The handler picks the steps of
// its kind of change with FixedSteps (model/post_edit.h; StepsFor for steps
// read from a row); new and open, which clear the unsaved-changes mark
// before they change the model, call BeginEdit first. EndEdit takes what the
// edit reports (EditOutcome):
//
//   constexpr PostEditSteps steps = FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Mesh);
//   const EditOutcome outcome = ... change the model ...;
//   EndEdit(window, steps, outcome);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/post_edit.h"
#include "util/refusal.h"
#include "view/gui/scene_room.h"

namespace mirvak {

class frmmirvak;
namespace ui {
class TextBox;
}

// A calculator run in the calculators step: it changes the model and
// returns the refresher of what it computed (empty for none), which runs
// after its rounding pass.
using EditCalculator = std::function<std::function<void()>()>;

// What an edit changed, which the steps that end it tell apart.
enum class EditChange {
    // Nothing the model, the view or the panels hold: a release that
    // changed no selection, the pointer over a page's picture, rows
    // mirrored. No mark, nothing told as made.
    Nothing,
    // What is shown, not the model: a selection, a setting of the view. A
    // want of memory after it is told as after a command carried out; a
    // kind without the scene step asks the view whether its lists are left
    // to the next build (CXXX::SceneChangedWithoutBuild: the lists' keys
    // decide).
    Shown,
    // The model: as Shown, and the unsaved mark of MarkStep::IfChanged.
    Model,
};

// What an edit reports to the steps that end it.
struct EditOutcome {
    // False: the edit refused (a box text that is no number, after telling
    // the user; a model tool for want of memory) or had nothing to work on;
    // the model and its unsaved-changes mark are as they were and no
    // post-edit step runs.
    bool Done = true;
    // With Done false: a refusal carried back (util/refusal.h) by an edit
    // that has not told it itself (a model tool's, which the tools' runner
    // tells). Empty otherwise.
    RefusalText Refusal;
    // What the edit changed (EditChange): the model unless it says less.
    EditChange Change = EditChange::Model;
    // The rows step: the list rows and controls the edit changed, written
    // again before anything reads them (a removal's rows, RowsAfterRemoval
    // in geometry/gui/removal_rows.h; an item list's rows after an
    // addition; the texture pages' write-back). Empty: no rows step.
    std::function<void()> Rows;
    // The calculators step, in order (the OBJ and DXF imports, EndImport).
    std::vector<EditCalculator> Calculators;
    // With calculators: the refresh runs right after the bounds step, before
    // them (the DXF import shows its texture first).
    bool RefreshBeforeCalculators = false;
    // The refreshers of RefreshLevel::Own, chosen by the edit (e.g. the
    // current item only when it is among the selected rows).
    std::function<void()> Refresh;
    // For the apply of a value box (BindValueBoxes): the kind of change the
    // edit turned out to be, where it is not its row's (a texture page's
    // level or tolerance that applied nothing ends as EditKind::ControlsOnly,
    // the page written back and nothing else), ended with that kind's steps
    // and no refresh level of the row's.
    std::optional<EditKind> EndsAs;
    // Set by a command that takes its whole change back when a step after
    // it runs out of memory (the imports, EndImport): EndEdit lets the want
    // of memory go on to it instead of showing the model again.
    bool TakenBackWhenMemoryRunsOut = false;
    // Set by new and open, whose rows step puts in place, the same however
    // often it runs, what the model does not tell and ShowModelAgain does
    // not make from it: the rows they made before their change, the caption,
    // the bitmap list's listing, the File menu's items and the modes. When a
    // step runs out of memory, EndEdit runs the rows step again before it
    // shows the model again.
    bool RowsRunAgain = false;
    // A change whose steps ask for the room of its scene first
    // (PostEditSteps::SceneAsks: the modes, a selection, a mesh's
    // visibility or LOD distance, a texture page's values and preview).
    // Room: what the handler was given when it asked before its change
    // (CXXX::RoomForScene: the display toolbar, the Options menu, the LOD
    // buttons), which the scene is built in. Otherwise EndEdit asks, before
    // any step, for the scene as the change left the state, as Ask says (its
    // refusal's title, what the refreshers write besides, or Counted where
    // the build draws list 3 alone); refused, Ask.TakeBack puts back what
    // the change changed (the state, the control the user changed), before
    // the user is told; no step runs. A change asked for that cannot be
    // taken back is told as a program fault ("mirvak.postedit",
    // ui/program_faults.h); a refusal then leaves out the scene step alone.
    std::optional<SceneRoom> Room;
    SceneAsk Ask;

    static EditOutcome Refused(RefusalText why = {}) {
        EditOutcome outcome;
        outcome.Done = false;
        outcome.Refusal = std::move(why);
        return outcome;
    }
};

// The end of every handler that may change the model: nothing when the edit
// was refused; otherwise the steps in their order (model/post_edit.h), the
// mark first, the rows and calculators steps when the outcome has some, the
// mark of MarkStep::IfChanged when the outcome's Change is the model. How the
// windows carry out the steps that are theirs:
//  - bounds: the bounds pass with the camera's near and far planes and
//    window fitted to the model, then ViewHalfExtent and the camera's window
//    put back to what they were when the zoom is kept (the camera's centre
//    then stays where it was, CXXX::FitToModel); the scene is rebuilt
//    here only when the scene step does not follow (it would be built twice
//    from the same model);
//  - refresh: the refreshers through ShowItem (app/gui/current_items.h), for
//    the current rows at the current LOD; RefreshLevel::Own runs the
//    outcome's Refresh (an outcome without one is the command's fault, told
//    as a program fault, "mirvak.postedit", and passed over: the panels
//    keep what they showed, the other steps run);
//  - box repaint: editedBox at once; the view's repaint request is held
//    back from the start of the steps until then (ViewControl::RepaintHold);
//  - scene: frmmirvak::CreateCall; view repaint: at once.
// Without a view controller the bounds pass sets the model's values only;
// without refreshers (a benchmark's) the refresh shows nothing.
//
// The scene's room: for a kind whose scene step shows another scene
// (SceneAsks) as the outcome's Room and Ask say (Ask.What Counted for one
// that draws list 3 alone: a tool window in front, the transformation
// preview, the engine glows selected); for the others as one the command
// counted (SceneAsk::Build::Counted).
//
// A want of memory in the steps leaves the change made and marked (the
// mark, step 0, takes none): the rows step again when the outcome says
// RowsRunAgain, the model's own passes of the kind that did not finish
// (the bounds pass, run again over a rounded model, could move the centres
// of faces and levels; the rounding leaves a rounded model as it is), and
// the windows show the model again from scratch (ShowModelAgain, through
// ui::ShowWindowsAgainNow), with the memory the failed step let go; the
// user is told once that the command was carried out. When showing again
// too runs out of memory, the last guard shows the windows again before
// the next event it delivers, until there is memory for it. An outcome
// TakenBackWhenMemoryRunsOut has the want of memory go on to the command.
// A command that ends here has made its change when its outcome's Change
// is more than Nothing (ui::GuardNote::ChangeMade).
//
// False when the edit was refused (Done false) or the room of its scene was
// and the change taken back (no step ran); true when the change stands.
bool EndEdit(frmmirvak& window, const PostEditSteps& steps, const EditOutcome& outcome,
             ui::TextBox* editedBox = nullptr);

// Every list and panel from the model, and the scene: meshlist's rows from
// the mesh names (none current when they changed) with the model's
// selection at the current LOD, both texture lists' rows from the texture
// records, the refreshers for the current mesh (with the face, corner,
// hardpoint and engine glow the lists keep current and selected) and
// texture, the "Processing" window down, the scene rebuilt and the view
// repainted. What EndEdit shows when its steps ran out of memory.
void ShowModelAgain(frmmirvak& window);

// After a want of memory that a handler met outside its steps, where it
// leaves no change unmarked (a selection, whose list already shows the
// user's click before the model follows it, or whose steps were not
// reached): the windows show the model again as EndEdit's recovery shows
// it, and the user is told once.
void ShowModelAgainAfterWantOfMemory() noexcept;

// Makes ShowModelAgain the last guard's showing of the windows after any
// want of memory (ui::SetShowAgain), for the window's life: a value box
// with the user's typing in it that no apply took keeps that text.
void ShowModelAgainAfterEveryWantOfMemory(frmmirvak& window);

}  // namespace mirvak
