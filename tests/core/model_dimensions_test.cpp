/*
 * Checks the dimensions message: model units become metres, and DimensionFigure writes at most two
 * decimals with trailing zeros dropped, switching to kilometres from 1000 metres.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "app/model_dimensions.h"

namespace mirvak {
namespace {

TEST(ModelDimensions, FiguresFromModelUnits) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0 meters"},          {100.0f, "2.44 meters"}, {50000.0f, "1.22 kilometers"},
        {82051.28f, "2 kilometers"}, {41.02564f, "1 meters"}, {1.0f, "0.02 meters"},
    };
    // The cases put 41.02564 units at one metre, so 100 units give 2.44 meters.
    for (const auto& [size, text] : cases) EXPECT_EQ(DimensionFigure(UnitsToMetres(size)), text) << size;
}

TEST(ModelDimensions, FiguresAtTheKilometreEdgeAndHalves) {
    // The unit is chosen before rounding: 999.996 stays in metres and rounds to 1000 meters.
    const std::pair<double, const char*> cases[] = {
        {1000.0, "1 kilometers"},    {999.996, "1000 meters"}, {999.994, "999.99 meters"},
        {1005.0, "1 kilometers"},                             // 1.005 is just below the half in binary
        {1250.0, "1.25 kilometers"}, {0.125, "0.12 meters"},  // exact half: to the even neighbour
        {0.375, "0.38 meters"},      {12.5, "12.5 meters"},    {123456.0, "123.46 kilometers"},
    };
    for (const auto& [metres, text] : cases) EXPECT_EQ(DimensionFigure(metres), text) << metres;
}

TEST(ModelDimensions, MessageTextUnderAGermanLocale) {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The German locale's decimal mark is a comma, yet every figure must still show a point.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(ModelDimensionsText(Vector3{100.0f, 50000.0f, 0.0f}),
              "Width: 2.44 meters\nLength: 1.22 kilometers\nHeight: 0 meters");
    EXPECT_EQ(ModelDimensionsText(Vector3{}), "Width: 0 meters\nLength: 0 meters\nHeight: 0 meters");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace mirvak
