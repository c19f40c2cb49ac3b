// Row texts of the tool windows' lists. A row's text is the only link between
// a face, corner, hardpoint or engine-glow row and its item; numbers in rows
// are 1-based, the texture label's excepted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mirvak {

enum class RowKind { FaceRow, VertexRow, HardpointRow, EngineGlowRow };

// "M:m F:f", "(M:m F:f V:v)  value", "M:m HP:h", "M:m EG:e" from 0-based
// indices; corner and value are used by VertexRow alone.
std::string MakeListRow(RowKind kind, int32_t mesh, int32_t item, int32_t corner = 0, float value = 0);

struct ListRow {
    int32_t Mesh = -1;      // 0-based
    int32_t Item = -1;      // 0-based face, hardpoint or engine glow
    int32_t Corner = -1;    // 0-based, VertexRow only
    std::string ValueText;  // VertexRow only: the text after ")  "
};

// Decodes a row written by MakeListRow into 0-based numbers; nullopt for a
// text that is not such a row.
std::optional<ListRow> ParseListRow(std::string_view row, RowKind kind);

// "TEX" and the 0-based index, at least five digits: "TEX00099".
std::string TextureLabel(int32_t index);

// One colour component of a colour entry, as its list row.
std::string TintRow(uint8_t component);

// The row a type list shows for a stored code: the code itself when the list
// has that row, -1 (no row chosen) for a code a file brought in from outside
// the list (the hitzone window's two type lists, the hardpoint type list).
int32_t TypeListRow(int32_t stored, int32_t rowCount);

}  // namespace mirvak
