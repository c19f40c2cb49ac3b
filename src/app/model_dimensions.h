// The text of Info > "Model Dimensions": the model's size in metres or
// kilometres, from ModelSize as the last bounds pass left it.
#pragma once

#include <string>

#include "model/records.h"

namespace mirvak {

inline constexpr const char* kModelDimensionsTitle = "Model Dimensions";

// The figure of v metres: from 1000 on v / 1000 rounded to 2 decimals and
// " kilometers", otherwise v rounded to 2 decimals and " meters". Halves
// round to even; the rounded value becomes text through FormatValue.
std::string DimensionFigure(double metres);

// A model size in units as metres: size / 20.51282 / 2 in double precision.
double UnitsToMetres(float size);

// "Width: " X, "Length: " Y, "Height: " Z, the lines joined by a single line
// feed (no carriage return, none after the last line).
std::string ModelDimensionsText(const Vector3& modelSize);

}  // namespace mirvak
