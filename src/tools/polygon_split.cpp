#include "tools/polygon_split.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <set>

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

using Box = PolygonSplitter::Box;

bool Meets(const Box& a, const Box& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Bottom <= b.Top && b.Bottom <= a.Top;
}

// Every point of the box stands right of the line from from to to by more
// than limit allows (limit as Flat takes it: a corner's leeway squared
// times the line's length squared): the box's corner furthest to the left
// does.
bool WhollyRightOf(const Point& from, const Point& to, double limit, const Box& box) {
    const Point d = Minus(to, from);
    const double o = Orient(from, to, {d.Y > 0 ? box.Left : box.Right, d.X > 0 ? box.Top : box.Bottom});
    return o < 0 && o * o > limit;
}

// The sweep's order of points: by X, then by Y.
bool Before(const Point& a, const Point& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); }

// Which half turn counter-clockwise from the direction base the direction d
// lies in: 0 from base up to its opposite, 1 from there on.
int HalfFrom(const Point& base, const Point& d) {
    const double c = Cross(base, d);
    return c > 0 || (c == 0 && Dot(base, d) > 0) ? 0 : 1;
}

// Turning counter-clockwise from the direction base, d comes before e.
bool TurnsBefore(const Point& base, const Point& d, const Point& e) {
    const int hd = HalfFrom(base, d), he = HalfFrom(base, e);
    return hd != he ? hd < he : Cross(d, e) > 0;
}

// The k-d tree of the corners in the way of ears splits no further than
// parts of this many corners.
constexpr size_t kTreeLeaf = 6;

// The work the search for corners on edges, or the ear clipping, of a
// polygon of n corners may do, in corners tried and parts of a tree
// searched: 32 times n times the bits of n. Beyond it the polygon counts as
// not cleanly split, so that no outline holds the import up for long (a
// few microseconds a corner); the big polygons we tried, combs, spirals,
// stars and outlines with holes, needed a sixth of it or less.
int64_t MaxWork(size_t n) { return 32 * static_cast<int64_t>(n) * std::bit_width(n); }

// How far from a line, relative to the largest coordinate, a corner counts
// as on it: a few times the rounding of a Single.
constexpr double kOnLine = 0x1p-21;

// The working lists, some twenty of a corner's place, its point in the
// plane, its edges and a tree of them: at most 512 bytes a corner with the
// room they grow into.
constexpr int64_t kSplitBytesPerCorner = 512;

}  // namespace

int64_t PolygonSplitter::WorkingBytes(int64_t corners) { return kSplitBytesPerCorner * corners; }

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
        clean = IsWeaklySimple(ringPoints_) && ClipEars(ringPoints_, ring_);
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

// r lies on the segment p q, or stands off it by no more than a corner may
// stand off a line.
bool PolygonSplitter::NearSegment(const Point& p, const Point& q, const Point& r) const {
    const double e = onLine_;
    return Flat(Orient(p, q, r), Square(Minus(q, p))) &&
           WithinSegment({std::min(p.X, q.X) - e, std::min(p.Y, q.Y) - e},
                         {std::max(p.X, q.X) + e, std::max(p.Y, q.Y) + e}, r);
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
    return (d1 == 0 && NearSegment(c, d, a)) || (d2 == 0 && NearSegment(c, d, b)) ||
           (d3 == 0 && NearSegment(a, b, c)) || (d4 == 0 && NearSegment(a, b, d));
}

// The outline of ring neither crosses nor touches itself, but for cuts: no
// edge without length, no two neighbouring edges folded onto each other, no
// edge travelled twice but once each way (a cut), no corner on an edge or as
// near it as a corner may stand off a line but the edge's own ends, no
// corner met twice but the ends of cuts, where the outline passes without
// crossing itself, and no two edges that cross.
bool PolygonSplitter::IsWeaklySimple(std::span<const Point> ring) {
    const auto m = static_cast<int32_t>(ring.size());
    auto at = [&](int32_t k) -> const Point& { return ring[static_cast<size_t>(k % m)]; };
    for (int32_t k = 0; k < m; ++k) {
        const Point &a = at(k), &b = at(k + 1), &c = at(k + 2);
        if (a == b) return false;
        if (FlatTriangle(a, b, c) && Dot(Minus(b, a), Minus(c, b)) < 0) return false;
    }

    // Each edge from its end first in the sweep's order; the corners in
    // that order, those in one place next to each other.
    low_.resize(static_cast<size_t>(m));
    high_.resize(static_cast<size_t>(m));
    for (int32_t k = 0; k < m; ++k) {
        const bool forward = Before(at(k), at(k + 1));
        low_[static_cast<size_t>(k)] = forward ? at(k) : at(k + 1);
        high_[static_cast<size_t>(k)] = forward ? at(k + 1) : at(k);
    }
    byPlace_.resize(static_cast<size_t>(m));
    std::iota(byPlace_.begin(), byPlace_.end(), 0);
    std::sort(byPlace_.begin(), byPlace_.end(), [&](int32_t a, int32_t b) {
        const Point &pa = at(a), &pb = at(b);
        return pa != pb ? Before(pa, pb) : a < b;
    });
    bool metTwice = false;
    for (int32_t i = 1; i < m && !metTwice; ++i)
        metTwice = at(byPlace_[static_cast<size_t>(i)]) == at(byPlace_[static_cast<size_t>(i - 1)]);

    // Edges travelled twice, which only corners met twice can bound: once
    // each way, a cut; otherwise the outline doubles back on itself.
    twin_.assign(static_cast<size_t>(m), -1);
    if (metTwice) {
        order_.resize(static_cast<size_t>(m));
        std::iota(order_.begin(), order_.end(), 0);
        std::sort(order_.begin(), order_.end(), [&](int32_t a, int32_t b) {
            const Point &al = low_[static_cast<size_t>(a)], &bl = low_[static_cast<size_t>(b)];
            if (al != bl) return Before(al, bl);
            const Point &ah = high_[static_cast<size_t>(a)], &bh = high_[static_cast<size_t>(b)];
            return ah != bh ? Before(ah, bh) : a < b;
        });
        for (int32_t i = 0; i < m;) {
            const auto a = static_cast<size_t>(order_[static_cast<size_t>(i)]);
            int32_t j = i + 1;
            while (j < m && low_[static_cast<size_t>(order_[static_cast<size_t>(j)])] == low_[a] &&
                   high_[static_cast<size_t>(order_[static_cast<size_t>(j)])] == high_[a])
                ++j;
            if (j - i > 2) return false;
            if (j - i == 2) {
                const int32_t b = order_[static_cast<size_t>(i + 1)];
                if (at(static_cast<int32_t>(a)) == at(b)) return false;  // the same way twice
                twin_[a] = b;
                twin_[static_cast<size_t>(b)] = static_cast<int32_t>(a);
            }
            i = j;
        }
    }

    // No corner on an edge, found through a k-d tree of the corners: only
    // parts whose box reaches into the edge's, and not wholly beyond its
    // line on either side, are searched.
    tree_.resize(static_cast<size_t>(m));
    std::iota(tree_.begin(), tree_.end(), 0);
    boxes_.resize(tree_.size());
    BuildTree(ring, 0, tree_.size(), true);
    int64_t work = 0;
    for (int32_t k = 0; k < m; ++k) {
        const int32_t twin = twin_[static_cast<size_t>(k)];
        if (twin >= 0 && twin < k) continue;
        const Point &p = at(k), &q = at(k + 1);
        const double e = onLine_, limit = onLine_ * onLine_ * Square(Minus(q, p));
        const Box reach{std::min(p.X, q.X) - e, std::min(p.Y, q.Y) - e, std::max(p.X, q.X) + e, std::max(p.Y, q.Y) + e};
        const bool onEdge = AnyInTree(
            work,
            [&](const Box& box) {
                return Meets(box, reach) && !WhollyRightOf(p, q, limit, box) && !WhollyRightOf(q, p, limit, box);
            },
            [&](int32_t r) {
                const Point& x = ring[static_cast<size_t>(r)];
                return x != p && x != q && NearSegment(p, q, x);
            });
        if (onEdge || work > MaxWork(ring.size())) return false;
    }

    // Corners met more than once.
    for (int32_t i = 0; i < m && metTwice;) {
        const Point& corner = at(byPlace_[static_cast<size_t>(i)]);
        int32_t j = i + 1;
        while (j < m && at(byPlace_[static_cast<size_t>(j)]) == corner) ++j;
        if (j - i > 1) {
            const std::span<const int32_t> visits(byPlace_.data() + i, static_cast<size_t>(j - i));
            // Edge k leaves corner k, edge k - 1 arrives there.
            const bool onCut = std::any_of(visits.begin(), visits.end(), [&](int32_t k) {
                return twin_[static_cast<size_t>(k)] >= 0 || twin_[static_cast<size_t>((k + m - 1) % m)] >= 0;
            });
            if (!onCut || !PassesWithoutCrossing(ring, visits)) return false;
        }
        i = j;
    }
    return SweepFindsNoContact(ring);
}

// At a corner the outline meets on these visits (two or more), what lies
// inside the outline next to the corner on one visit (turning
// counter-clockwise from the edge it leaves by to the edge it came by) and
// on another do not overlap. No two of the edges there run the same way
// (one's end would stand on the other), but the two ways along a cut.
bool PolygonSplitter::PassesWithoutCrossing(std::span<const Point> ring, std::span<const int32_t> visits) {
    const auto m = static_cast<int32_t>(ring.size());
    auto at = [&](int32_t k) -> const Point& { return ring[static_cast<size_t>(k % m)]; };
    const Point corner = at(visits[0]);
    visits_.clear();
    for (int32_t k : visits) {
        const Point out = Minus(at(k + 1), corner);
        visits_.push_back({std::atan2(out.Y, out.X), k});
    }
    std::sort(visits_.begin(), visits_.end());
    for (size_t i = 0; i < visits_.size(); ++i) {
        const int32_t k = visits_[i].second, after = visits_[(i + 1) % visits_.size()].second;
        const Point out = Minus(at(k + 1), corner), in = Minus(at(k + m - 1), corner);
        // The inside of visit k ends before the next visit's begins.
        if (TurnsBefore(out, Minus(at(after + 1), corner), in)) return false;
    }
    return true;
}

// A line swept across the outline in the order of Before finds no two edges
// that meet, or come closer than a corner may stand off a line, other than
// at a corner they share (judged above); of the two ways along a cut, the
// first stands for both. Two edges are tested as they become neighbours
// along the line: the first point where edges meet is met so.
bool PolygonSplitter::SweepFindsNoContact(std::span<const Point> ring) {
    const auto m = static_cast<int32_t>(ring.size());
    auto at = [&](int32_t k) -> const Point& { return ring[static_cast<size_t>(k % m)]; };
    // The corners in the sweep's order give the edges' events: at each
    // place, the edges that end there (2 k), then those that start there
    // (2 k + 1); edge k - 1 and edge k meet at corner k.
    events_.clear();
    for (int32_t i = 0; i < m;) {
        const Point& place = at(byPlace_[static_cast<size_t>(i)]);
        int32_t j = i + 1;
        while (j < m && at(byPlace_[static_cast<size_t>(j)]) == place) ++j;
        for (const bool starts : {false, true}) {
            for (int32_t v = i; v < j; ++v) {
                const int32_t corner = byPlace_[static_cast<size_t>(v)];
                for (const int32_t k : {(corner + m - 1) % m, corner}) {
                    const int32_t twin = twin_[static_cast<size_t>(k)];
                    if ((twin >= 0 && twin < k) || (starts ? low_ : high_)[static_cast<size_t>(k)] != place) continue;
                    events_.push_back(2 * k + (starts ? 1 : 0));
                }
            }
        }
        i = j;
    }

    // a lies below b where the line meets both: the later one to start
    // starts below or above the other, or, from a shared start, ends so.
    const auto below = [this](int32_t a, int32_t b) {
        const Point &al = low_[static_cast<size_t>(a)], &ah = high_[static_cast<size_t>(a)];
        const Point &bl = low_[static_cast<size_t>(b)], &bh = high_[static_cast<size_t>(b)];
        double o = 0;
        if (Before(bl, al)) {
            o = Orient(bl, bh, al);
            if (o == 0) o = Orient(bl, bh, ah);
            o = -o;
        } else {
            o = Orient(al, ah, bl);
            if (o == 0) o = Orient(al, ah, bh);
        }
        return o != 0 ? o > 0 : a < b;
    };
    const auto meet = [this](int32_t a, int32_t b) {
        const Point &a0 = low_[static_cast<size_t>(a)], &a1 = high_[static_cast<size_t>(a)];
        const Point &b0 = low_[static_cast<size_t>(b)], &b1 = high_[static_cast<size_t>(b)];
        if (a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1) return false;
        return SegmentsMeet(a0, a1, b0, b1);
    };
    // Whatever the order the tests give (on hostile input they may not agree
    // with each other), the set stays a balanced tree of the edges crossed.
    std::multiset<int32_t, decltype(below)> line(below);
    std::vector<std::multiset<int32_t, decltype(below)>::iterator> where(static_cast<size_t>(m), line.end());
    for (int32_t event : events_) {
        const int32_t k = event / 2;
        if (event % 2 == 1) {
            const auto it = line.insert(k);
            where[static_cast<size_t>(k)] = it;
            if (it != line.begin() && meet(*std::prev(it), k)) return false;
            if (std::next(it) != line.end() && meet(k, *std::next(it))) return false;
        } else {
            const auto it = where[static_cast<size_t>(k)];
            const auto after = line.erase(it);
            if (after != line.begin() && after != line.end() && meet(*std::prev(after), *after)) return false;
        }
    }
    return true;
}

// Makes tree_[lo, hi) a k-d tree: its middle entry splits the others by X
// (onX) or Y, those before it lying no further along than it, those after
// no less far; each half split the other way, down to parts of a few
// corners. The box of each part's corners goes to boxes_ at its middle
// entry, and is returned.
PolygonSplitter::Box PolygonSplitter::BuildTree(std::span<const Point> points, size_t lo, size_t hi, bool onX) {
    const size_t mid = lo + (hi - lo) / 2;
    auto point = [&](size_t i) -> const Point& { return points[static_cast<size_t>(tree_[i])]; };
    Box box{point(mid).X, point(mid).Y, point(mid).X, point(mid).Y};
    auto add = [&box](const Box& other) {
        box = {std::min(box.Left, other.Left), std::min(box.Bottom, other.Bottom), std::max(box.Right, other.Right),
               std::max(box.Top, other.Top)};
    };
    if (hi - lo <= kTreeLeaf) {
        for (size_t i = lo; i < hi; ++i) add({point(i).X, point(i).Y, point(i).X, point(i).Y});
    } else {
        std::nth_element(tree_.begin() + static_cast<std::ptrdiff_t>(lo),
                         tree_.begin() + static_cast<std::ptrdiff_t>(mid),
                         tree_.begin() + static_cast<std::ptrdiff_t>(hi), [&](int32_t a, int32_t b) {
                             const Point &pa = points[static_cast<size_t>(a)], &pb = points[static_cast<size_t>(b)];
                             const double ca = onX ? pa.X : pa.Y, cb = onX ? pb.X : pb.Y;
                             return ca != cb ? ca < cb : a < b;
                         });
        box = {point(mid).X, point(mid).Y, point(mid).X, point(mid).Y};
        add(BuildTree(points, lo, mid, !onX));
        add(BuildTree(points, mid + 1, hi, !onX));
    }
    boxes_[mid] = box;
    return box;
}

// Searches the parts of tree_ whose box keep accepts, adding each part
// looked at and each corner tried to work, until visit(corner) is true;
// true then.
template <class Keep, class Visit>
bool PolygonSplitter::AnyInTree(int64_t& work, Keep keep, Visit visit) const {
    std::array<std::pair<size_t, size_t>, 64> parts;  // deeper than any tree of 2^31 corners
    size_t count = 0;
    if (!tree_.empty()) parts[count++] = {0, tree_.size()};
    while (count > 0) {
        const auto [lo, hi] = parts[--count];
        const size_t mid = lo + (hi - lo) / 2;
        ++work;
        if (!keep(boxes_[mid])) continue;
        if (hi - lo <= kTreeLeaf) {
            work += static_cast<int64_t>(hi - lo);
            for (size_t i = lo; i < hi; ++i)
                if (visit(tree_[i])) return true;
            continue;
        }
        if (visit(tree_[mid])) return true;
        parts[count++] = {lo, mid};
        parts[count++] = {mid + 1, hi};
    }
    return false;
}

// Cuts off, one after another, a corner whose triangle with its two
// neighbours turns left and holds no other corner that does not (only such
// corners can lie inside an ear of an outline that does not cross itself),
// taking flat triangles only after a whole round of the outline found no
// other, and then only until one that is not flat turns up. A corner standing
// where one of the triangle's corners stands is another visit of it, where
// the outline runs along a cut: it lies outside the triangle. False when no
// such corner is left or the work runs over its limit.
bool PolygonSplitter::ClipEars(std::span<const Point> points, const std::vector<int32_t>& ring) {
    const auto m = static_cast<int32_t>(ring.size());
    auto point = [&](int32_t k) -> const Point& { return points[static_cast<size_t>(k)]; };
    next_.resize(static_cast<size_t>(m));
    prev_.resize(static_cast<size_t>(m));
    isReflex_.assign(static_cast<size_t>(m), 0);
    blockedBy_.assign(static_cast<size_t>(m), -1);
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
    // The corners that stand in the way are found through a k-d tree of
    // those that did when it was built (some of which may no longer) and a
    // list of those that came to since (a corner whose two neighbours close
    // in on a line); the tree is built again when it holds more corners
    // that no longer stand in the way than ones that do, or the list grows
    // long.
    tree_.clear();
    late_.clear();
    for (int32_t k = 0; k < m; ++k) {
        if (!blocks(k)) continue;
        isReflex_[static_cast<size_t>(k)] = 1;
        tree_.push_back(k);
    }
    inTree_.assign(static_cast<size_t>(m), 0);
    auto rebuild = [&] {
        size_t kept = 0;
        for (int32_t k : tree_) {
            inTree_[static_cast<size_t>(k)] = 0;
            if (isReflex_[static_cast<size_t>(k)]) tree_[kept++] = k;
        }
        tree_.resize(kept);
        for (int32_t k : tree_) inTree_[static_cast<size_t>(k)] = 1;
        for (int32_t k : late_) {
            if (!isReflex_[static_cast<size_t>(k)] || inTree_[static_cast<size_t>(k)]) continue;
            inTree_[static_cast<size_t>(k)] = 1;
            tree_.push_back(k);
        }
        late_.clear();
        boxes_.resize(tree_.size());
        if (!tree_.empty()) BuildTree(points, 0, tree_.size(), true);
    };
    rebuild();
    size_t live = tree_.size();  // of the tree's corners, those that stand in the way
    int64_t work = 0;
    // k can be cut off: a left turn, not flat unless flatAllowed, with no
    // blocking corner inside its triangle, on its sides or as near them as
    // a corner may stand off a line.
    auto isEar = [&](int32_t k, bool flatAllowed) {
        ++work;
        if (isReflex_[static_cast<size_t>(k)] && !(flatAllowed && turnsLeft(k))) return false;
        // The corner found in the way the last time, while the triangle is
        // the same (blockedBy_ is reset when a neighbour changes) and the
        // corner still stands in the way, still is.
        int32_t& witness = blockedBy_[static_cast<size_t>(k)];
        if (witness >= 0 && isReflex_[static_cast<size_t>(witness)]) return false;
        const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
        const Point &a = point(p), &b = point(k), &c = point(q);
        const double e2 = onLine_ * onLine_, ab = e2 * Square(Minus(b, a)), bc = e2 * Square(Minus(c, b)),
                     ca = e2 * Square(Minus(a, c));
        auto inside = [](double o, double limit) { return o >= 0 || o * o <= limit; };
        const double left = std::min({a.X, b.X, c.X}) - onLine_, right = std::max({a.X, b.X, c.X}) + onLine_;
        const double bottom = std::min({a.Y, b.Y, c.Y}) - onLine_, top = std::max({a.Y, b.Y, c.Y}) + onLine_;
        auto inTheWay = [&](int32_t r) {
            if (!isReflex_[static_cast<size_t>(r)] || r == p || r == k || r == q) return false;
            const Point& x = point(r);
            if (x.X < left || x.X > right || x.Y < bottom || x.Y > top || x == a || x == b || x == c) return false;
            if (!(inside(Orient(a, b, x), ab) && inside(Orient(b, c, x), bc) && inside(Orient(c, a, x), ca)))
                return false;
            witness = r;
            return true;
        };
        // Only parts of the tree whose box reaches into the triangle's, and
        // not wholly beyond one of its sides, are searched.
        const Box reach{left, bottom, right, top};
        const bool blocked = AnyInTree(
            work,
            [&](const Box& box) {
                return Meets(box, reach) && !WhollyRightOf(a, b, ab, box) && !WhollyRightOf(b, c, bc, box) &&
                       !WhollyRightOf(c, a, ca, box);
            },
            inTheWay);
        if (blocked) return false;
        work += static_cast<int64_t>(late_.size());
        return std::none_of(late_.begin(), late_.end(), inTheWay);
    };
    auto setBlocks = [&](int32_t k, bool now) {
        if (now == static_cast<bool>(isReflex_[static_cast<size_t>(k)])) return;
        isReflex_[static_cast<size_t>(k)] = now ? 1 : 0;
        if (inTree_[static_cast<size_t>(k)])
            live = now ? live + 1 : live - 1;
        else if (now)
            late_.push_back(k);
    };
    auto clip = [&](int32_t p, int32_t k, int32_t q) {
        faces_.push_back(
            {{ring[static_cast<size_t>(p)], ring[static_cast<size_t>(k)], ring[static_cast<size_t>(q)], 0}, 3});
    };

    const int64_t maxWork = MaxWork(ring.size());
    int32_t count = m, k = 0, misses = 0;
    // After a whole round found no ear that is not flat, until one is cut
    // off: the flat ones cut off meanwhile widen the corners beside them.
    bool flatAllowed = false;
    while (count > 3) {
        if (work > maxWork) return false;
        if (!isEar(k, flatAllowed)) {
            k = next_[static_cast<size_t>(k)];
            if (++misses < count) continue;
            if (flatAllowed) return false;
            flatAllowed = true;
            misses = 0;
            continue;
        }
        const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
        if (!isReflex_[static_cast<size_t>(k)]) flatAllowed = false;
        clip(p, k, q);
        next_[static_cast<size_t>(p)] = q;
        prev_[static_cast<size_t>(q)] = p;
        --count;
        setBlocks(k, false);
        setBlocks(p, blocks(p));
        setBlocks(q, blocks(q));
        blockedBy_[static_cast<size_t>(p)] = blockedBy_[static_cast<size_t>(q)] = -1;
        if (tree_.size() - live > live + 16 || late_.size() > 64 + tree_.size() / 16) {
            rebuild();
            live = tree_.size();
        }
        k = p;  // the next ear is often a neighbour: p, then q, then on
        misses = 0;
    }
    const int32_t p = prev_[static_cast<size_t>(k)], q = next_[static_cast<size_t>(k)];
    if (!turnsLeft(k)) return false;
    clip(p, k, q);
    return true;
}

}  // namespace mirvak
