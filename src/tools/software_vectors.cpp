#include "tools/software_vectors.h"

#include <algorithm>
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

// A point or a step of the search: three coordinates, in the order the
// alignment at hand needs (the coordinate it compares first), and a spare
// lane. Every lane is computed in Single arithmetic on its own, so the
// order of the lanes changes no value.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

// Every lane of the mask is lane 0 of m.
LaneMask FirstLane(LaneMask m) { return __builtin_shufflevector(m, m, 0, 0, 0, 0); }

// s where the mask is set, +0 elsewhere. Subtracting it from x takes the
// step s, or leaves x exactly as it is: x - (+0) is x for every x, -0
// included (unlike x + (+0)).
Lanes Masked(Lanes s, LaneMask m) { return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(s) & m); }

Lanes Gather(const float* p, const int lanes[3]) { return Lanes{p[lanes[0]], p[lanes[1]], p[lanes[2]], 0.0f}; }

void Scatter(const Lanes& v, float* p, const int lanes[3]) {
    p[lanes[0]] = v[0];
    p[lanes[1]] = v[1];
    p[lanes[2]] = v[2];
}

double Gap(float from, float to) { return static_cast<double>(to) - static_cast<double>(from); }

// Where an alignment stands: the point whose coordinate u is compared (in
// lane 0) and the other point, whose lane 0 holds w.
struct Position {
    Lanes u, w;
};

// The steps of an alignment, one per point; the other point keeps still
// unless kOtherMoves. A step of an axis is the step magnitude times the
// signs that turn it the right way. The signs are multiplied together
// first: each is -1, 0 or 1, so their product is exact, and the magnitude
// times it is the magnitude times one sign after another, to the last bit
// and the sign of a zero. Halving the magnitude halves the step exactly
// (sign changes and halving commute in Single arithmetic), so the steps
// themselves are halved.
template <bool kOtherMoves>
struct Slide {
    Lanes fu, fw;
    Position Forward(const Position& p) const { return {p.u + fu, kOtherMoves ? p.w + fw : p.w}; }
    Position Backward(const Position& p) const { return {p.u - fu, kOtherMoves ? p.w - fw : p.w}; }
    // A forward step, or none, by the mask: x - (-f) is x + f (a NaN may
    // come out with the other sign, which the stepped search does not fix
    // either: it differs between builds of it).
    Position ForwardIf(LaneMask m, const Position& p) const {
        return {p.u - Masked(-fu, m), kOtherMoves ? p.w - Masked(-fw, m) : p.w};
    }
    // A backward step, or none, by the mask.
    Position BackwardIf(LaneMask m, const Position& p) const {
        return {p.u - Masked(fu, m), kOtherMoves ? p.w - Masked(fw, m) : p.w};
    }
    void Halve() {
        fu = fu / 2.0f;
        if (kOtherMoves) fw = fw / 2.0f;
    }
};

// Every lane set where u < w, or where u > w.
LaneMask Below(const Position& p) { return FirstLane(p.u < p.w); }
LaneMask Above(const Position& p) { return FirstLane(p.u > p.w); }

// The stepping form that every alignment follows: while u and w differ,
// one cycle: forward steps while u < w, backward steps while u > w, then
// the steps are halved.
//
// A step that leaves u on the same side of w without bringing the two
// closer ends its run of steps: the steps have become too small for Single
// coordinates (u does not move, or both move by the same last digit), and
// further such steps would only walk the points along. A cycle in which no
// step brought them closer ends the alignment.
//
// One cycle from `at`, one step at a time; false when the alignment ends
// with it.
template <bool kOtherMoves>
[[gnu::noinline]] bool SteppedCycle(Slide<kOtherMoves>& slide, Position& at) {
    bool closer = false;
    for (int64_t i = 0; at.u[0] < at.w[0] && i < kMaxSteps; ++i) {
        const double gap = Gap(at.u[0], at.w[0]);
        at = slide.Forward(at);
        if (at.u[0] < at.w[0] && !(Gap(at.u[0], at.w[0]) < gap)) break;
        closer = true;
    }
    for (int64_t i = 0; at.u[0] > at.w[0] && i < kMaxSteps; ++i) {
        const double gap = Gap(at.w[0], at.u[0]);
        at = slide.Backward(at);
        if (at.u[0] > at.w[0] && !(Gap(at.w[0], at.u[0]) < gap)) break;
        closer = true;
    }
    slide.Halve();
    return closer;
}

// One cycle from `at`; false when the alignment has ended, before the
// cycle (u = w, or a coordinate is not a number) or with it.
//
// Nearly every cycle of an alignment that closes starts below w and takes
// one or two forward steps, the first of them closer, then at most one
// backward step that does not leave u above w. Such a cycle is computed
// with its second forward step and its backward step each taken as the
// step or as a step of nothing, as the comparison says, which spares the
// processor a guess at each turn; the tests that it was such a cycle come
// after, in one branch that is nearly always taken the same way. Any other
// cycle is stepped through one step at a time. Both give the same values.
template <bool kOtherMoves>
[[gnu::always_inline]] inline bool Cycle(Slide<kOtherMoves>& slide, Position& at) {
    const float u = at.u[0], w = at.w[0];
    if (u < w) {
        // A step that yields a NaN compares false every way, and the
        // stepped cycle stops right after it; so does this one.
        const Position one = slide.Forward(at);
        const Position ahead = slide.ForwardIf(Below(one), one);  // where the forward steps end
        const Position end = slide.BackwardIf(Above(ahead), ahead);
        const float u1 = one.u[0], w1 = one.w[0];
        const bool twoSteps = u1 < w1;
        const bool notCloser = !(Gap(u1, w1) < Gap(u, w));  // the run would stop after one step
        const bool shortOf = ahead.u[0] < ahead.w[0];       // a third forward step would follow
        const bool over = end.u[0] > end.w[0];              // a second backward step would follow
        if (!((twoSteps & (notCloser | shortOf)) | over)) {
            at = end;
            slide.Halve();
            return true;
        }
    } else if (!(u > w)) {
        return false;
    }
    // On copies, so that the slide and position in hand need not live in
    // memory for the call.
    Slide<kOtherMoves> steppedSlide = slide;
    Position steppedAt = at;
    const bool more = SteppedCycle(steppedSlide, steppedAt);
    slide = steppedSlide;
    at = steppedAt;
    return more;
}

// The next cycle of an alignment that has run `cycles` cycles; false when
// it has ended.
template <bool kOtherMoves>
[[gnu::always_inline]] inline bool NextCycle(Slide<kOtherMoves>& slide, Position& at, int& cycles) {
    return Cycle(slide, at) && ++cycles < kMaxCycles;
}

// Runs the alignments whose flag is set, two of them side by side: each
// cycle waits on its steps' results, and the processor fills the wait with
// the other alignment's cycle.
template <bool kOtherMoves>
void RunAlignments(bool runX, Slide<kOtherMoves> x, Position& atX, bool runY, Slide<kOtherMoves> y, Position& atY) {
    // Worked on in copies, which the compiler can keep in registers.
    Position nowX = atX, nowY = atY;
    int cyclesX = 0, cyclesY = 0;
    while (runX && runY) {
        runX = NextCycle(x, nowX, cyclesX);
        runY = NextCycle(y, nowY, cyclesY);
    }
    while (runX) runX = NextCycle(x, nowX, cyclesX);
    while (runY) runY = NextCycle(y, nowY, cyclesY);
    atX = nowX;
    atY = nowY;
}

// One search for the point where two lines meet: the stretched lines, the
// plan of alignments, and the two search points, P1 on line 1 and P2 on
// line 2. An alignment is started (which may finish it at once, or show
// that it moves nothing), run by cycles, and ended, which takes the points
// it reached back into the search.
class MeetingSearch {
public:
    MeetingSearch(const Vector3& line1Start, const Vector3& line1End, const Vector3& line2Start,
                  const Vector3& line2End) {
        const float start1[3] = {line1Start.X, line1Start.Y, line1Start.Z};
        const float end1[3] = {line1End.X, line1End.Y, line1End.Z};
        const float start2[3] = {line2Start.X, line2Start.Y, line2Start.Z};
        const float end2[3] = {line2End.X, line2End.Y, line2End.Z};
        // Each line stretched about its midpoint; the search points start
        // at the stretched starts.
        for (int k = 0; k < 3; ++k) {
            const float e1 = static_cast<float>(static_cast<double>(end1[k] - start1[k]) * 1000.0);
            p1_[k] = end1[k] - e1;
            d1_[k] = (e1 + start1[k]) - p1_[k];
            const float e2 = static_cast<float>(static_cast<double>(end2[k] - start2[k]) * 1000.0);
            p2_[k] = end2[k] - e2;
            d2_[k] = (e2 + start2[k]) - p2_[k];
        }
        // The plan: the lead axis, then the further axes in order. With
        // neither, the result is the stretched start of line 1.
        auto flat = [&](int axis) { return d1_[axis] == 0.0f && d2_[axis] == 0.0f; };
        if (!flat(0)) {
            lead_ = 0;
            if (!flat(1)) further_[furtherCount_++] = 1;
            if (!flat(2)) further_[furtherCount_++] = 2;
        } else if (!flat(1)) {
            lead_ = 1;
            further_[furtherCount_++] = 2;
        }
    }

    Vector3 Point() const { return {p1_[0], p1_[1], p1_[2]}; }

    // The lead alignment: the point of a line with extent along the lead
    // axis a moves, by the current fraction of its direction, taken the
    // way the lead coordinate grows, until its coordinate on a equals the
    // other point's. Lanes a, b, c.
    bool StartLead(Slide<false>& slide, Position& at) {
        if (lead_ < 0) return false;
        const int a = lead_;
        const int b = a == 0 ? 1 : 0;
        const int c = 3 - a - b;
        lanes_[0] = a;
        lanes_[1] = b;
        lanes_[2] = c;
        driverIsLine1_ = d1_[a] != 0.0f;
        const float* d = driverIsLine1_ ? d1_ : d2_;
        const float sa = Sgn(d[a]);
        slide.fu = Lanes{std::fabs(d[a]), std::fabs(d[b]) * (Sgn(d[b]) * sa), std::fabs(d[c]) * (Sgn(d[c]) * sa), 0.0f};
        slide.fw = Lanes{};
        const float w = driverIsLine1_ ? p2_[a] : p1_[a];
        at = {Gather(driverIsLine1_ ? p1_ : p2_, lanes_), Lanes{w, w, w, w}};
        return true;
    }

    void EndLead(const Position& at) { Scatter(at.u, driverIsLine1_ ? p1_ : p2_, lanes_); }

    // The alignment of further axis i. When both lines have extent along
    // the lead axis, both points move along their lines in lock-step,
    // keeping their lead coordinates equal, until their coordinates on b
    // agree; lanes b, a, c. Otherwise one point takes the other's b
    // coordinate at once, and there is nothing to run.
    bool StartFurther(int i, Slide<true>& slide, Position& at) {
        if (i >= furtherCount_) return false;
        const int a = lead_;
        const int b = further_[i];
        const int c = 3 - a - b;
        if (d1_[a] == 0.0f || d2_[a] == 0.0f) {
            // One point slides parallel to b alone, by halving steps, until
            // its b coordinate equals the other point's; a search that
            // ends, ends there, so the point takes that value at once.
            // When line 2 is the one without lead extent, the lead
            // alignment has put P1 on the meeting point already, and a
            // line 2 with extent along b would only pull it off: P1 stays.
            if (d2_[a] == 0.0f && d1_[b] != 0.0f && d2_[b] != 0.0f) return false;
            if (d1_[b] != 0.0f)
                p1_[b] = p2_[b];
            else if (d2_[b] != 0.0f)
                p2_[b] = p1_[b];
            return false;
        }
        driverIsLine1_ = d1_[b] != 0.0f;
        if (!driverIsLine1_ && d2_[b] == 0.0f) return false;
        lanes_[0] = b;
        lanes_[1] = a;
        lanes_[2] = c;
        const float r = d2_[a] / d1_[a];
        const float s1a = std::fabs(d1_[a]), s1b = std::fabs(d1_[b]), s1c = std::fabs(d1_[c]);
        const float s2a = std::fabs(d2_[a] / r), s2b = std::fabs(d2_[b] / r), s2c = std::fabs(d2_[c] / r);
        const float g = driverIsLine1_ ? Sgn(d1_[b]) : Sgn(d2_[b]);
        const float sa1 = Sgn(d1_[a]), sa2 = Sgn(d2_[a]);
        const float sb1 = Sgn(d1_[b]), sb2 = Sgn(d2_[b]);
        const float sc1 = Sgn(d1_[c]), sc2 = Sgn(d2_[c]);
        if (driverIsLine1_) {
            slide.fu = Lanes{s1b, s1a * (sa1 * g), s1c * (sc1 * g), 0.0f};
            slide.fw = Lanes{s2b * (sb2 * sa2 * sa1 * g), s2a * (sa1 * g), s2c * (sc2 * sa2 * sa1 * g), 0.0f};
            // Line 2 moving along b at least as fast as line 1, the same
            // way: no step brings the two b coordinates closer.
            if (slide.fw[0] >= slide.fu[0]) return false;
            at = {Gather(p1_, lanes_), Gather(p2_, lanes_)};
        } else {
            slide.fu = Lanes{s2b, s2a * (sa2 * g), s2c * (sc2 * g), 0.0f};
            slide.fw = Lanes{s1b * (sb1 * sa1 * sa2 * g), s1a * (sa2 * g), s1c * (sc1 * sa1 * sa2 * g), 0.0f};
            at = {Gather(p2_, lanes_), Gather(p1_, lanes_)};
        }
        return true;
    }

    void EndFurther(const Position& at) {
        Scatter(at.u, driverIsLine1_ ? p1_ : p2_, lanes_);
        Scatter(at.w, driverIsLine1_ ? p2_ : p1_, lanes_);
    }

private:
    float p1_[3], p2_[3], d1_[3], d2_[3];
    int lead_ = -1;
    int further_[2] = {};
    int furtherCount_ = 0;
    // The alignment under way: the axes in its lanes, and whether P1 is
    // the point whose coordinate is u.
    int lanes_[3] = {};
    bool driverIsLine1_ = true;
};

// Runs search x, and search y beside it when there is one.
void RunSearches(MeetingSearch& x, MeetingSearch* y) {
    {
        Slide<false> slideX, slideY;
        Position atX{}, atY{};
        const bool runX = x.StartLead(slideX, atX);
        const bool runY = y && y->StartLead(slideY, atY);
        RunAlignments(runX, slideX, atX, runY, slideY, atY);
        if (runX) x.EndLead(atX);
        if (runY) y->EndLead(atY);
    }
    for (int i = 0; i < 2; ++i) {
        Slide<true> slideX, slideY;
        Position atX{}, atY{};
        const bool runX = x.StartFurther(i, slideX, atX);
        const bool runY = y && y->StartFurther(i, slideY, atY);
        RunAlignments(runX, slideX, atX, runY, slideY, atY);
        if (runX) x.EndFurther(atX);
        if (runY) y->EndFurther(atY);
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

void FindLineMeetings(std::span<const LinePair> pairs, std::span<Vector3> points) {
    const size_t count = std::min(pairs.size(), points.size());
    for (size_t i = 0; i < count; i += 2) {
        const LinePair& a = pairs[i];
        MeetingSearch x(a.Start1, a.End1, a.Start2, a.End2);
        if (i + 1 < count) {
            const LinePair& b = pairs[i + 1];
            MeetingSearch y(b.Start1, b.End1, b.Start2, b.End2);
            RunSearches(x, &y);
            points[i + 1] = y.Point();
        } else {
            RunSearches(x, nullptr);
        }
        points[i] = x.Point();
    }
}

std::optional<std::array<LinePair, 2>> SoftwareVector1Lines(const Face& face) {
    const auto& c = face.Vertices;
    const float u[3] = {c[0].U, c[1].U, c[2].U};
    const float v[3] = {c[0].V, c[1].V, c[2].V};
    Vector3 v0First, v0Second, u0First, u0Second, u1First, u1Second;
    if (!BuildLine(face, v, 0.0f, v0First, v0Second) || !BuildLine(face, u, 0.0f, u0First, u0Second) ||
        !BuildLine(face, u, 1.0f, u1First, u1Second))
        return std::nullopt;
    return std::array<LinePair, 2>{LinePair{v0First, v0Second, u1First, u1Second},
                                   LinePair{v0First, v0Second, u0First, u0Second}};
}

bool CalculateSoftwareVector1(State& state) {
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                const std::optional<std::array<LinePair, 2>> lines = SoftwareVector1Lines(face);
                if (!lines) continue;
                // The two meetings of the face, side by side.
                Vector3 meetings[2];
                FindLineMeetings(*lines, meetings);
                const Vector3 p1 = meetings[0], p2 = meetings[1];
                const Vector3 vector{p2.X - p1.X, p2.Y - p1.Y, p2.Z - p1.Z};
                // Corners so far apart that the stretched lines leave the
                // Single range give no vector: the face keeps its own.
                if (std::isfinite(vector.X) && std::isfinite(vector.Y) && std::isfinite(vector.Z))
                    face.SoftwareVector1 = vector;
            }
    return state.MeshCount() > 0;
}

}  // namespace mirvak
