// What the scene builder reads from the windows and the state, gathered once
// at the start of each build by the view's host (ViewHost::GatherSceneInputs,
// view_host.h): the drawing options of the Options menu, the modes, the
// current items, the opacity preview of the transparency page, the preview
// switches of the transformation window, the hardpoint colours of the type
// list, the selected engine glows and the OpenGL names of the view textures.
// The passes and overlays of the build read only this.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/current_item.h"
#include "model/state.h"

namespace mirvak {

struct SceneInputs {
    explicit SceneInputs(const State& state) : s(state) {}

    const State& s;  // the model, the modes, the colours and the view values

    // Drawing options (the check marks of the Options > Drawing items).
    bool allFaces = true;
    bool frontFaces = false;
    bool antialiasing = true;

    // Render mode and selection level.
    bool wire = false;
    bool textured = false;
    int passes = 0;  // 1 in wire mode, 2 in texture mode
    bool meshLevel = false;
    bool faceLevel = false;
    bool vertexLevel = false;
    int lod = 0;

    // The current items (current_items.h).
    int currentMesh = -1;
    CurrentItem currentFace;
    CurrentItem currentVertex;

    // The selection colours of the render mode and of the points.
    ColorTriple primary;
    ColorTriple secondary;
    ColorTriple primaryWire;
    ColorTriple secondaryWire;

    // The texture record each file name draws with (the last record of that
    // name), and the OpenGL names of each record's keyed and plain view
    // textures (0 for a record without one).
    std::unordered_map<std::string_view, int32_t> textureOf;
    std::vector<std::array<GLuint, 2>> glNames;
    int slot = 0;  // the flight-group slot drawn when a face fills all four

    // The opacity preview of the second pass: the texture of the
    // transparency page and the row of its focused colour entry.
    int chosenTexture = -1;
    int focusedEntry = -1;
    bool entryFocused = false;

    // The zoom measure in kilometres that the LOD distances are compared with.
    float viewDistance = 0;

    // The transformation preview: the window in front, its three switches,
    // and which meshlist rows are selected (the meshes it moves).
    bool previewWindow = false;
    bool previewRotation = false;
    bool previewTranslation = false;
    bool previewScale = false;
    std::vector<bool> meshRowSelected;

    bool showNormals = false;
    bool softwareVectors = false;  // the geometry window's texture panel is chosen

    // The overlay of the tool window in front: the colour of each hardpoint
    // type (the item data of the type list's rows) and the selected engine
    // glows.
    ToolWindowValue tool;
    std::vector<int32_t> hardpointColours;
    std::vector<CurrentItem> selectedGlows;
};

}  // namespace mirvak
