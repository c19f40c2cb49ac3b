#include "model/bounds.h"

#include <algorithm>
#include <cmath>

namespace mirvak {

namespace {

constexpr float kMinStart = -999999.0f;
constexpr float kMaxStart = 999999.0f;

// Running minimum and maximum per axis. A tracker writes what it took into
// its field; taking values in a local and writing the last of them once is
// the same, since nothing reads the field in between.
struct Trackers {
    float min[3] = {kMinStart, kMinStart, kMinStart};
    float max[3] = {kMaxStart, kMaxStart, kMaxStart};
    bool tookMin[3] = {false, false, false};
    bool tookMax[3] = {false, false, false};

    void Offer(const Vector3& lo, const Vector3& hi) {
        const float l[3] = {lo.X, lo.Y, lo.Z};
        const float h[3] = {hi.X, hi.Y, hi.Z};
        for (int a = 0; a < 3; ++a) {
            if (l[a] < min[a] || min[a] == kMinStart) {
                min[a] = l[a];
                tookMin[a] = true;
            }
            if (h[a] > max[a] || max[a] == kMaxStart) {
                max[a] = h[a];
                tookMax[a] = true;
            }
        }
    }
    void Write(Vector3& lo, Vector3& hi) const {
        float* l[3] = {&lo.X, &lo.Y, &lo.Z};
        float* h[3] = {&hi.X, &hi.Y, &hi.Z};
        for (int a = 0; a < 3; ++a) {
            if (tookMin[a]) *l[a] = min[a];
            if (tookMax[a]) *h[a] = max[a];
        }
    }
};

float MiddleOf(float lo, float hi) {
    const float middle = lo + (hi - lo) / 2.0f;
    if (std::isfinite(middle) || !std::isfinite(lo) || !std::isfinite(hi)) return middle;
    // A box wider than a Single can span: the middle from the Double width,
    // which always fits.
    return static_cast<float>(static_cast<double>(lo) + (static_cast<double>(hi) - static_cast<double>(lo)) / 2.0);
}

Vector3 CentreOf(const Vector3& lo, const Vector3& hi) {
    return {MiddleOf(lo.X, hi.X), MiddleOf(lo.Y, hi.Y), MiddleOf(lo.Z, hi.Z)};
}

// The origin when the model's box holds it (or has no centre a camera can
// turn about), else the box's centre.
Vector3 FitCentre(const State& state) {
    const Vector3& lo = state.ModelBoundsMin;
    const Vector3& hi = state.ModelBoundsMax;
    const Vector3& centre = state.ModelCenter;
    const bool holdsOrigin = lo.X <= 0 && hi.X >= 0 && lo.Y <= 0 && hi.Y >= 0 && lo.Z <= 0 && hi.Z >= 0;
    const bool finite = std::isfinite(centre.X) && std::isfinite(centre.Y) && std::isfinite(centre.Z);
    return holdsOrigin || !finite ? Vector3{0, 0, 0} : centre;
}

// The camera about centre: the window from ViewHalfExtent, the planes 2 L
// away or as far as the farthest corner of the box.
BoundsFit FitAbout(const State& state, const Vector3& centre) {
    const double largest = state.ViewHalfExtent;
    const Vector3& lo = state.ModelBoundsMin;
    const Vector3& hi = state.ModelBoundsMax;
    const double l[3] = {lo.X, lo.Y, lo.Z}, h[3] = {hi.X, hi.Y, hi.Z}, c[3] = {centre.X, centre.Y, centre.Z};
    double squares = 0;
    for (int a = 0; a < 3; ++a) {
        const double along = std::max(std::abs(l[a] - c[a]), std::abs(h[a] - c[a]));
        squares += along * along;
    }
    double reach = 2.0 * largest;
    const double corner = std::sqrt(squares);
    if (corner > reach) reach = corner;

    BoundsFit fit;
    fit.Near = -reach;
    fit.Far = reach;
    fit.HalfExtent = largest;
    fit.Centre = centre;
    return fit;
}

void MeasureModel(State& state) {
    Trackers model;
    for (Mesh& mesh : state.Meshes) {
        for (MeshLOD& lod : mesh.LODs) {
            Trackers level;
            const size_t faceCount = lod.Faces.size();
            for (size_t f = 0; f < faceCount; ++f) {
                Face& face = lod.Faces[f];
                // The pass waits on memory: ask for a face a few places ahead.
                if (f + 4 < faceCount) {
                    const Face& ahead = lod.Faces[f + 4];
                    __builtin_prefetch(&ahead.BoundsMin, 1);
                    __builtin_prefetch(&ahead.Vertices[0].Position);
                    __builtin_prefetch(&ahead.Vertices[2].Position);
                    __builtin_prefetch(&ahead.Vertices[3].Position);
                }
                Trackers box;
                const int corners = face.CornerCount();
                for (int c = 0; c < corners; ++c) {
                    const Vector3& p = face.Vertices[static_cast<size_t>(c)].Position;
                    box.Offer(p, p);
                }
                box.Write(face.BoundsMin, face.BoundsMax);
                face.Center = CentreOf(face.BoundsMin, face.BoundsMax);
                level.Offer(face.BoundsMin, face.BoundsMax);
            }
            level.Write(lod.BoundsMin, lod.BoundsMax);
            lod.Center = CentreOf(lod.BoundsMin, lod.BoundsMax);
            model.Offer(lod.BoundsMin, lod.BoundsMax);
            model.Write(state.ModelBoundsMin, state.ModelBoundsMax);
        }
        state.ModelCenter = CentreOf(state.ModelBoundsMin, state.ModelBoundsMax);
    }

    const Vector3& lo = state.ModelBoundsMin;
    const Vector3& hi = state.ModelBoundsMax;
    state.ModelSize = {hi.X - lo.X, hi.Y - lo.Y, hi.Z - lo.Z};

    float largest = state.ModelSize.X;
    if (state.ModelSize.Y > largest) largest = state.ModelSize.Y;
    if (state.ModelSize.Z > largest) largest = state.ModelSize.Z;

    state.NormalLength = static_cast<double>(largest) / 16.0;
    state.ViewHalfExtent = static_cast<double>(largest);
}

}  // namespace

BoundsFit UpdateModelBounds(State& state) {
    MeasureModel(state);
    return MeasuredModelFit(state);
}

BoundsFit UpdateModelBounds(State& state, const Vector3& keptCentre) {
    MeasureModel(state);
    return FitAbout(state, keptCentre);
}

BoundsFit MeasuredModelFit(const State& state) { return FitAbout(state, FitCentre(state)); }

}  // namespace mirvak
