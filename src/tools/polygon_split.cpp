#include "tools/polygon_split.h"

#include <algorithm>
#include <cmath>

namespace mirvak {

namespace {

using Point = PolygonSplitter::Point;

// Twice the signed area of the triangle a, b, c: positive when it turns
// counter-clockwise.
double Orient(const Point& a, const Point& b, const Point& c) {
    return (b.X - a.X) * (c.Y - a.Y) - (b.Y - a.Y) * (c.X - a.X);
}

double Cross(const Point& d, const Point& e) { return d.X * e.Y - d.Y * e.X; }
double Dot(const Point& d, const Point& e) { return d.X * e.X + d.Y * e.Y; }
Point Minus(const Point& b, const Point& a) { return {b.X - a.X, b.Y - a.Y}; }
double Square(const Point& d) { return Dot(d, d); }

// c, known to lie on the line through a and b, lies on the segment a b.
bool WithinSegment(const Point& a, const Point& b, const Point& c) {
    return std::min(a.X, b.X) <= c.X && c.X <= std::max(a.X, b.X) && std::min(a.Y, b.Y) <= c.Y &&
           c.Y <= std::max(a.Y, b.Y);
}

bool Opposite(double s, double t) { return (s > 0 && t < 0) || (s < 0 && t > 0); }

// The tests of the ear clipping one polygon may make; beyond them it counts
// as not cleanly split, so that no outline can hold the import up for long.
constexpr int64_t kMaxClipWork = int64_t{1} << 28;

// How far from a line, relative to the largest coordinate, a corner counts
// as on it: a few times the rounding of a Single.
constexpr double kOnLine = 0x1p-21;

}  // namespace

bool PolygonSplitter::Split(std::span<const Vector3> corners) {
    const auto n = static_cast<int32_t>(corners.size());
    faces_.clear();
    all_.resize(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) all_[static_cast<size_t>(k)] = k;
    if (!Project(corners)) {
        Fan(all_);
        return false;
    }
    if (FanIsClean(points_)) {
        Fan(all_);
        return true;
    }
    if (!Measure()) {
        Fan(all_);
        return false;
    }

    // Repeated neighbouring corners (the first corner written again at the
    // end, say) add nothing to the outline: the first of each run stays.
    ring_.clear();
    for (int32_t k = 0; k < n; ++k)
        if (ring_.empty() || !(corners[static_cast<size_t>(k)] == corners[static_cast<size_t>(ring_.back())]))
            ring_.push_back(k);
    while (ring_.size() > 1 && corners[static_cast<size_t>(ring_.back())] == corners[0]) ring_.pop_back();

    ringPoints_.clear();
    for (int32_t k : ring_) ringPoints_.push_back(points_[static_cast<size_t>(k)]);

    bool clean = false;
    if (ring_.size() >= 3) {
        if (ring_.size() < all_.size() && FanIsClean(ringPoints_)) {
            Fan(ring_);
            return true;
        }
        clean = ring_.size() <= static_cast<size_t>(kMaxClippedCorners) && IsSimple(ringPoints_) &&
                ClipEars(ringPoints_, ring_);
    }
    if (!clean) {
        faces_.clear();
        Fan(all_);
    }
    return clean;
}

// The corners in the best-fit plane, seen along the axis of the Newell
// normal's largest component and mirrored where needed so that the outline
// winds counter-clockwise. False when that component is 0.
bool PolygonSplitter::Project(std::span<const Vector3> corners) {
    double normal[3] = {0, 0, 0};
    const size_t n = corners.size();
    double ax = corners[n - 1].X, ay = corners[n - 1].Y, az = corners[n - 1].Z;
    for (const Vector3& b : corners) {
        const double bx = b.X, by = b.Y, bz = b.Z;
        normal[0] += (ay - by) * (az + bz);
        normal[1] += (az - bz) * (ax + bx);
        normal[2] += (ax - bx) * (ay + by);
        ax = bx, ay = by, az = bz;
    }
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs(normal[i]) > std::abs(normal[axis])) axis = i;
    // The two other axes in turn after the normal's, so that the outline's
    // area there has the sign of that component.
    const double mirror = normal[axis] > 0 ? 1 : -1;
    points_.resize(n);
    auto project = [&](auto u, auto v) {
        for (size_t k = 0; k < n; ++k) points_[k] = {mirror * static_cast<double>(u(corners[k])), v(corners[k])};
    };
    const auto x = [](const Vector3& c) { return static_cast<double>(c.X); };
    const auto y = [](const Vector3& c) { return static_cast<double>(c.Y); };
    const auto z = [](const Vector3& c) { return static_cast<double>(c.Z); };
    if (axis == 0)
        project(y, z);
    else if (axis == 1)
        project(z, x);
    else
        project(x, y);
    twiceArea_ = std::abs(normal[axis]);
    measured_ = false;
    return twiceArea_ > 0;
}

// How far from a line a corner counts as on it, and the diagonal of the
// corners' box, the first time they are needed (a convex polygon whose fan
// is clean at first sight needs neither). False when the polygon encloses
// no area: no more than a strip as long as the polygon and as wide as a
// corner may stand off a line it lies on.
bool PolygonSplitter::Measure() {
    if (!measured_) {
        Point low = points_[0], high = points_[0];
        for (const Point& p : points_) {
            low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
            high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
        }
        const double largest = std::max({std::abs(low.X), std::abs(high.X), std::abs(low.Y), std::abs(high.Y)});
        onLine_ = kOnLine * largest;
        diagonal2_ = Square(Minus(high, low));
        measured_ = true;
    }
    return twiceArea_ * twiceArea_ > 4 * onLine_ * onLine_ * diagonal2_;
}

// A triangle, or a quad of twice the signed area twiceArea, whose corners
// all lie on a line: it is no wider than a corner may stand off a line
// across its longest side (squared, longest2).
bool PolygonSplitter::Flat(double twiceArea, double longest2) const {
    return twiceArea * twiceArea <= onLine_ * onLine_ * longest2;
}

bool PolygonSplitter::FlatTriangle(const Point& a, const Point& b, const Point& c) const {
    return Flat(Orient(a, b, c), std::max({Square(Minus(b, a)), Square(Minus(c, b)), Square(Minus(a, c))}));
}

// The fan over ring covers it once: every turn of the outline (edges of no
// length passed over) goes left or straight on, the outline winds once, and
// every face of the fan encloses some area.
bool PolygonSplitter::FanIsClean(std::span<const Point> ring) {
    const size_t m = ring.size();
    auto at = [&](size_t k) { return ring[k < m ? k : k - m]; };
    // The corner before the first, with an edge of some length to it.
    size_t before = m;
    while (before-- > 0 && at(before) == at(0)) {
    }
    if (before == SIZE_MAX) return false;
    Point corner = at(0), in = Minus(corner, at(before));
    int revolutions = 0;
    bool straight = false;  // some corner goes straight on or repeats the one before
    for (size_t k = 1; k <= m; ++k) {
        const Point to = at(k);
        const Point out = Minus(to, corner);
        if (out == Point{}) {
            straight = true;
            continue;
        }
        const double turn = Cross(in, out);
        const bool ahead = Dot(in, out) >= 0;
        // Up to a quarter turn left passes at once. Otherwise a turn that
        // is flat (to either side) passes when it goes on rather than back,
        // any other when it turns left.
        if (!(turn > 0 && ahead)) {
            Measure();
            // The triangle of the two edges has the sides in, out and their
            // sum.
            const Point across{in.X + out.X, in.Y + out.Y};
            const bool flat = Flat(turn, std::max({Square(in), Square(out), Square(across)}));
            if (flat ? !ahead : !(turn > 0)) return false;
            straight = straight || flat;
        }
        // The edges' direction turns left by less than half a turn at a
        // time (or a little right on a straight line): as the outline winds
        // once, it passes the direction of the X axis once more turning
        // left, upwards, than turning right, downwards.
        if (in.Y < 0 && out.Y >= 0 && turn > 0) ++revolutions;
        if (in.Y >= 0 && out.Y < 0 && turn < 0) --revolutions;
        in = out;
        corner = to;
    }
    if (revolutions != 1) return false;
    // Each face of the fan over a convex outline that turns at every corner
    // has corners that do not lie on a line.
    if (!straight) return true;
    Measure();

    const Point first = at(0);
    for (size_t start = 1; start + 1 < m; start += 2) {
        const Point b = at(start), c = at(start + 1);
        double area = Orient(first, b, c);
        if (start + 2 < m) area += Orient(first, c, at(start + 2));
        if (!(area > 0)) return false;
        // Flat only when no wider than a corner may stand off a line across
        // it; the polygon's diagonal bounds the face's longest side.
        if (Flat(area, diagonal2_)) {
            double longest2 = std::max(Square(Minus(b, first)), Square(Minus(c, first)));
            if (start + 2 < m) longest2 = std::max(longest2, Square(Minus(at(start + 2), first)));
            if (Flat(area, longest2)) return false;
        }
    }
    return true;
}

// Today's fan over ring: (0, 1, 2[, 3]), then (0, 3, 4[, 5]), (0, 5, 6[, 7])
// and so on, a quad while two corners remain after the first two.
void PolygonSplitter::Fan(const std::vector<int32_t>& ring) {
    const size_t m = ring.size();
    for (size_t start = 1; start + 1 < m; start += 2) {
        const bool quad = start + 2 < m;
        faces_.push_back({{ring[0], ring[start], ring[start + 1], quad ? ring[start + 2] : 0}, quad ? 4 : 3});
    }
}

// The closed segments a b and c d have a point in common, or come closer
// than a corner may stand off a line.
bool PolygonSplitter::SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) const {
    const double e = onLine_;
    if (std::max(a.X, b.X) + e < std::min(c.X, d.X) || std::max(c.X, d.X) + e < std::min(a.X, b.X) ||
        std::max(a.Y, b.Y) + e < std::min(c.Y, d.Y) || std::max(c.Y, d.Y) + e < std::min(a.Y, b.Y))
        return false;
    // Each end's side of the other segment's line, 0 when on it.
    auto side = [this](const Point& p, const Point& q, const Point& r) {
        const double o = Orient(p, q, r);
        return Flat(o, Square(Minus(q, p))) ? 0.0 : o;
    };
    const double d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (Opposite(d1, d2) && Opposite(d3, d4)) return true;
    auto near = [e](const Point& p, const Point& q, const Point& r) {
        return WithinSegment({std::min(p.X, q.X) - e, std::min(p.Y, q.Y) - e},
                             {std::max(p.X, q.X) + e, std::max(p.Y, q.Y) + e}, r);
    };
    return (d1 == 0 && near(c, d, a)) || (d2 == 0 && near(c, d, b)) || (d3 == 0 && near(a, b, c)) ||
           (d4 == 0 && near(a, b, d));
}

// The outline of ring neither crosses nor touches itself: no edge without
// length, no two neighbouring edges folded onto each other, no two other
// edges with a point in common.
bool PolygonSplitter::IsSimple(std::span<const Point> ring) const {
    const size_t m = ring.size();
    auto at = [&](size_t k) { return ring[k % m]; };
    for (size_t k = 0; k < m; ++k) {
        const Point a = at(k), b = at(k + 1), c = at(k + 2);
        if (a == b) return false;
        if (FlatTriangle(a, b, c) && Dot(Minus(b, a), Minus(c, b)) < 0) return false;
    }
    for (size_t k = 0; k + 2 < m; ++k) {
        const Point a = at(k), b = at(k + 1);
        for (size_t l = k + 2; l < m; ++l) {
            if (k == 0 && l + 1 == m) continue;  // the edge before the first
            if (SegmentsMeet(a, b, at(l), at(l + 1))) return false;
        }
    }
    return true;
}

// Cuts off, one after another, a corner whose triangle with its two
// neighbours turns left and holds no other corner that does not (only such
// corners can lie inside an ear of an outline that does not touch itself),
// taking a triangle that is not flat while there is one. False when no such
// corner is left or the work runs over its limit.
bool PolygonSplitter::ClipEars(std::span<const Point> points, const std::vector<int32_t>& ring) {
    const auto m = static_cast<int32_t>(ring.size());
    auto point = [&](int32_t k) -> const Point& { return points[static_cast<size_t>(k)]; };
    next_.resize(static_cast<size_t>(m));
    prev_.resize(static_cast<size_t>(m));
    isReflex_.assign(static_cast<size_t>(m), 0);
    reflex_.clear();
    for (int32_t k = 0; k < m; ++k) {
        next_[static_cast<size_t>(k)] = k + 1 == m ? 0 : k + 1;
        prev_[static_cast<size_t>(k)] = k == 0 ? m - 1 : k - 1;
    }
    // A corner that turns right, or goes straight on as far as a corner
    // may stand off a line, is no ear and may stand in the way of one.
    auto turnsLeft = [&](int32_t k) {
        return Orient(point(prev_[static_cast<size_t>(k)]), point(k), point(next_[static_cast<size_t>(k)])) > 0;
    };
    auto blocks = [&](int32_t k) {
        const Point &a = point(prev_[static_cast<size_t>(k)]), &b = point(k), &c = point(next_[static_cast<size_t>(k)]);
        return !(Orient(a, b, c) > 0) || FlatTriangle(a, b, c);
    };
    for (int32_t k = 0; k < m; ++k) {
        if (!blocks(k)) continue;
        isReflex_[static_cast<size_t>(k)] = 1;
        reflex_.push_back(k);
    }

    int64_t work = 0;
    // k can be cut off: a left turn, not flat unless flatAllowed, with no
    // blocking corner inside its triangle, on its sides or as near them as
    // a corner may stand off a line.
    auto isEar = [&](int32_t k, bool flatAllowed) {
        if (isReflex_[static_cast<size_t>(k)] && !(flatAllowed && turnsLeft(k))) return false;
        const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
        const Point &a = point(p), &b = point(k), &c = point(q);
        work += static_cast<int64_t>(reflex_.size()) + 1;
        const double e2 = onLine_ * onLine_, ab = e2 * Square(Minus(b, a)), bc = e2 * Square(Minus(c, b)),
                     ca = e2 * Square(Minus(a, c));
        auto inside = [](double o, double limit) { return o >= 0 || o * o <= limit; };
        const double left = std::min({a.X, b.X, c.X}) - onLine_, right = std::max({a.X, b.X, c.X}) + onLine_;
        const double bottom = std::min({a.Y, b.Y, c.Y}) - onLine_, top = std::max({a.Y, b.Y, c.Y}) + onLine_;
        for (int32_t r : reflex_) {
            const Point& x = point(r);
            if (x.X < left || x.X > right || x.Y < bottom || x.Y > top || r == p || r == k || r == q) continue;
            if (inside(Orient(a, b, x), ab) && inside(Orient(b, c, x), bc) && inside(Orient(c, a, x), ca)) return false;
        }
        return true;
    };
    auto update = [&](int32_t k) {
        const bool now = blocks(k);
        if (now == static_cast<bool>(isReflex_[static_cast<size_t>(k)])) return;
        isReflex_[static_cast<size_t>(k)] = now ? 1 : 0;
        if (now)
            reflex_.push_back(k);
        else
            reflex_.erase(std::find(reflex_.begin(), reflex_.end(), k));
    };
    auto clip = [&](int32_t p, int32_t k, int32_t q) {
        faces_.push_back(
            {{ring[static_cast<size_t>(p)], ring[static_cast<size_t>(k)], ring[static_cast<size_t>(q)], 0}, 3});
    };

    int32_t count = m, k = 0, misses = 0;
    bool flatAllowed = false;  // after a whole round found no ear that is not flat
    while (count > 3) {
        if (work > kMaxClipWork) return false;
        if (!isEar(k, flatAllowed)) {
            k = next_[static_cast<size_t>(k)];
            if (++misses < count) continue;
            if (flatAllowed) return false;
            flatAllowed = true;
            misses = 0;
            continue;
        }
        const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
        clip(p, k, q);
        next_[static_cast<size_t>(p)] = q;
        prev_[static_cast<size_t>(q)] = p;
        --count;
        if (isReflex_[static_cast<size_t>(k)]) {
            isReflex_[static_cast<size_t>(k)] = 0;
            reflex_.erase(std::find(reflex_.begin(), reflex_.end(), k));
        }
        update(p);
        update(q);
        k = p;  // the next ear is often a neighbour: p, then q, then on
        misses = 0;
        flatAllowed = false;
    }
    const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
    if (!turnsLeft(k)) return false;
    clip(p, k, q);
    return true;
}

}  // namespace mirvak
