// The three axes of the model and a vector's component on each: what every
// box of an X, Y or Z value, every turn step and every projection on a
// plane names its axis by.
#pragma once

#include "model/records.h"

namespace mirvak {

enum class Axis { X = 0, Y = 1, Z = 2 };

inline constexpr bool IsAxis(Axis axis) { return axis == Axis::X || axis == Axis::Y || axis == Axis::Z; }

// The component of v on the axis; axis must be X, Y or Z.
inline float& ComponentOf(Vector3& v, Axis axis) { return axis == Axis::X ? v.X : axis == Axis::Y ? v.Y : v.Z; }
inline float ComponentOf(const Vector3& v, Axis axis) { return axis == Axis::X ? v.X : axis == Axis::Y ? v.Y : v.Z; }

}  // namespace mirvak
