// A model read from a file that is not yet part of the program: what every
// import (OPT, KVZ merge, OBJ, DXF) and project open stage before they
// change anything; the one step that appends it to the model (the imports),
// the one that puts it in the model's place (open), and the empty model of
// a new project.
#pragma once

#include <cstddef>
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

// The longest text a string holds in itself; a longer name is held apart.
inline constexpr size_t kNameHeldInString = 15;

// The bytes an allocation of `bytes` takes from the system at most: the
// allocator's header and rounding, a large block in whole pages; nothing for
// nothing (an empty list takes no block). What an estimate of a command's
// need counts for each list it makes.
uint64_t HeapBytes(uint64_t bytes);

// The bytes a block of `bytes` gives back at least when it is freed: what
// an estimate takes off for a list that a command replaces on the way.
uint64_t HeapBytesGivenBack(uint64_t bytes);

// The bytes a copy of a name of `length` characters takes apart from its
// string: none for a name the string holds in itself.
uint64_t NameBytesApart(size_t length);

// What a reader counts before it stages a model, so that a model larger
// than the memory the process can get is refused before it is built.
struct StagedCounts {
    int64_t Meshes = 0;  // each with its name and its LODs
    int64_t Faces = 0;
    // Face texture slots whose names a string cannot hold in itself (longer
    // than kNameHeldInString: "ship_TEX00000.BMP"), each held apart.
    int64_t LongNames = 0;
    int64_t Textures = 0;      // records, with their file names
    int64_t PictureBytes = 0;  // the decoded pictures, and bitmap bytes staged with them
    // What the records hold besides (hardpoints, engine glows) and what the
    // reader holds beside them while it reads.
    int64_t OtherBytes = 0;
};

// The bytes a model of those counts takes while it is staged: every record
// at its size in lists reserved to their counts, with what its names and
// pictures hold apart and the allocator's share of each piece.
uint64_t StagedModelBytes(const StagedCounts& counts);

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
