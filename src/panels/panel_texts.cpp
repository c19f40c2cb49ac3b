#include "panels/panel_texts.h"

#include "model/colour_value.h"

namespace mirvak {

namespace {

template <size_t N>
void Put(std::array<std::string, N>& out, size_t& at, const Vector3& v) {
    out[at++] = FormatValue(v.X);
    out[at++] = FormatValue(v.Y);
    out[at++] = FormatValue(v.Z);
}

template <size_t N>
void PutRepeated(std::array<std::string, N>& out, size_t& at, const char* text, int count) {
    for (int i = 0; i < count; ++i) out[at++] = std::string(text);
}

}  // namespace

std::array<std::string, 10> MeshPanelTexts(const MeshLOD& level) {
    std::array<std::string, 10> out;
    size_t at = 0;
    Put(out, at, level.Center);
    PutRepeated(out, at, "0", 3);
    PutRepeated(out, at, "100", 3);
    out[at++] = FormatValue(level.LODDistance);
    return out;
}

std::array<std::string, 18> FacePanelTexts(const Face& face) {
    std::array<std::string, 18> out;
    size_t at = 0;
    Put(out, at, face.Center);
    PutRepeated(out, at, "0", 3);
    PutRepeated(out, at, "100", 3);
    Put(out, at, face.Normal);
    Put(out, at, face.SoftwareVector1);
    Put(out, at, face.SoftwareVector2);
    return out;
}

TextOf<CornerValues> ShowsVertexList(int list) {
    return [list](const CornerValues& corner) { return FormatValue(corner.Values[static_cast<size_t>(list)]); };
}

int32_t SwatchColour(const RGBA& colour) { return ColourValueOf(colour.R, colour.G, colour.B); }

bool FlightGroupsOn(const Face& face) {
    return face.TextureNames[1] != kBlankTexture && face.TextureNames[2] != kBlankTexture &&
           face.TextureNames[3] != kBlankTexture;
}

std::optional<FollowedTexture> FollowTexture(const Face& face, int32_t slot) {
    if (slot < 0 || slot > 3) return std::nullopt;
    const std::string& name = face.TextureNames[static_cast<size_t>(slot)];
    if (name != kBlankTexture) return FollowedTexture{name, true};
    return FollowedTexture{face.TextureNames[0], false};
}

}  // namespace mirvak
