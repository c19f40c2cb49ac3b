#include "tools/mesh_import.h"

#include <algorithm>
#include <climits>
#include <new>

#include "model/heap_bytes.h"
#include "model/value_text.h"
#include "tools/calculators.h"
#include "tools/default_texture.h"
#include "tools/dxf_reader.h"
#include "tools/obj_reader.h"
#include "util/file_io.h"
#include "util/line_blocks.h"
#include "util/memory_room.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

bool NextName(int32_t& counter, int32_t* name) {
    if (counter == INT32_MAX) return false;
    *name = ++counter;
    return true;
}

bool HasFace(const StagedMeshImport& staged) {
    return std::any_of(staged.Meshes.begin(), staged.Meshes.end(),
                       [](const Mesh& mesh) { return !mesh.LODs[0].Faces.empty(); });
}

// The counter and the reader of a kind of mesh file.
struct MeshFileFormat {
    MeshFileCounts (*Count)(std::string_view text, const MeshCountRoom& room);
    MeshFileCounts (*CountBlocks)(LineBlocks& blocks, uint64_t fileBytes, const MeshCountRoom& room);
    MeshFileError (*Read)(std::string_view text, int32_t firstMesh, PickCounters start, StagedMeshImport& staged,
                          const MeshFileCounts* counts);
};

// Every kind has its case, with no default: a new kind that has none is a
// compile error here ("enumeration value 'My' not handled in switch"), not
// a file read by another kind's reader. Null only for a value that names no
// kind.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
const MeshFileFormat* FormatOf(MeshFileKind kind) {
    static constexpr MeshFileFormat kObj{CountObjFile, CountObjFile, ReadObjFile};
    static constexpr MeshFileFormat kDxf{
        CountDxfFile, CountDxfFile,
        [](std::string_view text, int32_t, PickCounters start, StagedMeshImport& staged, const MeshFileCounts* counts) {
            return ReadDxfFile(text, start, staged, counts);
        }};
    switch (kind) {
    case MeshFileKind::Obj:
        return &kObj;
    case MeshFileKind::Dxf:
        return &kDxf;
    }
    return nullptr;
}
#pragma GCC diagnostic pop

}  // namespace

uint64_t MeshImportBytes(const MeshFileCounts& counts, int64_t modelFaces, const StagedCounts& texture) {
    // What the model keeps of the import, with what the windows hold of it:
    // the view draws it once the read and the calculators have given their
    // work's memory back.
    StagedCounts kept = texture;
    kept.Meshes = counts.Meshes;
    kept.Faces = counts.Faces;
    kept.ShownMeshes = kept.Meshes;
    kept.ShownFaces = counts.Faces;
    // The read and the calculators, with the records they make: the
    // reader's own lists and tables, each counted where it makes them (a
    // file of one kind counts none of the other's, but that the DXF read's
    // table of layers is counted of every mesh), and the vertex normals the
    // import ends with, which sort every corner of LOD 0 of the whole model
    // by its position.
    StagedCounts work = kept;
    work.ShownMeshes = work.ShownFaces = work.ShownTextures = work.ShownPixels = work.PreviewPixels = 0;
    work.OtherBytes = ObjReadBytes(counts) + DxfReadBytes(counts);
    const uint64_t working =
        StagedModelBytes(work) +
        static_cast<uint64_t>(VertexNormalsBytesPerFace() * (std::max<int64_t>(modelFaces, 0) + counts.Faces));
    return std::max(working,
                    StagedModelBytesBeyondFile(kept, static_cast<uint64_t>(std::max<int64_t>(counts.FileBytes, 0))));
}

uint64_t MeshFileNeed(const MeshFileCounts& counts, int64_t modelFaces, const StagedCounts& texture) {
    return HeapBytes(static_cast<uint64_t>(std::max<int64_t>(counts.FileBytes, 0))) +
           MeshImportBytes(counts, modelFaces, texture);
}

// A name's entry in a count's table, with its share of the buckets (which
// the table holds twice over as it grows) and of FacesPerMesh.
constexpr uint64_t kCountedNameBytes = 128;

bool MeshCountRoom::GoesOn(MeshFileCounts& counts) const {
    if (!Room) return true;
    if (!counts.TooLarge && MeshFileNeed(counts, ModelFaces, Texture) > *Room) {
        counts.TooLarge = true;
        counts.FacesPerMesh = {};
    }
    // Work the count lets go before anything is shown: it may take what of
    // the reserve a command's work may (RoomTaken).
    const uint64_t held = FileHeld ? HeapBytes(static_cast<uint64_t>(std::max<int64_t>(counts.FileBytes, 0))) : 0;
    counts.Stopped = RoomTaken({.Work = held + counts.NameTableBytes, .Kept = 0}) > *Room;
    return !counts.Stopped;
}

bool MeshCountRoom::AddMesh(MeshFileCounts& counts, bool named, uint64_t nameBytes) const {
    ++counts.Meshes;
    if (!counts.TooLarge) counts.FacesPerMesh.push_back(0);
    if (named) {
        counts.NameBytes += nameBytes;
        counts.NameTableBytes += kCountedNameBytes + nameBytes;
    }
    return GoesOn(counts);
}

bool MeshCountRoom::AddPassedOverType(MeshFileCounts& counts, uint64_t nameBytes) const {
    ++counts.PassedOverKinds;
    counts.NameBytes += nameBytes;
    counts.NameTableBytes += kCountedNameBytes + nameBytes;
    return GoesOn(counts);
}

void MeshCountRoom::AddFaces(MeshFileCounts& counts, int64_t mesh, int64_t faces) const {
    counts.Faces += faces;
    if (!counts.TooLarge) counts.FacesPerMesh[static_cast<size_t>(mesh)] += faces;
}

void RefuseMeshFile(int32_t line, std::string reason) { throw MeshFileError{line, std::move(reason)}; }

bool AddImportMesh(StagedMeshImport& staged, std::string meshName, int32_t& whichMesh, const MeshFileCounts* counts) {
    MeshLOD lod;
    if (!NextName(staged.Counters.LOD, &lod.PickName)) return false;
    lod.LODDistance = kImportLodDistance;
    const size_t at = staged.Meshes.size();
    if (counts && at < counts->FacesPerMesh.size()) lod.Faces.reserve(static_cast<size_t>(counts->FacesPerMesh[at]));
    Mesh mesh;
    mesh.Visible = 1;
    mesh.LODs.push_back(std::move(lod));
    whichMesh = static_cast<int32_t>(at);
    staged.Meshes.push_back(std::move(mesh));
    staged.MeshNames.push_back(std::move(meshName));
    return true;
}

Face* AddImportFace(StagedMeshImport& staged, int32_t whichMesh) {
    int32_t name = 0;
    if (!NextName(staged.Counters.Face, &name)) return nullptr;
    Face& face = staged.Meshes[static_cast<size_t>(whichMesh)].LODs[0].Faces.emplace_back();
    face.PickName = name;
    face.TextureNames[0].assign(kDefaultTextureName);
    for (size_t k = 1; k < 4; ++k) face.TextureNames[k].assign(kBlankTexture);
    return &face;
}

bool NextImportVertexName(StagedMeshImport& staged, int32_t* name) { return NextName(staged.Counters.Vertex, name); }

StagedModel ToStagedModel(StagedMeshImport&& staged) {
    StagedModel model;
    model.Textures.reserve(staged.Textures.size());
    for (const ImportTexture& bitmap : staged.Textures) {
        Texture& texture = model.Textures.emplace_back();
        texture.FileName = bitmap.FileName;
        texture.Picture = bitmap.Picture;
    }
    model.Meshes = std::move(staged.Meshes);
    model.MeshNames = std::move(staged.MeshNames);
    model.MeshNames.resize(model.Meshes.size());
    model.Counters = staged.Counters;
    staged.Meshes.clear();
    staged.MeshNames.clear();
    return model;
}

std::string PlaceStagedMeshImport(State& state, StagedMeshImport&& staged, StagedModel& model) {
    model = ToStagedModel(std::move(staged));
    ReserveForStagedModel(state, model);
    model.NewFiles.reserve(staged.Textures.size());
    std::string why = PlaceImportTextures(state, staged.Textures, &model.NewFiles);
    if (!why.empty()) model = StagedModel{};
    staged = StagedMeshImport{};
    return why;
}

std::string MeshImportRefusal(const std::string& fileTitle, const MeshFileError& error) {
    std::string text = "Nothing was imported from " + QuotedPath(fileTitle) + ". ";
    text += error.Line > 0 ? "Line " + FormatValue(error.Line) + ": " + error.Reason : SentenceStart(error.Reason);
    if (text.back() != '.') text += '.';
    return text;
}

std::string StageMeshImport(const State& state, const std::string& path, const std::string& fileTitle,
                            MeshFileKind kind, StagedMeshImport& staged) {
    staged = StagedMeshImport{};
    const MeshFileFormat* format = FormatOf(kind);
    if (!format) return MeshImportRefusal(fileTitle, {0, "No reader reads this kind of file."});
    try {
        // The room, read once before the file is: the whole need is held to it.
        MeshCountRoom room;
        room.Room = AvailableMemory();
        for (const Mesh& mesh : state.Meshes)
            if (!mesh.LODs.empty()) room.ModelFaces += mesh.LODs[0].FaceCount();
        room.Texture = DefaultTextureCounts(state);
        room.Texture.Textured = state.RenderMode == kTextureRender;
        const auto shortfall = [&](const MeshFileCounts& counts) {
            return MemoryShortfall(MeshFileNeed(counts, room.ModelFaces, room.Texture), room.Room, counts.Stopped);
        };
        std::string why;
        FileInChunks file;
        if (!file.Open(path, &why)) return MeshImportRefusal(fileTitle, {0, why});
        if (room.Room && HeapBytes(file.Size()) > *room.Room) {
            // No room to hold the file: its need counted from its lines,
            // read in blocks, to name it.
            room.FileHeld = false;
            LineBlocks blocks(file, LineEnds::CrOrLf);
            const MeshFileCounts counts = format->CountBlocks(blocks, file.Size(), room);
            if (blocks.Failed()) return MeshImportRefusal(fileTitle, {0, blocks.Error()});
            return MeshImportRefusal(fileTitle, {0, shortfall(counts)});
        }
        // Read through the same open: the file counted is the file read.
        const auto bytes = file.ReadWhole(&why);
        if (!bytes) return MeshImportRefusal(fileTitle, {0, why});
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        const MeshFileCounts counts = format->Count(text, room);
        why = shortfall(counts);
        if (!why.empty()) return MeshImportRefusal(fileTitle, {0, why});
        // Numbered from the reset values: the append numbers them on from
        // the model's counters.
        const PickCounters start;
        const MeshFileError error = format->Read(text, state.MeshCount(), start, staged, &counts);
        if (error.Failed()) {
            staged = StagedMeshImport{};
            return MeshImportRefusal(fileTitle, error);
        }
        if (!HasFace(staged)) {
            // Nothing to bring in: no mesh, no default.bmp, no mark.
            std::string noFace = "No face could be read from it.";
            if (const std::string passedOver = PassedOverMessage(staged); !passedOver.empty())
                noFace += " " + passedOver;
            staged = StagedMeshImport{};
            return MeshImportRefusal(fileTitle, {0, noFace});
        }
        // default.bmp's header read again through the open that reads its
        // pixels: one of another size than was counted (put in its place
        // since) is counted again, the whole need held to the same room,
        // before its pixels are read; refused as the count refuses.
        std::string grown;
        const auto admit = [&](int32_t width, int32_t height) -> std::string {
            StagedCounts texture = DefaultTextureCounts(state, width, height);
            texture.Textured = room.Texture.Textured;
            if (texture == room.Texture) return {};
            room.Texture = texture;
            grown = shortfall(counts);
            return grown;
        };
        why = StageDefaultTexture(state, staged.Textures, admit);
        if (!why.empty()) {
            staged = StagedMeshImport{};
            return MeshImportRefusal(fileTitle, {0, grown.empty() ? why : grown});
        }
    } catch (const std::bad_alloc&) {
        staged = StagedMeshImport{};
        return MeshImportRefusal(fileTitle, {0, "There is not enough memory to read it."});
    }
    return {};
}

std::string PassedOverMessage(const StagedMeshImport& staged) {
    if (staged.PassedOver.empty()) return {};
    std::string text = "Only 3DFACE entities are imported. Passed over: ";
    for (size_t i = 0; i < staged.PassedOver.size(); ++i) {
        const PassedOverEntities& kind = staged.PassedOver[i];
        if (i > 0) text += i + 1 == staged.PassedOver.size() ? " and " : ", ";
        const auto count = static_cast<int32_t>(kind.Count > INT32_MAX ? INT32_MAX : kind.Count);
        text += FormatValue(count) + " " + kind.Kind;
    }
    text += ".";
    return text;
}

std::string FanSplitMessage(const StagedMeshImport& staged) {
    const std::vector<int32_t>& lines = staged.FanSplitLines;
    if (lines.empty()) return {};
    constexpr size_t kShown = 10;
    const auto count = static_cast<int32_t>(std::min<size_t>(lines.size(), INT32_MAX));
    std::string text =
        "Polygons of more than four corners that cannot be split cleanly, such as outlines that cross or touch "
        "themselves, are split from their first corner and may fold over. Split so: " +
        FormatValue(count) + (count == 1 ? " polygon, on line " : " polygons, on lines ");
    const size_t shown = std::min(lines.size(), kShown);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == shown && shown == lines.size() ? " and " : ", ";
        text += FormatValue(lines[i]);
    }
    if (shown < lines.size()) text += " and " + FormatValue(static_cast<int32_t>(count - shown)) + " more";
    text += ".";
    return text;
}

std::string ImportNotice(const StagedMeshImport& staged) {
    const std::string passedOver = PassedOverMessage(staged);
    return passedOver.empty() ? FanSplitMessage(staged) : passedOver;
}

}  // namespace mirvak
