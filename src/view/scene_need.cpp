#include "view/scene_need.h"

#include <algorithm>

#include "model/staged_model.h"
#include "model/view_lists.h"

namespace mirvak {

ViewModes ViewModes::Of(const State& state) {
    return {state.RenderMode,    state.SelectionLevel, state.CurrentLOD, state.NormalsMode,
            state.GeometryPanel, state.ViewHalfExtent, state.Colors};
}

void ViewModes::SetIn(State& state) const {
    state.RenderMode = RenderMode;
    state.SelectionLevel = SelectionLevel;
    state.CurrentLOD = CurrentLOD;
    state.NormalsMode = NormalsMode;
    state.GeometryPanel = GeometryPanel;
    state.ViewHalfExtent = ViewHalfExtent;
    state.Colors = Colors;
}

void CountFaceList(SceneCounts& counts, const std::vector<Face>& faces, bool drawn, bool textured) {
    ++counts.Lists;
    if (!drawn) return;
    const auto n = static_cast<int64_t>(faces.size());
    if (textured) {
        counts.TexturedFaces += n;
        counts.TextureChanges += TextureChanges(faces);
    } else {
        counts.WireFaces += n;
    }
}

namespace {

// The points and line ends of the marks: a normal line's two ends; the
// current face's software vectors, two lines more; and the corners of a
// face at most.
constexpr int64_t kNormalLineEnds = 2;
constexpr int64_t kSoftwareVectorEnds = 4;
constexpr int64_t kCornersAtMost = 4;

}  // namespace

void CountMarkList(SceneCounts& counts, const std::vector<Face>& faces, bool faceLevel, bool textured, bool normals) {
    ++counts.Lists;
    const int64_t normal = normals ? kNormalLineEnds : 0;
    int64_t vertices = 0;
    if (faceLevel) {
        vertices = static_cast<int64_t>(faces.size()) * ((textured ? 0 : 1) + normal) + kSoftwareVectorEnds;
    } else {
        for (const Face& face : faces)
            if (face.Selected == kTrue) vertices += face.CornerCount() * (1 + normal);
    }
    counts.MarkVertices += vertices;
    counts.MostMarkVertices = std::max(counts.MostMarkVertices, vertices);
    if (textured && !faceLevel) counts.PlainMarkVertices += vertices;
}

namespace {

uint64_t CountOf(int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); }

}  // namespace

uint64_t SceneListBytes(const SceneCounts& counts) {
    return CountOf(counts.Lists) * ListBytes() + CountOf(counts.WireFaces) * ListBytesPerWireFace() +
           CountOf(counts.TexturedFaces) * ListBytesPerTexturedFace() +
           CountOf(counts.TextureChanges) * ListBytesPerTextureChange() +
           CountOf(counts.MarkVertices - counts.PlainMarkVertices) * ListBytesPerMarkVertex() +
           CountOf(counts.PlainMarkVertices) * ListBytesPerPlainMarkVertex();
}

PaintCounts PaintOf(const SceneCounts& counts) {
    PaintCounts paint;
    paint.Lists = counts.Lists;
    paint.WireFaces = counts.WireFaces;
    paint.TexturedFaces = counts.TexturedFaces;
    paint.TextureChanges = counts.TextureChanges;
    paint.MarkVertices = counts.MarkVertices;
    return paint;
}

uint64_t SceneBuildBytes(const SceneCounts& counts) {
    const uint64_t lists = SceneListBytes(counts);
    const uint64_t beyond = lists > counts.ReplacedBytes ? lists - counts.ReplacedBytes : 0;
    const uint64_t bytes = beyond + CountOf(counts.MostMarkVertices) * GatheredBytesPerMarkVertex() + BuildBytes();
    // The driver hands back what the lists let go of held by the build's
    // end at the latest, before the first frame. Whether the build's own
    // lists took that place first or not, the frame finds at least what is
    // left of it beyond them.
    const uint64_t compiled = WithAllocatorShare(beyond);
    const uint64_t frameRoom = counts.LetGoBytes > compiled ? counts.LetGoBytes - compiled : 0;
    const uint64_t frame = FrameBytes(counts.Paint);
    return WithAllocatorShare(bytes) + (frame > frameRoom ? frame - frameRoom : 0);
}

namespace {

// The glows whose cones the overlay of tool draws.
uint64_t OverlayGlows(const State& state, const ToolWindowValue& tool) {
    if (tool != kEngineGlowTool) return 0;
    uint64_t glows = 0;
    // A glow whose Width x Length is 0 draws no cones.
    for (const Mesh& mesh : state.Meshes)
        for (const EngineGlow& glow : mesh.EngineGlows)
            if (glow.Width * glow.Length != 0) ++glows;
    return glows;
}

}  // namespace

uint64_t OverlayListBytes(const State& state, const ToolWindowValue& tool) {
    const uint64_t glows = OverlayGlows(state, tool);
    if (glows == 0) return 0;
    return static_cast<uint64_t>(GlowOverlayBytesFirst()) + (glows - 1) * static_cast<uint64_t>(GlowOverlayBytesEach());
}

uint64_t OverlayRecompileBytes(const State& state, const ToolWindowValue& tool) {
    return OverlayGlows(state, tool) * static_cast<uint64_t>(GlowOverlayRecompileBytesPerGlow());
}

uint64_t OverlayRedrawBytes(const State& state, const ToolWindowValue& tool, uint64_t sortedBefore) {
    const uint64_t glows = OverlayGlows(state, tool);
    if (glows == 0) return 0;
    const uint64_t cones = glows * static_cast<uint64_t>(FrameBytesPerGlow());
    return OverlayRecompileBytes(state, tool) + std::min(std::max(sortedBefore, cones), PaintBatchBytes());
}

uint64_t SceneBuildBytesAtMost(const State& state, const ViewModes& modes) {
    const bool textured = modes.RenderMode == kTextureRender;
    const bool marks = modes.SelectionLevel == kFaceLevel || modes.SelectionLevel == kVertexLevel;
    // At the face level a face's centre and normal; at the vertex level four
    // corners' points and normals.
    const int64_t perFace = (modes.SelectionLevel == kFaceLevel ? 1 : kCornersAtMost) * (1 + kNormalLineEnds);
    const size_t lod = modes.CurrentLOD == kLowLOD ? 1 : 0;
    SceneCounts counts;
    for (const Mesh& mesh : state.Meshes) {
        if (lod >= mesh.LODs.size()) continue;
        const auto faces = static_cast<int64_t>(mesh.LODs[lod].Faces.size());
        counts.Lists += textured ? 2 : 1;
        if (textured) {
            counts.TexturedFaces += 2 * faces;
            counts.TextureChanges += 2 * faces;
        } else {
            counts.WireFaces += faces;
        }
        if (!marks) continue;
        const int64_t vertices = faces * perFace + kSoftwareVectorEnds;
        ++counts.Lists;
        counts.MarkVertices += vertices;
        counts.MostMarkVertices = std::max(counts.MostMarkVertices, vertices);
    }
    // The scene it paints is every list it compiles.
    counts.Paint = PaintOf(counts);
    return SceneBuildBytes(counts);
}

}  // namespace mirvak
