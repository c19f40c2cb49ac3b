// The Calculate, Fix and Info menus' commands: one table of items in
// model_tools.cpp, a row per item, which ModelTools hands over as menu
// commands (app/gui/commands.h). Each tool works on the whole model, whatever the
// selection, the meshes' visibility and the current LOD.
//  - A tool that changes the model (Calculate, Fix) is a core function run
//    by one runner with what its row (ModelChange) gives: the hourglass
//    pointer while it runs and until the scene is built, when the row asks
//    for it; the tool; EndEdit with StepsFor(the row's kind,
//    EditTrigger::Other, the row's refresh level) and what the tool reports
//    (whether it worked on a mesh: an empty model keeps its unsaved-changes
//    flag; for RefreshLevel::Own its refreshers). A tool that refused (for
//    want of memory, before it changed anything) carries its refusal back
//    (util/refusal.h), told as every refusal is, in a warning (ui::Warn),
//    here titled with its caption; no post-edit step runs and the flag
//    stays as it was.
//  - A tool that reports on the model (Info) shows its report and changes
//    nothing: no post-edit step runs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/gui/commands.h"
#include "app/gui/post_edit.h"
#include "tools/tool_result.h"

namespace mirvak {

class frmmirvak;
struct State;

enum class Pointer { Default, Hourglass };  // while the tool runs and until the scene is built

// A tool that changes the model: its item, and what the runner needs to run
// it and end it. A row of the table in model_tools.cpp.
//
// A row is made while compiling, and a row whose kind does not take its
// refresh level (StepsFor) does not compile; the compiler names the row in
// the notes under the error, e.g. "in 'constexpr' expansion of
// 'mirvak::ModelChange(mirvak::Menu::Fix, ((const char*)"My Fix"), ...)'".
struct ModelChange {
    consteval ModelChange(Menu menu, const char* caption, const char* name, Enabled state, EditKind kind,
                          RefreshLevel refresh, Pointer pointer, EditOutcome (*change)(frmmirvak& main))
        : menu(menu),
          caption(caption),
          name(name),
          state(state),
          kind(kind),
          refresh(refresh),
          pointer(pointer),
          change(change) {
        StepsFor(kind, EditTrigger::Other, refresh);
    }

    Menu menu;  // Calculate or Fix
    const char* caption;
    const char* name;      // the item's object name
    Enabled state;         // kEnabled or kDisabled
    EditKind kind;         // the steps that end it
    RefreshLevel refresh;  // Own: the refreshers the tool hands over
    Pointer pointer;
    EditOutcome (*change)(frmmirvak& main);
};

inline constexpr RefreshLevel kOwn = RefreshLevel::Own;
inline constexpr Enabled kEnabled = Enabled::Always;
inline constexpr Enabled kDisabled = Enabled::Never;
inline constexpr Pointer kHourglass = Pointer::Hourglass;
inline constexpr Pointer kDefault = Pointer::Default;

// What a tool that changes the model reports, from its core function: true
// when it worked on a mesh (false for an empty model), which every kind of
// the rows marks the model on; or, from a tool that may refuse
// (ToolResult), its refusal, which changes nothing.
EditOutcome ChangeOutcome(frmmirvak& main, bool (*change)(State&));
EditOutcome ChangeOutcome(frmmirvak& main, ToolResult (*change)(State&));
template <auto change>
EditOutcome Changes(frmmirvak& main) {
    return ChangeOutcome(main, change);
}

// The model tools' menu commands, in menu order: each tool that changes the
// model (ModelChangeCommand), then the Info menu's reports.
std::vector<CommandRow> ModelTools();

// The row as a menu command running the runner with the row's steps.
CommandRow ModelChangeCommand(const ModelChange& tool);

// What Calculate > Vertex Normals asks for before it runs (MemoryNeed):
// as work, the scratch of the normals (VertexNormalsBytes), the view's
// redraw of every mesh (RedrawBytes) and what their run takes beside them
// whatever the model's size (the Processing window, the windows composed
// again under it and the steps after them: VertexNormalsRunBytes), both
// from the table of model/view_lists.h; it keeps nothing the view's redraw
// does not replace.
MemoryNeed VertexNormalsNeed(const State& state);

// The five calculators of the Calculate menu. The menu runs them from mesh 0
// on; the OBJ and DXF imports from their first new mesh, in the order face
// normals, vertex normals, hitzones, transformations, texture coordinates,
// inside the import's post-edit steps.
enum class Calculator { FaceNormals, VertexNormals, Hitzones, Transformations, TextureCoords };

// Runs one calculator on the meshes from startMesh on (the vertex normals
// with their progress in the "Processing" window) and returns the one
// refresher of what it computed, for the current row of its list at the
// current LOD (-1 when there is none): FaceScreens (face normals; vertex
// normals and texture coordinates too, as the corners' values are rows of
// the vertex lists, which the face panel's refresher writes, showing the
// current corner) or MeshScreens (hitzones, transformations); the vertex
// normals' refresher first hides the "Processing" window. What the
// post-edit calculators step runs (EditCalculator), and the refreshers of a
// Calculate menu command.
std::function<void()> Calculate(frmmirvak& main, Calculator which, int32_t startMesh);

}  // namespace mirvak
