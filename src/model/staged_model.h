// A model read from a file that is not yet part of the program: what every
// import (OPT, KVZ merge, OBJ, DXF) and project open stage before they
// change anything; the one step that appends it to the model (the imports),
// the one that puts it in the model's place (open), and the empty model of
// a new project.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/pick_counters.h"
#include "model/records.h"
#include "model/state.h"

namespace mirvak {

struct StagedModel {
    std::vector<Mesh> Meshes;
    std::vector<std::string> MeshNames;  // one per mesh, its meshlist row
    std::vector<Texture> Textures;       // FileName and Picture set; bitmaps in the project folder
    PickCounters Counters;               // the counters after numbering the staged records
};

// Where the appended records stand in the model.
struct AppendedRange {
    int32_t FirstMesh = 0;
    int32_t MeshCount = 0;
    int32_t FirstTexture = 0;
    int32_t TextureCount = 0;
};

// Makes room in the model's lists for the staged records. Throws
// std::bad_alloc, before anything changes, when there is no memory for
// them; once it has returned, AppendStagedModel cannot fail.
void ReserveForStagedModel(State& state, const StagedModel& staged);

// Appends the staged meshes with their names behind the model's own, then
// the staged textures behind the model's own, and takes over the staged
// counters. Makes the room first (ReserveForStagedModel), so it changes the
// model whole or not at all. staged is left empty.
AppendedRange AppendStagedModel(State& state, StagedModel&& staged);

// "open .KVZ": the staged meshes, names and textures in place of the
// model's own, the staged counters taken over. Cannot fail. staged is left
// empty.
void ReplaceByStagedModel(State& state, StagedModel&& staged);

// "new .KVZ": no meshes, names or textures, the pick counters at their
// start, the model's centre, bounds and size zero.
void ClearModel(State& state);

}  // namespace mirvak
