/*
 * Builds the row texts of the face, vertex, hardpoint and engine-glow lists from 0-based indices,
 * and reads them back with ParseListRow. It also holds three small row helpers: texture labels,
 * tint rows and the row chosen for a type code.
 */
#include "model/list_rows.h"

#include <charconv>

#include "model/value_text.h"

namespace mirvak {

namespace {

// Widened to 64 bits before adding one, so INT32_MAX still prints as a number.
std::string Number(int32_t zeroBased) { return std::to_string(static_cast<int64_t>(zeroBased) + 1); }

// A 1-based row number, reduced to 0-based.
std::optional<int32_t> RowNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects trailing characters, out-of-range text and anything below 1. So "0" and "-3" give
    // nullopt, and "12" gives 11.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || value < 1) return std::nullopt;
    return value - 1;
}

}  // namespace

std::string MakeListRow(RowKind kind, int32_t mesh, int32_t item, int32_t corner, float value) {
    switch (kind) {
    case RowKind::FaceRow:
        return "M:" + Number(mesh) + " F:" + Number(item);
    case RowKind::VertexRow:
        return "(M:" + Number(mesh) + " F:" + Number(item) + " V:" + Number(corner) + ")  " + FormatValue(value);
    case RowKind::HardpointRow:
        return "M:" + Number(mesh) + " HP:" + Number(item);
    case RowKind::EngineGlowRow:
        return "M:" + Number(mesh) + " EG:" + Number(item);
    }
    // Reached only for a kind value outside the four enumerators.
    return {};
}

std::optional<ListRow> ParseListRow(std::string_view s, RowKind kind) {
    const bool vertex = kind == RowKind::VertexRow;
    const size_t p0 = vertex ? 3 : 2;
    const std::string_view prefix = vertex ? "(M:" : "M:";
    if (s.substr(0, p0) != prefix) return std::nullopt;

    // Every number ends at a blank, at ")" or at the end of the row.
    size_t b1 = s.find(' ');
    if (b1 == std::string_view::npos) b1 = s.size();
    const size_t c1 = s.find(':', b1);
    if (c1 == std::string_view::npos) return std::nullopt;
    size_t b2 = s.find(' ', c1 + 1);
    if (b2 == std::string_view::npos) b2 = s.size();

    ListRow row;
    std::string_view second = s.substr(c1 + 1, b2 - c1 - 1);
    if (vertex) {
        const size_t close = s.find(')', c1);
        // In a vertex row the second number must end at or before ")". The corner then lies
        // between the colon after that blank and ")": "3" in the example, which gives Corner 2.
        if (close == std::string_view::npos || close < b2) return std::nullopt;
        const size_t c2 = s.find(':', b2);
        if (c2 == std::string_view::npos || c2 > close) return std::nullopt;
        const auto corner = RowNumber(s.substr(c2 + 1, close - c2 - 1));
        // Exactly two blanks must follow ")". Everything after them is kept unparsed as ValueText,
        // "1.5" in the example.
        if (!corner || s.substr(close + 1, 2) != "  ") return std::nullopt;
        row.Corner = *corner;
        row.ValueText = std::string(s.substr(close + 3));
    }
    const auto mesh = RowNumber(s.substr(p0, b1 - p0));
    const auto item = RowNumber(second);
    if (!mesh || !item) return std::nullopt;
    row.Mesh = *mesh;
    row.Item = *item;
    return row;
}

std::string TextureLabel(int32_t index) {
    std::string digits = std::to_string(index);
    // Only pads, never cuts: 99 gives "TEX00099", 123456 gives "TEX123456".
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return "TEX" + digits;
}

std::string TintRow(uint8_t component) { return FormatValue(component); }

// With 5 rows, code 3 shows row 3, while code 7 or −1 shows no row.
int32_t TypeListRow(int32_t stored, int32_t rowCount) { return stored >= 0 && stored < rowCount ? stored : -1; }

}  // namespace mirvak
