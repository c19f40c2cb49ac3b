// Texture-coordinate and software-vector edits of the geometry window's
// texture sub-panel, on the faces the caller hands over: the selected faces
// of the meshes selected at the current LOD, in the selection walk's order.
//
// Each edit checks everything before it writes anything: a refused edit
// leaves every face as it was and gives the reason, a sentence for the user.
// Rounding, refreshers, the scene rebuild and ModelChanged are the caller's
// post-edit steps.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"
#include "util/refusal.h"

namespace mirvak {

// The faces an edit acts on. Corners are slots 0 to 3 of each face.
using FaceList = std::span<Face* const>;

// The faces of the selection walk at LOD lod, in walk order: what the
// handlers hand to the edits below.
std::vector<Face*> SelectedFaceList(State& state, int32_t lod);

struct MappingOutcome {
    RefusalText Refusal;  // empty when the edit was made (util/refusal.h)
    bool Done() const { return Refusal.empty(); }
};

enum class CoordinateAxis { U, V };

// U or V of corner `corner` of face `face` of LOD `lod` of mesh `mesh`, as
// stored; nullopt when there is no such corner.
std::optional<float> CornerCoordinate(const State& state, int32_t lod, int32_t mesh, int32_t face, int32_t corner,
                                      CoordinateAxis axis);

// The U or V box applied with text: every selected corner (FaceVertex.Selected
// -1) among corners 0 to 2 of a triangle and 0 to 3 of a quad moves by the
// typed value minus reference, the reference corner's coordinate read before
// the edit: new = (typed - reference) + old in Double, stored as the nearest
// Single; a triangle's corner 3 then takes corner 0's new value when corner 0
// moved. Refused when the text is no number or a new value does not fit a
// Single.
MappingOutcome ApplyCoordinateBox(FaceList faces, CoordinateAxis axis, std::string_view text, float reference);

// The same move by a known offset: a box holding exactly the text its
// refresher wrote moves its corners by 0.
MappingOutcome MoveSelectedCoordinates(FaceList faces, CoordinateAxis axis, double offset);

// The six software-vector boxes.
enum class SoftwareVectorBox { X1, Y1, Z1, X2, Y2, Z2 };

// Every face's component takes the typed value as a Single. Refused when the
// text is no number a Single holds.
MappingOutcome ApplySoftwareVectorBox(FaceList faces, SoftwareVectorBox box, std::string_view text);

// The six texture-coordinate buttons, with the corners each changes:
//   HorizontalFlip       U := 1 - U           corners 0 to 3
//   VerticalFlip         V := 1 - V           corners 0 to 3
//   ClockwiseTurn        (U, V) := (1 - V, U) corners 0 to 2 of a triangle, 0 to 3 of a quad
//   CounterclockwiseTurn (U, V) := (V, 1 - U) likewise
//   Magnify              U, V := U / 2, V / 2 corners 0 to 3
//   Multiply             U, V := 2 U, 2 V     corners 0 to 3
// in Single arithmetic, nothing clamped. Multiply is refused when a doubled
// coordinate would not fit a Single.
enum class CoordinateTool { HorizontalFlip, VerticalFlip, ClockwiseTurn, CounterclockwiseTurn, Magnify, Multiply };
MappingOutcome ApplyCoordinateTool(FaceList faces, CoordinateTool tool);

// The three stitch buttons and the model axes they project on (U axis, V
// axis): TopBottom X and Y, Side Y and Z, FrontBack X and Z.
enum class StitchPlane { TopBottom, Side, FrontBack };

// Lays one texture across the faces: over the union of their stored boxes
// (Face.BoundsMin and BoundsMax as the last bounds pass left them) on the two
// axes, every corner 0 to 3 of every face gets U = (maxA - a) / (maxA - minA)
// and V = (b - minB) / (maxB - minB), in Single arithmetic. No faces: nothing
// to do. Refused, with the axis named, when the boxes have no extent on
// either axis, and when a result would not be a finite Single.
MappingOutcome Stitch(FaceList faces, StitchPlane plane);

}  // namespace mirvak
