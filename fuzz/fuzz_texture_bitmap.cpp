// The texture-bitmap decoder on any bytes: it must stay inside the buffer
// and, when it accepts the file, give width x height pixels that our own
// encoder writes and the decoder reads back unchanged.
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
    const BitmapResult result = DecodeTextureBitmap(std::vector<uint8_t>(data, data + size));
    if (!result.bitmap) {
        Require(!result.error.empty());
        return 0;
    }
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
