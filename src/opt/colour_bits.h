// RGB565 colour words: red in bits 15 to 11, green in bits 10 to 5, blue in
// bits 4 to 0; stored in OPT files low byte first.
//
// Packing drops the low bits of each component (red and blue div 8, green
// div 4) and never rounds; splitting puts the kept bits back at the top and
// leaves the low bits 0, so (255, 255, 255) comes back as (248, 252, 248).
//
// The program has always described these conversions through texts of
// binary digits ("0"/"1", most significant first): MakeBinary and MakeShort
// pack, IntToBits, PadLeftZeros and BitsToInt take a word apart. They are
// kept below as the reference the bit operations are checked against; the
// writers and the bitmap writer use the bit operations.
#pragma once

#include <cstdint>
#include <string>

namespace mirvak {

struct Rgb8 {
    uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

constexpr uint16_t PackRgb565(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
}

constexpr Rgb8 SplitRgb565(uint16_t word) {
    return {static_cast<uint8_t>((word >> 11) * 8), static_cast<uint8_t>(((word >> 5) & 0x3F) * 4),
            static_cast<uint8_t>((word & 0x1F) * 8)};
}

// The word stored as the bytes lo (first in the file) and hi.
constexpr uint16_t WordFromBytes(uint8_t lo, uint8_t hi) { return static_cast<uint16_t>(lo | hi << 8); }

// ---- The digit-text forms -------------------------------------------------

// The 16-digit text of the packed colour: 5 red digits, 6 green, 5 blue.
std::string MakeBinary(uint8_t colorR, uint8_t colorG, uint8_t colorB);
// The digits read as a number, as a 16-bit two's-complement value.
int16_t MakeShort(const std::string& colorBin);
// The binary digits of value without leading zeros ("" for 0), keeping only
// the count highest "1" digits (callers pass 1 and 16: all of them).
std::string IntToBits(int32_t value, int32_t first, int32_t count);
// Puts "0" in front of text until it has width characters.
void PadLeftZeros(std::string& text, int32_t width);
// The length digits of text from the 1-based position start, read as a
// number; digits missing at the end count as "0".
int16_t BitsToInt(const std::string& text, int32_t start, int32_t length);
// The palette-word split through the digit texts.
Rgb8 SplitRgb565ByDigits(uint8_t lo, uint8_t hi);

}  // namespace mirvak
