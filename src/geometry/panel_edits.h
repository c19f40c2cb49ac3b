// The smaller edits of the geometry window's mesh and face panels: rename
// and the face normal flip (LOD distance and visibility: mesh_settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"

namespace mirvak {

// The double-click on meshlist. The handler: at any LOD but "high" stop;
// ask with the input box (prompt "Rename mesh to:", title "Rename mesh",
// empty field); call RenameMesh with meshlist's current row; on Message
// show it; on Renamed write MeshNames[row] into the row and set
// ModelChanged := -1 (no refresher, no scene rebuild).
// An empty answer (Cancel too) or no current row renames nothing; an answer
// holding a carriage return or line feed is refused with a message, since
// the project file keeps each name on one line. Anything else is taken as
// typed (blanks, duplicates).
struct RenameOutcome {
    bool Renamed = false;
    std::string Message;
};
RenameOutcome RenameMesh(State& state, int32_t currentRow, std::string_view answer);

// "Flip Normal": every component of the face normal of each selected face
// of the meshes selected at lod is negated; returns how many faces were
// flipped. Around it (steps StepsFor(CommandIfChanged, Other, RefreshLevel::Own),
// changed = count > 0): ModelChanged := -1 when any was; then the facelist
// current item (CurrentOf): FaceScreens(m, lod, f), or
// FaceScreens(-1, lod, -1) when there is no usable row (the flip stays);
// CreateCall. No bounds pass, no rounding, no repaint request.
int32_t FlipSelectedNormals(State& state, int32_t lod);

}  // namespace mirvak
