#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_size.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "texture/mark_pixels.h"
#include "texture/tint_page.h"

namespace mirvak {
namespace {

// The matches of 16 selected colour entries marked on a generated 256 x 256
// texture as a texture page's viewer shows it, the viewer's picture copied
// afresh each time as the marks are cleared first.
void BM_MarkSixteenEntries(benchmark::State& bs) {
    State state;
    const std::string folder = MakeTempFolder("mirvak-bench-marks");
    GenerateProject(state, {.meshCount = 0, .faceCount = 0, .textureCount = 1, .textureSize = BenchSide(256)},
                    {.folder = folder});
    const BitmapResult read = ReadTextureBitmap(folder + "/" + state.Textures[0].FileName);
    std::filesystem::remove_all(folder);
    if (!read.bitmap) {
        bs.SkipWithError(read.error.c_str());
        return;
    }
    const Bitmap& bitmap = *read.bitmap;

    PixelGrid picture;
    picture.Width = bitmap.Width;
    picture.Height = bitmap.Height;
    for (int32_t y = 0; y < bitmap.Height; ++y)
        for (int32_t x = 0; x < bitmap.Width; ++x) picture.Colours.push_back(OfferAt(&bitmap, x, y, -1).Colour);

    // Sixteen entries taken from pixels across the image, tolerance 8.
    std::vector<TintEntry> entries;
    for (int k = 0; k < 16; ++k) {
        const int32_t c = picture.At((k * 37) % bitmap.Width, (k * 53) % bitmap.Height);
        entries.push_back({255, 8, static_cast<uint8_t>(c & 255), static_cast<uint8_t>(c >> 8 & 255),
                           static_cast<uint8_t>(c >> 16 & 255)});
    }
    const std::vector<bool> selected(entries.size(), true);

    int64_t marked = 0;
    for (auto _ : bs) {
        PixelGrid viewer = picture;
        marked = MarkMatchingPixels(viewer, bitmap.Width, bitmap.Height, entries, selected);
        benchmark::DoNotOptimize(viewer.Colours.data());
    }
    bs.counters["marked"] = static_cast<double>(marked);
}
BENCHMARK(BM_MarkSixteenEntries)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
