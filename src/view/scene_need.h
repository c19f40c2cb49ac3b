// What a build of the view's scene takes beyond what the view holds, counted
// before anything changes: the estimate with which every change of what the
// view shows (the render mode, the selection level, the LOD and normals
// buttons, a zoom across a LOD distance, a selection, the Options menu's
// colours and drawing options) asks util/memory_room.h for room, as the
// commands that change the model do (model/staged_model.h: ShownBytes,
// RedrawBytes).
//
// The view keeps each mesh's lists between builds (view/gui/scene_lists.h):
// a build compiles only the lists it needs that are not kept, and lets go of
// the kept lists of its render mode that it does not call before it compiles
// them. What it lets go of is no room for what it compiles: the software
// driver keeps the vertices of its lists in buffers it shares among lists
// and hands a buffer back only after its last list is gone, later, so that
// on a model of 1,000,000 faces Face from the mesh level grew the heap by
// the whole of the face level's lists (50 MB) though it let go of the mesh
// level's (100 MB). They are gone by the build's end, though: the first
// frame after it may take their place (SceneCounts::LetGoBytes; Low Level
// at the face level of the generated model of 100,000 faces, named 24 MB
// and 51 MB as wire and textured before, 12.6 and 34.6 MB since, took 2.0
// and 2.5 MB with its frame). The view names the lists a build would compile
// (CXXX::SceneNeed); what they hold is counted here:
//  - a list of a mesh's faces in one pass: each face drawn (none for a mesh
//    beyond its LOD distance or hidden), as runs of triangles, drawn
//    textured with a change of texture where a face names another texture
//    than the face before it;
//  - a list of a selected mesh's marks: at the face level a centre point for
//    each face (as wire) and its normal line (normals shown), at the vertex
//    level a point for each corner of a selected face and its normal line;
//    the build gathers a list's marks before it compiles them, and lets the
//    gathered marks go before the next list.
// What each list holds and what the paint takes are the rows of the table
// the commands' estimates read too (model/view_lists.h). The first paint of
// the new scene takes the graphics driver's working memory for a frame,
// counted as what that frame draws, every list the scene calls, kept or
// compiled (SceneCounts::Paint, FrameBytes), whatever the frame before
// drew: the paint waits for a software driver so that a frame holds one
// batch of what the driver sorts at most (view/gui/scene_lists.h), the
// driver lets each go once drawn, and the room is read with the heap's
// free memory given back to the system (AvailableMemory,
// util/memory_room.h), the lists a scene shown before let go among it. So
// one scene is counted alike whichever change asks for it, and a change
// back to a scene shown before is counted against a room that holds what
// that scene let go. Each estimate is never below what the build and that
// paint take (tests/core/memory_estimate_test.cpp,
// tests/gui/view_lists_memory_test.cpp, bench/gui/bench_command_memory.cpp,
// BM_ViewChangeMemory).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/paint_counts.h"
#include "model/records.h"
#include "model/state.h"

namespace mirvak {

// What of the state says what the view shows: what the display toolbar's
// buttons and the zoom set, and the colours of the Options menu, which the
// keys of the kept lists hold. A change of them is counted before it is made
// by putting them in the state for the count alone. (The drawing options,
// "All Faces", "Front Faces" and "Antialiasing", are set by list 3 alone,
// read afresh at each build: no kept list depends on them.)
struct ViewModes {
    RenderModeValue RenderMode;
    SelectionLevelValue SelectionLevel;
    CurrentLODValue CurrentLOD;
    NormalsModeValue NormalsMode;
    GeometryPanelValue GeometryPanel;
    double ViewHalfExtent = 0;
    std::array<ColorTriple, kColorCount> Colors{};

    static ViewModes Of(const State& state);
    void SetIn(State& state) const;
    bool operator==(const ViewModes&) const = default;
};

// The lists a build compiles and lets go of, as the view names them.
struct SceneCounts {
    int64_t Lists = 0;              // compiled
    int64_t WireFaces = 0;          // faces drawn into lists as wire
    int64_t TexturedFaces = 0;      // faces drawn into lists textured, in each pass
    int64_t TextureChanges = 0;     // changes of texture in those lists
    int64_t MarkVertices = 0;       // points and line ends of the marks compiled
    int64_t MostMarkVertices = 0;   // of those, the most of one list: gathered at once
    int64_t PlainMarkVertices = 0;  // of those, the ones whose list keeps no colour of theirs
    // What the kept lists of meshes a move redraws hold, where the list of
    // the same faces moved replaces each in pieces of the same sizes: the
    // one case where the driver gives the new list the memory the old one
    // let go of (SceneLists' Bytes of each).
    uint64_t ReplacedBytes = 0;
    // What the kept lists the build lets go of (of no mesh's key) hold.
    // No room for the lists it compiles (above), but gone by the first
    // frame after it, whose working memory may take their place.
    uint64_t LetGoBytes = 0;
    // What the first paint of the scene the change shows draws: every list
    // the scene calls, kept or compiled (PaintOf).
    PaintCounts Paint;
};

// What the paint of lists of those counts draws (counts of every list a
// scene calls).
PaintCounts PaintOf(const SceneCounts& counts);

// Counts a list of faces, a pass of one mesh: drawn (the mesh is visible and
// the view within its LOD distance) and textured or as wire.
void CountFaceList(SceneCounts& counts, const std::vector<Face>& faces, bool drawn, bool textured);

// Counts the marks of a selected mesh of faces at the face level (or the
// vertex level), as wire or textured, with the normals shown or not.
void CountMarkList(SceneCounts& counts, const std::vector<Face>& faces, bool faceLevel, bool textured, bool normals);

// What the lists of those counts hold once compiled.
uint64_t SceneListBytes(const SceneCounts& counts);

// What a build of those counts takes beyond what the view holds: the lists
// it compiles, whatever it lets go of (but the lists a move replaces,
// ReplacedBytes), with what it gathers at once and its own records, and
// what the allocator keeps beside them (WithAllocatorShare); and the
// working memory of the first frame of the scene, one batch of the paint at
// most (FrameBytes), less what of the lists let go of (LetGoBytes) the
// lists compiled could not have taken. (The driver's programs for a kind of
// drawing new to the view's context the view counts beside it,
// CXXX::ProgramNeed.)
uint64_t SceneBuildBytes(const SceneCounts& counts);

// What list 3's own drawing takes of the driver with tool in front (the
// engine glow window's overlay, by the glows that draw cones; the other
// overlays are within the reserve, kMemoryReserve): counted beside a build
// of the scene that brings it into the view (CXXX::OverlayNeed).
uint64_t OverlayListBytes(const State& state, const ToolWindowValue& tool);
// What list 3 compiled anew with more cones than it holds takes beyond
// them, by every glow it draws (GlowOverlayRecompileBytesPerGlow): counted
// with the cones a glow added draws (CXXX::OverlayNeed).
uint64_t OverlayRecompileBytes(const State& state, const ToolWindowValue& tool);

// What a change of the glows (their places, sizes, turns, colours) takes of
// the view where the engine glow window's overlay draws their cones: list 3
// compiled anew with them in place of the old (OverlayRecompileBytes), and
// the first frame after it, as much as the frame before sorted
// (sortedBefore) with the cones' at least, one batch at most (FrameBytes).
// None where no glow draws cones. Measured in the memory walk's model
// (30,000 faces, 150 glows): a height box's PageUp took 19.2 MB the first
// time, 7 to 9 MB each time after; counted 20.4 MB. On the generated model
// of 100,000 faces as wire (bench/gui/bench_command_memory.cpp,
// BM_GlowOverlayMemory, a PageUp after the first, its free memory given
// back first) with 10, 150 and 300 glows it took 22.9 to 23.1 MB whatever
// the glows, and kept 15.4 to 15.7 MB of it, counted 17.0, 20.5 and 24.2 MB:
// the first frame after the change, which takes its batch anew, is most of
// it, whatever the cones it draws anew, and the rest within the reserve
// (kMemoryReserve).
uint64_t OverlayRedrawBytes(const State& state, const ToolWindowValue& tool, uint64_t sortedBefore);

// The most a build of the scene of state with modes can take, counted
// without a walk of the faces: every list of every mesh at the LOD compiled
// and none let go, every face drawn and changing texture, the marks of every
// mesh, and the paint of all of them. A room of more than that needs no count (a click on a large model
// costs no walk of its faces then).
uint64_t SceneBuildBytesAtMost(const State& state, const ViewModes& modes);

}  // namespace mirvak
