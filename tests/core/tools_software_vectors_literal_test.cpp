// Calculate > "Software Vectors (compatibility)" and its line meeting
// search against the literal search they replace (kept here as it was: one
// step at a time, every cycle through the same loops), on random line pairs,
// and on the lines the command draws from random models and the generated
// model. Every value must come out the same, bit for bit, with one
// exception: a NaN compares equal to any NaN.
// The literal search itself gives NaNs of either sign, depending on how the
// compiler folds the sign change of a backward step (an unoptimised build
// and an optimised one differ), so a NaN's sign is no result of it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "model_builders.h"
#include "tools/software_vectors.h"

namespace mirvak {
namespace {

namespace literal {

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

// The command with the literal search, on the lines the command draws.
bool CalculateSoftwareVector1(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                const std::optional<std::array<LinePair, 2>> lines = SoftwareVector1Lines(face);
                if (!lines) continue;
                const auto& [withU1, withU0] = *lines;
                const Vector3 m1 = FindLineMeeting(withU1.Start1, withU1.End1, withU1.Start2, withU1.End2);
                const Vector3 m2 = FindLineMeeting(withU0.Start1, withU0.End1, withU0.Start2, withU0.End2);
                // The command stores the vector only where it is a finite
                // Single; elsewhere the face keeps its own.
                const Vector3 vector{m2.X - m1.X, m2.Y - m1.Y, m2.Z - m1.Z};
                if (std::isfinite(vector.X) && std::isfinite(vector.Y) && std::isfinite(vector.Z))
                    face.SoftwareVector1 = vector;
            }
    return state.MeshCount() > 0;
}

}  // namespace literal

bool SameValue(float a, float b) { return test::Bits(a) == test::Bits(b) || (std::isnan(a) && std::isnan(b)); }

bool SamePoint(const Vector3& a, const Vector3& b) {
    return SameValue(a.X, b.X) && SameValue(a.Y, b.Y) && SameValue(a.Z, b.Z);
}

// Faces the same, the first software vector as SameValue says and
// everything else bit for bit.
bool SameFace(const Face& want, const Face& got) {
    Face rest = got;
    rest.SoftwareVector1 = want.SoftwareVector1;
    return SamePoint(want.SoftwareVector1, got.SoftwareVector1) && test::BitEqual(want, rest);
}

float Between(GeneratorRandom& rng, double lo, double hi) { return rng.Value(lo, hi); }

// Line pairs of the kinds the search meets, each kind with its own way of
// ending a cycle: crossing lines in space, some flat along an axis; lines
// on a small grid, sharing points, parallel or lying on each other; values
// from a short list with -0, 0, NaN and infinities; lines far from the
// origin, where steps soon move a coordinate by its last digit or not at
// all; points with -0 and 0 coordinates; a nearly flat line against a
// nearly steep one.
LinePair RandomLinePair(GeneratorRandom& rng, int kind) {
    LinePair p;
    Vector3* points[4] = {&p.Start1, &p.End1, &p.Start2, &p.End2};
    switch (kind) {
    case 0: {
        const Vector3 at{Between(rng, -50, 50), Between(rng, -50, 50), Between(rng, -50, 50)};
        for (int line = 0; line < 2; ++line) {
            Vector3 d{Between(rng, -3, 3), Between(rng, -3, 3), Between(rng, -3, 3)};
            if (test::Chance(rng, 30)) d.Z = 0;
            if (test::Chance(rng, 25)) d.Y = 0;
            if (test::Chance(rng, 20)) d.X = 0;
            for (int end = 0; end < 2; ++end) {
                const float t = Between(rng, -2, 2);
                *points[2 * line + end] = {at.X + t * d.X, at.Y + t * d.Y, at.Z + t * d.Z};
            }
        }
        break;
    }
    case 1:
        for (Vector3* q : points)
            *q = {static_cast<float>(rng.Below(3)), static_cast<float>(rng.Below(3)), static_cast<float>(rng.Below(3))};
        if (test::Chance(rng, 30)) p.Start2 = test::Chance(rng, 50) ? p.Start1 : p.End1;
        if (test::Chance(rng, 10)) p.End2 = p.Start2;
        break;
    case 2: {
        static const float kValues[] = {0.0f,
                                        -0.0f,
                                        1.0f,
                                        -1.0f,
                                        0.5f,
                                        3.0f,
                                        1e-3f,
                                        1e4f,
                                        std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::infinity(),
                                        -std::numeric_limits<float>::infinity()};
        for (Vector3* q : points) {
            float* c[3] = {&q->X, &q->Y, &q->Z};
            for (float* v : c) *v = test::Chance(rng, 30) ? kValues[rng.Below(11)] : Between(rng, -100, 100);
        }
        break;
    }
    case 3: {
        const float base = Between(rng, 1e3, 1e6);
        for (Vector3* q : points)
            *q = {base + Between(rng, -1, 1), base + Between(rng, -1, 1), base * Between(rng, -1, 1)};
        break;
    }
    case 4: {
        // Points in the plane z = -0 or z = 0 (or off it), with -0 and 0
        // among the other coordinates too.
        static const float kValues[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.0f};
        const bool planar = test::Chance(rng, 70);
        const float z = test::Chance(rng, 50) ? -0.0f : 0.0f;
        for (Vector3* q : points)
            *q = {kValues[rng.Below(5)], kValues[rng.Below(5)], planar ? z : kValues[rng.Below(5)]};
        break;
    }
    default: {
        const Vector3 at{Between(rng, -5, 5), Between(rng, -5, 5), 0};
        const Vector3 d1{Between(rng, -1, 1), Between(rng, -1e-3, 1e-3), 0};
        const Vector3 d2{Between(rng, -1e-3, 1e-3), Between(rng, -1, 1), Between(rng, -0.1, 0.1)};
        p.Start1 = at;
        p.End1 = {at.X + d1.X, at.Y + d1.Y, at.Z};
        p.Start2 = {at.X - d2.X, at.Y - d2.Y, at.Z - d2.Z};
        p.End2 = {at.X + d2.X, at.Y + d2.Y, at.Z + d2.Z};
        break;
    }
    }
    return p;
}

// Neighbouring pairs are of other kinds, and are searched side by side.
TEST(FindLineMeetings, SameAsTheLiteralSearchOnRandomLines) {
    GeneratorRandom rng{2024};
    std::vector<LinePair> pairs;
    for (int i = 0; i < 4800; ++i) pairs.push_back(RandomLinePair(rng, i % 6));
    std::vector<Vector3> points(pairs.size());
    FindLineMeetings(pairs, points);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const LinePair& p = pairs[i];
        const Vector3 want = literal::FindLineMeeting(p.Start1, p.End1, p.Start2, p.End2);
        const Vector3& got = points[i];
        ASSERT_TRUE(SamePoint(want, got)) << "pair " << i << " of kind " << i % 6 << ": " << want.X << " " << want.Y
                                          << " " << want.Z << " against " << got.X << " " << got.Y << " " << got.Z;
    }
}

// A -0 coordinate that no backward step has touched stays -0 (a forward
// step of -0 keeps it, a backward one makes it 0). Alignments that close
// without a backward step are rare in random pairs; these do.
TEST(FindLineMeetings, KeepsTheSignOfAZeroThatNoBackwardStepTouched) {
    struct Case {
        LinePair lines;
        Vector3 want;
    };
    const Case cases[] = {
        {{{-1, 1, -0.0f}, {-1, -0.0f, -0.0f}, {0, 2, -0.0f}, {0, -1, -0.0f}}, {-1, 2999, -0.0f}},
        {{{1, 1, -0.0f}, {0, 1, -0.0f}, {2, 2, -0.0f}, {-1, 2, -0.0f}}, {2999, 1, -0.0f}},
        {{{1, -1, -0.0f}, {0, -1, -0.0f}, {2, 2, -0.0f}, {-1, 2, -0.0f}}, {2999, -1, -0.0f}},
        {{{-0.0f, 1, 0}, {-0.0f, -0.0f, 0}, {0, 2, 0}, {-0.0f, -1, 0}}, {-0.0f, 2999, 0}},
    };
    std::vector<LinePair> pairs;
    for (const Case& c : cases) pairs.push_back(c.lines);
    std::vector<Vector3> points(pairs.size());
    FindLineMeetings(pairs, points);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const LinePair& l = pairs[i];
        EXPECT_TRUE(test::BitEqual(literal::FindLineMeeting(l.Start1, l.End1, l.Start2, l.End2), cases[i].want));
        const Vector3& got = points[i];
        EXPECT_TRUE(test::BitEqual(got, cases[i].want)) << got.X << " " << got.Y << " " << got.Z;
    }
}

// Random models of faces on a small grid, NaN corners and copies among
// them, whose texture coordinates are small whole numbers (many lines
// missing or running along an edge, corners sharing a value) or free values.
TEST(SoftwareVector1, SameAsTheLiteralSearchOnRandomModels) {
    GeneratorRandom rng{99};
    for (int round = 0; round < 40; ++round) {
        State state;
        test::AddRandomModel(state, rng, 1 + rng.Below(3), 50, round % 2 == 0);
        if (round % 4 >= 2)
            for (Mesh& mesh : state.Meshes)
                for (MeshLOD& lod : mesh.LODs)
                    for (Face& face : lod.Faces)
                        for (FaceVertex& v : face.Vertices) {
                            v.U = test::Chance(rng, 20) ? 1.0f : Between(rng, -1, 2);
                            v.V = test::Chance(rng, 20) ? 0.0f : Between(rng, -1, 2);
                        }
        State want = state;
        literal::CalculateSoftwareVector1(want);
        EXPECT_EQ(CalculateSoftwareVector1(state), state.MeshCount() > 0);
        test::ExpectSameFaces(want, state, SameFace);
        if (HasFatalFailure()) return;
    }
}

TEST(SoftwareVector1, SameAsTheLiteralSearchOnTheGeneratedModel) {
    State state;
    ASSERT_EQ(GenerateProject(state, {.faceCount = 20000}), "");
    State want = state;
    literal::CalculateSoftwareVector1(want);
    EXPECT_TRUE(CalculateSoftwareVector1(state));
    test::ExpectSameFaces(want, state, SameFace);
}

}  // namespace
}  // namespace mirvak
