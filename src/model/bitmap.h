// A decoded 8-bit texture bitmap: 256 palette entries and one palette index
// per pixel, rows bottom-up as the file stores them, without row padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mirvak {

struct Bitmap {
    int32_t Width = 0;
    int32_t Height = 0;
    std::array<uint8_t, 1024> Palette{};  // blue, green, red, 0 per entry
    std::vector<uint8_t> Pixels;          // Width x Height, bottom row first

    // The palette index at column x of row y counted from the top.
    uint8_t IndexAt(int32_t x, int32_t yFromTop) const {
        return Pixels[static_cast<size_t>(Height - 1 - yFromTop) * static_cast<size_t>(Width) + static_cast<size_t>(x)];
    }
};

}  // namespace mirvak
