// default.bmp, the bitmap every face of an OBJ or DXF import is given: taken
// from the start folder into the project folder when the project has none,
// and checked (read and decoded) before anything changes.
#pragma once

#include <string>
#include <vector>

#include "model/bitmap_file.h"
#include "model/state.h"
#include "tools/mesh_import.h"

namespace mirvak {

// Stages default.bmp into textures, reading only. Adds nothing when the
// model has a texture record named exactly "default.bmp" (whatever the
// folders hold). Otherwise takes the project folder's default.bmp when there
// is one (InProjectFolder), else the start folder's, and decodes it. Returns
// an empty string, or the message naming the file that is missing or cannot
// be read or decoded (textures then unchanged).
// With admit, the header of the file read is handed to it before its pixels
// are read through the same open (ReadBitmapFileBytes): a refusal of its is
// the message.
std::string StageDefaultTexture(const State& state, std::vector<ImportTexture>& textures,
                                const BitmapAdmission& admit = {});

// What staging default.bmp takes, told by the header of the file
// StageDefaultTexture would read (its first 26 bytes): its record, its
// bytes and picture, and what the windows hold of it once they show it
// (previewed when the model has no texture). Nothing when the model has the
// record already or the header cannot be read (the stage then says why).
StagedCounts DefaultTextureCounts(const State& state);
// The same for a default.bmp of width x height, read already.
StagedCounts DefaultTextureCounts(const State& state, int32_t width, int32_t height);

// Writes each staged bitmap that is not in the project folder yet, through a
// temporary file, so a failed write leaves the folder as it was. Returns an
// empty string or the message naming the file; stops at the first failure.
// The paths of the files it wrote where there was none go to newFiles, each
// before its file goes in place.
std::string PlaceImportTextures(const State& state, const std::vector<ImportTexture>& textures,
                                std::vector<std::string>* newFiles = nullptr);

}  // namespace mirvak
