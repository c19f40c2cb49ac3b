// The model of the open project: a tree of plain value records.
//
// Widths follow the stored formats: Single is float, Double double, Long
// int32_t, Byte uint8_t. Flags and small codes are int16_t. Every count and
// every list position is 32-bit; a list's count is the size of its vector.
// Selected flags hold -1 for true and 0 for false; Mesh::Visible holds 1 and 0.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/bitmap.h"

namespace mirvak {

inline constexpr int16_t kTrue = -1;  // Selected flags
inline constexpr int16_t kFalse = 0;

struct Vector3 {
    float X = 0, Y = 0, Z = 0;  // I, J, K for normals
    friend bool operator==(const Vector3&, const Vector3&) = default;
};

// Whether all three components are finite numbers (no NaN, no infinity).
inline bool IsFinite(const Vector3& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

// One corner of one face. A corner belongs to its face alone.
struct FaceVertex {
    int32_t PickName = 0;
    int16_t Selected = 0;
    Vector3 Position;
    float U = 0;
    float V = 0;
    Vector3 Normal;

    friend bool operator==(const FaceVertex&, const FaceVertex&) = default;
};

inline const std::string kBlankTexture = "BLANK";

// One polygon: a triangle when corner 3 has exactly corner 0's X, Y and Z.
// The corners are slots 0 to 3 and the texture names slots 0 to 3 (one per
// flight-group colour: Red, Yellow, Blue, Green); a fifth slot of each was
// never read or written and is not kept.
struct Face {
    int32_t PickName = 0;
    int16_t Selected = 0;
    Vector3 BoundsMin;  // derived by the bounds pass
    Vector3 BoundsMax;  // derived
    Vector3 Center;     // derived
    Vector3 Normal;
    Vector3 SoftwareVector1;
    Vector3 SoftwareVector2;
    std::array<FaceVertex, 4> Vertices{};
    std::array<std::string, 4> TextureNames{};

    bool IsTriangle() const { return Vertices[3].Position == Vertices[0].Position; }
    int CornerCount() const { return IsTriangle() ? 3 : 4; }

    friend bool operator==(const Face&, const Face&) = default;
};

// Whether the face's flight groups are on ("FG on" in the face panel):
// slots 1, 2 and 3 all hold a name ("BLANK" compared exactly). The view
// draws a face whose flight groups are off with slot 0 whatever the slot
// chosen.
inline bool FlightGroupsOn(const Face& face) {
    return face.TextureNames[1] != kBlankTexture && face.TextureNames[2] != kBlankTexture &&
           face.TextureNames[3] != kBlankTexture;
}

// One level of detail of a mesh (index 0 high, 1 low).
struct MeshLOD {
    int32_t PickName = 0;
    int16_t Selected = 0;
    Vector3 BoundsMin;  // derived
    Vector3 BoundsMax;  // derived
    Vector3 Center;     // derived
    float LODDistance = 0;
    std::vector<Face> Faces;

    int32_t FaceCount() const { return static_cast<int32_t>(Faces.size()); }

    friend bool operator==(const MeshLOD&, const MeshLOD&) = default;
};

struct Hardpoint {
    int32_t HardpointType = 0;
    Vector3 Position;

    friend bool operator==(const Hardpoint&, const Hardpoint&) = default;
};

struct RGBA {
    uint8_t R = 0, G = 0, B = 0, A = 0;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// The three direction vectors are stored in the order 2, 3, 1, as the OPT
// engine-glow node and the project file carry them.
struct EngineGlow {
    RGBA InnerColor;
    RGBA OuterColor;
    Vector3 Position;
    float Width = 0;
    float Height = 0;
    float Length = 0;
    Vector3 Direction2;
    Vector3 Direction3;
    Vector3 Direction1;

    friend bool operator==(const EngineGlow&, const EngineGlow&) = default;
};

struct Mesh {
    int16_t Visible = 1;  // drawn only when exactly 1
    // Mesh-descriptor block, in file order.
    int32_t MeshType = 0;
    int32_t ExplosionType = 0;
    Vector3 HitzoneSpan;
    Vector3 HitzoneCenter;
    Vector3 HitzoneMin;
    Vector3 HitzoneMax;
    int32_t TargetId = 0;
    Vector3 TargetPoint;
    // Rotation-and-scale block, in file order.
    Vector3 Pivot;
    Vector3 RotationAxis;
    Vector3 TranslationAxis;
    Vector3 ScaleAxis;
    std::vector<Hardpoint> Hardpoints;
    std::vector<EngineGlow> EngineGlows;
    std::vector<MeshLOD> LODs;  // 1 or 2

    int32_t HardpointCount() const { return static_cast<int32_t>(Hardpoints.size()); }
    int32_t EngineGlowCount() const { return static_cast<int32_t>(EngineGlows.size()); }
    int32_t LODCount() const { return static_cast<int32_t>(LODs.size()); }

    friend bool operator==(const Mesh&, const Mesh&) = default;
};

// One colour entry of a texture.
struct TintEntry {
    uint8_t Level = 0;  // opacity (transparency) or brightness 1..16 (illumination)
    uint8_t Tolerance = 0;
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    friend bool operator==(const TintEntry&, const TintEntry&) = default;

    // Each component within the entry's component plus or minus Tolerance,
    // both ends included; formed in wider arithmetic so nothing wraps.
    bool Matches(int r, int g, int b) const {
        auto within = [this](int value, int centre) {
            return value >= centre - Tolerance && value <= centre + Tolerance;
        };
        return within(r, Red) && within(g, Green) && within(b, Blue);
    }
};

struct Texture {
    std::string WriteState;  // "", "UNUSED" or "USED" while an OPT file is written
    std::string FileName;    // plain file name inside the project folder
    std::shared_ptr<const Bitmap> Picture;
    uint32_t KeyedViewTexture = 0;  // view texture names, 0 for none
    uint32_t PlainViewTexture = 0;
    std::vector<TintEntry> TransparencyEntries;
    std::vector<TintEntry> IlluminationEntries;

    int32_t TransparencyCount() const { return static_cast<int32_t>(TransparencyEntries.size()); }
    int32_t IlluminationCount() const { return static_cast<int32_t>(IlluminationEntries.size()); }

    friend bool operator==(const Texture&, const Texture&) = default;
};

// One view colour, 0..255 per channel.
struct ColorTriple {
    int16_t R = 0, G = 0, B = 0;
    friend bool operator==(const ColorTriple&, const ColorTriple&) = default;
};

}  // namespace mirvak
