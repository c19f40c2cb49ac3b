// RGB565 colour words: red in bits 15 to 11, green in bits 10 to 5, blue in
// bits 4 to 0; stored in OPT files low byte first.
//
// Packing drops the low bits of each component (red and blue div 8, green
// div 4) and never rounds; splitting puts the kept bits back at the top and
// leaves the low bits 0, so (255, 255, 255) comes back as (248, 252, 248).
#pragma once

#include <cstdint>

namespace mirvak {

struct Rgb8 {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

constexpr uint16_t PackRgb565(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

constexpr Rgb8 SplitRgb565(uint16_t word) {
    return {static_cast<uint8_t>((word >> 11) * 8), static_cast<uint8_t>(((word >> 5) & 0x3F) * 4),
            static_cast<uint8_t>((word & 0x1F) * 8)};
}

// The word stored as the bytes lo (first in the file) and hi.
constexpr uint16_t WordFromBytes(uint8_t lo, uint8_t hi) { return static_cast<uint16_t>(lo | hi << 8); }

}  // namespace mirvak
