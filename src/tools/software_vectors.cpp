#include "tools/software_vectors.h"

#include <cmath>
#include <cstdint>

namespace mirvak {

namespace {

// A search that has not closed after this many cycles, or an inner run of
// steps that has not passed its target after this many steps, stops where
// it is. Steps halve every cycle, so a few hundred cycles take any Single
// step down to nothing; the first run of steps is the only long one.
constexpr int kMaxCycles = 1024;
constexpr int64_t kMaxSteps = int64_t{1} << 24;

float Sgn(float x) { return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : 0.0f); }

struct SearchPoints {
    float P1[3];
    float P2[3];
};

// The stepping form of every alignment: while u and w differ, one cycle:
// forward steps while u < w, backward steps while u > w, then the steps are
// halved. step(+1.0f) takes a forward step, step(-1.0f) a backward one.
//
// A step that leaves u on the same side of w without bringing the two
// closer ends its run of steps: the steps have become too small for Single
// coordinates (u does not move, or both move by the same last digit), and
// further such steps would only walk the points along. A cycle in which no
// step brought them closer ends the search.
template <class Step, class Halve>
void Align(const float& u, const float& w, Step step, Halve halve) {
    for (int cycle = 0; cycle < kMaxCycles; ++cycle) {
        if (u == w || std::isnan(u) || std::isnan(w)) return;
        bool closer = false;
        for (int64_t i = 0; u < w && i < kMaxSteps; ++i) {
            const double gap = static_cast<double>(w) - static_cast<double>(u);
            step(1.0f);
            if (u < w && !(static_cast<double>(w) - static_cast<double>(u) < gap)) break;
            closer = true;
        }
        for (int64_t i = 0; u > w && i < kMaxSteps; ++i) {
            const double gap = static_cast<double>(u) - static_cast<double>(w);
            step(-1.0f);
            if (u > w && !(static_cast<double>(u) - static_cast<double>(w) < gap)) break;
            closer = true;
        }
        halve();
        if (!closer) return;
    }
}

// P_L - (P_H - P_L) * (k_L / (k_H - k_L)) for target 0,
// P_H + (P_H - P_L) * ((1 - k_H) / (k_H - k_L)) for target 1, L and H the
// corners with the lower and the higher value.
Vector3 CrossingPoint(const Vector3& pa, const Vector3& pb, float ka, float kb, float target) {
    const bool aLower = ka < kb;
    const Vector3& pl = aLower ? pa : pb;
    const Vector3& ph = aLower ? pb : pa;
    const float kl = aLower ? ka : kb;
    const float kh = aLower ? kb : ka;
    if (target == 0.0f) {
        const float f = kl / (kh - kl);
        return {pl.X - (ph.X - pl.X) * f, pl.Y - (ph.Y - pl.Y) * f, pl.Z - (ph.Z - pl.Z) * f};
    }
    const float f = (1.0f - kh) / (kh - kl);
    return {ph.X + (ph.X - pl.X) * f, ph.Y + (ph.Y - pl.Y) * f, ph.Z + (ph.Z - pl.Z) * f};
}

// The line of the face's plane on which the value k reaches target, from
// the edges 0-1, 0-2 and 1-2 in turn. False when no point was found (all
// three corners share one value other than target).
bool BuildLine(const Face& face, const float k[3], float target, Vector3& first, Vector3& second) {
    const auto& c = face.Vertices;
    int n = 0;
    bool wroteFirst = false, wroteSecond = false;
    // Edge 0-1.
    if (k[0] != k[1]) {
        first = CrossingPoint(c[0].Position, c[1].Position, k[0], k[1], target);
        wroteFirst = true;
        n = 1;
    } else if (k[0] == target) {
        first = c[0].Position;
        second = c[1].Position;
        wroteFirst = wroteSecond = true;
        n = 2;
    }
    // Edge 0-2.
    if (k[0] != k[2]) {
        if (n == 0) {
            first = CrossingPoint(c[0].Position, c[2].Position, k[0], k[2], target);
            wroteFirst = true;
            n = 1;
        } else if (n == 1) {
            second = CrossingPoint(c[0].Position, c[2].Position, k[0], k[2], target);
            wroteSecond = true;
            n = 2;
        }
    } else if (k[0] == target && n < 2) {
        first = c[0].Position;
        second = c[2].Position;
        wroteFirst = wroteSecond = true;
        n = 2;
    }
    // Edge 1-2.
    if (k[1] != k[2]) {
        if (n == 1) {
            second = CrossingPoint(c[1].Position, c[2].Position, k[1], k[2], target);
            wroteSecond = true;
        }
    } else if (k[1] == target && n < 2) {
        first = c[1].Position;
        second = c[2].Position;
        wroteFirst = wroteSecond = true;
    }
    return wroteFirst && wroteSecond;
}

}  // namespace

bool ClearSoftwareVectors(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                face.SoftwareVector1 = {0.0f, 0.0f, 0.0f};
                face.SoftwareVector2 = {0.0f, 0.0f, 0.0f};
            }
    return state.MeshCount() > 0;
}

Vector3 FindLineMeeting(const Vector3& line1Start, const Vector3& line1End, const Vector3& line2Start,
                        const Vector3& line2End) {
    const float start1[3] = {line1Start.X, line1Start.Y, line1Start.Z};
    const float end1[3] = {line1End.X, line1End.Y, line1End.Z};
    const float start2[3] = {line2Start.X, line2Start.Y, line2Start.Z};
    const float end2[3] = {line2End.X, line2End.Y, line2End.Z};

    // Each line stretched about its midpoint.
    float s1Point[3], e1Point[3], s2Point[3], e2Point[3];
    for (int k = 0; k < 3; ++k) {
        const float e1 = static_cast<float>(static_cast<double>(end1[k] - start1[k]) * 1000.0);
        e1Point[k] = e1 + start1[k];
        s1Point[k] = end1[k] - e1;
        const float e2 = static_cast<float>(static_cast<double>(end2[k] - start2[k]) * 1000.0);
        e2Point[k] = e2 + start2[k];
        s2Point[k] = end2[k] - e2;
    }

    SearchPoints pts;
    float d1[3], d2[3], s1[3], s2[3];
    for (int k = 0; k < 3; ++k) {
        pts.P1[k] = s1Point[k];
        pts.P2[k] = s2Point[k];
        d1[k] = e1Point[k] - s1Point[k];
        d2[k] = e2Point[k] - s2Point[k];
        s1[k] = std::fabs(d1[k]);
        s2[k] = std::fabs(d2[k]);
    }

    // The plan: the lead axis, then the further axes in order.
    auto flat = [&](int axis) { return d1[axis] == 0.0f && d2[axis] == 0.0f; };
    int lead;
    int further[2];
    int furtherCount = 0;
    if (!flat(0)) {
        lead = 0;
        if (!flat(1)) further[furtherCount++] = 1;
        if (!flat(2)) further[furtherCount++] = 2;
    } else if (!flat(1)) {
        lead = 1;
        further[furtherCount++] = 2;
    } else {
        return {s1Point[0], s1Point[1], s1Point[2]};
    }

    const int a = lead;
    {
        // Lead alignment: the point of a line with extent along a moves.
        const bool moveLine1 = d1[a] != 0.0f;
        float* mover = moveLine1 ? pts.P1 : pts.P2;
        const float* other = moveLine1 ? pts.P2 : pts.P1;
        const float* d = moveLine1 ? d1 : d2;
        float* s = moveLine1 ? s1 : s2;
        // The forward step: the current fraction of the direction, taken
        // the way the lead coordinate grows.
        float f[3];
        auto forward = [&] {
            for (int k = 0; k < 3; ++k) f[k] = k == a ? s[a] : s[k] * Sgn(d[k]) * Sgn(d[a]);
        };
        forward();
        Align(
            mover[a], other[a],
            [&](float dir) {
                for (int k = 0; k < 3; ++k) mover[k] = mover[k] + dir * f[k];
            },
            [&] {
                for (int k = 0; k < 3; ++k) s[k] = s[k] / 2.0f;
                forward();
            });
    }

    for (int i = 0; i < furtherCount; ++i) {
        const int b = further[i];
        const int c = 3 - a - b;
        if (d1[a] != 0.0f && d2[a] != 0.0f) {
            // Both lines have extent along the lead axis: both points move
            // along their lines in lock-step, keeping the lead coordinates
            // equal.
            const float r = d2[a] / d1[a];
            for (int k = 0; k < 3; ++k) {
                s1[k] = std::fabs(d1[k]);
                s2[k] = std::fabs(d2[k] / r);
            }
            const bool line1Drives = d1[b] != 0.0f;
            if (!line1Drives && d2[b] == 0.0f) continue;
            const float g = line1Drives ? Sgn(d1[b]) : Sgn(d2[b]);
            const float sa1 = Sgn(d1[a]), sa2 = Sgn(d2[a]);
            const float sb1 = Sgn(d1[b]), sb2 = Sgn(d2[b]);
            const float sc1 = Sgn(d1[c]), sc2 = Sgn(d2[c]);
            float f1[3], f2[3];
            auto forward = [&] {
                if (line1Drives) {
                    f1[a] = s1[a] * sa1 * g;
                    f2[a] = s2[a] * sa1 * g;
                    f1[b] = s1[b];
                    f2[b] = s2[b] * sb2 * sa2 * sa1 * g;
                    f1[c] = s1[c] * sc1 * g;
                    f2[c] = s2[c] * sc2 * sa2 * sa1 * g;
                } else {
                    f1[a] = s1[a] * sa2 * g;
                    f2[a] = s2[a] * sa2 * g;
                    f1[b] = s1[b] * sb1 * sa1 * sa2 * g;
                    f2[b] = s2[b];
                    f1[c] = s1[c] * sc1 * sa1 * sa2 * g;
                    f2[c] = s2[c] * sc2 * g;
                }
            };
            forward();
            // Line 2 moving along b at least as fast as line 1, the same
            // way: no step brings the two b coordinates closer.
            if (line1Drives && f2[b] >= f1[b]) continue;
            const float& u = line1Drives ? pts.P1[b] : pts.P2[b];
            const float& w = line1Drives ? pts.P2[b] : pts.P1[b];
            Align(
                u, w,
                [&](float dir) {
                    for (int k = 0; k < 3; ++k) {
                        pts.P1[k] = pts.P1[k] + dir * f1[k];
                        pts.P2[k] = pts.P2[k] + dir * f2[k];
                    }
                },
                [&] {
                    for (int k = 0; k < 3; ++k) {
                        s1[k] = s1[k] / 2.0f;
                        s2[k] = s2[k] / 2.0f;
                    }
                    forward();
                });
        } else {
            // One line has no extent along the lead axis: one point slides
            // parallel to b alone, by halving steps, until its b coordinate
            // equals the other point's; a search that ends, ends there, so
            // the point takes that value at once. When line 2 is the one
            // without lead extent, the lead alignment has put P1 on the
            // meeting point already, and a line 2 with extent along b would
            // only pull it off: P1 stays.
            if (d2[a] == 0.0f && d1[b] != 0.0f && d2[b] != 0.0f) continue;
            if (d1[b] != 0.0f)
                pts.P1[b] = pts.P2[b];
            else if (d2[b] != 0.0f)
                pts.P2[b] = pts.P1[b];
        }
    }
    return {pts.P1[0], pts.P1[1], pts.P1[2]};
}

bool CalculateSoftwareVector1(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                const auto& c = face.Vertices;
                const float u[3] = {c[0].U, c[1].U, c[2].U};
                const float v[3] = {c[0].V, c[1].V, c[2].V};
                Vector3 v0First, v0Second, u0First, u0Second, u1First, u1Second;
                if (!BuildLine(face, v, 0.0f, v0First, v0Second) || !BuildLine(face, u, 0.0f, u0First, u0Second) ||
                    !BuildLine(face, u, 1.0f, u1First, u1Second))
                    continue;
                const Vector3 m1 = FindLineMeeting(v0First, v0Second, u1First, u1Second);
                const Vector3 m2 = FindLineMeeting(v0First, v0Second, u0First, u0Second);
                face.SoftwareVector1 = {m2.X - m1.X, m2.Y - m1.Y, m2.Z - m1.Z};
            }
    return state.MeshCount() > 0;
}

}  // namespace mirvak
