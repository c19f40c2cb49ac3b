// The bounds pass: the box and centre of every face and every level of
// detail, the model's box, centre and size, and the view values fitted to
// the model (ViewHalfExtent, NormalLength). The camera and the scene rebuild
// that follow the pass belong to the view controller (CXXX::UpdateBounds),
// which hands the planes and the window below to the camera.
#pragma once

#include "model/state.h"

namespace mirvak {

// What the pass fits the camera to: the point the camera turns about and
// centres its window on (Centre), near and far planes about it, and the
// square window (-HalfExtent, HalfExtent, -HalfExtent, HalfExtent) about it.
//
// A model whose box holds the origin is fitted about the origin, a model
// away from it about its box's centre, as a pan to it would show it: either
// way the window is -L..L, L being the largest component of ModelSize, so
// the model spans at least a quarter of the view and is seen whole from the
// start orientation (turned about its centre, from every side). Near and far
// are -2 L and 2 L, further only where a corner of the box lies further than
// 2 L from the centre (a centre the view kept while the model moved away).
struct BoundsFit {
    double Near = 0;
    double Far = 0;
    double HalfExtent = 0;
    Vector3 Centre;
};

// Recomputes Face.BoundsMin/BoundsMax/Center of every face, the same of every
// LOD (hidden meshes and low LODs included), ModelBoundsMin, ModelBoundsMax,
// ModelCenter, ModelSize, and sets ViewHalfExtent to L and NormalLength to
// L / 16. Extremum trackers start at -999999 (minimum) and 999999 (maximum)
// and a tracker still holding its start value takes the next candidate
// whatever it is; a tracker that takes nothing leaves its field as it was.
BoundsFit UpdateModelBounds(State& state);
// The same pass with the camera fitted about a centre the view keeps (an
// edit that keeps the user's view): the planes reach every corner of the box
// from there.
BoundsFit UpdateModelBounds(State& state, const Vector3& keptCentre);
// The fit UpdateModelBounds(state) returned, from the model's box and
// ViewHalfExtent as that pass left them, without measuring again.
BoundsFit MeasuredModelFit(const State& state);

}  // namespace mirvak
