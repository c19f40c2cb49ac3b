#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include "core/file_test_util.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "opt_file_view.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

using opt_test::RampPalette;

std::vector<uint8_t> Pixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + 3);
    return px;
}

void Set32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST(TextureBitmapReader, ReadsUnpaddedAndPaddedRows) {
    // Width 3: the program's files have no row padding, other tools pad to 4.
    const auto px = Pixels(3, 2);
    const auto unpadded = EncodeTextureBitmap(3, 2, RampPalette(), px);
    auto r = DecodeTextureBitmap(unpadded);
    ASSERT_TRUE(r.bitmap) << r.error;
    EXPECT_EQ(r.bitmap->Width, 3);
    EXPECT_EQ(r.bitmap->Height, 2);
    EXPECT_EQ(r.bitmap->Pixels, px);
    EXPECT_EQ(r.bitmap->Palette, RampPalette());
    EXPECT_EQ(r.bitmap->IndexAt(0, 1), px[0]);  // the first stored row is the bottom one

    std::vector<uint8_t> padded(unpadded.begin(), unpadded.begin() + kBitmapPixelOffset);
    for (int row = 0; row < 2; ++row) {
        padded.insert(padded.end(), px.begin() + row * 3, px.begin() + row * 3 + 3);
        padded.push_back(0xEE);
    }
    Set32(padded, 2, static_cast<int32_t>(padded.size()));
    r = DecodeTextureBitmap(padded);
    ASSERT_TRUE(r.bitmap) << r.error;
    EXPECT_EQ(r.bitmap->Pixels, px);
}

TEST(TextureBitmapReader, RefusesWhatItCannotRead) {
    const auto good = EncodeTextureBitmap(4, 4, RampPalette(), Pixels(4, 4));
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"not BM", [](auto& b) { b[0] = 'X'; }},
        {"24-bit", [](auto& b) { b[28] = 24; }},
        {"compressed", [](auto& b) { b[30] = 1; }},
        {"top-down", [](auto& b) { Set32(b, 22, -4); }},
        {"zero width", [](auto& b) { Set32(b, 18, 0); }},
        {"huge height", [](auto& b) { Set32(b, 22, 0x7FFFFFFF); }},
        {"huge width", [](auto& b) { Set32(b, 18, 100000); }},
        {"truncated pixels", [](auto& b) { b.resize(b.size() - 1); }},
        {"truncated palette", [](auto& b) { b.resize(600); }},
        {"pixel offset past the end", [](auto& b) { Set32(b, 10, 1 << 30); }},
        {"header size past the end", [](auto& b) { Set32(b, 14, 1 << 30); }},
        {"header only", [](auto& b) { b.resize(54); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.damage(bytes);
        const auto r = DecodeTextureBitmap(bytes);
        EXPECT_FALSE(r.bitmap) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(TextureBitmapReader, SizeFromHeaderIsChecked) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    auto bytes = EncodeTextureBitmap(64, 32, RampPalette(), Pixels(64, 32));
    ASSERT_EQ(WriteFileAtomically(folder, "a.bmp", bytes), "");
    EXPECT_EQ(ReadBitmapSize(folder + "/a.bmp"), std::make_pair(64, 32));
    Set32(bytes, 18, -64);
    ASSERT_EQ(WriteFileAtomically(folder, "b.bmp", bytes), "");
    EXPECT_FALSE(ReadBitmapSize(folder + "/b.bmp").has_value());
    EXPECT_FALSE(ReadBitmapSize(folder + "/missing.bmp").has_value());
    ASSERT_EQ(WriteFileAtomically(folder, "c.bmp", std::string_view("BM short")), "");
    EXPECT_FALSE(ReadBitmapSize(folder + "/c.bmp").has_value());
    std::filesystem::remove_all(folder);
}

TEST(TextureBitmapReader, CacheReloadsAChangedFile) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    const std::string path = folder + "/t.bmp";
    BitmapCache cache;
    ASSERT_EQ(WriteFileAtomically(folder, "t.bmp", EncodeTextureBitmap(4, 4, RampPalette(), Pixels(4, 4))), "");
    const auto first = cache.Load(path);
    ASSERT_TRUE(first.bitmap);
    EXPECT_EQ(cache.Load(path).bitmap, first.bitmap);  // same decoded object
    ASSERT_EQ(WriteFileAtomically(folder, "t.bmp", EncodeTextureBitmap(8, 4, RampPalette(), Pixels(8, 4))), "");
    const auto second = cache.Load(path);
    ASSERT_TRUE(second.bitmap);
    EXPECT_EQ(second.bitmap->Width, 8);
    std::filesystem::remove(path);
    EXPECT_FALSE(cache.Load(path).bitmap);
    std::filesystem::remove_all(folder);
}

// A bitmap there is memory enough to read but not to decode is refused
// with that reason.
TEST(TextureBitmapReader, WantOfMemoryForThePixelsIsAMessage) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    // 4 MiB of pixels, all 0, that take no room on the disk; memory for
    // reading the file and half as much again.
    constexpr int32_t kSide = 2048;
    const std::vector<uint8_t> header = EncodeTextureBitmap(kSide, kSide, RampPalette(), {});
    file_test::WriteAroundAHole(folder + "/big.bmp",
                                std::string_view(reinterpret_cast<const char*>(header.data()), header.size()),
                                uint64_t{kSide} * kSide, {});
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(uint64_t{6} << 20)) file_test::ExitTelling("no limit");
            file_test::ExitTelling(ReadTextureBitmap(folder + "/big.bmp").error);
        },
        ::testing::ExitedWithCode(0), "there is not enough memory for its pixels");
    std::filesystem::remove_all(folder);
}

TEST(PlainFileName, RefusesPathsOutOfTheFolder) {
    for (const char* ok : {"a.bmp", "TEX00001.BMP", "with space.bmp", "..a.bmp", "a..b"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    for (const char* bad : {"", ".", "..", "../x.bmp", "a/b.bmp", "a\\b.bmp", "/etc/passwd", "a\nb", "a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace mirvak
