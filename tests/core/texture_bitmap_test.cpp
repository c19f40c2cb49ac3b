/*
 * Exercises the reader of 8-bit palette texture bitmaps: decoding from bytes with or without row
 * padding, refusing damaged headers, reading only a header for the size, reading a file only as
 * far as its header declares, and the cache that keeps decoded bitmaps, notices changed files and
 * asks an admission before reading pixels. Byte counts come from BytesReadFromFiles, taken before
 * and after a call, so the tests prove how much of a file each call reads. Large files are sparse,
 * written around a hole, and the memory tests run in fresh child processes under a memory limit.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/file_test_util.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "opt_file_view.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

using opt_test::RampPalette;

// Index i*7+3, wrapping at 256, so neighbouring pixels and rows differ: 3, 10, 17 and on.
std::vector<uint8_t> Pixels(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7 + 3);
    return px;
}

// Writes v little-endian at byte at, as the bitmap header stores its fields: -4 becomes FC FF FF
// FF.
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

    // Rebuilds the file with each 3-byte row followed by one 0xEE pad byte, the headers and
    // palette copied unchanged up to the pixel offset.
    std::vector<uint8_t> padded(unpadded.begin(), unpadded.begin() + kBitmapPixelOffset);
    for (int row = 0; row < 2; ++row) {
        padded.insert(padded.end(), px.begin() + row * 3, px.begin() + row * 3 + 3);
        padded.push_back(0xEE);
    }
    // The file size field at byte 2 must follow the longer file.
    Set32(padded, 2, static_cast<int32_t>(padded.size()));
    r = DecodeTextureBitmap(padded);
    ASSERT_TRUE(r.bitmap) << r.error;
    EXPECT_EQ(r.bitmap->Pixels, px);
}

// Each case damages one field of a good 4 x 4 file at the standard bitmap header's offsets: 10
// pixel offset, 14 information header size, 18 width, 22 height, 28 bits per pixel, 30
// compression; 600 bytes cut into the 1024-byte palette after the 54 header bytes.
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
        // A refusal must always carry a message.
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(TextureBitmapReader, SizeFromHeaderIsChecked) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    auto bytes = EncodeTextureBitmap(64, 32, RampPalette(), Pixels(64, 32));
    ASSERT_EQ(WriteFileAtomically(folder, "a.bmp", bytes), "");
    EXPECT_EQ(ReadBitmapSize(folder + "/a.bmp"), std::make_pair(64, 32));
    // A negative width makes the size unreadable.
    Set32(bytes, 18, -64);
    ASSERT_EQ(WriteFileAtomically(folder, "b.bmp", bytes), "");
    EXPECT_FALSE(ReadBitmapSize(folder + "/b.bmp").has_value());
    EXPECT_FALSE(ReadBitmapSize(folder + "/missing.bmp").has_value());
    ASSERT_EQ(WriteFileAtomically(folder, "c.bmp", std::string_view("BM short")), "");
    EXPECT_FALSE(ReadBitmapSize(folder + "/c.bmp").has_value());
    // The header alone is read, however long the file.
    Set32(bytes, 18, 64);
    // 54 header bytes and then a 2 GiB hole.
    file_test::WriteAroundAHole(folder + "/d.bmp", std::string_view(reinterpret_cast<const char*>(bytes.data()), 54),
                                uint64_t{2} << 30, {});
    const uint64_t before = BytesReadFromFiles();
    EXPECT_EQ(ReadBitmapSize(folder + "/d.bmp"), std::make_pair(64, 32));
    // 26 bytes reach just past the height field at bytes 22 to 25, so nothing beyond the size is
    // read.
    EXPECT_EQ(BytesReadFromFiles() - before, 26u);
    std::filesystem::remove_all(folder);
}

// A load with an admission hands it the size the header declares before any
// pixel is read, through the one open; a load it refuses reads no pixel and
// is not kept (counted as a want of memory): the next look reads again. A
// file kept is not admitted again.
TEST(TextureBitmapReader, CacheAdmitsTheHeaderBeforeThePixels) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    const std::string path = folder + "/t.bmp";
    const std::vector<uint8_t> file = EncodeTextureBitmap(64, 32, RampPalette(), Pixels(64, 32));
    ASSERT_EQ(WriteFileAtomically(folder, "t.bmp", file), "");
    BitmapCache cache;
    std::vector<std::pair<int32_t, int32_t>> asked;
    std::string answer = "no room";
    // The admission returns a refusal text, or an empty one to let the load go on, and records
    // each size it was asked about.
    const BitmapAdmission admit = [&](int32_t width, int32_t height) {
        asked.emplace_back(width, height);
        return answer;
    };
    uint64_t before = BytesReadFromFiles();
    const BitmapResult refused = cache.Load(path, admit);
    EXPECT_FALSE(refused.bitmap);
    EXPECT_TRUE(refused.wantOfMemory);
    EXPECT_EQ(refused.error, "no room");
    // Fewer bytes than the file holds were read, so the pixels were not.
    EXPECT_LT(BytesReadFromFiles() - before, file.size()) << "pixels read";
    EXPECT_FALSE(cache.Unchanged(path));
    answer.clear();
    before = BytesReadFromFiles();
    const BitmapResult admitted = cache.Load(path, admit);
    ASSERT_TRUE(admitted.bitmap);
    // Admitted, the file is read exactly once, its full length and no more.
    EXPECT_EQ(BytesReadFromFiles() - before, file.size()) << "read once";
    EXPECT_EQ(cache.Unchanged(path), admitted.bitmap);
    answer = "no room";
    // A kept file is returned even while the admission refuses, and asked ends with only the sizes
    // of the first two loads.
    EXPECT_EQ(cache.Load(path, admit).bitmap, admitted.bitmap);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{64, 32}, {64, 32}}));
}

TEST(TextureBitmapReader, CacheReloadsAChangedFile) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    const std::string path = folder + "/t.bmp";
    BitmapCache cache;
    ASSERT_EQ(WriteFileAtomically(folder, "t.bmp", EncodeTextureBitmap(4, 4, RampPalette(), Pixels(4, 4))), "");
    EXPECT_FALSE(cache.Unchanged(path)) << "a file never loaded";
    const auto first = cache.Load(path);
    ASSERT_TRUE(first.bitmap);
    EXPECT_EQ(cache.Size(path), std::make_pair(4, 4));
    // Unchanged: nothing is read again.
    const uint64_t before = BytesReadFromFiles();
    EXPECT_EQ(cache.Load(path).bitmap, first.bitmap);  // same decoded object
    EXPECT_EQ(cache.Unchanged(path), first.bitmap);
    EXPECT_EQ(cache.Size(path), std::make_pair(4, 4));
    // Load, Unchanged and Size of a kept, unchanged file read none of its bytes.
    EXPECT_EQ(BytesReadFromFiles() - before, 0u);

    // A new 8 x 4 file replaces the old one; noticing it reads nothing either.
    ASSERT_EQ(WriteFileAtomically(folder, "t.bmp", EncodeTextureBitmap(8, 4, RampPalette(), Pixels(8, 4))), "");
    EXPECT_FALSE(cache.Unchanged(path)) << "a file changed since it was read";
    EXPECT_EQ(BytesReadFromFiles() - before, 0u);
    const auto second = cache.Load(path);
    ASSERT_TRUE(second.bitmap);
    EXPECT_EQ(second.bitmap->Width, 8);
    EXPECT_EQ(cache.Size(path), std::make_pair(8, 4));

    // Written in place with bytes of the same length, and its modification
    // time set back: still seen.
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);
    // 32 pixels of 5, the same count of bytes as the 8 x 4 file, so the file keeps its length.
    std::vector<uint8_t> other = EncodeTextureBitmap(8, 4, RampPalette(), std::vector<uint8_t>(32, 5));
    Set32(other, 18, 4);  // 4 x 8, the same pixel bytes
    Set32(other, 22, 8);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
    // Restores the old access and modification times, so neither the length nor the modification
    // time tells the new contents from the old.
    const timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    const auto third = cache.Load(path);
    ASSERT_TRUE(third.bitmap);
    EXPECT_EQ(third.bitmap->Pixels, std::vector<uint8_t>(32, 5));
    // The swapped header is read: 4 x 8.
    EXPECT_EQ(cache.Size(path), std::make_pair(4, 8));

    std::filesystem::remove(path);
    // Once the file is gone, the kept bitmap is not returned and no size is known.
    EXPECT_FALSE(cache.Load(path).bitmap);
    EXPECT_FALSE(cache.Size(path).has_value());
    std::filesystem::remove_all(folder);
}

// A texture bitmap as other tools may write it: the program's own file with
// an information header of infoSize bytes (the program writes 40), rows
// padded to 4 bytes when `padded`, and `tail` after the last row.
std::vector<uint8_t> BitmapFile(int32_t w, int32_t h, uint32_t infoSize, bool padded, const std::string& tail) {
    const auto px = Pixels(w, h);
    // Encoded with no pixels, the file holds only its headers and palette; zero bytes inserted at
    // kBitmapHeaderSize grow the information header to infoSize.
    std::vector<uint8_t> b = EncodeTextureBitmap(w, h, RampPalette(), {});
    b.insert(b.begin() + kBitmapHeaderSize, infoSize - 40, 0);
    Set32(b, 14, static_cast<int32_t>(infoSize));
    // The pixels start where the headers and palette end: 1078 for a 40-byte information header,
    // 1162 for 124.
    Set32(b, 10, static_cast<int32_t>(b.size()));
    for (int32_t row = 0; row < h; ++row) {
        b.insert(b.end(), px.begin() + row * w, px.begin() + (row + 1) * w);
        // (4 - w % 4) % 4 pad bytes: 1 for width 3, 3 for width 5, none for 8.
        if (padded) b.insert(b.end(), static_cast<size_t>((4 - w % 4) % 4), 0xEE);
    }
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
}

// A hole of that many bytes follows the given bytes, taking no room on a disk that keeps sparse
// files.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, uint64_t hole = 0) {
    file_test::WriteAroundAHole(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), hole,
                                {});
}

// What follows the last row is never read, and the pixels are those the
// whole file gives.
TEST(TextureBitmapReader, ReadsAsFarAsTheHeaderDeclares) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    const std::string tail(100, '\x5A');
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t read;  // bytes the read takes
    };
    // Reads take the rows at their padded length, 4 bytes a row for width 3, stopping at the
    // file's end: 6 bytes when the unpadded file ends after its rows, 8 when other data follows;
    // width 5 on 3 rows takes 24.
    const Case cases[] = {
        {"the program's own", BitmapFile(8, 8, 40, false, ""), 1078 + 64},
        {"with data after it", BitmapFile(8, 8, 40, false, tail), 1078 + 64},
        {"unpadded rows", BitmapFile(3, 2, 40, false, ""), 1078 + 6},
        {"unpadded rows, data after", BitmapFile(3, 2, 40, false, tail), 1078 + 8},
        {"padded rows", BitmapFile(3, 2, 40, true, ""), 1078 + 8},
        {"padded rows, data after", BitmapFile(3, 2, 40, true, tail), 1078 + 8},
        {"a larger header, data after", BitmapFile(5, 3, 124, true, tail), 1162 + 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(folder + "/t.bmp", c.bytes);
        const BitmapResult whole = DecodeTextureBitmap(c.bytes);
        ASSERT_TRUE(whole.bitmap) << whole.error;
        const uint64_t before = BytesReadFromFiles();
        const BitmapResult read = ReadTextureBitmap(folder + "/t.bmp");
        EXPECT_EQ(BytesReadFromFiles() - before, c.read);
        ASSERT_TRUE(read.bitmap) << read.error;
        EXPECT_EQ(read.bitmap->Width, whole.bitmap->Width);
        // Wherever the read stops, it yields the same bitmap as decoding the whole file.
        EXPECT_EQ(read.bitmap->Pixels, whole.bitmap->Pixels);
        EXPECT_EQ(read.bitmap->Palette, whole.bitmap->Palette);
    }
    std::filesystem::remove_all(folder);
}

// A bitmap of 8 x 8 pixels followed by gigabytes of nothing, as a file on
// the disk takes no room for them, is read in a moment and with little
// memory: only its header, palette and rows.
TEST(TextureBitmapReader, ReadsABitmapWithGigabytesAfterItWithLittleMemory) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer reserves more address space than the limit";
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    const std::vector<uint8_t> bytes = BitmapFile(8, 8, 40, false, "");
    file_test::FreshProcessDeathTests fresh;
    // 2 GiB in all, which the reader took whole before; and 5 GiB.
    for (const uint64_t total : {uint64_t{2} << 30, uint64_t{5} << 30}) {
        SCOPED_TRACE(total);
        WriteBytes(folder + "/big.bmp", bytes, total - bytes.size());
        // In a child limited to 300 MiB, the read must find the right pixels and take 1142 bytes,
        // the 1078 of headers and palette and 64 of pixels.
        EXPECT_EXIT(
            {
                if (!file_test::LimitMemoryTo(uint64_t{300} << 20)) file_test::ExitTelling("no limit");
                const uint64_t before = BytesReadFromFiles();
                const BitmapResult read = ReadTextureBitmap(folder + "/big.bmp");
                if (!read.bitmap) file_test::ExitTelling(read.error);
                const bool same = read.bitmap->Pixels == Pixels(8, 8);
                file_test::ExitTelling((same ? "the pixels, " : "other pixels, ") +
                                       std::to_string(BytesReadFromFiles() - before) + " bytes read");
            },
            ::testing::ExitedWithCode(0), "^the pixels, 1142 bytes read\n$");
    }
    std::filesystem::remove_all(folder);
}

// Refused after its 54-byte header, saying the limit.
TEST(TextureBitmapReader, RefusesAHeaderThatDeclaresMoreThanABitmapCanHold) {
    const std::string folder = MakeTempFolder("mirvak-bmp-");
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> header;
        uint64_t hole;
        std::string refusal;
    };
    const std::string sides = ", more than the 32768 x 32768 a texture bitmap can hold";
    const Case cases[] = {
        {"too wide", [](auto& b) { Set32(b, 18, 40000); }, 0, "its header declares 40000 x 8 pixels" + sides},
        {"too high", [](auto& b) { Set32(b, 22, 32769); }, 0, "its header declares 8 x 32769 pixels" + sides},
        // Its pixels 2 GiB into the file, there indeed.
        {"pixels far into the file", [](auto& b) { Set32(b, 10, INT32_MAX - 63); }, uint64_t{INT32_MAX} - 63 - 1078,
         "its header puts the pixels beyond the first 1048576 bytes of the file, where a texture bitmap's pixels "
         "begin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = BitmapFile(8, 8, 40, false, "");
        c.header(bytes);
        // Cut to the headers and palette, so the pixels come after the hole.
        if (c.hole > 0) bytes.resize(1078);
        const std::vector<uint8_t> pixels = Pixels(8, 8);
        const std::string path = folder + "/big.bmp";
        file_test::WriteAroundAHole(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), c.hole,
            c.hole > 0 ? std::string_view(reinterpret_cast<const char*>(pixels.data()), pixels.size())
                       : std::string_view());
        const uint64_t before = BytesReadFromFiles();
        EXPECT_EQ(ReadTextureBitmap(path).error, c.refusal);
        EXPECT_EQ(BytesReadFromFiles() - before, 54u);
    }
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
    // Dots are refused only as a whole name, . or ..: ..a.bmp and a..b are plain.
    for (const char* ok : {"a.bmp", "TEX00001.BMP", "with space.bmp", "..a.bmp", "a..b"})
        EXPECT_TRUE(IsPlainFileName(ok)) << ok;
    // Empty names, either slash, an absolute path and control characters such as newline and tab
    // are refused.
    for (const char* bad : {"", ".", "..", "../x.bmp", "a/b.bmp", "a\\b.bmp", "/etc/passwd", "a\nb", "a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

}  // namespace
}  // namespace mirvak
