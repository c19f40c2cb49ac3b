/*
 * Carries out a kind of change's chosen steps through PostEditActions in their fixed order, and
 * clears the unsaved mark before project new and open.
 */
#include "model/post_edit.h"

#include "model/state.h"

namespace mirvak {

void RunPostEditSteps(const PostEditSteps& steps, PostEditActions& actions, bool changed) {
    const bool refresh = steps.Refresh != RefreshLevel::None;
    // The refresh runs only once: before Calculate when both flags are set, otherwise after Round.
    const bool refreshFirst = steps.Calculate && steps.RefreshBeforeCalculators;
    // Cleared and Untouched never mark here, and IfChanged marks only when changed is true.
    if (steps.Mark == MarkStep::Always || (steps.Mark == MarkStep::IfChanged && changed)) actions.Mark();
    if (steps.Reset != ResetStep::None) actions.Reset(steps.Reset);
    if (steps.Rows) actions.Rows();
    if (steps.Bounds != BoundsStep::None) actions.Bounds(steps.Bounds);
    if (refresh && refreshFirst) actions.Refresh(steps.Refresh);
    if (steps.Calculate) actions.Calculate();
    if (steps.Round) actions.Round();
    if (refresh && !refreshFirst) actions.Refresh(steps.Refresh);
    if (steps.RepaintBox) actions.RepaintBox();
    if (steps.Scene) actions.Scene();
    if (steps.RepaintView) actions.RepaintView();
}

void BeginEdit(State& state, const PostEditSteps& steps) {
    if (steps.Mark == MarkStep::Cleared) state.ModelChanged = kNoUnsavedChanges;
}

}  // namespace mirvak
