// Why a bitmap that was read cannot be shown: a want of memory for its
// picture is told as such, apart from a bitmap larger than any picture.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>

#include "core/file_test_util.h"
#include "model/bitmap_file.h"
#include "model_generator.h"
#include "panels/gui/texture_uploads.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {
namespace {

// A bitmap read whole whose picture (64 MB) the memory left cannot hold:
// the reason names the memory, and a bitmap wider than any picture says so.
TEST(TextureUploadsReasons, APictureWithoutMemoryIsToldApartFromATooLargeBitmap) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    const std::string folder = MakeTempFolder("mirvak_uploads_");
    ASSERT_FALSE(folder.empty());
    const int32_t side = 4096;
    ASSERT_EQ(WriteFileAtomically(folder, "big.bmp",
                                  EncodeTextureBitmap(side, side, {}, std::vector<uint8_t>(size_t{side} * side, 3))),
              "");
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(uint64_t{48} << 20)) file_test::ExitTelling("no limit");
            TextureUploads uploads;
            const TextureUploads::Loaded loaded = uploads.Load(folder, "big.bmp");
            file_test::ExitTelling(loaded.bitmap ? "shown" : loaded.error);
        },
        ::testing::ExitedWithCode(0), "there is not enough memory to show it\n");
    std::filesystem::remove_all(folder);

    auto wide = std::make_shared<Bitmap>();
    wide->Width = (INT_MAX - 31) / 32 + 1;
    wide->Height = 1;
    std::string why;
    EXPECT_TRUE(PictureOf(wide, &why).isNull());
    EXPECT_EQ(why, "the bitmap is too large to show");
}

}  // namespace
}  // namespace mirvak
