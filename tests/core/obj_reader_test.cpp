// The OBJ reader on small files: which meshes and faces a file gives (groups,
// no group, polygons of three to eight corners, negative indices, comments,
// tabs, every line end, a byte-order mark, a backslash at the end of a line
// continuing it), what each corner takes from its token, the pick names and
// mesh names, the faces a polygon of more than four corners is split into,
// and every refusal with its line.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include "mesh_import_fixture.h"
#include "tools/obj_reader.h"

namespace mirvak {
namespace {

using mesh_import_test::ExpectRefusals;
using mesh_import_test::Shape;
using mesh_import_test::WithLineEnds;

// n vertices, vertex k at (k, 0, 0).
std::string Vertices(int n) {
    std::string out;
    for (int k = 1; k <= n; ++k) out += "v " + std::to_string(k) + " 0 0\n";
    return out;
}

// The file read, and read again with its lists reserved to the counts taken
// before: the counts cover what it staged, and the second read stages the
// same.
StagedMeshImport ReadObj(std::string_view text, int32_t firstMesh = 0, PickCounters start = {}) {
    StagedMeshImport staged;
    const MeshFileError error = ReadObjFile(text, firstMesh, start, staged);
    EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason << "\n" << text;
    const MeshFileCounts counts = CountObjFile(text);
    StagedMeshImport reserved;
    EXPECT_FALSE(ReadObjFile(text, firstMesh, start, reserved, &counts).Failed());
    mesh_import_test::ExpectCountsCover(counts, staged, reserved);
    return staged;
}

TEST(ObjReader, MeshesAndFacesOfSmallFiles) {
    const std::string v8 = Vertices(8);
    const struct {
        const char* what;
        std::string text;
        std::string shape;
    } cases[] = {
        {"one group", v8 + "g hull\nf 1 2 3\nf 1 2 3 4\n", "MESH 1: [1 2 3 1] [1 2 3 4]"},
        {"two groups, indices over the whole file", v8 + "g a\nf 1 2 3\ng a\nf 4 5 6 7\n",
         "MESH 1: [1 2 3 1]; MESH 2: [4 5 6 7]"},
        {"a group without faces keeps its mesh", "g a\n" + v8 + "g b\nf 1 2 3\ng c\n",
         "MESH 1:; MESH 2: [1 2 3 1]; MESH 3:"},
        {"no group (o, usemtl, s, mtllib)",
         "mtllib cube.mtl\no Cube\n" + v8 + "usemtl Material\ns off\nf 1 2 3\nf 2 3 4\n",
         "MESH 1: [1 2 3 1] [2 3 4 2]"},
        {"faces before the first group get a mesh of their own", v8 + "f 1 2 3\ng x\nf 4 5 6\n",
         "MESH 1: [1 2 3 1]; MESH 2: [4 5 6 4]"},
        {"negative indices count back from the last vertex read", v8 + "f -1 -2 -3\nv 9 0 0\nf -1 -9 1\n",
         "MESH 1: [8 7 6 8] [9 1 1 9]"},
        {"negative fourth corner", v8 + "f 1 2 3 -1\n", "MESH 1: [1 2 3 8]"},
        {"pentagon: a quad and a triangle", v8 + "f 1 2 3 4 5\n", "MESH 1: [1 2 3 4] [1 4 5 1]"},
        {"hexagon: two quads", v8 + "f 1 2 3 4 5 6\n", "MESH 1: [1 2 3 4] [1 4 5 6]"},
        {"heptagon", v8 + "f 1 2 3 4 5 6 7\n", "MESH 1: [1 2 3 4] [1 4 5 6] [1 6 7 1]"},
        {"octagon", v8 + "f 1 2 3 4 5 6 7 8\n", "MESH 1: [1 2 3 4] [1 4 5 6] [1 6 7 8]"},
        {"a fourth token starting with 0 or + is no corner", v8 + "f 1 2 3 0\nf 1 2 3 +4\n",
         "MESH 1: [1 2 3 1] [1 2 3 1]"},
        {"comments, also after values and holding statements",
         "# f 1 2 3\n" + v8 + "v 9 0 0 # v 10 0 0\n#f 1 2 3\nf 1 2 -1 # 4\n", "MESH 1: [1 2 9 1]"},
        {"tabs separate tokens", "v\t1\t0\t0\nv 2\t0 0\n\tv 3 0 0\nf\t1\t2\t3\n", "MESH 1: [1 2 3 1]"},
        {"statements across lines and several on one line", "v 1\n0 0 v 2 0\n0\nv 3 0 0 f 1\n2 3\n",
         "MESH 1: [1 2 3 1]"},
        {"no line end after the last token", v8 + "f 1 2 3 8", "MESH 1: [1 2 3 8]"},
        {"a token EOF is passed over", v8 + "EOF\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"a byte-order mark", "\xEF\xBB\xBFv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"upper-case statements and unknown ones are passed over", v8 + "V 9 9 9\nG x\nF 1 2 3\nl 1 2\nf 1 2 3\n",
         "MESH 1: [1 2 3 1]"},
        {"extra numbers on v and vt", "v 1 0 0 1\nv 2 0 0 1\nv 3 0 0 1\nvt 0 0 0\nf 1/1 2/1 3/1\n",
         "MESH 1: [1 2 3 1]"},
        {"a backslash at the line end continues it: a face over three lines", v8 + "f 1 2 3 \\\n4 5 \\\n6\nf 7 8 1\n",
         "MESH 1: [1 2 3 4] [1 4 5 6] [7 8 1 7]"},
        {"blanks and tabs after the backslash", v8 + "f 1 2 3 \\ \t \n4\n", "MESH 1: [1 2 3 4]"},
        {"a backslash right after a corner", v8 + "f 1 2 3\\\n4\n", "MESH 1: [1 2 3 4]"},
        {"a backslash alone on its line", v8 + "f 1 2\n\\\n3\n", "MESH 1: [1 2 3 1]"},
        {"a backslash at the file's end", v8 + "f 1 2 3 4\\", "MESH 1: [1 2 3 4]"},
        {"a backslash and a line end at the file's end", v8 + "f 1 2 3 \\\n", "MESH 1: [1 2 3 1]"},
        {"a continued vertex", "v 1 \\\n0 0\n" + Vertices(3).substr(8) + "f 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"a backslash before more text is a token", v8 + "f 1 2 3 \\ 4\nf 5 6 7\n", "MESH 1: [1 2 3 1] [5 6 7 5]"},
        {"a backslash inside a group name", v8 + "g C:\\parts\\hull\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"a comment ends at its line end", v8 + "# note \\\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"only vertices: no mesh", v8, ""},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        for (std::string_view end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.what) + (end == "\n" ? " (LF)" : end == "\r" ? " (CR)" : " (CR LF)"));
            EXPECT_EQ(Shape(ReadObj(WithLineEnds(c.text, end))), c.shape);
        }
    }
}

// What the count before the read gives: a mesh per "g" and one for faces
// before the first; a face of three or four corners as one face, of n more
// as n - 2 (what its split may give at most); the list statements; the
// corners of the largest face. The numbers are not read, and a file the read
// refuses is counted all the same.
TEST(ObjReader, CountedBeforeTheRead) {
    const struct {
        const char* what;
        std::string text;
        std::vector<int64_t> faces;
        int64_t vertices, texCoords, normals, largest;
    } cases[] = {
        {"empty", "", {}, 0, 0, 0, 0},
        {"lists alone", "v 1 2 3\nv 1 2 3\nvt 0 0\nvn 0 0 1\nvn 0 1 0\n", {}, 2, 1, 2, 0},
        {"groups", "g a\nf 1 2 3\nf 1 2 3 4\ng b\ng c\nf 1 2 3 4 5 6 7\n", {2, 0, 5}, 0, 0, 0, 7},
        {"faces before the first group", "f 1 2 3\ng\nf 1 2 3\n", {1, 1}, 0, 0, 0, 3},
        {"a face over lines, statements after tokens on a line",
         "o x f 1 2 3 \\\n 4 5 v 1 2 3 # f 1 2 3\ng f 1 2 3 0 4\n",
         {3, 1},
         1,
         0,
         0,
         5},
        {"numbers not read, indices not checked", "v x y z\nf 9 9 9\n", {1}, 1, 0, 0, 3},
        {"a face cut short by the file's end", "f 1 2", {1}, 0, 0, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshFileCounts counts = CountObjFile(c.text);
        EXPECT_EQ(counts.FacesPerMesh, c.faces);
        EXPECT_EQ(counts.Faces, std::accumulate(c.faces.begin(), c.faces.end(), int64_t{0}));
        EXPECT_EQ(counts.Vertices, c.vertices);
        EXPECT_EQ(counts.TexCoords, c.texCoords);
        EXPECT_EQ(counts.Normals, c.normals);
        EXPECT_EQ(counts.LargestPolygon, c.largest);
    }
}

// A polygon of more than four corners: with each corner taking U = its
// position in the polygon (1-based), which corners each face took.
namespace polygons {

std::string Number(float value) {
    char buf[32];
    return std::string(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, value).ptr - buf));
}

// "g p", then a "v" and a "vt" per corner, then the face: on line 2 + 2n.
std::string ObjText(const std::vector<Vector3>& corners) {
    std::string text = "g p\n";
    for (size_t k = 0; k < corners.size(); ++k)
        text += "v " + Number(corners[k].X) + " " + Number(corners[k].Y) + " " + Number(corners[k].Z) + "\nvt " +
                std::to_string(k + 1) + " 0\n";
    text += "f";
    for (size_t k = 1; k <= corners.size(); ++k) text += " " + std::to_string(k) + "/" + std::to_string(k);
    return text + "\n";
}

// The Newell normal: for a flat outline, twice its area along its normal.
std::array<double, 3> Newell(const std::vector<Vector3>& corners) {
    std::array<double, 3> n{};
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vector3& a = corners[k];
        const Vector3& b = corners[(k + 1) % corners.size()];
        n[0] += (double{a.Y} - b.Y) * (double{a.Z} + b.Z);
        n[1] += (double{a.Z} - b.Z) * (double{a.X} + b.X);
        n[2] += (double{a.X} - b.X) * (double{a.Y} + b.Y);
    }
    return n;
}

double Length(const std::array<double, 3>& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// The faces as the polygon positions of their corners, read from U (a
// triangle's corner 3 takes none).
std::vector<std::vector<int>> FaceCorners(const StagedMeshImport& staged) {
    std::vector<std::vector<int>> faces;
    for (const Face& face : staged.Meshes.at(0).LODs[0].Faces) {
        std::vector<int> corners;
        for (const FaceVertex& corner : face.Vertices)
            if (corner.U > 0) corners.push_back(static_cast<int>(corner.U) - 1);
        faces.push_back(corners);
    }
    return faces;
}

// The fan from corner 0 as the reader always made it.
std::vector<std::vector<int>> FanOf(int n) {
    std::vector<std::vector<int>> faces;
    for (int start = 1; start + 1 < n; start += 2) {
        std::vector<int> face = {0, start, start + 1};
        if (start + 2 < n) face.push_back(start + 2);
        faces.push_back(face);
    }
    return faces;
}

// A flat outline in the XY plane, turned about the X and Y axes so that it
// lies in no plane of two axes (tilt 0 leaves it in the XY plane).
std::vector<Vector3> Outline(const std::vector<std::array<double, 2>>& points, double tilt = 0.4) {
    std::vector<Vector3> corners;
    for (const auto& [x, y] : points) {
        const double y1 = y * std::cos(tilt), z1 = y * std::sin(tilt);
        corners.push_back({static_cast<float>(x * std::cos(tilt) + z1 * std::sin(tilt)), static_cast<float>(y1),
                           static_cast<float>(z1 * std::cos(tilt) - x * std::sin(tilt))});
    }
    return corners;
}

std::vector<std::array<double, 2>> Star(int points, double outer, double inner) {
    std::vector<std::array<double, 2>> out;
    for (int k = 0; k < 2 * points; ++k) {
        const double r = k % 2 == 0 ? outer : inner, angle = std::numbers::pi * k / points;
        out.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    return out;
}

std::vector<std::array<double, 2>> Reversed(std::vector<std::array<double, 2>> points) {
    std::reverse(points.begin(), points.end());
    return points;
}

using Points = std::vector<std::array<double, 2>>;

// A polygon with a hole written as one outline, as modellers write it: round
// the outline up to its corner at, along a cut (through the corners via) to
// the hole's first corner, round the hole (given winding the other way),
// back to its first corner and along the cut to corner at, and on round the
// outline.
Points WithHole(const Points& outline, size_t at, const Points& hole, const Points& via = {}) {
    Points out(outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(at) + 1);
    out.insert(out.end(), via.begin(), via.end());
    out.insert(out.end(), hole.begin(), hole.end());
    out.push_back(hole.front());
    out.insert(out.end(), via.rbegin(), via.rend());
    out.insert(out.end(), outline.begin() + static_cast<std::ptrdiff_t>(at), outline.end());
    return out;
}

// The outline started from its corner first.
Points Rotated(Points points, size_t first) {
    std::rotate(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
    return points;
}

// The square from (x, y) to (x + side, y + side), counter-clockwise from its
// corner at (x, y); clockwise from there when clockwise.
Points Square(double x, double y, double side, bool clockwise = false) {
    const Points ccw = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    return clockwise ? Points{ccw[0], ccw[3], ccw[2], ccw[1]} : ccw;
}

// As a file from a modeller held it: a flat plate of 40 corners (a circle
// with notches) with a round hole of 24 corners, written as one outline of
// 66 corners whose corners 31 and 32 (the plate's and the hole's nearest to
// it) come again as 57 and 56.
Points PlateWithRoundHole() {
    Points plate, hole;
    for (int k = 0; k < 40; ++k) {
        const double r = k % 2 == 0 ? 10 : 9, angle = std::numbers::pi * k / 20;
        plate.push_back({r * std::cos(angle), r * std::sin(angle)});
    }
    for (int k = 0; k < 24; ++k) {
        const double angle = -std::numbers::pi * k / 12;  // clockwise
        hole.push_back({1 + 4 * std::cos(angle), 0.5 + 4 * std::sin(angle)});
    }
    auto distance2 = [](const std::array<double, 2>& a, const std::array<double, 2>& b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
    };
    size_t nearest = 0;
    for (size_t k = 1; k < hole.size(); ++k)
        if (distance2(hole[k], plate[31]) < distance2(hole[nearest], plate[31])) nearest = k;
    return WithHole(plate, 31, Rotated(hole, nearest));
}

// The outline as seen along the axis of its Newell normal's largest
// component.
Points Flattened(const std::vector<Vector3>& corners) {
    const std::array<double, 3> n = Newell(corners);
    size_t axis = 0;
    for (size_t i = 1; i < 3; ++i)
        if (std::abs(n[i]) > std::abs(n[axis])) axis = i;
    Points out;
    for (const Vector3& c : corners) {
        const std::array<double, 3> p = {c.X, c.Y, c.Z};
        out.push_back({p[(axis + 1) % 3], p[(axis + 2) % 3]});
    }
    return out;
}

// Adds to count, at each of the sample points in the box low..high (a grid
// of side by side points, off any simple fraction of the box), how often
// the closed ring winds round it, counter-clockwise turns up and clockwise
// ones down, or when turns counts both up. Row by row, from where each edge
// crosses the row, over the samples within the ring's own box.
void AddWindings(const Points& ring, const std::array<double, 2>& low, const std::array<double, 2>& high, int side,
                 std::vector<int>& count, bool turns = false) {
    const double dx = (high[0] - low[0]) / side, dy = (high[1] - low[1]) / side;
    auto sampleX = [&](int i) { return low[0] + (i + 0.3183098861837907) * dx; };
    auto sampleY = [&](int j) { return low[1] + (j + 0.6180339887498949) * dy; };
    double left = ring[0][0];
    for (const auto& p : ring) left = std::min(left, p[0]);
    int first = 0;
    while (first < side && sampleX(first) < left) ++first;
    std::vector<int> own(static_cast<size_t>(side * side));
    for (size_t k = 0; k < ring.size(); ++k) {
        const auto& a = ring[k];
        const auto& b = ring[(k + 1) % ring.size()];
        if (a[1] == b[1]) continue;
        const int up = b[1] > a[1] ? 1 : -1;
        const double bottom = std::min(a[1], b[1]), top = std::max(a[1], b[1]);
        for (int j = 0; j < side; ++j) {
            const double y = sampleY(j);
            if (y < bottom || y >= top) continue;
            // The samples left of the crossing see it on their right.
            const double x = a[0] + (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]);
            for (int i = first; i < side && sampleX(i) < x; ++i) own[static_cast<size_t>(j * side + i)] += up;
        }
    }
    for (size_t s = 0; s < own.size(); ++s) count[s] += turns ? std::abs(own[s]) : own[s];
}

// Every sample point of the polygon's box lies in as many faces, whichever
// way they turn, as the outline winds round it, which is once or not at all.
void ExpectCoveredOnce(const std::vector<Vector3>& corners, const std::vector<std::vector<int>>& faces) {
    const Points outline = Flattened(corners);
    std::array<double, 2> low = outline[0], high = outline[0];
    for (const auto& p : outline)
        for (size_t i = 0; i < 2; ++i) low[i] = std::min(low[i], p[i]), high[i] = std::max(high[i], p[i]);
    constexpr int kSide = 48;
    std::vector<int> winding(kSide * kSide), covered(kSide * kSide);
    AddWindings(outline, low, high, kSide, winding);
    for (const std::vector<int>& face : faces) {
        Points ring;
        for (int k : face) ring.push_back(outline[static_cast<size_t>(k)]);
        AddWindings(ring, low, high, kSide, covered, true);
    }
    int inside = 0, wrong = 0;
    for (size_t s = 0; s < winding.size(); ++s) {
        inside += winding[s] != 0;
        if (std::abs(winding[s]) > 1 || covered[s] != std::abs(winding[s])) ++wrong;
    }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(wrong, 0) << "of " << inside << " sample points inside";
}

}  // namespace polygons

TEST(ObjReader, PolygonsSplitIntoFacesThatCoverThemOnceWithTheirWinding) {
    using namespace polygons;
    enum Split { Fan, Clean, Counted };
    const std::vector<std::array<double, 2>> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const std::vector<std::array<double, 2>> u = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    struct Case {
        std::string what;
        std::vector<Vector3> corners;
        Split split;
        int faces;  // for Clean: how many
    };
    std::vector<Case> cases = {
        {"convex pentagon, tilted", Outline({{0, 0}, {2, 0}, {3, 1}, {1, 3}, {-1, 1}}), Fan, 0},
        {"convex hexagon, clockwise", Outline(Reversed(Star(3, 2, 2))), Fan, 0},
        {"convex with corners on its edges", Outline({{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}, 0), Fan, 0},
        {"convex with a corner repeated", Outline({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, 0), Fan, 0},
        {"convex, the first corner repeated at the end", Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 0), Clean,
         1},
        {"a triangle with corners on its base: the fan has a face without area",
         Outline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5, 1}}, 0), Clean, 3},
        {"L", Outline(l), Clean, 4},
        {"L, clockwise, from its inner corner", Outline({{1, 1}, {2, 1}, {2, 0}, {0, 0}, {0, 2}, {1, 2}}), Clean, 4},
        {"L with a corner repeated", Outline({{0, 0}, {2, 0}, {2, 1}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}), Clean, 4},
        {"U", Outline(u), Clean, 6},
        {"U, clockwise", Outline(Reversed(u)), Clean, 6},
        {"U with corners on its edges, in a plane of two axes",
         Outline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 2}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 0), Clean,
         9},
        {"star of five points", Outline(Star(5, 2, 0.8)), Clean, 8},
        {"star of 33 points: 66 corners", Outline(Star(33, 10, 7)), Clean, 64},
        {"a bow-tie", Outline({{0, 0}, {2, 2}, {3, 2}, {3, 0}, {2, 0}, {0, 2}}), Counted, 0},
        {"a pentagram: every turn left, wound twice",
         Outline({{2, 0}, {-1.618, 1.176}, {0.618, -1.902}, {0.618, 1.902}, {-1.618, -1.176}}), Counted, 0},
        {"two squares touching at a corner", Outline({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}),
         Counted, 0},
        {"an outline doubling back on itself", Outline({{0, 0}, {2, 0}, {2, 2}, {2, 1}, {0, 1}}), Counted, 0},
        {"every corner on a line", Outline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}), Counted, 0},
        {"every corner in one place", Outline({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}), Counted, 0},
    };
    // A hole joined to the outline by a cut travelled both ways: n corners,
    // n - 2 triangles.
    const Points washer = WithHole(Square(0, 0, 4), 0, Square(1, 1, 2, true));
    const Points twoHoles = WithHole(WithHole({{0, 0}, {6, 0}, {6, 3}, {0, 3}}, 0, Square(1, 1, 1, true)), 7,
                                     Rotated(Square(4, 1, 1, true), 3));
    const Points withHoleA = WithHole({{0, 0}, {6, 0}, {6, 3}, {0, 3}}, 0, Square(1, 1, 1, true));
    const std::vector<Case> cuts = {
        {"a washer", Outline(washer), Clean, 8},
        {"a washer, clockwise", Outline(Reversed(washer)), Clean, 8},
        {"a washer from a corner of its hole", Outline(Rotated(washer, 3)), Clean, 8},
        {"a washer from the hole's end of its cut", Outline(Rotated(washer, 5)), Clean, 8},
        {"a washer, in a plane of two axes", Outline(washer, 0), Clean, 8},
        {"two holes, each with its cut", Outline(twoHoles), Clean, 14},
        {"two holes, their cuts from one corner", Outline(WithHole(withHoleA, 6, Square(4, 1, 1, true))), Clean, 14},
        {"two holes, the second cut from the first hole", Outline(WithHole(withHoleA, 4, Square(3, 1, 1, true))), Clean,
         14},
        {"a cut from a corner on a straight edge",
         Outline(WithHole({{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}}, 1, {{2, 1}, {1, 2}, {2, 3}, {3, 2}})), Clean, 9},
        {"a cut from the inner corner of an L", Outline(WithHole(l, 3, Rotated(Square(0.25, 0.25, 0.5, true), 2))),
         Clean, 10},
        {"a cut of two edges", Outline(WithHole(Square(0, 0, 6), 0, Square(3, 3, 1, true), {{1, 2}})), Clean, 10},
        {"a plate with a round hole: 66 corners, 64 of them distinct", Outline(PlateWithRoundHole()), Clean, 64},
        {"a hole wound as its outline covers itself twice", Outline(WithHole(Square(0, 0, 4), 0, Square(1, 1, 2))),
         Counted, 0},
        {"a cut across the hole", Outline(WithHole(Square(0, 0, 4), 0, Rotated(Square(1, 1, 2, true), 2))), Counted, 0},
        {"a cut that comes back only half-way",
         Outline({{0, 0}, {2, 2}, {2, 3}, {3, 3}, {3, 2}, {2, 2}, {1, 1}, {4, 0}, {4, 4}, {0, 4}}), Counted, 0},
    };
    cases.insert(cases.end(), cuts.begin(), cuts.end());
    for (int n = 5; n <= 40; n += 7) cases.push_back({"regular, " + std::to_string(n), Outline(Star(n, 3, 3)), Fan, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StagedMeshImport staged = ReadObj(ObjText(c.corners));
        const int n = static_cast<int>(c.corners.size());
        const std::vector<std::vector<int>> faces = FaceCorners(staged);
        if (c.split == Counted) {
            EXPECT_EQ(staged.FanSplitLines, std::vector<int32_t>{2 + 2 * n});
            EXPECT_EQ(faces, FanOf(n));
            continue;
        }
        EXPECT_TRUE(staged.FanSplitLines.empty());
        if (c.split == Fan)
            EXPECT_EQ(faces, FanOf(n));
        else
            EXPECT_EQ(faces.size(), static_cast<size_t>(c.faces));

        // The faces' areas add up to the polygon's, and each turns as the
        // polygon does, with some area of its own.
        const std::array<double, 3> normal = Newell(c.corners);
        double area = 0;
        for (const std::vector<int>& face : faces) {
            std::vector<Vector3> corners;
            for (int k : face) corners.push_back(c.corners[static_cast<size_t>(k)]);
            const std::array<double, 3> own = Newell(corners);
            const double along = (own[0] * normal[0] + own[1] * normal[1] + own[2] * normal[2]) / Length(normal);
            EXPECT_GT(along, 1e-6 * Length(normal)) << ::testing::PrintToString(face);
            area += Length(own);
        }
        EXPECT_NEAR(area, Length(normal), 1e-6 * Length(normal));
        ExpectCoveredOnce(c.corners, faces);
    }
}

// Generated outlines: plates with holes (convex polygons of random corners
// side by side, each joined to the plate's top edge by an upright cut) over
// a bottom edge of random teeth, either way round; and stars of more
// corners than a polygon had before it was clipped in time that grows with
// the square of its corners. Each splits into n - 2 triangles that cover it
// once, each turning the polygon's way.
TEST(ObjReader, GeneratedPolygonsWithHolesAndManyCornersCoverThemOnce) {
    using namespace polygons;
    std::mt19937 random(36);
    auto uniform = [&random](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<std::pair<std::string, Points>> outlines;
    for (int plate = 0; plate < 40; ++plate) {
        const int holes = 1 + plate % 6, teeth = 1 + plate % 5;
        const double width = 2.0 * holes;
        Points outline = {{0, 0}};
        for (int t = 1; t < 2 * teeth; ++t)
            outline.push_back({width * t / (2 * teeth), t % 2 == 1 ? uniform(-2, -0.5) : uniform(0.2, 0.8)});
        outline.push_back({width, 0});
        outline.push_back({width, 4});
        for (int h = holes - 1; h >= 0; --h) {
            const int n = 3 + static_cast<int>(random() % 6);
            const double radius = uniform(0.3, 0.9), turn = uniform(0, 2 * std::numbers::pi);
            Points hole;  // clockwise
            for (int k = 0; k < n; ++k) {
                const double angle = turn - 2 * std::numbers::pi * (k + uniform(-0.3, 0.3)) / n;
                hole.push_back({2 * h + 1 + radius * std::cos(angle), 2 + radius * std::sin(angle)});
            }
            size_t top = 0;
            for (size_t k = 1; k < hole.size(); ++k)
                if (hole[k][1] > hole[top][1]) top = k;
            outline.push_back({hole[top][0], 4});
            outline = WithHole(outline, outline.size() - 1, Rotated(hole, top));
        }
        outline.push_back({0, 4});
        const std::string what =
            "plate " + std::to_string(plate) + ": " + std::to_string(holes) + (holes == 1 ? " hole" : " holes");
        outlines.push_back({what, plate % 2 == 0 ? outline : Reversed(outline)});
    }
    outlines.push_back({"a star of 5,000 points", Star(5000, 10, 7)});
    outlines.push_back({"a star of 6,000 deep points", Star(6000, 10, 1)});

    for (const auto& [what, points] : outlines) {
        SCOPED_TRACE(what);
        const std::vector<Vector3> corners = Outline(points);
        const StagedMeshImport staged = ReadObj(ObjText(corners));
        EXPECT_TRUE(staged.FanSplitLines.empty());
        const std::vector<std::vector<int>> faces = FaceCorners(staged);
        EXPECT_EQ(faces.size(), corners.size() - 2);
        const std::array<double, 3> normal = Newell(corners);
        int turnedAway = 0;
        for (const std::vector<int>& face : faces) {
            std::vector<Vector3> own;
            for (int k : face) own.push_back(corners[static_cast<size_t>(k)]);
            const std::array<double, 3> n = Newell(own);
            turnedAway += !(n[0] * normal[0] + n[1] * normal[1] + n[2] * normal[2] > 0);
        }
        EXPECT_EQ(turnedAway, 0);
        ExpectCoveredOnce(corners, faces);
    }
}

TEST(ObjReader, CornersTakeTexCoordsAndNegatedNormalsFromTheirOwnToken) {
    const std::string text =
        "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 10 11 12\n"
        "vt 0.25 0.75\nvt 1.5 -2\nvn 0 0 1\nvn 0.5 -0.5 0\n"
        "g a\n"
        "f 1 2 3\n"                    // v
        "f 1/1 2/2 3/1\n"              // v/t
        "f 1//1 2//2 3//1\n"           // v//n
        "f 1/2/2 2/1/1 3/2/2 4/1/1\n"  // v/t/n, a quad
        "f 1/1/1 2 3\n"                // only the first corner names any
        "f 1/0/0 2/-1/-1 3/-2/-2\n";   // 0 names none, negative counts back
    const StagedMeshImport staged = ReadObj(text);
    ASSERT_EQ(staged.Meshes.size(), 1u);
    const auto& faces = staged.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(faces.size(), 6u);

    struct Corner {
        float u, v;
        Vector3 normal;
    };
    const Corner none{0, 0, {0, 0, 0}};
    const Corner t1n1{0.25f, 0.75f, {-0.0f, -0.0f, -1}};
    const Corner t2n2{1.5f, -2, {-0.5f, 0.5f, -0.0f}};
    const Corner t1{0.25f, 0.75f, {}}, t2{1.5f, -2, {}};
    const Corner n1{0, 0, {-0.0f, -0.0f, -1}}, n2{0, 0, {-0.5f, 0.5f, -0.0f}};
    const Corner expected[6][4] = {
        {none, none, none, none}, {t1, t2, t1, none},       {n1, n2, n1, none},
        {t2n2, t1n1, t2n2, t1n1}, {t1n1, none, none, none}, {none, t2n2, t1n1, none},
    };
    for (size_t f = 0; f < 6; ++f) {
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(k));
            const FaceVertex& corner = faces[f].Vertices[k];
            EXPECT_EQ(corner.U, expected[f][k].u);
            EXPECT_EQ(corner.V, expected[f][k].v);
            EXPECT_EQ(corner.Normal, expected[f][k].normal);
        }
    }
    // Positions as written; a triangle's corner 3 stands on corner 0.
    EXPECT_EQ(faces[3].Vertices[3].Position, (Vector3{10, 11, 12}));
    EXPECT_EQ(faces[0].Vertices[3].Position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(faces[0].IsTriangle());
    EXPECT_FALSE(faces[3].IsTriangle());
    EXPECT_TRUE(staged.HasTextureCoordinates);
    EXPECT_FALSE(ReadObj(Vertices(3) + "vn 0 0 1\nf 1//1 2//1 3//1\n").HasTextureCoordinates);
}

TEST(ObjReader, NamesAndRecordsGoOnFromTheModel) {
    // Three meshes in the model: the first new one is MESH 4.
    const std::string text = Vertices(6) + "f 1 2 3\ng x\nf 1 2 3 4 5 6\ng y\n";
    const StagedMeshImport staged = ReadObj(text, 3, PickCounters{1010, 2020, 20200});
    ASSERT_EQ(staged.Meshes.size(), 3u);
    EXPECT_EQ(staged.MeshNames, (std::vector<std::string>{"MESH 4", "MESH 5", "MESH 6"}));
    int32_t face = 2020, vertex = 20200;
    for (size_t m = 0; m < 3; ++m) {
        const Mesh& mesh = staged.Meshes[m];
        EXPECT_EQ(mesh.Visible, 1);
        ASSERT_EQ(mesh.LODCount(), 1);
        EXPECT_EQ(mesh.LODs[0].PickName, 1011 + static_cast<int32_t>(m));
        EXPECT_EQ(mesh.LODs[0].LODDistance, 1000.0f);
        EXPECT_EQ(mesh.Hardpoints.size() + mesh.EngineGlows.size(), 0u);
        for (const Face& f : mesh.LODs[0].Faces) {
            EXPECT_EQ(f.PickName, ++face);
            EXPECT_EQ(f.TextureNames, (std::array<std::string, 4>{"default.bmp", "BLANK", "BLANK", "BLANK"}));
            EXPECT_EQ(f.Normal, Vector3{});
            EXPECT_EQ(f.Selected, 0);
            for (const FaceVertex& corner : f.Vertices) EXPECT_EQ(corner.PickName, ++vertex);
        }
    }
    EXPECT_EQ(face, 2023);
    EXPECT_EQ(staged.Counters, (PickCounters{1013, 2023, 20212}));
}

TEST(ObjReader, RefusalsNameTheLine) {
    const std::string v3 = Vertices(3);  // lines 1 to 3
    ExpectRefusals(
        {
            {"v 1 0\n", 1, "the file ends inside a \"v\" statement"},
            {"v 1 x 0\n", 1, "\"x\" is not a number"},
            {"v 1 2\nf 1 2 3\n", 2, "\"f\" is not a number"},
            {"v 1 1e39 0\n", 1, "\"1e39\" is beyond the range of a Single"},
            {"vt 0.5\n", 1, "the file ends inside a \"vt\" statement"},
            {"vn 0 0 nan\n", 1, "\"nan\" is not a number"},
            {"f 1 2 3\n", 1, "the corner \"1\" names vertex 1, but 0 vertices are read by then"},
            {v3 + "f 1 2 4\n", 4, "the corner \"4\" names vertex 4, but 3 vertices are read by then"},
            {v3 + "f 1 2\n3\nf 0 1 2\n", 6, "the corner \"0\" names vertex 0; vertices count from 1"},
            {v3 + "f 1 2 -4\n", 4, "the corner \"-4\" names vertex -4, but 3 vertices are read by then"},
            {v3 + "f /1/1 2 3\n", 4, "the corner \"/1/1\" names no vertex"},
            {v3 + "vt 0 0\nf 1/2 2 3\n", 5,
             "the corner \"1/2\" names texture coordinate 2, but 1 texture coordinate is"},
            {v3 + "f 1 2/-1 3\n", 4, "the corner \"2/-1\" names texture coordinate -1, but 0 texture coordinates are"},
            {v3 + "vn 0 0 1\nf 1 2 3//2\n", 5, "the corner \"3//2\" names normal 2, but 1 normal is read by then"},
            {v3 + "f 1/a 2 3\n", 4, "the corner \"1/a\" holds \"a\", which is not a number"},
            {v3 + "f 1 2 3 -x\n", 4, "the corner \"-x\" holds \"-x\", which is not a number"},
            {v3 + "f 1 2 \\\n\\\n 9\n", 6, "the corner \"9\" names vertex 9"},
            {v3 + "v 1 \\\n", 4, "the file ends inside a \"v\" statement"},
            {v3 + "f 1 2\n", 4, "the file ends inside a face; a face needs at least three corners"},
            {v3 + "f 1 2\ng x\n", 5, "a face needs at least three corners, and \"g\" is not one"},
            {v3 + "f 1 2 # 3\n", 4, "the file ends inside a face"},
        },
        [](const std::string& text, StagedMeshImport& staged) { return ReadObjFile(text, 0, {}, staged); });
}

TEST(ObjReader, RefusedWhenThePickNamesRunOut) {
    StagedMeshImport staged;
    const MeshFileError error = ReadObjFile(Vertices(3) + "f 1 2 3\ng x\n", 0, {0, 0, INT32_MAX - 3}, staged);
    EXPECT_EQ(error.Line, 4);
    EXPECT_EQ(error.Reason, kPickNamesRunOut);
    EXPECT_FALSE(ReadObjFile(Vertices(3) + "f 1 2 3\n", 0, {0, 0, INT32_MAX - 4}, staged).Failed());
}

}  // namespace
}  // namespace mirvak
