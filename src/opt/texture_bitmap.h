// The texture bitmaps the OPT import writes: the palette converted from the
// OPT's RGB565 words, the file named after the import prefix and the
// texture. The file format itself is in model/bitmap_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/bitmap_file.h"

namespace mirvak {

// The bitmap palette (blue, green, red, 0 per entry) of 256 RGB565 words
// stored low byte first: each component's kept bits at the top, the low
// bits 0 (0xFFFF gives blue 248, green 252, red 248).
std::array<uint8_t, 1024> PaletteFromRgb565(const std::array<uint8_t, 512>& words);

// The name of a texture bitmap that the OPT import writes:
// importPrefix & "_" & textureName & ".BMP".
std::string TextureBmpFileName(const std::string& importPrefix, const std::string& textureName);

// Writes one OPT texture as a texture bitmap, importPrefix_textureName.BMP in
// projectFolder: the palette converted from RGB565, the pixels unchanged
// (rows bottom-up, unpadded), 1078 + width x height bytes. A file of that
// name is replaced whole. Returns an empty string, or the reason nothing was
// written (sizes that do not match the pixels or exceed the file's fields,
// a name that is not a plain file name, a failed write).
std::string WriteTextureBmp(const std::string& projectFolder, const std::string& importPrefix,
                            const std::array<uint8_t, 512>& palette, const std::vector<uint8_t>& pixels, int32_t width,
                            int32_t height, const std::string& textureName);

}  // namespace mirvak
