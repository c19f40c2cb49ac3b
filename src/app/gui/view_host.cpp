// The main window as the view controller's host (view/gui/view_host.h).
#include <QAction>
#include <QCheckBox>
#include <QToolButton>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/options_file.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/selection_lists.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmtransformation.h"
#include "panels/gui/texture_uploads.h"
#include "texture/gui/frmtexture.h"
#include "ui/units.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"
#include "view/gui/scene_inputs.h"

namespace mirvak {

// Dereferences renderWindow without a check, so it must be set before the first call and for as
// long as the reference is used.
frmrenderscreen& frmmirvak::RenderWindow() { return *renderWindow; }

// Reaches the bitmap cache through the render screen's texture uploads; like RenderWindow, it
// needs renderWindow set.
BitmapCache& frmmirvak::KeptBitmaps() { return TextureUploadsOf(*renderWindow->renderscreen).Bitmaps(); }

// Copies what a frame needs from the state, the options and several tool windows into one
// SceneInputs. The tool-specific lists are filled only for the tool in use and stay empty
// otherwise.
SceneInputs frmmirvak::GatherSceneInputs(ViewControl& view) const {
    const frmmirvak& main = *this;
    const State& s = main.state;
    SceneInputs in(s);

    const DrawingOptions drawing = DrawingOptionsNow();
    in.allFaces = drawing.AllFaces;
    in.frontFaces = drawing.FrontFaces;
    in.antialiasing = drawing.Antialiasing;

    in.wire = s.RenderMode == kWireRender;
    in.textured = s.RenderMode == kTextureRender;
    // Wire rendering gives 1 pass, textured gives 2, and any other render mode gives 0.
    in.passes = in.wire ? 1 : in.textured ? 2 : 0;
    in.meshLevel = s.SelectionLevel == kMeshLevel;
    in.faceLevel = s.SelectionLevel == kFaceLevel;
    in.vertexLevel = s.SelectionLevel == kVertexLevel;

    const CurrentItems items = ReadCurrentItems(main);
    in.lod = items.LOD;
    in.currentMesh = items.Mesh.Mesh;
    in.currentFace = items.Face;
    in.currentVertex = items.Corner;

    // The selection colours follow the render mode (the Tex pair when textured, the Wire pair
    // otherwise), while primaryWire and secondaryWire always hold the wire pair.
    in.primary = s.Colors[in.textured ? PrimarySelectTexColor : PrimarySelectWireColor];
    in.secondary = s.Colors[in.textured ? SecondarySelectTexColor : SecondarySelectWireColor];
    in.primaryWire = s.Colors[PrimarySelectWireColor];
    in.secondaryWire = s.Colors[SecondarySelectWireColor];

    in.textureOf.reserve(s.Textures.size());
    // When two textures share a file name, the later index wins, because each assignment
    // overwrites the one before.
    for (int32_t t = 0; t < s.TextureCount(); ++t) in.textureOf[s.Textures[static_cast<size_t>(t)].FileName] = t;
    in.glNames.resize(s.Textures.size());
    for (size_t t = 0; t < s.Textures.size(); ++t) {
        // Where view.Texture gives null, the GL name stored is 0.
        const ViewTexture* keyed = view.Texture(s.Textures[t].KeyedViewTexture);
        const ViewTexture* plain = view.Texture(s.Textures[t].PlainViewTexture);
        in.glNames[t] = {keyed ? keyed->GLName() : 0u, plain ? plain->GLName() : 0u};
    }
    // Slots outside 0..3 fall back to 0; for example, 5 or -1 gives slot 0.
    in.slot = s.FlightGroupSlot >= 0 && s.FlightGroupSlot <= 3 ? s.FlightGroupSlot : 0;

    const ui::ListBox& entries = *main.textureWindow->trans.colours[0];
    in.chosenTexture = items.TransparencyTexture;
    in.focusedEntry = entries.ListIndex();
    // An entry counts as focused only when the list has rows and its index is not negative.
    in.entryFocused = entries.ListCount() >= 1 && in.focusedEntry >= 0;

    in.viewDistance = static_cast<float>(ViewDistance(s.ViewHalfExtent));

    const PreviewSwitches preview = Preview();
    in.previewWindow = s.ToolWindow == kRotationTool;
    in.previewRotation = preview.Rotation;
    in.previewTranslation = preview.Translation;
    in.previewScale = preview.Scale;
    // Per-row mesh selection is gathered only while the rotation tool is open, with one entry per
    // row of the geometry window's mesh list.
    if (in.previewWindow) {
        const ui::ListBox& rows = *main.geometryWindow->meshlist;
        in.meshRowSelected.resize(static_cast<size_t>(rows.ListCount()));
        for (int r = 0; r < rows.ListCount(); ++r) in.meshRowSelected[static_cast<size_t>(r)] = rows.Selected(r);
    }

    in.showNormals = s.NormalsMode == kShowNormals;
    in.softwareVectors = s.GeometryPanel == kTextureSubpanel;

    in.tool = s.ToolWindow;
    if (in.tool == kHardpointTool) {
        const ui::ComboBox& types = *main.hardpointWindow->hardpointtypetext;
        for (int t = 0; t < types.ListCount(); ++t) in.hardpointColours.push_back(types.ItemData(t));
    }
    if (in.tool == kEngineGlowTool) in.selectedGlows = SelectedOf(main, ItemList::EngineGlow);
    return in;
}

// Faces and antialiasing come from CurrentOptions; GlowsSelected is true as soon as the engine
// glow list has one selected row.
DrawingOptions frmmirvak::DrawingOptionsNow() const {
    const Options options = CurrentOptions();
    return {.AllFaces = options.Faces == FaceDrawing::AllFaces,
            .FrontFaces = options.Faces == FaceDrawing::FrontFaces,
            .Antialiasing = options.AntialiasingOn,
            .CurrentMesh = CurrentOf(*this, ItemList::Mesh).Mesh,
            .GlowsSelected = engineglowWindow->engineglowlist->SelCount() > 0};
}

PreviewSwitches frmmirvak::Preview() const {
    const frmtransformation& t = *transformationWindow;
    // A box counts as on only when its Value is exactly 1.
    return {t.rotanimaxis->Value() == 1, t.rotanimaim->Value() == 1, t.rotanimdegree->Value() == 1};
}

// The height is TopTwips of the bar plus HeightTwips of the first button, counting from 1, that
// has a widget and a non-zero height. With no such button, the bar's top alone is used.
ViewFrame frmmirvak::Frame() const {
    int buttonHeight = 0;
    for (int i = 1; i <= dispbar->ButtonCount() && buttonHeight == 0; ++i)
        if (QWidget* button = dispbar->ButtonWidget(i)) buttonHeight = ui::HeightTwips(button);
    return {static_cast<double>(mdi->ScaleWidth()), static_cast<double>(ui::TopTwips(dispbar) + buttonHeight)};
}

void frmmirvak::Picked(std::optional<PickedName> hit) { SelectPicked(*this, hit); }

// ViewController and the hook both refer to controller, so controller must stay alive until
// ControllerGone.
void frmmirvak::ControllerMade(CXXX& controller) {
    // With a view controller, CreateCall hands the hook a room given.
    CreateCallHook = [&controller](const std::optional<SceneRoom>& room) { controller.CreateCall(*room); };
    ViewController = &controller;
}

void frmmirvak::ControllerGone(CXXX& controller) {
    // ViewController is cleared only when it still names this controller; the hook is cleared in
    // any case.
    if (ViewController == &controller) ViewController = nullptr;
    CreateCallHook = nullptr;
}

void frmmirvak::ConnectPreviewSwitches() {
    // Ticking a box while the transformation window is in front starts the
    // preview without any repaint to start it from.
    const frmtransformation& t = *transformationWindow;
    for (ui::CheckBox* box : {t.rotanimaxis, t.rotanimaim, t.rotanimdegree})
        QObject::connect(box, &QCheckBox::toggled, this, [this] {
            // ViewController is null before ControllerMade and after ControllerGone; a toggle then
            // schedules nothing.
            if (ViewController) ViewController->SchedulePreviewFrame();
        });
}

}  // namespace mirvak
