#include "model/value_text.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace mirvak {

namespace {

template <class F>
std::string FormatFloating(F value, int digits) {
    if (value == 0) return "0";   // negative zero too
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // Round to the significant digits first; to_chars rounds the exact
    // binary value and never looks at the locale.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, digits - 1);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));

    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const auto epos = sci.find('e');
    std::string mantissa;
    for (char c : sci.substr(0, epos))
        if (c != '.') mantissa.push_back(c);
    int exponent = 0;
    {
        auto exp = sci.substr(epos + 1);
        if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();

    std::string out;
    if (negative) out.push_back('-');
    if (exponent >= -4 && exponent <= digits - 1) {
        if (exponent >= 0) {
            const size_t whole = static_cast<size_t>(exponent) + 1;
            if (mantissa.size() <= whole) {
                out += mantissa;
                out.append(whole - mantissa.size(), '0');
            } else {
                out += mantissa.substr(0, whole);
                out.push_back('.');
                out += mantissa.substr(whole);
            }
        } else {
            out += "0.";
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out += mantissa;
        }
    } else {
        out.push_back(mantissa[0]);
        if (mantissa.size() > 1) {
            out.push_back('.');
            out += mantissa.substr(1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out.push_back('0');
        out += std::to_string(magnitude);
    }
    return out;
}

template <class I>
std::string FormatInteger(I value) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(value));
    return std::string(buf, res.ptr);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number text that passed the grammar, split into its parts.
struct Scanned {
    bool negative = false;
    std::string_view body;        // without blanks and without a leading '+'
    std::string significand;      // all mantissa digits, leading zeros dropped
    long long pointPos = 0;       // digits of significand before the decimal point
    bool zero = true;             // every mantissa digit is 0
};

std::optional<Scanned> Scan(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    Scanned s;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        s.negative = text[i] == '-';
        ++i;
    }
    s.body = text.substr(!text.empty() && text[0] == '+' ? 1 : 0);

    std::string digits;
    long long intDigits = 0;
    bool seenPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits.push_back(c);
            if (!seenPoint) ++intDigits;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (digits.empty()) return std::nullopt;

    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            expNegative = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    s.zero = lead == digits.size();
    s.significand = digits.substr(lead);
    s.pointPos = intDigits - static_cast<long long>(lead) + exponent;
    return s;
}

template <class F>
std::optional<F> ParseFloating(std::string_view text) {
    const auto s = Scan(text);
    if (!s) return std::nullopt;
    if (s->zero) return s->negative ? -F(0) : F(0);
    F value{};
    const char* first = s->body.data();
    const char* last = first + s->body.size();
    const auto res = std::from_chars(first, last, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Below the smallest magnitude the type holds: the nearest value is zero.
        if (s->pointPos <= 0) return s->negative ? -F(0) : F(0);
        return std::nullopt;
    }
    if (res.ec != std::errc() || res.ptr != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Exact decimal rounding to a whole number, halves to even.
template <class I>
std::optional<I> ParseWhole(std::string_view text) {
    const auto s = Scan(text);
    if (!s) return std::nullopt;
    if (s->zero || s->pointPos < 0) return I(0);   // below 0.1 in magnitude
    if (s->pointPos > 19) return std::nullopt;   // far beyond every integer type here
    const std::string& d = s->significand;
    unsigned long long whole = 0;
    for (long long k = 0; k < s->pointPos; ++k)
        whole = whole * 10 + static_cast<unsigned long long>(k < static_cast<long long>(d.size()) ? d[k] - '0' : 0);
    // The fraction starts at position pointPos of the significand (negative:
    // that many zeros come first).
    int first = 0;
    bool restNonZero = false;
    for (long long k = s->pointPos; k < static_cast<long long>(d.size()); ++k) {
        const int digit = d[k] - '0';
        if (k == s->pointPos) first = digit;
        else if (digit != 0) { restNonZero = true; break; }
    }
    if (first > 5 || (first == 5 && (restNonZero || (whole & 1u)))) ++whole;
    const long long lo = std::numeric_limits<I>::min();
    const long long hi = std::numeric_limits<I>::max();
    if (whole > static_cast<unsigned long long>(hi) + (s->negative ? 1ull : 0ull)) return std::nullopt;
    const long long signedValue = s->negative ? -static_cast<long long>(whole) : static_cast<long long>(whole);
    if (signedValue < lo || signedValue > hi) return std::nullopt;
    return static_cast<I>(signedValue);
}

double RoundHalfEvenWide(double x) {
    const double down = std::floor(x);
    const double diff = x - down;
    if (diff > 0.5) return down + 1;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

template <class I>
std::optional<I> CheckedWhole(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double r = RoundHalfEvenWide(value);
    if (r < static_cast<double>(std::numeric_limits<I>::min()) ||
        r > static_cast<double>(std::numeric_limits<I>::max()))
        return std::nullopt;
    return static_cast<I>(r);
}

}  // namespace

std::string FormatValue(float value) { return FormatFloating(value, 7); }
std::string FormatValue(double value) { return FormatFloating(value, 15); }
std::string FormatValue(int16_t value) { return FormatInteger(value); }
std::string FormatValue(int32_t value) { return FormatInteger(value); }
std::string FormatValue(uint8_t value) { return FormatInteger(value); }

template <> std::optional<float> ParseValue<float>(std::string_view text) { return ParseFloating<float>(text); }
template <> std::optional<double> ParseValue<double>(std::string_view text) { return ParseFloating<double>(text); }
template <> std::optional<int16_t> ParseValue<int16_t>(std::string_view text) { return ParseWhole<int16_t>(text); }
template <> std::optional<int32_t> ParseValue<int32_t>(std::string_view text) { return ParseWhole<int32_t>(text); }
template <> std::optional<uint8_t> ParseValue<uint8_t>(std::string_view text) { return ParseWhole<uint8_t>(text); }

std::optional<float> CheckedSingle(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(value);
}
std::optional<int16_t> CheckedInteger(double value) { return CheckedWhole<int16_t>(value); }
std::optional<int32_t> CheckedLong(double value) { return CheckedWhole<int32_t>(value); }
std::optional<uint8_t> CheckedByte(double value) { return CheckedWhole<uint8_t>(value); }

}  // namespace mirvak
