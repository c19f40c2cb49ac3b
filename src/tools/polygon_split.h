// How "import .OBJ" splits a polygon of more than four corners into the
// model's faces (quads and triangles).
//
// The fan from corner 0, (0, 1, 2, 3), (0, 3, 4, 5), (0, 5, 6[, 7]), ...,
// a quad while two corners remain, else a triangle, is kept whenever it
// covers the polygon cleanly: a convex outline that winds once, each face of
// the fan enclosing some area. Otherwise repeated neighbouring corners (the
// first corner written again at the end, say) are dropped, and the fan over
// the corners left is taken when it covers them cleanly; any other polygon
// is split into triangles by ear clipping, cutting off flat triangles only
// where a whole round of the outline finds nothing else.
//
// Modellers write a polygon with holes as one outline: round the outside,
// along a cut to a hole, round the hole the other way and back along the
// cut. Such an outline touches itself along the cut without crossing, and
// is clipped like any other: the two visits of a corner of the cut are two
// corners of the outline, and a corner that stands where one of an ear's
// corners stands does not keep the ear from being cut off.
//
// All of this happens in the polygon's best-fit plane, whose normal is the
// Newell normal (the sum over the edges, which for a flat outline is twice
// its area along its normal): the corners are projected onto it along the
// coordinate axis nearest that normal, so that the plane's coordinates are
// the corners' own float values and corners that lie on a line in the file
// lie on a line there. A corner counts as on a line when it stands off it by
// no more than a few times the rounding of a Single at the polygon's largest
// coordinate. Every face keeps the polygon's winding.
//
// A polygon cannot be split cleanly when it has no area, when its outline
// crosses itself, doubles back on itself, or touches itself anywhere but
// along cuts travelled once each way and at their corners, or when its
// clipping needs more work than a limit; it is then split by the fan, and
// the split says so. The outline check sweeps a line across the corners and
// the clipping finds the corners in an ear's way through a tree of them, so
// that a polygon of n corners such as modellers draw (stars, outlines with
// holes) costs about n log n. Long thin ears cost more: the tree is asked
// about the box of each ear, which on a sawtooth or comb of many thousand
// teeth holds many corners outside the ear, and such a polygon can reach
// the work limit (32 n log2 n) and be split by the fan.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/records.h"

namespace mirvak {

// One face of a split polygon: Count (3 or 4) corners, given as positions
// in the polygon's corner list, in the polygon's order of travel.
struct PolygonFace {
    std::array<int32_t, 4> Corners{};
    int32_t Count = 0;
    friend bool operator==(const PolygonFace&, const PolygonFace&) = default;
};

// Splits polygons, keeping its working lists between calls.
class PolygonSplitter {
public:
    // Splits the polygon with these corners (three or more) into Faces().
    // True when the faces cover the outline once; false when it cannot be
    // split cleanly and the faces are the fan from corner 0.
    bool Split(std::span<const Vector3> corners);

    const std::vector<PolygonFace>& Faces() const { return faces_; }

    // What Split takes of its working lists for a polygon of `corners`
    // corners, with the room they grow into: what an import counts for the
    // split of its largest polygon before it reads any (ObjReadBytes).
    static int64_t WorkingBytes(int64_t corners);

    struct Point {
        double X = 0, Y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };
    struct Box {
        double Left, Bottom, Right, Top;
    };

private:
    bool Project(std::span<const Vector3> corners);
    bool Measure();
    bool Flat(double twiceArea, double longest2) const;
    bool FlatTriangle(const Point& a, const Point& b, const Point& c) const;
    bool FanIsClean(std::span<const Point> ring);
    bool NearSegment(const Point& p, const Point& q, const Point& r) const;
    bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) const;
    void Fan(const std::vector<int32_t>& ring);
    bool IsWeaklySimple(std::span<const Point> ring);
    bool PassesWithoutCrossing(std::span<const Point> ring, std::span<const int32_t> visits);
    bool SweepFindsNoContact(std::span<const Point> ring);
    Box BuildTree(std::span<const Point> points, size_t lo, size_t hi, bool onX);
    template <class Keep, class Visit>
    bool AnyInTree(int64_t& work, Keep keep, Visit visit) const;
    bool ClipEars(std::span<const Point> points, const std::vector<int32_t>& ring);

    std::vector<Point> points_;      // the corners in the plane, winding counter-clockwise
    std::vector<Point> ringPoints_;  // those of ring_
    double twiceArea_ = 0;           // the Newell normal's largest component, made positive
    bool measured_ = false;          // onLine_ and diagonal2_ are those of points_
    double onLine_ = 0;              // how far from a line a corner counts as on it
    double diagonal2_ = 0;           // the square of the diagonal of the corners' box
    std::vector<int32_t> all_, ring_, next_, prev_;
    std::vector<int32_t> byPlace_;   // the corners in the sweep's order of their places
    std::vector<int32_t> order_;     // the edges by their ends
    std::vector<int32_t> twin_;      // the edge that runs back along each edge, or -1
    std::vector<Point> low_, high_;  // each edge's ends, the first in the sweep's order first
    std::vector<int32_t> events_;    // the sweep's, in order: 2 k + 1 where edge k starts, 2 k where it ends
    // The visits of a corner met more than once, by the way they leave it.
    std::vector<std::pair<double, int32_t>> visits_;
    std::vector<uint8_t> isReflex_;   // the corners that may stand in an ear's way
    std::vector<int32_t> blockedBy_;  // the corner last found in the way of each one's ear, or -1
    std::vector<int32_t> tree_;       // a k-d tree of the corners, then of some of those
    std::vector<uint8_t> inTree_;     // the corners in tree_
    std::vector<Box> boxes_;          // the box of the corners of each part of tree_, at its middle entry
    std::vector<int32_t> late_;       // those that came to stand in the way since
    std::vector<PolygonFace> faces_;
};

}  // namespace mirvak
