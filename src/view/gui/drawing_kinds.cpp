#include "view/gui/drawing_kinds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "model/view_lists.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/scene_inputs.h"
#include "view/scene_fingerprint.h"

namespace mirvak {

namespace {

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

}  // namespace

uint32_t TextureShapeOf(bool picture, int width, int height) {
    if (!picture) return kNoPicture;
    const bool w = PowerOfTwo(width), h = PowerOfTwo(height);
    return w && h ? kPowerOfTwo : h ? kWidthNotPowerOfTwo : w ? kHeightNotPowerOfTwo : kNeitherPowerOfTwo;
}

DrawingKind KindOfDrawing(const State& state, const DrawingOptions& options, const DrawingStart& start,
                          uint32_t shapes) {
    Fingerprinter kind;
    const auto bits = [](std::initializer_list<bool> flags) {
        uint32_t word = 0;
        for (const bool flag : flags) word = word << 1 | (flag ? 1u : 0u);
        return word;
    };
    const bool textured = state.RenderMode == kTextureRender;
    const bool glowTool = state.ToolWindow == kEngineGlowTool;
    kind.Add(bits({state.RenderMode == kWireRender, textured, options.AllFaces, options.FrontFaces,
                   options.Antialiasing, state.SelectionLevel == kMeshLevel, state.SelectionLevel == kFaceLevel,
                   state.SelectionLevel == kVertexLevel, state.NormalsMode == kShowNormals,
                   state.GeometryPanel == kTextureSubpanel, glowTool && options.GlowsSelected}),
             textured ? shapes : 0u);
    kind.Add(static_cast<uint32_t>(start.FrontMode), static_cast<uint32_t>(start.BackMode));
    // What of the scene draws at all: faces, the marks of a selected mesh
    // at the face and vertex levels, the overlays of the current mesh (the
    // hitzone and transformation windows'), of the hardpoints, of the
    // glows' cones.
    const auto lod = static_cast<size_t>(CurrentLODIndex(state));
    const bool marking = state.SelectionLevel == kFaceLevel || state.SelectionLevel == kVertexLevel;
    bool faces = false, marks = false, hardpoints = false, cones = false;
    for (const Mesh& mesh : state.Meshes) {
        if (lod < mesh.LODs.size()) {
            faces = faces || !mesh.LODs[lod].Faces.empty();
            marks = marks || (marking && mesh.LODs[lod].Selected == -1);
        }
        hardpoints = hardpoints || (state.ToolWindow == kHardpointTool && !mesh.Hardpoints.empty());
        for (const EngineGlow& glow : mesh.EngineGlows) cones = cones || (glowTool && glow.Width * glow.Length != 0);
    }
    const bool current =
        (state.ToolWindow == kHitzoneTool || state.ToolWindow == kRotationTool) && options.CurrentMesh >= 0;
    kind.Add(start.Cull ? 1u : 0u, 0u);
    kind.Add(state.ToolWindow.Text());
    return {kind.Value(), bits({faces, marks, current, hardpoints, cones})};
}

// ---------------------------------------------------------------- the view's kinds

namespace {

// What the context's state is now of a frame's start.
DrawingStart StartNow() {
    DrawingStart start;
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    start.FrontMode = modes[0];
    start.BackMode = modes[1];
    start.Cull = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    return start;
}

}  // namespace

DrawingKind CXXX::KindOfScene(const DrawingOptions& options, const DrawingStart& start) {
    ViewControl& view = View();
    uint32_t shapes = 0;
    if (state_.RenderMode == kTextureRender)
        for (const Texture& record : state_.Textures)
            for (const uint32_t handle : {record.KeyedViewTexture, record.PlainViewTexture})
                if (const ViewTexture* texture = view.Texture(handle))
                    shapes |=
                        TextureShapeOf(texture->HasPicture(), texture->Pixels().width(), texture->Pixels().height());
    return KindOfDrawing(state_, options, start, shapes);
}

DrawingStart CXXX::FrameStart() {
    // A context made anew starts in the state InitGL sets.
    return frameEndContext_ == View().ContextSerial() ? frameEnd_ : DrawingStart{};
}

void CXXX::NoteFrameEnd() {
    const uint64_t context = View().ContextSerial();
    const DrawingStart was = FrameStart();
    frameEnd_ = StartNow();
    frameEndContext_ = context;
    // The frames after a kind's first start in the state it left: noted as
    // that kind's (what they meet beyond the first is left to the reserve).
    const DrawingOptions options = host_.DrawingOptionsNow();
    if (drawnKinds_.Drawn(context, KindOfScene(options, was)))
        drawnKinds_.Note(context, KindOfScene(options, frameEnd_));
}

uint64_t CXXX::ProgramNeed(const ViewModes& modes, const ToolWindowValue& tool,
                           const std::optional<CurrentGeometry>& current) {
    // The modes and the tool counted stand in the state while the kind is
    // named, and the state's own are put back whatever ends the count.
    struct PutBack {
        State& state;
        ViewModes modes;
        ToolWindowValue tool;
        ~PutBack() {
            modes.SetIn(state);
            state.ToolWindow = tool;
        }
    } putBack{state_, ViewModes::Of(state_), state_.ToolWindow};
    modes.SetIn(state_);
    state_.ToolWindow = tool;
    DrawingOptions options = host_.DrawingOptionsNow();
    if (current) options.CurrentMesh = current->Mesh.Mesh;
    // No context yet: its first build makes them.
    const uint64_t context = View().ContextSerial();
    const bool drawn = context != 0 && drawnKinds_.Drawn(context, KindOfScene(options, FrameStart()));
    return drawn ? 0 : static_cast<uint64_t>(FrameProgramBytes());
}

void CXXX::NoteKindBuilt(const SceneInputs& in) {
    DrawingOptions options = host_.DrawingOptionsNow();
    options.CurrentMesh = in.currentMesh;
    drawnKinds_.Note(View().ContextSerial(), KindOfScene(options, FrameStart()));
}

}  // namespace mirvak
