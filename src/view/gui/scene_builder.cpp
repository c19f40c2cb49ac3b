// CreateCall: the scene of the view compiled into display list 3: the render
// set-up, the faces of every mesh at the current LOD in one or two passes,
// the selection marks of the current selection level and the overlay of the
// tool window in front. What the build reads from the windows and the state
// is gathered once (scene_inputs.h); each pass, mark and overlay
// (scene_passes.cpp, scene_marks.cpp, scene_overlays.cpp) reads only that.
//
// The faces of each mesh in each pass, and the marks of each selected mesh
// at the face and vertex levels, are compiled into lists of their own, kept
// between builds (scene_lists.h) under a key of everything they draw from
// (scene_count.cpp); list 3 calls them. A build compiles only the lists
// whose key is new: those of the meshes whose faces, selection, current
// item, visibility or textures changed. Each list sets every state it relies
// on and list 3 sets its own again after each call, so the called lists give
// the same commands in force at every primitive as the whole scene compiled
// as one list (CXXX::WholeModelBuild), which is kept for comparison.
//
// A kept list that gives the driver much to sort is compiled in pieces, and
// the paint does not call list 3 but the same commands step by step (list
// 3's own commands in pieces between the kept lists it calls), waiting for
// the driver before a step that would take what it sorted since the last
// wait beyond one batch when the view's context draws in software
// (PaintBatchBytes, scene_lists.h says why). The lists and the steps are the
// same on every driver: a hardware one plays them without waiting.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "model/view_lists.h"
#include "ui/program_faults.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_lists.h"
#include "view/gui/scene_parts.h"
#include "view/gui/scene_writer.h"
#include "view/scene_need.h"

namespace mirvak::scene_detail {

namespace {

// A display list being compiled, from its glNewList to its glEndList: the
// list is ended whatever leaves the compiling, and when an exception does
// (a want of memory while a run is gathered), failed() lets go of the half
// list, so that no later build calls it and no command goes on being
// compiled into it.
template <class Failed>
class ListCompile {
public:
    ListCompile(GLuint list, Failed failed) : failed_(std::move(failed)) { glNewList(list, GL_COMPILE); }
    ~ListCompile() {
        glEndList();
        if (std::uncaught_exceptions() > exceptions_) failed_();
    }
    ListCompile(const ListCompile&) = delete;
    ListCompile& operator=(const ListCompile&) = delete;

private:
    Failed failed_;
    int exceptions_ = std::uncaught_exceptions();
};

// The scene list, compiled anew by every build: a half one is replaced by
// the next build.
struct KeepHalfList {
    void operator()() const {}
};

// The start of list 3: the render set-up and, in texture mode, texturing on.
void SceneStart(SceneWriter& w, const SceneInputs& in) {
    RenderSetup(w, in);
    if (in.textured) w.Enable(GL_TEXTURE_2D, true);
}

// After the passes: colour reset and, in texture mode, texturing off.
void PassesEnd(SceneWriter& w, const SceneInputs& in) {
    w.Color4(1, 1, 1, 1);
    if (in.textured) w.Enable(GL_TEXTURE_2D, false);
}

// The whole scene compiled into list 3 as one sequence of commands: the
// build the kept lists are compared with.
void CompileWholeScene(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    const size_t meshes = in.s.Meshes.size();
    const ListCompile compiling(CXXX::kSceneList, KeepHalfList{});
    SceneStart(w, in);
    int32_t remembered = 0;
    for (int pass = 1; pass <= in.passes; ++pass) {
        // The second pass draws under no name, so a hit on it selects nothing.
        if (pass == 2) w.LoadNoName();
        for (size_t m = 0; m < meshes; ++m) {
            if (!LodOf(in, m)) continue;
            if (pass == 1 && in.meshLevel) MeshHead(w, in, m);
            MeshFaces(w, in, m, pass, remembered, true);
        }
    }
    PassesEnd(w, in);
    for (size_t m = 0; m < meshes; ++m) {
        if (in.meshLevel && !in.textured && LodOf(in, m)) MeshMark(w, in, m);
        if ((in.faceLevel || in.vertexLevel) && MeshSelected(in, m)) SelectedMeshMarks(w, in, m);
    }
    Overlay(w, in, quadric);
}

// Finds or compiles the drawing lists of every mesh for this build; returns
// the keys of the lists it called for each mesh. check: fingerprint every
// mesh's faces afresh.
//
// First the key of every list the build calls, the kept ones marked as used
// (NameMeshLists); then the lists no key named (those of the meshes that
// changed or went) are let go, and only then are the missing ones compiled,
// so that the driver may hand back what they held as soon as it can (it
// keeps it at least until the build's end: view/scene_need.h counts no room
// for it). List 3 is emptied when lists go, so that a build that fails
// after that leaves no call of a list that is gone (or of another list under
// its name).
std::vector<MeshListKeys> PrepareMeshLists(SceneLists& cache, const SceneInputs& in, ViewPainter& painter, bool check) {
    // List 3 holds its name before any mesh list is named.
    if (!glIsList(CXXX::kSceneList)) {
        glNewList(CXXX::kSceneList, GL_COMPILE);
        glEndList();
    }
    NamedLists named = NameMeshLists(cache, in, check);

    if (cache.FreeUnnamed(in.textured)) {
        glNewList(CXXX::kSceneList, GL_COMPILE);
        glEndList();
        cache.PaintSteps().clear();
    }

    // Meshes alike share a list: the first of them compiles it.
    for (const MissingList& list : named.missing) {
        std::optional<uint64_t>& slot = named.SlotOf(list);
        const uint64_t key = *slot;
        if (cache.Find(key)) continue;
        KeptList* kept = cache.Make(key);
        if (!kept) {  // no name left: the mesh's list is left out
            slot.reset();
            continue;
        }
        const size_t m = list.mesh;
        const bool faces = list.list != 2;
        // Each list starts knowing no state: it sets every state it relies
        // on itself. Faces are batched into runs of triangles, marks
        // gathered into runs of points and lines.
        SceneWriter w(painter, false);
        {
            const ListCompile compiling(kept->Draw, [&cache, key] { cache.Discard(key); });
            w.CompileInPieces(*kept);
            if (faces)
                w.BatchFaces(in.textured, in.wire);
            else
                w.BatchMarks();
            if (list.list == 0)
                FirstPassFaces(w, in, m);
            else if (list.list == 1)
                SecondPassFaces(w, in, m, named.keys[m].Carried);
            else
                SelectedMeshMarks(w, in, m);
            if (faces)
                w.EndFaces();
            else
                w.EndMarks();
        }
        kept->Box = w.Box();
        w.FinishPieces();
        SceneCounts counts;
        CountList(counts, in, m, list.list);
        kept->Bytes = SceneListBytes(counts);
    }
    return std::move(named.keys);
}

}  // namespace

// The scene from the kept lists: the set-up, the first-pass lists in mesh
// order (at the mesh level each after its mesh's name and colour), the
// second-pass name and lists, the marks and the overlay. The preview moves a
// mesh by its matrix around the call of its lists.
void KeptScene(SceneWriter& w, const SceneInputs& in, const std::vector<MeshLists>& lists, ViewQuadric& quadric) {
    const size_t meshes = in.s.Meshes.size();
    SceneStart(w, in);
    for (int pass = 1; pass <= in.passes; ++pass) {
        if (pass == 2) w.LoadNoName();
        for (size_t m = 0; m < meshes; ++m) {
            if (!LodOf(in, m)) continue;
            if (pass == 1 && in.meshLevel) MeshHead(w, in, m);
            const MeshCall call = m < lists.size() ? lists[m].Pass[pass - 1] : MeshCall{};
            if (!call) continue;
            const bool preview = Previewed(in, m);
            if (preview) PushPreview(w, in, in.s.Meshes[m]);
            w.Call(call);
            if (preview) w.PopMatrix();
            w.Forget();
        }
    }
    PassesEnd(w, in);
    for (size_t m = 0; m < meshes; ++m) {
        if (in.meshLevel && !in.textured && LodOf(in, m)) MeshMark(w, in, m);
        if (m < lists.size() && lists[m].Marks) {
            w.Call(lists[m].Marks);
            w.Forget();
        }
    }
    Overlay(w, in, quadric);
}

namespace {

// The paint's steps (SceneLists::PaintSteps) written as list 3 is: what
// list 3 writes itself goes into pieces of its own, ended at each call of a
// kept list, whose pieces follow as steps of their own, and before an engine
// glow's cones that would make a piece sort more than a quarter batch (the
// paint waits between batches of them as between those of the faces). The
// names of the pieces the calls end are had first, a piece before cones
// has its name before the piece it follows ends, so that nothing is written
// outside a list; without them (no name left), or when the writing does not
// end (a want of memory), there are no steps: the paint then calls list 3.
class PaintPieces final : public SceneWriter::Pieces {
public:
    // calls: the kept lists list 3 calls.
    PaintPieces(SceneLists& cache, size_t calls) : cache_(cache), steps_(cache.PaintSteps()) {
        steps_.clear();
        for (size_t n = 0; n <= calls; ++n)
            if (cache_.PieceName(n) == 0) return;
        ready_ = true;
        Open();
    }
    bool Ready() const { return ready_; }
    ~PaintPieces() {
        if (open_) glEndList();
        if (std::uncaught_exceptions() > exceptions_) steps_.clear();
    }
    PaintPieces(const PaintPieces&) = delete;
    PaintPieces& operator=(const PaintPieces&) = delete;

    void Call(const MeshCall& call) override {
        glEndList();
        open_ = false;
        const size_t more = call.Kept ? call.Kept->More.size() : 0;
        steps_.reserve(steps_.size() + more + 2);
        steps_.push_back({call.List, Sorted(call, 0)});
        for (size_t k = 0; k < more; ++k) steps_.push_back({call.Kept->More[k], Sorted(call, k + 1)});
        Open();
    }
    void Vertex() override { steps_.back().Sorted += static_cast<uint64_t>(FrameBytesPerMarkVertex()); }
    void GlowCones() override {
        const auto cones = static_cast<uint64_t>(FrameBytesPerGlow());
        // A name had before the piece ends: without one the cones stay in
        // the piece they are in.
        if (steps_.back().Sorted > kListCalled && steps_.back().Sorted + cones > PaintPieceBytes() &&
            cache_.PieceName(pieces_) != 0) {
            glEndList();
            open_ = false;
            Open();
        }
        steps_.back().Sorted += cones;
    }

private:
    static uint64_t Sorted(const MeshCall& call, size_t piece) {
        return call.Kept && piece < call.Kept->Sorted.size() ? call.Kept->Sorted[piece] : kListCalled;
    }
    void Open() {
        steps_.reserve(steps_.size() + 1);
        const GLuint piece = cache_.PieceName(pieces_++);
        glNewList(piece, GL_COMPILE);
        open_ = true;
        steps_.push_back({piece, kListCalled});
    }

    // What the driver sorts of a list called that draws nothing.
    static inline const uint64_t kListCalled = SortedBytes({.Lists = 1});

    SceneLists& cache_;
    std::vector<PaintStep>& steps_;
    size_t pieces_ = 0;
    bool ready_ = false;
    bool open_ = false;
    int exceptions_ = std::uncaught_exceptions();
};

// The drawing lists of the keys, as list 3 calls them.
std::vector<MeshLists> DrawingLists(SceneLists& cache, const std::vector<MeshListKeys>& keys) {
    std::vector<MeshLists> lists(keys.size());
    auto drawing = [&](const std::optional<uint64_t>& key) -> MeshCall {
        const KeptList* kept = key ? cache.Kept(*key) : nullptr;
        return {.List = kept ? kept->Draw : 0, .Kept = kept};
    };
    for (size_t m = 0; m < keys.size(); ++m) {
        lists[m].Pass[0] = drawing(keys[m].Pass[0]);
        lists[m].Pass[1] = drawing(keys[m].Pass[1]);
        lists[m].Marks = drawing(keys[m].Marks);
    }
    return lists;
}

}  // namespace

}  // namespace mirvak::scene_detail

namespace mirvak {

void CXXX::AdvancePreviewCounters() {
    const PreviewSwitches preview = host_.Preview();
    if (preview.Rotation) {
        state_.PreviewAngle = static_cast<int16_t>(state_.PreviewAngle + 5);
        if (state_.PreviewAngle == 360) state_.PreviewAngle = 0;
    }
    if (preview.Translation) {
        state_.PreviewStep = static_cast<int16_t>(state_.PreviewStep + 2);
        if (state_.PreviewStep > 20) state_.PreviewStep = 0;
    }
    if (preview.Scale) {
        state_.PreviewScale = static_cast<int16_t>(state_.PreviewScale + 1);
        if (state_.PreviewScale > 10) state_.PreviewScale = 0;
    }
}

void CXXX::CreateCall(const SceneRoom& room) {
    Rebuild(true, room);
    // The view shows the new scene at its next repaint, asked for here
    // through the event loop: the rebuilds of one handler give one repaint.
    View().update();
}

bool CXXX::CreateCall(const SceneAsk& ask) {
    const std::optional<SceneRoom> room = RoomForScene(ask);
    if (room) CreateCall(*room);
    return room.has_value();
}

void CXXX::RebuildScene(bool checkFaces) {
    if (ListsLeftToNextBuild()) return;
    if (const std::optional<SceneRoom> room = RoomForScene({.What = SceneAsk::Build::Counted, .SameDrawing = true}))
        Rebuild(checkFaces, *room);
}

void CXXX::Rebuild(bool checkFaces, const SceneRoom& room) {
    AdvancePreviewCounters();
    ViewControl& view = View();
    ViewControl::CurrentScope scope(view);
    if (scope.Ready())
        BuildScene(checkFaces, room);
    else
        view.DeferToPaint([this, room] { BuildScene(true, room); });
}

void CXXX::BuildScene(bool checkFaces, const SceneRoom& room) {
    using namespace scene_detail;
    // What an earlier change left to the next build is spent here, whatever
    // the build's path, once the lists are compiled: a want of memory before
    // leaves it to the build after.
    const bool left = leftToNextBuild_;
    ViewControl& view = View();
    const SceneInputs in = host_.GatherSceneInputs(view);
    wholeBuilt_ = WholeModelBuild;
    noSceneTold_ = false;
    if (WholeModelBuild) {
        shownOverlay_ = 0;
        SceneWriter w(view.Painter(), true);
        CompileWholeScene(w, in, view.Quadric());
        leftToNextBuild_ = false;
        shownOverlay_ = OverlayListBytes(state_, state_.ToolWindow);
        return;
    }
    // A build that compiles a list nothing counted is told as a fault: one
    // given its room as compiling no kept list that compiles one in the
    // context of the lists it keeps, and one given its room as counted by
    // its command that compiles lists an earlier change left to it, or
    // those of a context made anew since (what an earlier change left is
    // counted in the room of the next build, RoomForScene).
    const bool keptBefore = lists_->SameContext(view.ContextSerial());
    if (!lists_->SameContext(view.ContextSerial())) {
        lists_->Forget();
        lists_->SetContext(view.ContextSerial());
    }
    const int64_t madeBefore = lists_->Made();
    std::vector<MeshListKeys> keys = PrepareMeshLists(*lists_, in, view.Painter(), checkFaces);
    leftToNextBuild_ = false;
    if (room.CompilesNoList() && keptBefore && lists_->Made() != madeBefore)
        ui::TellProgramFault(ui::ProgramFault::Scene, "a build given its room as compiling no kept list compiled",
                             lists_->Made() - madeBefore);
    if (room.What() == SceneAsk::Build::Counted && (left || !keptBefore) && lists_->Made() != madeBefore)
        ui::TellProgramFault(ui::ProgramFault::Scene,
                             "a build given its room as counted by its command compiled lists an earlier change "
                             "left to it or a context made anew lacks, which nothing counted",
                             lists_->Made() - madeBefore);
    const std::vector<MeshLists> drawing = DrawingLists(*lists_, keys);
    // List 3 and its pieces let go of what they drew before they are
    // compiled anew: the overlay they held (the engine glows' cones, some
    // megabytes) is replaced in place rather than held twice.
    shownOverlay_ = 0;
    glNewList(kSceneList, GL_COMPILE);
    glEndList();
    lists_->EmptyPieces();
    {
        SceneWriter w(view.Painter(), false);
        const ListCompile compiling(kSceneList, KeepHalfList{});
        KeptScene(w, in, drawing, view.Quadric());
    }
    // The same again as the paint's steps (PaintKeptScene).
    {
        size_t calls = 0;
        for (const MeshLists& mesh : drawing)
            calls += (mesh.Pass[0] ? 1 : 0) + (mesh.Pass[1] ? 1 : 0) + (mesh.Marks ? 1 : 0);
        PaintPieces pieces(*lists_, calls);
        if (pieces.Ready()) {
            SceneWriter w(view.Painter(), false);
            w.WriteInPieces(&pieces);
            KeptScene(w, in, drawing, view.Quadric());
        }
    }
    lists_->SetScene(std::move(keys));
    lists_->EndBuild(in.textured);
    shownOverlay_ = OverlayListBytes(state_, state_.ToolWindow);
    NoteKindBuilt(in);
}

void CXXX::DropSceneLists() {
    // What was left to the next build goes with the lists: that build
    // compiles every list, which the command that dropped them counted.
    leftToNextBuild_ = false;
    ViewControl& view = View();
    ViewControl::CurrentScope scope(view);
    if (scope.Ready() && lists_->SameContext(view.ContextSerial()))
        lists_->Free();
    else
        lists_->Forget();
}

int64_t CXXX::SceneListsMade() const { return lists_->Made(); }

size_t CXXX::SceneListsKept() const { return lists_->ListCount(); }

int64_t CXXX::PickListsMade() const { return lists_->PicksMade(); }

size_t CXXX::TakeSceneListsAtPeak() { return lists_->TakePeakListCount(); }

}  // namespace mirvak
