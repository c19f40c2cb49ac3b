// The display lists of the meshes that list 3 calls, kept from one scene
// build to the next. A list is found by a key: a fingerprint of everything
// its commands depend on (the mesh's faces through their fingerprints,
// scene_fingerprint.h, and the modes, colours, current items and texture
// names that list reads). A build asks for the list of each key it needs,
// lets go of the lists no key of it named (the lists of meshes that changed
// or went), and then compiles the ones missing. Meshes whose faces are alike
// share one list.
//
// Beside each drawing list, under the same key, a pick program may be kept:
// the same drawing with the selection names, recorded when a pick first
// needs it and replayed in the selection mode (pick_program.h).
//
// No edit tells the view what it changed: a new handler, tool or import is
// seen by the next build as it is, through the keys. Keys carry no mesh
// index, so the meshes that move up after a removal keep their lists.
// Anything new that a build draws per mesh goes into a kept list together
// with the inputs it reads, in that list's key (FirstPassKey, SecondPassKey,
// MarksKey in scene_count.cpp); what list 3 draws itself is read afresh at
// each build.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "view/gui/pick_program.h"
#include "view/scene_fingerprint.h"

namespace mirvak {

// The box of the corners a list draws, in model coordinates.
struct SceneBox {
    Vector3 Min;
    Vector3 Max;
    bool Empty = true;

    void Add(const Vector3& p) {
        if (Empty) {
            Min = Max = p;
            Empty = false;
            return;
        }
        Min = {p.X < Min.X ? p.X : Min.X, p.Y < Min.Y ? p.Y : Min.Y, p.Z < Min.Z ? p.Z : Min.Z};
        Max = {p.X > Max.X ? p.X : Max.X, p.Y > Max.Y ? p.Y : Max.Y, p.Z > Max.Z ? p.Z : Max.Z};
    }
};

// A kept list: the drawing list, the pick program beside it (none until a
// pick needed it) and the box of the corners both draw. A drawing list that
// gives the driver much to sort (many faces or marks, many runs of faces: a
// run ends where a texture or another state changes) is compiled in pieces
// (Draw, then More in order), each sorting at most a quarter of what the
// paint lets the driver sort between two waits (PaintBatchBytes,
// model/view_lists.h), and Sorted holds what each piece sorts as the
// frame's figures estimate it (SortedBytes): a paint waits for a software
// driver before a piece that would take the batch beyond that. The pieces
// are the same on every driver, so the lists (and what they take) do not
// depend on it; a paint on a hardware driver calls them one after the other
// without waiting.
struct KeptList {
    GLuint Draw = 0;  // never 0
    std::vector<GLuint> More;
    std::vector<uint64_t> Sorted;  // of Draw, then of each of More
    std::unique_ptr<PickProgram> Pick;
    SceneBox Box;
    bool Used = false;
    bool Textured = false;  // called by builds in texture mode
    // What its lists hold, as counted when it was compiled
    // (view/scene_need.h): what a build that lets it go has back.
    uint64_t Bytes = 0;
};

// The keys of the lists the last build called for one mesh (none for a list
// it did not call), and the texture record its second pass carried in.
struct MeshListKeys {
    std::optional<uint64_t> Pass[2];
    std::optional<uint64_t> Marks;
    int32_t Carried = 0;
};

// What the cache knows of one mesh's faces at one LOD.
struct KnownFaces {
    const Face* Data = nullptr;  // where the faces were when fingerprinted
    size_t Count = 0;
    int LOD = -1;
    int Slot = -1;
    FaceFingerprints Prints;
    TextureUse Textures;
};

// What a paint calls in turn: the pieces of list 3's own commands and the
// pieces of the kept lists they call, with what the driver sorts of each
// (SortedBytes, model/view_lists.h: the list called a state, and what it
// draws).
struct PaintStep {
    GLuint List = 0;
    uint64_t Sorted = 0;
};

// Why the paint waits. Software OpenGL (Mesa's llvmpipe) sorts what a paint
// draws into batches before its drawing threads draw them, a batch ending
// where it reaches 36 MiB or the paint waits, and keeps each batch's memory
// after it is drawn until it sorts a later batch into its place: a batch
// goes to the first place whose drawing is done, or to a new place while all
// are drawing. Left to itself, the driver keeps as many batches of 36 MiB
// as its drawing threads fall behind (three were seen at once), and a frame
// takes most where the places held little. The paint waits for it
// (glFinish) before a step that would take what the driver sorted since the
// last wait beyond PaintBatchBytes (model/view_lists.h), and after the last
// step: after a wait every place is idle, so every batch goes into the first
// place, and the driver keeps one batch of at most that. A hardware driver
// keeps no such batches, and a wait there stalls the frame: the paint waits
// only where the view's context reports a software renderer
// (ViewControl::SoftwareRenderer).

class SceneLists {
public:
    // The fingerprints and texture names of mesh m's faces (its LOD lod,
    // drawn with flight-group slot slot). check: fingerprint the faces
    // afresh; otherwise only when they moved, changed in number, LOD or slot
    // since they were last fingerprinted. The texture names are worked out
    // again only when the texturing fingerprint changed.
    const KnownFaces& Faces(size_t m, const std::vector<Face>& faces, int lod, int slot, bool check);
    // Forgets the faces of the meshes from count on.
    void KeepMeshes(size_t count);

    // The lists kept for key, marked as used by this build; null for none.
    KeptList* Find(uint64_t key);
    // A new empty drawing list for key (context current), used by this
    // build; null when OpenGL has no name left.
    KeptList* Make(uint64_t key);
    // Deletes the lists kept for key (context current): a list whose
    // compiling failed half-way.
    void Discard(uint64_t key);
    // The lists kept for key, leaving the mark alone; null for none.
    KeptList* Kept(uint64_t key);
    // Keeps the pick program recorded for kept's drawing list.
    void KeepPick(KeptList& kept, std::unique_ptr<PickProgram> program);
    // Deletes every list that this build has not named (context current),
    // but for those of the other render mode than textured's: they stay
    // until the next build in their mode, so that a toggle back finds the
    // lists it left. True when any went. A build calls it once it has named
    // every list it calls and before it compiles the missing ones, so that
    // the lists of a changed mesh are gone before its new ones are made.
    bool FreeUnnamed(bool textured);
    // What the lists FreeUnnamed(textured) would delete now hold (their
    // Bytes); and every list's mark as used cleared. A look at what a build
    // would do names the lists as the build does, reads whether it would let
    // any go, and clears the marks: it deletes and compiles nothing.
    uint64_t BytesUnnamed(bool textured) const;
    void ClearUsed();
    // The build is done: the lists it named are of its render mode, and the
    // next build names its own.
    void EndBuild(bool textured);
    // The lists the last build called, mesh by mesh.
    void SetScene(std::vector<MeshListKeys> scene) { scene_ = std::move(scene); }
    const std::vector<MeshListKeys>& Scene() const { return scene_; }
    // The lists belong to the context of this serial number; a build in
    // another context forgets them (they went with their context).
    bool SameContext(uint64_t serial) const { return serial == context_; }
    void SetContext(uint64_t serial) { context_ = serial; }
    // Forgets every list and every mesh's faces without deleting any
    // OpenGL list (the pick programs go).
    void Forget();
    // Deletes every list (context current) and forgets the meshes' faces.
    void Free();

    // The steps of the last build's paint (empty: the paint calls list 3).
    std::vector<PaintStep>& PaintSteps() { return paint_; }
    // The name of piece n of list 3 (context current), made when first
    // needed and then kept; 0 when OpenGL has no name left.
    GLuint PieceName(size_t n);
    // Every piece compiled empty and the paint's steps dropped (context
    // current): what they drew is let go before they are written anew.
    void EmptyPieces();

    size_t ListCount() const { return lists_.size(); }
    // Drawing lists compiled and pick programs recorded since the cache was
    // made.
    int64_t Made() const { return made_; }
    int64_t PicksMade() const { return picksMade_; }
    // The most drawing lists held at once since the last call; the count
    // starts again from those held now.
    size_t TakePeakListCount() {
        const size_t peak = peak_;
        peak_ = lists_.size();
        return peak;
    }

private:
    void Delete(const KeptList& kept);
    // Whether a build of that render mode lets the list go: it named it not.
    static bool Unnamed(const KeptList& kept, bool textured) { return !kept.Used && kept.Textured == textured; }

    std::unordered_map<uint64_t, KeptList> lists_;
    std::vector<KnownFaces> faces_;
    std::vector<MeshListKeys> scene_;
    std::vector<PaintStep> paint_;
    std::vector<GLuint> pieces_;
    uint64_t context_ = 0;
    int64_t made_ = 0;
    int64_t picksMade_ = 0;
    size_t peak_ = 0;
};

}  // namespace mirvak
