// Module state: the model's two roots, the folders, the unsaved-changes flag,
// the modes chosen on the toolbars, the selection-name counters, the view
// colours and the view's extent values. One State lives as long as the editor;
// tests make their own.
//
// Part of the program state lives in the windows' controls and is read there
// (the shell holds each of them):
//  - mesh names: the rows of frmgeometry's meshlist, backed by MeshNames below;
//  - the current mesh, face, corner, hardpoint and engine glow: the current
//    rows of meshlist, facelist, Xvertexlist (the eight vertex lists share one
//    current row), hardpointlist and engineglowlist; -1 for none;
//  - the current texture and colour entries: the current rows of
//    transtexturelist and illumtexturelist and the selected rows of the
//    colour-entry lists on frmtexture;
//  - the selection as the user sees it: the selected rows of the lists, which
//    mirror the records' Selected flags;
//  - the drawing options: the check marks of alldrawingmenu,
//    frontdrawingmenu and aaonmenu;
//  - the preview switches: rotanimaxis, rotanimaim, rotanimdegree on
//    frmtransformation;
//  - the hardpoint drawing colours: the item data of hardpointtypetext's rows;
//  - the camera mode: the option buttons cameraop on frmrenderscreen;
//  - the enabled state of the File menu items and of the two toolbars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/modes.h"
#include "model/records.h"

namespace mirvak {

// The twelve view colours, in the order of options.dat and Options > Colors.
enum ColorIndex : int {
    PrimarySelectTexColor,
    PrimarySelectWireColor,
    SecondarySelectTexColor,
    SecondarySelectWireColor,
    NormalColor,
    SoftVector1Color,
    SoftVector2Color,
    HitzoneMeshColor,
    HitzoneTargetColor,
    RotationAxisColor,
    RotationAimColor,
    RotationDegreeColor,
    kColorCount
};

// Counter values that start-up, project open and new project reset to.
inline constexpr int32_t kLODPickBase = 1000;
inline constexpr int32_t kFacePickBase = 2000;
inline constexpr int32_t kVertexPickBase = 20000;

// The two values of ModelChanged: a change not yet saved, or none.
inline constexpr int16_t kUnsavedChanges = -1;
inline constexpr int16_t kNoUnsavedChanges = 0;

struct State {
    // The model's roots. Mesh i is row i of meshlist, whose text is its name.
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;
    std::vector<Texture> Textures;

    int32_t MeshCount() const { return static_cast<int32_t>(Meshes.size()); }
    int32_t TextureCount() const { return static_cast<int32_t>(Textures.size()); }

    // Folders and flags.
    std::string StartFolder;    // no trailing separator
    std::string ProjectFolder;  // no trailing separator; empty until open or new
    int16_t LayoutState = 0;    // 0 not laid out, 1 first layout running, 2 laid out
    int16_t ModelChanged = kNoUnsavedChanges;  // kUnsavedChanges or kNoUnsavedChanges

    // Input state.
    int16_t ShiftHeld = 0;
    int32_t KeyRepeatCount = 0;
    std::string FocusText;

    // Selection-name counters: the last name given; raised before each use.
    int32_t LODPickCounter = 0;
    int32_t FacePickCounter = 0;
    int32_t VertexPickCounter = 0;

    // Modes (model/modes.h).
    RenderModeValue RenderMode;          // "wire", "texture"
    SelectionLevelValue SelectionLevel;  // "mesh", "face", "vertex"
    CurrentLODValue CurrentLOD;          // "high", "low"
    NormalsModeValue NormalsMode;        // "show", "hide"
    ToolWindowValue ToolWindow;          // "geometry", "texture", "hitzone", "rotation", "hardpoint", "engine glow"
    GeometryPanelValue GeometryPanel;    // "geometry", "texture"; "face" until the first choice
    TexturePanelValue TexturePanel;      // "transparency", "illumination"
    int16_t FlightGroupSlot = 0;         // 0 Red, 1 Yellow, 2 Blue, 3 Green

    // Transformation-preview counters.
    int16_t PreviewAngle = 0;  // 0..355 degrees
    int16_t PreviewStep = 0;   // 0..20
    int16_t PreviewScale = 0;  // 0..10

    std::array<ColorTriple, kColorCount> Colors{};

    // View values.
    double ViewHalfExtent = 0;
    double NormalLength = 0;
    Vector3 ModelBoundsMin;
    Vector3 ModelBoundsMax;
    Vector3 ModelCenter;
    Vector3 ModelSize;

    // The next name of a new LOD or face; the caller has made room for it
    // (MakeRoomForPickNames, model/pick_names.h).
    int32_t NextLODPickName() { return ++LODPickCounter; }
    int32_t NextFacePickName() { return ++FacePickCounter; }
    void ResetPickCounters();

    // The last path component of ProjectFolder.
    std::string ProjectFolderName() const;
};

// What the main window's Load sets, in its order (the colours come from the
// options file and are set by its reader, not here).
void ApplyStartValues(State& state, const std::string& startFolder);

// 0 for "high", 1 for "low", 0 for anything else.
int CurrentLODIndex(const State& state);

// The mesh at index mesh (a row of meshlist), nullptr for -1 or an index
// naming no mesh.
Mesh* MeshAtRow(State& state, int32_t mesh);
const Mesh* MeshAtRow(const State& state, int32_t mesh);

// The PageUp/PageDown step of a value box: 10 ^ Int(KeyRepeatCount / 50).
double KeyStep(const State& state);

}  // namespace mirvak
