#include "opt/texture_bitmap.h"

#include <cstddef>

namespace mirvak {

namespace {

void Put16(std::vector<uint8_t>& out, std::size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, std::size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height,
                                         const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out(kBitmapPixelOffset, 0);
    Put16(out, 0, 19778);   // "BM"
    Put32(out, 10, kBitmapPixelOffset);
    Put32(out, 14, 40);
    Put32(out, 18, width);
    Put32(out, 22, height);
    Put16(out, 26, 1);
    Put16(out, 28, 8);
    for (std::size_t i = 0; i < paletteBGR0.size(); ++i) out[kBitmapHeaderSize + i] = paletteBGR0[i];
    out.insert(out.end(), pixels.begin(), pixels.end());
    Put32(out, 2, static_cast<int32_t>(out.size()));
    return out;
}

}  // namespace mirvak
