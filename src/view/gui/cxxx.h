// The view controller: builds the scene (display list 3) from the model and
// the modes, answers the view control's callbacks, moves the camera by keys
// and mouse, and reads the name under the pointer for a pick. It holds the
// scene, the camera and the pick only; what it needs of the other windows it
// asks its host (view_host.h), the main window. The program has one
// instance, ViewController, made at start-up; creating it binds it to the
// host's view window and scene rebuilds, destroying it unbinds it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/bounds.h"
#include "model/current_item.h"
#include "model/state.h"
#include "view/gui/drawing_kinds.h"
#include "view/gui/scene_room.h"
#include "view/gui/view_host.h"
#include "view/scene_need.h"

class QTimer;

namespace mirvak {

class ViewControl;
class ViewCamera;
class SceneLists;

// What the records of a selection replay hit: Hit is whether there was any
// record; Name the kind and name of the record of the smallest depth among
// the records that name a record (its first name a kind other than None,
// its second the record's name; pick_names.h), kind None for none.
struct PickHit {
    bool Hit = false;
    PickedName Name;
};
PickHit NearestPickHit(const std::vector<int32_t>& items);

// d(e): the view distance in kilometres of a zoom value (ViewHalfExtent),
// which the LOD distances are compared with.
double ViewDistance(double halfExtent);

class CXXX {
public:
    CXXX(State& state, ViewHost& host);
    ~CXXX();
    CXXX(const CXXX&) = delete;
    CXXX& operator=(const CXXX&) = delete;

    // 1. Rebuilds display list 3 from the whole model, the modes and the
    // focused rows of the tool windows, with the overlay of the tool window
    // in front, in the room RoomForScene gave; the faces and marks of each
    // mesh come from lists kept between builds and compiled again only when
    // what they draw from changed. Works at any time: with the view's
    // context made current, or, before the context exists, at the start of
    // the next paint (the preview counters advance at once either way). Then
    // asks the view for a repaint through the event loop; several rebuilds
    // before it comes give one repaint.
    void CreateCall(const SceneRoom& room);
    // The same for the state as it is, asking for its room first as ask
    // says (by default as a change of what the view shows, told in a warning
    // titled with the view window's caption): refused, nothing is built
    // (false). (The handlers' steps build through the main window's
    // CreateCall, in the room their change was given.)
    bool CreateCall(const SceneAsk& ask = {});

    // The path by which every build of the scene has its room. It counts
    // what the build would take beyond what the view holds (SceneNeed, or
    // nothing for a build the command counted or that compiles no list)
    // with what the change brings into the view beside the lists
    // (OverlayNeed, ProgramNeed) and what it takes besides, as one need,
    // against the memory the process can get (MemoryShortfall,
    // util/memory_room.h). Short of it, ask.TakeBack puts back what the
    // change made of the state and the windows, the refusal is told as
    // ask.Refusal says, and nullopt returned. One shortcut: a room larger
    // than the most such a build can take (SceneBuildBytesAtMost) with the
    // most it takes besides, or nothing known of the memory, needs no count.
    std::optional<SceneRoom> RoomForScene(const SceneAsk& ask);
    // That shortcut alone, for a change of the state's modes asked before it
    // is made (a selection): its room where the memory holds the most,
    // nullopt otherwise, telling nothing, so that the change need not note
    // what it would put back. Throws std::bad_alloc when reading the memory
    // left finds none.
    std::optional<SceneRoom> RoomForAnyScene(uint64_t besidesAtMost = 0);
    // Whether the build the change asks for calls only lists the view keeps:
    // the modes it asks for are the state's (the change sets what is set),
    // or it was made in the state and shows only through the kept lists
    // (SceneAsk::ThroughKeptLists); and the scene of the state, with the
    // current items the change makes current (SceneAsk::Current), compiles
    // no list (SceneCompilesNoList). Nothing else the kept lists draw from is
    // in an ask of modes: a change of anything else is made in the state
    // before it asks (no Modes), or, the drawing options, draws list 3 anew
    // and asks with the state's own modes (no Modes either, nor
    // ThroughKeptLists: its first frame draws anew, and is counted).
    bool CompilesNoList(const SceneAsk& ask);
    // Whether a build of the state's scene now (with current in place of
    // the lists' current items) would compile no list and let none go:
    // every list it calls is kept in the view's context (nothing left to it
    // by an earlier change, nothing the state changed since the last build).
    // Walks the faces, as SceneNeed does.
    bool SceneCompilesNoList(const std::optional<CurrentGeometry>& current = std::nullopt);

    // What the build of the scene the state shows with modes in place of its
    // own (and current in place of the lists' current items) would take
    // beyond what the view holds (view/scene_need.h): the lists it would
    // compile that are not kept, less those it would let go of, named as the
    // build names them; with every list of the meshes redrawn (ascending)
    // counted as compiled anew (SceneAsk::Redrawn), those they hold now as
    // let go of where their faces only move (moved, SceneAsk::RedrawnMoved).
    // Changes nothing of the state, the windows or the kept lists.
    uint64_t SceneNeed(const ViewModes& modes, const std::optional<CurrentGeometry>& current = std::nullopt,
                       const std::vector<int32_t>& redrawn = {}, bool moved = false);
    // The same for the modes the state has: a change of the model's
    // selection, made in the state first.
    uint64_t SceneNeed() { return SceneNeed(ViewModes::Of(state_)); }
    // The whole need the last count found: the scene's with what the change
    // takes besides.
    uint64_t LastSceneNeed() const { return lastNeed_; }
    // A change made without the scene step (a handler's steps without it: a
    // texture page's entry added, a texture chosen in its list, a mesh
    // renamed, the pointer over a page's picture; or a change that stood
    // where its scene was refused): where the scene of the state would now
    // compile a list, named by the lists' keys with the faces' fingerprints
    // of the last build standing (no change without the scene step moves a
    // corner), that list is left to the next build (SceneLeftToNextBuild);
    // a change that compiles no list leaves nothing.
    void SceneChangedWithoutBuild();
    // What the scene draws from changed, and its lists are left to the next
    // build, whatever the keys say: how tests and benchmarks that change the
    // faces in place tell the view. That build compiles them, counted in its
    // room whatever its ask (RoomForScene), and spends the mark.
    void SceneLeftToNextBuild() { leftToNextBuild_ = true; }
    // Whether the view's kept lists follow the state: a build of its scene
    // now would compile no list and let none go, or lists are left to the
    // next build. What every handler leaves, whatever it changed: a change
    // that said it changed nothing and built nothing leaves neither (how the
    // tests' walk of every control finds one). Walks the faces.
    bool ListsFollowTheState() { return ListsLeftToNextBuild() || SceneCompilesNoList(); }
    // Whether the next build compiles lists whatever its own change: an
    // earlier change left them to it, or the view's context holds none of
    // the kept lists (a context made anew).
    bool ListsLeftToNextBuild();
    // What the engine glows' overlay of tool in front takes where it comes
    // into the view; while list 3 of the view's context holds it, what the
    // cones it draws more take (a glow added) with what compiling list 3
    // anew with them takes beyond (OverlayRecompileBytes), none for as many
    // or fewer.
    uint64_t OverlayNeed(const ToolWindowValue& tool);
    // What a change of the glows the overlay of the tool in front draws
    // takes of the view (OverlayRedrawBytes), after the frame it shows now.
    uint64_t GlowRedrawNeed();

    // The driver's programs the frames of the scene of the state with modes
    // and tool in front (and current in place of the lists' current items)
    // need: FrameProgramBytes where its kind of drawing was not drawn in the
    // view's context (view/gui/drawing_kinds.h), none where it was. Counted
    // with every build's room (RoomForScene, RoomForAnyScene); the first
    // frame of the build makes them (NoteKindBuilt).
    uint64_t ProgramNeed(const ViewModes& modes, const ToolWindowValue& tool,
                         const std::optional<CurrentGeometry>& current = std::nullopt);

    // The view's context was made anew (the view moved to another window and
    // back), and the old one took the lists with it: the whole scene is
    // built anew in the paint, counted as any first build in a context,
    // when the memory holds it. Short of it the view shows none, and the
    // user is told so once the paint is done, in a warning of the view's
    // own: no command was given. Told once until a build in a context
    // shows the scene again, however often the context is made anew.
    void ContextMadeAnew();

    // 2-4. The view control's callbacks. While the transformation preview
    // runs (PreviewRunning), each Draw starts a single-shot timer that asks
    // for the next repaint through the event loop, about 30 times a second:
    // the next frame is timed from the end of the last one, so a slow
    // rebuild leaves room for input between frames.
    void Init();
    void InitGL();
    void Draw();

    // 5-9. Keys of the view window and mouse events of the view control.
    void KeyUp(int16_t KeyCode, int16_t Shift);
    void KeyDown(int16_t KeyCode, int16_t Shift);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);

    // 10. The hit records of a selection replay: name count, zMin, zMax,
    // names (a kind and a name), record after record. The nearest hit
    // (NearestPickHit) goes to the host, which changes the selection.
    void Pick(const std::vector<int32_t>& items);
    // The selection replay at (x, y) pixels of the view and its nearest hit,
    // the selection left as it is; no hit while the view cannot pick.
    PickHit HitAt(float x, float y);

    // The bounds pass: recomputes every face, LOD and model box and centre,
    // ModelSize, ViewHalfExtent and NormalLength, fits the camera to the
    // model (FitToModel), then rebuilds the scene (CreateCall, asking).
    void UpdateBounds();
    // The bounds pass and the camera fit without the scene rebuild: the
    // camera's origin (only when it moves), near, far and the window
    // (-e, e, -e, e) of the BoundsFit (model/bounds.h). keepCentre: the
    // camera stays centred where it was, as an edit that keeps the user's
    // view wants; otherwise it is centred as the model's fit says.
    void FitToModel(bool keepCentre = false);
    // The camera part of that: its origin (only when it moves), near, far
    // and window from the fit.
    void FitCamera(const BoundsFit& fit);

    // Zooms by factor (direction "in" below 1, "out" otherwise): e := e x
    // factor, the camera window, then the scene rebuilt once when the zoom
    // crossed a LOD distance. A factor that is not above 0 would make e 0 or
    // turn the view inside out and is ignored. A zoom across a LOD distance
    // asks for the room of its scene first (RoomForScene): refused, e and
    // the camera stay as they were.
    void Zoom(double factor);
    // Whether a zoom from one half extent to another brings a LOD at the
    // current level into or out of its LOD distance.
    bool CrossesLODDistance(double fromHalfExtent, double toHalfExtent) const;
    // Rebuilds the scene once, in room, when the zoom from oldHalfExtent to
    // the present ViewHalfExtent crosses a LOD distance; when that runs out
    // of memory, at the next paint, and the user is told
    // (ui::GuardNote::WantOfMemoryUntold).
    void LODCrossingCheck(double oldHalfExtent, const SceneRoom& room);

    ViewControl& View();
    // The view control's camera (ViewControl.Camera).
    ViewCamera& Camera();

    // Whether the view repaints by itself for the transformation preview:
    // while ToolWindow is "rotation" (also with that window hidden) and at
    // least one preview box is ticked.
    bool PreviewRunning() const;
    // Whether the timer of the next preview frame runs.
    bool PreviewFrameDue() const;
    // Starts the timer of the next preview frame while the preview runs,
    // stops it otherwise (the host calls it when a preview switch changes).
    void SchedulePreviewFrame();
    // The time from the end of one preview frame to the next repaint.
    static constexpr int kPreviewFrameMs = 33;

    // The drag state.
    int16_t DragActive = 0;
    int32_t PointerX = 0;
    int32_t PointerY = 0;
    int32_t PressX = 0;
    int32_t PressY = 0;

    // The display list the scene is compiled into.
    static constexpr unsigned kSceneList = 3;

    // Compile the whole scene into list 3 as one sequence of commands, as
    // the kept lists must draw it; the kept lists stay for the next build
    // without it. The program never sets it: it is the reference the kept
    // lists are held against (their pixels and hits through a run of
    // changes, tests/gui/view_scene_lists_test.cpp) and measured against
    // (bench/gui/bench_scene_lists.cpp).
    bool WholeModelBuild = false;
    // Deletes the kept lists: the next build compiles every list, as the
    // first build after a load does (what an earlier change left to it goes
    // with them: the command that drops them counts the whole view).
    void DropSceneLists();
    // The lists compiled since the controller was made, and those kept now;
    // the pick programs recorded since the controller was made
    // (pick_program.h).
    int64_t SceneListsMade() const;
    size_t SceneListsKept() const;
    int64_t PickListsMade() const;
    // The most lists kept at once since the last call (or since the
    // controller was made); the count starts again from those kept now.
    size_t TakeSceneListsAtPeak();
    // The waits for the driver the last paint of the view made (none on a
    // hardware driver, none when it called list 3).
    int32_t WaitsInLastPaint() const { return paintWaits_; }

    // CreateCall without the repaint request: Draw's own rebuild of the
    // transformation preview (checkFaces false), which compiles no kept
    // list (its room asked for as such, SceneAsk::Build::Counted). With lists
    // left to the next build it builds nothing: it would compile them, and
    // a count 30 times a second is no preview's; the frame shows the scene
    // of the last build until a change counted for them builds it.
    // checkFaces: fingerprint every mesh's faces afresh; without it
    // the fingerprints of the last build stand for faces that stayed where
    // they were, every edit of them being followed by a CreateCall.
    void RebuildScene(bool checkFaces);

private:
    State& state_;
    ViewHost& host_;

    // Whether room (nullopt: nothing known of the memory) holds the most a
    // build of the scene with modes can take, with beside.
    bool HoldsTheMost(const std::optional<uint64_t>& room, const ViewModes& modes, uint64_t beside);
    void AdvancePreviewCounters();
    // The preview counters advanced, then the scene built in room with the
    // view's context current, or at the start of the next paint before it
    // exists.
    void Rebuild(bool checkFaces, const SceneRoom& room);
    void BuildScene(bool checkFaces, const SceneRoom& room);
    // The scene of the last build with the selection names, for the
    // selection replay: the pick programs beside the kept lists (recorded
    // when first needed) of the meshes whose faces can meet the pick volume,
    // the marks and list 3's own commands, drawn from the program's memory
    // (pick_program.h).
    void ReplayPickScene();
    // The scene of the last build of kept lists, drawn as list 3 draws it,
    // step by step, waiting for the driver before a step would let it sort
    // more than one batch since the last wait (PaintBatchBytes), and after
    // the last, when the view's context draws in software
    // (ViewControl::SoftwareRenderer; scene_lists.h says why); false when
    // the last build left no steps (the whole build, no list name left),
    // for list 3.
    bool PaintKeptScene();

    // The camera's origin as last given: the point it turns about and
    // centres the window on.
    Vector3 viewCentre_;

    // What a build of the state's scene now (with current in place of the
    // lists' current items) would do with the kept lists, named by their
    // keys (checkFaces: the faces fingerprinted afresh; otherwise the
    // fingerprints of the last build stand): compile a list not kept, or
    // let one go. Changes nothing of the kept lists.
    struct KeptListsUse {
        bool Compiles = false;
        bool LetsGo = false;
    };
    KeptListsUse UseOfKeptLists(bool checkFaces, const std::optional<CurrentGeometry>& current = std::nullopt);
    // The inputs of a build gathered from the windows and the state, with
    // current in place of the lists' current items.
    SceneInputs GatherInputs(ViewControl& view, const std::optional<CurrentGeometry>& current);

    // The kind of drawing of the scene of the state with the windows'
    // options, its first frame started in start (view/gui/drawing_kinds.h).
    // Takes no memory.
    DrawingKind KindOfScene(const DrawingOptions& options, const DrawingStart& start);
    // What the view's context starts its next frame in: what the last frame
    // left (NoteFrameEnd, at the end of each), or, before the context's
    // first, what InitGL sets.
    DrawingStart FrameStart();
    void NoteFrameEnd();
    DrawingStart frameEnd_;
    uint64_t frameEndContext_ = 0;
    // After a build of in's scene: its kind noted as drawn in the context.
    // The first frame of the build makes the driver's programs for it, in
    // the room the build was given.
    void NoteKindBuilt(const SceneInputs& in);
    DrawnKinds drawnKinds_;

    std::unique_ptr<SceneLists> lists_;
    uint64_t lastNeed_ = 0;
    // What list 3 holds of the engine glows' overlay (OverlayListBytes of
    // the last build; 0 while it holds none, or a half list).
    uint64_t shownOverlay_ = 0;
    bool leftToNextBuild_ = false;
    // The last build compiled the whole scene into list 3, names and all.
    bool wholeBuilt_ = false;
    int32_t paintWaits_ = 0;
    std::unique_ptr<QTimer> previewTimer_;
    // The warning that a context made anew shows no scene, opened once the
    // paint that found no room for it is done; and whether it was told
    // since the last build.
    std::unique_ptr<QTimer> noSceneWarning_;
    bool noSceneTold_ = false;
};

}  // namespace mirvak
