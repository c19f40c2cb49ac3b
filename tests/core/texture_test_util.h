// Small textures for tests: a colour value from its bytes and a tiny
// palette bitmap file.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/bitmap_file.h"

namespace mirvak::texture_test {

// A colour value as the textures hold it: red in the low byte, then green,
// then blue.
inline int32_t Colour(int r, int g, int b) { return r | g << 8 | b << 16; }

// A 2 x 2 bitmap file with pixel indices shade, 1, 2, 3 and a palette whose
// green runs with the index (XOR shade), so that two shades differ in
// pixels and palette.
inline std::vector<uint8_t> SmallBitmap(uint8_t shade) {
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + 1)] = static_cast<uint8_t>(i ^ shade);
    return EncodeTextureBitmap(2, 2, palette, {shade, 1, 2, 3});
}

}  // namespace mirvak::texture_test
