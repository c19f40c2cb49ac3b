/*
 * Sets the editor's start values and resets the pick counters to their bases, and answers small
 * questions of State: the project folder's last component, the current LOD's index, the mesh at a
 * row and the key step.
 */
#include "model/state.h"

#include <cmath>

#include "util/paths.h"

namespace mirvak {

void State::ResetPickCounters() {
    LODPickCounter = kLODPickBase;
    FacePickCounter = kFacePickBase;
    VertexPickCounter = kVertexPickBase;
}

std::string State::ProjectFolderName() const {
    std::string folder = ProjectFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return FileTitleOf(folder);
}

void ApplyStartValues(State& state, const std::string& startFolder) {
    state.StartFolder = startFolder;
    state.ModelChanged = kNoUnsavedChanges;
    state.PreviewAngle = 0;
    state.NormalLength = 30;
    state.FlightGroupSlot = 0;
    state.RenderMode = kWireRender;
    state.SelectionLevel = kMeshLevel;
    state.CurrentLOD = kHighLOD;
    state.NormalsMode = kShowNormals;
    state.ToolWindow = kGeometryTool;
    state.GeometryPanel = kStartSubpanel;
    state.TexturePanel = kTransparencyPanel;
    state.ResetPickCounters();
}

int CurrentLODIndex(const State& state) { return state.CurrentLOD == kLowLOD ? 1 : 0; }

Mesh* MeshAtRow(State& state, int32_t mesh) {
    // Reuses the const overload so the bounds check lives in one place.
    return const_cast<Mesh*>(MeshAtRow(static_cast<const State&>(state), mesh));
}

const Mesh* MeshAtRow(const State& state, int32_t mesh) {
    if (mesh < 0 || mesh >= state.MeshCount()) return nullptr;
    return &state.Meshes[static_cast<size_t>(mesh)];
}

double KeyStep(const State& state) {
    const int32_t count = state.KeyRepeatCount < 0 ? 0 : state.KeyRepeatCount;
    // Integer division makes the step jump: 0 to 49 repeats give 1, 50 to 99 give 10, 100 gives
    // 100.
    return std::pow(10.0, static_cast<double>(count / 50));
}

}  // namespace mirvak
