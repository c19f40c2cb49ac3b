// The steps with which every change of the model ends, in their fixed order:
//   0. rows: the list rows and controls the edit changed, written again
//      from the model (the rows after a removal or an addition, the texture
//      pages' write-back), when the command hands some over;
//   1. bounds: none, the bounds pass with the user's zoom kept, or the bounds
//      pass fitting the view to the model;
//   2. calculators: each calculator the command hands over (the OBJ and DXF
//      imports), in order, followed by the rounding pass and its refresher;
//   3. rounding pass;
//   4. refresh of the edited level (the refreshers of the tool windows);
//      a command with calculators may run it right after the bounds step
//      instead (RefreshBeforeCalculators);
//   5. repaint of the edited box;
//   6. scene rebuild;
//   7. repaint of the view;
//   8. ModelChanged := -1, unless the command marked the model before its
//      change, or the kind of change does not touch the flag, or the
//      command marks the model only when it changed something and did not.
// Which steps run is decided by the kind of change (StepsFor) and, for the
// rows and the calculators, by what the command hands over; the window
// layer carries them out (EndEdit and PostEditSequence in
// app/gui/post_edit.h).
#pragma once

#include <cstdint>

namespace mirvak {

struct State;

enum class BoundsStep { None, ZoomKept, Fitted };

// The refreshers of step 4, reading the current rows of the tool windows'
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
    Last,       // step 8 sets ModelChanged to -1
    IfChanged,  // step 8 runs only when the command says it changed something
                // (deletions and moves that mark per item removed: the command
                // sets this on the steps of its kind)
    Before,     // the command set it before changing the model (BeginEdit)
    Cleared,    // project new and open: cleared before the change, not set after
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
    TextureValue,        // texture window level and tolerance boxes and bars
    TextureTool,         // flips, rotations, magnify, multiply, stitches
    Calculator,          // Calculate menu commands
    FaceDeleteOrAssign,  // face deletion and Assign to Mesh: faces leave their meshes
    FaceListFix,         // Quad2Tri, Tri2Quad and Coincident Vertices: the face lists rebuilt
    ProjectNew,          // new .KVZ
    ProjectOpen,         // open .KVZ
    Import,              // the four imports
    OtherCommand,        // deletions, adding and placing, normal flip, texture assignment, FG off, Vertex Order, entry
                         // removal
    MeshRename,          // as OtherCommand, without the scene rebuild
    Selection,           // list handlers, picking, the LOD buttons and the flight-group slot
    Mode,                // toolbars, colour and drawing menus, tool-window activation, mesh visibility
};

// How the edit was applied: by the KeyDown (Enter, PageUp, PageDown) of a
// box that steps with PageUp and PageDown, or otherwise (leaving a box, the
// KeyDown of a box that does not step, a button, a bar, a menu).
enum class EditTrigger { SteppingBoxKeyDown, Other };

struct PostEditSteps {
    // Steps 0 and 2 run what the command hands over; StepsFor leaves them
    // off and EndEdit sets them when the edit's outcome has rows or
    // calculators.
    bool Rows = false;
    BoundsStep Bounds = BoundsStep::None;
    bool Calculate = false;
    // With calculators: the refresh comes right after the bounds step, before
    // them (the DXF import shows its texture first).
    bool RefreshBeforeCalculators = false;
    bool Round = false;
    RefreshLevel Refresh = RefreshLevel::None;
    bool RepaintBox = false;
    bool Scene = true;
    bool RepaintView = false;
    MarkStep Mark = MarkStep::Last;
};

// The steps of a kind of change. level names the refreshers where the kind
// leaves the choice to the edit (the level of a position box, a calculator's
// refresher, a command's own level; ignored where the kind fixes it, except
// RefreshLevel::Own: a command that refreshes in its own way, e.g. with the
// current item only when it is selected, does so in place of any level). The
// two repaints run for the KeyDown of a stepping box, in the kinds that have
// such boxes. A selection change rebuilds the scene unless its handler says
// otherwise (the caller clears Scene then).
// RefreshLevel::Own for a kind that refreshes nothing (the hitzone and
// texture value boxes, new, modes) is a fault of the caller, which would
// lose its refreshers: refused by assertion. A command with its own
// refreshers picks a kind that refreshes.
PostEditSteps StepsFor(EditKind kind, EditTrigger trigger = EditTrigger::Other,
                       RefreshLevel level = RefreshLevel::None);

// What carries the steps out; the sequence calls these in the fixed order.
class PostEditActions {
public:
    virtual ~PostEditActions() = default;
    virtual void Rows() = 0;
    virtual void Bounds(BoundsStep step) = 0;
    // Each calculator, then the rounding pass and its refresher.
    virtual void Calculate() = 0;
    virtual void Round() = 0;
    virtual void Refresh(RefreshLevel level) = 0;
    virtual void RepaintBox() = 0;
    virtual void Scene() = 0;
    virtual void RepaintView() = 0;
    virtual void Mark() = 0;
};

// Runs the chosen steps in order. changed is what the command reports for
// MarkStep::IfChanged (ignored for the other marks).
void RunPostEditSteps(const PostEditSteps& steps, PostEditActions& actions, bool changed = true);

// Before the change: ModelChanged := -1 for the kinds that mark the model
// before they change it (Before), := 0 for project new and open (Cleared);
// nothing for the others.
void BeginEdit(State& state, const PostEditSteps& steps);

}  // namespace mirvak
