// Texture payloads: RGB565 words, palette blocks and their sharing, pixel
// levels, illumination, XWA alpha, and the texture bitmap writer.
#include <gtest/gtest.h>

#include <filesystem>

#include "opt/colour_bits.h"
#include "opt/opt_texture.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "opt_file_view.h"
#include "rgb565_digits.h"

namespace mirvak {
namespace {

using opt_test::Corner;
using opt_test::NodeView;
using opt_test::OneLodMesh;
using opt_test::OptFileView;
using opt_test::RampPalette;
using opt_test::TempProject;
using opt_test::Triangle;
using test::BitsToInt;
using test::IntToBits;
using test::MakeBinary;
using test::MakeShort;
using test::PadLeftZeros;
using test::SplitRgb565ByDigits;

// A bitmap palette whose first entries are the given colours (red, green,
// blue), the rest black.
std::array<uint8_t, 1024> PaletteOf(std::initializer_list<Rgb8> colours) {
    std::array<uint8_t, 1024> p{};
    size_t i = 0;
    for (const Rgb8& c : colours) {
        p[4 * i] = c.B;
        p[4 * i + 1] = c.G;
        p[4 * i + 2] = c.R;
        ++i;
    }
    return p;
}

uint16_t Word(const PaletteBlock& block, int palette, int index) {
    return block[static_cast<size_t>((palette - 1) * 256 + index)];
}

TEST(Rgb565, PaletteTableOfTheBrightnessSteps) {
    const PaletteBlock block = MakePaletteBlock(PaletteOf({{100, 150, 200}, {0, 0, 0}, {255, 255, 255}}));
    struct Case {
        int index, palette;
        uint16_t word;
    };
    const Case cases[] = {
        {0, 1, 0x2AF2}, {0, 8, 0x64B9}, {0, 16, 0xA6BF},  // blue clamped from 264 to 255
        {1, 1, 0x0000}, {1, 8, 0x0000}, {1, 9, 0x0841},  {1, 16, 0x4208},
        {2, 1, 0xC638}, {2, 7, 0xF7BE}, {2, 8, 0xFFFF},  {2, 16, 0xFFFF},
    };
    for (const Case& c : cases) EXPECT_EQ(Word(block, c.palette, c.index), c.word) << c.index << " " << c.palette;
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(Word(block, k, 1), 0);
    for (int k = 8; k <= 16; ++k) EXPECT_EQ(Word(block, k, 2), 0xFFFF);
}

TEST(Rgb565, PackingDropsLowBitsInEveryForm) {
    struct Case {
        Rgb8 colour;
        const char* digits;
        uint16_t word;
    };
    const Case cases[] = {
        {{0, 0, 0}, "0000000000000000", 0x0000},   {{255, 255, 255}, "1111111111111111", 0xFFFF},
        {{7, 3, 7}, "0000000000000000", 0x0000},   {{200, 100, 50}, "1100101100100110", 0xCB26},
        {{255, 0, 0}, "1111100000000000", 0xF800}, {{0, 255, 0}, "0000011111100000", 0x07E0},
        {{0, 0, 255}, "0000000000011111", 0x001F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeBinary(c.colour.R, c.colour.G, c.colour.B), c.digits);
        EXPECT_EQ(PackRgb565(c.colour.R, c.colour.G, c.colour.B), c.word);
        EXPECT_EQ(static_cast<uint16_t>(MakeShort(c.digits)), c.word);
    }
    EXPECT_EQ(MakeShort("1111111111111111"), -1);
    EXPECT_EQ(MakeShort("0111111111111111"), 32767);
    EXPECT_EQ(MakeShort("1000000000000000"), -32768);
    EXPECT_EQ(SplitRgb565(0xFFFF), (Rgb8{248, 252, 248}));
}

TEST(Rgb565, DigitHelpers) {
    EXPECT_EQ(IntToBits(0, 1, 16), "");
    EXPECT_EQ(IntToBits(5, 1, 16), "101");
    EXPECT_EQ(IntToBits(128, 1, 16), "10000000");
    EXPECT_EQ(IntToBits(255, 1, 16), "11111111");
    std::string empty;
    PadLeftZeros(empty, 8);
    EXPECT_EQ(empty, "00000000");
    std::string longer = "101010101";
    PadLeftZeros(longer, 8);
    EXPECT_EQ(longer, "101010101");
    EXPECT_EQ(BitsToInt("0000011111100000", 6, 6), 63);
    EXPECT_EQ(BitsToInt("101", 1, 5), 20);
}

// Every word: the bit operations split it as the digit texts do, and
// packing the split colour gives the word back.
TEST(Rgb565, AllWordsSplitAndPackBack) {
    for (uint32_t w = 0; w <= 0xFFFF; ++w) {
        const auto word = static_cast<uint16_t>(w);
        const uint8_t lo = static_cast<uint8_t>(w & 0xFF);
        const uint8_t hi = static_cast<uint8_t>(w >> 8);
        const Rgb8 c = SplitRgb565(word);
        ASSERT_EQ(c, SplitRgb565ByDigits(lo, hi)) << w;
        ASSERT_EQ(c.R % 8, 0);
        ASSERT_EQ(c.G % 4, 0);
        ASSERT_EQ(c.B % 8, 0);
        ASSERT_EQ(PackRgb565(c.R, c.G, c.B), word) << w;
        ASSERT_EQ(WordFromBytes(lo, hi), word);
    }
    // Packing every value of each component, the others at their ends.
    for (int v = 0; v < 256; ++v) {
        const auto b = static_cast<uint8_t>(v);
        for (uint8_t other : {uint8_t{0}, uint8_t{255}}) {
            for (const Rgb8& c : {Rgb8{b, other, other}, Rgb8{other, b, other}, Rgb8{other, other, b}}) {
                const uint16_t packed = PackRgb565(c.R, c.G, c.B);
                ASSERT_EQ(packed, static_cast<uint16_t>(MakeShort(MakeBinary(c.R, c.G, c.B))));
                ASSERT_EQ(SplitRgb565(packed),
                          (Rgb8{static_cast<uint8_t>(c.R - c.R % 8), static_cast<uint8_t>(c.G - c.G % 4),
                                static_cast<uint8_t>(c.B - c.B % 8)}));
            }
        }
    }
}

TEST(PixelLevels, TotalsAndHalving) {
    struct Case {
        int32_t w, h;
        int levels;
        int64_t total;
        int32_t lastW, lastH;
    };
    const Case cases[] = {
        {8, 8, 4, 85, 1, 1},     {256, 256, 9, 87381, 1, 1}, {64, 256, 7, 21844, 1, 4},
        {64, 64, 7, 5461, 1, 1}, {256, 64, 7, 21844, 4, 1},  {1, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelTotal(c.w, c.h), c.total);
        std::vector<uint8_t> pixels(static_cast<size_t>(c.w) * static_cast<size_t>(c.h));
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + i / 7);
        const std::vector<uint8_t> levels = BuildPixelLevels(pixels, c.w, c.h);
        EXPECT_EQ(static_cast<int64_t>(levels.size()), c.total) << c.w << " x " << c.h;

        // Pixel (x, y) of level n + 1 is pixel (2x, 2y) of level n.
        int count = 1;
        size_t at = 0;
        int32_t w = c.w, h = c.h;
        while (w > 1 && h > 1) {
            const size_t next = at + static_cast<size_t>(w) * static_cast<size_t>(h);
            for (int32_t y = 0; y < h / 2; ++y)
                for (int32_t x = 0; x < w / 2; ++x)
                    ASSERT_EQ(levels[next + static_cast<size_t>(y * (w / 2) + x)],
                              levels[at + static_cast<size_t>(2 * y * w + 2 * x)]);
            at = next;
            w /= 2;
            h /= 2;
            ++count;
        }
        EXPECT_EQ(count, c.levels);
        EXPECT_EQ(w, c.lastW);
        EXPECT_EQ(h, c.lastH);
    }
}

// The levels handed on a run at a time are the levels built whole, through
// the table where one is given, in runs no longer than kLevelRunBytes: the
// sizes cross a run's end within a level and between levels.
TEST(PixelLevels, RunsAreTheLevelsBuiltWhole) {
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<uint8_t>(255 - i / 3);
    const std::pair<int32_t, int32_t> sizes[] = {{1, 1}, {8, 1}, {1, 8}, {4, 2}, {64, 256}, {512, 256}, {1024, 64}};
    std::vector<uint8_t> scratch;
    for (const auto& [w, h] : sizes)
        for (const std::array<uint8_t, 256>* through : std::initializer_list<const std::array<uint8_t, 256>*>{nullptr, &table}) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + (through ? " through the table" : ""));
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
            for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 13 + i / 7);
            std::vector<uint8_t> expected = BuildPixelLevels(pixels, w, h);
            if (through)
                for (uint8_t& b : expected) b = table[b];
            std::vector<uint8_t> handed;
            size_t runs = 0;
            PixelLevelsInRuns(pixels, w, h, through, scratch, [&](const uint8_t* run, size_t n) {
                EXPECT_TRUE(n > 0 && (n <= kLevelRunBytes || (!through && runs == 0 && n == pixels.size())));
                handed.insert(handed.end(), run, run + n);
                ++runs;
            });
            EXPECT_EQ(handed, expected);
        }
}

TEST(Illumination, MatchedColoursKeepOneLevelInAllPalettes) {
    struct Case {
        TintEntry entry;
        uint16_t word;  // in all sixteen palettes; 0 = the entry matches nothing
    };
    const Case cases[] = {
        {{16, 0, 96, 200, 32}, 0xA7EC},
        {{8, 0, 96, 200, 32}, 0x6644},
        {{16, 0, 101, 202, 35}, 0},  // palette 8 holds (96, 200, 32)
        {{16, 5, 101, 202, 35}, 0xA7EC},
        {{0, 0, 96, 200, 32}, 0},  // a level outside 1 to 16 (from a project file) leaves the colour
        {{17, 0, 96, 200, 32}, 0},
    };
    const PaletteBlock plain = MakePaletteBlock(PaletteOf({{96, 200, 32}, {255, 255, 255}}));
    for (const Case& c : cases) {
        PaletteBlock block = plain;
        ApplyIllumination(block, {c.entry});
        for (int k = 1; k <= 16; ++k) {
            EXPECT_EQ(Word(block, k, 0), c.word ? c.word : Word(plain, k, 0)) << k;
            EXPECT_EQ(Word(block, k, 1), Word(plain, k, 1));  // white untouched
        }
    }
    // White reads back as (248, 252, 248): tolerance 0 misses it, 7 holds it.
    for (const auto& [tolerance, matches] : {std::pair{0, false}, std::pair{7, true}}) {
        PaletteBlock block = plain;
        ApplyIllumination(block, {{1, static_cast<uint8_t>(tolerance), 255, 255, 255}});
        EXPECT_EQ(Word(block, 16, 1), matches ? Word(plain, 1, 1) : 0xFFFF);
    }
    // The later of two holding entries decides.
    PaletteBlock block = plain;
    ApplyIllumination(block, {{16, 0, 96, 200, 32}, {1, 10, 96, 200, 32}});
    EXPECT_EQ(Word(block, 16, 0), Word(plain, 1, 0));
}

TEST(Alpha, TolerancesAndPriority) {
    std::array<uint16_t, 256> palette8{};
    palette8[0] = PackRgb565(255, 255, 255);  // reads back as (248, 252, 248)
    palette8[1] = PackRgb565(96, 200, 32);
    struct Case {
        std::vector<TintEntry> entries;
        uint8_t white, green, black;
    };
    const Case cases[] = {
        {{{0, 0, 255, 255, 255}}, 255, 255, 255},
        {{{0, 7, 255, 255, 255}}, 0, 255, 255},
        {{{10, 0, 96, 200, 32}, {20, 0, 96, 200, 32}}, 255, 20, 255},
        {{{30, 255, 0, 0, 0}, {40, 3, 0, 0, 0}}, 30, 30, 40},  // ranges reach below 0 without wrapping
        {{}, 255, 255, 255},
    };
    for (const Case& c : cases) {
        const auto alpha = MakeAlphaTable(palette8, c.entries);
        EXPECT_EQ(alpha[0], c.white);
        EXPECT_EQ(alpha[1], c.green);
        EXPECT_EQ(alpha[2], c.black);
    }
}

// The TextureAlphaNode in an XWA file: one opacity byte per pixel byte of
// every level, from the alpha table of the pixel's palette index.
TEST(Alpha, XwaFileCarriesOpacityPerPixel) {
    for (const auto& [tolerance, opacity] : {std::pair{0, 255}, std::pair{7, 0}}) {
        TempProject p;
        std::vector<uint8_t> pixels(16, 1);
        pixels[0] = 0;  // one white pixel at the bottom left, the rest colour 1
        p.AddTexture("w.bmp", 4, 4, PaletteOf({{255, 255, 255}, {10, 20, 30}}), pixels);
        p.state.Textures[0].TransparencyEntries.push_back({0, static_cast<uint8_t>(tolerance), 255, 255, 255});
        p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "w.bmp")}));
        const OptBuildResult r = BuildOptFile(p.state, OptGame::XWA, {SeededRandom(1), {}, {}});
        ASSERT_EQ(r.Error, "");
        const OptFileView f(r.Bytes);
        const NodeView texture = f.Child(f.Child(f.Child(f.Child(f.Mesh(0), 5), 3), 0), 0);
        const NodeView alpha = f.Node(f.I32(f.At(texture.ChildTable)));
        ASSERT_EQ(alpha.DataCount, 21);
        const int64_t at = alpha.Offset + 24;
        // Level 0: pixel 0 white; level 1 keeps pixel (0, 0); level 2 too.
        for (int i = 0; i < 21; ++i) {
            const bool white = i == 0 || i == 16 || i == 20;
            EXPECT_EQ(f.Byte(at + i), white ? opacity : 255) << i;
        }
        // XvT writes no alpha at all.
        const OptBuildResult xvt = BuildOptFile(p.state, OptGame::XvT);
        const OptFileView fx(xvt.Bytes);
        EXPECT_EQ(fx.Child(fx.Child(fx.Child(fx.Child(fx.Mesh(0), 2), 3), 0), 0).ChildCount, 0);
    }
}

// Palette blocks: shared between byte-equal bitmap palettes of textures
// without illumination entries, never with or from a texture that has them.
TEST(PaletteBlocks, SharingRules) {
    struct Case {
        const char* what;
        std::array<bool, 3> illuminated;
        std::array<uint8_t, 3> fourthByte;
        std::array<int, 3> block;  // which texture's block each one uses
    };
    const Case cases[] = {
        {"plain", {false, false, false}, {0, 0, 0}, {0, 0, 0}},
        {"fourth byte differs", {false, false, false}, {0, 9, 0}, {0, 1, 0}},
        {"first illuminated", {true, false, false}, {0, 0, 0}, {0, 1, 1}},
        {"second illuminated", {false, true, false}, {0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        for (OptGame game : {OptGame::XvT, OptGame::XWA}) {
            TempProject p;
            std::vector<Face> faces;
            for (int t = 0; t < 3; ++t) {
                std::array<uint8_t, 1024> palette = RampPalette();
                const std::string name = "t" + std::to_string(t) + ".bmp";
                p.AddTexture(name, 2, 2, palette);
                if (c.fourthByte[t]) {  // the encoder writes 0 there; set it in the file
                    auto bytes = *ReadFileBytes(p.folder + "/" + name);
                    bytes[54 + 4 * 5 + 3] = c.fourthByte[t];
                    ASSERT_EQ(WriteFileAtomically(p.folder, name, bytes), "");
                }
                if (c.illuminated[t]) p.state.Textures.back().IlluminationEntries.push_back({8, 0, 1, 1, 1});
                faces.push_back(Triangle(Corner(0, 0, float(t)), Corner(1, 0, 0), Corner(0, 1, 0), name));
            }
            p.state.Meshes.push_back(OneLodMesh(faces));
            const OptBuildResult r = BuildOptFile(p.state, game, {SeededRandom(3), {}, {}});
            ASSERT_EQ(r.Error, "");
            const OptFileView f(r.Bytes);
            const NodeView group = f.Child(f.Child(f.Mesh(0), game == OptGame::XvT ? 2 : 5), 3);
            std::array<int32_t, 3> pointers{};
            for (int t = 0; t < 3; ++t) {
                const NodeView texture = f.Child(f.Child(group, 0), 2 * t);
                ASSERT_EQ(texture.Type, 20);
                pointers[t] = f.I32(f.At(texture.Data));
                const int64_t afterLevels = f.At(texture.Data) + 24 + 5;
                // A texture with its own block has it right behind its levels.
                EXPECT_EQ(f.At(pointers[t]) == afterLevels, c.block[t] == t) << c.what << " " << t;
                if (game == OptGame::XvT && c.block[t] == t) {
                    for (int i = 0; i < 4096; i += 511) EXPECT_EQ(f.Byte(afterLevels + i), 0xCD);
                    EXPECT_EQ(f.Word(afterLevels + 4096 + 7 * 512), PackRgb565(0, 255, 0));  // palette 8, entry 0
                }
                if (game == OptGame::XWA && c.block[t] == t) {
                    EXPECT_EQ(f.Word(afterLevels + 7 * 512 + 2), PackRgb565(0, 254, 1));  // entry 1
                }
            }
            for (int t = 0; t < 3; ++t) EXPECT_EQ(pointers[t], pointers[c.block[t]]) << c.what << " " << t;
        }
    }
}

// The illumination step rewrites the texture's block in the file after the
// alpha node has read palette 8 unchanged.
TEST(PaletteBlocks, IlluminationAfterAlphaInTheFile) {
    TempProject p;
    std::vector<uint8_t> pixels(4, 0);
    p.AddTexture("lit.bmp", 2, 2, PaletteOf({{96, 200, 32}}), pixels);
    p.state.Textures[0].TransparencyEntries.push_back({77, 0, 96, 200, 32});
    p.state.Textures[0].IlluminationEntries.push_back({16, 0, 96, 200, 32});
    p.state.Meshes.push_back(OneLodMesh({Triangle(Corner(0, 0, 0), Corner(1, 0, 0), Corner(0, 1, 0), "lit.bmp")}));
    const OptBuildResult r = BuildOptFile(p.state, OptGame::XWA, {SeededRandom(5), {}, {}});
    ASSERT_EQ(r.Error, "");
    const OptFileView f(r.Bytes);
    const NodeView texture = f.Child(f.Child(f.Child(f.Child(f.Mesh(0), 5), 3), 0), 0);
    const int64_t block = f.At(f.I32(f.At(texture.Data)));
    for (int k = 0; k < 16; ++k) EXPECT_EQ(f.Word(block + 512 * k), 0xA7EC) << k;
    const NodeView alpha = f.Node(f.I32(f.At(texture.ChildTable)));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.Byte(alpha.Offset + 24 + i), 77);
}

TEST(TextureBmp, FourByTwoHeaderAndLength) {
    TempProject p;
    std::array<uint8_t, 512> palette{};
    const uint16_t words[] = {0x0000, 0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int i = 0; i < 5; ++i) {
        palette[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
        palette[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    }
    const std::vector<uint8_t> pixels = {0, 1, 2, 3, 4, 3, 2, 1};
    // A longer file of the same name is replaced whole.
    ASSERT_EQ(WriteFileAtomically(p.folder, "ship_TEX00007.BMP", std::vector<uint8_t>(5000, 7)), "");
    ASSERT_EQ(WriteTextureBmp(p.folder, "ship", palette, pixels, 4, 2, "TEX00007"), "");
    const auto bytes = ReadFileBytes(p.folder + "/ship_TEX00007.BMP");
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 1086u);
    const std::vector<uint8_t> header = {
        'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0,        // file size 1086, pixels at 1078
        40,  0,   0,    0,    4, 0, 0, 0, 2, 0, 0,    0,    1, 0, 8, 0,  // info size, width, height, planes, bits
        0,   0,   0,    0,    0, 0, 0, 0, 0, 0, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin(), bytes->begin() + 54), header);
    const std::vector<uint8_t> entries = {0, 0, 0, 0, 0, 0, 248, 0, 0, 252, 0, 0, 248, 0, 0, 0, 248, 252, 248, 0};
    EXPECT_EQ(std::vector<uint8_t>(bytes->begin() + 54, bytes->begin() + 74), entries);
    EXPECT_EQ(std::vector<uint8_t>(bytes->end() - 8, bytes->end()), pixels);
    EXPECT_EQ(ReadBitmapSize(p.folder + "/ship_TEX00007.BMP"), std::make_pair(4, 2));

    // A 64 x 32 texture: 1078 + 2048 bytes.
    ASSERT_EQ(WriteTextureBmp(p.folder, "ship", palette, std::vector<uint8_t>(2048, 5), 64, 32, "TEX00008"), "");
    EXPECT_EQ(std::filesystem::file_size(p.folder + "/ship_TEX00008.BMP"), 3126u);

    // Sizes that do not fit the pixels are refused, and nothing is written.
    EXPECT_NE(WriteTextureBmp(p.folder, "ship", palette, pixels, 4, 3, "TEX00009"), "");
    EXPECT_NE(WriteTextureBmp(p.folder, "ship", palette, {}, 0, 0, "TEX00009"), "");
    EXPECT_FALSE(std::filesystem::exists(p.folder + "/ship_TEX00009.BMP"));
}

// A bitmap the import would write, exported again, keeps its palette bytes:
// its colours already have their low bits clear.
TEST(TextureBmp, PaletteSurvivesTheRoundTripThroughPaletteEight) {
    std::array<uint8_t, 512> words{};
    for (int i = 0; i < 256; ++i) {
        const uint16_t w = static_cast<uint16_t>(i * 257 + 3);
        words[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(w & 0xFF);
        words[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(w >> 8);
    }
    const std::array<uint8_t, 1024> bmp = PaletteFromRgb565(words);
    const PaletteBlock block = MakePaletteBlock(bmp);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Word(block, 8, i),
                  WordFromBytes(words[static_cast<size_t>(2 * i)], words[static_cast<size_t>(2 * i + 1)]));
}

}  // namespace
}  // namespace mirvak
