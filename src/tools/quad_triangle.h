// Fix > "Quad2Tri" and "Tri2Quad": quads split into triangle pairs and
// triangle pairs joined into quads, on every LOD of every mesh, whatever the
// selection, the meshes' visibility and the current LOD. Corners move as
// whole FaceVertex records; nothing is recomputed and nothing rounded.
#pragma once

#include "model/state.h"

namespace mirvak {

// Every quad (by the triangle rule) becomes, in place, the triangle
// (V0, V1, V3) holding the quad's record and right after it a complete copy
// of that record made the triangle (V1, V2, V3), with the next face pick name
// (FacePickCounter raised once per split, in walk order; when the names
// would run out, the faces' names are first numbered again,
// MakeRoomForPickNames). Corner 3 of each triangle is a copy of its corner
// 0. Returns whether the model has meshes.
bool SplitQuads(State& state);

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
// counters do not change. Returns whether the model has meshes.
bool MergeTrianglePairs(State& state);

}  // namespace mirvak
