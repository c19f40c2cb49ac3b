#include "app/gui/post_edit.h"

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

// The numbers of a list's current row; -1 for each when it has none.
ListRow CurrentRow(const ui::ListBox& list, RowKind kind) {
    if (const auto row = ParseListRow(list.List(list.ListIndex()), kind)) return *row;
    return ListRow{};
}

class WindowActions : public PostEditActions {
public:
    WindowActions(frmmirvak& window, ui::TextBox* box, const std::function<void()>& own, bool sceneFollows)
        : window_(window), state_(window.state), box_(box), own_(own), sceneFollows_(sceneFollows) {}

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
        frmgeometry& g = *window_.geometryWindow;
        switch (level) {
        case RefreshLevel::Mesh:
            view->MeshScreens(g.meshlist->ListIndex(), lod);
            view->HardpointScreens(-1, -1);
            view->EngineGlowScreens(-1, -1);
            break;
        case RefreshLevel::Face: {
            const ListRow face = CurrentRow(*g.facelist, RowKind::FaceRow);
            view->FaceScreens(face.Mesh, lod, face.Item);
            break;
        }
        case RefreshLevel::Vertex: {
            // Read before FaceScreens refills the vertex lists.
            const ListRow corner = CurrentRow(*g.Xvertexlist, RowKind::VertexRow);
            view->FaceScreens(corner.Mesh, lod, corner.Item);
            view->VertexScreens(corner.Mesh, lod, corner.Item, corner.Corner);
            break;
        }
        case RefreshLevel::Hardpoint: {
            const ListRow row = CurrentRow(*window_.hardpointWindow->hardpointlist, RowKind::HardpointRow);
            view->HardpointScreens(row.Mesh, row.Item);
            break;
        }
        case RefreshLevel::EngineGlow: {
            const ListRow row = CurrentRow(*window_.engineglowWindow->engineglowlist, RowKind::EngineGlowRow);
            view->EngineGlowScreens(row.Mesh, row.Item);
            break;
        }
        case RefreshLevel::None:
        case RefreshLevel::Own:
            break;
        }
    }

    void RepaintBox() override {
        if (box_) box_->Refresh();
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
};

}  // namespace

void PostEditSequence(frmmirvak& window, const PostEditSteps& steps, ui::TextBox* editedBox,
                      const std::function<void()>& ownRefresh) {
    WindowActions actions(window, editedBox, ownRefresh, steps.Scene);
    RunPostEditSteps(steps, actions);
}

}  // namespace mirvak
