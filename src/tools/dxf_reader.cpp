#include "tools/dxf_reader.h"

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>

#include "model/value_text.h"
#include "project/project_lines.h"
#include "util/byte_order_mark.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

using project_lines::Trim;

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

// One group: its code and its value line as it stands.
struct Group {
    int32_t Code = 0;
    std::string_view Value;
    int32_t CodeLine = 0;
    int32_t ValueLine = 0;
};

// The groups of the file: of its text held whole, or of its blocks of
// whole lines (LineBlocks).
class DxfGroups {
public:
    explicit DxfGroups(std::string_view text)
        : p_(WithoutByteOrderMark(text).data()), end_(text.data() + text.size()) {}
    explicit DxfGroups(LineBlocks& blocks) : blocks_(&blocks) {}

    // The next group; false when the file ends before its value line.
    bool Next(Group& group) {
        std::string_view code;
        if (!NextLine(code)) return false;
        group.CodeLine = line_;
        group.Code = Code(Trim(code));
        if (!NextLine(group.Value)) return false;
        group.ValueLine = line_;
        return true;
    }

    // The last line read (0 before the first).
    int32_t Line() const { return line_; }

private:
    bool NextLine(std::string_view& line) {
        if (p_ >= end_ && !NextBlock()) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
        line = std::string_view(start, static_cast<size_t>(p_ - start));
        if (p_ < end_) p_ += (*p_ == '\r' && p_ + 1 < end_ && p_[1] == '\n') ? 2 : 1;
        ++line_;
        return true;
    }

    // A file writes the same few codes over and over (0, 8, 10, 20, 30,
    // ...): the value of a code text of up to 8 bytes is kept by its bytes,
    // so each is parsed once.
    int32_t Code(std::string_view text) {
        if (text.empty() || text.size() > sizeof(uint64_t)) return ParseCode(text);
        uint64_t key = 0;
        std::memcpy(&key, text.data(), text.size());
        CodeSlot& slot = codes_[(key * 0x9E3779B97F4A7C15u) >> 58];
        if (slot.Length != text.size() || slot.Key != key) slot = {key, text.size(), ParseCode(text)};
        return slot.Code;
    }

    int32_t ParseCode(std::string_view text) const {
        size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        bool digits = i < text.size();
        for (; i < text.size(); ++i) digits = digits && text[i] >= '0' && text[i] <= '9';
        const auto code = digits ? ParseValue<int32_t>(text) : std::nullopt;
        if (!code) RefuseMeshFile(line_, Quoted(text) + " is not a group code");
        return *code;
    }

    bool NextBlock() { return blocks_ && blocks_->Next(p_, end_); }

    struct CodeSlot {
        uint64_t Key = 0;
        size_t Length = 0;  // 0: empty
        int32_t Code = 0;
    };

    LineBlocks* blocks_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    int32_t line_ = 0;
    std::array<CodeSlot, 64> codes_{};
};

// The corner coordinate groups of a 3DFACE: 10 + k, 20 + k, 30 + k for
// corner k.
int CoordinateSlot(int32_t code) {
    if (code >= 10 && code <= 13) return (code - 10) * 3;
    if (code >= 20 && code <= 23) return (code - 20) * 3 + 1;
    if (code >= 30 && code <= 33) return (code - 30) * 3 + 2;
    return -1;
}
int32_t SlotCode(int slot) { return 10 * (slot % 3 + 1) + slot / 3; }

// Ends a count that went beyond its room (the count passes over a refusal:
// the file is refused for memory).
constexpr const char* kCountStopped = "beyond the room";

// Reads the entities into staged meshes, or, counting, only counts the
// faces of each layer: one walk through the file for both.
class DxfReader {
public:
    DxfReader(std::string_view text, StagedMeshImport& out, const MeshFileCounts* counts)
        : groups_(text), out_(out), counts_(counts) {
        // The tables and the list of types as large as counted, so that
        // none grows (holding its old room while it moves) as it fills.
        if (!counts) return;
        meshOfLayer_.reserve(static_cast<size_t>(counts->Meshes));
        passedOver_.reserve(static_cast<size_t>(counts->PassedOverKinds));
        out_.PassedOver.reserve(static_cast<size_t>(counts->PassedOverKinds));
    }
    DxfReader(std::string_view text, StagedMeshImport& unused, MeshFileCounts& counting, const MeshCountRoom& room)
        : groups_(text), out_(unused), counting_(&counting), room_(&room) {}
    DxfReader(LineBlocks& blocks, StagedMeshImport& unused, MeshFileCounts& counting, const MeshCountRoom& room)
        : groups_(blocks), out_(unused), counting_(&counting), room_(&room) {}

    void Read() {
        FindEntities();
        Group group;
        if (!groups_.Next(group)) EndsInside();
        for (;;) {
            if (group.Code != 0) {  // stray groups before the first entity
                if (!groups_.Next(group)) EndsInside();
                continue;
            }
            const std::string_view type = Trim(group.Value);
            if (type == "ENDSEC") return;
            if (type == "EOF") EndsInside();
            if (type == "3DFACE")
                ReadFace(group);
            else
                PassOver(type, group);
        }
    }

private:
    [[noreturn]] void EndsInside() { RefuseMeshFile(groups_.Line(), "the file ends inside the ENTITIES section"); }

    void FindEntities() {
        Group group;
        bool more = groups_.Next(group);
        while (more) {
            if (group.Code == 0 && Trim(group.Value) == "EOF") break;
            if (group.Code == 0 && Trim(group.Value) == "SECTION") {
                more = groups_.Next(group);
                if (more && group.Code == 2 && Trim(group.Value) == "ENTITIES") return;
                continue;
            }
            more = groups_.Next(group);
        }
        RefuseMeshFile(0, "the file has no ENTITIES section");
    }

    // Passes over the groups of an entity of another type; leaves the next
    // entity's group 0 in group.
    void PassOver(std::string_view type, Group& group) {
        const std::string kind(type);
        auto [at, added] = passedOver_.try_emplace(kind, out_.PassedOver.size());
        if (counting_) {
            if (added && !room_->AddPassedOverType(*counting_, NameBytesApart(kind.size())))
                RefuseMeshFile(group.ValueLine, kCountStopped);
        } else {
            if (added) out_.PassedOver.push_back({kind, 0});
            ++out_.PassedOver[at->second].Count;
        }
        do {
            if (!groups_.Next(group)) EndsInside();
        } while (group.Code != 0);
    }

    void ReadFace(Group& group) {
        const int32_t faceLine = group.ValueLine;
        std::string_view layer = "0";
        float coordinates[12] = {};
        unsigned seen = 0;
        for (;;) {
            if (!groups_.Next(group)) EndsInside();
            if (group.Code == 0) break;
            if (group.Code == 8) {
                layer = group.Value;
                // Read in blocks, the line may go with its block.
                if (counting_) layer = heldLayer_.assign(layer);
                continue;
            }
            if (counting_) continue;
            const int slot = CoordinateSlot(group.Code);
            if (slot < 0) continue;
            coordinates[slot] = Coordinate(group);
            seen |= 1u << slot;
        }
        if (counting_) {
            room_->AddFaces(*counting_, MeshOf(layer, faceLine), 1);
            return;
        }
        const unsigned firstThree = 0x1FFu, fourth = 0xE00u;
        const bool quad = (seen & fourth) != 0;
        const unsigned needed = quad ? firstThree | fourth : firstThree;
        if ((seen & needed) != needed) {
            int missing = 0;
            while (seen & (1u << missing)) ++missing;
            RefuseMeshFile(faceLine, "the 3DFACE has no group " + FormatValue(SlotCode(missing)));
        }

        Face* face = AddImportFace(out_, MeshOf(layer, faceLine));
        if (!face) RefuseMeshFile(faceLine, std::string(kPickNamesRunOut));
        for (int k = 0; k < 4; ++k) {
            FaceVertex& corner = face->Vertices[static_cast<size_t>(k)];
            if (!NextImportVertexName(out_, &corner.PickName)) RefuseMeshFile(faceLine, std::string(kPickNamesRunOut));
            const int from = k == 3 && !quad ? 0 : k;
            corner.Position = {coordinates[from * 3], coordinates[from * 3 + 1], coordinates[from * 3 + 2]};
        }
    }

    float Coordinate(const Group& group) {
        if (const auto value = ParseValue<float>(group.Value)) return *value;
        const std::string code = FormatValue(group.Code);
        if (ParseValue<double>(group.Value))
            RefuseMeshFile(group.ValueLine, "the value " + Quoted(Trim(group.Value)) + " of group " + code +
                                                " is beyond the range of a Single");
        RefuseMeshFile(group.ValueLine,
                       "the value " + Quoted(Trim(group.Value)) + " of group " + code + " is not a number");
    }

    // The staged mesh of a layer, made when the layer first appears.
    int32_t MeshOf(std::string_view layer, int32_t line) {
        if (lastMesh_ >= 0 && layer == lastLayer_) return lastMesh_;
        std::string name(layer);
        auto found = meshOfLayer_.find(name);
        if (found == meshOfLayer_.end()) {
            int32_t mesh = 0;
            if (counting_) {
                mesh = static_cast<int32_t>(counting_->Meshes);
                if (!room_->AddMesh(*counting_, true, NameBytesApart(name.size()))) RefuseMeshFile(line, kCountStopped);
            } else {
                if (!AddImportMesh(out_, name, mesh, counts_)) RefuseMeshFile(line, std::string(kPickNamesRunOut));
            }
            found = meshOfLayer_.emplace(name, mesh).first;
        }
        lastLayer_ = std::move(name);
        lastMesh_ = found->second;
        return lastMesh_;
    }

    DxfGroups groups_;
    StagedMeshImport& out_;
    const MeshFileCounts* counts_ = nullptr;
    MeshFileCounts* counting_ = nullptr;
    const MeshCountRoom* room_ = nullptr;  // counting
    std::unordered_map<std::string, int32_t> meshOfLayer_;
    std::unordered_map<std::string, size_t> passedOver_;
    std::string lastLayer_;
    std::string heldLayer_;  // counting: the layer of the face read
    int32_t lastMesh_ = -1;
};

// What the read holds beside the records it stages (DxfReadBytes). A mesh's
// layer, found by its name: a node and its bucket in meshOfLayer_, reserved
// to the count.
constexpr int64_t kLayerBytes = 96;
// A type passed over: found by its name (a node of 64 bytes and its bucket
// in passedOver_, reserved to the count, beside the room of the count's own
// table, which the allocator keeps), its name and count listed (the list
// reserved to the count); its part of the message comes once the tables
// are gone.
constexpr int64_t kPassedOverBytes = 64 + 8 + 16 + int64_t{sizeof(PassedOverEntities)};
// The long names of layers and types are held twice while it reads, and a
// type's once more in the message, which grows into twice its room (the
// message of short names comes once the read's tables are gone, and takes
// less than they took).
constexpr int64_t kNameCopies = 4;

}  // namespace

MeshFileError ReadDxfFile(std::string_view text, PickCounters start, StagedMeshImport& staged,
                          const MeshFileCounts* counts) {
    return ReadMeshFile(start, staged, [&] {
        if (text.starts_with(kBinarySentinel))
            RefuseMeshFile(0, "it is a binary DXF file; only DXF files written as text can be read");
        DxfReader(text, staged, counts).Read();
    });
}

MeshFileCounts CountDxfFile(std::string_view text, const MeshCountRoom& room) {
    MeshFileCounts counts;
    counts.FileBytes = static_cast<int64_t>(text.size());
    StagedMeshImport unused;
    // A file the read refuses is counted as far as it goes.
    ReadMeshFile({}, unused, [&] { DxfReader(text, unused, counts, room).Read(); });
    return counts;
}

MeshFileCounts CountDxfFile(LineBlocks& blocks, uint64_t fileBytes, const MeshCountRoom& room) {
    MeshFileCounts counts;
    counts.FileBytes = static_cast<int64_t>(fileBytes);
    StagedMeshImport unused;
    ReadMeshFile({}, unused, [&] { DxfReader(blocks, unused, counts, room).Read(); });
    return counts;
}

int64_t DxfReadBytes(const MeshFileCounts& counts) {
    return kLayerBytes * counts.Meshes + kPassedOverBytes * counts.PassedOverKinds + kNameCopies * counts.NameBytes;
}

}  // namespace mirvak
