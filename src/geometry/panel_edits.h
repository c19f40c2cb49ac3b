// The smaller edits of the geometry window's mesh and face panels: rename
// and the face normal flip (LOD distance and visibility: mesh_settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/state.h"

namespace mirvak {

// The rename of meshlist's current row's mesh to the user's answer. An
// empty answer (Cancel too) or no current row renames nothing; an answer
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
// flipped.
int32_t FlipSelectedNormals(State& state, int32_t lod);

}  // namespace mirvak
