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
// where nothing else is left.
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
// crosses, touches or doubles back on itself, or when it is concave with
// more than kMaxClippedCorners corners or needs more work than a fixed
// limit; it is then split by the fan, and the split says so.
#pragma once

#include <array>
#include <cstdint>
#include <span>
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

// Above this many corners (after dropping repeated neighbours) a polygon
// that is not convex is not clipped: the outline check takes time that grows
// with the square of the corners.
inline constexpr int32_t kMaxClippedCorners = 8192;

// Splits polygons, keeping its working lists between calls.
class PolygonSplitter {
public:
    // Splits the polygon with these corners (three or more) into Faces().
    // True when the faces cover the outline once; false when it cannot be
    // split cleanly and the faces are the fan from corner 0.
    bool Split(std::span<const Vector3> corners);

    const std::vector<PolygonFace>& Faces() const { return faces_; }

    struct Point {
        double X = 0, Y = 0;
        friend bool operator==(const Point&, const Point&) = default;
    };

private:
    bool Project(std::span<const Vector3> corners);
    bool Measure();
    bool Flat(double twiceArea, double longest2) const;
    bool FlatTriangle(const Point& a, const Point& b, const Point& c) const;
    bool FanIsClean(std::span<const Point> ring);
    bool SegmentsMeet(const Point& a, const Point& b, const Point& c, const Point& d) const;
    void Fan(const std::vector<int32_t>& ring);
    bool IsSimple(std::span<const Point> ring) const;
    bool ClipEars(std::span<const Point> points, const std::vector<int32_t>& ring);

    std::vector<Point> points_;      // the corners in the plane, winding counter-clockwise
    std::vector<Point> ringPoints_;  // those of ring_
    double twiceArea_ = 0;           // the Newell normal's largest component, made positive
    bool measured_ = false;          // onLine_ and diagonal2_ are those of points_
    double onLine_ = 0;              // how far from a line a corner counts as on it
    double diagonal2_ = 0;           // the square of the diagonal of the corners' box
    std::vector<int32_t> all_, ring_, next_, prev_, reflex_;
    std::vector<uint8_t> isReflex_;
    std::vector<PolygonFace> faces_;
};

}  // namespace mirvak
