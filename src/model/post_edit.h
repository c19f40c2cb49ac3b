// The steps with which every change of the model ends, in their fixed order:
//   0. mark: ModelChanged := kUnsavedChanges, right after the change and
//      before anything else, so that a later step that runs out of memory
//      leaves a changed model marked; unless the kind of change does not
//      touch the flag, or the kind marks the model only when the command
//      changed something and it did not. An edit that was refused changed
//      nothing and runs no step at all;
//   1. reset: the model's lists emptied and the panels blanked (new and
//      open, which put a whole model in place);
//   2. rows: the list rows and controls the edit changed, written again
//      from the model (the rows after a removal or an addition, the texture
//      pages' write-back, the selection lists' rows), when the command hands
//      some over;
//   3. bounds: none, the bounds pass with the user's zoom kept, or the bounds
//      pass fitting the view to the model;
//   4. calculators: each calculator the command hands over (the OBJ and DXF
//      imports), in order, followed by the rounding pass and its refresher;
//   5. rounding pass;
//   6. refresh of the edited level (the refreshers of the tool windows);
//      a command with calculators may have it run right after the bounds
//      step instead (RefreshBeforeCalculators);
//   7. repaint of the edited box;
//   8. scene rebuild;
//   9. repaint of the view.
// Which steps run is decided by the kind of change alone (StepsFor: one row
// of the table per kind) and, for the rows, the calculators and where the
// refresh goes among them, by what the command hands over; the window layer
// carries them out (EndEdit in app/gui/post_edit.h).
#pragma once

#include <cstdint>
#include <stdexcept>

namespace mirvak {

struct State;

enum class BoundsStep { None, ZoomKept, Fitted };

// Step 1. Both empty meshlist and the two texture lists first.
enum class ResetStep {
    None,
    ModelPanels,  // new: the mesh, face and vertex panels blanked at the first LOD
    AllPanels,    // open: those and the hardpoint and engine-glow panels, at the current LOD
};

// The refreshers of step 6, reading the current rows of the tool windows'
// lists:
//  - Mesh: MeshScreens(meshlist row, lod), HardpointScreens(-1, -1),
//    EngineGlowScreens(-1, -1);
//  - Face: FaceScreens of the facelist row;
//  - Vertex: FaceScreens and VertexScreens of the Xvertexlist row;
//  - Hardpoint: HardpointScreens of the hardpointlist row;
//  - EngineGlow: EngineGlowScreens of the engineglowlist row;
//  - Own: the command's own refreshers, which it hands to the sequence.
enum class RefreshLevel { None, Mesh, Face, Vertex, Hardpoint, EngineGlow, Own };

enum class MarkStep {
    Always,     // step 0 sets ModelChanged to kUnsavedChanges
    IfChanged,  // step 0 runs only when the command says it changed something
                // (deletions, normal flips and the vertex order, which may find
                // nothing to change; the Calculate and Fix tools, which change
                // nothing in a model without meshes)
    Cleared,    // project new and open: cleared before the change (BeginEdit), not set after
    Untouched,  // selection, modes and display settings
};

// The kinds of change, one per row of the table of steps.
enum class EditKind {
    TransformBox,    // the boxes that move, turn or scale the selection: mesh, face and vertex position boxes;
                     // mesh and face rotation and scale boxes; the U and V boxes, which move texture coordinates
    LODDistanceBox,  // meshloddisttext
    SoftwareVectorBox,
    HitzoneBox,          // hitzone and transformation boxes
    HardpointValue,      // hardpoint boxes and type
    EngineGlowValue,     // engine-glow boxes, colour pickers and direction resets
    TextureValue,        // a texture page's level or tolerance applied, its entries removed: the scene and the mark
    TextureEntries,      // a texture page's entry added or moved: the mark, no scene
    TexturePreview,      // a texture page's selection shown in the view (its keyed texture): the scene, no mark
    TextureTool,         // flips, rotations, magnify, multiply, stitches
    Calculator,          // Calculate menu commands
    FaceDeleteOrAssign,  // face deletion and Assign to Mesh: faces leave their meshes; marked when any did
    FaceListFix,         // Quad2Tri, Tri2Quad and Coincident Vertices: the face lists rebuilt
    ProjectNew,          // new .KVZ
    ProjectOpen,         // open .KVZ: the rows it hands over, no refresh of its own
    Import,              // the four imports
    OtherCommand,        // adding and placing, texture assignment, FG off
    CommandIfChanged,    // as OtherCommand, marked only when the command changed something: mesh, hardpoint and
                         // engine-glow deletion, normal flip, Vertex Order
    GeometryIfChanged,   // as CommandIfChanged for a command that moves corners: the bounds pass with the zoom kept
                         // (the faces' and LODs' boxes and centres), the rounding pass and the mesh level's
                         // refreshers, which show both centres
    MeshRename,          // as OtherCommand, without the scene rebuild
    Selection,           // list handlers, picking, the LOD buttons and the flight-group slot
    SelectionNoScene,    // as Selection, without the scene rebuild: hardpointlist, the texture pages' texture
                         // lists, facelist blanking its panels
    Mode,                // toolbars, colour and drawing menus, tool-window activation, mesh visibility
    ControlsOnly,        // nothing but the rows and controls the command hands over: a texture page's pointer
                         // moves and values that applied nothing, the vertex lists' mirror, the bitmap preview
};

// How the edit was applied: by the KeyDown (Enter, PageUp, PageDown) of a
// box that steps with PageUp and PageDown, or otherwise (leaving a box, the
// KeyDown of a box that does not step, a button, a bar, a menu).
enum class EditTrigger { SteppingBoxKeyDown, Other };

struct PostEditSteps {
    ResetStep Reset = ResetStep::None;
    // Steps 2 and 4 run what the command hands over; StepsFor leaves them
    // off and EndEdit sets them when the edit's outcome has rows or
    // calculators.
    bool Rows = false;
    BoundsStep Bounds = BoundsStep::None;
    bool Calculate = false;
    // With calculators: the refresh comes right after the bounds step, before
    // them. Set by EndEdit from the outcome, as the two above.
    bool RefreshBeforeCalculators = false;
    bool Round = false;
    RefreshLevel Refresh = RefreshLevel::None;
    bool RepaintBox = false;
    bool Scene = true;
    // The scene step shows another scene than the view shows, with no
    // estimate of the command's behind it: the modes, the selection, a
    // mesh's visibility or LOD distance, a texture's colour entries and
    // their preview (its keyed view texture made anew). Its room is
    // asked for before any step (CXXX::RoomForScene, view/gui/cxxx.h); a
    // refusal takes the change back, and no step runs.
    bool SceneAsks = false;
    bool RepaintView = false;
    MarkStep Mark = MarkStep::Always;
};

// The steps of a kind of change. level names the refreshers where the kind
// leaves the choice to the edit (TransformBox, Calculator, OtherCommand,
// CommandIfChanged, MeshRename, Selection, SelectionNoScene: the level of a
// position box, a calculator's refresher, a command's own level). The other
// kinds fix their level (None for those that refresh nothing) and take
// RefreshLevel::None or that level; RefreshLevel::Own, a command that
// refreshes in its own way (e.g. with the current item only when it is
// selected), takes the place of any level but None. The two repaints run for
// the KeyDown of a stepping box, in the kinds that have such boxes.
// Any other level is a fault of the caller, which would lose its refreshers
// (Own for a kind that refreshes nothing: the hitzone and texture value
// boxes, new, open, modes, ...) or not get the ones it names (a level for a
// kind that fixes another): StepsFor throws std::logic_error then, in every
// build. The tables of rows (value boxes, the model tools) take their steps
// while the windows are built, so that such a row is refused at start-up.
// StepsFor is evaluated while compiling wherever its arguments stand in the
// code (FixedSteps below), and at run time for the rows of the tables.
constexpr PostEditSteps StepsFor(EditKind kind, EditTrigger trigger = EditTrigger::Other,
                                 RefreshLevel level = RefreshLevel::None);

// The steps of a command whose kind, trigger and level are written in its
// code: a level the kind does not take does not compile. Every handler that
// names its steps uses this; StepsFor is for steps read from a row or an
// outcome.
consteval PostEditSteps FixedSteps(EditKind kind, EditTrigger trigger = EditTrigger::Other,
                                   RefreshLevel level = RefreshLevel::None) {
    return StepsFor(kind, trigger, level);
}

// What carries the steps out; the sequence calls these in the fixed order.
class PostEditActions {
public:
    virtual ~PostEditActions() = default;
    virtual void Mark() = 0;
    virtual void Reset(ResetStep step) = 0;
    virtual void Rows() = 0;
    virtual void Bounds(BoundsStep step) = 0;
    // Each calculator, then the rounding pass and its refresher.
    virtual void Calculate() = 0;
    virtual void Round() = 0;
    virtual void Refresh(RefreshLevel level) = 0;
    virtual void RepaintBox() = 0;
    virtual void Scene() = 0;
    virtual void RepaintView() = 0;
};

// Runs the chosen steps in order. changed is what the command reports for
// MarkStep::IfChanged (ignored for the other marks).
void RunPostEditSteps(const PostEditSteps& steps, PostEditActions& actions, bool changed = true);

// Before the change: ModelChanged := kNoUnsavedChanges for project new and
// open (Cleared); nothing for the others, whose mark follows their change
// (step 0), so that a command refused before it changed anything leaves the
// flag as it was.
void BeginEdit(State& state, const PostEditSteps& steps);

constexpr PostEditSteps StepsFor(EditKind kind, EditTrigger trigger, RefreshLevel level) {
    const bool keyDown = trigger == EditTrigger::SteppingBoxKeyDown;
    PostEditSteps s;
    bool takesLevel = false;  // the kind refreshes at the level it is given
    switch (kind) {
    case EditKind::TransformBox:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = level;
        takesLevel = true;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::LODDistanceBox:
        s.Round = true;
        s.Refresh = RefreshLevel::Mesh;
        s.SceneAsks = true;
        break;
    case EditKind::SoftwareVectorBox:
        s.Round = true;
        s.Refresh = RefreshLevel::Face;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::HitzoneBox:
        s.Round = true;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::HardpointValue:
        s.Round = true;
        s.Refresh = RefreshLevel::Hardpoint;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::EngineGlowValue:
        s.Round = true;
        s.Refresh = RefreshLevel::EngineGlow;
        s.RepaintBox = s.RepaintView = keyDown;
        break;
    case EditKind::TextureValue:
        s.SceneAsks = true;
        break;
    case EditKind::TextureEntries:
        s.Scene = false;
        break;
    case EditKind::TexturePreview:
        s.Mark = MarkStep::Untouched;
        s.SceneAsks = true;
        break;
    case EditKind::TextureTool:
        s.Round = true;
        s.Refresh = RefreshLevel::Vertex;
        break;
    case EditKind::Calculator:
        s.Round = true;
        s.Refresh = level;
        takesLevel = true;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::FaceDeleteOrAssign:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = RefreshLevel::Own;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::FaceListFix:
        s.Bounds = BoundsStep::Fitted;
        s.Refresh = RefreshLevel::Own;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::ProjectNew:
        s.Reset = ResetStep::ModelPanels;
        s.Mark = MarkStep::Cleared;
        break;
    case EditKind::ProjectOpen:
    case EditKind::Import:
        // Open shows what it puts in place through its rows and the reset;
        // an import refreshes in its own way.
        if (kind == EditKind::ProjectOpen) s.Reset = ResetStep::AllPanels;
        s.Bounds = BoundsStep::Fitted;
        s.Round = true;
        if (kind == EditKind::Import) s.Refresh = RefreshLevel::Own;
        if (kind == EditKind::ProjectOpen) s.Mark = MarkStep::Cleared;
        break;
    case EditKind::OtherCommand:
        s.Refresh = level;
        takesLevel = true;
        break;
    case EditKind::CommandIfChanged:
        s.Refresh = level;
        takesLevel = true;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::GeometryIfChanged:
        s.Bounds = BoundsStep::ZoomKept;
        s.Round = true;
        s.Refresh = RefreshLevel::Mesh;
        s.Mark = MarkStep::IfChanged;
        break;
    case EditKind::MeshRename:
        s.Refresh = level;
        takesLevel = true;
        s.Scene = false;
        break;
    case EditKind::Selection:
    case EditKind::SelectionNoScene:
        s.Refresh = level;
        takesLevel = true;
        s.Scene = s.SceneAsks = kind == EditKind::Selection;
        s.Mark = MarkStep::Untouched;
        break;
    case EditKind::Mode:
        s.Mark = MarkStep::Untouched;
        s.SceneAsks = true;
        break;
    case EditKind::ControlsOnly:
        s.Scene = false;
        s.Mark = MarkStep::Untouched;
        break;
    }
    // A command that refreshes in its own way does so in place of its kind's
    // level; a kind without one would drop its refreshers. A level other than
    // the one a kind fixes would not be the one that runs.
    if (level == RefreshLevel::Own) {
        if (s.Refresh == RefreshLevel::None)
            throw std::logic_error("RefreshLevel::Own asked of a kind of change that refreshes nothing");
        s.Refresh = RefreshLevel::Own;
    } else if (!takesLevel && level != RefreshLevel::None && level != s.Refresh) {
        throw std::logic_error("a refresh level given to a kind of change that fixes its own");
    }
    return s;
}

}  // namespace mirvak
