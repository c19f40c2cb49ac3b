#include "model/post_edit.h"

#include <stdexcept>

#include "model/state.h"

namespace mirvak {

PostEditSteps StepsFor(EditKind kind, EditTrigger trigger, RefreshLevel level) {
    const bool keyDown = trigger == EditTrigger::SteppingBoxKeyDown;
    PostEditSteps s;
    bool takesLevel = false;  // the kind refreshes at the level it is given
    switch (kind) {
    case EditKind::TransformBox:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = level;
        takesLevel = true;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::LODDistanceBox:
        s.Round = true;
        s.Refresh = RefreshLevel::Mesh;
        break;
    case EditKind::SoftwareVectorBox:
        s.Round = true;
        s.Refresh = RefreshLevel::Face;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::HitzoneBox:
        s.Round = true;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::HardpointValue:
        s.Round = true;
        s.Refresh = RefreshLevel::Hardpoint;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::EngineGlowValue:
        s.Round = true;
        s.Refresh = RefreshLevel::EngineGlow;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::TextureValue:
        break;
    case EditKind::TextureEntries:
        s.Scene = false;
        break;
    case EditKind::TexturePreview:
        s.Mark = MarkStep::Untouched;
        break;
    case EditKind::TextureTool:
        s.Round = true;
        s.Refresh = RefreshLevel::Vertex;
        break;
    case EditKind::Calculator:
        s.Round = true;
        s.Refresh = level;
        takesLevel = true;
        s.Mark = MarkStep::Before;
        break;
    case EditKind::FaceDeleteOrAssign:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = RefreshLevel::Own;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::FaceListFix:
        s.Bounds = BoundsStep::Fitted;
        s.Refresh = RefreshLevel::Own;
        s.Mark = MarkStep::Before;
        break;
    case EditKind::ProjectNew:
        s.Reset = ResetStep::ModelPanels;
        s.Mark = MarkStep::Cleared;
        break;
    case EditKind::ProjectOpen:
    case EditKind::Import:
        // Open shows what it puts in place through its rows and the reset;
        // an import refreshes in its own way.
        if (kind == EditKind::ProjectOpen) s.Reset = ResetStep::AllPanels;
        s.Bounds = BoundsStep::Fitted;
        s.Round = true;
        if (kind == EditKind::Import) s.Refresh = RefreshLevel::Own;
        s.Mark = kind == EditKind::ProjectOpen ? MarkStep::Cleared : MarkStep::Before;
        break;
    case EditKind::OtherCommand:
        s.Refresh = level;
        takesLevel = true;
        break;
    case EditKind::CommandIfChanged:
        s.Refresh = level;
        takesLevel = true;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::GeometryIfChanged:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = RefreshLevel::Mesh;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::MeshRename:
        s.Refresh = level;
        takesLevel = true;
        s.Scene = false;
        break;
    case EditKind::Selection:
    case EditKind::SelectionNoScene:
        s.Refresh = level;
        takesLevel = true;
        s.Scene = kind == EditKind::Selection;
        s.Mark = MarkStep::Untouched;
        break;
    case EditKind::Mode:
        s.Mark = MarkStep::Untouched;
        break;
    case EditKind::ControlsOnly:
        s.Scene = false;
        s.Mark = MarkStep::Untouched;
        break;
    }
    // A command that refreshes in its own way does so in place of its kind's
    // level; a kind without one would drop its refreshers. A level other than
    // the one a kind fixes would not be the one that runs.
    if (level == RefreshLevel::Own) {
        if (s.Refresh == RefreshLevel::None)
            throw std::logic_error("RefreshLevel::Own asked of a kind of change that refreshes nothing");
        s.Refresh = RefreshLevel::Own;
    } else if (!takesLevel && level != RefreshLevel::None && level != s.Refresh) {
        throw std::logic_error("a refresh level given to a kind of change that fixes its own");
    }
    return s;
}

void RunPostEditSteps(const PostEditSteps& steps, PostEditActions& actions, bool changed) {
    const bool refresh = steps.Refresh != RefreshLevel::None;
    const bool refreshFirst = steps.Calculate && steps.RefreshBeforeCalculators;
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
    if (steps.Mark == MarkStep::Last || (steps.Mark == MarkStep::IfChanged && changed)) actions.Mark();
}

void BeginEdit(State& state, const PostEditSteps& steps) {
    if (steps.Mark == MarkStep::Before) state.ModelChanged = kUnsavedChanges;
    if (steps.Mark == MarkStep::Cleared) state.ModelChanged = kNoUnsavedChanges;
}

}  // namespace mirvak
