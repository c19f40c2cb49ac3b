// Calculate > "Software Vectors (resolution)" and "Software Vectors
// (compatibility)", and the lines and the line meeting search the second one
// uses. Both work on every face of every LOD of every mesh, whatever the
// selection, the meshes' visibility and the current LOD, and return whether
// the model has meshes.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/state.h"

namespace mirvak {

// Both software vectors of every face := (0, 0, 0).
bool ClearSoftwareVectors(State& state);

// Two lines, each given by two of its points and taken as unbounded.
struct LinePair {
    Vector3 Start1, End1;  // line 1
    Vector3 Start2, End2;  // line 2
};

// The point where the two lines of each pair meet, into points (as many as
// pairs). Each is found one axis at a time by bisection with halving steps
// in Single arithmetic: the lines are stretched 1999-fold about their
// midpoints; a point slides along one line until the lead coordinate
// matches the other line's point, then both slide in lock-step until each
// further coordinate matches. The point is the one reached on line 1. For
// lines that cross it is the crossing point to Single precision; lines that
// pass each other give the point of line 1 where their projections on the
// plane of the lead and the last aligned axis cross. The search is bounded,
// and differs from an unbounded one only where that one would never end or
// would walk the points along by their last digit: a run of steps ends when
// a step does not bring the two coordinates closer, the search ends when a
// whole cycle brought nothing closer, when a coordinate is not a number, or
// after a fixed number of cycles and steps, and a lock-step alignment that
// can never close moves nothing. The pairs are searched two at a time side
// by side, which changes no point.
void FindLineMeetings(std::span<const LinePair> pairs, std::span<Vector3> points);

// The lines whose meetings give the face's first software vector, on the
// plane of corners 0, 1 and 2 with U and V taken as linear: the V = 0 line
// with the U = 1 line (meeting at M1) and with the U = 0 line (M2). Each
// line runs through the points where the lines through the face's edges
// reach its value. None when one of the three lines cannot be drawn (the
// three corners share one value of that coordinate, other than the
// line's).
std::optional<std::array<LinePair, 2>> SoftwareVector1Lines(const Face& face);

// SoftwareVector1 of every face := M2 - M1 (SoftwareVector1Lines,
// FindLineMeetings). A face without those lines, or whose vector would not
// be a finite Single (corners so far apart that the search leaves the
// Single range), keeps its SoftwareVector1. SoftwareVector2 and everything
// else stay.
bool CalculateSoftwareVector1(State& state);

}  // namespace mirvak
