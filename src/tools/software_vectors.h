// Calculate > "Software Vectors (resolution)" and "Software Vectors
// (compatibility)", and the line meeting search the second one uses. Both
// work on every face of every LOD of every mesh, whatever the selection, the
// meshes' visibility and the current LOD, and return whether the model has
// meshes.
#pragma once

#include "model/state.h"

namespace mirvak {

// Both software vectors of every face := (0, 0, 0).
bool ClearSoftwareVectors(State& state);

// The point where two lines meet, each given by two of its points and taken
// as unbounded, found one axis at a time by bisection with halving steps in
// Single arithmetic: the lines are stretched 1999-fold about their
// midpoints; a point slides along one line until the lead coordinate
// matches the other line's point, then both slide in lock-step until each
// further coordinate matches. Returns the point reached on line 1. For lines
// that cross it is the crossing point to Single precision; lines that pass
// each other give the point of line 1 where their projections on the plane
// of the lead and the last aligned axis cross. The search is bounded, and
// differs from an unbounded one only where that one would never end or
// would walk the points along by their last digit: a run of steps ends when
// a step does not bring the two coordinates closer, the search ends when a
// whole cycle brought nothing closer, when a coordinate is not a number, or
// after a fixed number of cycles and steps, and a lock-step alignment that
// can never close moves nothing. It returns the point reached.
Vector3 FindLineMeeting(const Vector3& line1Start, const Vector3& line1End, const Vector3& line2Start,
                        const Vector3& line2End);

// SoftwareVector1 of every face := M2 - M1, where, on the plane of corners 0,
// 1 and 2 with U and V taken as linear, M1 is where V = 0 meets U = 1 and M2
// where V = 0 meets U = 0 (FindLineMeeting of the V0 line with the U1 and
// the U0 line). Each line runs through the points where the lines through
// the face's edges reach its value. A face on which one of the three lines
// cannot be drawn (its three corners share one value of that coordinate,
// other than the line's), or whose vector would not be a finite Single
// (corners so far apart that the search leaves the Single range), keeps its
// SoftwareVector1. SoftwareVector2 and
// everything else stay.
bool CalculateSoftwareVector1(State& state);

}  // namespace mirvak
