// A model read from a file that is not yet part of the program: what every
// import (OPT, KVZ merge, OBJ, DXF) and project open stage before they
// change anything; the one step that appends it to the model (the imports),
// the one that puts it in the model's place (open), and the empty model of
// a new project.
//
// It also counts, before anything is built, the memory a staged model of
// given counts takes once the windows show it (StagedCounts,
// StagedModelBytes): the estimate with which open, merge and the imports ask
// util/memory_room.h for room. Each estimate keeps within half as much again
// of the peak the command reaches and never below it, the view's display
// lists of the new meshes and faces and the first paint of them included
// (ShownBytes, from the table of model/view_lists.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/pick_counters.h"
#include "model/records.h"
#include "model/state.h"

namespace mirvak {

struct StagedModel {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;  // one per mesh, its meshlist row
    std::vector<Texture> Textures;       // FileName and Picture set; bitmaps in the project folder
    // The counters after numbering the staged records. A staged model is
    // numbered from the counters' reset values (PickCounters{}); the append
    // numbers its records on from the model's counters.
    PickCounters Counters;
    // The paths of the files its staging put into the project folder where
    // there was none, made before they went in place: what taking the
    // import back removes, taking no memory (RemoveFile).
    std::vector<std::string> NewFiles;
};

// Before a command puts its files in place: whether a file is at each path
// already (those a take-back must not remove).
std::vector<bool> FilesThere(const std::vector<std::string>& paths);
// Once it has put the first `written` of them in place: paths keeps those
// of them that were not there (NewFiles). Takes no memory.
void KeepNewFiles(std::vector<std::string>& paths, const std::vector<bool>& there, size_t written);

// Where the appended records stand in the model.
struct AppendedRange {
    int32_t FirstMesh = 0;
    int32_t MeshCount = 0;
    int32_t FirstTexture = 0;
    int32_t TextureCount = 0;
};

// The longest text a string holds in itself; a longer name is held apart.
inline constexpr size_t kNameHeldInString = 15;

// The bytes a copy of a name of `length` characters takes apart from its
// string: none for a name the string holds in itself.
uint64_t NameBytesApart(size_t length);

// What a reader counts before it stages a model, so that a model larger
// than the memory the process can get is refused before it is built.
struct StagedCounts {
    int64_t Meshes = 0;  // each with its name and its LODs
    int64_t Faces = 0;
    // Face texture slots whose names a string cannot hold in itself (longer
    // than kNameHeldInString: "ship_TEX00000.BMP"), each held apart.
    int64_t LongNames = 0;
    int64_t Textures = 0;      // records, with their file names
    int64_t PictureBytes = 0;  // the decoded pictures, and bitmap bytes staged with them
    // What the windows will hold of the new textures once they show them
    // (CountShownPicture): the records whose pictures the view uploads, the
    // pixels of those pictures (each record's), and the pixels of the one
    // the texture window will preview when it is a new one.
    int64_t ShownTextures = 0;
    int64_t ShownPixels = 0;
    int64_t PreviewPixels = 0;
    // What the view will draw of the new meshes (CountShownMeshes): the
    // meshes, the faces of each one's largest LOD and the places in them
    // where a face names another texture than the face before it, and
    // whether it draws them textured (texture mode) or as wire.
    int64_t ShownMeshes = 0;
    int64_t ShownFaces = 0;
    int64_t ShownTextureChanges = 0;
    bool Textured = false;
    // What the records hold besides (hardpoints, engine glows) and what the
    // reader holds beside them while it reads.
    int64_t OtherBytes = 0;

    friend bool operator==(const StagedCounts&, const StagedCounts&) = default;
};

// Counts a picture of width x height pixels that the windows will show as
// a new texture record; preview: the texture window will preview it.
void CountShownPicture(StagedCounts& counts, int64_t width, int64_t height, bool preview);

// Counts meshes the view will draw as new meshes: each with the faces of
// its largest LOD (whichever LOD the view draws, it draws no more) and the
// texture changes between them (by the names of texture slot 0).
void CountShownMeshes(StagedCounts& counts, const std::vector<Mesh>& meshes);

// The same for one mesh taken a face at a time, in order, by a reader that
// counts the faces of a file without keeping them.
class ShownMeshTally {
public:
    void StartLod();
    void AddFace(std::string_view slot0);
    // Counts the mesh whose faces were added, and starts the next.
    void EndMesh(StagedCounts& counts);

private:
    int64_t faces_ = 0, changes_ = 0;        // the mesh's most of any LOD
    int64_t lodFaces_ = 0, lodChanges_ = 0;  // of the LOD whose faces are added
    std::string last_;                       // the slot-0 name of the LOD's last face
};

// What the view takes beyond what it holds to draw anew the meshes a
// command changes in place (a tool), counted by the rows of redraws of
// model/view_lists.h. A face drawing more triangles is counted as a new
// face (ShownBytes). The first paint after a redraw in place takes nothing
// beyond what the driver kept of the paint before (Tri2Quad on the
// generated model of 100,000 faces peaked at 0.06 MB, Quad2Tri at what its
// work took): a redraw counts no paint.
struct RedrawCounts {
    int64_t Meshes = 0;       // drawn anew
    int64_t Faces = 0;        // faces more than they have
    int64_t MarkedFaces = 0;  // of those, faces of meshes whose marks the face level draws
};

// Counts mesh of state as drawn anew with `more` faces more (fewer: none)
// in its largest LOD.
void CountRedrawnMesh(RedrawCounts& counts, const State& state, const Mesh& mesh, int64_t more);

// What the view takes to draw anew the meshes of those counts.
uint64_t RedrawBytes(const RedrawCounts& counts);

// The texture changes from one face of faces to the next (by the names of
// texture slot 0).
int64_t TextureChanges(const std::vector<Face>& faces);

// What the windows hold of the new records of those counts once they show
// them: the view's display lists of the meshes and faces (in the mode
// counts.Textured names), and the pictures of the textures, their view
// textures and the texture window's preview, with the allocator's share
// (WithAllocatorShare), all from the table of model/view_lists.h; with the
// driver's working memory for the first frame that draws them (FrameBytes:
// what it sorts of them, at most one batch of the paint; and the least such
// a frame takes more, PaintBytesFirstWire or
// PaintBytesFirstTextured: what the program keeps back beside each need
// holds no paint of them, util/memory_room.h). Part of StagedModelBytes.
uint64_t ShownBytes(const StagedCounts& counts);

// The bytes a model of those counts takes while it is staged and once the
// windows show it: every record at its size in lists reserved to their
// counts, with what its names and pictures hold apart and the allocator's
// header of each piece (HeapBytesPerPiece), and its share of the room the work
// frees as it goes (WithAllocatorShare, model/heap_bytes.h); and what the
// windows hold of it (ShownBytes).
uint64_t StagedModelBytes(const StagedCounts& counts);

// The same for a model read from a file of fileBytes, which the command
// holds while it reads the records (the room was read with it held) and
// lets go before the windows show them: what the windows take, in the room
// the file leaves, beyond it (an import).
uint64_t StagedModelBytesBeyondFile(const StagedCounts& counts, uint64_t fileBytes);

// Makes room in the model's lists for the staged records, and for their
// selection names past the model's counters (MakeRoomForPickNames, which
// may number the model's names again). Throws std::bad_alloc, before
// anything else changes, when there is no memory for them; once it has
// returned, AppendStagedModel cannot fail.
void ReserveForStagedModel(State& state, const StagedModel& staged);

// What taking an appended model back needs, noted before the append: the
// model's list sizes, counters and unsaved mark.
struct AppendUndo {
    size_t Meshes = 0;
    size_t Textures = 0;
    PickCounters Counters;
    int16_t Changed = 0;

    static AppendUndo Of(const State& state);
};

// The model as the undo noted it: its lists cut back to their sizes (what
// the append and the steps after it added goes), the counters and the mark
// as they were, and the bounds of what is left. Takes no memory.
void TakeAppendBack(State& state, const AppendUndo& undo);

// Appends the staged meshes with their names behind the model's own, then
// the staged textures behind the model's own. The staged records' selection
// names are numbered on from the model's counters, in their order, as if
// the reader had started there, and the counters raised past them. Makes
// the room first (ReserveForStagedModel), so it changes the model whole or
// not at all. staged is left empty.
AppendedRange AppendStagedModel(State& state, StagedModel&& staged);

// "open .KVZ": the staged meshes, names and textures in place of the
// model's own, the staged counters taken over. Cannot fail. staged is left
// empty.
void ReplaceByStagedModel(State& state, StagedModel&& staged);

// "new .KVZ": no meshes, names or textures, the pick counters at their
// start, the model's centre, bounds and size zero.
void ClearModel(State& state);

}  // namespace mirvak
