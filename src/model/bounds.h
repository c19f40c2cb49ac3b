// The bounds pass: the box and centre of every face and every level of
// detail, the model's box, centre and size, and the view values fitted to
// the model (ViewHalfExtent, NormalLength). The camera and the scene rebuild
// that follow the pass belong to the view controller (CXXX::UpdateBounds),
// which hands the planes and the window below to the camera.
#pragma once

#include "model/state.h"

namespace mirvak {

// What the pass fits the camera to: near -2 L, far 2 L and the square window
// (-HalfExtent, HalfExtent, -HalfExtent, HalfExtent), L being the largest
// component of ModelSize.
struct BoundsFit {
    double Near = 0;
    double Far = 0;
    double HalfExtent = 0;
};

// Recomputes Face.BoundsMin/BoundsMax/Center of every face, the same of every
// LOD (hidden meshes and low LODs included), ModelBoundsMin, ModelBoundsMax,
// ModelCenter, ModelSize, and sets ViewHalfExtent to L and NormalLength to
// L / 16. Extremum trackers start at -999999 (minimum) and 999999 (maximum)
// and a tracker still holding its start value takes the next candidate
// whatever it is; a tracker that takes nothing leaves its field as it was.
BoundsFit UpdateModelBounds(State& state);

}  // namespace mirvak
