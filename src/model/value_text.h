// Numbers to text and back, for value boxes, list rows, messages and files.
// Always "." as the decimal point, whatever the process locale says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvak {

// Single: at most 7 significant digits; Double: at most 15. Plain decimal
// while the decimal exponent of the rounded value lies in -4 .. digits - 1,
// otherwise "d.dddE+XX". Zero, negative zero included, is "0". Every text
// reads back (ParseValue) to a value of the same text: the Singles whose
// rounded text would be 1E+28 or 1E-38, which read back as 9.999999E+27 and
// 9.999999E-39, are written 1.000001E+28 and 1.000001E-38 (either sign).
std::string FormatValue(float value);
std::string FormatValue(double value);
// Integer, Long and Byte: plain decimal digits, "-" before negatives.
std::string FormatValue(int16_t value);
std::string FormatValue(int32_t value);
std::string FormatValue(uint8_t value);

// Accepts optional blanks, an optional sign, decimal digits with an optional
// "." and fraction (at least one digit), an optional exponent, optional
// blanks. Fails (nullopt) on anything else and on values outside the type's
// range. Integers round to the nearest whole number, halves to even.
template <class T>
std::optional<T> ParseValue(std::string_view text);

template <>
std::optional<float> ParseValue<float>(std::string_view text);
template <>
std::optional<double> ParseValue<double>(std::string_view text);
template <>
std::optional<int16_t> ParseValue<int16_t>(std::string_view text);
template <>
std::optional<int32_t> ParseValue<int32_t>(std::string_view text);
template <>
std::optional<uint8_t> ParseValue<uint8_t>(std::string_view text);

// Checked narrowing for values computed in wider arithmetic: nullopt when
// the value does not fit (or is not a number), never undefined behaviour.
std::optional<float> CheckedSingle(double value);
std::optional<int16_t> CheckedInteger(double value);  // rounds half to even
std::optional<int32_t> CheckedLong(double value);     // rounds half to even

}  // namespace mirvak
