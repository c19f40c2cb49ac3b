// Fix > "Vertex Order" and "Coincident Vertices": corner-order repairs of
// every face of every LOD of every mesh, whatever the selection, the meshes'
// visibility and the current LOD. Each returns whether the model has meshes.
#pragma once

#include "model/state.h"

namespace mirvak {

// Reverses each face's winding: a quad A, B, C, D becomes D, C, B, A; a
// triangle A, B, C becomes C, B, A with corner 3 taking the new corner 0's
// values. Only Position, U and V move; each slot keeps its PickName,
// Selected and Normal, and the face record (Normal included) is untouched.
bool ReverseVertexOrder(State& state);

// A quad with two neighbouring corners at one position becomes a triangle,
// the first case that applies: corners 0 and 1 equal (1 := 2, 2 := 3),
// corners 1 and 2 equal (2 := 3), corners 2 and 3 equal; then corner 3's
// Position := corner 0's (slot 3 keeps the rest of its record). Corners move
// as whole records.
bool CollapseCoincidentVertices(State& state);

}  // namespace mirvak
