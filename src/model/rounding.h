// The rounding pass: every floating-point value of the model's geometry to
// four decimals, ties to even, after value edits, loads and calculations.
#pragma once

#include <vector>

#include "model/records.h"

namespace mirvak {

// One Single: widened to double, times 10000, rounded half to even on the
// exact widened value, divided by 10000 and stored back as the nearest float.
// NaN and infinities come back unchanged.
float RoundToFourDecimals(float value);

// Rounds, for every mesh: its hitzone and transformation vectors; each LOD's
// centre, bounds and LOD distance; each face's centre, bounds, normal and
// software vectors; all four corners' position, normal, U and V (triangles
// too); the hardpoint positions; the engine glows' position, size and
// directions. Textures, integers and colours are not touched.
void RoundModel(std::vector<Mesh>& meshes);

// The pass over one record: a hardpoint's position; a glow's position,
// size and directions. For the edits that write one record from values no
// pass has seen (twice a box's extent, a centre after a bounds pass) and run
// no pass over the model: the record then holds what a save and an open
// give back.
void RoundHardpoint(Hardpoint& hardpoint);
void RoundEngineGlow(EngineGlow& glow);

}  // namespace mirvak
