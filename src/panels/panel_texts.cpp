/*
 * Gives a vertex box the formatted value of its list, and picks the texture name a face slot
 * follows, falling back to slot 0, unpictured, when the slot is blank.
 */
#include "panels/panel_texts.h"

namespace mirvak {

TextOf<CornerValues> ShowsVertexList(int list) {
    return [list](const CornerValues& corner) { return FormatValue(corner.Values[static_cast<size_t>(list)]); };
}

std::optional<FollowedTexture> FollowTexture(const Face& face, int32_t slot) {
    // A slot outside 0..3 returns nullopt before TextureNames is indexed.
    if (slot < 0 || slot > 3) return std::nullopt;
    const std::string& name = face.TextureNames[static_cast<size_t>(slot)];
    if (name != kBlankTexture) return FollowedTexture{name, true};
    return FollowedTexture{face.TextureNames[0], false};
}

}  // namespace mirvak
