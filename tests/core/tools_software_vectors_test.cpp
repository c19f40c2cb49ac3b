// Calculate > Software Vectors: the reset, the first vector from texture
// coordinates, the lines it is found from and the line meeting search.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "model_builders.h"
#include "project/project_file.h"
#include "tools/software_vectors.h"

namespace mirvak {
namespace {

using test::AddMesh;
using test::MakeFace;
using test::MakeMesh;

// The meeting points of the pairs, found together (two at a time side by
// side); each is checked against the pair searched alone.
std::vector<Vector3> MeetingsOf(const std::vector<LinePair>& pairs) {
    std::vector<Vector3> points(pairs.size());
    FindLineMeetings(pairs, points);
    for (size_t i = 0; i < pairs.size(); ++i) {
        Vector3 alone;
        FindLineMeetings(std::span(&pairs[i], 1), std::span(&alone, 1));
        EXPECT_TRUE(test::BitEqual(alone, points[i])) << "pair " << i << " alone";
    }
    return points;
}

TEST(FindLineMeetings, ListedResults) {
    struct Case {
        const char* name;
        LinePair lines;
        Vector3 want;
    };
    const Case cases[] = {
        {"crossing in XY", {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}}, {5, 0, 0}},
        {"diagonals", {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}}, {1, 1, 0}},
        {"slopes 2 and 1/2", {{1, 0, 0}, {2, 2, 0}, {0, 0, 0}, {2, 1, 0}}, {4.0f / 3.0f, 2.0f / 3.0f, 0}},
        {"in space", {{0, 0, 0}, {4, 2, 4}, {4, 0, 0}, {0, 2, 4}}, {2, 1, 2}},
        {"line 2 drives Y, line 1 drives Z", {{0, 1, 0}, {4, 1, 4}, {0, 0, 4}, {4, 2, 0}}, {2, 1, 2}},
        {"Y leads in the plane x = 3", {{3, 0, 0}, {3, 2, 2}, {3, 0, 4}, {3, 4, 0}}, {3, 2, 2}},
        {"passing lines: the projections on XZ cross", {{0, 0, 0}, {2, 0, 2}, {0, 1, 2}, {2, 1, 0}}, {1, 0, 1}},
        {"both parallel to Z: S1", {{1, 2, 0}, {1, 2, 5}, {3, 4, 0}, {3, 4, 1}}, {1, 2, -4995}},
        {"both parallel to Y", {{0, 0, 0}, {0, 1, 0}, {1, 0, 1}, {1, 2, 1}}, {0, -1998, 0}},
        {"line 2 a point on line 1", {{0, 0, 0}, {4, 2, 6}, {2, 1, 3}, {2, 1, 3}}, {2, 1, 3}},
        {"line 1 a point off line 2", {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {5, 7, 9}}, {1, 1, 1}},
        {"line 2 without X extent, line 1 without Y", {{0, 0, 0}, {4, 0, 4}, {2, -3, 2}, {2, 5, 2}}, {2, 0, 2}},
        {"line 1 without X extent", {{1, 0, 0}, {1, 4, 4}, {0, 2, 2}, {4, 2, 2}}, {1, 2, 2}},
        // Line 2 without extent on the lead axis but with extent on Y: P1
        // is on the meeting point after the lead alignment and stays there.
        {"line 2 flat on the lead axis", {{0, 1, 2}, {2, 3, 4}, {1, 0, 3}, {1, 4, 3}}, {1, 2, 3}},
    };
    std::vector<LinePair> pairs;
    for (const Case& c : cases) pairs.push_back(c.lines);
    const std::vector<Vector3> got = MeetingsOf(pairs);
    for (size_t i = 0; i < pairs.size(); ++i) {
        const Vector3& p = got[i];
        EXPECT_TRUE(p == cases[i].want) << cases[i].name << ": " << p.X << " " << p.Y << " " << p.Z;
    }
}

// The pairs for which the search never closed: each search ends, and the
// same values give the same point.
TEST(FindLineMeetings, OpenPairsEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float big = 3e38f;
    struct OpenPair {
        LinePair lines;
        bool finite;  // finite values give a finite point
    };
    const OpenPair pairs[] = {
        {{{0, 0, 0}, {2, 1, 0}, {1, 0, 0}, {2, 2, 0}}, true},          // line 2 steeper than line 1
        {{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}}, true},          // parallel projections
        {{{0, 0, 0}, {1, 1, 0}, {0, 0, 0}, {1, 1, 0}}, true},          // one line twice
        {{{0, 0, 0}, {1, 1e-7f, 0}, {0, 5, 0}, {1e-7f, 0, 0}}, true},  // nearly flat against nearly steep
        {{{1, 1, 1}, {1, 1, 1}, {0, 0, 5}, {0, 3, 5}}, true},          // a point, and a line along Y at another Z
        {{{nan, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 0}}, false},
        {{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, nan, 0}}, false},
        {{{0, 0, 0}, {inf, 1, 0}, {0, 1, 0}, {1, 0, 0}}, false},
        {{{-big, 0, 0}, {big, 1, 0}, {0, 1, 0}, {1, 0, 0}}, false},  // the stretch overflows
    };
    std::vector<LinePair> lines;
    for (const OpenPair& p : pairs) lines.push_back(p.lines);
    const std::vector<Vector3> first = MeetingsOf(lines);
    const std::vector<Vector3> again = MeetingsOf(lines);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(test::BitEqual(first[i], again[i])) << i;
        if (pairs[i].finite) {
            EXPECT_TRUE(std::isfinite(first[i].X) && std::isfinite(first[i].Y) && std::isfinite(first[i].Z)) << i;
        }
    }
}

Face TexturedTriangle(std::vector<Vector3> corners, const float uv[3][2]) {
    Face face = MakeFace(corners);
    for (int c = 0; c < 3; ++c) {
        face.Vertices[c].U = uv[c][0];
        face.Vertices[c].V = uv[c][1];
    }
    return face;
}

// The lines of a face by where its corners' values put them: through the
// crossings of the edges with the line's value, or along an edge that lies
// on it, taken as its corners even where a crossing would give no number
// (a corner beyond the Single range).
TEST(SoftwareVector1Lines, ThroughTheEdgesCrossingsOrAlongAnEdge) {
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3 c0{0, 0, 0}, c1{10, 0, 0}, c2{0, 10, 0};
    const float quarterU[3] = {0.25f, 0.75f, 0.25f};
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        float u[3], v[3];
        std::optional<std::array<Vector3, 2>> v0;  // the V = 0 line; none: the face has no lines
    };
    const Case cases[] = {
        {"crossings of edges 0-2 and 1-2",
         {c0, c1, c2},
         {0.25f, 0.75f, 0.25f},
         {0.25f, 0.25f, 0.75f},
         std::array<Vector3, 2>{Vector3{0, -5, 0}, Vector3{15, -5, 0}}},
        {"edge 0-1 on the line",
         {c0, c1, {0, inf, 0}},
         {0.25f, 0.75f, 0.25f},
         {0, 0, 1},
         std::array<Vector3, 2>{c0, c1}},
        {"edge 0-2 on the line",
         {c0, {inf, 0, 0}, c2},
         {0.25f, 0.75f, 0.25f},
         {0, 1, 0},
         std::array<Vector3, 2>{c0, c2}},
        {"edge 1-2 on the line", {c0, c1, c2}, {0.25f, 0.75f, 0.25f}, {1, 0, 0}, std::array<Vector3, 2>{c1, c2}},
        {"every corner on the line", {c0, c1, c2}, {0.25f, 0.75f, 0.25f}, {0, 0, 0}, std::array<Vector3, 2>{c0, c1}},
        {"no corner reaches V = 0", {c0, c1, c2}, {0.25f, 0.75f, 0.25f}, {0.5f, 0.5f, 0.5f}, std::nullopt},
        {"no corner reaches U = 1", {c0, c1, c2}, {0.5f, 0.5f, 0.5f}, {0.25f, 0.25f, 0.75f}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float uv[3][2] = {{c.u[0], c.v[0]}, {c.u[1], c.v[1]}, {c.u[2], c.v[2]}};
        const std::optional<std::array<LinePair, 2>> lines = SoftwareVector1Lines(TexturedTriangle(c.corners, uv));
        ASSERT_EQ(lines.has_value(), c.v0.has_value());
        if (!lines) continue;
        const auto& [withU1, withU0] = *lines;
        EXPECT_TRUE(test::BitEqual(withU1.Start1, (*c.v0)[0]) && test::BitEqual(withU1.End1, (*c.v0)[1]));
        EXPECT_TRUE(test::BitEqual(withU0.Start1, withU1.Start1) && test::BitEqual(withU0.End1, withU1.End1));
    }

    // U = 1 and U = 0 through the crossings of edges 0-1 and 1-2.
    const float uv[3][2] = {{quarterU[0], 0.25f}, {quarterU[1], 0.25f}, {quarterU[2], 0.75f}};
    const std::optional<std::array<LinePair, 2>> lines = SoftwareVector1Lines(TexturedTriangle({c0, c1, c2}, uv));
    ASSERT_TRUE(lines);
    EXPECT_TRUE((*lines)[0].Start2 == (Vector3{15, 0, 0}) && (*lines)[0].End2 == (Vector3{15, -5, 0}));
    EXPECT_TRUE((*lines)[1].Start2 == (Vector3{-5, 0, 0}) && (*lines)[1].End2 == (Vector3{-5, 15, 0}));
}

TEST(SoftwareVector1, FromTextureCoordinates) {
    const std::vector<Vector3> corners = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const float quarter[3][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}};
    const float doubled[3][2] = {{0.5f, 0.25f}, {1.5f, 0.25f}, {0.5f, 0.75f}};
    const float mirrored[3][2] = {{0.75f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.75f}};
    const float defaults[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    struct Case {
        const char* name;
        Face face;
        Vector3 want;
    };
    Face asQuad = TexturedTriangle(corners, quarter);
    asQuad.Vertices[3].Position = {-7, 3, 2};
    asQuad.Vertices[3].U = 9;
    const Case cases[] = {
        {"quarter coordinates", TexturedTriangle(corners, quarter), {-20, 0, 0}},
        {"the same as a quad", asQuad, {-20, 0, 0}},
        {"U doubled", TexturedTriangle(corners, doubled), {-10, 0, 0}},
        {"U mirrored", TexturedTriangle(corners, mirrored), {20, 0, 0}},
        {"default coordinates", TexturedTriangle({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, defaults), {-10, 0, 0}},
    };
    for (const Case& c : cases) {
        Face face = c.face;
        face.SoftwareVector2 = {4, 5, 6};
        face.Normal = {0, 0, -1};
        State state;
        AddMesh(state, MakeMesh({{face}}));
        EXPECT_TRUE(CalculateSoftwareVector1(state));
        const Face& got = state.Meshes[0].LODs[0].Faces[0];
        EXPECT_TRUE(got.SoftwareVector1 == c.want)
            << c.name << ": " << got.SoftwareVector1.X << " " << got.SoftwareVector1.Y << " " << got.SoftwareVector1.Z;
        Face rest = got;
        rest.SoftwareVector1 = face.SoftwareVector1;
        EXPECT_TRUE(rest == face) << c.name;
    }
}

TEST(SoftwareVector1, AFaceWithoutALineKeepsItsVector) {
    const std::vector<Vector3> corners = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    const float quarter[3][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}};
    const float flatV[3][2] = {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}};  // no V = 0 line
    Face first = TexturedTriangle(corners, quarter);
    Face second = TexturedTriangle({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, flatV);
    second.SoftwareVector1 = {1, 2, 3};
    State state;
    AddMesh(state, MakeMesh({{first, second}}));
    EXPECT_TRUE(CalculateSoftwareVector1(state));
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0].SoftwareVector1 == (Vector3{-20, 0, 0}));
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[1].SoftwareVector1 == (Vector3{1, 2, 3}));

    State empty;
    EXPECT_FALSE(CalculateSoftwareVector1(empty));
}

// Corners far apart, as the vertex boxes accept them: where the vector
// would not be a finite Single the face keeps its own, and the model can
// still be saved; the faces beside them get theirs.
TEST(SoftwareVector1, AVectorBeyondTheSingleRangeKeepsTheOldOne) {
    const float defaults[3][2] = {{0, 0}, {1, 0}, {1, 1}};
    const float quarter[3][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}};
    const struct {
        const char* name;
        std::vector<Vector3> corners;
        const float (*uv)[2];
    } cases[] = {
        {"span 2e35", {{-1e35f, 0, 0}, {1e35f, 0, 0}, {1e35f, 1e35f, 0}, {-1e35f, 1e35f, 0}}, defaults},
        {"span 3e38", {{-1.5e38f, 0, 0}, {1.5e38f, 0, 0}, {1.5e38f, 1e38f, 0}}, defaults},
        {"small coordinates stretched", {{0, 0, 0}, {1e36f, 0, 0}, {0, 1e36f, 0}}, quarter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Face wide = TexturedTriangle({c.corners[0], c.corners[1], c.corners[2]}, c.uv);
        if (c.corners.size() == 4) wide.Vertices[3].Position = c.corners[3];
        wide.SoftwareVector1 = {1, 2, 3};
        const Face plain = TexturedTriangle({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, quarter);
        State state;
        AddMesh(state, MakeMesh({{wide, plain}}));
        EXPECT_TRUE(CalculateSoftwareVector1(state));
        EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0].SoftwareVector1 == (Vector3{1, 2, 3}));
        EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[1].SoftwareVector1 == (Vector3{-20, 0, 0}));
        std::string text;
        state.MeshNames = {"MESH 1"};
        EXPECT_EQ(FormatProjectFile(state, text), "");
    }
}

TEST(ClearSoftwareVectors, EveryFaceOfEveryLOD) {
    Face face = MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    face.SoftwareVector1 = {1, 2, 3};
    face.SoftwareVector2 = {-4, 5, 0.5f};
    face.Normal = {0, 0, 1};
    State state;
    AddMesh(state, MakeMesh({{face, face}, {face}}));
    state.Meshes[0].Visible = 0;
    EXPECT_TRUE(ClearSoftwareVectors(state));
    for (const MeshLOD& lod : state.Meshes[0].LODs)
        for (const Face& f : lod.Faces) {
            EXPECT_TRUE(f.SoftwareVector1 == Vector3{} && f.SoftwareVector2 == Vector3{});
            EXPECT_TRUE(f.Normal == face.Normal);
        }
    State empty;
    EXPECT_FALSE(ClearSoftwareVectors(empty));
}

}  // namespace
}  // namespace mirvak
