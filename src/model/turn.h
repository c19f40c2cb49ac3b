// One step of a turn about one axis through the origin: the step every turn
// of the program is made of (the mesh and face rotation boxes, the turn of
// the engine-glow directions).
//
// The angle in radians is degrees x (3.141592 / 180), the quotient formed
// first, with its sine and cosine in Double. A step changes the two
// components of the vector off its axis, both from the values the vector
// holds before the step, each formed in Double from the Single components:
//   X: Y := Y cos - Z sin, Z := Y sin + Z cos
//   Y: X := X cos + Z sin, Z := Z cos - X sin
//   Z: X := X cos + Y sin, Y := Y cos - X sin (the opposite way to X and Y)
// How a new value is stored (and checked against the Single range) is the
// caller's: a turn of several steps stores Singles between its steps.
#pragma once

#include <cmath>

#include "model/axis.h"
#include "model/records.h"

namespace mirvak {

inline constexpr double kDegreesToRadians = 3.141592 / 180;

struct TurnAngle {
    double Sin = 0;
    double Cos = 1;
};

inline TurnAngle TurnAngleOf(double degrees) {
    const double angle = degrees * kDegreesToRadians;
    return {std::sin(angle), std::cos(angle)};
}

// Turns v about the axis by the angle: store(float& field, double value) is
// called once for each of the two components the step changes, after both
// new values are formed.
template <class Store>
void TurnStep(Vector3& v, Axis axis, const TurnAngle& angle, Store&& store) {
    // Each axis turns a pair (p, q) to (p cos - q sin, p sin + q cos); the
    // pair of Z is (Y, X), which turns it the opposite way.
    float& p = axis == Axis::X ? v.Y : axis == Axis::Y ? v.Z : v.Y;
    float& q = axis == Axis::X ? v.Z : v.X;
    const double pOld = p;
    const double qOld = q;
    const double pNew = pOld * angle.Cos - qOld * angle.Sin;
    const double qNew = pOld * angle.Sin + qOld * angle.Cos;
    store(p, pNew);
    store(q, qNew);
}

}  // namespace mirvak
