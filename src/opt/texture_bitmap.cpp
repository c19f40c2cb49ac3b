/*
 * Writes an imported OPT texture as an 8-bit bitmap file. WriteTextureBmp checks the file name and
 * the sizes first, then turns the RGB565 palette into blue, green, red, zero entries with
 * PaletteFromRgb565. It passes that palette and the unchanged pixels to the bitmap encoder and
 * hands the bytes to the atomic file writer.
 */
#include "opt/texture_bitmap.h"

#include <cstddef>

#include "opt/colour_bits.h"
#include "util/file_io.h"

namespace mirvak {

// Entry i is built from bytes 2i and 2i+1. Byte 4i+3 is never written and stays 0 from the
// zero-initialised array.
std::array<uint8_t, 1024> PaletteFromRgb565(const std::array<uint8_t, 512>& words) {
    std::array<uint8_t, 1024> palette{};
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb8 c = SplitRgb565(WordFromBytes(words[2 * i], words[2 * i + 1]));
        palette[4 * i] = c.B;
        palette[4 * i + 1] = c.G;
        palette[4 * i + 2] = c.R;
    }
    return palette;
}

std::string TextureBmpFileName(const std::string& importPrefix, const std::string& textureName) {
    return importPrefix + "_" + textureName + ".BMP";
}

std::string WriteTextureBmp(const std::string& projectFolder, const std::string& importPrefix,
                            const std::array<uint8_t, 512>& palette, const std::vector<uint8_t>& pixels, int32_t width,
                            int32_t height, const std::string& textureName) {
    // The name is checked before the sizes, so a name that is not plain is reported even when the
    // sizes are fine.
    const std::string name = TextureBmpFileName(importPrefix, textureName);
    if (!IsPlainFileName(name)) return "\"" + name + "\" is not a plain file name";
    if (width <= 0 || height <= 0 || width > kBitmapMaxSide || height > kBitmapMaxSide)
        return "the texture \"" + textureName + "\" has no usable size";
    // Both sides are widened before multiplying, so the product is never taken in int32_t.
    const auto area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels.size() != area) return "the texture \"" + textureName + "\" does not hold width x height pixels";
    // The pixel bytes together with kBitmapPixelOffset must stay within INT32_MAX, or the file's
    // total size would not fit its signed 32-bit field.
    if (area > static_cast<std::size_t>(INT32_MAX - kBitmapPixelOffset))
        return "the texture \"" + textureName + "\" is too large for a bitmap file";
    return WriteFileAtomically(projectFolder, name,
                               EncodeTextureBitmap(width, height, PaletteFromRgb565(palette), pixels));
}

}  // namespace mirvak
