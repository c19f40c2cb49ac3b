#include "model/bitmap_file.h"

#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <new>

#include "util/file_io.h"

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

uint32_t Get32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Get16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

BitmapResult Fail(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

std::vector<uint8_t> EncodeTextureBitmap(int32_t width, int32_t height, const std::array<uint8_t, 1024>& paletteBGR0,
                                         const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out(kBitmapPixelOffset, 0);
    Put16(out, 0, 19778);  // "BM"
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

namespace {

BitmapResult Decode(const std::vector<uint8_t>& b) {
    if (b.size() < kBitmapHeaderSize || b[0] != 'B' || b[1] != 'M') return Fail("not a BMP file");
    const uint32_t pixelOffset = Get32(b, 10);
    const uint32_t infoSize = Get32(b, 14);
    if (infoSize < 40 || infoSize > b.size() - 14) return Fail("unsupported BMP header");
    const auto width = static_cast<int32_t>(Get32(b, 18));
    const auto height = static_cast<int32_t>(Get32(b, 22));
    const uint16_t bits = Get16(b, 28);
    const uint32_t compression = Get32(b, 30);
    const uint32_t coloursUsed = Get32(b, 46);
    if (bits != 8) return Fail("not an 8-bit (256-colour) bitmap: " + std::to_string(bits) + " bits per pixel");
    if (compression != 0) return Fail("compressed bitmaps are not supported");
    if (height <= 0) return Fail("top-down or empty bitmaps are not supported");
    if (width <= 0) return Fail("the bitmap has no width");
    if (width > kBitmapMaxSide || height > kBitmapMaxSide) return Fail("the bitmap is too large");

    Bitmap bitmap;
    bitmap.Width = width;
    bitmap.Height = height;
    const std::size_t paletteAt = 14 + static_cast<std::size_t>(infoSize);
    const std::size_t entries = coloursUsed == 0 || coloursUsed > 256 ? 256 : coloursUsed;
    if (paletteAt + entries * 4 > b.size() || paletteAt + entries * 4 > pixelOffset)
        return Fail("the file is too short for its palette");
    for (std::size_t i = 0; i < entries * 4; ++i) bitmap.Palette[i] = b[paletteAt + i];
    for (std::size_t i = 3; i < 1024; i += 4) bitmap.Palette[i] = 0;

    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    const std::size_t stride = (w + 3) & ~std::size_t{3};
    if (pixelOffset > b.size()) return Fail("the file is too short for its pixels");
    const std::size_t available = b.size() - pixelOffset;
    std::size_t rowStep;
    if (available == w * h)
        rowStep = w;  // as the program writes them
    else if (available >= stride * h)
        rowStep = stride;
    else if (available >= w * h)
        rowStep = w;
    else
        return Fail("the file is too short for its pixels");
    bitmap.Pixels.resize(w * h);
    for (std::size_t row = 0; row < h; ++row)
        std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(pixelOffset + row * rowStep), w,
                    bitmap.Pixels.begin() + static_cast<std::ptrdiff_t>(row * w));
    return {std::make_shared<const Bitmap>(std::move(bitmap)), {}};
}

}  // namespace

BitmapResult DecodeTextureBitmap(const std::vector<uint8_t>& bytes) {
    try {
        return Decode(bytes);
    } catch (const std::bad_alloc&) {
        return Fail("there is not enough memory for its pixels");
    }
}

BitmapResult ReadTextureBitmap(const std::string& path) {
    std::string error;
    const auto bytes = ReadFileBytes(path, &error);
    if (!bytes) return Fail(error);
    return DecodeTextureBitmap(*bytes);
}

std::optional<std::pair<int32_t, int32_t>> ReadBitmapSize(const std::string& path) {
    const auto bytes = ReadFileBytes(path);
    if (!bytes || bytes->size() < 26) return std::nullopt;
    const auto width = static_cast<int32_t>(Get32(*bytes, 18));
    const auto height = static_cast<int32_t>(Get32(*bytes, 22));
    if (width <= 0 || height <= 0 || width > kBitmapMaxSide || height > kBitmapMaxSide) return std::nullopt;
    return std::make_pair(width, height);
}

BitmapResult BitmapCache::Load(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Nothing to keep; the read says why.
        entries_.erase(path);
        return ReadTextureBitmap(path);
    }
    const int64_t size = st.st_size;
    const int64_t mtime = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    auto it = entries_.find(path);
    if (it != entries_.end() && it->second.size == size && it->second.mtimeNs == mtime) return it->second.result;
    Entry entry{size, mtime, ReadTextureBitmap(path)};
    entries_[path] = entry;
    return entry.result;
}

}  // namespace mirvak
