/*
 * Sets every face slot naming no known texture to the blank name. It collects each lost name once
 * and counts the faces touched, and FacesLostTheirTexture words that count.
 */
#include "model/lost_textures.h"

#include <algorithm>

#include "model/value_text.h"

namespace mirvak {

LostTextures BlankTexturesMissingFrom(std::vector<Mesh>& meshes, const std::unordered_set<std::string>& known) {
    LostTextures lost;
    std::unordered_set<std::string> named;
    for (Mesh& mesh : meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                bool any = false;
                for (std::string& name : face.TextureNames) {
                    if (name == kBlankTexture || known.count(name)) continue;
                    // The set keeps a name used by many slots to one entry, in order of first use.
                    if (named.insert(name).second) lost.Names.push_back(name);
                    name = kBlankTexture;
                    any = true;
                }
                // A face counts once however many of its slots were blanked.
                lost.Faces += any ? 1 : 0;
            }
    return lost;
}

std::string FacesLostTheirTexture(int64_t faces) {
    // Clamped to the 32-bit range that FormatValue takes.
    const std::string count = FormatValue(static_cast<int32_t>(std::clamp<int64_t>(faces, INT32_MIN, INT32_MAX)));
    return count + (faces == 1 ? " face lost its texture" : " faces lost their texture");
}

}  // namespace mirvak
