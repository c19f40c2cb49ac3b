/*
 * Turns a model State into the text of a "v1.1" project file, and such text back into a
 * ProjectContent. Writing first asks CheckStorable what the text could not hold; Writer then lays
 * out the lines in the order WriteMesh and WriteFace give, keeping the whole text in one string or
 * handing it in pieces to WriteFileAtomically. Reading goes through Parser, which reads the lines
 * in the same order and takes pick numbers for LODs, faces and corners from the PickCounters it
 * starts with. It refuses a file whose records would need more memory than the room it is allowed.
 * A counting mode runs the same reads without keeping records, tallying shown meshes and passing
 * on each texture name.
 */
#include "project/project_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "model/finite_values.h"
#include "model/list_rows.h"
#include "model/staged_model.h"
#include "model/value_text.h"
#include "project/project_lines.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

using project_lines::kBytesPerEngineGlow;
using project_lines::kBytesPerEntry;
using project_lines::kBytesPerFace;
using project_lines::kBytesPerHardpoint;
using project_lines::kBytesPerLOD;
using project_lines::kBytesPerMesh;
using project_lines::kBytesPerTexture;
using project_lines::LineReader;
using project_lines::SplitList;

// Lines end at LF (a CR right before it belongs to the line end), so a name
// may hold a CR anywhere and still read back as it was written: the reader
// drops only the CR that the writer puts before each LF.
bool HasLineBreak(std::string_view text) { return text.find('\n') != std::string_view::npos; }

// ---------------------------------------------------------------- writing

// The decimal texts of the Singles formatted last, by their bits: models
// repeat values (shared corners, normals, zeros), and a text found here
// costs far less than formatting it again. Texts come from FormatValue only.
// The table grows with the file (a small model's save should not pay for
// the room a large one needs).
class SingleTexts {
public:
    // The slot count is fixed at construction from the guessed file size, as a power of two so
    // that the hash can be cut down to its top slotBits_ bits.
    explicit SingleTexts(size_t fileSize) : slotBits_(SlotBits(fileSize)), slots_(size_t{1} << slotBits_) {}

    void Append(std::string& out, float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        // Multiplicative hash of the float's bits; the top slotBits_ bits of the 32-bit product
        // pick the slot. A value whose slot holds other bits replaces them, so the table never
        // grows.
        Slot& slot = slots_[(bits * 2654435761u) >> (32 - slotBits_)];
        // Comparing bits, not values, keeps 0 and -0 apart; a length of 0 marks a slot never
        // filled, so a value whose bits are 0 is not taken as a hit in an empty slot.
        if (slot.length == 0 || slot.bits != bits) {
            const std::string text = FormatValue(value);
            // A text longer than the 19 bytes a slot holds is written without being kept.
            if (text.size() > sizeof slot.text) {
                out.append(text);
                return;
            }
            slot.bits = bits;
            slot.length = static_cast<uint8_t>(text.size());
            std::memcpy(slot.text, text.data(), text.size());
        }
        out.append(slot.text, slot.length);
    }

private:
    // A slot per 32 bytes of file, from 2^8 to 2^14 slots.
    static int SlotBits(size_t fileSize) {
        // Example: for a file guessed at 100 000 bytes, 32 << 11 = 65 536 is still smaller and 32
        // << 12 = 131 072 is not, so 12 bits and 4096 slots; past 32 << 14 = 524 288 bytes it
        // stays at 16 384.
        int bits = 8;
        while (bits < 14 && (size_t{32} << bits) < fileSize) ++bits;
        return bits;
    }
    struct Slot {
        uint32_t bits = 0;
        uint8_t length = 0;  // 0: empty
        char text[19] = {};
    };
    // Declared before slots_, so it is set before the table is sized from it.
    int slotBits_;
    std::vector<Slot> slots_;
};

// The most of the text that waits in memory before it goes to the file: a
// file is written in pieces of about this size, whatever the model's size
// (a name longer than that goes to the file on its own).
constexpr size_t kPieceBytes = size_t{256} << 10;

// The lines of the file, kept whole in out or handed to the file piece by
// piece.
class Writer {
public:
    // fileSize: about how long the file will be. write: where each piece
    // goes, or null to keep the whole text in out.
    Writer(std::string& out, size_t fileSize, const WritePiece* write) : out_(out), write_(write), singles_(fileSize) {}

    // A line at least a piece long is not copied into out_: what waits is handed first, to keep
    // the file's order, then the line itself, with its line end following in out_.
    void Text(std::string_view text) {
        if (write_ && text.size() >= kPieceBytes) {
            Spill();
            Hand(text);
        } else {
            out_.append(text);
        }
        End("\r\n");
    }
    template <class Integer>
    void Number(Integer value) {
        // Non-negative numbers, and every unsigned one, get a leading blank, and every number line
        // ends with a blank before CR LF; the converter's NumberLine writes the same form.
        if constexpr (std::is_signed_v<Integer>) {
            if (value >= 0) out_.push_back(' ');
        } else {
            out_.push_back(' ');
        }
        out_.append(FormatValue(value));
        End(" \r\n");
    }
    void Single(float value) {
        // Same form as Number, with the text taken from the SingleTexts table; a NaN gets no
        // leading blank, because value >= 0 is false for it.
        if (value >= 0) out_.push_back(' ');
        singles_.Append(out_, value);
        End(" \r\n");
    }
    void List(const Vector3& v) { List3(v.X, v.Y, v.Z); }
    // List items carry no blanks of their own, so a list line reads like "1, 2, 3" followed by CR
    // LF.
    void List3(float a, float b, float c) {
        Item(a);
        out_.append(", ");
        Item(b);
        out_.append(", ");
        Item(c);
        End("\r\n");
    }
    void List2(float a, float b) {
        Item(a);
        out_.append(", ");
        Item(b);
        End("\r\n");
    }
    void Colour(const RGBA& c) {
        out_.append(FormatValue(c.R)).append(", ").append(FormatValue(c.G)).append(", ");
        out_.append(FormatValue(c.B)).append(", ").append(FormatValue(c.A));
        End("\r\n");
    }
    // An entry takes three lines: its colour, then Tolerance and Level as number lines, the order
    // ReadEntries reads them in.
    void Tint(const TintEntry& e) {
        out_.append(FormatValue(e.Red)).append(", ").append(FormatValue(e.Green)).append(", ");
        out_.append(FormatValue(e.Blue));
        End("\r\n");
        Number(e.Tolerance);
        Number(e.Level);
    }
    void Tag(std::string_view word, int32_t number) {
        out_.append(word);
        out_.push_back(' ');
        out_.append(FormatValue(number));
        End("\r\n");
    }

    // Whether a piece could not be written: the rest need not be made.
    bool Stopped() const { return stopped_; }
    // Hands what waits to the file.
    void Spill() {
        // Without write, everything stays in out; an empty out_ is never handed as a piece.
        if (!write_ || out_.empty()) return;
        Hand(out_);
        out_.clear();
    }

private:
    void Item(float value) { singles_.Append(out_, value); }
    void End(std::string_view lineEnd) {
        out_.append(lineEnd);
        // Pieces are handed at line ends once out_ holds kPieceBytes or more, apart from the spill
        // and the long line that Text hands on its own.
        if (write_ && out_.size() >= kPieceBytes) Spill();
    }
    void Hand(std::string_view piece) {
        // After the first failed piece no more are handed; Stopped lets the loops cut the rest
        // short, and whatever is still made is not written.
        if (!stopped_ && !(*write_)(piece)) stopped_ = true;
    }

    std::string& out_;
    const WritePiece* write_;
    SingleTexts singles_;
    bool stopped_ = false;
};

// Face lines in the order Parser::ReadFace reads them; number is the 1-based tag, which the reader
// passes over unread.
void WriteFace(Writer& w, const Face& face, int32_t number) {
    w.Tag("FACE", number);
    for (const FaceVertex& v : face.Vertices) w.List(v.Position);
    for (const FaceVertex& v : face.Vertices) w.List2(v.U, v.V);
    for (const FaceVertex& v : face.Vertices) w.List(v.Normal);
    w.List(face.Normal);
    w.List(face.SoftwareVector1);
    w.List(face.SoftwareVector2);
    // Each texture name is a line of its own, which is why CheckStorable refuses names holding an
    // LF.
    for (const std::string& name : face.TextureNames) w.Text(name);
}

// The three counts come before everything else of the mesh so that the reader can size its lists;
// the engine-glow directions go out as 2, 3, 1, the order ReadMesh reads them back in.
void WriteMesh(Writer& w, const Mesh& mesh, const std::string& name) {
    w.Text(name);
    w.Number(mesh.LODCount());
    w.Number(mesh.HardpointCount());
    w.Number(mesh.EngineGlowCount());
    w.Number(mesh.MeshType);
    w.Number(mesh.ExplosionType);
    w.List(mesh.HitzoneSpan);
    w.List(mesh.HitzoneCenter);
    w.List(mesh.HitzoneMin);
    w.List(mesh.HitzoneMax);
    w.Number(mesh.TargetId);
    w.List(mesh.TargetPoint);
    w.List(mesh.Pivot);
    w.List(mesh.RotationAxis);
    w.List(mesh.TranslationAxis);
    w.List(mesh.ScaleAxis);
    for (int32_t l = 0; l < mesh.LODCount(); ++l) {
        const MeshLOD& lod = mesh.LODs[static_cast<size_t>(l)];
        w.Tag("LOD", l + 1);
        w.Number(lod.FaceCount());
        w.Single(lod.LODDistance);
        // A stopped writer skips the remaining faces of the LOD; the lines outside the face loops
        // are still made, but not handed.
        for (int32_t f = 0; f < lod.FaceCount() && !w.Stopped(); ++f)
            WriteFace(w, lod.Faces[static_cast<size_t>(f)], f + 1);
    }
    for (int32_t h = 0; h < mesh.HardpointCount(); ++h) {
        const Hardpoint& hp = mesh.Hardpoints[static_cast<size_t>(h)];
        w.Tag("HP", h + 1);
        w.Number(hp.HardpointType);
        w.List(hp.Position);
    }
    for (int32_t e = 0; e < mesh.EngineGlowCount(); ++e) {
        const EngineGlow& eg = mesh.EngineGlows[static_cast<size_t>(e)];
        w.Tag("EG", e + 1);
        w.Colour(eg.InnerColor);
        w.Colour(eg.OuterColor);
        w.List(eg.Position);
        w.List3(eg.Width, eg.Height, eg.Length);
        w.List(eg.Direction2);
        w.List(eg.Direction3);
        w.List(eg.Direction1);
    }
}

// What the file cannot store, checked before anything is written.
std::string CheckStorable(const State& state) {
    // The first problem found is returned as the message; FormatProjectFile and WriteProjectFile
    // go on only when the message is empty.
    if (state.MeshNames.size() != state.Meshes.size())
        return "The mesh list holds " + FormatValue(static_cast<int32_t>(state.MeshNames.size())) + " names for " +
               FormatValue(state.MeshCount()) + " meshes.";
    // Mesh names and texture names are lines of the file, so an LF would split one; a CR is
    // allowed, as HasLineBreak explains.
    for (int32_t m = 0; m < state.MeshCount(); ++m) {
        if (HasLineBreak(state.MeshNames[static_cast<size_t>(m)]))
            return "The name of mesh " + FormatValue(m + 1) +
                   " holds a line break, which a project file cannot store.  Rename the mesh, then save again.";
        const Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        for (int32_t l = 0; l < mesh.LODCount(); ++l)
            for (const Face& face : mesh.LODs[static_cast<size_t>(l)].Faces)
                for (const std::string& name : face.TextureNames)
                    if (HasLineBreak(name))
                        return "A face of mesh " + FormatValue(m + 1) +
                               " names a texture with a line break, which a project file cannot store.";
    }
    // The same plain-file-name rule that ReadTexture applies, so that no saved file is refused
    // when read back for its texture names.
    for (int32_t t = 0; t < state.TextureCount(); ++t) {
        const std::string& name = state.Textures[static_cast<size_t>(t)].FileName;
        if (!IsPlainFileName(name))
            return "Texture " + TextureLabel(t) + " has the file name " + Quoted(name) +
                   ", which is not a plain file name in the project folder.";
    }
    return NonFiniteValueMessage(state, "a project file");
}

// A guess of the length of a model's file, not a count of memory: what the
// text kept whole reserves, and what sizes the table of the Singles written
// (SingleTexts). A guess of the bytes of the version and count lines, of a
// mesh's lines but its faces', of a face's lines, and of a texture's.
constexpr size_t kGuessedHeadBytes = 64;
constexpr size_t kGuessedBytesPerMesh = 1024;
constexpr size_t kGuessedBytesPerFace = 480;
constexpr size_t kGuessedBytesPerTexture = 256;

// Example: one mesh with 100 faces in all its LODs, and 2 textures: 64 + 1024 + 100 * 480 + 2 *
// 256 = 49 600 bytes.
size_t EstimatedSize(const State& state) {
    size_t faces = 0;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs) faces += lod.Faces.size();
    return kGuessedHeadBytes + state.Meshes.size() * kGuessedBytesPerMesh + faces * kGuessedBytesPerFace +
           state.Textures.size() * kGuessedBytesPerTexture;
}

// The text of the file of a model that CheckStorable accepts: kept whole in
// out (write null), or handed to write piece by piece through out.
void WriteProject(const State& state, std::string& out, const WritePiece* write) {
    const size_t size = EstimatedSize(state);
    // Written in pieces, out_ holds about a piece and the current line, so it reserves at most two
    // pieces; kept whole, it reserves the full guess.
    out.reserve(write ? std::min(size, 2 * kPieceBytes) : size);
    Writer w(out, size, write);
    w.Text(kProjectVersion);
    w.Number(state.MeshCount());
    w.Number(state.TextureCount());
    // A stopped writer makes no further meshes; the texture lines are still made, but not handed.
    for (int32_t m = 0; m < state.MeshCount() && !w.Stopped(); ++m)
        WriteMesh(w, state.Meshes[static_cast<size_t>(m)], state.MeshNames[static_cast<size_t>(m)]);
    for (const Texture& texture : state.Textures) {
        w.Text(texture.FileName);
        w.Number(texture.TransparencyCount());
        for (const TintEntry& e : texture.TransparencyEntries) w.Tint(e);
        w.Number(texture.IlluminationCount());
        for (const TintEntry& e : texture.IlluminationEntries) w.Tint(e);
    }
    // Hands the last, shorter piece; when write is null, Spill does nothing and out holds the
    // whole text.
    w.Spill();
}

// ---------------------------------------------------------------- reading

class Parser : public LineReader {
public:
    // Loading: records are kept, and without a memory room there is no limit (UINT64_MAX).
    Parser(std::string_view text, PickCounters counters, std::optional<uint64_t> memoryRoom)
        : LineReader(text), counters_(counters), memoryRoom_(memoryRoom.value_or(UINT64_MAX)) {}
    // Counting: the same reads, with no record kept.
    Parser(std::string_view text, PickCounters counters, ProjectFileCount& count, const TextureFileMet& named)
        : LineReader(text), counters_(counters), memoryRoom_(UINT64_MAX), count_(&count), named_(&named) {}
    // Counting, as above, with the lines coming from blocks instead of a whole text.
    Parser(LineBlocks& blocks, PickCounters counters, ProjectFileCount& count, const TextureFileMet& named)
        : LineReader(blocks), counters_(counters), memoryRoom_(UINT64_MAX), count_(&count), named_(&named) {}

    bool Run(ProjectContent& content);
    uint64_t Need() const { return need_; }

private:
    // Reads a line whose content is not needed, such as a FACE or LOD tag; only its presence is
    // required.
    bool Skip(const char* what) {
        std::string_view line;
        return Line(line, what);
    }
    // A list line of n values of type T; kind names them in the message.
    template <class T>
    bool Values(T* out, int n, const char* what, const char* kind) {
        // Fails through FailList when SplitList refuses the line or any item does not parse as T;
        // out may already hold the items before the bad one.
        std::string_view line;
        if (!Line(line, what)) return false;
        std::string_view items[4];
        if (SplitList(line, items, n)) {
            int k = 0;
            for (; k < n; ++k) {
                const auto value = ParseValue<T>(items[k]);
                if (!value) break;
                out[k] = *value;
            }
            if (k == n) return true;
        }
        return FailList(line, n, what, kind);
    }
    bool Floats(float* out, int n, const char* what) { return Values(out, n, what, "numbers"); }
    bool Vector(Vector3& v, const char* what) {
        float f[3];
        if (!Floats(f, 3, what)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    bool Bytes(uint8_t* out, int n, const char* what) { return Values(out, n, what, "values from 0 to 255"); }
    // Gives the next number, one above the last taken from that counter; once a counter reaches
    // the largest int32_t, further picks are refused.
    bool Pick(int32_t& counter, int32_t& name) {
        if (counter == std::numeric_limits<int32_t>::max())
            return Fail(lines_.Line(), "the model holds more items than can be numbered");
        name = ++counter;
        return true;
    }

    // Records about to be made: refused when they and those made so far
    // would need more memory than there is.
    bool Take(const StagedCounts& records) {
        need_ += StagedModelBytes(records);
        if (need_ <= memoryRoom_) return true;
        return Fail(0, MemoryShortfall(need_, memoryRoom_, true));
    }

    // The count items of a list, each read by read: into the list, made
    // that long, or, counting, into one item that stands for each in turn.
    template <class T, class Read>
    bool Items(std::vector<T>& list, int32_t count, Read&& read) {
        // Counting keeps no list: one scratch item is read count times, so memory does not grow
        // with the file.
        if (count_) {
            T item{};
            for (int32_t k = 0; k < count; ++k)
                if (!read(item)) return false;
            return true;
        }
        // Loading makes the list count items long first, then reads each in place.
        list.resize(static_cast<size_t>(count));
        for (T& item : list)
            if (!read(item)) return false;
        return true;
    }

    bool ReadMesh(Mesh& mesh, std::string& name);
    bool ReadFace(Face& face);
    bool ReadTexture(Texture& texture, int32_t& nameLine);
    bool ReadEntries(std::vector<TintEntry>& entries, const char* what);

    PickCounters counters_;
    uint64_t memoryRoom_;
    uint64_t need_ = 0;
    // Non-null only from the two counting constructors; its presence selects counting throughout.
    ProjectFileCount* count_ = nullptr;  // counting
    // Told each texture file name as it is read while counting.
    const TextureFileMet* named_ = nullptr;
    // While counting, collects per LOD and mesh the first texture names of the faces; which meshes
    // it counts as shown is ShownMeshTally's rule.
    ShownMeshTally shown_;
};

// The face takes one pick number, then each corner one, in that order: with the Face and Vertex
// counters at 10 and 40, the face gets 11 and its four corners 41 to 44.
bool Parser::ReadFace(Face& face) {
    if (!Skip("a FACE line")) return false;
    if (!Pick(counters_.Face, face.PickName)) return false;
    face.Selected = 0;
    for (FaceVertex& v : face.Vertices) {
        if (!Pick(counters_.Vertex, v.PickName)) return false;
        v.Selected = 0;
        if (!Vector(v.Position, "the corner position")) return false;
    }
    for (FaceVertex& v : face.Vertices) {
        float uv[2]{};
        if (!Floats(uv, 2, "the texture coordinates")) return false;
        v.U = uv[0];
        v.V = uv[1];
    }
    for (FaceVertex& v : face.Vertices)
        if (!Vector(v.Normal, "the corner normal")) return false;
    if (!Vector(face.Normal, "the face normal")) return false;
    if (!Vector(face.SoftwareVector1, "the first software vector")) return false;
    if (!Vector(face.SoftwareVector2, "the second software vector")) return false;
    int64_t longNames = 0;
    for (std::string& name : face.TextureNames) {
        std::string_view line;
        if (!Line(line, "a texture name")) return false;
        name.assign(line);
        // Only names longer than kNameHeldInString are charged to Take, as LongNames.
        longNames += name.size() > kNameHeldInString;
    }
    return longNames == 0 || Take({.LongNames = longNames});
}

bool Parser::ReadMesh(Mesh& mesh, std::string& name) {
    std::string_view line;
    if (!Line(line, "a mesh name")) return false;
    name.assign(line);
    mesh.Visible = 1;
    int32_t lodCount = 0, hardpointCount = 0, engineGlowCount = 0;
    if (!Count(lodCount, "the LOD count", kBytesPerLOD)) return false;
    // Only 1 or 2 LODs are accepted; the message names the count line just read.
    if (lodCount < 1 || lodCount > 2)
        return Fail(lines_.Line(), "the LOD count " + FormatValue(lodCount) + " is not 1 or 2");
    if (!Count(hardpointCount, "the hardpoint count", kBytesPerHardpoint)) return false;
    if (!Count(engineGlowCount, "the engine-glow count", kBytesPerEngineGlow)) return false;
    // Room for the hardpoints and engine glows is taken at their record sizes before any of their
    // lines are read; int64_t keeps the products from overflowing.
    if (!Take({.OtherBytes = int64_t{hardpointCount} * int64_t{sizeof(Hardpoint)} +
                             int64_t{engineGlowCount} * int64_t{sizeof(EngineGlow)}}))
        return false;
    if (!Number(mesh.MeshType, "the mesh type", "a whole number")) return false;
    if (!Number(mesh.ExplosionType, "the explosion type", "a whole number")) return false;
    if (!Vector(mesh.HitzoneSpan, "the hitzone span")) return false;
    if (!Vector(mesh.HitzoneCenter, "the hitzone centre")) return false;
    if (!Vector(mesh.HitzoneMin, "the hitzone minimum")) return false;
    if (!Vector(mesh.HitzoneMax, "the hitzone maximum")) return false;
    if (!Number(mesh.TargetId, "the target id", "a whole number")) return false;
    if (!Vector(mesh.TargetPoint, "the target point")) return false;
    if (!Vector(mesh.Pivot, "the pivot")) return false;
    if (!Vector(mesh.RotationAxis, "the rotation axis")) return false;
    if (!Vector(mesh.TranslationAxis, "the translation axis")) return false;
    if (!Vector(mesh.ScaleAxis, "the scale axis")) return false;

    // While counting, the same scratch mesh has its LODs resized for each mesh; their faces are
    // never kept.
    mesh.LODs.resize(static_cast<size_t>(lodCount));
    for (MeshLOD& lod : mesh.LODs) {
        if (!Skip("a LOD line")) return false;
        if (!Pick(counters_.LOD, lod.PickName)) return false;
        lod.Selected = 0;
        int32_t faceCount = 0;
        if (!Count(faceCount, "the face count", kBytesPerFace)) return false;
        // The faces are charged before any is read, so a face count beyond the room fails before
        // its faces are read.
        if (!Take({.Faces = faceCount})) return false;
        if (!Number(lod.LODDistance, "the LOD distance", "a number")) return false;
        // Each LOD starts a new part of the tally; while counting, each face adds its first
        // texture name to it.
        shown_.StartLod();
        if (!Items(lod.Faces, faceCount, [this](Face& face) {
                if (!ReadFace(face)) return false;
                if (count_) shown_.AddFace(face.TextureNames[0]);
                return true;
            }))
            return false;
    }
    if (!Items(mesh.Hardpoints, hardpointCount, [this](Hardpoint& hp) {
            return Skip("an HP line") && Number(hp.HardpointType, "the hardpoint type", "a whole number") &&
                   Vector(hp.Position, "the hardpoint position");
        }))
        return false;
    return Items(mesh.EngineGlows, engineGlowCount, [this](EngineGlow& eg) {
        if (!Skip("an EG line")) return false;
        uint8_t c[4];
        if (!Bytes(c, 4, "the inner colour")) return false;
        eg.InnerColor = {c[0], c[1], c[2], c[3]};
        if (!Bytes(c, 4, "the outer colour")) return false;
        eg.OuterColor = {c[0], c[1], c[2], c[3]};
        if (!Vector(eg.Position, "the engine-glow position")) return false;
        float size[3];
        if (!Floats(size, 3, "the engine-glow size")) return false;
        eg.Width = size[0];
        eg.Height = size[1];
        eg.Length = size[2];
        if (!Vector(eg.Direction2, "the engine-glow direction")) return false;
        if (!Vector(eg.Direction3, "the engine-glow direction")) return false;
        return Vector(eg.Direction1, "the engine-glow direction");
    });
}

bool Parser::ReadEntries(std::vector<TintEntry>& entries, const char* what) {
    int32_t count = 0;
    if (!Count(count, what, kBytesPerEntry)) return false;
    return Items(entries, count, [this](TintEntry& e) {
        uint8_t rgb[3];
        if (!Bytes(rgb, 3, "the entry colour")) return false;
        e.Red = rgb[0];
        e.Green = rgb[1];
        e.Blue = rgb[2];
        return Number(e.Tolerance, "the tolerance", "a value from 0 to 255") &&
               Number(e.Level, "the level", "a value from 0 to 255");
    });
}

bool Parser::ReadTexture(Texture& texture, int32_t& nameLine) {
    std::string_view line;
    if (!Line(line, "a texture file name")) return false;
    nameLine = lines_.Line();
    if (!IsPlainFileName(line))
        return Fail(nameLine,
                    "the texture file name " + Quoted(line) + " is not a plain file name in the project folder");
    texture.FileName.assign(line);
    if (!ReadEntries(texture.TransparencyEntries, "the transparency count")) return false;
    return ReadEntries(texture.IlluminationEntries, "the illumination count");
}

bool Parser::Run(ProjectContent& content) {
    // content starts empty; on a failure it holds what was read up to there.
    content = ProjectContent{};
    // The version line is read but not compared here.
    if (!Skip("the version line")) return false;
    int32_t meshCount = 0, textureCount = 0;
    if (!Count(meshCount, "the mesh count", kBytesPerMesh)) return false;
    if (!Count(textureCount, "the texture count", kBytesPerTexture)) return false;
    // All meshes and textures are charged at once, before any is read.
    if (!Take({.Meshes = meshCount, .Textures = textureCount})) return false;
    // Counting: one mesh and one texture stand for all of them, each mesh's tally closing into
    // count_->Shown and each file name going to named_.
    if (count_) {
        // One mesh and one texture stand for each in turn.
        Mesh mesh;
        std::string name;
        for (int32_t m = 0; m < meshCount; ++m) {
            if (!ReadMesh(mesh, name)) return false;
            shown_.EndMesh(count_->Shown);
        }
        Texture texture;
        int32_t line = 0;
        for (int32_t t = 0; t < textureCount; ++t) {
            if (!ReadTexture(texture, line)) return false;
            (*named_)(texture.FileName);
        }
        // The count carries the bytes that a load of this file would take.
        count_->Need = need_;
        return true;
    }
    content.Meshes.resize(static_cast<size_t>(meshCount));
    content.MeshNames.resize(static_cast<size_t>(meshCount));
    for (int32_t m = 0; m < meshCount; ++m)
        if (!ReadMesh(content.Meshes[static_cast<size_t>(m)], content.MeshNames[static_cast<size_t>(m)])) return false;
    content.Textures.resize(static_cast<size_t>(textureCount));
    content.TextureLines.resize(static_cast<size_t>(textureCount));
    for (int32_t t = 0; t < textureCount; ++t)
        if (!ReadTexture(content.Textures[static_cast<size_t>(t)], content.TextureLines[static_cast<size_t>(t)]))
            return false;
    // The counters as the last pick left them, so that the next read can go on numbering from
    // here.
    content.Counters = counters_;
    return true;
}

}  // namespace

// text is cleared first, so a refused model leaves it empty; the returned message is the refusal,
// and is empty on success.
std::string FormatProjectFile(const State& state, std::string& text) {
    text.clear();
    if (std::string why = CheckStorable(state); !why.empty()) return why;
    std::string out;
    WriteProject(state, out, nullptr);
    text = std::move(out);
    return {};
}

// A std::bad_alloc thrown from the check or the write becomes WantOfMemory.
ProjectFileRefusal WriteProjectFile(const State& state, const std::string& folder, const std::string& name) {
    try {
        if (std::string why = CheckStorable(state); !why.empty()) return why;
        // What saves killed before their rename left in the folder.
        RemoveLeftoverTemporaries(folder);
        // The writer's pieces go to the write callback that WriteFileAtomically provides; piece is
        // only the buffer in which lines wait until they are handed.
        return WriteFileAtomically(folder, name, [&state](const WritePiece& write) {
            std::string piece;
            WriteProject(state, piece, &write);
        });
    } catch (const std::bad_alloc&) {
        // Words that need no memory: there may be none left to build any.
        return ProjectFileRefusal::WantOfMemory();
    }
}

// memoryNeed gets the bytes charged up to where the parse stopped, on failure too, so a refusal
// can say how much was needed.
ProjectFileError ParseProjectFile(std::string_view text, PickCounters start, ProjectContent& content,
                                  std::optional<uint64_t> memoryRoom, uint64_t* memoryNeed) {
    Parser parser(text, start, memoryRoom);
    parser.Run(content);
    if (memoryNeed) *memoryNeed = parser.Need();
    return parser.error;
}

// count is reset before reading, so it never keeps numbers from an earlier count.
ProjectFileError CountProjectFile(std::string_view text, PickCounters start, const TextureFileMet& named,
                                  ProjectFileCount& count) {
    count = ProjectFileCount{};
    ProjectContent unused;
    Parser parser(text, start, count, named);
    parser.Run(unused);
    return parser.error;
}

ProjectFileError CountProjectFile(LineBlocks& blocks, PickCounters start, const TextureFileMet& named,
                                  ProjectFileCount& count) {
    count = ProjectFileCount{};
    ProjectContent unused;
    Parser parser(blocks, start, count, named);
    parser.Run(unused);
    // A file that cannot be read on ends early: why is the message.
    if (blocks.Failed()) return {0, blocks.Error()};
    return parser.error;
}

// The first line as LineCursor gives it, or an empty view when the text has no line.
std::string_view FirstLine(std::string_view text) {
    project_lines::LineCursor lines(text);
    std::string_view line;
    return lines.Next(line) ? line : std::string_view();
}

std::string DescribeProjectError(const std::string& action, const std::string& path, const ProjectFileError& error) {
    std::string text = action + " " + QuotedPath(path);
    if (error.Line > 0) text += ": line " + FormatValue(error.Line);
    text += ": " + error.Reason;
    if (!text.empty() && text.back() != '.') text += ".";
    return text;
}

}  // namespace mirvak
