/*
 * Estimates the bytes a model of given counts takes while it is staged and once the windows show
 * it, and moves a staged model into State by appending, replacing or clearing. Readers fill
 * StagedCounts through CountShownMeshes, ShownMeshTally or CountShownPicture, then ask
 * StagedModelBytes. AppendStagedModel calls ReserveForStagedModel before any change, shifts each
 * staged pick name from the reset bases to the model's counters, and raises those counters. An
 * AppendUndo taken before the append lets TakeAppendBack cut the lists back to their noted sizes.
 * FilesThere before writing and KeepNewFiles after it leave the paths a take-back should remove.
 */
#include "model/staged_model.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>

#include "model/bounds.h"
#include "model/pick_names.h"
#include "model/view_lists.h"

namespace mirvak {

// A name of up to kNameHeldInString characters costs nothing apart; a longer one costs a heap
// piece for its characters plus the end mark, so length 20 asks HeapBytes(21).
uint64_t NameBytesApart(size_t length) { return length <= kNameHeldInString ? 0 : HeapBytes(length + 1); }

namespace {

// What the records' estimate counts of a long name's text, held apart with
// its end mark (longer than kNameHeldInString).
constexpr uint64_t kLongNameBytes = 32;
// The LODs a mesh has at most, each a record of its list.
constexpr uint64_t kLodsPerMesh = 2;
// The pieces a mesh holds apart besides its name: its list of LODs and the
// face list of each.
constexpr uint64_t kPiecesPerMesh = 1 + kLodsPerMesh;

}  // namespace

uint64_t StagedModelBytes(const StagedCounts& counts) {
    // A piece held apart (a long name, a picture) costs the allocator
    // HeapBytesPerPiece more, and a string's text its end mark.
    const uint64_t apart = HeapBytesPerPiece();
    const uint64_t longName = kLongNameBytes + apart;
    // Each mesh: its record, its name string, two LOD records, three pieces apart (the LOD list
    // and the face list of each LOD) and one long name.
    const uint64_t mesh =
        sizeof(Mesh) + sizeof(std::string) + kLodsPerMesh * sizeof(MeshLOD) + kPiecesPerMesh * apart + longName;
    const uint64_t texture = sizeof(Texture) + longName;
    // A negative count counts as zero rather than wrapping to a huge unsigned value.
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const uint64_t bytes = count(counts.Meshes) * mesh + count(counts.Faces) * sizeof(Face) +
                           count(counts.LongNames) * longName + count(counts.Textures) * texture +
                           count(counts.PictureBytes) + count(counts.OtherBytes);
    // The allocator share is added here only to the records; ShownBytes adds its own share inside.
    return WithAllocatorShare(bytes) + ShownBytes(counts);
}

uint64_t StagedModelBytesBeyondFile(const StagedCounts& counts, uint64_t fileBytes) {
    const uint64_t shown = ShownBytes(counts);
    // The shown part counted in full is taken out again and replaced by what the windows take
    // beyond the room the file of fileBytes leaves.
    return StagedModelBytes(counts) - shown + BytesBeyondFreed(shown, fileBytes);
}

uint64_t ShownBytes(const StagedCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    // Drawn textured, each face and change of texture is in the lists of
    // both passes.
    const uint64_t passes = counts.Textured ? 2 : 1;
    const uint64_t meshes = count(counts.ShownMeshes), faces = count(counts.ShownFaces);
    // Texture changes cost only in textured mode; a wire draw ignores them.
    const uint64_t changes = counts.Textured ? count(counts.ShownTextureChanges) : 0;
    const uint64_t perMesh = counts.Textured ? NewMeshBytesTextured() : NewMeshBytesWire();
    // Textured, each face costs NewFaceBytes plus twice ListBytesPerTexturedFace, once per pass.
    const uint64_t perFace =
        NewFaceBytes() + passes * (counts.Textured ? ListBytesPerTexturedFace() : ListBytesPerWireFace());
    const uint64_t bytes = meshes * perMesh + faces * perFace + changes * passes * ListBytesPerTextureChange() +
                           count(counts.ShownTextures) * ShownBytesPerTexture() +
                           count(counts.ShownPixels) * ShownBytesPerPixel() +
                           count(counts.PreviewPixels) * PreviewBytesPerPixel();
    PaintCounts paint;
    // FrameBytes sees one list per mesh and pass, so 3 textured meshes make 6 lists.
    paint.Lists = static_cast<int64_t>(meshes * passes);
    (counts.Textured ? paint.TexturedFaces : paint.WireFaces) = static_cast<int64_t>(faces * passes);
    paint.TextureChanges = static_cast<int64_t>(changes * passes);
    // The first paint's least cost is added only when there is a face to draw.
    const uint64_t first = faces == 0 ? 0 : counts.Textured ? PaintBytesFirstTextured() : PaintBytesFirstWire();
    return WithAllocatorShare(bytes) + FrameBytes(paint) + first;
}

void CountRedrawnMesh(RedrawCounts& counts, const State& state, const Mesh& mesh, int64_t more) {
    // Every call counts the mesh, even when no face is added.
    ++counts.Meshes;
    if (more <= 0) return;
    counts.Faces += more;
    const bool selected =
        std::any_of(mesh.LODs.begin(), mesh.LODs.end(), [](const MeshLOD& lod) { return lod.Selected == -1; });
    // Marked faces are counted only at face level and only when some LOD of the mesh has Selected
    // equal to -1.
    if (state.SelectionLevel == kFaceLevel && selected) counts.MarkedFaces += more;
}

uint64_t RedrawBytes(const RedrawCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    return count(counts.Meshes) * RedrawBytesPerMesh() + count(counts.Faces) * RedrawBytesPerFace() +
           count(counts.MarkedFaces) * RedrawBytesPerMarkedFace();
}

int64_t TextureChanges(const std::vector<Face>& faces) {
    int64_t changes = 0;
    // Compares the slot-0 names of neighbouring faces: A, A, B, A gives 2; an empty or one-face
    // list gives 0.
    for (size_t f = 1; f < faces.size(); ++f) changes += faces[f].TextureNames[0] != faces[f - 1].TextureNames[0];
    return changes;
}

// Only the per-LOD counts reset; the mesh's maxima stay until EndMesh.
void ShownMeshTally::StartLod() { lodFaces_ = lodChanges_ = 0; }

void ShownMeshTally::AddFace(std::string_view slot0) {
    // A LOD's first face is never a change, even if it differs from the previous LOD's last name.
    if (lodFaces_ > 0 && slot0 != last_) ++lodChanges_;
    if (lodFaces_ == 0 || slot0 != last_) last_.assign(slot0);
    ++lodFaces_;
    // The two maxima are taken apart, so they may come from different LODs: LOD 0 with 10 faces
    // and 1 change and LOD 1 with 4 faces and 3 changes give 10 and 3.
    faces_ = std::max(faces_, lodFaces_);
    changes_ = std::max(changes_, lodChanges_);
}

void ShownMeshTally::EndMesh(StagedCounts& counts) {
    ++counts.ShownMeshes;
    counts.ShownFaces += faces_;
    counts.ShownTextureChanges += changes_;
    *this = ShownMeshTally{};
}

void CountShownMeshes(StagedCounts& counts, const std::vector<Mesh>& meshes) {
    ShownMeshTally tally;
    for (const Mesh& mesh : meshes) {
        for (const MeshLOD& lod : mesh.LODs) {
            tally.StartLod();
            for (const Face& face : lod.Faces) tally.AddFace(face.TextureNames[0]);
        }
        // A mesh with no LODs still counts as a shown mesh, with no faces.
        tally.EndMesh(counts);
    }
}

void CountShownPicture(StagedCounts& counts, int64_t width, int64_t height, bool preview) {
    // A negative width or height counts as zero pixels.
    const int64_t pixels = std::max<int64_t>(width, 0) * std::max<int64_t>(height, 0);
    ++counts.ShownTextures;
    counts.ShownPixels += pixels;
    // Only one picture is previewed, so the largest is kept rather than summed.
    if (preview) counts.PreviewPixels = std::max(counts.PreviewPixels, pixels);
}

namespace {

// The names a staged model took of kind, numbered from the reset value.
int64_t StagedNames(const StagedModel& staged, PickKind kind) {
    // PickKind::Mesh reads the LOD counter; any other kind besides Face reads the vertex counter.
    const int32_t last = kind == PickKind::Mesh   ? staged.Counters.LOD
                         : kind == PickKind::Face ? staged.Counters.Face
                                                  : staged.Counters.Vertex;
    // The names taken are the counter's rise above the kind's base: a counter 150 above it means
    // 150 names, and one below it none.
    return std::max<int64_t>(int64_t{last} - PickBaseOf(kind), 0);
}

constexpr PickKind kNamedKinds[] = {PickKind::Mesh, PickKind::Face, PickKind::Corner};

}  // namespace

void ReserveForStagedModel(State& state, const StagedModel& staged) {
    // Each reservation may throw std::bad_alloc; nothing has changed before this.
    for (PickKind kind : kNamedKinds) MakeRoomForPickNames(state, kind, StagedNames(staged, kind));
    // Reserving here keeps the inserts below from allocating.
    state.Meshes.reserve(state.Meshes.size() + staged.Meshes.size());
    state.MeshNames.reserve(state.MeshNames.size() + staged.Meshes.size());
    state.Textures.reserve(state.Textures.size() + staged.Textures.size());
}

AppendedRange AppendStagedModel(State& state, StagedModel&& staged) {
    // One name per mesh: a shorter name list would leave a mesh without its
    // row. Everything that can fail comes before the first change.
    staged.MeshNames.resize(staged.Meshes.size());
    ReserveForStagedModel(state, staged);
    // The staged names from the reset values on become the names from the
    // model's counters on.
    const int32_t lodShift = state.LODPickCounter - kLODPickBase;
    const int32_t faceShift = state.FacePickCounter - kFacePickBase;
    const int32_t cornerShift = state.VertexPickCounter - kVertexPickBase;
    for (Mesh& mesh : staged.Meshes)
        for (MeshLOD& lod : mesh.LODs) {
            lod.PickName += lodShift;
            for (Face& face : lod.Faces) {
                face.PickName += faceShift;
                for (FaceVertex& corner : face.Vertices) corner.PickName += cornerShift;
            }
        }
    for (PickKind kind : kNamedKinds)
        PickCounterOf(state, kind) += static_cast<int32_t>(StagedNames(staged, kind));
    AppendedRange range;
    // Taken before the inserts, so FirstMesh is the model's old mesh count.
    range.FirstMesh = state.MeshCount();
    range.MeshCount = static_cast<int32_t>(staged.Meshes.size());
    range.FirstTexture = state.TextureCount();
    range.TextureCount = static_cast<int32_t>(staged.Textures.size());
    state.Meshes.insert(state.Meshes.end(), std::make_move_iterator(staged.Meshes.begin()),
                        std::make_move_iterator(staged.Meshes.end()));
    state.MeshNames.insert(state.MeshNames.end(), std::make_move_iterator(staged.MeshNames.begin()),
                           std::make_move_iterator(staged.MeshNames.end()));
    state.Textures.insert(state.Textures.end(), std::make_move_iterator(staged.Textures.begin()),
                          std::make_move_iterator(staged.Textures.end()));
    // The staged model is left empty.
    staged = StagedModel{};
    return range;
}

// Must be taken before the append so the sizes and counters are the ones to go back to.
AppendUndo AppendUndo::Of(const State& state) {
    AppendUndo undo;
    undo.Meshes = state.Meshes.size();
    undo.Textures = state.Textures.size();
    undo.Counters = PickCounters::Of(state);
    undo.Changed = state.ModelChanged;
    return undo;
}

void TakeAppendBack(State& state, const AppendUndo& undo) {
    // Shrinking by erase moves nothing and takes no memory.
    if (state.Meshes.size() > undo.Meshes)
        state.Meshes.erase(state.Meshes.begin() + static_cast<std::ptrdiff_t>(undo.Meshes), state.Meshes.end());
    // Names are cut to the same noted mesh count as the meshes.
    if (state.MeshNames.size() > undo.Meshes)
        state.MeshNames.erase(state.MeshNames.begin() + static_cast<std::ptrdiff_t>(undo.Meshes),
                              state.MeshNames.end());
    if (state.Textures.size() > undo.Textures)
        state.Textures.erase(state.Textures.begin() + static_cast<std::ptrdiff_t>(undo.Textures),
                             state.Textures.end());
    undo.Counters.SetIn(state);
    state.ModelChanged = undo.Changed;
    // Bounds are recomputed from the meshes that are left.
    UpdateModelBounds(state);
}

void ReplaceByStagedModel(State& state, StagedModel&& staged) {
    // The model's previous records are dropped by the move assignment; the counters come from the
    // staged model.
    state.Meshes = std::move(staged.Meshes);
    state.MeshNames = std::move(staged.MeshNames);
    state.Textures = std::move(staged.Textures);
    staged.Counters.SetIn(state);
    staged = StagedModel{};
}

void ClearModel(State& state) {
    // Leaves ModelChanged and ProjectFolder as they are.
    state.ResetPickCounters();
    state.ModelCenter = {};
    state.ModelBoundsMin = {};
    state.ModelBoundsMax = {};
    state.ModelSize = {};
    state.Textures.clear();
    state.Meshes.clear();
    state.MeshNames.clear();
}

std::vector<bool> FilesThere(const std::vector<std::string>& paths) {
    std::vector<bool> there;
    there.reserve(paths.size());
    // F_OK tests existence only; any failure of access counts as not there.
    for (const std::string& path : paths) there.push_back(::access(path.c_str(), F_OK) == 0);
    return there;
}

void KeepNewFiles(std::vector<std::string>& paths, const std::vector<bool>& there, size_t written) {
    // Walks backwards so an erase never shifts an index still to be visited; there[k] is read only
    // for k below written.
    for (size_t k = paths.size(); k-- > 0;)
        if (k >= written || there[k]) paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(k));
}

}  // namespace mirvak
