// Bitmap files read as open, merge, the exports and the texture list read
// them: the 100 bitmaps of the generated model (256 x 256 each), and one of
// 8 x 8 pixels followed by 2 GiB that take no room on the disk, of which only
// the header, palette and rows are read. The tail's size is the file's, so a
// reader that takes the whole file takes 2 GiB of memory and seconds here.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "bench_size.h"
#include "model/bitmap_file.h"
#include "model_generator.h"

namespace mirvak {
namespace {

void BM_ReadGeneratedBitmaps(benchmark::State& bs) {
    State state;
    const std::string folder = MakeTempFolder("mirvak-bench-bitmaps");
    GenerateProject(state, {.meshCount = 0, .faceCount = 0, .textureSize = BenchSide(256)}, {.folder = folder});
    int64_t pixels = 0;
    for (auto _ : bs) {
        for (const Texture& texture : state.Textures) {
            const BitmapResult read = ReadTextureBitmap(folder + "/" + texture.FileName);
            if (!read.bitmap)
                bs.SkipWithError(read.error.c_str());
            else
                pixels += static_cast<int64_t>(read.bitmap->Pixels.size());
        }
    }
    std::filesystem::remove_all(folder);
    bs.counters["bitmaps"] = static_cast<double>(state.TextureCount());
    bs.SetBytesProcessed(pixels);
}
BENCHMARK(BM_ReadGeneratedBitmaps)->Unit(benchmark::kMillisecond);

// An 8 x 8 bitmap followed by a hole up to 2 GiB in all; its path, or an
// empty string when it cannot be written.
std::string WriteTailedBitmap(const std::string& folder) {
    const std::string path = folder + "/tail.bmp";
    const std::vector<uint8_t> bytes = EncodeTextureBitmap(8, 8, {}, std::vector<uint8_t>(64, 7));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const bool written = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                         ::ftruncate(fd, off_t{1} << 31) == 0;
    if (fd >= 0) ::close(fd);
    return written ? path : std::string();
}

void BM_ReadBitmapWithATwoGibibyteTail(benchmark::State& bs) {
    const std::string folder = MakeTempFolder("mirvak-bench-tail");
    const std::string path = WriteTailedBitmap(folder);
    if (path.empty()) bs.SkipWithError("the file could not be written");
    for (auto _ : bs) {
        const BitmapResult read = ReadTextureBitmap(path);
        if (!read.bitmap) bs.SkipWithError(read.error.c_str());
        benchmark::DoNotOptimize(read.bitmap.get());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadBitmapWithATwoGibibyteTail)->Unit(benchmark::kMillisecond);

void BM_ReadBitmapSizeWithATwoGibibyteTail(benchmark::State& bs) {
    const std::string folder = MakeTempFolder("mirvak-bench-tail");
    const std::string path = WriteTailedBitmap(folder);
    if (path.empty()) bs.SkipWithError("the file could not be written");
    for (auto _ : bs) benchmark::DoNotOptimize(ReadBitmapSize(path));
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadBitmapSizeWithATwoGibibyteTail)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
