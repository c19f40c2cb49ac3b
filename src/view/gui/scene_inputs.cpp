/*
 * Gathers the Options menu check marks, the state's modes, the current items, the texture records
 * and the open tool windows into one SceneInputs, so the scene build reads a single struct rather
 * than the windows. The struct holds a reference to main's state and string_view keys into its
 * texture file names, so it stays valid only while that state is unchanged.
 */
#include "view/gui/scene_inputs.h"

#include <QAction>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmtransformation.h"
#include "texture/gui/frmtexture.h"
#include "view/control/view_control.h"

namespace mirvak {

namespace {

// Model units per metre, as the model-dimensions window measures them.
constexpr double kUnitsPerMetre = 20.51282;

}  // namespace

SceneInputs GatherSceneInputs(const frmmirvak& main, ViewControl& view) {
    const State& s = main.state;
    SceneInputs in(s);

    in.allFaces = main.alldrawingmenu->isChecked();
    in.frontFaces = main.frontdrawingmenu->isChecked();
    in.antialiasing = main.aaonmenu->isChecked();

    in.wire = s.RenderMode == kWireRender;
    in.textured = s.RenderMode == kTextureRender;
    // Wire mode draws one pass and texture mode two; any other render mode leaves 0.
    in.passes = in.wire ? 1 : in.textured ? 2 : 0;
    in.meshLevel = s.SelectionLevel == kMeshLevel;
    in.faceLevel = s.SelectionLevel == kFaceLevel;
    in.vertexLevel = s.SelectionLevel == kVertexLevel;

    const CurrentItems items = ReadCurrentItems(main);
    in.lod = items.LOD;
    in.currentMesh = items.Mesh.Mesh;
    in.currentFace = items.Face;
    in.currentVertex = items.Corner;

    // The main selection colours follow the render mode, while primaryWire and secondaryWire are
    // the wire colours in every mode.
    in.primary = s.Colors[in.textured ? PrimarySelectTexColor : PrimarySelectWireColor];
    in.secondary = s.Colors[in.textured ? SecondarySelectTexColor : SecondarySelectWireColor];
    in.primaryWire = s.Colors[PrimarySelectWireColor];
    in.secondaryWire = s.Colors[SecondarySelectWireColor];

    in.textureOf.reserve(s.Textures.size());
    // A later record with the same file name overwrites the earlier index, so the last record of a
    // name wins.
    for (int32_t t = 0; t < s.TextureCount(); ++t) in.textureOf[s.Textures[static_cast<size_t>(t)].FileName] = t;
    in.glNames.resize(s.Textures.size());
    for (size_t t = 0; t < s.Textures.size(); ++t) {
        const ViewTexture* keyed = view.Texture(s.Textures[t].KeyedViewTexture);
        const ViewTexture* plain = view.Texture(s.Textures[t].PlainViewTexture);
        // A record whose view texture is not found gets name 0 in that slot.
        in.glNames[t] = {keyed ? keyed->GLName() : 0u, plain ? plain->GLName() : 0u};
    }
    // A slot outside 0..3 falls back to 0, so a slot of -1 or 5 draws slot 0.
    in.slot = s.FlightGroupSlot >= 0 && s.FlightGroupSlot <= 3 ? s.FlightGroupSlot : 0;

    const ui::ListBox& entries = *main.textureWindow->transredtintlist;
    in.chosenTexture = items.TransparencyTexture;
    in.focusedEntry = entries.ListIndex();
    // Focus needs a non-empty list and a row index of 0 or more.
    in.entryFocused = entries.ListCount() >= 1 && in.focusedEntry >= 0;

    // Converts the half extent from model units to kilometres: 20512.82 units / 20.51282 = 1000 m,
    // and / 1000 = 1.0.
    in.viewDistance = static_cast<float>(s.ViewHalfExtent / kUnitsPerMetre / 1000.0);

    const frmtransformation& transformation = *main.transformationWindow;
    in.previewWindow = s.ToolWindow == kRotationTool;
    // Each switch counts as on only when its control's value is exactly 1.
    in.previewRotation = transformation.rotanimaxis->Value() == 1;
    in.previewTranslation = transformation.rotanimaim->Value() == 1;
    in.previewScale = transformation.rotanimdegree->Value() == 1;
    // Mesh rows are read only while the rotation tool is in front; otherwise meshRowSelected stays
    // empty.
    if (in.previewWindow) {
        const ui::ListBox& rows = *main.geometryWindow->meshlist;
        in.meshRowSelected.resize(static_cast<size_t>(rows.ListCount()));
        for (int r = 0; r < rows.ListCount(); ++r) in.meshRowSelected[static_cast<size_t>(r)] = rows.Selected(r);
    }

    in.showNormals = s.NormalsMode == kShowNormals;
    in.softwareVectors = s.GeometryPanel == kTextureSubpanel;

    in.tool = s.ToolWindow;
    // The hardpoint colours and selected glows are gathered only for their own tool window, so
    // these vectors stay empty otherwise.
    if (in.tool == kHardpointTool) {
        const ui::ComboBox& types = *main.hardpointWindow->hardpointtypetext;
        for (int t = 0; t < types.ListCount(); ++t) in.hardpointColours.push_back(types.ItemData(t));
    }
    if (in.tool == kEngineGlowTool) in.selectedGlows = SelectedOf(main, ItemList::EngineGlow);
    return in;
}

}  // namespace mirvak
