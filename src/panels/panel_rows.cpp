#include "panels/panel_rows.h"

#include "model/heap_bytes.h"
#include "model/selection_walk.h"
#include "model/staged_model.h"
#include "model/value_text.h"
#include "model/view_lists.h"

namespace mirvak {

std::vector<int32_t> MeshesSelectedAt(const State& state, int32_t lod) {
    std::vector<int32_t> meshes;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, const Mesh&, const MeshLOD&) { meshes.push_back(m); });
    return meshes;
}

ListFill FaceListRows(const State& state, int32_t lod) {
    ListFill fill;
    const std::vector<int32_t> meshes = MeshesSelectedAt(state, lod);
    size_t total = 0;
    for (int32_t m : meshes) total += state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)].Faces.size();
    fill.Rows.reserve(total);
    fill.Selected.reserve(total);
    for (int32_t m : meshes) {
        const MeshLOD& level = state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)];
        for (int32_t f = 0; f < level.FaceCount(); ++f) {
            fill.Rows.push_back(MakeListRow(RowKind::FaceRow, m, f));
            fill.Selected.push_back(level.Faces[static_cast<size_t>(f)].Selected == kTrue);
        }
    }
    return fill;
}

namespace {

// A row of the kind for each item of each mesh selected at lod, counting
// a mesh's items with count.
std::vector<std::string> ItemListRows(const State& state, int32_t lod, RowKind kind, int32_t (Mesh::*count)() const) {
    std::vector<std::string> rows;
    for (int32_t m : MeshesSelectedAt(state, lod))
        for (int32_t i = 0; i < (state.Meshes[static_cast<size_t>(m)].*count)(); ++i)
            rows.push_back(MakeListRow(kind, m, i));
    return rows;
}

}  // namespace

std::vector<std::string> HardpointListRows(const State& state, int32_t lod) {
    return ItemListRows(state, lod, RowKind::HardpointRow, &Mesh::HardpointCount);
}

std::vector<std::string> EngineGlowListRows(const State& state, int32_t lod) {
    return ItemListRows(state, lod, RowKind::EngineGlowRow, &Mesh::EngineGlowCount);
}

float VertexListValue(const FaceVertex& corner, int list) {
    switch (list) {
    case 0:
        return corner.Position.X;
    case 1:
        return corner.Position.Y;
    case 2:
        return corner.Position.Z;
    case 3:
        return corner.Normal.X;
    case 4:
        return corner.Normal.Y;
    case 5:
        return corner.Normal.Z;
    case 6:
        return corner.U;
    case 7:
        return corner.V;
    }
    return 0;
}

VertexListFill VertexListRows(const State& state, int32_t lod) {
    VertexListFill fill;
    size_t total = 0;
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, const Mesh&, const MeshLOD&, const Face& face) {
        total += static_cast<size_t>(face.CornerCount());
    });
    for (auto& rows : fill.Rows) rows.reserve(total);
    fill.Selected.reserve(total);
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t m, int32_t f, const Mesh&, const MeshLOD&, const Face& face) {
        for (int32_t v = 0; v < face.CornerCount(); ++v) {
            const FaceVertex& corner = face.Vertices[static_cast<size_t>(v)];
            for (int l = 0; l < kVertexListCount; ++l)
                fill.Rows[static_cast<size_t>(l)].push_back(
                    MakeListRow(RowKind::VertexRow, m, f, v, VertexListValue(corner, l)));
            fill.Selected.push_back(corner.Selected == kTrue);
        }
    });
    return fill;
}

namespace {

// The characters of the 1-based number a row shows for a 0-based index.
size_t Digits(int64_t zeroBased) {
    size_t digits = 1;
    for (int64_t n = zeroBased + 1; n >= 10; n /= 10) ++digits;
    return digits;
}

// The characters of a VertexRow besides its three numbers and its value:
// "(M:", " F:", " V:" and ")  ".
constexpr size_t kVertexRowFrame = 12;
// The characters of a face row besides its two numbers ("M:" and " F:"), and
// of a hardpoint or engine-glow row ("M:" and " HP:" or " EG:").
constexpr size_t kFaceRowFrame = 5;
constexpr size_t kItemRowFrame = 6;
// The most characters FormatValue gives a Single ("-1.234567E-05").
constexpr size_t kValueCharsAtMost = 13;

// The block a row's text of `length` characters takes apart from its
// string (HeapBlockBytes): none where the string holds it itself;
// otherwise as appending its parts leaves it, twice the text the string
// held each time it grew (30 characters, then 60), with its end mark.
uint64_t RowTextBytes(size_t length) {
    if (length <= kNameHeldInString) return 0;
    size_t capacity = kNameHeldInString;
    while (capacity < length) capacity *= 2;
    return HeapBlockBytes(capacity + 1);
}

// Per row: the list's share and its text's block.
uint64_t RowBytes(size_t length) { return static_cast<uint64_t>(ListBytesPerRow()) + RowTextBytes(length); }

// The rows the mesh panel writes into the face (but where faces is false),
// hardpoint and engine-glow lists; every face row of a mesh counted as long
// as its longest.
uint64_t MeshListRowsBytes(const State& state, int32_t lod, bool selectedOnly, bool faces = true) {
    uint64_t bytes = 0;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        const Mesh& mesh = state.Meshes[m];
        if (lod < 0 || lod >= mesh.LODCount()) continue;
        const MeshLOD& level = mesh.LODs[static_cast<size_t>(lod)];
        if (selectedOnly && level.Selected != kTrue) continue;
        const size_t meshDigits = Digits(static_cast<int64_t>(m));
        // "M:m F:f", "M:m HP:h", "M:m EG:e".
        const auto rows = [&](int64_t count, size_t frame) {
            return count <= 0 ? 0 : static_cast<uint64_t>(count) * RowBytes(frame + meshDigits + Digits(count - 1));
        };
        bytes += (faces ? rows(level.FaceCount(), kFaceRowFrame) : 0) + rows(mesh.HardpointCount(), kItemRowFrame) +
                 rows(mesh.EngineGlowCount(), kItemRowFrame);
    }
    return bytes;
}

// The rows the face panel writes into the eight vertex lists: one a corner
// of each selected face of each mesh selected at lod, in each list.
uint64_t VertexListRowsBytes(const State& state, int32_t lod) {
    uint64_t bytes = 0;
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t m, int32_t f, const Mesh&, const MeshLOD&, const Face& face) {
        const size_t numbers = kVertexRowFrame + Digits(m) + Digits(f) + 1;
        for (int32_t v = 0; v < face.CornerCount(); ++v) {
            // Rows whose value cannot make them longer than the block of
            // the shortest need no text of it.
            if (RowTextBytes(numbers + kValueCharsAtMost) == RowTextBytes(numbers + 1)) {
                bytes += kVertexListCount * RowBytes(numbers + kValueCharsAtMost);
                continue;
            }
            const FaceVertex& corner = face.Vertices[static_cast<size_t>(v)];
            for (int l = 0; l < kVertexListCount; ++l)
                bytes += RowBytes(numbers + FormatValue(VertexListValue(corner, l)).size());
        }
    });
    return bytes;
}

}  // namespace

uint64_t RowsWrittenBytes(const State& state, int32_t lod, const std::vector<ItemRefresh>& refresh, bool sameItems) {
    uint64_t bytes = 0;
    for (const ItemRefresh& r : refresh) {
        if (r.List == ItemList::Mesh && r.Item.Mesh >= 0)
            bytes += MeshListRowsBytes(state, lod, true, !sameItems) + VertexListRowsBytes(state, lod);
        else if (r.List == ItemList::Face && r.Item.Item >= 0)
            bytes += VertexListRowsBytes(state, lod);
    }
    return bytes;
}

uint64_t RowsWrittenBytesAtMost(const State& state, int32_t lod) {
    uint64_t corners = 0;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        const Mesh& mesh = state.Meshes[m];
        if (lod < 0 || lod >= mesh.LODCount()) continue;
        const int64_t faces = mesh.LODs[static_cast<size_t>(lod)].FaceCount();
        if (faces <= 0) continue;
        const size_t longest =
            kVertexRowFrame + Digits(static_cast<int64_t>(m)) + Digits(faces - 1) + 1 + kValueCharsAtMost;
        corners += static_cast<uint64_t>(faces) * 4 * kVertexListCount * RowBytes(longest);
    }
    // The mesh panel's vertex lists, then the face panel's.
    return MeshListRowsBytes(state, lod, false) + 2 * corners;
}

bool RowNames(std::string_view row, RowKind kind, int32_t mesh, int32_t item, int32_t corner) {
    const auto decoded = ParseListRow(row, kind);
    if (!decoded || decoded->Mesh != mesh || decoded->Item != item) return false;
    return kind != RowKind::VertexRow || decoded->Corner == corner;
}

bool RowItemExists(const State& state, RowKind kind, int32_t lod, const ListRow& row) {
    if (row.Mesh < 0 || row.Mesh >= state.MeshCount() || row.Item < 0) return false;
    const Mesh& mesh = state.Meshes[static_cast<size_t>(row.Mesh)];
    switch (kind) {
    case RowKind::HardpointRow:
        return row.Item < mesh.HardpointCount();
    case RowKind::EngineGlowRow:
        return row.Item < mesh.EngineGlowCount();
    case RowKind::FaceRow:
    case RowKind::VertexRow: {
        if (lod < 0 || lod >= mesh.LODCount()) return false;
        const MeshLOD& level = mesh.LODs[static_cast<size_t>(lod)];
        if (row.Item >= level.FaceCount()) return false;
        if (kind == RowKind::FaceRow) return true;
        return row.Corner >= 0 && row.Corner < level.Faces[static_cast<size_t>(row.Item)].CornerCount();
    }
    }
    return false;
}

std::array<std::vector<std::string>, 3> TintColumns(const std::vector<TintEntry>& entries) {
    std::array<std::vector<std::string>, 3> columns;
    for (auto& column : columns) column.reserve(entries.size());
    for (const TintEntry& entry : entries) {
        columns[0].push_back(TintRow(entry.Red));
        columns[1].push_back(TintRow(entry.Green));
        columns[2].push_back(TintRow(entry.Blue));
    }
    return columns;
}

}  // namespace mirvak
