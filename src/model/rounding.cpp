#include "model/rounding.h"

#include <cmath>

namespace mirvak {

namespace {

// Adding and taking away 2^52 leaves a double of magnitude below 2^52 rounded
// to a whole number in the default rounding mode (nearest, ties to even);
// larger magnitudes are whole already, and NaN and infinities fail the
// comparison and pass through. This is the hot loop of every edit, so it is
// branch-free and makes no library call.
constexpr double kTwoPow52 = 4503599627370496.0;

inline double RoundHalfEven(double x) {
    const double shift = std::copysign(kTwoPow52, x);
    const double whole = (x + shift) - shift;
    return std::fabs(x) < kTwoPow52 ? whole : x;
}

inline void Round(float& v) { v = RoundToFourDecimals(v); }

inline void Round(Vector3& v) {
    Round(v.X);
    Round(v.Y);
    Round(v.Z);
}

}  // namespace

float RoundToFourDecimals(float value) {
    const double scaled = static_cast<double>(value) * 10000.0;
    return static_cast<float>(RoundHalfEven(scaled) / 10000.0);
}

void RoundHardpoint(Hardpoint& hardpoint) { Round(hardpoint.Position); }

void RoundEngineGlow(EngineGlow& glow) {
    Round(glow.Position);
    Round(glow.Width);
    Round(glow.Height);
    Round(glow.Length);
    Round(glow.Direction2);
    Round(glow.Direction3);
    Round(glow.Direction1);
}

void RoundModel(std::vector<Mesh>& meshes) {
    for (Mesh& mesh : meshes) {
        Round(mesh.HitzoneCenter);
        Round(mesh.HitzoneMax);
        Round(mesh.HitzoneMin);
        Round(mesh.HitzoneSpan);
        Round(mesh.TargetPoint);
        Round(mesh.TranslationAxis);
        Round(mesh.RotationAxis);
        Round(mesh.ScaleAxis);
        Round(mesh.Pivot);
        for (MeshLOD& lod : mesh.LODs) {
            Round(lod.Center);
            Round(lod.BoundsMin);
            Round(lod.BoundsMax);
            Round(lod.LODDistance);
            for (Face& face : lod.Faces) {
                Round(face.Center);
                Round(face.BoundsMin);
                Round(face.BoundsMax);
                Round(face.Normal);
                Round(face.SoftwareVector1);
                Round(face.SoftwareVector2);
                for (FaceVertex& corner : face.Vertices) {
                    Round(corner.Position);
                    Round(corner.Normal);
                    Round(corner.U);
                    Round(corner.V);
                }
            }
        }
        for (Hardpoint& hp : mesh.Hardpoints) RoundHardpoint(hp);
        for (EngineGlow& eg : mesh.EngineGlows) RoundEngineGlow(eg);
    }
}

}  // namespace mirvak
