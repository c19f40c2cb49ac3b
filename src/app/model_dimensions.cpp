#include "app/model_dimensions.h"

#include <cmath>

#include "model/value_text.h"

namespace mirvak {

namespace {

// Rounds to 2 decimals, halves to the even neighbour (nearbyint in the
// default rounding mode).
double RoundTo2(double value) { return std::nearbyint(value * 100.0) / 100.0; }

}  // namespace

double UnitsToMetres(float size) { return static_cast<double>(size) / 20.51282 / 2; }

std::string DimensionFigure(double v) {
    if (v >= 1000) return FormatValue(RoundTo2(v / 1000)) + " kilometers";
    return FormatValue(RoundTo2(v)) + " meters";
}

std::string ModelDimensionsText(const Vector3& modelSize) {
    return "Width: " + DimensionFigure(UnitsToMetres(modelSize.X)) +
           "\nLength: " + DimensionFigure(UnitsToMetres(modelSize.Y)) +
           "\nHeight: " + DimensionFigure(UnitsToMetres(modelSize.Z));
}

}  // namespace mirvak
