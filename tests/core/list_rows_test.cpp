/*
 * Checks that list rows are written from zero-based mesh, item and corner indices and read back to
 * the same indices. Each index is shown one higher, so mesh 9 and face 11 give "M:10 F:12". A
 * vertex row puts its positions in parentheses, then two spaces, then the value's text.
 * TextureLabel and TintRow are checked on their own.
 */
#include <gtest/gtest.h>

#include "model/list_rows.h"

namespace mirvak {
namespace {

// One table row: the zero-based indices and value given to MakeListRow, the text it must write,
// and the value text ParseListRow must return for a vertex row.
struct RowCase {
    RowKind kind;
    int32_t mesh, item, corner;
    float value;
    const char* text;
    const char* valueText;
};

class ListRowTest : public ::testing::TestWithParam<RowCase> {};

// Each case is checked both ways: formatting must match the text exactly, and parsing that text
// with the same kind must give back the indices.
TEST_P(ListRowTest, WritesAndDecodesTheRow) {
    const RowCase& c = GetParam();
    EXPECT_EQ(MakeListRow(c.kind, c.mesh, c.item, c.corner, c.value), c.text);
    const auto row = ParseListRow(c.text, c.kind);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Mesh, c.mesh);
    EXPECT_EQ(row->Item, c.item);
    // Only vertex rows carry a corner and a value, so those fields are compared for vertex rows
    // alone.
    if (c.kind == RowKind::VertexRow) {
        EXPECT_EQ(row->Corner, c.corner);
        EXPECT_EQ(row->ValueText, c.valueText);
    }
}

// For example, the fourth case takes indices 0, 1, 3 and 0.5 to "(M:1 F:2 V:4)  0.5". Large values
// use exponent form ("1.5E+08"), and -0.0 is written as "0" with no sign. Tests are named Row0 to
// Row8 by their index.
INSTANTIATE_TEST_SUITE_P(
    Table, ListRowTest,
    ::testing::Values(RowCase{RowKind::FaceRow, 9, 11, 0, 0, "M:10 F:12", ""},
                      RowCase{RowKind::FaceRow, 0, 4, 0, 0, "M:1 F:5", ""},
                      RowCase{RowKind::FaceRow, 49, 99999, 0, 0, "M:50 F:100000", ""},  // beyond 16-bit positions
                      RowCase{RowKind::VertexRow, 0, 1, 3, 0.5f, "(M:1 F:2 V:4)  0.5", "0.5"},
                      RowCase{RowKind::VertexRow, 12, 3456, 0, -12.25f, "(M:13 F:3457 V:1)  -12.25", "-12.25"},
                      RowCase{RowKind::VertexRow, 123, 40000, 2, 1.5e8f, "(M:124 F:40001 V:3)  1.5E+08", "1.5E+08"},
                      RowCase{RowKind::VertexRow, 0, 0, 1, -0.0f, "(M:1 F:1 V:2)  0", "0"},
                      RowCase{RowKind::HardpointRow, 123, 4566, 0, 0, "M:124 HP:4567", ""},
                      RowCase{RowKind::EngineGlowRow, 2, 0, 0, 0, "M:3 EG:1", ""}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return "Row" + std::to_string(info.index); });

// Rejected texts include a missing or non-numeric number, a wrong tag, a shown mesh of 0 (shown
// numbers start at 1), trailing characters, a face row read as a vertex row, a vertex row without
// the two-space gap or without V, and a number too large for int32_t.
TEST(ListRow, RefusesTextsThatAreNotRows) {
    const std::pair<const char*, RowKind> bad[] = {
        {"", RowKind::FaceRow},
        {"M:", RowKind::FaceRow},
        {"M:1", RowKind::FaceRow},
        {"X:1 F:2", RowKind::FaceRow},
        {"M:0 F:1", RowKind::FaceRow},
        {"M:1 F:", RowKind::FaceRow},
        {"M:a F:2", RowKind::FaceRow},
        {"M:1 F:2x", RowKind::FaceRow},
        {"M:1 F:2", RowKind::VertexRow},
        {"(M:1 F:2 V:3)0.5", RowKind::VertexRow},
        {"(M:1 F:2)  0.5", RowKind::VertexRow},
        {"(M:1 F:2 V:)  1", RowKind::VertexRow},
        {"M:99999999999 F:1", RowKind::FaceRow},
    };
    // The failing text is printed in quotes so that an empty input still shows up in the output.
    for (const auto& [text, kind] : bad) EXPECT_FALSE(ParseListRow(text, kind).has_value()) << '"' << text << '"';
}

// Numbers are zero-padded to five digits, and longer numbers keep all of their digits.
TEST(TextureLabel, HasAtLeastFiveDigits) {
    EXPECT_EQ(TextureLabel(0), "TEX00000");
    EXPECT_EQ(TextureLabel(99), "TEX00099");
    EXPECT_EQ(TextureLabel(32766), "TEX32766");
    EXPECT_EQ(TextureLabel(123456), "TEX123456");
}

// A tint component is written as plain decimal with no padding.
TEST(TintRow, IsTheComponentAsDecimal) {
    EXPECT_EQ(TintRow(0), "0");
    EXPECT_EQ(TintRow(255), "255");
    EXPECT_EQ(TintRow(8), "8");
}

}  // namespace
}  // namespace mirvak
