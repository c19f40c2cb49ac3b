/*
 * Checks MarkMatchingPixels, which overwrites with kMarkColour each pixel whose colour lies within
 * a selected entry's tolerance on every channel, and returns how many pixels it marked. A one-row
 * ramp, where each pixel's red equals its x, lets the marked pixels be read back as a list of
 * reds. Each expectation is then an inclusive range. The cases cover the lower and upper bounds of
 * the tolerance band, the test on each channel, the union of several selected entries, the
 * selection flags, and claimed widths and heights that disagree with the grid or reach the int32
 * limits.
 */
#include <gtest/gtest.h>

#include "texture/mark_pixels.h"
#include "texture_test_util.h"

namespace mirvak {
namespace {

using texture_test::Colour;

// One row of pixels whose red runs 0..255 (green and blue fixed).
PixelGrid RedRamp(int g = 100, int b = 200) {
    PixelGrid grid;
    grid.Width = 256;
    grid.Height = 1;
    // Red equals x, so a marked pixel's position is also its red value, which MarkedReds reports.
    for (int r = 0; r < 256; ++r) grid.Colours.push_back(Colour(r, g, b));
    return grid;
}

// Reads row 0 only, so it suits the one-row ramps. A pixel counts as marked only when it holds
// kMarkColour exactly.
std::vector<int> MarkedReds(const PixelGrid& grid) {
    std::vector<int> reds;
    for (int x = 0; x < grid.Width; ++x)
        if (grid.At(x, 0) == kMarkColour) reds.push_back(x);
    return reds;
}

// Inclusive on both ends: Range(45, 55) holds 11 values. When from is greater than to, the vector
// is empty.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// One row of the tolerance table: the entry's red and tolerance, and the band of reds expected to
// be marked.
struct ToleranceCase {
    uint8_t red, tolerance;
    int from, to;  // the reds marked
};

class MarkTolerance : public ::testing::TestWithParam<ToleranceCase> {};

// The bounds do not wrap at 0 or 255 and include both ends.
TEST_P(MarkTolerance, MarksTheRedsWithinTolerance) {
    const ToleranceCase& c = GetParam();
    PixelGrid grid = RedRamp();
    // Green 100 and blue 200 equal RedRamp's defaults, so only the distance in red decides which
    // pixels match.
    const std::vector<TintEntry> entries{{255, c.tolerance, c.red, 100, 200}};
    // Width 256 and height 1 equal the grid's own, and the single true flag selects the only
    // entry.
    const int64_t marked = MarkMatchingPixels(grid, 256, 1, entries, {true});
    EXPECT_EQ(MarkedReds(grid), Range(c.from, c.to));
    // The count is the width of the band. Red 10 with tolerance 20 gives 0..30, which is 31
    // pixels, because the lower bound stops at 0 instead of wrapping round.
    EXPECT_EQ(marked, c.to - c.from + 1);
}

// {128, 1} marks 127..129, so a distance equal to the tolerance still matches. {0, 255} and {255,
// 255} each cover the whole ramp.
INSTANTIATE_TEST_SUITE_P(MarkMatchingPixels, MarkTolerance,
                         ::testing::Values(ToleranceCase{77, 0, 77, 77}, ToleranceCase{10, 20, 0, 30},
                                           ToleranceCase{250, 20, 230, 255}, ToleranceCase{0, 255, 0, 255},
                                           ToleranceCase{255, 255, 0, 255}, ToleranceCase{128, 1, 127, 129}));

TEST(MarkMatchingPixels, EveryChannelMustMatch) {
    PixelGrid grid = RedRamp(100, 200);
    // Green off by 6 with tolerance 5: nothing; blue off by 5: marked.
    MarkMatchingPixels(grid, 256, 1, {{0, 5, 50, 106, 200}}, {true});
    EXPECT_TRUE(MarkedReds(grid).empty());
    // The first call marked nothing, so the grid is still the plain ramp here. Blue 205 is exactly
    // 5 away and still matches, and red 50 ± 5 gives 45..55.
    MarkMatchingPixels(grid, 256, 1, {{0, 5, 50, 100, 205}}, {true});
    EXPECT_EQ(MarkedReds(grid), Range(45, 55));
}

TEST(MarkMatchingPixels, SelectedEntriesMarkTheUnionOfTheirPixels) {
    // Entry 0 covers reds 10..30, entry 1 covers 190..210 and entry 2 covers 20..25. Entry 2's
    // band lies inside entry 0's, so it adds no pixels of its own.
    const std::vector<TintEntry> entries{{0, 10, 20, 100, 200}, {0, 10, 200, 100, 200}, {0, 5, 25, 100, 200}};
    PixelGrid grid = RedRamp();
    MarkMatchingPixels(grid, 256, 1, entries, {true, false, true});
    EXPECT_EQ(MarkedReds(grid), Range(10, 30));

    PixelGrid all = RedRamp();
    MarkMatchingPixels(all, 256, 1, entries, {true, true, true});
    std::vector<int> expected = Range(10, 30);
    const std::vector<int> second = Range(190, 210);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(MarkedReds(all), expected);

    // The order of the entries makes no difference.
    PixelGrid reversed = RedRamp();
    MarkMatchingPixels(reversed, 256, 1, {entries[2], entries[1], entries[0]}, {true, true, true});
    // Comparing whole colour arrays also checks that the unmarked pixels come out the same in both
    // orders.
    EXPECT_EQ(reversed.Colours, all.Colours);
}

TEST(MarkMatchingPixels, NothingSelectedMarksNothing) {
    // The first entry's tolerance of 255 would match every pixel, so any mark here would show a
    // flag wrongly taken as selected.
    const std::vector<TintEntry> entries{{0, 255, 0, 0, 0}, {0, 255, 9, 9, 9}};
    for (const std::vector<bool>& selected : {std::vector<bool>{}, std::vector<bool>{false, false}}) {
        PixelGrid grid = RedRamp();
        EXPECT_EQ(MarkMatchingPixels(grid, 256, 1, entries, selected), 0);
        EXPECT_TRUE(MarkedReds(grid).empty());
    }
    // Flags past the last entry select nothing.
    PixelGrid grid = RedRamp();
    EXPECT_EQ(MarkMatchingPixels(grid, 256, 1, {}, {true, true}), 0);
}

// The size comes from a file header and is not trusted.
struct SizeCase {
    int32_t width, height;
    int64_t marked;
};

class MarkHeaderSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MarkHeaderSize, StaysWithinTheGridAndTheClaimedSize) {
    const SizeCase& c = GetParam();
    PixelGrid grid;
    grid.Width = 4;
    grid.Height = 3;
    // Every pixel equals the entry's colour (tolerance 0), so only the claimed size limits which
    // pixels are marked.
    grid.Colours.assign(12, Colour(1, 2, 3));
    const int64_t marked = MarkMatchingPixels(grid, c.width, c.height, {{0, 0, 1, 2, 3}}, {true});
    // A pixel is expected to be marked exactly when it lies inside both the 4 x 3 grid and the
    // claimed rectangle.
    EXPECT_EQ(marked, c.marked);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(grid.At(x, y) == kMarkColour, x < c.width && y < c.height) << x << "," << y;
}

// {100000, 2} is held to the grid's 4 columns and the claimed 2 rows, so 8 pixels. {INT32_MAX,
// INT32_MAX} covers all 12. A zero or negative side, INT32_MIN included, marks nothing.
INSTANTIATE_TEST_SUITE_P(MarkMatchingPixels, MarkHeaderSize,
                         ::testing::Values(SizeCase{4, 3, 12}, SizeCase{2, 1, 2}, SizeCase{0, 3, 0}, SizeCase{4, -3, 0},
                                           SizeCase{-2147483647 - 1, 5, 0}, SizeCase{2147483647, 2147483647, 12},
                                           SizeCase{100000, 2, 8}));

TEST(MarkMatchingPixels, AGridShorterThanItsSizeIsLeftAlone) {
    PixelGrid grid;
    grid.Width = 10;
    grid.Height = 10;
    // Only five colours for a claimed 10 x 10. With tolerance 255 any pixel would match, so the
    // result of 0 shows that the short grid is left whole.
    grid.Colours.assign(5, 0);
    EXPECT_EQ(MarkMatchingPixels(grid, 10, 10, {{0, 255, 0, 0, 0}}, {true}), 0);
}

}  // namespace
}  // namespace mirvak
