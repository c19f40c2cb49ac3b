// The texture bitmap files of a project: 8-bit, 256-colour, uncompressed BMP
// with the palette directly before the pixels and rows not padded.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace mirvak {

inline constexpr int kBitmapHeaderSize = 54;
inline constexpr int kBitmapPixelOffset = 1078;

// The bytes of such a file: the 54-byte header, the 256-entry palette
// (blue, green, red, 0 per entry) and width x height pixel indices in the
// order given (rows bottom-up), unpadded.
std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height,
                                         const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels);

}  // namespace mirvak
