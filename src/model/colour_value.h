// A colour as one number and as its three bytes: the one place where the
// number is split into bytes and made from them.
//
// The colour value of the windows, the colour dialog, the swatches, the
// pictures and the colour entries has red in bits 0-7, green in 8-15 and
// blue in 16-23: red + green * 256 + blue * 65536. The view control's key
// colour and drawing colour values keep the bytes the other way round (red
// in bits 16-23: red * 65536 + green * 256 + blue); they are split and made
// only through the *ViewColour functions below.
#pragma once

#include <cstdint>

namespace mirvak {

struct ColourBytes {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const ColourBytes&, const ColourBytes&) = default;
};

// Each argument's low byte; the bits above bit 23 stay clear.
constexpr int32_t ColourValueOf(int red, int green, int blue) {
    return (red & 255) | (green & 255) << 8 | (blue & 255) << 16;
}

// The bits above bit 23 are not read.
constexpr ColourBytes BytesOfColourValue(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(bits & 255u), static_cast<uint8_t>(bits >> 8 & 255u),
            static_cast<uint8_t>(bits >> 16 & 255u)};
}

constexpr int32_t ViewColourOf(int red, int green, int blue) { return ColourValueOf(blue, green, red); }

constexpr ColourBytes BytesOfViewColour(int32_t value) {
    const ColourBytes swapped = BytesOfColourValue(value);
    return {swapped.Blue, swapped.Green, swapped.Red};
}

}  // namespace mirvak
