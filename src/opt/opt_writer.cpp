#include "opt/opt_writer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <unordered_map>

#include "model/bitmap_file.h"
#include "model/finite_values.h"
#include "model/heap_bytes.h"
#include "model/list_rows.h"
#include "model/staged_model.h"
#include "model/value_text.h"
#include "model/view_lists.h"
#include "opt/opt_geometry.h"
#include "opt/opt_texture.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "util/message_text.h"
#include "util/paths.h"

namespace mirvak {

namespace {

constexpr const char* kNotWritten = " The OPT file was not written.";
constexpr size_t kFacesNamed = 5;  // faces listed in a message

// A texture's bitmap, read once per write; its pixel levels are made from
// the picture as they are handed to the file.
struct LoadedTexture {
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t LevelTotal = 0;
    std::array<uint8_t, 1024> Palette{};  // as in the file, fourth bytes included
    std::shared_ptr<const Bitmap> Picture;
};

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The decoded bitmap's palette with the fourth byte of every entry as the
// file holds it: palettes that differ only there do not share a block.
std::array<uint8_t, 1024> PaletteAsStored(const Bitmap& bitmap, const std::vector<uint8_t>& file) {
    std::array<uint8_t, 1024> palette = bitmap.Palette;
    const size_t at = 14 + static_cast<size_t>(Get32(file, 14));
    const uint32_t used = Get32(file, 46);
    const size_t entries = used == 0 || used > 256 ? 256 : used;
    for (size_t i = 0; i < entries && at + 4 * i + 3 < file.size(); ++i) palette[4 * i + 3] = file[at + 4 * i + 3];
    return palette;
}

std::string MeshLabel(const State& state, size_t m) {
    return m < state.MeshNames.size() ? state.MeshNames[m] : "MESH " + FormatValue(static_cast<int32_t>(m + 1));
}

// "M:1 F:3", with the LOD for faces of a lower level of detail.
std::string FaceLabel(size_t mesh, size_t lod, size_t face) {
    std::string row = MakeListRow(RowKind::FaceRow, static_cast<int32_t>(mesh), static_cast<int32_t>(face));
    if (lod == 1)
        row += " (low LOD)";
    else if (lod > 1)
        row += " (LOD " + FormatValue(static_cast<int32_t>(lod + 1)) + ")";
    return row;
}

// A bound of LOD 0 moved by half a unit, in double precision, for the two
// box entries of the vertex list. Infinities and NaNs pass unchanged.
float BoxValue(float bound, double delta) {
    const double moved = static_cast<double>(bound) + delta;
    if (!std::isfinite(moved)) return static_cast<float>(moved);
    // A finite Single moved by 0.5 stays within the Single range.
    return CheckedSingle(moved).value_or(bound);
}

// Name -> index of the last texture with that file name.
using TextureIndex = std::unordered_map<std::string, int32_t>;

TextureIndex IndexTextures(const State& state) {
    TextureIndex byName;
    for (int32_t t = 0; t < state.TextureCount(); ++t) byName[state.Textures[static_cast<size_t>(t)].FileName] = t;
    return byName;
}

bool SlotsOneToThreeBlank(const std::array<std::string, 4>& names) {
    return names[1] == kBlankTexture && names[2] == kBlankTexture && names[3] == kBlankTexture;
}

// ---- What a write takes -------------------------------------------------------
//
// A write holds the pictures of the textures it writes from their reading to
// its end, and for one mesh at a time its scratch: the corner lists
// (BuildCornerLists), the texture groups of one LOD (CollectTextureGroups)
// and the mesh's own bytes, handed to the file once the mesh is built (a
// texture's pixel levels are made from its picture as they are handed on,
// a run at a time). It walks the meshes twice: once counting their bytes
// (where each starts, which the header names first, and the file's size),
// once writing them. Each figure is an upper bound of what its part takes
// from the allocator, its blocks' headers and rounding included.
//
// Measured in the running editor (bench/gui/bench_command_memory.cpp, the
// exports' cases: the process's peak over what it held, its free memory
// given back first, some 15 MB of it the windows' repaint and the first
// frame that any command of nothing takes, which the reserve holds), on the
// generated model (50 meshes, 100 bitmaps of 256 x 256): XWA at 10,000
// faces peaked at 22.9 MB for a need of 10.3 MB, at 100,000 at 23.0 for
// 12.5, at 300,000 at 28.7 for 17.4; XvT at 100,000 at 25.0, at 300,000 at
// 29.0, for the same needs; with ten bitmaps of 8 x 8, 15.1, 17.0 and 20.3
// MB for 0.7, 2.9 and 7.7; 300,000 faces in one mesh 252 MB for 365 (its
// corner lists, some 840 bytes a face). Built whole in memory before, the
// same exports took 52, 97 and 181 MB, and 330 MB in one mesh.

// The scratch of a mesh, its corner lists and the texture groups of its
// LODs, is counted by the figures beside those lists (opt/opt_geometry.h).

// A face's face data in the file: four blocks of four indices (64 bytes),
// its normal (12) and its software vectors (24).
constexpr int64_t kFaceDataBytes = 100;
// A mesh's bytes in the file, held until the mesh is handed on: per corner
// at most an entry of each list (12 + 8 + 12), per face its face data, per
// LOD 4 bytes more, per texture group its two children's entries, its
// texture child (a switch of four references at most, 172) and its face
// data's header (28); beside those the mesh's nodes, per hardpoint and per
// engine glow.
constexpr uint64_t kOptBytesPerCorner = 32;
constexpr uint64_t kOptBytesPerFace = kFaceDataBytes;
constexpr uint64_t kOptBytesPerLod = 4;
constexpr uint64_t kOptBytesPerGroup = 8 + 172 + 28;
constexpr uint64_t kOptBytesPerMesh = 1024;
constexpr uint64_t kOptBytesPerHardpoint = 4 + 24 + 16;
constexpr uint64_t kOptBytesPerGlow = 4 + 24 + 72;
// Per texture written: its node's header and name, its palette block with
// the filler before it (8192 + 4096), in the bytes of the mesh that uses it
// first, with the records of its holes (its levels, its opacity).
constexpr uint64_t kScratchPerTextureWritten = uint64_t{16} << 10;
// Per texture of the model: its entry in the index by names, its write
// state and its place in the list of those loaded.
constexpr uint64_t kScratchPerTexture = 160;
// Beside them: the run of pixel levels made at a time, and the write's own
// records.
constexpr uint64_t kScratchFixed = kLevelRunBytes + (uint64_t{64} << 10);
// What the write holds of a texture: its picture (the pixels, at most the
// bytes its file declares, beside the palette) and what is kept of it.
constexpr uint64_t kTextureBesidePixels = uint64_t{4} << 10;
// Per mesh of the model, the two numbers the layout keeps of it.
constexpr uint64_t kLayoutBytesPerMesh = 2 * sizeof(int64_t);

// What one LOD's texture groups make, counted as the faces are checked.
struct LodCount {
    uint64_t Faces = 0;
    uint64_t Groups = 0;       // at most: the textures of the faces of slots 1 to 3 "BLANK", and each other face
    uint64_t LongestName = 0;  // of the texture names its faces hold
};

// The scratch of one mesh beside the bytes it holds: its corner lists, and
// the texture groups of its LOD that make the most.
uint64_t MeshScratchBytes(const Mesh& mesh, const std::vector<LodCount>& lods) {
    uint64_t faces = 0, corners = 0, groups = 0;
    for (const MeshLOD& lod : mesh.LODs) {
        faces += lod.Faces.size();
        for (const Face& face : lod.Faces) corners += static_cast<uint64_t>(face.CornerCount());
    }
    for (const LodCount& lod : lods) {
        const uint64_t name = NameBytesApart(static_cast<size_t>(lod.LongestName));
        const uint64_t key = NameBytesApart(static_cast<size_t>(TextureGroupKeyLength(lod.LongestName)));
        groups = std::max(groups, lod.Groups * (kTextureGroupBytes + kTextureGroupNames * name + key));
    }
    return kCornerPlacesPerFace * faces * kCornerListBytesPerPlace + corners * kCornerListBytesPerCorner +
           faces * (kCornerListBytesPerFace + kTextureGroupBytesPerFace) + groups;
}

// The bytes a mesh holds in the buffer before it is handed on, but for the
// nodes of the textures it writes first.
uint64_t MeshHeldBytes(const Mesh& mesh, const std::vector<LodCount>& lods) {
    uint64_t bytes = kOptBytesPerMesh + static_cast<uint64_t>(mesh.HardpointCount()) * kOptBytesPerHardpoint +
                     static_cast<uint64_t>(mesh.EngineGlowCount()) * kOptBytesPerGlow;
    for (const MeshLOD& lod : mesh.LODs)
        for (const Face& face : lod.Faces)
            bytes += static_cast<uint64_t>(face.CornerCount()) * kOptBytesPerCorner + kOptBytesPerFace;
    for (const LodCount& lod : lods) bytes += kOptBytesPerLod + lod.Groups * kOptBytesPerGroup;
    return bytes;
}

// What a write takes, counted as it is prepared: the most while the
// textures' bitmaps are read, and beside the pictures held then, the most
// one mesh takes.
struct WriteCount {
    uint64_t Meshes = 0;   // the mesh that takes the most: its scratch and its bytes
    uint64_t Fixed = 0;    // per texture, written or not, and beside everything
    uint64_t Held = 0;     // the pictures read so far
    uint64_t Reading = 0;  // the most while a bitmap is read and decoded

    uint64_t Need() const { return WithAllocatorShare(std::max(Reading, Held + Meshes) + Fixed); }

    // A bitmap whose file declares `declared` bytes: its bytes read, then
    // its picture, made while they are held.
    void Add(uint64_t declared) {
        const uint64_t picture = HeapBytes(declared) + kTextureBesidePixels;
        Reading = std::max(Reading, Held + HeapBytes(declared) + picture);
        Held += picture;
        Fixed += kScratchPerTextureWritten;
    }
};

// What a write needs before it starts: every check that could refuse the
// file, the bitmaps of the textures it writes, and the count of what it
// takes (Need).
struct Preparation {
    std::string Error;
    std::vector<std::unique_ptr<LoadedTexture>> Loaded;  // by texture index; null when not written
    uint64_t Need = 0;
};

// Counts what the write takes as it goes, and refuses it once that is more
// than room (nullopt: nothing is refused), with the whole need named: the
// bitmaps left are then counted by their headers alone, none of them kept.
Preparation Prepare(const State& state, const TextureIndex& byName, std::optional<uint64_t> room) {
    Preparation prep;
    const auto fail = [&prep](std::string message) {
        prep.Error = std::move(message) + kNotWritten;
        return std::move(prep);
    };
    if (std::string why = NonFiniteValueMessage(state, "an OPT file"); !why.empty()) return fail(std::move(why));

    WriteCount count;
    count.Fixed = kScratchFixed + state.Textures.size() * kScratchPerTexture;
    for (const Texture& texture : state.Textures) count.Fixed += NameBytesApart(texture.FileName.size());
    // Where each mesh starts, and its bytes held (OptLayout).
    count.Fixed += HeapBytes(state.Meshes.size() * kLayoutBytesPerMesh);

    // Which textures the faces name, resolved as the texture children are:
    // slot 0 must name a texture; a later slot that names none repeats the
    // slot before it. With them, what each LOD's texture groups make.
    std::vector<char> used(state.Textures.size(), 0);
    std::vector<int64_t> seenIn(state.Textures.size(), -1);  // the last LOD counted whose faces name it in slot 0
    int64_t lodSerial = 0;
    std::vector<LodCount> lods;
    uint64_t meshScratch = 0, meshHeld = 0;
    std::string missing;
    std::vector<std::string> missingFaces;
    size_t missingCount = 0;
    int64_t faceTotal = 0;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        const Mesh& mesh = state.Meshes[m];
        if (mesh.LODs.empty()) return fail("The mesh \"" + MeshLabel(state, m) + "\" has no level of detail.");
        lods.assign(mesh.LODs.size(), LodCount{});
        for (size_t l = 0; l < mesh.LODs.size(); ++l) {
            const auto& faces = mesh.LODs[l].Faces;
            LodCount& lod = lods[l];
            lod.Faces = faces.size();
            ++lodSerial;
            faceTotal += static_cast<int64_t>(faces.size());
            for (size_t f = 0; f < faces.size(); ++f) {
                const auto& names = faces[f].TextureNames;
                for (const std::string& name : names) lod.LongestName = std::max<uint64_t>(lod.LongestName, name.size());
                const auto base = byName.find(names[0]);
                if (base == byName.end()) {
                    if (missing.empty()) missing = names[0];
                    if (names[0] == missing) {
                        ++missingCount;
                        if (missingFaces.size() < kFacesNamed) missingFaces.push_back(FaceLabel(m, l, f));
                    }
                    continue;
                }
                used[static_cast<size_t>(base->second)] = 1;
                if (SlotsOneToThreeBlank(names)) {
                    int64_t& seen = seenIn[static_cast<size_t>(base->second)];
                    if (seen != lodSerial) ++lod.Groups;
                    seen = lodSerial;
                    continue;
                }
                ++lod.Groups;
                for (int k = 1; k < 4; ++k) {
                    const auto slot = byName.find(names[static_cast<size_t>(k)]);
                    if (slot != byName.end()) used[static_cast<size_t>(slot->second)] = 1;
                }
            }
        }
        meshScratch = std::max(meshScratch, MeshScratchBytes(mesh, lods));
        meshHeld = std::max(meshHeld, MeshHeldBytes(mesh, lods));
    }
    if (!missingFaces.empty()) {
        std::string faces;
        for (const std::string& face : missingFaces) faces += (faces.empty() ? "" : ", ") + face;
        if (missingCount > missingFaces.size()) faces += ", ...";
        return fail("No texture of the project has the file name \"" + missing +
                    "\", which these faces use as their base texture: " + faces + ".");
    }
    // Each face takes its face data: a bound below which the file certainly
    // stays, so that every count written fits its int32 field.
    if (faceTotal * kFaceDataBytes > OptBuffer::kMaxSize) return fail("The OPT file would be larger than 2 GB.");
    // The buffer keeps the room the mesh of the most bytes took.
    count.Meshes = meshScratch + HeapBytes(meshHeld);
    seenIn = std::vector<int64_t>();
    lods = std::vector<LodCount>();

    bool over = room && count.Need() > *room;
    prep.Loaded.resize(state.Textures.size());
    int64_t textureBytes = 0;
    for (size_t t = 0; t < used.size(); ++t) {
        if (!used[t]) continue;
        const Texture& texture = state.Textures[t];
        const std::string quoted = "\"" + texture.FileName + "\"";
        if (t > static_cast<size_t>(kMaxOptTextureIndex))
            return fail("The texture " + quoted + " is texture " + TextureLabel(static_cast<int32_t>(t)) +
                        "; an OPT file names its textures TEX00000 to TEX99999 only.");
        if (!IsPlainFileName(texture.FileName))
            return fail("The texture " + quoted + " does not name a file in the project folder.");

        // One read of the file: what its header declares is counted before
        // the rest of it is read, and read only when the write has room for
        // it; past the room, the header alone.
        std::string reason;
        const auto file = ReadFileAsDeclared(
            InFolder(state.ProjectFolder, texture.FileName), kBitmapHeaderSize,
            [&](const std::vector<uint8_t>& head) -> uint64_t {
                const uint64_t declared = DeclaredBitmapLength(head);
                count.Add(declared);
                over = over || (room && count.Need() > *room);
                return over ? head.size() : declared;
            },
            &reason);
        if (over) {
            prep.Loaded = std::vector<std::unique_ptr<LoadedTexture>>();
            continue;
        }
        BitmapResult decoded;
        if (file) decoded = DecodeTextureBitmap(*file);
        if (!file || !decoded.bitmap)
            return fail("The bitmap of the texture " + quoted + " cannot be read: " + (file ? decoded.error : reason) +
                        ".");
        const Bitmap& bitmap = *decoded.bitmap;
        if (!IsPowerOfTwo(bitmap.Width) || !IsPowerOfTwo(bitmap.Height))
            return fail("The texture " + quoted + " is " + FormatValue(bitmap.Width) + " x " +
                        FormatValue(bitmap.Height) +
                        " pixels; a texture in an OPT file needs a width and a height that are powers of two.");
        const auto total = CheckedLong(static_cast<double>(LevelTotal(bitmap.Width, bitmap.Height)));
        textureBytes += total.value_or(0) * 2 + kXvtPaletteFiller + 2 * kPaletteBlockWords;
        if (!total || faceTotal * kFaceDataBytes + textureBytes > OptBuffer::kMaxSize)
            return fail("The OPT file would be larger than 2 GB.");

        auto loaded = std::make_unique<LoadedTexture>();
        loaded->Width = bitmap.Width;
        loaded->Height = bitmap.Height;
        loaded->LevelTotal = *total;
        loaded->Palette = PaletteAsStored(bitmap, *file);
        loaded->Picture = std::move(decoded.bitmap);
        prep.Loaded[t] = std::move(loaded);
    }
    prep.Need = count.Need();
    if (over) return fail(SentenceStart(MemoryShortfall(prep.Need, room, false)) + ".");
    return prep;
}

// Where each mesh starts and what it holds, found by a walk that counts.
struct OptLayout {
    std::vector<int64_t> MeshStart;  // per mesh, and last the file's size
    std::vector<int64_t> MeshHeld;   // per mesh: its bytes but the holes
};

// Hands on the bytes of the file, in order. False once the file refused a
// piece: the write stops there.
using OptBytesOut = std::function<bool(const uint8_t* data, size_t n)>;

// One walk over the model appending every node in file order: one that
// counts (Layout) or one that writes what that counted (Write); each of its
// own OptWriter.
class OptWriter {
public:
    OptWriter(const State& state, OptGame game, const OptWriteHooks& hooks, const TextureIndex& byName,
              const std::vector<std::unique_ptr<LoadedTexture>>& loaded)
        : state_(state),
          game_(game),
          hooks_(hooks),
          byName_(byName),
          loaded_(loaded),
          random_(hooks.NextRandom ? hooks.NextRandom : ProgramRandom),
          writeStates_(state.Textures.size(), "UNUSED") {}

    // Counts the file: where each mesh starts, what it holds and the file's
    // size. Draws no texture id and calls no hook. An empty string, or the
    // refusal of a file that would reach 2 GB.
    std::string Layout(OptLayout& layout) {
        counting_ = true;
        out_ = OptBuffer::Counting();
        layout.MeshStart.reserve(static_cast<size_t>(state_.MeshCount()) + 1);
        layout.MeshHeld.reserve(static_cast<size_t>(state_.MeshCount()));
        WriteHeader({});
        for (int32_t m = 0; m < state_.MeshCount(); ++m) {
            layout.MeshStart.push_back(out_.Size());
            const int64_t holes = holeBytes_;
            WriteMesh(m);
            if (out_.TooLarge()) return std::string("The OPT file would be larger than 2 GB.") + kNotWritten;
            layout.MeshHeld.push_back(out_.Size() - layout.MeshStart.back() - (holeBytes_ - holes));
        }
        layout.MeshStart.push_back(out_.Size());
        return {};
    }

    // Writes the file as layout counted it, handing its bytes to out a mesh
    // at a time; the write states of the textures it wrote. Once out refuses
    // a piece nothing more is built or handed on, and no hook is called
    // again (the refused mesh's AfterMesh neither).
    std::vector<std::string> Write(const OptLayout& layout, const OptBytesOut& out) {
        out_ = OptBuffer();
        out_.Reserve(static_cast<size_t>(kOptHeaderSize) + 4 * static_cast<size_t>(state_.MeshCount()));
        WriteHeader(layout.MeshStart);
        HandOn(out);
        for (int32_t m = 0; m < state_.MeshCount() && !refused_; ++m) {
            if (hooks_.BeforeMesh) hooks_.BeforeMesh(m);
            out_.Reserve(static_cast<size_t>(layout.MeshHeld[static_cast<size_t>(m)]));
            WriteMesh(m);
            HandOn(out);
            if (!refused_ && hooks_.AfterMesh) hooks_.AfterMesh(m);
        }
        return std::move(writeStates_);
    }

private:
    bool Xwa() const { return game_ == OptGame::XWA; }

    // ---- Container ----------------------------------------------------------

    // The mesh table names where each mesh starts (zeros while counting);
    // the length is the file's size less 8.
    void WriteHeader(const std::vector<int64_t>& meshStart) {
        out_.Int32(Xwa() ? kOptVersionXWA : kOptVersionXvT);
        out_.Int32(meshStart.empty() ? 0 : static_cast<int32_t>(meshStart.back() - 8));
        out_.Int32(OptBuffer::PointerAt(8));
        out_.Byte(2);
        out_.Byte(0);
        out_.Int32(state_.MeshCount());
        out_.Int32(OptBuffer::PointerAt(kOptHeaderSize));
        if (meshStart.empty()) {
            out_.Zeros32(state_.MeshCount());
            return;
        }
        for (int32_t m = 0; m < state_.MeshCount(); ++m) out_.Int32(OptBuffer::PointerAt(meshStart[static_cast<size_t>(m)]));
    }

    // Hands on what the buffer holds, each hole made from its texture's
    // picture as it goes; after a piece out refused, the rest is dropped
    // unmade.
    void HandOn(const OptBytesOut& out) {
        const LevelRunOut bytes = [&](const uint8_t* data, size_t n) {
            if (!refused_) refused_ = !out(data, n);
        };
        out_.Drain(bytes, [&](size_t k) {
            if (refused_) return;
            const PendingHole& hole = holes_[k];
            const LoadedTexture& image = *loaded_[static_cast<size_t>(hole.Texture)];
            PixelLevelsInRuns(image.Picture->Pixels, image.Width, image.Height, hole.Opacity ? &hole.Table : nullptr,
                              runs_, bytes);
        });
        holes_.clear();
    }

    // The pixel levels of texture t, or their opacity through table, left to
    // HandOn.
    void LevelsHole(int32_t t, const std::array<uint8_t, 256>* table) {
        const LoadedTexture& image = *loaded_[static_cast<size_t>(t)];
        out_.Hole(image.LevelTotal);
        holeBytes_ += image.LevelTotal;
        if (counting_) return;
        PendingHole& hole = holes_.emplace_back();
        hole.Texture = t;
        hole.Opacity = table != nullptr;
        if (table) hole.Table = *table;
    }

    // A node whose child table follows its header: returns the table's offset.
    int64_t GroupHeader(int32_t childCount) {
        const int32_t self = out_.Pointer();
        out_.NodeHeader(0, GroupNode, childCount, self + kNodeHeaderSize, 1, 0);
        const int64_t table = out_.Size();
        out_.Zeros32(childCount);
        return table;
    }

    // A leaf whose data follows its header.
    void LeafHeader(int32_t type, int32_t dataCount) {
        const int32_t self = out_.Pointer();
        out_.NodeHeader(0, type, 0, 0, dataCount, self + kNodeHeaderSize);
    }

    void WriteMesh(int32_t m) {
        const Mesh& mesh = state_.Meshes[static_cast<size_t>(m)];
        const MeshCornerLists lists = BuildCornerLists(mesh);
        const int32_t hardpoints = mesh.HardpointCount();
        const int32_t glows = Xwa() ? mesh.EngineGlowCount() : 0;
        const int64_t table = GroupHeader(Xwa() ? hardpoints + glows + 6 : hardpoints + 3);
        int32_t k = 0;
        const auto nextChild = [&] { out_.LinkChild(table, k++); };

        if (Xwa()) {
            nextChild();
            WriteVertexList(mesh, lists);
            nextChild();
            WriteTexCoordList(lists);
            nextChild();
            WriteNormalList(lists);
            nextChild();
            WriteDescriptor(mesh);
            for (const EngineGlow& glow : mesh.EngineGlows) {
                nextChild();
                WriteEngineGlow(glow);
            }
            nextChild();
            WriteTransform(mesh);
            nextChild();
            WriteGeometryGroupXwa(mesh, lists);
        } else {
            nextChild();
            WriteDescriptor(mesh);
            nextChild();
            WriteTransform(mesh);
            nextChild();
            WriteGeometryGroupXvt(mesh, lists);
        }
        for (const Hardpoint& hardpoint : mesh.Hardpoints) {
            nextChild();
            WriteHardpoint(hardpoint);
        }
    }

    // XvT: the three lists and the LODGroupNode are its children.
    void WriteGeometryGroupXvt(const Mesh& mesh, const MeshCornerLists& lists) {
        const int64_t table = GroupHeader(4);
        out_.LinkChild(table, 0);
        WriteVertexList(mesh, lists);
        out_.LinkChild(table, 1);
        WriteTexCoordList(lists);
        out_.LinkChild(table, 2);
        WriteNormalList(lists);
        out_.LinkChild(table, 3);
        WriteLODGroup(mesh, lists);
    }

    // XWA: the lists stand under the mesh; the table holds 0, 0, 0 and the
    // LODGroupNode that follows right behind it.
    void WriteGeometryGroupXwa(const Mesh& mesh, const MeshCornerLists& lists) {
        const int32_t self = out_.Pointer();
        out_.NodeHeader(0, GroupNode, 4, self + kNodeHeaderSize, 1, 0);
        out_.Int32(0);
        out_.Int32(0);
        out_.Int32(0);
        out_.Int32(out_.Pointer() + 4);
        WriteLODGroup(mesh, lists);
    }

    // ---- Geometry lists and LOD group ----------------------------------------

    void WriteVertexList(const Mesh& mesh, const MeshCornerLists& lists) {
        LeafHeader(VertexListNode, lists.Vertices.Count() + 2);
        for (const auto& v : lists.Vertices.Entries())
            for (float c : v) out_.Float(c);
        const MeshLOD& lod0 = mesh.LODs[0];
        out_.Float(BoxValue(lod0.BoundsMin.X, -0.5));
        out_.Float(BoxValue(lod0.BoundsMin.Y, -0.5));
        out_.Float(BoxValue(lod0.BoundsMin.Z, -0.5));
        out_.Float(BoxValue(lod0.BoundsMax.X, 0.5));
        out_.Float(BoxValue(lod0.BoundsMax.Y, 0.5));
        out_.Float(BoxValue(lod0.BoundsMax.Z, 0.5));
    }

    void WriteTexCoordList(const MeshCornerLists& lists) {
        LeafHeader(TexCoordListNode, lists.TexCoords.Count());
        for (const auto& uv : lists.TexCoords.Entries())
            for (float c : uv) out_.Float(c);
    }

    void WriteNormalList(const MeshCornerLists& lists) {
        LeafHeader(VertexNormalListNode, lists.Normals.Count());
        for (const auto& n : lists.Normals.Entries())
            for (float c : n) out_.Float(c);
    }

    void WriteLODGroup(const Mesh& mesh, const MeshCornerLists& lists) {
        const int32_t lodCount = mesh.LODCount();
        const int32_t self = out_.Pointer();
        out_.NodeHeader(0, LODGroupNode, lodCount, self + kNodeHeaderSize, lodCount,
                        self + kNodeHeaderSize + 4 * lodCount);
        const int64_t table = out_.Size();
        out_.Zeros32(lodCount);
        for (const MeshLOD& lod : mesh.LODs) out_.Float(OptDistance(lod.LODDistance));
        for (int32_t l = 0; l < lodCount; ++l) {
            out_.LinkChild(table, l);
            WriteLODFaceGroup(mesh.LODs[static_cast<size_t>(l)], lists.Faces[static_cast<size_t>(l)]);
        }
    }

    // ---- Face data ------------------------------------------------------------

    void WriteLODFaceGroup(const MeshLOD& lod, const std::vector<MeshCornerLists::FaceCorners>& corners) {
        const std::vector<TextureGroup> groups = CollectTextureGroups(lod);
        const int64_t table = GroupHeader(2 * static_cast<int32_t>(groups.size()));
        for (size_t g = 0; g < groups.size(); ++g) {
            out_.LinkChild(table, static_cast<int32_t>(2 * g));
            WriteTextureChild(groups[g].Names);
            out_.LinkChild(table, static_cast<int32_t>(2 * g + 1));
            WriteFaceData(lod, corners, groups[g]);
        }
    }

    void WriteFaceData(const MeshLOD& lod, const std::vector<MeshCornerLists::FaceCorners>& corners,
                       const TextureGroup& group) {
        int32_t edgeCount = 0;
        for (int32_t f : group.Faces) edgeCount += corners[static_cast<size_t>(f)].Count;
        LeafHeader(FaceDataNode, static_cast<int32_t>(group.Faces.size()));
        out_.Int32(edgeCount);

        // Per face four blocks of four indices: vertex, edge, texture
        // coordinate, normal; a triangle ends each block with -1.
        const auto block = [this](const std::array<int32_t, 4>& indices, int32_t count) {
            for (int32_t c = 0; c < 4; ++c) out_.Int32(c < count ? indices[static_cast<size_t>(c)] : -1);
        };
        int32_t edge = 0;
        for (int32_t f : group.Faces) {
            const MeshCornerLists::FaceCorners& fc = corners[static_cast<size_t>(f)];
            block(fc.Vertex, fc.Count);
            std::array<int32_t, 4> edges{};
            for (int32_t c = 0; c < fc.Count; ++c) edges[static_cast<size_t>(c)] = edge++;
            block(edges, fc.Count);
            block(fc.TexCoord, fc.Count);
            block(fc.Normal, fc.Count);
        }
        for (int32_t f : group.Faces) out_.Vector(lod.Faces[static_cast<size_t>(f)].Normal);
        for (int32_t f : group.Faces) {
            out_.Vector(lod.Faces[static_cast<size_t>(f)].SoftwareVector1);
            out_.Vector(lod.Faces[static_cast<size_t>(f)].SoftwareVector2);
        }
    }

    // ---- Mesh records ---------------------------------------------------------

    void WriteDescriptor(const Mesh& mesh) {
        LeafHeader(MeshDescriptorNode, 1);
        out_.Int32(mesh.MeshType);
        out_.Int32(mesh.ExplosionType);
        out_.Vector(mesh.HitzoneSpan);
        out_.Vector(mesh.HitzoneCenter);
        out_.Vector(mesh.HitzoneMin);
        out_.Vector(mesh.HitzoneMax);
        out_.Int32(mesh.TargetId);
        out_.Vector(mesh.TargetPoint);
    }

    void WriteTransform(const Mesh& mesh) {
        LeafHeader(TransformNode, 1);
        out_.Vector(mesh.Pivot);
        out_.Vector(mesh.RotationAxis);
        out_.Vector(mesh.TranslationAxis);
        out_.Vector(mesh.ScaleAxis);
    }

    void WriteHardpoint(const Hardpoint& hardpoint) {
        LeafHeader(HardpointNode, 1);
        out_.Int32(hardpoint.HardpointType);
        out_.Vector(hardpoint.Position);
    }

    // Colours as blue, green, red, alpha; the directions in record order.
    void WriteEngineGlow(const EngineGlow& glow) {
        LeafHeader(EngineGlowNode, 1);
        out_.Int32(0);
        for (const RGBA& c : {glow.InnerColor, glow.OuterColor}) {
            out_.Byte(c.B);
            out_.Byte(c.G);
            out_.Byte(c.R);
            out_.Byte(c.A);
        }
        out_.Float(glow.Width);
        out_.Float(glow.Height);
        out_.Float(glow.Length);
        out_.Vector(glow.Position);
        out_.Vector(glow.Direction2);
        out_.Vector(glow.Direction3);
        out_.Vector(glow.Direction1);
    }

    // ---- Textures -------------------------------------------------------------

    // One texture entry for slot 0 when slots 1 to 3 are "BLANK", otherwise
    // a TextureSwitchNode with one entry per slot.
    void WriteTextureChild(const std::array<std::string, 4>& names) {
        if (SlotsOneToThreeBlank(names)) {
            WriteTextureEntry(names[0]);
            return;
        }
        const int32_t self = out_.Pointer();
        out_.NodeHeader(0, TextureSwitchNode, 4, self + kNodeHeaderSize, 1, 0);
        const int64_t table = out_.Size();
        out_.Zeros32(4);
        for (int32_t k = 0; k < 4; ++k) {
            out_.LinkChild(table, k);
            WriteTextureEntry(names[static_cast<size_t>(k)]);
        }
    }

    // A name that no texture has leaves the current texture as it was (slot 0
    // always names one: the write is refused otherwise). The texture's first
    // use writes it in full, every later use refers to it.
    void WriteTextureEntry(const std::string& name) {
        const auto found = byName_.find(name);
        if (found != byName_.end()) current_ = found->second;
        std::string& writeState = writeStates_[static_cast<size_t>(current_)];
        if (writeState == "USED") {
            WriteTextureReference(current_);
        } else {
            writeState = "USED";
            WriteTextureNode(current_);
        }
    }

    void WriteTextureName(int32_t t) {
        const std::string name = OptTextureName(t);
        out_.Bytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    }

    void WriteTextureReference(int32_t t) {
        LeafHeader(TextureReferenceNode, 1);
        WriteTextureName(t);
    }

    void WriteTextureNode(int32_t t) {
        const Texture& texture = state_.Textures[static_cast<size_t>(t)];
        const LoadedTexture& image = *loaded_[static_cast<size_t>(t)];
        const bool alpha = Xwa() && texture.TransparencyCount() > 0;
        const int32_t id = Xwa() && !counting_ ? XwaTextureId(random_) : 1;

        // Header, then the name at +24; XWA with transparency puts a one-entry
        // child table at +33 and the data at +37, otherwise the data is at +33.
        const int32_t self = out_.Pointer();
        const int32_t afterName = self + kNodeHeaderSize + kTextureNameSize;
        out_.NodeHeader(self + kNodeHeaderSize, TextureNode, alpha ? 1 : 0, alpha ? afterName : 0, id,
                        alpha ? afterName + 4 : afterName);
        WriteTextureName(t);
        int64_t alphaEntry = -1;
        if (alpha) {
            alphaEntry = out_.Size();
            out_.Int32(0);
        }

        const int64_t palettePointer = out_.Size();
        out_.Int32(0);  // set by the palette step
        out_.Int32(0);
        out_.Int32(image.Width * image.Height);
        out_.Int32(image.LevelTotal);
        out_.Int32(image.Width);
        out_.Int32(image.Height);
        LevelsHole(t, nullptr);

        PaletteStep(t, palettePointer);
        if (alpha) {
            out_.SetInt32(alphaEntry, out_.Pointer());
            WriteTextureAlpha(t, texture, image);
        }
    }

    // Points the texture at an earlier block with a byte-equal bitmap palette
    // (textures without illumination entries only) or appends its own block,
    // rewritten for the texture's illumination entries (such a block is
    // never shared).
    void PaletteStep(int32_t t, int64_t palettePointer) {
        const Texture& texture = state_.Textures[static_cast<size_t>(t)];
        const LoadedTexture& image = *loaded_[static_cast<size_t>(t)];
        if (texture.IlluminationCount() == 0) {
            for (const auto& [other, blockAt] : paletteTable_) {
                if (loaded_[static_cast<size_t>(other)]->Palette == image.Palette) {
                    out_.SetInt32(palettePointer, OptBuffer::PointerAt(blockAt));
                    return;
                }
            }
        }
        const int64_t blockAt = out_.Size();
        if (texture.IlluminationCount() == 0) paletteTable_.emplace_back(t, blockAt);
        out_.SetInt32(palettePointer, out_.Pointer());
        if (!Xwa()) out_.Fill(kXvtFillerByte, kXvtPaletteFiller);
        PaletteBlock block = MakePaletteBlock(image.Palette);
        if (texture.IlluminationCount() > 0) ApplyIllumination(block, texture.IlluminationEntries);
        for (uint16_t word : block) out_.Word(word);
    }

    // XWA: one opacity byte per pixel byte of all levels, from palette 8 of
    // the block in use as it stands before the illumination step: the block
    // of the texture's bitmap palette, which a block shared has too.
    void WriteTextureAlpha(int32_t t, const Texture& texture, const LoadedTexture& image) {
        const PaletteBlock block = MakePaletteBlock(image.Palette);
        std::array<uint16_t, kPaletteWords> colours{};
        for (int i = 0; i < kPaletteWords; ++i)
            colours[static_cast<size_t>(i)] = block[static_cast<size_t>(7 * kPaletteWords + i)];
        const std::array<uint8_t, 256> table = MakeAlphaTable(colours, texture.TransparencyEntries);
        LeafHeader(TextureAlphaNode, image.LevelTotal);
        LevelsHole(t, &table);
    }

    const State& state_;
    const OptGame game_;
    const OptWriteHooks& hooks_;
    const TextureIndex& byName_;
    const std::vector<std::unique_ptr<LoadedTexture>>& loaded_;

    // A hole of the buffer: the texture whose levels fill it, or their
    // opacity through Table.
    struct PendingHole {
        int32_t Texture = 0;
        bool Opacity = false;
        std::array<uint8_t, 256> Table{};
    };

    std::function<float()> random_;  // one generator for the whole write
    bool counting_ = false;          // Layout's walk
    bool refused_ = false;           // the file refused a piece: Write stops
    OptBuffer out_;
    std::vector<PendingHole> holes_;  // since the buffer was last handed on
    int64_t holeBytes_ = 0;
    std::vector<uint8_t> runs_;  // the run of levels made at a time
    std::vector<std::string> writeStates_;
    int32_t current_ = -1;                                   // the texture of the last name lookup that found one
    std::vector<std::pair<int32_t, int64_t>> paletteTable_;  // (texture, block offset), in write order
};

}  // namespace

std::string OptTextureName(int32_t textureIndex) {
    std::string name = TextureLabel(textureIndex);
    name.push_back('\0');
    return name;
}

OptBuildResult BuildOptFile(const State& state, OptGame game, const OptWriteHooks& hooks) {
    const TextureIndex byName = IndexTextures(state);
    const Preparation prep = Prepare(state, byName, std::nullopt);
    if (!prep.Error.empty()) return {prep.Error, {}, {}};
    OptLayout layout;
    if (std::string error = OptWriter(state, game, hooks, byName, prep.Loaded).Layout(layout); !error.empty())
        return {error, {}, {}};
    OptBuildResult result;
    result.Bytes.reserve(static_cast<size_t>(layout.MeshStart.back()));
    result.WriteStates =
        OptWriter(state, game, hooks, byName, prep.Loaded).Write(layout, [&](const uint8_t* data, size_t n) {
            result.Bytes.insert(result.Bytes.end(), data, data + n);
            return true;
        });
    return result;
}

std::string OptFilePath(const State& state, OptGame game) {
    return InFolder(state.ProjectFolder, OptFileName(state.ProjectFolderName(), game));
}

std::string ExportOpt(State& state, OptGame game, const OptWriteHooks& hooks) {
    if (state.ProjectFolder.empty()) return std::string("No project is open.") + kNotWritten;
    // The room, read once before anything is taken: the whole need is held
    // to it.
    const std::optional<uint64_t> room = AvailableMemory();
    std::vector<std::string> writeStates;
    try {
        const TextureIndex byName = IndexTextures(state);
        const Preparation prep = Prepare(state, byName, room);
        if (!prep.Error.empty()) return prep.Error;
        OptLayout layout;
        if (std::string error = OptWriter(state, game, hooks, byName, prep.Loaded).Layout(layout); !error.empty())
            return error;
        // Each mesh goes to the file once it is built; a piece the file
        // refused ends the write with the system's reason, building nothing
        // after it.
        const std::string error = WriteFileAtomically(
            state.ProjectFolder, OptFileName(state.ProjectFolderName(), game), [&](const WritePiece& write) {
                writeStates = OptWriter(state, game, hooks, byName, prep.Loaded)
                                  .Write(layout, [&](const uint8_t* data, size_t n) {
                                      return write(std::string_view(reinterpret_cast<const char*>(data), n));
                                  });
            });
        if (!error.empty()) return error + "." + kNotWritten;
    } catch (const std::bad_alloc&) {
        return std::string(kOptNoMemory) + kNotWritten;
    }
    for (size_t t = 0; t < state.Textures.size() && t < writeStates.size(); ++t)
        state.Textures[t].WriteState = writeStates[t];
    return {};
}

int32_t XwaTextureId(const std::function<float()>& nextRandom) {
    for (int draw = 0; draw < 1000; ++draw) {
        const float r = nextRandom();
        if (!(r >= 0.0f && r < 1.0f)) continue;
        const double id = std::floor(static_cast<double>(r) * 2147483647.0 + 1.0);
        const auto checked = CheckedLong(id);
        if (checked && *checked >= 2) return *checked;
    }
    return 2;  // a generator stuck at 0
}

float ProgramRandom() { return static_cast<float>(static_cast<uint32_t>(std::rand()) & 0xFFFFFFu) / 16777216.0f; }

}  // namespace mirvak
