#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <vector>

#include "model/value_text.h"
#include "project/project_file.h"
#include "project_test_util.h"

namespace mirvak {
namespace {

// Every case runs with a German process locale (decimal comma), as Qt sets
// it from the environment: the conversions must not notice.
class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
            << "the de_DE.UTF-8 locale is missing; scripts/setup.sh generates it";
        std::locale::global(std::locale("de_DE.UTF-8"));
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        ASSERT_STREQ(buf, "1,5") << "the locale did not take effect";
    }
    void TearDown() override {
        std::setlocale(LC_ALL, saved_.c_str());
        std::locale::global(std::locale::classic());
    }
    std::string saved_;
};

using FormatValueTest = GermanLocale;
using ParseValueTest = GermanLocale;

TEST_F(FormatValueTest, SingleTable) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.5"},
        {-0.5f, "-0.5"},
        {1000.0f, "1000"},
        {0.0001f, "0.0001"},
        {0.00005f, "5E-05"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {12345.6789f, "12345.68"},
        {32767.0f, "32767"},
        {1.0f / 3.0f, "0.3333333"},
        {-0.0f, "0"},
        {0.0f, "0"},
        {3.0f, "3"},
        {-0.25f, "-0.25"},
        {123.5f, "123.5"},
        {1.5e8f, "1.5E+08"},
        {1e-5f, "1E-05"},
        {9999999.0f, "9999999"},
        {1234.5678f, "1234.568"},
        {0.00012345f, "0.00012345"},
        {-2.5e-7f, "-2.5E-07"},
        {3.4028235e38f, "3.402823E+38"},
        {999999.96875f, "1000000"},  // rounding to 7 digits carries into the next power of ten
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(FormatValue(value), text) << "value " << value;
}

TEST_F(FormatValueTest, DoubleAndIntegerTable) {
    EXPECT_EQ(FormatValue(0.1 + 0.2), "0.3");
    EXPECT_EQ(FormatValue(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatValue(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatValue(1e15), "1E+15");
    EXPECT_EQ(FormatValue(-0.0), "0");
    EXPECT_EQ(FormatValue(2.5e-5), "2.5E-05");
    EXPECT_EQ(FormatValue(int16_t{-3}), "-3");
    EXPECT_EQ(FormatValue(int16_t{32767}), "32767");
    EXPECT_EQ(FormatValue(int32_t{-2147483647 - 1}), "-2147483648");
    EXPECT_EQ(FormatValue(uint8_t{255}), "255");
    EXPECT_EQ(FormatValue(uint8_t{0}), "0");
}

TEST_F(ParseValueTest, AcceptsTheNumberForms) {
    const std::pair<const char*, double> cases[] = {
        {"1.5", 1.5},  {"  1.5  ", 1.5}, {"+2", 2},        {"-0.25", -0.25},   {".5", 0.5},  {"5.", 5},
        {"1e3", 1000}, {"1E+3", 1000},   {"2.5E-1", 0.25}, {"5E-05", 0.00005}, {"\t7\t", 7}, {"-0", 0},
    };
    for (const auto& [text, value] : cases) {
        const auto d = ParseValue<double>(text);
        ASSERT_TRUE(d.has_value()) << text;
        EXPECT_EQ(*d, value) << text;
        const auto f = ParseValue<float>(text);
        ASSERT_TRUE(f.has_value()) << text;
        EXPECT_EQ(*f, static_cast<float>(value)) << text;
    }
    // nearest Single directly from the text, not through a double
    EXPECT_EQ(*ParseValue<float>("12345.6789"), 12345.6789f);
    EXPECT_EQ(*ParseValue<float>("1e-50"), 0.0f);  // below the smallest Single: zero
    EXPECT_TRUE(std::signbit(*ParseValue<float>("-0")));
}

TEST_F(ParseValueTest, RefusesTextThatIsNotANumber) {
    for (const char* text :
         {"",  " ", "nan",   "NaN", "inf", "-inf", "infinity", "1,5",   "0x10",  "0x1p3", "1e",  "1e+",  "+",
          "-", ".", "1.2.3", "1 2", "e5",  "--1",  "+-1",      "1e3.5", "1_000", "1'000", "abc", "1.5x", "١٢"}) {
        EXPECT_FALSE(ParseValue<double>(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseValue<float>(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(ParseValue<int32_t>(text).has_value()) << '"' << text << '"';
    }
}

TEST_F(ParseValueTest, RefusesValuesOutsideTheType) {
    EXPECT_TRUE(ParseValue<float>("3.4e38").has_value());
    EXPECT_FALSE(ParseValue<float>("3.5e38").has_value());
    EXPECT_FALSE(ParseValue<float>("-1e39").has_value());
    EXPECT_TRUE(ParseValue<double>("1e308").has_value());
    EXPECT_FALSE(ParseValue<double>("1e309").has_value());
    EXPECT_FALSE(ParseValue<double>("1e99999999999999").has_value());
    EXPECT_EQ(*ParseValue<double>("1e-99999999999999"), 0.0);

    EXPECT_EQ(*ParseValue<int16_t>("32767"), 32767);
    EXPECT_EQ(*ParseValue<int16_t>("-32768"), -32768);
    EXPECT_FALSE(ParseValue<int16_t>("32768").has_value());
    EXPECT_FALSE(ParseValue<int16_t>("32767.5").has_value());  // rounds to 32768
    EXPECT_EQ(*ParseValue<int32_t>("2147483647"), 2147483647);
    EXPECT_EQ(*ParseValue<int32_t>("-2147483648"), -2147483647 - 1);
    EXPECT_FALSE(ParseValue<int32_t>("2147483648").has_value());
    EXPECT_FALSE(ParseValue<int32_t>("1e30").has_value());
    EXPECT_EQ(*ParseValue<uint8_t>("255"), 255);
    EXPECT_FALSE(ParseValue<uint8_t>("256").has_value());
    EXPECT_FALSE(ParseValue<uint8_t>("-1").has_value());
    EXPECT_EQ(*ParseValue<uint8_t>("-0.4"), 0);
}

TEST_F(ParseValueTest, IntegersRoundHalfToEvenOnTheExactText) {
    const std::pair<const char*, int32_t> cases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.5000000000000001", 3},
        {"2.4999999999999999", 2},
        {"1e2", 100},
        {"0.049", 0},
        {"25e-1", 2},
        {"35E-1", 4},
        {"0.0000001", 0},
        {"7", 7},
        {"-0.6", -1},
    };
    for (const auto& [text, value] : cases) {
        const auto got = ParseValue<int32_t>(text);
        ASSERT_TRUE(got.has_value()) << text;
        EXPECT_EQ(*got, value) << text;
    }
}

TEST_F(ParseValueTest, FormattedSinglesReadBackToTheSameText) {
    uint32_t bits = 0x3F800001u;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string text = FormatValue(f);
        const auto back = ParseValue<float>(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(FormatValue(*back), text);
    }
}

// Singles between 1e-5 and 1e7 take an integer path; it must give exactly
// the text of the general 7-digit formatting (checked for every such float
// once; here a sample, the range ends and the powers of two and ten).
// The general 7-digit text of a Single, with a capital E.
std::string GeneralSevenDigitText(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 7);
    std::string text(buf, r.ptr);
    if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
    return text;
}

TEST_F(FormatValueTest, IntegerPathAgreesWithGeneralFormatting) {
    auto reference = [](float v) { return v == 0 ? std::string("0") : GeneralSevenDigitText(v); };
    std::vector<float> values;
    for (float edge : {1e-5f, 1e-4f, 1e7f, 1.0f, 10.0f, 1e6f})
        for (int k = -3; k <= 3; ++k) {
            float v = edge;
            for (int i = 0; i < (k < 0 ? -k : k); ++i) v = std::nextafter(v, k < 0 ? 0.0f : 1e30f);
            values.push_back(v);
        }
    for (int e = -17; e <= 24; ++e) values.push_back(std::ldexp(1.0f, e));
    uint32_t bits = 12345;
    for (int i = 0; i < 300000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
        values.push_back(static_cast<float>(static_cast<int32_t>(bits % 20000000) - 10000000) / 10000.0f);
    }
    for (float v : values) {
        EXPECT_EQ(FormatValue(v), reference(v)) << std::hexfloat << v;
        EXPECT_EQ(FormatValue(-v), reference(-v)) << std::hexfloat << v;
    }
}

float SingleOfBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The 7-digit text 1E+28 reads back as the Single nearest 10^28, which lies
// below 9.9999995E+27 and shows as 9.999999E+27; the same holds for 1E-38.
// The Singles of that text (four above each power, either sign; a scan of
// all 2^32 finds no others) take the nearest text that reads back to itself.
TEST_F(FormatValueTest, PowersOfTenWhoseTextWouldReadBackAsAnother) {
    const std::pair<uint32_t, const char*> cases[] = {
        {0x6E013F3Au, "1.000001E+28"},
        {0x6E013F3Bu, "1.000001E+28"},
        {0x6E013F3Cu, "1.000001E+28"},
        {0x6E013F3Du, "1.000001E+28"},
        {0xEE013F3Au, "-1.000001E+28"},
        {0xEE013F3Du, "-1.000001E+28"},
        {0x006CE3EFu, "1.000001E-38"},
        {0x006CE3F0u, "1.000001E-38"},
        {0x006CE3F1u, "1.000001E-38"},
        {0x006CE3F2u, "1.000001E-38"},
        {0x806CE3EFu, "-1.000001E-38"},
        {0x806CE3F2u, "-1.000001E-38"},
        // Their neighbours keep their texts; the next Single above had that
        // text already.
        {0x6E013F39u, "9.999999E+27"},
        {0x6E013F3Eu, "1.000001E+28"},
        {0x006CE3EEu, "9.999999E-39"},
        {0x006CE3F3u, "1.000001E-38"},
        {0x4B189680u, "1E+07"},
        {0x3727C5ACu, "1E-05"},
        {0x7E967699u, "1E+38"},
        {0x00000007u, "9.809089E-45"},
    };
    for (const auto& [bits, text] : cases) {
        EXPECT_EQ(FormatValue(SingleOfBits(bits)), text) << std::hex << bits;
        const auto back = ParseValue<float>(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(FormatValue(*back), text);
    }
}

// Every decimal exponent of the Single range: the Singles around 10^x, where
// the digits grow ten times finer and a text can fail to read back, have a
// text that reads back to a Single of the same text, and it is the text of
// the general 7-digit formatting wherever that one reads back.
TEST_F(FormatValueTest, SinglesAroundEveryPowerOfTenReadBackToTheirText) {
    int changed = 0;
    for (int x = -45; x <= 38; ++x) {
        const std::string power = "1e" + std::to_string(x);
        const float nearest = *ParseValue<float>(power);
        float v = nearest;
        for (int i = 0; i < 64 && v > 0; ++i) v = std::nextafter(v, 0.0f);
        for (int i = 0; i < 129 && std::isfinite(v); ++i, v = std::nextafter(v, std::numeric_limits<float>::infinity())) {
            if (v == 0) continue;
            for (const float value : {v, -v}) {
                const std::string text = FormatValue(value);
                const auto back = ParseValue<float>(text);
                ASSERT_TRUE(back.has_value()) << text;
                EXPECT_EQ(FormatValue(*back), text) << std::hexfloat << value;
                const std::string plain = GeneralSevenDigitText(value);
                if (text != plain) {
                    ++changed;
                    EXPECT_NE(FormatValue(*ParseValue<float>(plain)), plain) << std::hexfloat << value;
                }
            }
        }
    }
    EXPECT_EQ(changed, 16);
}

// Save, open, save: the second file is the first, and the values stay as the
// first open gave them.
TEST_F(FormatValueTest, SaveOpenSaveKeepsTheTextOfEverySingle) {
    State state;
    project_test::FillSampleModel(state);
    state.Meshes[0].HitzoneSpan = {SingleOfBits(0x6E013F3Au), SingleOfBits(0xEE013F3Du), SingleOfBits(0x006CE3F0u)};
    std::string first;
    ASSERT_EQ(FormatProjectFile(state, first), "");
    EXPECT_NE(first.find("\r\n1.000001E+28, -1.000001E+28, 1.000001E-38\r\n"), std::string::npos);
    ProjectContent content;
    ASSERT_FALSE(ParseProjectFile(first, {}, content).Failed());
    State opened;
    opened.Meshes = std::move(content.Meshes);
    opened.MeshNames = std::move(content.MeshNames);
    opened.Textures = std::move(content.Textures);
    std::string second;
    ASSERT_EQ(FormatProjectFile(opened, second), "");
    EXPECT_EQ(second, first);
}

TEST(CheckedConversions, RefuseWhatDoesNotFit) {
    EXPECT_FALSE(CheckedSingle(1e39).has_value());
    EXPECT_FALSE(CheckedSingle(std::nan("")).has_value());
    EXPECT_EQ(*CheckedSingle(0.5), 0.5f);
    EXPECT_FALSE(CheckedInteger(32767.5).has_value());
    EXPECT_EQ(*CheckedInteger(-32768.4), -32768);
    EXPECT_EQ(*CheckedLong(2.5), 2);
    EXPECT_FALSE(CheckedLong(3e9).has_value());
    EXPECT_FALSE(CheckedLong(std::numeric_limits<double>::infinity()).has_value());
}

}  // namespace
}  // namespace mirvak
