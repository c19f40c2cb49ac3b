// Face texture slots that name no texture record. Every reader that hands
// the program a model (open, the OPT import) ends with this pass, so that
// each slot names a texture record or "BLANK" and save and export take what
// it read; and says, in one wording, how many faces lost their texture.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/records.h"

namespace mirvak {

struct LostTextures {
    int64_t Faces = 0;               // faces with at least one slot set to "BLANK"
    std::vector<std::string> Names;  // the names no record carries, in order of first use
};

// Sets every face texture slot that names none of the known textures (and is
// not "BLANK") to "BLANK".
LostTextures BlankTexturesMissingFrom(std::vector<Mesh>& meshes, const std::unordered_set<std::string>& known);

// "1 face lost its texture", "2 faces lost their texture".
std::string FacesLostTheirTexture(int64_t faces);

}  // namespace mirvak
