// What the refreshers write into the tool windows' boxes, built from the
// model without any window. Each function gives the texts in the order of
// the boxes it names; numbers are FormatValue texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/records.h"

namespace mirvak {

// X, Y, Z (I, J, K).
std::array<std::string, 3> VectorTexts(const Vector3& v);

// The mesh panel of the geometry window: Xmeshtext, Ymeshtext, Zmeshtext
// (the LOD's centre), the three rotation boxes ("0"), the three scale boxes
// ("100"), meshloddisttext.
std::array<std::string, 10> MeshPanelTexts(const MeshLOD& level);

// The hitzone window: span, centre, minimum, maximum (X, Y, Z each),
// targetidtext, target point.
std::array<std::string, 16> HitzoneTexts(const Mesh& mesh);

// The transformation window: pivot, rotation axis, translation axis, scale
// axis (X, Y, Z each).
std::array<std::string, 12> TransformationTexts(const Mesh& mesh);

// The face panel and the software-vector boxes: position (the face's
// centre), the three rotation boxes ("0"), the three scale boxes ("100"),
// the normal, software vector 1, software vector 2.
std::array<std::string, 18> FacePanelTexts(const Face& face);

// The engine-glow window: inner R, G, B, A, outer R, G, B, A, position,
// width, height, length, the three rotation boxes ("0"), then the nine
// direction boxes: Direction2, Direction3, Direction1 (X, Y, Z each).
std::array<std::string, 26> EngineGlowTexts(const EngineGlow& glow);

// The swatch colour of an engine-glow colour, as a colour value
// (R + G * 256 + B * 65536); alpha is not shown.
int32_t SwatchColour(const RGBA& colour);

// The texture name the face panel follows for a flight-group slot: the
// slot's own name, whose bitmap the pictures show, or, when that slot is
// "BLANK", slot 0's name with no picture shown. nullopt for a slot outside
// 0..3.
struct FollowedTexture {
    std::string Name;
    bool ShowPicture = false;
};
std::optional<FollowedTexture> FollowTexture(const Face& face, int32_t slot);

}  // namespace mirvak
