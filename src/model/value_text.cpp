#include "model/value_text.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace mirvak {

namespace {

// Rounded to the significant digits, plain decimal while the decimal
// exponent lies in -4 .. digits - 1, exponent form otherwise, trailing zeros
// dropped: the "general" form of to_chars, which rounds the exact binary
// value and never looks at the locale.
template <class F>
std::string FormatFloating(F value, int digits) {
    if (value == 0) return "0";  // negative zero too
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string out(buf, res.ptr);
    const auto e = out.find('e');
    if (e != std::string::npos) out[e] = 'E';
    return out;
}

// The Singles of a model mostly lie between 1e-5 and 1e7 in magnitude. For
// them the exact value m x 2^e is rounded to 7 significant digits with
// integer arithmetic (ties to even, as on the exact binary value), which is
// several times faster than the general path and gives the same text.
bool SingleDigits(float value, uint32_t& digits, int& exponent) {
    const float magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5f && magnitude < 1e7f)) return false;
    uint32_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const uint32_t biased = bits >> 23;
    if (biased == 0) return false;
    const uint64_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
    const int shift = 150 - static_cast<int>(biased);  // value = mantissa / 2^shift
    if (shift < 0 || shift > 100) return false;
    static constexpr uint64_t kPow10[] = {
        1ull,        10ull,        100ull,        1000ull,        10000ull,        100000ull,        1000000ull,
        10000000ull, 100000000ull, 1000000000ull, 10000000000ull, 100000000000ull, 1000000000000ull, 10000000000000ull};
    // A first guess of the decimal exponent from the binary one (floor of
    // e x log10(2)); the loop below corrects it by one where needed.
    const int binaryExponent = static_cast<int>(biased) - 127;
    int x = (binaryExponent * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int scale = 6 - x;  // digits = value x 10^scale, in [10^6, 10^7)
        if (scale < 0 || scale > 13) return false;
        const unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * kPow10[scale];
        unsigned __int128 whole = shift == 0 ? product : product >> shift;
        if (whole < 1000000u) {
            --x;
            continue;
        }
        if (whole >= 10000000u) {
            ++x;
            continue;
        }
        if (shift > 0) {
            const unsigned __int128 rest = product - (whole << shift);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
            if (rest > half || (rest == half && (whole & 1u))) ++whole;
        }
        if (whole == 10000000u) {
            whole = 1000000u;
            ++x;
        }
        digits = static_cast<uint32_t>(whole);
        exponent = x;
        return true;
    }
    return false;
}

// The 7 digits and the decimal exponent of any finite Single but zero, from
// the general formatting ("d.dddddde+XX").
void GeneralSingleDigits(float value, uint32_t& digits, int& exponent) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 6);
    digits = static_cast<uint32_t>(buf[0] - '0');
    for (int i = 2; i < 8; ++i) digits = digits * 10 + static_cast<uint32_t>(buf[i] - '0');
    std::from_chars(buf + 10, res.ptr, exponent);
    if (buf[9] == '-') exponent = -exponent;
}

// The decimal exponents of the 7-digit texts of Singles.
constexpr int kLowestSingleExponent = -45;
constexpr int kHighestSingleExponent = 38;

// Whether the text 1E<x> (the 7 digits 1000000) reads back as a Single of the
// same text. The Single nearest 10^x may lie below it by more than half a
// unit of the 7th digit there, where the digits are ten times finer than
// above 10^x: it shows as 9.999999E<x-1>, and the Singles just above 10^x,
// whose text is 1E<x>, would come back from a file with another text.
// Found once, from the text itself.
bool PowerOfTenReadsBack(int exponent) {
    static const auto readsBack = [] {
        std::array<bool, kHighestSingleExponent - kLowestSingleExponent + 1> table{};
        for (int x = kLowestSingleExponent; x <= kHighestSingleExponent; ++x) {
            char text[8] = {'1', 'e'};
            const auto end = std::to_chars(text + 2, text + sizeof text, x).ptr;
            float nearest = 0;
            const auto res = std::from_chars(text, end, nearest);
            uint32_t digits = 0;
            int back = 0;
            if (res.ec == std::errc() && nearest != 0) GeneralSingleDigits(nearest, digits, back);
            table[static_cast<size_t>(x - kLowestSingleExponent)] = digits == 1000000u && back == x;
        }
        return table;
    }();
    return exponent < kLowestSingleExponent || exponent > kHighestSingleExponent ||
           readsBack[static_cast<size_t>(exponent - kLowestSingleExponent)];
}

std::string FormatSingleDigits(bool negative, uint32_t digits, int exponent) {
    char mantissa[8];
    for (int i = 6; i >= 0; --i) {
        mantissa[i] = static_cast<char>('0' + digits % 10);
        digits /= 10;
    }
    int length = 7;
    while (length > 1 && mantissa[length - 1] == '0') --length;
    std::string out;
    out.reserve(16);
    if (negative) out.push_back('-');
    if (exponent >= -4 && exponent <= 6) {
        if (exponent >= 0) {
            const int whole = exponent + 1;
            if (length <= whole) {
                out.append(mantissa, static_cast<size_t>(length));
                out.append(static_cast<size_t>(whole - length), '0');
            } else {
                out.append(mantissa, static_cast<size_t>(whole));
                out.push_back('.');
                out.append(mantissa + whole, static_cast<size_t>(length - whole));
            }
        } else {
            out.append("0.");
            out.append(static_cast<size_t>(-exponent - 1), '0');
            out.append(mantissa, static_cast<size_t>(length));
        }
    } else {
        out.push_back(mantissa[0]);
        if (length > 1) {
            out.push_back('.');
            out.append(mantissa + 1, static_cast<size_t>(length - 1));
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int e = exponent < 0 ? -exponent : exponent;
        out.push_back(static_cast<char>('0' + e / 10));
        out.push_back(static_cast<char>('0' + e % 10));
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

// A number text that passed the grammar, split into its parts (views into
// the text: no allocation, as files hold millions of numbers).
struct Scanned {
    bool negative = false;
    std::string_view body;      // without blanks and without a leading '+'
    std::string_view mantissa;  // the digits with their optional '.'
    long long intDigits = 0;    // digits before the '.'
    long long lead = 0;         // leading zeros among all digits
    long long digitCount = 0;
    long long pointPos = 0;  // significant digits before the decimal point, exponent applied
    bool zero = true;        // every mantissa digit is 0

    // The k-th significant digit (after the leading zeros), 0..digitCount-lead-1.
    int Digit(long long k) const {
        const long long i = lead + k;
        return mantissa[static_cast<size_t>(i < intDigits ? i : i + 1)] - '0';
    }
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

    const size_t mantissaStart = i;
    bool seenPoint = false;
    bool leading = true;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++s.digitCount;
            if (!seenPoint) ++s.intDigits;
            if (leading && c == '0')
                ++s.lead;
            else
                leading = false;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (s.digitCount == 0) return std::nullopt;
    s.mantissa = text.substr(mantissaStart, i - mantissaStart);
    if (!seenPoint) s.intDigits = s.digitCount;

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

    s.zero = s.lead == s.digitCount;
    s.pointPos = s.intDigits - s.lead + exponent;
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
    if (s->zero || s->pointPos < 0) return I(0);  // below 0.1 in magnitude
    if (s->pointPos > 19) return std::nullopt;    // far beyond every integer type here
    const long long significant = s->digitCount - s->lead;
    unsigned long long whole = 0;
    for (long long k = 0; k < s->pointPos; ++k)
        whole = whole * 10 + static_cast<unsigned long long>(k < significant ? s->Digit(k) : 0);
    // The fraction starts at significant digit pointPos.
    int first = 0;
    bool restNonZero = false;
    for (long long k = s->pointPos; k < significant; ++k) {
        const int digit = s->Digit(k);
        if (k == s->pointPos)
            first = digit;
        else if (digit != 0) {
            restNonZero = true;
            break;
        }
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

std::string FormatValue(float value) {
    if (value == 0 || !std::isfinite(value)) return FormatFloating(value, 7);
    uint32_t digits;
    int exponent;
    if (!SingleDigits(value, digits, exponent)) GeneralSingleDigits(value, digits, exponent);
    // A Single whose text 1E<x> would read back with another text (1E+28 and
    // 1E-38) takes the nearest text that reads back to itself: 1.000001E<x>,
    // as every Single of that text lies above 10^x.
    if (digits == 1000000u && !PowerOfTenReadsBack(exponent)) digits = 1000001u;
    return FormatSingleDigits(std::signbit(value), digits, exponent);
}
std::string FormatValue(double value) { return FormatFloating(value, 15); }
std::string FormatValue(int16_t value) { return FormatInteger(value); }
std::string FormatValue(int32_t value) { return FormatInteger(value); }
std::string FormatValue(uint8_t value) { return FormatInteger(value); }

template <>
std::optional<float> ParseValue<float>(std::string_view text) {
    return ParseFloating<float>(text);
}
template <>
std::optional<double> ParseValue<double>(std::string_view text) {
    return ParseFloating<double>(text);
}
template <>
std::optional<int16_t> ParseValue<int16_t>(std::string_view text) {
    return ParseWhole<int16_t>(text);
}
template <>
std::optional<int32_t> ParseValue<int32_t>(std::string_view text) {
    return ParseWhole<int32_t>(text);
}
template <>
std::optional<uint8_t> ParseValue<uint8_t>(std::string_view text) {
    return ParseWhole<uint8_t>(text);
}

std::optional<float> CheckedSingle(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(FLT_MAX)) return std::nullopt;
    return static_cast<float>(value);
}
std::optional<int16_t> CheckedInteger(double value) { return CheckedWhole<int16_t>(value); }
std::optional<int32_t> CheckedLong(double value) { return CheckedWhole<int32_t>(value); }

}  // namespace mirvak
