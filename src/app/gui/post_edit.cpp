#include "app/gui/post_edit.h"

#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QString>

#include <new>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "model/bitmap_file.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model/selection_walk.h"
#include "panels/panel_rows.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/texture_list_refill.h"
#include "texture/gui/tint_pages.h"
#include "ui/application.h"
#include "ui/list_box.h"
#include "ui/program_faults.h"
#include "ui/text_box.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

// The edits whose steps are running with their scene step still to come.
int scenesToCome = 0;

class WindowActions : public PostEditActions {
public:
    WindowActions(frmmirvak& window, ui::TextBox* box, const EditOutcome& outcome, const std::optional<SceneRoom>& room,
                  bool sceneFollows, bool boxRepaints, bool& measured)
        : window_(window),
          state_(window.state),
          box_(box),
          outcome_(outcome),
          room_(room),
          sceneFollows_(sceneFollows),
          measured_(measured) {
        // The box repaints before the scene is rebuilt. A repaint of one
        // widget paints everything of its window that waits for a repaint,
        // and the bounds step's camera change would make the view wait for
        // one: it would replay the old scene with the new camera before the
        // rebuild and its own repaint. The view asks for that repaint only
        // once the box has painted, and shows its last frame meanwhile.
        if (box_ && boxRepaints) viewHold_.emplace(*window_.renderWindow->renderscreen);
    }

    void Reset(ResetStep step) override {
        // Open and new: the bitmaps kept of the project before go (the
        // pictures made of them go once the new textures are uploaded), and
        // the view's lists of its meshes, those of the other render mode
        // with them (a build keeps those for a toggle back).
        window_.KeptBitmaps().Clear();
        if (window_.ViewController) window_.ViewController->DropSceneLists();
        window_.geometryWindow->meshlist->Clear();
        window_.textureWindow->trans.texturelist->Clear();
        window_.textureWindow->illum.texturelist->Clear();
        const bool all = step == ResetStep::AllPanels;
        const int32_t lod = all ? CurrentLODIndex(state_) : 0;
        for (ItemList list : {ItemList::Mesh, ItemList::Face, ItemList::Corner}) ShowItem(window_, list, {}, lod);
        if (!all) return;
        for (ItemList list : {ItemList::Hardpoint, ItemList::EngineGlow}) ShowItem(window_, list, {}, lod);
    }

    void Rows() override {
        if (outcome_.Rows) outcome_.Rows();
    }

    void Bounds(BoundsStep step) override {
        const double e = state_.ViewHalfExtent;
        const bool zoomKept = step == BoundsStep::ZoomKept;
        CXXX* view = window_.ViewController;
        if (view) {
            // An edit that keeps the zoom keeps the view's centre too, so
            // that what the user works on stays where it was on the screen.
            view->FitToModel(zoomKept);
            // Otherwise the scene is rebuilt once, in step 6, from the same
            // model.
            if (!sceneFollows_) window_.CreateCall(room_);
        } else {
            UpdateModelBounds(state_);
        }
        if (zoomKept) {
            state_.ViewHalfExtent = e;
            if (view) view->Camera().SetOrtho(-e, e, -e, e);
        }
        measured_ = true;
    }

    void Calculate() override {
        for (const EditCalculator& calculator : outcome_.Calculators) {
            const std::function<void()> refresh = calculator();
            Round();
            if (refresh) refresh();
        }
    }

    void Round() override { RoundModel(state_.Meshes); }

    void Refresh(RefreshLevel level) override {
        if (level == RefreshLevel::Own) {
            if (outcome_.Refresh)
                outcome_.Refresh();
            else
                ui::TellProgramFault(ui::ProgramFault::PostEdit,
                                     "a command that refreshes in its own way handed over no refreshers");
            return;
        }
        switch (level) {
        case RefreshLevel::Mesh:
            ShowCurrentItem(window_, ItemList::Mesh);
            ShowItem(window_, ItemList::Hardpoint, {});
            ShowItem(window_, ItemList::EngineGlow, {});
            break;
        case RefreshLevel::Face:
            ShowCurrentItem(window_, ItemList::Face);
            break;
        case RefreshLevel::Vertex: {
            // Read before FaceScreens refills the vertex lists.
            const CurrentItem corner = CurrentOf(window_, ItemList::Corner);
            ShowItem(window_, ItemList::Face, corner);
            ShowItem(window_, ItemList::Corner, corner);
            break;
        }
        case RefreshLevel::Hardpoint:
            ShowCurrentItem(window_, ItemList::Hardpoint);
            break;
        case RefreshLevel::EngineGlow:
            ShowCurrentItem(window_, ItemList::EngineGlow);
            break;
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

    void Scene() override { window_.CreateCall(room_); }

    void RepaintView() override { window_.renderWindow->renderscreen->Redraw(); }

    void Mark() override { state_.ModelChanged = kUnsavedChanges; }

private:
    frmmirvak& window_;
    State& state_;
    ui::TextBox* box_;
    const EditOutcome& outcome_;
    const std::optional<SceneRoom>& room_;
    bool sceneFollows_;
    // Set once the bounds step is done.
    bool& measured_;
    std::optional<ViewControl::RepaintHold> viewHold_;
};

// The items of a hardpoint or engine-glow list selected and current again
// in its rows written anew, where the rows still name them.
void SelectAgain(ui::ListBox& rows, RowKind kind, const std::vector<CurrentItem>& selected,
                 const CurrentItem& current) {
    auto rowOf = [&](const CurrentItem& item) {
        if (!item.Exists()) return -1;
        return FindListRow(
            rows.ListCount(), [&](int32_t i) { return rows.Rows()[static_cast<size_t>(i)]; }, kind, item.Mesh,
            item.Item);
    };
    for (const CurrentItem& item : selected)
        if (const int row = rowOf(item); row >= 0) rows.SetSelected(row, true);
    rows.SetListIndex(rowOf(current));
}

// The last guard's showing of the windows after a want of memory: the
// model's, but for a value box with the user's typing in it that no apply
// took (a text the refreshers write is no typing, nor one an apply took:
// BindValueBoxes), which keeps that text for the user to apply again.
bool ShowModelAgainForTheGuard(void* context) {
    frmmirvak& window = *static_cast<frmmirvak*>(context);
    const QPointer<ui::TextBox> typed = qobject_cast<ui::TextBox*>(QApplication::focusWidget());
    std::optional<QString> typing;
    if (typed && typed->isModified()) typing = typed->text();
    ShowModelAgain(window);
    if (typing && typed && typed->text() != *typing) {
        typed->setText(*typing);
        typed->setModified(true);
    }
    return true;
}

}  // namespace

void ShowModelAgain(frmmirvak& window) {
    const State& state = window.state;
    frmgeometry& g = *window.geometryWindow;
    frmtexture& t = *window.textureWindow;
    const int32_t lod = CurrentLODIndex(state);
    const std::vector<CurrentItem> hardpoints = SelectedOf(window, ItemList::Hardpoint);
    const std::vector<CurrentItem> glows = SelectedOf(window, ItemList::EngineGlow);
    const CurrentItem hardpoint = CurrentOf(window, ItemList::Hardpoint);
    const CurrentItem glow = CurrentOf(window, ItemList::EngineGlow);

    ui::ListBox& meshes = *g.meshlist;
    const bool sameMeshes = meshes.Rows() == state.MeshNames;
    const int currentMesh = sameMeshes ? meshes.ListIndex() : -1;
    if (!sameMeshes) meshes.SetRows(state.MeshNames);
    meshes.SetSelection(MeshSelectionAt(state.Meshes, lod));
    meshes.SetListIndex(currentMesh);
    std::vector<std::string> labels;
    for (int32_t k = 0; k < state.TextureCount(); ++k) labels.push_back(TextureLabel(k));
    if (t.trans.texturelist->Rows() != labels || t.illum.texturelist->Rows() != labels)
        RefillTextureLists(t, state.TextureCount(), {});

    // The mesh panel writes the lists below it anew, keeping the face and
    // corner current where they are still selected; the hardpoint and
    // engine-glow lists come back without a selection, which is theirs alone.
    ShowItem(window, ItemList::Mesh, CurrentOf(window, ItemList::Mesh), lod);
    SelectAgain(*window.hardpointWindow->hardpointlist, RowKind::HardpointRow, hardpoints, hardpoint);
    ShowItem(window, ItemList::Hardpoint, CurrentOf(window, ItemList::Hardpoint), lod);
    SelectAgain(*window.engineglowWindow->engineglowlist, RowKind::EngineGlowRow, glows, glow);
    ShowItem(window, ItemList::EngineGlow, CurrentOf(window, ItemList::EngineGlow), lod);
    const CurrentItems items = ReadCurrentItems(window);
    // The pages are written anew: the colour entries the user chose, chosen
    // again.
    const TintChoices tint = ReadTintChoices(window);
    ShowTexture(window,
                state.TexturePanel == kIlluminationPanel ? items.IlluminationTexture : items.TransparencyTexture);
    ChooseTintAgain(window, tint);

    if (window.statusbarWindow->Shown()) window.statusbarWindow->End();
    window.ShowDisplayModes();
    window.ShowOptionsInEffect();
    // The user is told of the want of memory already: a scene refused its
    // room leaves the view as it was, without a word of its own.
    const SceneAsk ask{.Refusal = {.ByTheCaller = true}};
    window.CreateCall(window.ViewController ? window.ViewController->RoomForScene(ask) : std::nullopt);
    window.renderWindow->renderscreen->update();
}

namespace {

// The room of the scene step of an edit: what its handler was given, or
// asked for now; none when there is no view, or when the scene step shows
// another scene and the room for it is refused: then the change is taken
// back where it can be (false: no step runs), and left out of the scene
// step alone where it cannot.
bool SceneRoomOf(frmmirvak& window, const PostEditSteps& steps, const EditOutcome& outcome,
                 std::optional<SceneRoom>& room) {
    CXXX* view = window.ViewController;
    if (!view || (!steps.Scene && steps.Bounds == BoundsStep::None)) return true;
    if (outcome.Room) {
        room = outcome.Room;
        return true;
    }
    if (!steps.SceneAsks) {
        // New and open drop every list in their reset step, and with them
        // what an earlier change left to the next build: their command
        // counted the whole view. (Dropped first, taking no memory.)
        if (steps.Reset != ResetStep::None) view->DropSceneLists();
        room = view->RoomForScene({.What = SceneAsk::Build::Counted});
        return true;
    }
    if (!outcome.Ask.TakeBack && outcome.Ask.What == SceneAsk::Build::Shown)
        ui::TellProgramFault(ui::ProgramFault::PostEdit,
                             "a change of what the view shows that cannot be taken back asked for its room");
    room = view->RoomForScene(outcome.Ask);
    return room || !outcome.Ask.TakeBack;
}

}  // namespace

bool EndEdit(frmmirvak& window, const PostEditSteps& steps, const EditOutcome& outcome, ui::TextBox* editedBox) {
    if (!outcome.Done) return false;
    std::optional<SceneRoom> room;
    if (!SceneRoomOf(window, steps, outcome, room)) return false;
    // The change is made (when there is one); an import's stands once its
    // steps ran.
    const bool made = outcome.Change != EditChange::Nothing;
    if (!outcome.TakenBackWhenMemoryRunsOut && made) ui::NoteToGuard(ui::GuardNote::ChangeMade);
    PostEditSteps run = steps;
    // A scene refused where the change could not be taken back: the view
    // shows what it showed, as the warning told.
    if (window.ViewController && !room) run.Scene = false;
    run.Rows = static_cast<bool>(outcome.Rows);
    run.Calculate = !outcome.Calculators.empty();
    run.RefreshBeforeCalculators = outcome.RefreshBeforeCalculators;
    const double halfExtent = window.state.ViewHalfExtent;
    bool measured = false;
    try {
        WindowActions actions(window, editedBox, outcome, room, run.Scene, run.RepaintBox, measured);
        {
            const QScopedValueRollback pending(scenesToCome, scenesToCome + (run.Scene ? 1 : 0));
            RunPostEditSteps(run, actions, outcome.Change == EditChange::Model);
        }
        // A change made without the scene step leaves the lists it changed
        // to the next build; but for one made inside the steps of an edit
        // whose scene step is to come (the handler of a control a refresher
        // sets), which builds the state as it then is.
        if (!run.Scene && made && window.ViewController && scenesToCome == 0)
            window.ViewController->SceneChangedWithoutBuild();
        if (outcome.TakenBackWhenMemoryRunsOut && made) ui::NoteToGuard(ui::GuardNote::ChangeMade);
        return true;
    } catch (const std::bad_alloc&) {
        if (outcome.TakenBackWhenMemoryRunsOut) throw;
    }
    // The change stands, marked. What the failed step took is free again:
    // the rows of new and open again, the bounds pass when it did not
    // finish, the rounding (which leaves a rounded model as it is), then the
    // windows from scratch.
    ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    try {
        WindowActions actions(window, nullptr, outcome, room, true, false, measured);
        if (run.Rows && outcome.RowsRunAgain) actions.Rows();
        if (run.Bounds != BoundsStep::None && !measured) {
            window.state.ViewHalfExtent = halfExtent;
            actions.Bounds(run.Bounds);
        }
        if (run.Round) actions.Round();
        if (editedBox) editedBox->update();
    } catch (const std::bad_alloc&) {
        // The windows are shown again all the same.
    }
    ui::ShowWindowsAgainNow();
    return true;
}

void ShowModelAgainAfterWantOfMemory() noexcept {
    ui::NoteToGuard(ui::GuardNote::WantOfMemoryUntold);
    ui::ShowWindowsAgainNow();
}

void ShowModelAgainAfterEveryWantOfMemory(frmmirvak& window) { ui::SetShowAgain(&ShowModelAgainForTheGuard, &window); }

}  // namespace mirvak
