// The texture-bitmap decoder on any bytes: it must stay inside the buffer
// and, when it accepts the file, give width x height pixels that our own
// encoder writes and the decoder reads back unchanged; and the bytes a read
// takes of such a file (as far as its header declares) must decode to the
// same bitmap as the whole file, or be refused as the whole file is.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "opt/texture_bitmap.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    const std::vector<uint8_t> whole(data, data + size);
    const BitmapResult result = DecodeTextureBitmap(whole);
    const std::vector<uint8_t> head(
        whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(size, kBitmapHeaderSize)));
    const auto read = static_cast<size_t>(std::min<uint64_t>(DeclaredBitmapLength(head), size));
    Require(read >= head.size());
    const BitmapResult bounded = DecodeTextureBitmap(std::vector<uint8_t>(data, data + read));
    Require((bounded.bitmap != nullptr) == (result.bitmap != nullptr));
    if (!result.bitmap) {
        Require(!result.error.empty());
        return 0;
    }
    Require(bounded.bitmap->Width == result.bitmap->Width && bounded.bitmap->Height == result.bitmap->Height);
    Require(bounded.bitmap->Palette == result.bitmap->Palette && bounded.bitmap->Pixels == result.bitmap->Pixels);
    const Bitmap& bitmap = *result.bitmap;
    Require(bitmap.Width > 0 && bitmap.Height > 0);
    const auto area = static_cast<size_t>(bitmap.Width) * static_cast<size_t>(bitmap.Height);
    Require(bitmap.Pixels.size() == area && area <= size);
    for (size_t i = 3; i < bitmap.Palette.size(); i += 4) Require(bitmap.Palette[i] == 0);

    const BitmapResult again =
        DecodeTextureBitmap(EncodeTextureBitmap(bitmap.Width, bitmap.Height, bitmap.Palette, bitmap.Pixels));
    Require(again.bitmap != nullptr);
    Require(again.bitmap->Width == bitmap.Width && again.bitmap->Height == bitmap.Height);
    Require(again.bitmap->Palette == bitmap.Palette && again.bitmap->Pixels == bitmap.Pixels);
    return 0;
}
