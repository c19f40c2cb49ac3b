#include "opt/opt_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/bitmap_file.h"
#include "model/heap_bytes.h"
#include "model/lost_textures.h"
#include "model/value_text.h"
#include "opt/opt_format.h"
#include "opt/texture_bitmap.h"
#include "util/file_clash.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "util/message_text.h"
#include "util/paths.h"

namespace mirvak {

namespace {

constexpr int32_t kMaxLods = 2;  // a mesh has a high and at most a low LOD
constexpr int32_t kMaxTextureSide = 32768;
constexpr int64_t kFaceRecordSize = 64;  // four blocks of four int32 indices
constexpr int64_t kFaceNormalSize = 12;
constexpr int64_t kSoftwareVectorsSize = 24;
constexpr int64_t kFaceDataStart = 28;        // behind the header and the edge count
constexpr int64_t kPalette8Offset = 7 * 512;  // palette 8 in a block of sixteen
constexpr int64_t kXvtPaletteFillerBytes = 4096;
constexpr int64_t kTextureNameBytes = 8;
// The bytes a bitmap's row may be padded with to a multiple of 4.
constexpr int64_t kRowPaddingAtMost = 3;
constexpr size_t kProblemsShown = 12;

// Ends the pass that is running, with the reason.
struct PassStop {
    std::string Reason;
    bool MissingRecord = false;  // a record the mesh pass did not make
};

[[noreturn]] void Stop(std::string reason) { throw PassStop{std::move(reason)}; }

[[noreturn]] [[gnu::noinline, gnu::cold]] void StopInside(const char* what) {
    Stop(std::string("the file ends inside ") + what);
}

std::string Number(int64_t value) {
    return FormatValue(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

// Per texture of the file, what the import holds beside its record while
// it stages it: its staged entry (name, bitmap, picture) and its entries in
// the lists by name of the bitmaps written and known.
constexpr int64_t kTextureListBytes = 320;

struct Node {
    int64_t At = 0;  // offset of the NodeHeader
    int32_t Type = 0;
    int32_t ChildCount = 0;
    int32_t ChildTable = 0;
    int32_t DataCount = 0;
    int32_t DataPointer = 0;
};

// The file's bytes held whole.
class HeldBytes {
public:
    HeldBytes(const uint8_t* data, size_t size) : data_(data), size_(static_cast<int64_t>(size)) {}
    int64_t Size() const { return size_; }
    [[gnu::always_inline]] const uint8_t* At(int64_t at, int64_t) const { return data_ + at; }

private:
    const uint8_t* data_;
    int64_t size_;
};

// The file's bytes read from disk a page at a time, a few pages kept: what
// the count walks through where there is no room to hold the file (it
// reads node headers, tables, names and palettes, each a few bytes, and
// passes over the faces and pixels). Bytes across two pages are copied
// together; no read is longer than a page. A file that cannot be read
// stops the pass, with the reason in the file's Error().
class BytesInChunks {
public:
    explicit BytesInChunks(FileInChunks& file) : file_(&file) {}
    int64_t Size() const { return static_cast<int64_t>(file_->Size()); }
    const uint8_t* At(int64_t at, int64_t length) {
        if (length <= 0 || at / kPageBytes == (at + length - 1) / kPageBytes)
            return Page(at / kPageBytes) + at % kPageBytes;
        if (length > kPageBytes) Stop("a read is longer than the count reads");
        across_.resize(static_cast<size_t>(length));
        for (int64_t k = 0; k < length; ++k)
            across_[static_cast<size_t>(k)] = Page((at + k) / kPageBytes)[(at + k) % kPageBytes];
        return across_.data();
    }

private:
    static constexpr int64_t kPageBytes = int64_t{64} << 10;
    static constexpr size_t kPages = 8;
    struct Kept {
        int64_t Page = -1;
        uint64_t Used = 0;
        std::vector<uint8_t> Bytes;
    };
    const uint8_t* Page(int64_t page) {
        ++clock_;
        Kept* oldest = &kept_[0];
        for (Kept& kept : kept_) {
            if (kept.Page == page) {
                kept.Used = clock_;
                return kept.Bytes.data();
            }
            if (kept.Used < oldest->Used) oldest = &kept;
        }
        oldest->Bytes.resize(static_cast<size_t>(kPageBytes));
        const std::optional<size_t> got =
            file_->ReadAt(static_cast<uint64_t>(page * kPageBytes), oldest->Bytes.data(), oldest->Bytes.size());
        // The file shrank or cannot be read: it is not read on.
        if (!got || static_cast<int64_t>(*got) < std::min(kPageBytes, Size() - page * kPageBytes)) {
            oldest->Page = -1;
            Stop("the file cannot be read");
        }
        oldest->Page = page;
        oldest->Used = clock_;
        return oldest->Bytes.data();
    }

    FileInChunks* file_;
    std::array<Kept, kPages> kept_;
    std::vector<uint8_t> across_;
    uint64_t clock_ = 0;
};

// The file's bytes with every read checked against its length.
template <class Source>
class OptBytes {
public:
    explicit OptBytes(Source source) : source_(std::move(source)), size_(source_.Size()) {}

    int64_t Size() const { return size_; }

    [[gnu::always_inline]] void Need(int64_t at, int64_t length, const char* what) const {
        if (at < 0 || length < 0 || at > size_ || length > size_ - at) StopInside(what);
    }
    [[gnu::always_inline]] int32_t I32(int64_t at) const {
        Need(at, 4, "a node");
        const uint8_t* p = source_.At(at, 4);
        return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
    }
    [[gnu::always_inline]] float F32(int64_t at) const {
        const auto bits = static_cast<uint32_t>(I32(at));
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    [[gnu::always_inline]] Vector3 Vec(int64_t at) const { return {F32(at), F32(at + 4), F32(at + 8)}; }
    uint8_t Byte(int64_t at) const {
        Need(at, 1, "a node");
        return *source_.At(at, 1);
    }
    const uint8_t* Span(int64_t at, int64_t length, const char* what) const {
        Need(at, length, what);
        return source_.At(at, length);
    }

    // The pointer base: the field at offset 8 holds the pointer value of
    // offset 8.
    void ReadBase() { base_ = int64_t{I32(8)} - 8; }
    int64_t Base() const { return base_; }
    // The offset a pointer value designates, which must lie inside the file.
    int64_t OffsetOf(int32_t pointer) const {
        if (pointer == 0) Stop("a node that is needed is missing (its pointer is 0)");
        const int64_t at = int64_t{pointer} - base_;
        if (at < 0 || at >= size_) Stop("a pointer leads outside the file");
        return at;
    }

private:
    mutable Source source_;  // a source in chunks keeps the pages it read
    int64_t size_;
    int64_t base_ = 0;
};

}  // namespace

float OptLodDistance(float v) {
    if (v > 0.0f && v < 1.0f) {
        const double d = std::pow(static_cast<double>(v), -1.0848093) * 0.000028537;
        // Only values too close to 0 for any distance the writers store
        // give more than a Single holds: they stand for "very far".
        return CheckedSingle(d).value_or(1000.0f);
    }
    if (v >= 1.0f) return 0.0f;
    return 1000.0f;  // 0 and below, and not a number
}

namespace {

// What a file title may keep in the import prefix.
bool AllowedInName(unsigned char c) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c >= 0x80) return true;
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return false;
    default:
        return true;
    }
}

void AppendEscaped(std::string& out, unsigned char c) {
    static const char hex[] = "0123456789ABCDEF";
    out.push_back('%');
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
}

template <class Source>
class OptReader {
public:
    OptReader(Source source, const std::string& prefix, int32_t firstMesh, PickCounters start)
        : file_(std::move(source)), prefix_(prefix), firstMesh_(firstMesh) {
        out_.Counters = start;
    }

    // What Run will stage, counted in a walk through the same nodes that
    // makes no record: the textures' pixels, and the faces and meshes of
    // the mesh pass. A walk that stops counts what it reached; the passes
    // read no further than it.
    StagedCounts Count() {
        StagedCounts counts;
        if (!ReadHeader()) return counts;
        counting_ = &counts;
        RunPass("textures", &OptReader::ReadTextures);
        RunPass("meshes", &OptReader::CountFaces);
        counting_ = nullptr;
        // The passes hold the corner list of the mesh they read, each as
        // long as the longest they met: the positions through every pass, a
        // texture-coordinate or normal list through its own, whose room the
        // allocator keeps for the next. The mesh list grows as the meshes
        // are met and is moved once more when the read meshes are kept.
        const auto [positions, texCoords, normals] = longestLists_;
        counts.OtherBytes += kPositionEntryBytes * positions + kTexCoordEntryBytes * texCoords +
                             kNormalEntryBytes * normals + kMeshListCopies * int64_t{sizeof(Mesh)} * counts.Meshes;
        return counts;
    }

    StagedOptImport Run() {
        if (!ReadHeader()) return std::move(out_);
        RunPass("textures", &OptReader::ReadTextures);
        RunPass("meshes", &OptReader::ReadMeshes);
        RunPass("texture coordinates", &OptReader::ReadTexCoords);
        RunPass("vertex normals", &OptReader::ReadVertexNormals);
        RunPass("face normals", &OptReader::ReadFaceNormals);
        RunPass("software vectors", &OptReader::ReadSoftwareVectors);
        RunPass("face textures", &OptReader::ReadFaceTextures);
        RunPass("mesh descriptors", &OptReader::ReadDescriptors);
        RunPass("transformations", &OptReader::ReadTransforms);
        RunPass("hardpoints", &OptReader::ReadHardpoints);
        RunPass("engine glows", &OptReader::ReadEngineGlows);
        KeepReadMeshes();
        NoteNonFiniteValues();
        BlankTexturesNotRead();
        WriteProblems();
        return std::move(out_);
    }

private:
    // ---- Header and common walk ------------------------------------------------

    // The header is the same for every pass: a file whose header cannot be
    // read is no OPT file at all.
    bool ReadHeader() {
        try {
            if (file_.Size() < kOptHeaderSize) Stop("it is shorter than an OPT file's header");
            file_.ReadBase();
            const int32_t count = file_.I32(14);
            if (count < 0) Stop("its mesh count is negative");
            if (count > 0) {
                const int64_t table = file_.OffsetOf(file_.I32(18));
                file_.Need(table, 4 * int64_t{count}, "the mesh table");
            }
            out_.FileMeshCount = count;
        } catch (const PassStop& stop) {
            out_.Problems.push_back("The file is not an OPT file: " + stop.Reason + ".");
            return false;
        }
        if (out_.FileMeshCount == 0) {
            out_.Problems.push_back("The file holds no mesh.");
            return false;
        }
        return true;
    }

    void RunPass(const char* what, void (OptReader::*pass)()) {
        // Every byte of structure an intact file holds is read about once
        // per pass; a file that points at the same nodes over and over runs
        // out of this long before its records could fill the memory.
        budget_ = file_.Size() + file_.Size() / 2 + 4096;
        mesh_ = 0;
        lod_ = 0;
        nonFinite_ = 0;
        struct CountNonFinite {
            OptReader& reader;
            const char* what;
            ~CountNonFinite() {
                if (reader.nonFinite_ > 0) reader.nonFiniteByPass_.emplace_back(what, reader.nonFinite_);
            }
        } count{*this, pass == &OptReader::ReadMeshes ? "corner positions" : what};
        try {
            (this->*pass)();
        } catch (const PassStop& stop) {
            if (pass == &OptReader::ReadMeshes) meshPassStopped_ = true;
            // Where the mesh pass stopped, the passes after it stop too; that
            // was said once.
            if (stop.MissingRecord && meshPassStopped_) return;
            std::string where;
            if (mesh_ > 0) where = " at mesh " + Number(mesh_);
            if (mesh_ > 0 && lod_ > 0) where += ", LOD " + Number(lod_);
            NoteStop(what, " stopped" + where + ": " + stop.Reason + ".");
        }
        // A want of memory is no fault of the file: it leaves the read, and
        // the import refuses the whole file (StageOptImport).
    }

    // Passes that stop at the same place for the same reason are reported
    // in one sentence: "Reading the hardpoints and engine glows stopped ...".
    void NoteStop(const char* what, std::string rest) {
        for (ProblemNote& note : notes_) {
            if (note.Passes.empty() || note.Text != rest) continue;
            note.Passes.push_back(what);
            return;
        }
        notes_.push_back({{what}, std::move(rest)});
    }
    void AddNote(std::string text) { notes_.push_back({{}, std::move(text)}); }

    void WriteProblems() {
        for (const auto& note : notes_) {
            if (note.Passes.empty()) {
                out_.Problems.push_back(note.Text);
                continue;
            }
            std::string passes;
            for (size_t i = 0; i < note.Passes.size(); ++i) {
                if (i > 0) passes += i + 1 == note.Passes.size() ? " and " : ", ";
                passes += note.Passes[i];
            }
            out_.Problems.push_back("Reading the " + passes + note.Text);
        }
    }

    void Spend(int64_t bytes) {
        if (bytes > budget_) Stop("the file refers to the same data more often than its size allows");
        budget_ -= bytes;
    }

    Node NodeAt(int64_t at) {
        file_.Need(at, kNodeHeaderSize, "a node header");
        Spend(kNodeHeaderSize);
        Node n;
        n.At = at;
        n.Type = file_.I32(at + 4);
        n.ChildCount = file_.I32(at + 8);
        n.ChildTable = file_.I32(at + 12);
        n.DataCount = file_.I32(at + 16);
        n.DataPointer = file_.I32(at + 20);
        return n;
    }
    Node NodeAtPointer(int32_t pointer) { return NodeAt(file_.OffsetOf(pointer)); }

    // Every file mesh with its top node, in mesh-table order.
    template <class Fn>
    void ForEachMesh(Fn fn) {
        file_.ReadBase();
        for (int32_t i = 0; i < out_.FileMeshCount; ++i) {
            mesh_ = i + 1;
            lod_ = 0;
            Spend(4);
            const int64_t table = file_.OffsetOf(file_.I32(18));
            fn(i, NodeAtPointer(file_.I32(table + 4 * int64_t{i})));
        }
        mesh_ = 0;
    }

    // The same for the meshes the mesh pass created; the file meshes after
    // the one it stopped at are not read again.
    template <class Fn>
    void ForEachReadMesh(Fn fn) {
        ForEachMesh([&](int32_t i, const Node& top) {
            if (i >= static_cast<int32_t>(out_.Meshes.size())) return;
            fn(i, top);
        });
    }

    // The children of a node through its child table, zero entries passed over.
    template <class Fn>
    void ForEachChild(const Node& node, Fn fn) {
        if (node.ChildCount <= 0) return;
        const int64_t table = file_.OffsetOf(node.ChildTable);
        file_.Need(table, 4 * int64_t{node.ChildCount}, "a child table");
        for (int32_t k = 0; k < node.ChildCount; ++k) {
            Spend(4);
            const int32_t pointer = file_.I32(table + 4 * int64_t{k});
            if (pointer != 0) fn(NodeAtPointer(pointer));
        }
    }

    // The children of a node whose child table is taken to begin right
    // after its header, zero entries passed over; at most `limit` of them.
    template <class Fn>
    void ForEachInlineChild(const Node& node, int32_t limit, Fn fn) {
        const int32_t count = std::min(node.ChildCount, limit);
        if (count <= 0) return;
        file_.Need(node.At + kNodeHeaderSize, 4 * int64_t{count}, "a child table");
        for (int32_t k = 0; k < count; ++k) {
            Spend(4);
            const int32_t pointer = file_.I32(node.At + kNodeHeaderSize + 4 * int64_t{k});
            if (pointer != 0) fn(k, NodeAtPointer(pointer));
        }
    }

    // The LOD group a child of the mesh top node leads to: the child itself
    // when it is one, the last entry of a geometry group's table (taken to
    // follow the group's header) when that is one.
    std::optional<Node> LodGroupOf(const Node& child) {
        if (child.Type == LODGroupNode) return child;
        if (child.Type != GroupNode || child.ChildCount < 1) return std::nullopt;
        Spend(4);
        const int32_t pointer = file_.I32(child.At + kNodeHeaderSize + 4 * (int64_t{child.ChildCount} - 1));
        if (pointer == 0) return std::nullopt;
        const Node group = NodeAtPointer(pointer);
        if (group.Type != LODGroupNode) return std::nullopt;
        return group;
    }

    // The LOD face groups of a LOD group: the first two entries of its table
    // (the LODs the model holds), or with every LOD all of them.
    template <class Fn>
    void ForEachLod(const Node& lodGroup, Fn fn, bool everyLod = false) {
        const int32_t count = everyLod ? lodGroup.ChildCount : std::min(lodGroup.ChildCount, kMaxLods);
        if (count <= 0) return;
        const int64_t table = file_.OffsetOf(lodGroup.ChildTable);
        file_.Need(table, 4 * int64_t{count}, "a LOD group's table");
        for (int32_t k = 0; k < count; ++k) {
            lod_ = k + 1;
            Spend(4);
            fn(k, NodeAtPointer(file_.I32(table + 4 * int64_t{k})));
        }
        lod_ = 0;
    }

    // Every LOD face group of a mesh top node's children.
    template <class Fn>
    void ForEachFaceGroup(const Node& top, Fn fn, bool everyLod = false) {
        ForEachChild(top, [&](const Node& child) {
            if (const auto group = LodGroupOf(child)) ForEachLod(*group, fn, everyLod);
        });
    }

    // The FaceDataNodes of a LOD face group in order, each with the number
    // of the LOD's face that its first face is.
    template <class Fn>
    void ForEachFaceData(const Node& faceGroup, Fn fn) {
        int64_t first = 0;
        ForEachInlineChild(faceGroup, INT32_MAX, [&](int32_t, const Node& child) {
            if (child.Type != FaceDataNode) return;
            if (child.DataCount < 0) Stop("a face data node holds a negative number of faces");
            fn(child, first);
            first += child.DataCount;
        });
    }

    // Faces first .. first + count - 1 of a LOD that the mesh pass made.
    std::vector<Face>& CreatedFaces(int32_t mesh, int32_t lod, int64_t first, int64_t count) {
        Mesh& m = out_.Meshes[static_cast<size_t>(mesh)];
        if (lod >= m.LODCount()) throw PassStop{"this level of detail was not read", true};
        std::vector<Face>& faces = m.LODs[static_cast<size_t>(lod)].Faces;
        if (first + count > static_cast<int64_t>(faces.size()))
            throw PassStop{"face " + Number(std::max<int64_t>(first, static_cast<int64_t>(faces.size())) + 1) +
                               " of this level of detail was not read",
                           true};
        return faces;
    }

    // A value that is not a finite number cannot stay in the model (no
    // project file can hold it): it is read as 0, and counted for the message.
    float Finite(float value) {
        if (std::isfinite(value)) return value;
        ++nonFinite_;
        return 0.0f;
    }
    Vector3 Finite(const Vector3& v) { return {Finite(v.X), Finite(v.Y), Finite(v.Z)}; }
    float F32(int64_t at) { return Finite(file_.F32(at)); }
    Vector3 Vec(int64_t at) { return Finite(file_.Vec(at)); }

    int32_t NextName(int32_t& counter) {
        if (counter == INT32_MAX) Stop("the selection names have run out");
        return ++counter;
    }

    // The name a texture node or reference carries: 8 bytes, cut at a NUL.
    std::string RawTextureName(const Node& node) {
        const uint8_t* bytes = file_.Span(node.At + kNodeHeaderSize, kTextureNameBytes, "a texture name");
        Spend(kTextureNameBytes);
        std::string name;
        for (int64_t i = 0; i < kTextureNameBytes && bytes[i] != 0; ++i) name.push_back(static_cast<char>(bytes[i]));
        return name;
    }

    // ---- Textures ----------------------------------------------------------------

    // The textures of every LOD, also of those beyond the two the model
    // holds: faces of the LODs read may name them.
    void ReadTextures() {
        ForEachMesh([&](int32_t, const Node& top) {
            ForEachFaceGroup(
                top,
                [&](int32_t, const Node& faceGroup) {
                    ForEachInlineChild(faceGroup, INT32_MAX, [&](int32_t, const Node& child) {
                        if (child.Type == TextureNode)
                            ReadTextureNode(child);
                        else if (child.Type == TextureSwitchNode)
                            ReadTextureSwitch(child);
                    });
                },
                true);
        });
    }

    void ReadTextureSwitch(const Node& node) {
        if (node.ChildCount == 1) {
            // A one-entry switch: its texture's data stands where a node
            // without alpha keeps it.
            ForEachInlineChild(node, 1, [&](int32_t, const Node& entry) {
                if (entry.Type == TextureNode) ReadTextureData(entry, entry.At + 33, false);
            });
        } else if (node.DataCount == 1) {
            ForEachInlineChild(node, 4, [&](int32_t, const Node& entry) {
                if (entry.Type == TextureNode) ReadTextureNode(entry);
            });
        } else if (node.DataCount == 0) {
            ForEachInlineChild(node, 4, [&](int32_t, const Node& entry) {
                if (entry.Type == TextureNode) ReadTextureData(entry, entry.At + 33, false);
            });
        }
    }

    // Without children the data follows the 9-byte name, and a texture id
    // of 1 marks the XvT layout; with one child (an XWA alpha node) the
    // child table comes first. Other nodes are not read.
    void ReadTextureNode(const Node& node) {
        if (node.ChildCount == 0)
            ReadTextureData(node, node.At + 33, node.DataCount == 1);
        else if (node.ChildCount == 1)
            ReadTextureData(node, node.At + 37, false);
    }

    void ReadTextureData(const Node& node, int64_t data, bool xvtLayout) {
        const std::string fileName = ImportTextureFileName(prefix_, RawTextureName(node));
        file_.Need(data, 24, "a texture's data");
        Spend(24);
        const int32_t palettePointer = file_.I32(data);
        const int32_t levelSize = file_.I32(data + 8);
        const int32_t width = file_.I32(data + 16);
        const int32_t height = file_.I32(data + 20);
        const std::string quoted = "the texture \"" + fileName + "\"";
        if (width < 1 || height < 1 || width > kMaxTextureSide || height > kMaxTextureSide)
            Stop(quoted + " is " + Number(width) + " x " + Number(height) + " pixels");
        if (int64_t{levelSize} != int64_t{width} * height)
            Stop(quoted + " holds " + Number(levelSize) + " pixels, not " + Number(width) + " x " + Number(height));
        file_.Need(data + 24, levelSize, "a texture's pixels");
        Spend(levelSize);
        const int64_t palette8 =
            file_.OffsetOf(palettePointer) + (xvtLayout ? kXvtPaletteFillerBytes : 0) + kPalette8Offset;
        std::array<uint8_t, 512> words{};
        std::copy_n(file_.Span(palette8, 512, "a texture's palette"), 512, words.begin());

        if (counting_) {
            // The picture with its pixels, and the bitmap's rows padded to
            // 4 bytes behind its header and palette; what the windows hold
            // of it once shown (the first previewed); the import's lists of
            // the textures by name beside the records.
            ++counting_->Textures;
            counting_->PictureBytes += DecodedPictureBytes(width, height) + int64_t{levelSize} +
                                       kRowPaddingAtMost * int64_t{height} + kBitmapPixelOffset;
            CountShownPicture(*counting_, width, height, counting_->ShownTextures == 0);
            counting_->OtherBytes += kTextureListBytes;
            return;
        }
        OptImportTexture texture;
        texture.FileName = fileName;
        auto picture = std::make_shared<Bitmap>();
        picture->Width = width;
        picture->Height = height;
        picture->Palette = PaletteFromRgb565(words);
        const uint8_t* pixels = file_.Span(data + 24, levelSize, "a texture's pixels");
        picture->Pixels.assign(pixels, pixels + levelSize);
        texture.BitmapBytes = EncodeTextureBitmap(width, height, picture->Palette, picture->Pixels);
        texture.Picture = std::move(picture);
        out_.Textures.push_back(std::move(texture));
    }

    // The XvT geometry group (four children) holds one of the mesh's lists at
    // a fixed entry of its child table; read hands that list on.
    template <class Read>
    void ForListInGroup(const Node& group, int64_t entryOffset, Read&& read) {
        if (group.ChildCount != 4) return;
        Spend(4);
        const int32_t pointer = file_.I32(group.At + entryOffset);
        if (pointer != 0) read(NodeAtPointer(pointer));
    }

    // ---- Meshes, LODs, faces -----------------------------------------------------

    void ReadMeshes() {
        ForEachMesh([&](int32_t, const Node& top) {
            out_.Meshes.emplace_back();
            Mesh& mesh = out_.Meshes.back();
            // Each mesh finds its corners in its own vertex list only.
            vertices_.clear();
            ForEachChild(top, [&](const Node& child) {
                if (child.Type == VertexListNode) {
                    ReadVertexList(child);
                } else if (child.Type == GroupNode) {
                    // The XvT geometry group holds the vertex list first.
                    ForListInGroup(child, kNodeHeaderSize, [&](const Node& list) { ReadVertexList(list); });
                    if (const auto group = LodGroupOf(child)) ReadLods(mesh, *group);
                } else if (child.Type == LODGroupNode) {
                    ReadLods(mesh, child);
                }
            });
        });
    }

    // The faces of every LOD the mesh pass reads: the room it reserves for
    // a LOD (what the LOD's group announces), and the faces of its nodes
    // beyond that, counted as each node is met, so that a walk that stops
    // has counted all the mesh pass reads. Each face's texture slot 0 names
    // a texture of the import: a name held apart when the prefix makes it
    // long. The view draws each mesh with the faces of its largest LOD at
    // most, and with a texture change at most at each face data node after
    // a LOD's first (a node's faces take one texture).
    void CountFaces() {
        const bool longNames = prefix_.size() + 1 + kTextureNameBytes + 4 > kNameHeldInString;
        int64_t shown = 0, changes = 0;  // the mesh's most of any LOD so far
        const auto add = [&](int64_t faces, int64_t lodFaces) {
            counting_->Faces += faces;
            if (longNames) counting_->LongNames += faces;
            if (lodFaces > shown) {
                counting_->ShownFaces += lodFaces - shown;
                shown = lodFaces;
            }
        };
        ForEachMesh([&](int32_t, const Node& top) {
            ++counting_->Meshes;
            ++counting_->ShownMeshes;
            shown = changes = 0;
            CountCornerLists(top);
            ForEachFaceGroup(top, [&](int32_t, const Node& faceGroup) {
                const int64_t reserved = FaceCountOf(faceGroup);
                add(reserved, reserved);
                int64_t read = 0, nodes = 0;
                ForEachFaceData(faceGroup, [&](const Node& node, int64_t) {
                    const int64_t count = node.DataCount;
                    file_.Need(node.At + kFaceDataStart, kFaceRecordSize * count, "a face data node");
                    Spend(kFaceRecordSize * count);
                    const int64_t before = std::max(read, reserved);
                    read += count;
                    add(std::max(read, reserved) - before, std::max(read, reserved));
                    if (++nodes - 1 > changes) {
                        ++counting_->ShownTextureChanges;
                        changes = nodes - 1;
                    }
                });
            });
        });
    }

    // The longest corner lists of a mesh top node's children (XWA) or of its
    // geometry group of four (XvT), by the entries the file holds of each.
    // Counting only: a list the passes cannot reach counts nothing and ends
    // nothing here, and what is looked at spends none of the pass's budget.
    void CountCornerLists(const Node& top) {
        int64_t& positions = longestLists_[0];
        int64_t& texCoords = longestLists_[1];
        int64_t& normals = longestLists_[2];
        const int64_t budget = budget_;
        const auto entries = [&](const Node& list, int64_t bytes) {
            const int64_t room = std::max<int64_t>(file_.Size() - (list.At + kNodeHeaderSize), 0);
            return std::clamp<int64_t>(list.DataCount, 0, room / bytes);
        };
        const auto take = [&](const Node& list) {
            if (list.Type == VertexListNode) positions = std::max(positions, entries(list, 12));
            if (list.Type == TexCoordListNode) texCoords = std::max(texCoords, entries(list, 8));
            if (list.Type == VertexNormalListNode) normals = std::max(normals, entries(list, 12));
        };
        try {
            ForEachChild(top, [&](const Node& child) {
                if (child.Type != GroupNode) return take(child);
                const auto inGroup = [&](int64_t entry, int32_t type) {
                    try {
                        ForListInGroup(child, entry, [&](Node list) {
                            list.Type = type;
                            take(list);
                        });
                    } catch (const PassStop&) {
                    }
                };
                inGroup(kNodeHeaderSize, VertexListNode);
                inGroup(kNodeHeaderSize + 4, TexCoordListNode);
                inGroup(kNodeHeaderSize + 8, VertexNormalListNode);
            });
        } catch (const PassStop&) {
        }
        budget_ = budget;
    }

    void ReadVertexList(const Node& node) {
        const int32_t count = node.DataCount;
        if (count < 0) Stop("a vertex list holds a negative number of entries");
        const int64_t at = node.At + kNodeHeaderSize;
        file_.Need(at, 12 * int64_t{count}, "a vertex list");
        Spend(12 * int64_t{count});
        vertices_.resize(static_cast<size_t>(count));
        for (int32_t k = 0; k < count; ++k) vertices_[static_cast<size_t>(k)] = file_.Vec(at + 12 * int64_t{k});
    }

    // A LOD group makes the mesh's LODs anew.
    void ReadLods(Mesh& mesh, const Node& group) {
        mesh.LODs.clear();
        if (group.ChildCount > kMaxLods)
            AddNote("Mesh " + Number(mesh_) + " has " + Number(group.ChildCount) +
                    " levels of detail; only the first two were read.");
        const int32_t count = std::min(group.ChildCount, kMaxLods);
        if (count <= 0) return;
        std::array<float, kMaxLods> values{};
        const int64_t data = file_.OffsetOf(group.DataPointer);
        file_.Need(data, 4 * int64_t{count}, "the LOD distances");
        Spend(4 * int64_t{count});
        for (int32_t k = 0; k < count; ++k) values[static_cast<size_t>(k)] = file_.F32(data + 4 * int64_t{k});

        ForEachLod(group, [&](int32_t k, const Node& faceGroup) {
            MeshLOD& lod = mesh.LODs.emplace_back();
            lod.PickName = NextName(out_.Counters.LOD);
            lod.LODDistance = OptLodDistance(values[static_cast<size_t>(k)]);
            lod.Faces.reserve(static_cast<size_t>(FaceCountOf(faceGroup)));
            ForEachFaceData(faceGroup, [&](const Node& node, int64_t) { ReadFaces(lod, node); });
        });
    }

    // The number of faces a LOD face group's FaceDataNodes announce, as far
    // as the file can hold them: room to reserve, nothing more.
    int64_t FaceCountOf(const Node& faceGroup) const {
        const int64_t entries = faceGroup.ChildCount;
        const int64_t table = faceGroup.At + kNodeHeaderSize;
        if (entries <= 0 || table + 4 * entries > file_.Size()) return 0;
        int64_t total = 0;
        for (int64_t k = 0; k < entries; ++k) {
            const int64_t at = int64_t{file_.I32(table + 4 * k)} - file_.Base();
            if (at < 0 || at + kNodeHeaderSize > file_.Size() || file_.I32(at + 4) != FaceDataNode) continue;
            total += std::max(file_.I32(at + 16), 0);
            if (total * kFaceRecordSize > file_.Size()) return file_.Size() / kFaceRecordSize;
        }
        return total;
    }

    void ReadFaces(MeshLOD& lod, const Node& node) {
        const int64_t count = node.DataCount;
        const int64_t records = node.At + kFaceDataStart;
        file_.Need(records, kFaceRecordSize * count, "a face data node");
        Spend(kFaceRecordSize * count);
        const auto listSize = static_cast<int64_t>(vertices_.size());
        for (int64_t q = 0; q < count; ++q) {
            const int64_t record = records + kFaceRecordSize * q;
            std::array<int32_t, 4> index{};
            for (int c = 0; c < 4; ++c) {
                index[static_cast<size_t>(c)] = file_.I32(record + 4 * c);
                if (c == 3 && index[3] == -1) index[3] = index[0];
                const int32_t v = index[static_cast<size_t>(c)];
                if (v < 0 || v >= listSize)
                    Stop("face " + Number(static_cast<int64_t>(lod.Faces.size()) + 1) + " names vertex " + Number(v) +
                         " of a vertex list of " + Number(listSize));
            }
            Face& face = lod.Faces.emplace_back();
            face.PickName = NextName(out_.Counters.Face);
            for (int c = 0; c < 4; ++c) {
                FaceVertex& corner = face.Vertices[static_cast<size_t>(c)];
                corner.PickName = NextName(out_.Counters.Vertex);
                corner.Position = Finite(vertices_[static_cast<size_t>(index[static_cast<size_t>(c)])]);
            }
        }
    }

    // ---- Texture coordinates and normals -----------------------------------------

    // Fills one value of every corner from a list the faces index. The
    // list node stands among the mesh top node's children (XWA) or as the
    // given entry of a geometry group of four (XvT); a mesh without a list
    // of its own uses the last one read.
    template <int N, class Set>
    void ReadCornerValues(int32_t listType, int64_t groupEntry, int64_t indexOffset, const char* listName, Set set) {
        std::vector<std::array<float, N>> list;
        const auto readList = [&](const Node& node) {
            const int32_t count = node.DataCount;
            if (count < 0) Stop(std::string("a ") + listName + " holds a negative number of entries");
            const int64_t at = node.At + kNodeHeaderSize;
            file_.Need(at, 4 * N * int64_t{count}, listName);
            Spend(4 * N * int64_t{count});
            list.resize(static_cast<size_t>(count));
            for (int32_t e = 0; e < count; ++e)
                for (int i = 0; i < N; ++i)
                    list[static_cast<size_t>(e)][static_cast<size_t>(i)] = file_.F32(at + 4 * (N * int64_t{e} + i));
        };
        ForEachReadMesh([&](int32_t m, const Node& top) {
            const auto fill = [&](const Node& lodGroup) {
                ForEachLod(lodGroup, [&](int32_t lod, const Node& faceGroup) {
                    ForEachFaceData(faceGroup, [&](const Node& node, int64_t first) {
                        const int64_t count = node.DataCount;
                        std::vector<Face>& faces = CreatedFaces(m, lod, first, count);
                        const int64_t records = node.At + kFaceDataStart;
                        file_.Need(records, kFaceRecordSize * count, "a face data node");
                        Spend(kFaceRecordSize * count);
                        const auto size = static_cast<int64_t>(list.size());
                        for (int64_t t = 0; t < count; ++t) {
                            const int64_t at = records + kFaceRecordSize * t + indexOffset;
                            const int32_t first0 = file_.I32(at);
                            Face& face = faces[static_cast<size_t>(first + t)];
                            for (int c = 0; c < 4; ++c) {
                                int32_t e = c == 0 ? first0 : file_.I32(at + 4 * c);
                                if (c == 3 && e == -1) e = first0;
                                if (e < 0 || e >= size)
                                    Stop("face " + Number(first + t + 1) + " names entry " + Number(e) + " of a " +
                                         listName + " of " + Number(size));
                                set(face.Vertices[static_cast<size_t>(c)], list[static_cast<size_t>(e)]);
                            }
                        }
                    });
                });
            };
            ForEachChild(top, [&](const Node& child) {
                if (child.Type == listType) {
                    readList(child);
                } else if (child.Type == GroupNode) {
                    ForListInGroup(child, groupEntry, readList);
                    if (const auto group = LodGroupOf(child)) fill(*group);
                } else if (child.Type == LODGroupNode) {
                    fill(child);
                }
            });
        });
    }

    void ReadTexCoords() {
        ReadCornerValues<2>(TexCoordListNode, kNodeHeaderSize + 4, 32, "texture-coordinate list",
                            [&](FaceVertex& v, const std::array<float, 2>& uv) {
                                v.U = Finite(uv[0]);
                                v.V = Finite(uv[1]);
                            });
    }

    void ReadVertexNormals() {
        ReadCornerValues<3>(VertexNormalListNode, kNodeHeaderSize + 8, 48, "vertex-normal list",
                            [&](FaceVertex& v, const std::array<float, 3>& n) {
                                v.Normal = Finite(Vector3{n[0], n[1], n[2]});
                            });
    }

    // A value per face that stands behind the face records of its node:
    // `offset` bytes per face of the node before the first, `size` per face.
    template <class Set>
    void ReadPerFace(int64_t offsetPerFace, int64_t size, Set set) {
        ForEachReadMesh([&](int32_t m, const Node& top) {
            ForEachFaceGroup(top, [&](int32_t lod, const Node& faceGroup) {
                ForEachFaceData(faceGroup, [&](const Node& node, int64_t first) {
                    const int64_t count = node.DataCount;
                    std::vector<Face>& faces = CreatedFaces(m, lod, first, count);
                    const int64_t at = node.At + kFaceDataStart + offsetPerFace * count;
                    file_.Need(at, size * count, "a face data node");
                    Spend(size * count);
                    for (int64_t t = 0; t < count; ++t) set(faces[static_cast<size_t>(first + t)], at + size * t);
                });
            });
        });
    }

    void ReadFaceNormals() {
        ReadPerFace(kFaceRecordSize, kFaceNormalSize, [&](Face& face, int64_t at) { face.Normal = Vec(at); });
    }

    void ReadSoftwareVectors() {
        ReadPerFace(kFaceRecordSize + kFaceNormalSize, kSoftwareVectorsSize, [&](Face& face, int64_t at) {
            face.SoftwareVector1 = Vec(at);
            face.SoftwareVector2 = Vec(at + 12);
        });
    }

    // ---- Face textures -----------------------------------------------------------

    // Slot 0 carries over from one LOD, node and mesh to the next; slots 1
    // to 3 are emptied after each FaceDataNode. The texture children of
    // LODs beyond the two the model holds count as well.
    void ReadFaceTextures() {
        std::array<std::string, 4> current;
        ForEachReadMesh([&](int32_t m, const Node& top) {
            ForEachFaceGroup(
                top,
                [&](int32_t lod, const Node& faceGroup) {
                    int64_t first = 0;
                    ForEachInlineChild(faceGroup, INT32_MAX, [&](int32_t, const Node& child) {
                        switch (child.Type) {
                        case TextureNode:
                        case TextureReferenceNode:
                            current[0] = RawTextureName(child);
                            break;
                        case TextureSwitchNode:
                            if (child.ChildCount == 1) {
                                ForEachInlineChild(
                                    child, 1, [&](int32_t, const Node& entry) { current[0] = RawTextureName(entry); });
                            } else if (child.DataCount == 0 || child.DataCount == 1) {
                                ForEachInlineChild(child, 4, [&](int32_t k, const Node& entry) {
                                    if (entry.Type == TextureNode || entry.Type == TextureReferenceNode)
                                        current[static_cast<size_t>(k)] = RawTextureName(entry);
                                });
                            }
                            break;
                        case FaceDataNode: {
                            if (lod < kMaxLods) {
                                if (child.DataCount < 0) Stop("a face data node holds a negative number of faces");
                                const int64_t count = child.DataCount;
                                std::vector<Face>& faces = CreatedFaces(m, lod, first, count);
                                std::array<std::string, 4> names;
                                names[0] = ImportTextureFileName(prefix_, current[0]);
                                for (size_t s = 1; s < 4; ++s)
                                    names[s] =
                                        current[1].empty() ? kBlankTexture : ImportTextureFileName(prefix_, current[s]);
                                for (int64_t t = 0; t < count; ++t)
                                    faces[static_cast<size_t>(first + t)].TextureNames = names;
                                first += count;
                            }
                            current[1].clear();
                            current[2].clear();
                            current[3].clear();
                            break;
                        }
                        default:
                            break;
                        }
                    });
                },
                true);
        });
    }

    // ---- Mesh records ------------------------------------------------------------

    // The direct children of each mesh top node of one type, with their
    // payload (from node + 24) checked to lie in the file.
    template <class Fn>
    void ForEachRecord(int32_t type, int64_t payload, Fn fn) {
        ForEachReadMesh([&](int32_t m, const Node& top) {
            ForEachChild(top, [&](const Node& child) {
                if (child.Type != type) return;
                file_.Need(child.At + kNodeHeaderSize, payload, "a mesh record");
                Spend(payload);
                fn(out_.Meshes[static_cast<size_t>(m)], child.At + kNodeHeaderSize);
            });
        });
    }

    void ReadDescriptors() {
        ForEachRecord(MeshDescriptorNode, 72, [&](Mesh& mesh, int64_t at) {
            mesh.MeshType = file_.I32(at);
            mesh.ExplosionType = file_.I32(at + 4);
            mesh.HitzoneSpan = Vec(at + 8);
            mesh.HitzoneCenter = Vec(at + 20);
            mesh.HitzoneMin = Vec(at + 32);
            mesh.HitzoneMax = Vec(at + 44);
            mesh.TargetId = file_.I32(at + 56);
            mesh.TargetPoint = Vec(at + 60);
        });
    }

    void ReadTransforms() {
        ForEachRecord(TransformNode, 48, [&](Mesh& mesh, int64_t at) {
            mesh.Pivot = Vec(at);
            mesh.RotationAxis = Vec(at + 12);
            mesh.TranslationAxis = Vec(at + 24);
            mesh.ScaleAxis = Vec(at + 36);
        });
    }

    void ReadHardpoints() {
        ForEachRecord(HardpointNode, 16, [&](Mesh& mesh, int64_t at) {
            mesh.Hardpoints.push_back({file_.I32(at), Vec(at + 4)});
        });
    }

    // Colours stand blue first; the reserved value at node + 24 is not read.
    void ReadEngineGlows() {
        ForEachRecord(EngineGlowNode, 72, [&](Mesh& mesh, int64_t at) {
            EngineGlow glow;
            glow.InnerColor = {file_.Byte(at + 6), file_.Byte(at + 5), file_.Byte(at + 4), file_.Byte(at + 7)};
            glow.OuterColor = {file_.Byte(at + 10), file_.Byte(at + 9), file_.Byte(at + 8), file_.Byte(at + 11)};
            glow.Width = F32(at + 12);
            glow.Height = F32(at + 16);
            glow.Length = F32(at + 20);
            glow.Position = Vec(at + 24);
            glow.Direction2 = Vec(at + 36);
            glow.Direction3 = Vec(at + 48);
            glow.Direction1 = Vec(at + 60);
            mesh.EngineGlows.push_back(glow);
        });
    }

    // ---- What the model could not keep -------------------------------------------

    void NoteNonFiniteValues() {
        int64_t total = 0;
        std::string where;
        for (size_t i = 0; i < nonFiniteByPass_.size(); ++i) {
            const auto& [what, count] = nonFiniteByPass_[i];
            total += count;
            if (i > 0) where += i + 1 == nonFiniteByPass_.size() ? " and " : ", ";
            where += Number(count) + " in the " + what;
        }
        if (total == 0) return;
        AddNote("The file holds " + Number(total) +
                (total == 1 ? " value that is not a finite number; it was"
                            : " values that are not finite numbers; they were") +
                " read as 0 (" + where + ").");
    }

    // Every face texture slot names a texture read from the file, or BLANK.
    void BlankTexturesNotRead() {
        std::unordered_set<std::string> read;
        for (const OptImportTexture& texture : out_.Textures) read.insert(texture.FileName);
        const int64_t faces = BlankTexturesMissingFrom(out_.Meshes, read).Faces;
        if (faces > 0)
            AddNote(FacesLostTheirTexture(faces) + ": the file holds no texture of that name that could be read.");
    }

    // ---- The meshes that stay ----------------------------------------------------

    // A mesh the mesh pass gave no LOD is left out (every mesh of the model
    // has one or two); the others are named after their model position.
    // Faces the face-texture pass did not reach have no texture: BLANK.
    void KeepReadMeshes() {
        std::vector<Mesh> kept;
        kept.reserve(out_.Meshes.size());
        for (size_t i = 0; i < out_.Meshes.size(); ++i) {
            if (out_.Meshes[i].LODs.empty()) {
                AddNote("Mesh " + Number(static_cast<int64_t>(i) + 1) +
                        " has no level of detail that could be read and was left out.");
                continue;
            }
            for (MeshLOD& lod : out_.Meshes[i].LODs)
                for (Face& face : lod.Faces)
                    if (face.TextureNames[0].empty()) face.TextureNames.fill(kBlankTexture);
            kept.push_back(std::move(out_.Meshes[i]));
        }
        const auto reached = static_cast<int32_t>(out_.Meshes.size());
        if (reached < out_.FileMeshCount)
            AddNote(reached + 1 == out_.FileMeshCount
                        ? "Mesh " + Number(out_.FileMeshCount) + " was not read."
                        : "Meshes " + Number(reached + 1) + " to " + Number(out_.FileMeshCount) + " were not read.");
        out_.Meshes = std::move(kept);
        out_.MeshNames.clear();
        for (size_t k = 0; k < out_.Meshes.size(); ++k)
            out_.MeshNames.push_back("MESH " + Number(int64_t{firstMesh_} + static_cast<int64_t>(k) + 1));
    }

    OptBytes<Source> file_;
    const std::string& prefix_;
    const int32_t firstMesh_;
    StagedOptImport out_;
    StagedCounts* counting_ = nullptr;  // counting only (Count)
    std::array<int64_t, 3> longestLists_{};  // counting: positions, texture coordinates, normals
    struct ProblemNote {
        std::vector<const char*> Passes;  // empty: a sentence of its own
        std::string Text;
    };
    std::vector<ProblemNote> notes_;
    int64_t budget_ = 0;
    int64_t nonFinite_ = 0;  // values read as 0 in the pass that runs
    std::vector<std::pair<const char*, int64_t>> nonFiniteByPass_;
    bool meshPassStopped_ = false;
    int32_t mesh_ = 0;  // 1-based file mesh the pass is in, 0 for none
    int32_t lod_ = 0;   // 1-based LOD, 0 for none
    std::vector<Vector3> vertices_;
    // An entry of the corner lists the passes hold: the positions (vertices_)
    // and a list of ReadCornerValues.
    static constexpr int64_t kPositionEntryBytes = sizeof(Vector3);
    static constexpr int64_t kTexCoordEntryBytes = sizeof(std::array<float, 2>);
    static constexpr int64_t kNormalEntryBytes = sizeof(std::array<float, 3>);
    // The list of the meshes read counts each mesh twice: it grows as they
    // are met, and is moved once more when they are kept (KeepReadMeshes).
    static constexpr int64_t kMeshListCopies = 2;
};

// Why the import's bitmaps may not be written: the bitmaps it would write
// over that a texture record of the model names, holding another picture
// (two OPT files of one title give their bitmaps the same names). A bitmap
// that holds the same one (the same bytes as far as its header declares) is
// taken as it is: the same file imported twice.
std::string BitmapClash(const State& state, const std::vector<OptImportTexture>& textures,
                        const std::vector<size_t>& written) {
    const RecordedBitmaps recorded(state.Textures, state.ProjectFolder);
    std::vector<std::string> clashes;
    for (const size_t t : written) {
        const OptImportTexture& texture = textures[t];
        if (recorded.WouldReplace(texture.FileName, texture.BitmapBytes)) clashes.push_back(texture.FileName);
    }
    if (clashes.empty()) return {};
    const bool one = clashes.size() == 1;
    return std::string(one ? "Its texture would be written to " : "Its textures would be written to ") +
           QuotedNames(clashes) +
           (one ? ", which a texture of the model uses, and the project folder holds another picture under that "
                  "name."
                : ", which textures of the model use, and the project folder holds other pictures under those "
                  "names.") +
           " Rename the OPT file (its name begins the names of its bitmaps) and import it again.";
}

// Nothing imported: the memory the model or the file needs is not there
// ("it needs about ... are available").
OptImportResult MemoryRefusal(const std::string& shortfall) {
    OptImportResult result;
    result.Failure = SentenceStart(shortfall) + ".";
    return result;
}

}  // namespace

std::string ImportPrefix(std::string_view fileTitle) {
    // Drop the last 4 characters (UTF-8 sequences count as one).
    size_t end = fileTitle.size();
    int dropped = 0;
    while (dropped < 4 && end > 0) {
        --end;
        while (end > 0 && (static_cast<unsigned char>(fileTitle[end]) & 0xC0) == 0x80) --end;
        ++dropped;
    }
    const std::string_view kept = dropped == 4 ? fileTitle.substr(0, end) : fileTitle;
    std::string prefix;
    for (const char ch : kept) {
        const auto c = static_cast<unsigned char>(ch);
        if (AllowedInName(c))
            prefix.push_back(ch);
        else
            AppendEscaped(prefix, c);
    }
    return prefix;
}

namespace {

// The length of the well-formed UTF-8 sequence that starts at text[at], or
// 0 when none starts there.
size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string ImportTextureFileName(const std::string& importPrefix, std::string_view rawName) {
    const size_t nul = rawName.find('\0');
    if (nul != std::string_view::npos) rawName = rawName.substr(0, nul);
    std::string name;
    for (size_t i = 0; i < rawName.size();) {
        const auto c = static_cast<unsigned char>(rawName[i]);
        if (c >= 0x80) {
            if (const size_t length = Utf8SequenceLength(rawName, i)) {
                name.append(rawName.substr(i, length));
                i += length;
                continue;
            }
        }
        if (c < 0x20 || c == 0x7F || c >= 0x80 || c == '/' || c == '\\' || c == '%')
            AppendEscaped(name, c);
        else
            name.push_back(static_cast<char>(c));
        ++i;
    }
    return TextureBmpFileName(importPrefix, name);
}

StagedOptImport ReadOptFile(const uint8_t* data, size_t size, const std::string& importPrefix, int32_t firstMesh,
                            PickCounters start) {
    if (data == nullptr) size = 0;
    static const uint8_t none = 0;
    return OptReader<HeldBytes>(HeldBytes(data ? data : &none, size), importPrefix, firstMesh, start).Run();
}

StagedCounts CountOptFile(const uint8_t* data, size_t size, const std::string& importPrefix) {
    if (data == nullptr) size = 0;
    static const uint8_t none = 0;
    return OptReader<HeldBytes>(HeldBytes(data ? data : &none, size), importPrefix, 0, PickCounters{}).Count();
}

StagedCounts CountOptFile(FileInChunks& file, const std::string& importPrefix) {
    return OptReader<BytesInChunks>(BytesInChunks(file), importPrefix, 0, PickCounters{}).Count();
}

namespace {

// What importing a file of those counts into state takes, with the file's
// bytes (fileBytes) held while its records are read (held: what they
// take, or 0 where the caller holds them already) and let go before the
// view draws the new meshes.
uint64_t OptImportNeed(const State& state, StagedCounts counts, uint64_t fileBytes, uint64_t held) {
    if (!state.Textures.empty()) counts.PreviewPixels = 0;  // the model's texture 0 stays in the preview
    counts.Textured = state.RenderMode == kTextureRender;
    return held + StagedModelBytesBeyondFile(counts, fileBytes);
}

// StageOptImport with the room read (before the file was, by a command
// that reads it: held, what its bytes take).
OptImportResult StageOptImport(State& state, const std::vector<uint8_t>& bytes, const std::string& fileTitle,
                               std::optional<uint64_t> room, uint64_t held) {
    OptImportResult result;
    if (state.ProjectFolder.empty()) {
        result.Failure = "No project is open.";
        return result;
    }
    try {
        const std::string prefix = ImportPrefix(fileTitle);
        const StagedCounts counts = CountOptFile(bytes.data(), bytes.size(), prefix);
        const std::string shortfall = MemoryShortfall(OptImportNeed(state, counts, bytes.size(), held), room, false);
        if (!shortfall.empty()) return MemoryRefusal(shortfall);
        // Numbered from the reset values: the append numbers them on from
        // the model's counters.
        StagedOptImport staged = ReadOptFile(bytes.data(), bytes.size(), prefix, state.MeshCount(), PickCounters{});
        result.Problems = std::move(staged.Problems);
        if (staged.Meshes.empty()) {
            result.Failure = "No mesh could be read from it.";
            return result;
        }
        if (int64_t{state.MeshCount()} + static_cast<int64_t>(staged.Meshes.size()) > INT32_MAX ||
            int64_t{state.TextureCount()} + static_cast<int64_t>(staged.Textures.size()) > INT32_MAX) {
            result.Failure = "The model cannot hold that many more meshes or textures.";
            return result;
        }
        // A name the file stores in full more than once is written once,
        // with the later node's bitmap (what writing them one after another
        // would leave); every node still makes a record, showing that bitmap.
        std::vector<size_t> lastOfName;  // per distinct name, in order of first use
        std::unordered_map<std::string, size_t> nameIndex;
        for (size_t t = 0; t < staged.Textures.size(); ++t) {
            const auto [at, fresh] = nameIndex.emplace(staged.Textures[t].FileName, lastOfName.size());
            if (fresh)
                lastOfName.push_back(t);
            else
                lastOfName[at->second] = t;
        }
        if (std::string clash = BitmapClash(state, staged.Textures, lastOfName); !clash.empty()) {
            result = OptImportResult{};
            result.Failure = std::move(clash);
            result.TitleClash = true;
            return result;
        }

        // The records and room for them in the model's lists first, so that
        // once a bitmap is in place nothing takes memory but the message of
        // a bitmap that could not be put in place.
        StagedModel& model = result.Model;
        model.Meshes = std::move(staged.Meshes);
        model.MeshNames = std::move(staged.MeshNames);
        model.Counters = staged.Counters;
        model.MeshNames.resize(model.Meshes.size());
        model.Textures.reserve(staged.Textures.size());
        for (const OptImportTexture& node : staged.Textures) {
            Texture& texture = model.Textures.emplace_back();
            texture.FileName = node.FileName;
            texture.Picture = staged.Textures[lastOfName[nameIndex.at(node.FileName)]].Picture;
        }
        ReserveForStagedModel(state, model);
        std::unordered_set<std::string> known;  // the records' names once the bitmaps are written
        for (const Texture& texture : state.Textures) known.insert(texture.FileName);

        StagedFiles files(state.ProjectFolder);
        std::string stageError;
        for (const size_t t : lastOfName) {
            stageError = files.Add(staged.Textures[t].FileName, staged.Textures[t].BitmapBytes);
            if (!stageError.empty()) break;
        }
        // The bitmaps that will be new in the folder, in the order they are
        // put in place: what taking the import back removes.
        model.NewFiles.reserve(lastOfName.size());
        for (const size_t t : lastOfName)
            model.NewFiles.push_back(InFolder(state.ProjectFolder, staged.Textures[t].FileName));
        const std::vector<bool> there = FilesThere(model.NewFiles);
        FilesWritten written = files.Commit();
        KeepNewFiles(model.NewFiles, there, written.Count);
        if (written.Error.empty()) written.Error = std::move(stageError);
        if (written.Count < lastOfName.size()) {
            // The textures from the first bitmap not written on get no record.
            const auto isWritten = [&](const Texture& texture) {
                return nameIndex.find(texture.FileName)->second < written.Count;
            };
            const auto left = std::count_if(model.Textures.begin(), model.Textures.end(),
                                            [&](const Texture& t) { return !isWritten(t); });
            std::erase_if(model.Textures, [&](const Texture& t) { return !isWritten(t); });
            try {
                // Faces of the textures left out show none, unless a record
                // the model had already names the same file.
                for (const Texture& texture : model.Textures) known.insert(texture.FileName);
                const int64_t faces = BlankTexturesMissingFrom(model.Meshes, known).Faces;
                std::string text = "The bitmap " + QuotedPath(staged.Textures[lastOfName[written.Count]].FileName) +
                                   " could not be written (" + written.Error + "); " +
                                   (left == 1 ? std::string("its texture was")
                                              : "it and the " + Number(left - 1) + " textures after it were") +
                                   " left out";
                if (faces > 0) text += ", and " + FacesLostTheirTexture(faces);
                result.Problems.push_back(text + ".");
            } catch (const std::bad_alloc&) {
                // The bitmaps written are in place: the import goes on with
                // them, without the message.
            }
        }
        result.Imported = true;
    } catch (const std::bad_alloc&) {
        // Before the model changes (the reservations above come first).
        result = OptImportResult{};
        result.Failure = "There is not enough memory to read it.";
    }
    return result;
}

}  // namespace

OptImportResult StageOptImport(State& state, const std::vector<uint8_t>& bytes, const std::string& fileTitle) {
    return StageOptImport(state, bytes, fileTitle, AvailableMemory(), 0);
}

OptImportResult StageOptImportFile(State& state, const std::string& path, const std::string& fileTitle) {
    const auto failure = [](std::string why) {
        OptImportResult result;
        result.Failure = std::move(why) + ".";
        return result;
    };
    // The room, read once before the file is: the whole need is held to it.
    const std::optional<uint64_t> room = AvailableMemory();
    std::string why;
    FileInChunks file;
    if (!file.Open(path, &why, static_cast<uint64_t>(OptBuffer::kMaxSize))) return failure(why);
    const uint64_t held = HeapBytes(file.Size());
    if (room && held > *room) {
        // No room to hold the file: its need counted from its bytes read a
        // page at a time, to name it.
        try {
            const StagedCounts counts = CountOptFile(file, ImportPrefix(fileTitle));
            if (!file.Error().empty()) return failure(file.Error());
            return MemoryRefusal(MemoryShortfall(OptImportNeed(state, counts, file.Size(), held), room, false));
        } catch (const std::bad_alloc&) {
            return failure("There is not enough memory to read it");
        }
    }
    // Read through the same open: the file counted is the file read.
    const auto bytes = file.ReadWhole(&why);
    if (!bytes) return failure(why);
    return StageOptImport(state, *bytes, fileTitle, room, held);
}

std::string OptImportMessage(const OptImportResult& result, const std::string& fileTitle, const std::string& path) {
    std::string text;
    if (!result.Imported) {
        const std::string& named = result.TitleClash && !path.empty() ? path : fileTitle;
        text = "Nothing was imported from " + QuotedPath(named) + ". " + result.Failure;
    } else if (!result.Problems.empty()) {
        text = QuotedPath(fileTitle) + " was imported, but not all of it could be read.";
    } else {
        return {};
    }
    if (result.Problems.empty()) return text;
    text += "\n";
    for (size_t i = 0; i < result.Problems.size() && i < kProblemsShown; ++i) text += "\n" + result.Problems[i];
    if (result.Problems.size() > kProblemsShown)
        text += "\n(and " + Number(static_cast<int64_t>(result.Problems.size() - kProblemsShown)) + " more)";
    return text;
}

}  // namespace mirvak
