// The texture payload of an OPT file: pixel levels, the palette block of
// sixteen brightness palettes, the illumination rewrite of a block and the
// alpha table of XWA files.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/records.h"

namespace mirvak {

inline constexpr int kPaletteCount = 16;
inline constexpr int kPaletteWords = 256;
inline constexpr int kPaletteBlockWords = kPaletteCount * kPaletteWords;  // 4096 words, 8192 bytes
inline constexpr int kXvtPaletteFiller = 4096;                            // bytes of 0xCD before an XvT block
inline constexpr uint8_t kXvtFillerByte = 0xCD;

constexpr bool IsPowerOfTwo(int32_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The byte count of all pixel levels of a texture whose sides are powers of
// two: width x height, then each halved size, down to the first level with
// a side of 1.
int64_t LevelTotal(int32_t width, int32_t height);

// The pixel levels, level 0 (the pixels as given: rows bottom-up, unpadded)
// first. Each further level halves both sides and keeps the pixels at even
// rows and even columns; the last is the first with a side of 1. Sides must
// be powers of two.
std::vector<uint8_t> BuildPixelLevels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height);

// The same bytes, each passed through table when one is given (an XWA
// file's opacity of each), handed to out a run at a time, none of them held
// whole: runs of at most kLevelRunBytes, made in scratch (level 0 as given,
// without a table, in one run). Pixel k of a further level's row j is pixel
// 2^n k of row 2^n j of level 0.
inline constexpr size_t kLevelRunBytes = size_t{64} << 10;
using LevelRunOut = std::function<void(const uint8_t* run, size_t n)>;
void PixelLevelsInRuns(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                       const std::array<uint8_t, 256>* table, std::vector<uint8_t>& scratch, const LevelRunOut& out);

// The sixteen palettes of a bitmap palette (256 entries of blue, green, red
// and a fourth byte): palette k (1..16) holds every colour shifted by
// 8 k - 64 on each component, clamped to 0..255 and packed to RGB565.
// Word i of palette k is element 256 (k - 1) + i.
using PaletteBlock = std::array<uint16_t, kPaletteBlockWords>;
PaletteBlock MakePaletteBlock(const std::array<uint8_t, 1024>& bitmapPalette);

// Rewrites a block for the texture's illumination entries: every colour of
// palette 8 (split back to 8 bits) that an entry holds takes, in all sixteen
// palettes, its word from palette Level of the block as it was; the last
// holding entry decides. Entries with a Level outside 1..16 are skipped (the
// writers refuse them before they start).
void ApplyIllumination(PaletteBlock& block, const std::vector<TintEntry>& entries);

// The opacity of each palette index for an XWA TextureAlphaNode: the Level
// of the last transparency entry that holds the index's palette-8 colour
// (split back to 8 bits), 255 where none does.
std::array<uint8_t, 256> MakeAlphaTable(const std::array<uint16_t, kPaletteWords>& palette8,
                                        const std::vector<TintEntry>& entries);

}  // namespace mirvak
