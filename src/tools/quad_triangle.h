// Fix > "Quad2Tri" and "Tri2Quad": quads split into triangle pairs and
// triangle pairs joined into quads, on every LOD of every mesh, whatever the
// selection, the meshes' visibility and the current LOD. Corners move as
// whole FaceVertex records; nothing is recomputed and nothing rounded.
//
// Each changes the model whole or not at all. What it will take is counted
// first, and refused (ToolMemoryRefusal, tools/tool_result.h) when it is
// more than the process can get. The split makes each LOD's new list as it
// goes and, when an allocation fails on the way, takes the LODs split so
// far back; the merge makes its lookup lists once, for the largest LOD,
// before it merges any, and then takes no memory. Either way a failure
// leaves the model as it was.
#pragma once

#include <cstdint>

#include "model/state.h"
#include "tools/tool_result.h"

namespace mirvak {

// Every quad (by the triangle rule) becomes, in place, the triangle
// (V0, V1, V3) holding the quad's record and right after it a complete copy
// of that record made the triangle (V1, V2, V3), with the next face pick name
// (FacePickCounter raised once per split, in walk order; when the names
// would run out, the faces' names are first numbered again,
// MakeRoomForPickNames). Corner 3 of each triangle is a copy of its corner
// 0. Changed when the model has meshes.
ToolResult SplitQuads(State& state);

// The bytes SplitQuads takes beside the model at its peak: the new face
// lists of the LODs with quads, each while the old one it replaces is still
// held, with the copies of the texture names the second triangles hold
// apart; and what the view takes beyond the lists it replaces to draw the
// split meshes anew (RedrawBytes).
uint64_t SplitQuadsBytes(const State& state);

// For each triangle a of a LOD in face order, the first later triangle b on
// the list (as earlier merges left it) that qualifies is merged into a and
// removed from the list. b qualifies when exactly two of the nine
// comparisons of a corner of b with a corner of a find equal positions and
// those two name two different corners of a and two different corners of b,
// the four texture names are equal slot by slot (case-sensitive), and each
// component of a's unit normal lies within b's +-0.1 (bounds formed in Double
// and held as Singles, both ends inside). a becomes the quad (a's free
// corner s, a's corner after s, b's free corner t, b's corner after t) and
// keeps its own record otherwise; it takes part in no further merge. Pick
// counters do not change. Changed when the model has meshes.
ToolResult MergeTrianglePairs(State& state);

// The bytes MergeTrianglePairs takes beside the model while it works: the
// edge lookup lists, made for the largest LOD; and what the view takes to
// draw anew the meshes with triangles (RedrawBytes: no more faces).
uint64_t MergeTrianglePairsBytes(const State& state);

}  // namespace mirvak
