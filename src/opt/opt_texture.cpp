/*
 * Builds the pixel levels of a texture by keeping every other row and column, either as one whole
 * vector or streamed to a callback in bounded runs through an optional byte table. It also builds
 * the sixteen-palette brightness block from a bitmap palette, rewrites that block for illumination
 * entries, and makes the alpha table. The illumination rewrite and the alpha table both use
 * palette 8, unshifted, to find each index's colour, and the last entry holding that colour
 * decides.
 */
#include "opt/opt_texture.h"

#include <algorithm>

#include "opt/colour_bits.h"

namespace mirvak {

int64_t LevelTotal(int32_t width, int32_t height) {
    int64_t total = 0;
    // The loop stops once either side reaches 0. For 4x2 this adds 8 and then 2, since the next
    // step gives 1x0, for a total of 10.
    for (int64_t w = width, h = height; w >= 1 && h >= 1; w /= 2, h /= 2) total += w * h;
    return total;
}

std::vector<uint8_t> BuildPixelLevels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> levels;
    // The reserve equals LevelTotal, so the resizes below never grow past it when pixels holds
    // width x height bytes.
    levels.reserve(static_cast<size_t>(LevelTotal(width, height)));
    levels.insert(levels.end(), pixels.begin(), pixels.end());
    size_t from = 0;  // where the current level starts in levels
    size_t w = static_cast<size_t>(width);
    size_t h = static_cast<size_t>(height);
    while (w > 1 && h > 1) {
        const size_t nw = w / 2;
        const size_t nh = h / 2;
        const size_t next = levels.size();
        levels.resize(next + nw * nh);
        for (size_t y = 0; y < nh; ++y) {
            // Row 2y of the previous level, whose width is w.
            const uint8_t* row = levels.data() + from + 2 * y * w;
            uint8_t* out = levels.data() + next + y * nw;
            for (size_t x = 0; x < nw; ++x) out[x] = row[2 * x];
        }
        from = next;
        w = nw;
        h = nh;
    }
    return levels;
}

void PixelLevelsInRuns(const std::vector<uint8_t>& pixels, int32_t width, int32_t height,
                       const std::array<uint8_t, 256>* table, std::vector<uint8_t>& scratch, const LevelRunOut& out) {
    const size_t w0 = static_cast<size_t>(width);
    const size_t h0 = static_cast<size_t>(height);
    // Without a table, level 0 goes out straight from pixels in one run, capped at width x height
    // bytes. With a table, level 0 goes through the loop below at step 1.
    if (table == nullptr && !pixels.empty()) out(pixels.data(), std::min(pixels.size(), w0 * h0));
    scratch.clear();
    scratch.reserve(kLevelRunBytes);
    size_t w = w0, h = h0, step = 1;
    if (table == nullptr) {
        // A side of 1 means level 0 was the only level.
        if (w <= 1 || h <= 1) return;
        w /= 2;
        h /= 2;
        step = 2;
    }
    for (;;) {
        for (size_t y = 0; y < h; ++y) {
            // Each level is read from level 0 at stride step = 2^n. This gives the same pixels as
            // halving the previous level again.
            const uint8_t* row = pixels.data() + y * step * w0;
            for (size_t x = 0; x < w; ++x) {
                const uint8_t index = row[x * step];
                scratch.push_back(table ? (*table)[index] : index);
                if (scratch.size() == kLevelRunBytes) {
                    out(scratch.data(), scratch.size());
                    scratch.clear();
                }
            }
        }
        // The first level with a side of 1 is still emitted. For 8x2, the runs are 16 bytes, then
        // 4, then the loop stops.
        if (w <= 1 || h <= 1) break;
        w /= 2;
        h /= 2;
        step *= 2;
    }
    if (!scratch.empty()) out(scratch.data(), scratch.size());
    scratch.clear();
}

PaletteBlock MakePaletteBlock(const std::array<uint8_t, 1024>& bitmapPalette) {
    PaletteBlock block{};
    for (int k = 1; k <= kPaletteCount; ++k) {
        // The shift runs from -56 for palette 1, through 0 for palette 8, to +64 for palette 16.
        const int d = 8 * k - 64;
        const auto shifted = [d](uint8_t c) { return static_cast<uint8_t>(std::clamp(c + d, 0, 255)); };
        for (int i = 0; i < kPaletteWords; ++i) {
            const uint8_t blue = bitmapPalette[static_cast<size_t>(4 * i)];
            const uint8_t green = bitmapPalette[static_cast<size_t>(4 * i + 1)];
            const uint8_t red = bitmapPalette[static_cast<size_t>(4 * i + 2)];
            block[static_cast<size_t>((k - 1) * kPaletteWords + i)] =
                PackRgb565(shifted(red), shifted(green), shifted(blue));
        }
    }
    return block;
}

namespace {

// The last entry that holds the colour, or null.
const TintEntry* DecidingEntry(const std::vector<TintEntry>& entries, const Rgb8& colour) {
    const TintEntry* deciding = nullptr;
    for (const TintEntry& e : entries)
        if (e.Matches(colour.R, colour.G, colour.B)) deciding = &e;
    return deciding;
}

}  // namespace

void ApplyIllumination(PaletteBlock& block, const std::vector<TintEntry>& entries) {
    const PaletteBlock before = block;
    for (int i = 0; i < kPaletteWords; ++i) {
        // Palette 8 (offset 7) holds the colours unshifted, so splitting its words gives each
        // index's colour to match.
        const Rgb8 colour = SplitRgb565(before[static_cast<size_t>(7 * kPaletteWords + i)]);
        const TintEntry* e = DecidingEntry(entries, colour);
        // With no holding entry, or a Level outside 1..16, index i keeps all sixteen of its words.
        if (e == nullptr || e->Level < 1 || e->Level > kPaletteCount) continue;
        const uint16_t kept = before[static_cast<size_t>((e->Level - 1) * kPaletteWords + i)];
        for (int k = 0; k < kPaletteCount; ++k) block[static_cast<size_t>(k * kPaletteWords + i)] = kept;
    }
}

std::array<uint8_t, 256> MakeAlphaTable(const std::array<uint16_t, kPaletteWords>& palette8,
                                        const std::vector<TintEntry>& entries) {
    std::array<uint8_t, 256> alpha{};
    for (int i = 0; i < kPaletteWords; ++i) {
        const TintEntry* e = DecidingEntry(entries, SplitRgb565(palette8[static_cast<size_t>(i)]));
        // An index whose colour no entry holds stays 255.
        alpha[static_cast<size_t>(i)] = e ? e->Level : 255;
    }
    return alpha;
}

}  // namespace mirvak
