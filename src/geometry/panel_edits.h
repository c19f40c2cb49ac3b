// The smaller edits of the geometry window's mesh and face panels: rename,
// LOD distance, visibility and the face normal flip.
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

// The LOD distance box (Enter, or leaving it with a text other than
// FocusText): distance, the text read as a Single, into LODDistance of LOD
// lod of every mesh selected at lod. The handler refuses text that is not a
// Single before the call. Returns how many meshes took it. Around it:
// RoundModel, MeshScreens(current row of meshlist, lod),
// HardpointScreens(-1, -1), EngineGlowScreens(-1, -1), CreateCall,
// ModelChanged := -1 (StepsFor(EditKind::LODDistanceBox)), also when no
// mesh took it.
int32_t SetLODDistance(State& state, int32_t lod, float distance);

// The mouse release over meshvisiblecheck: Visible := the check box's
// state (0 or 1) for every mesh whose meshlist row is selected. Around it:
// CreateCall only; ModelChanged is not touched.
void SetVisibility(State& state, const std::vector<bool>& selectedRows, int16_t visible);

// "Flip Normal": every component of the face normal of each selected face
// of the meshes selected at lod is negated; returns how many faces were
// flipped. Around it (steps MarkedByChange(StepsFor(OtherCommand, Other,
// RefreshLevel::Own), count > 0)): ModelChanged := -1 when any was; then the facelist
// current row decoded with ParseListRow: FaceScreens(m, lod, f), or
// FaceScreens(-1, lod, -1) when there is no usable row (the flip stays);
// CreateCall. No bounds pass, no rounding, no repaint request.
int32_t FlipSelectedNormals(State& state, int32_t lod);

}  // namespace mirvak
