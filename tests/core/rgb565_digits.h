// The RGB565 conversions as the program has always described them: through
// texts of binary digits ("0"/"1", most significant first). MakeBinary and
// MakeShort pack, IntToBits, PadLeftZeros and BitsToInt take a word apart.
// They are the reference the bit operations of opt/colour_bits.h are
// checked against.
#pragma once

#include <cstdint>
#include <string>

#include "opt/colour_bits.h"

namespace mirvak::test {

// Puts "0" in front of text until it has width characters.
inline void PadLeftZeros(std::string& text, int32_t width) {
    if (static_cast<int32_t>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
}

// Digits of value, most significant first, filled to width with "0".
inline std::string Digits(int value, int width) {
    std::string digits;
    while (value > 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 2));
        value /= 2;
    }
    PadLeftZeros(digits, width);
    return digits;
}

// The 16-digit text of the packed colour: 5 red digits, 6 green, 5 blue.
inline std::string MakeBinary(uint8_t colorR, uint8_t colorG, uint8_t colorB) {
    // Int(c * 32 / 256) and Int(c * 64 / 256): the division is exact in
    // binary floating point, so these are c div 8 and c div 4.
    const int r5 = static_cast<int>(colorR * 32 / 256.0);
    const int g6 = static_cast<int>(colorG * 64 / 256.0);
    const int b5 = static_cast<int>(colorB * 32 / 256.0);
    return Digits(r5, 5) + Digits(g6, 6) + Digits(b5, 5);
}

// The digits read as a number, as a 16-bit two's-complement value.
inline int16_t MakeShort(const std::string& colorBin) {
    const auto n = static_cast<int>(colorBin.size());
    int64_t v = 0;
    for (int i = 1; i <= n; ++i)
        if (colorBin[static_cast<size_t>(i - 1)] == '1') v += int64_t{1} << (n - i);
    if (v > 32767) v -= 65536;
    return static_cast<int16_t>(v);
}

// The binary digits of value without leading zeros ("" for 0), keeping only
// the count highest "1" digits (callers pass 1 and 16: all of them).
inline std::string IntToBits(int32_t value, int32_t first, int32_t count) {
    std::string bits(16, '0');
    int32_t left = value < 0 ? 0 : value;
    for (int32_t i = first; i < first + count; ++i) {
        int e = 0;
        while (e < 31 && (int64_t{1} << e) <= left) ++e;
        if (left != 0 && e <= 16) {
            bits[static_cast<size_t>(16 - e)] = '1';
            left -= int32_t{1} << (e - 1);
        }
    }
    const size_t firstOne = bits.find('1');
    return firstOne == std::string::npos ? std::string() : bits.substr(firstOne);
}

// The length digits of text from the 1-based position start, read as a
// number; digits missing at the end count as "0".
inline int16_t BitsToInt(const std::string& text, int32_t start, int32_t length) {
    int32_t v = 0;
    for (int32_t j = 1; j <= length; ++j) {
        const int64_t at = static_cast<int64_t>(start) - 1 + (j - 1);
        if (at >= 0 && at < static_cast<int64_t>(text.size()) && text[static_cast<size_t>(at)] == '1')
            v += int32_t{1} << (length - j);
    }
    return static_cast<int16_t>(v);
}

// The palette-word split through the digit texts.
inline Rgb8 SplitRgb565ByDigits(uint8_t lo, uint8_t hi) {
    std::string low = IntToBits(lo, 1, 16);
    PadLeftZeros(low, 8);
    std::string high = IntToBits(hi, 1, 16);
    PadLeftZeros(high, 8);
    const std::string s = high + low;
    const int r5 = BitsToInt(s, 1, 5);
    const int g6 = BitsToInt(s, 6, 6);
    const int b5 = BitsToInt(s, 12, 5);
    return {static_cast<uint8_t>(r5 * 256 / 32), static_cast<uint8_t>(g6 * 256 / 64),
            static_cast<uint8_t>(b5 * 256 / 32)};
}

}  // namespace mirvak::test
