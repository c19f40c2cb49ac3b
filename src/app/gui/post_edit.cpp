#include "app/gui/post_edit.h"

#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "ui/text_box.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

class WindowActions : public PostEditActions {
public:
    WindowActions(frmmirvak& window, ui::TextBox* box, const std::function<void()>& own, bool sceneFollows,
                  bool boxRepaints)
        : window_(window), state_(window.state), box_(box), own_(own), sceneFollows_(sceneFollows) {
        // The box repaints before the scene is rebuilt. A repaint of one
        // widget paints everything of its window that waits for a repaint,
        // and the bounds step's camera change would make the view wait for
        // one: it would replay the old scene with the new camera before the
        // rebuild and its own repaint. The view asks for that repaint only
        // once the box has painted, and shows its last frame meanwhile.
        if (box_ && boxRepaints) viewHold_.emplace(*window_.renderWindow->renderscreen);
    }

    void Bounds(BoundsStep step) override {
        const double e = state_.ViewHalfExtent;
        CXXX* view = window_.ViewController;
        if (view && !sceneFollows_) {
            view->UpdateBounds();
        } else {
            // The bounds pass with the camera fitted as UpdateBounds fits it;
            // the scene is rebuilt once, in step 5, from the same model.
            const BoundsFit fit = UpdateModelBounds(state_);
            if (view) {
                view->Camera().SetNear(fit.Near);
                view->Camera().SetFar(fit.Far);
                const double fitted = state_.ViewHalfExtent;
                view->Camera().SetOrtho(-fitted, fitted, -fitted, fitted);
            }
        }
        if (step != BoundsStep::ZoomKept) return;
        state_.ViewHalfExtent = e;
        if (view) view->Camera().SetOrtho(-e, e, -e, e);
    }

    void Round() override { RoundModel(state_.Meshes); }

    void Refresh(RefreshLevel level) override {
        if (level == RefreshLevel::Own) {
            if (own_) own_();
            return;
        }
        CXXX* view = window_.ViewController;
        if (!view) return;
        const int32_t lod = CurrentLODIndex(state_);
        switch (level) {
        case RefreshLevel::Mesh:
            view->MeshScreens(CurrentOf(window_, ItemList::Mesh).Mesh, lod);
            view->HardpointScreens(-1, -1);
            view->EngineGlowScreens(-1, -1);
            break;
        case RefreshLevel::Face: {
            const CurrentItem face = CurrentOf(window_, ItemList::Face);
            view->FaceScreens(face.Mesh, lod, face.Item);
            break;
        }
        case RefreshLevel::Vertex: {
            // Read before FaceScreens refills the vertex lists.
            const CurrentItem corner = CurrentOf(window_, ItemList::Corner);
            view->FaceScreens(corner.Mesh, lod, corner.Item);
            view->VertexScreens(corner.Mesh, lod, corner.Item, corner.Corner);
            break;
        }
        case RefreshLevel::Hardpoint: {
            const CurrentItem hardpoint = CurrentOf(window_, ItemList::Hardpoint);
            view->HardpointScreens(hardpoint.Mesh, hardpoint.Item);
            break;
        }
        case RefreshLevel::EngineGlow: {
            const CurrentItem glow = CurrentOf(window_, ItemList::EngineGlow);
            view->EngineGlowScreens(glow.Mesh, glow.Item);
            break;
        }
        case RefreshLevel::None:
        case RefreshLevel::Own:
            break;
        }
    }

    void RepaintBox() override {
        if (!box_) return;
        box_->Refresh();
        viewHold_.reset();
    }

    void Scene() override { window_.CreateCall(); }

    void RepaintView() override { window_.renderWindow->renderscreen->Redraw(); }

    void Mark() override { state_.ModelChanged = kTrue; }

private:
    frmmirvak& window_;
    State& state_;
    ui::TextBox* box_;
    const std::function<void()>& own_;
    bool sceneFollows_;
    std::optional<ViewControl::RepaintHold> viewHold_;
};

}  // namespace

void PostEditSequence(frmmirvak& window, const PostEditSteps& steps, ui::TextBox* editedBox,
                      const std::function<void()>& ownRefresh, bool changed) {
    WindowActions actions(window, editedBox, ownRefresh, steps.Scene, steps.RepaintBox);
    RunPostEditSteps(steps, actions, changed);
}

void EndEdit(frmmirvak& window, const PostEditSteps& steps, const EditOutcome& outcome, ui::TextBox* editedBox) {
    if (!outcome.Done) return;
    PostEditSequence(window, steps, editedBox, outcome.Refresh, outcome.Changed);
}

}  // namespace mirvak
