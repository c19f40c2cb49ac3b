// The texture bitmap files of a project: 8-bit, 256-colour, uncompressed BMP.
// The program writes the palette directly before the pixels and rows without
// padding; it reads those and the padded rows other tools write. Both the
// project reader and the OPT import use these.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/bitmap.h"

namespace mirvak {

inline constexpr int kBitmapHeaderSize = 54;
inline constexpr int kBitmapPixelOffset = 1078;
// The largest width and height the program reads or writes.
inline constexpr int32_t kBitmapMaxSide = 32768;

// The bytes of such a file: the 54-byte header, the 256-entry palette
// (blue, green, red, 0 per entry) and width x height pixel indices in the
// order given (rows bottom-up), unpadded.
std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height, const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels);

struct BitmapResult {
    std::shared_ptr<const Bitmap> bitmap;  // null on failure
    std::string error;                     // why the file cannot be read
};

// Decodes a file's bytes. Refuses, with the reason, anything but "BM", 8 bits
// per pixel, no compression, a positive width and height (bottom-up rows)
// and a file long enough for its palette and pixels. Rows may be unpadded
// (the pixel data is exactly width x height bytes) or padded to 4 bytes.
BitmapResult DecodeTextureBitmap(const std::vector<uint8_t>& bytes);

// Reads and decodes a file.
BitmapResult ReadTextureBitmap(const std::string& path);

// The width and height fields of a bitmap file's header, checked: nullopt
// when the file cannot be read, is shorter than its header, or holds a width
// or height that is not positive or beyond 32768.
std::optional<std::pair<int32_t, int32_t>> ReadBitmapSize(const std::string& path);

// Decoded bitmaps by path, reloaded when the file's size or modification
// time changes.
class BitmapCache {
public:
    BitmapResult Load(const std::string& path);
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        int64_t size = -1;
        int64_t mtimeNs = -1;
        BitmapResult result;
    };
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace mirvak
