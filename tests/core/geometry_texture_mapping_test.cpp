// The texture sub-panel's coordinate edits on small faces with known
// corners: the six buttons, the U and V boxes, the software-vector boxes and
// the stitches, with the refusals that leave every face as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/texture_mapping.h"
#include "model/bounds.h"
#include "model/rounding.h"

namespace mirvak {
namespace {

// One corner's position and texture coordinates, in the order MakeFace copies them.
struct Corner {
    float x, y, z, u, v;
};

// Copies the four corners into Vertices in order. Every other field of the face keeps its default,
// which lets whole faces be compared after a tool runs.
Face MakeFace(std::array<Corner, 4> corners) {
    Face face;
    for (size_t k = 0; k < 4; ++k) {
        face.Vertices[k].Position = {corners[k].x, corners[k].y, corners[k].z};
        face.Vertices[k].U = corners[k].u;
        face.Vertices[k].V = corners[k].v;
    }
    return face;
}

// A quad in the Z = 0 plane and a triangle (corner 3 at corner 0's place).
Face MappedQuad() {
    // Each corner has a different U and V, so every tool's mapping can be traced corner by corner
    // in the tables below.
    return MakeFace({Corner{0, 0, 0, 0.25f, 0.125f}, {1, 0, 0, 0.75f, 0.5f}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 0}});
}
Face MappedTriangle() {
    // Corner 3 repeats corner 0 in both position and coordinates, which is the form these tests
    // treat as a triangle.
    return MakeFace({Corner{0, 0, 0, 0.5f, 0.25f}, {1, 0, 0, 0, 1}, {1, 1, 0, 0.375f, 0.625f}, {0, 0, 0, 0.5f, 0.25f}});
}

struct UV {
    float u, v;
    // The defaulted equality compares floats exactly. The parameterised tables use only exact
    // binary fractions, so no tolerance is needed there.
    friend bool operator==(const UV&, const UV&) = default;
};

// Reads U and V of all four corners, a triangle's corner 3 included.
std::array<UV, 4> Coordinates(const Face& face) {
    std::array<UV, 4> uv;
    for (size_t k = 0; k < 4; ++k) uv[k] = {face.Vertices[k].U, face.Vertices[k].V};
    return uv;
}

// GoogleTest picks this up, so failing comparisons print UV values as pairs.
void PrintTo(const UV& uv, std::ostream* os) { *os << "(" << uv.u << ", " << uv.v << ")"; }

// Expected coordinates of all four corners of the quad, and of the triangle, after one tool.
struct ToolCase {
    const char* name;
    CoordinateTool tool;
    std::array<UV, 4> quad;
    std::array<UV, 4> triangle;
};

class CoordinateTools : public ::testing::TestWithParam<ToolCase> {};

TEST_P(CoordinateTools, ChangeTheCornersOfEachFace) {
    const ToolCase& c = GetParam();
    Face quad = MappedQuad();
    Face triangle = MappedTriangle();
    Face untouched = MappedQuad();
    // Both faces go through a single call. untouched is left out of the list and checks that a
    // face not passed stays as built.
    std::vector<Face*> faces{&quad, &triangle};
    ASSERT_TRUE(ApplyCoordinateTool(faces, c.tool).Done());
    EXPECT_EQ(Coordinates(quad), c.quad);
    EXPECT_EQ(Coordinates(triangle), c.triangle);
    EXPECT_EQ(untouched, MappedQuad());
    // Positions and everything else stay.
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(quad.Vertices[k].Position, MappedQuad().Vertices[k].Position);
}

// Traced on the quad's corner 0, (0.25, 0.125): HorizontalFlip gives 1 - u = 0.75; VerticalFlip
// gives 1 - v = 0.875; ClockwiseTurn maps (u, v) to (1 - v, u), here (0.875, 0.25);
// CounterclockwiseTurn maps to (v, 1 - u), here (0.125, 0.75); Magnify halves both values;
// Multiply doubles them. Unlike the turns, the other four tools move a triangle's corner 3 along
// with corner 0; for example, VerticalFlip takes its V from 0.25 to 0.75.
INSTANTIATE_TEST_SUITE_P(TextureMapping, CoordinateTools,
                         ::testing::Values(ToolCase{"HorizontalFlip",
                                                    CoordinateTool::HorizontalFlip,
                                                    {UV{0.75f, 0.125f}, {0.25f, 0.5f}, {0, 1}, {1, 0}},
                                                    {UV{0.5f, 0.25f}, {1, 1}, {0.625f, 0.625f}, {0.5f, 0.25f}}},
                                           ToolCase{"VerticalFlip",
                                                    CoordinateTool::VerticalFlip,
                                                    {UV{0.25f, 0.875f}, {0.75f, 0.5f}, {1, 0}, {0, 1}},
                                                    {UV{0.5f, 0.75f}, {0, 0}, {0.375f, 0.375f}, {0.5f, 0.75f}}},
                                           // Turns leave a triangle's corner 3 as it was.
                                           ToolCase{"ClockwiseTurn",
                                                    CoordinateTool::ClockwiseTurn,
                                                    {UV{0.875f, 0.25f}, {0.5f, 0.75f}, {0, 1}, {1, 0}},
                                                    {UV{0.75f, 0.5f}, {0, 0}, {0.375f, 0.375f}, {0.5f, 0.25f}}},
                                           ToolCase{"CounterclockwiseTurn",
                                                    CoordinateTool::CounterclockwiseTurn,
                                                    {UV{0.125f, 0.75f}, {0.5f, 0.25f}, {1, 0}, {0, 1}},
                                                    {UV{0.25f, 0.5f}, {1, 1}, {0.625f, 0.625f}, {0.5f, 0.25f}}},
                                           ToolCase{
                                               "Magnify",
                                               CoordinateTool::Magnify,
                                               {UV{0.125f, 0.0625f}, {0.375f, 0.25f}, {0.5f, 0.5f}, {0, 0}},
                                               {UV{0.25f, 0.125f}, {0, 0.5f}, {0.1875f, 0.3125f}, {0.25f, 0.125f}}},
                                           ToolCase{"Multiply",
                                                    CoordinateTool::Multiply,
                                                    {UV{0.5f, 0.25f}, {1.5f, 1}, {2, 2}, {0, 0}},
                                                    {UV{1, 0.5f}, {0, 2}, {0.75f, 1.25f}, {1, 0.5f}}}),
                         [](const auto& info) { return info.param.name; });

TEST(TextureMapping, TurnsAndFlipsWithTheRoundingPass) {
    // (0.25, 0.1) turns clockwise to (0.9, 0.25) and counterclockwise to (0.1, 0.75).
    std::vector<Mesh> meshes(1);
    meshes[0].LODs.resize(1);
    meshes[0].LODs[0].Faces = {MakeFace({Corner{0, 0, 0, 0.25f, 0.1f}, {1, 0, 0, 0.3f, 0}, {1, 1, 0, 0, 0}, {}})};
    Face& face = meshes[0].LODs[0].Faces[0];
    std::vector<Face*> faces{&face};
    // A clockwise turn maps corner 0, (0.25, 0.1), to (1 - 0.1, 0.25).
    ApplyCoordinateTool(faces, CoordinateTool::ClockwiseTurn);
    RoundModel(meshes);
    EXPECT_EQ(Coordinates(face)[0], (UV{0.9f, 0.25f}));
    // Two counterclockwise turns take (0.9, 0.25) back to (0.25, 0.1) and then on to (0.1, 1 -
    // 0.25).
    ApplyCoordinateTool(faces, CoordinateTool::CounterclockwiseTurn);
    ApplyCoordinateTool(faces, CoordinateTool::CounterclockwiseTurn);
    RoundModel(meshes);
    EXPECT_EQ(Coordinates(face)[0], (UV{0.1f, 0.75f}));
    // Four turns, or a flip twice, come back to where they started.
    const std::array<UV, 4> start = Coordinates(face);
    for (int i = 0; i < 4; ++i) ApplyCoordinateTool(faces, CoordinateTool::ClockwiseTurn);
    ApplyCoordinateTool(faces, CoordinateTool::HorizontalFlip);
    ApplyCoordinateTool(faces, CoordinateTool::HorizontalFlip);
    RoundModel(meshes);
    EXPECT_EQ(Coordinates(face), start);
    // Multiply then flip: nothing is clamped.
    face.Vertices[0].U = 0.75f;
    // Multiply doubles 0.75 to 1.5, and the flip then gives 1 - 1.5 = -0.5. This lies outside 0 to
    // 1 and is left there.
    ApplyCoordinateTool(faces, CoordinateTool::Multiply);
    ApplyCoordinateTool(faces, CoordinateTool::HorizontalFlip);
    EXPECT_EQ(face.Vertices[0].U, -0.5f);
}

TEST(TextureMapping, RepeatedMultiplyIsRefusedBeforeItOverflows) {
    Face small = MappedQuad();
    Face growing = MappedQuad();
    growing.Vertices[2].V = 2;  // reaches the limit one click before the first face would
    std::vector<Face*> faces{&small, &growing};
    int done = 0;
    std::string refusal;
    // 200 clicks is more than the 127 needed to reach the refusal; the loop stops at the refusal.
    for (int i = 0; i < 200; ++i) {
        const MappingOutcome outcome = ApplyCoordinateTool(faces, CoordinateTool::Multiply);
        if (!outcome.Done()) {
            refusal = outcome.Refusal;
            break;
        }
        ++done;
    }
    // 2^127 is the largest power of two a Single holds.
    EXPECT_EQ(done, 126);
    EXPECT_FALSE(refusal.empty());
    EXPECT_EQ(growing.Vertices[2].V, std::ldexp(1.0f, 127));
    // The refused click changed no face, the first one included.
    EXPECT_EQ(small.Vertices[0].U, std::ldexp(0.25f, 126));
    EXPECT_EQ(small.Vertices[2].U, std::ldexp(1.0f, 126));
    // Every coordinate on both faces is still finite.
    for (const Face* face : faces)
        for (const FaceVertex& corner : face->Vertices) EXPECT_TRUE(std::isfinite(corner.U) && std::isfinite(corner.V));
}

// ---------------------------------------------------------------- U and V boxes

TEST(TextureMapping, CoordinateBoxMovesSelectedCornersByOneOffset) {
    Face quad = MappedQuad();
    quad.Vertices[0].U = 0.2f;  // the reference corner
    quad.Vertices[1].U = 0.7f;
    quad.Vertices[0].Selected = quad.Vertices[1].Selected = kTrue;
    quad.Vertices[3].Selected = kTrue;  // a quad's corner 3 moves by its own flag
    std::vector<Face*> faces{&quad};
    // The last argument is the reference corner's current value. The box text minus it, 0.5 - 0.2
    // = 0.3, is added to each selected corner: 0.2 becomes 0.5, 0.7 becomes 1.0, and corner 3's 0
    // becomes 0.3.
    ASSERT_TRUE(ApplyCoordinateBox(faces, CoordinateAxis::U, "0.5", 0.2f).Done());
    EXPECT_FLOAT_EQ(quad.Vertices[0].U, 0.5f);
    EXPECT_FLOAT_EQ(quad.Vertices[1].U, 1.0f);  // the offset was taken once, before either moved
    EXPECT_EQ(quad.Vertices[2].U, 1.0f);        // not selected
    EXPECT_FLOAT_EQ(quad.Vertices[3].U, 0.3f);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(quad.Vertices[k].V, MappedQuad().Vertices[k].V);  // U box, V untouched
}

TEST(TextureMapping, CoordinateBoxKeepsATrianglesCornerThreeWithCornerZero) {
    Face withZero = MappedTriangle();
    withZero.Vertices[0].Selected = kTrue;
    Face withoutZero = MappedTriangle();
    withoutZero.Vertices[1].Selected = kTrue;
    withoutZero.Vertices[3].Selected = kTrue;  // its own flag plays no part
    std::vector<Face*> faces{&withZero, &withoutZero};
    // The offset is 1 - 0.5 = 0.5. In withZero, corner 0 goes from 0.25 to 0.75 and its corner 3
    // follows. In withoutZero, corner 1 goes from 1 to 1.5, while its corner 3 stays at 0.25
    // together with the unselected corner 0.
    ASSERT_TRUE(ApplyCoordinateBox(faces, CoordinateAxis::V, "1", 0.5f).Done());
    EXPECT_EQ(withZero.Vertices[0].V, 0.75f);
    EXPECT_EQ(withZero.Vertices[3].V, 0.75f);
    EXPECT_EQ(withoutZero.Vertices[1].V, 1.5f);
    EXPECT_EQ(withoutZero.Vertices[3].V, 0.25f);
    EXPECT_EQ(withoutZero.Vertices[0].V, 0.25f);
}

TEST(TextureMapping, CoordinateBoxRefusalsChangeNothing) {
    Face first = MappedQuad();
    Face big = MappedQuad();
    for (FaceVertex& corner : first.Vertices) corner.Selected = kTrue;
    // The first face is listed first and has every corner selected, so a write made before the
    // refusal would show on it before big is reached.
    big.Vertices[2].Selected = kTrue;
    big.Vertices[2].U = 3e38f;
    std::vector<Face*> faces{&first, &big};
    struct Case {
        const char* text;
        float reference;
    };
    for (const Case& c :
         {Case{"", 0}, Case{"abc", 0}, Case{"0,5", 0}, Case{"1e39", 0}, Case{"1e38", 0}, Case{"-3e38", 3e38f}}) {
        const MappingOutcome outcome = ApplyCoordinateBox(faces, CoordinateAxis::U, c.text, c.reference);
        EXPECT_FALSE(outcome.Done()) << c.text;
        // Each refusal leaves the first face exactly as built.
        EXPECT_EQ(Coordinates(first), Coordinates(MappedQuad())) << c.text;
        EXPECT_EQ(big.Vertices[2].U, 3e38f) << c.text;
    }
}

TEST(TextureMapping, ReferenceCornerComesFromTheModel) {
    State state;
    state.Meshes.resize(1);
    state.Meshes[0].LODs.resize(2);
    state.Meshes[0].LODs[1].Faces = {MappedQuad()};
    // The arguments run LOD, mesh, face, corner, axis. Corner 1 of the only face at LOD 1 holds
    // (0.75, 0.5).
    EXPECT_EQ(CornerCoordinate(state, 1, 0, 0, 1, CoordinateAxis::U), 0.75f);
    EXPECT_EQ(CornerCoordinate(state, 1, 0, 0, 1, CoordinateAxis::V), 0.5f);
    EXPECT_FALSE(CornerCoordinate(state, 0, 0, 0, 1, CoordinateAxis::U));  // LOD 0 has no faces
    // The result is empty for a mesh index past the one mesh, for corner index 4, and for an LOD
    // past the two.
    EXPECT_FALSE(CornerCoordinate(state, 1, 1, 0, 1, CoordinateAxis::U));
    EXPECT_FALSE(CornerCoordinate(state, 1, 0, 0, 4, CoordinateAxis::U));
    EXPECT_FALSE(CornerCoordinate(state, 2, 0, 0, 0, CoordinateAxis::U));
}

// ---------------------------------------------------------------- software vectors

TEST(TextureMapping, SoftwareVectorBoxWritesOneComponentOfEveryFace) {
    std::vector<Face> model(3, MappedQuad());
    // The faces get SoftwareVector2 X values of 1, 2 and 3, so the unlisted middle face still
    // shows 2 afterwards.
    for (size_t i = 0; i < 3; ++i) model[i].SoftwareVector2 = {1.0f + static_cast<float>(i), 7, 8};
    std::vector<Face*> faces{&model[0], &model[2]};
    // X2 writes only the X of the second vector, and only on the listed faces 0 and 2; Y and Z
    // keep 7 and 8.
    ASSERT_TRUE(ApplySoftwareVectorBox(faces, SoftwareVectorBox::X2, "5").Done());
    EXPECT_EQ(model[0].SoftwareVector2, (Vector3{5, 7, 8}));
    EXPECT_EQ(model[2].SoftwareVector2, (Vector3{5, 7, 8}));
    EXPECT_EQ(model[1].SoftwareVector2, (Vector3{2, 7, 8}));
    // SoftwareVector1 was never set and stays zero.
    EXPECT_EQ(model[0].SoftwareVector1, Vector3{});
    ASSERT_TRUE(ApplySoftwareVectorBox(faces, SoftwareVectorBox::Z1, "-0.5").Done());
    EXPECT_EQ(model[2].SoftwareVector1, (Vector3{0, 0, -0.5f}));
    // Empty text, a non-number and a value past the float range are all refused, and each leaves
    // the Z1 result in place.
    for (const char* text : {"", "x", "1e39"}) {
        EXPECT_FALSE(ApplySoftwareVectorBox(faces, SoftwareVectorBox::Y1, text).Done()) << text;
        EXPECT_EQ(model[0].SoftwareVector1, (Vector3{0, 0, -0.5f}));
    }
}

// ---------------------------------------------------------------- stitching

Face Flat(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // Every coordinate starts at 9, so any corner a stitch did not write still shows 9.
    return MakeFace({Corner{a.X, a.Y, a.Z, 9, 9}, {b.X, b.Y, b.Z, 9, 9}, {c.X, c.Y, c.Z, 9, 9}, {d.X, d.Y, d.Z, 9, 9}});
}

struct StitchCase {
    const char* name;
    StitchPlane plane;
    std::vector<Face> faces;
    // One expected set of four coordinates per face, in the order the faces are listed.
    std::vector<std::array<UV, 4>> expected;
};

class Stitching : public ::testing::TestWithParam<StitchCase> {};

TEST_P(Stitching, ProjectsOverTheUnionOfTheBoxes) {
    const StitchCase& c = GetParam();
    State state;
    state.Meshes.resize(1);
    state.Meshes[0].LODs.resize(1);
    state.Meshes[0].LODs[0].Faces = c.faces;
    // Stitch reads each face's stored box, so the boxes are filled in from the corners before
    // stitching.
    UpdateModelBounds(state);
    std::vector<Face*> faces;
    for (Face& face : state.Meshes[0].LODs[0].Faces) faces.push_back(&face);
    ASSERT_TRUE(Stitch(faces, c.plane).Done());
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(Coordinates(*faces[i]), c.expected[i]) << i;
}

// TopBottom takes U from X, measured from the high end, and V from Y, measured from the low end,
// over the union of all the boxes. For TopTwoQuads the union is X 0 to 4 and Y 0 to 2, so corner
// (1, 0) gets U = (4 - 1) / 4 = 0.75 and corner (1, 1) gets V = 1 / 2 = 0.5. Side uses Y and Z the
// same way, and FrontBack uses X and Z.
INSTANTIATE_TEST_SUITE_P(TextureMapping, Stitching,
                         ::testing::Values(StitchCase{"TopOneQuad",
                                                      StitchPlane::TopBottom,
                                                      {Flat({0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0})},
                                                      {{UV{1, 0}, {0, 0}, {0, 1}, {1, 1}}}},
                                           StitchCase{"TopTwoQuads",
                                                      StitchPlane::TopBottom,
                                                      {Flat({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}),
                                                       Flat({3, 0, 0}, {4, 0, 0}, {4, 2, 0}, {3, 2, 0})},
                                                      {{UV{1, 0}, {0.75f, 0}, {0.75f, 0.5f}, {1, 0.5f}},
                                                       {UV{0.25f, 0}, {0, 0}, {0, 1}, {0.25f, 1}}}},
                                           StitchCase{"Side",
                                                      StitchPlane::Side,
                                                      {Flat({0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1})},
                                                      {{UV{1, 0}, {0, 0}, {0, 1}, {1, 1}}}},
                                           StitchCase{"FrontBack",
                                                      StitchPlane::FrontBack,
                                                      {Flat({0, 5, 0}, {4, 5, 0}, {4, 5, 2}, {0, 5, 2})},
                                                      {{UV{1, 0}, {0, 0}, {0, 1}, {1, 1}}}},
                                           // A triangle's corner 3 gets corner 0's values.
                                           StitchCase{"Triangle",
                                                      StitchPlane::TopBottom,
                                                      {Flat({0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 0, 0})},
                                                      {{UV{1, 0}, {0, 0}, {0, 1}, {1, 0}}}}),
                         [](const auto& info) { return info.param.name; });

TEST(TextureMapping, StitchOverAZeroExtentIsRefused) {
    State state;
    state.Meshes.resize(1);
    state.Meshes[0].LODs.resize(1);
    // Upright in the X = 0 plane: both stitches that project on X find no extent along it.
    state.Meshes[0].LODs[0].Faces = {Flat({0, 0, 0}, {0, 2, 0}, {0, 2, 1}, {0, 0, 1}),
                                     Flat({0, 0, 3}, {0, 1, 3}, {0, 1, 4}, {0, 0, 4})};
    UpdateModelBounds(state);
    // This copy is kept to show that the refusals wrote nothing.
    const std::vector<Face> before = state.Meshes[0].LODs[0].Faces;
    std::vector<Face*> faces;
    for (Face& face : state.Meshes[0].LODs[0].Faces) faces.push_back(&face);

    const MappingOutcome front = Stitch(faces, StitchPlane::FrontBack);
    EXPECT_FALSE(front.Done());
    // The refusal names the axis that has no extent.
    EXPECT_NE(front.Refusal.find("along X"), std::string::npos) << front.Refusal;
    const MappingOutcome top = Stitch(faces, StitchPlane::TopBottom);
    EXPECT_NE(top.Refusal.find("along X"), std::string::npos) << top.Refusal;
    // Neither refused stitch changed any face.
    EXPECT_EQ(state.Meshes[0].LODs[0].Faces, before);

    // A single point on the V axis: every face at Y = 1.
    state.Meshes[0].LODs[0].Faces = {Flat({0, 1, 0}, {2, 1, 0}, {2, 1, 1}, {0, 1, 1})};
    UpdateModelBounds(state);
    Face* flat = &state.Meshes[0].LODs[0].Faces[0];
    // X spans 0 to 2, but Y is 1 throughout, so TopBottom finds no extent for V.
    const MappingOutcome edgeOn = Stitch(std::span<Face* const>(&flat, 1), StitchPlane::TopBottom);
    EXPECT_NE(edgeOn.Refusal.find("along Y"), std::string::npos) << edgeOn.Refusal;
    // U still holds 9, so even the axis that had an extent was not written.
    EXPECT_EQ(flat->Vertices[0].U, 9.0f);

    // No faces: nothing to do, nothing refused.
    EXPECT_TRUE(Stitch({}, StitchPlane::Side).Done());
}

TEST(TextureMapping, StitchUsesTheStoredBoxesAndRounds) {
    std::vector<Mesh> meshes(1);
    meshes[0].LODs.resize(1);
    // The box says 0..3 on X although the corners reach 2 only: the stored box decides.
    Face face = Flat({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    // The stored box is set by hand and UpdateModelBounds is not run, so Stitch takes X 0 to 3
    // from this box.
    face.BoundsMin = {0, 0, 0};
    face.BoundsMax = {3, 1, 0};
    meshes[0].LODs[0].Faces = {face};
    Face* f = &meshes[0].LODs[0].Faces[0];
    ASSERT_TRUE(Stitch(std::span<Face* const>(&f, 1), StitchPlane::TopBottom).Done());
    // Corner 1, at x = 1, gets (3 - 1) / 3, which RoundModel turns into 0.6667. Corner 0, at x =
    // 0, gets 3 / 3 = 1.
    RoundModel(meshes);
    EXPECT_EQ(f->Vertices[1].U, 0.6667f);  // two thirds of the way from the high end
    EXPECT_EQ(f->Vertices[0].U, 1.0f);
    // Pressed twice: the same.
    const Face once = *f;
    // A second stitch depends only on the positions and the stored box, not on the coordinates the
    // first stitch wrote, so the face comes out equal.
    Stitch(std::span<Face* const>(&f, 1), StitchPlane::TopBottom);
    RoundModel(meshes);
    EXPECT_EQ(*f, once);
}

}  // namespace
}  // namespace mirvak
