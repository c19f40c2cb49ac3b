// Marking the pixels of a texture viewer that the selected colour entries of
// a texture page match: the pure part, on a grid of colour values. The
// texture pages' viewers run it on what they show.
#pragma once

#include <cstdint>
#include <vector>

#include "model/records.h"

namespace mirvak {

// RGB(255, 0, 255) as a colour value (red in bits 0-7, green in 8-15, blue
// in 16-23).
inline constexpr int32_t kMarkColour = 0xFF00FF;

// A viewer's pixels as it shows them: colour values, row by row from the
// top, Width x Height of them.
struct PixelGrid {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<int32_t> Colours;

    int32_t At(int32_t x, int32_t y) const {
        return Colours[static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

// Paints kMarkColour on every pixel (x, y) with x below bitmapWidth and y
// below bitmapHeight whose red, green and blue each lie within Tolerance of
// a selected entry's (both ends included, no wrap-around at 0 or 255).
// entrySelected[k] tells whether entry k is selected; entries past its end
// are not. The bitmap's size comes from its file header and is not trusted:
// pixels outside the grid are not there and are not looked at, and a width
// or height of 0 or less marks nothing. Returns the number of pixels marked.
int64_t MarkMatchingPixels(PixelGrid& grid, int32_t bitmapWidth, int32_t bitmapHeight,
                           const std::vector<TintEntry>& entries, const std::vector<bool>& entrySelected);

}  // namespace mirvak
