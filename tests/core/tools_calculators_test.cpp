// The Calculate menu's calculators: face normals, texture coordinates,
// hitzones, transformations and vertex normals (with the literal search as
// the reference for the position lookup).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/bounds.h"
#include "model/rounding.h"
#include "model_builders.h"
#include "project/project_file.h"
#include "tools/calculators.h"
#include "tools/quad_triangle.h"
#include "tools/software_vectors.h"
#include "tools/vertex_order.h"

namespace mirvak {
namespace {

using test::AddMesh;
using test::ExpectVector;
using test::MakeFace;
using test::MakeMesh;

// Runs each Calculate tool on small hand-built States and compares the fields it writes with
// values worked out by hand. For vertex normals it also compares against a literal search written
// here, on random models. Untouched fields are first filled with marker values (face normals of 9,
// UVs of 0.25 and 0.75, vertex normals of 5 or 7), so a field a tool should leave alone shows up
// if it changes. The start-mesh argument runs through every test: meshes below it keep their
// values, though for vertex normals their faces still count. Rounded cuts each component to four
// decimals so computed normals compare exactly with short literals.
Vector3 Rounded(Vector3 v) { return {RoundToFourDecimals(v.X), RoundToFourDecimals(v.Y), RoundToFourDecimals(v.Z)}; }

// The expected values match the cross product of the edge from corner 0 to the last corner used
// with the edge from corner 0 to corner 1. For the sloped quad, corner 3 minus corner 0 is (0,1,1)
// and corner 1 minus corner 0 is (1,0,0). Their cross product is (0,1,-1), of length √2, which
// gives (0, 0.7071, -0.7071).
TEST(FaceNormal, CornerChoiceAndResults) {
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        Vector3 want;  // after rounding to four decimals
    };
    // A triangle takes corner 2 as its last corner. A quad takes corner 3 and ignores corner 2,
    // and the fifth case shows that a corner 3 differing from corner 0 only in Z already makes a
    // quad. Coinciding corners 0 and 1 give the zero vector rather than a unit one.
    const Case cases[] = {
        {"square quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, -1}},
        {"triangle uses corner 2", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, {0, 0, -1}},
        {"sloped quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}, {0, 0.7071f, -0.7071f}},
        {"corner 2 of a quad takes no part", {{0, 0, 0}, {1, 0, 0}, {7, -3, 9}, {0, 1, 1}}, {0, 0.7071f, -0.7071f}},
        {"corner 3 differing in Z alone makes a quad", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 1, 0}},
        {"corners 0 and 1 coincide", {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}, {0, 5, 0}}, {0, 0, 0}},
        {"clockwise seen from +Z", {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const Vector3 n = Rounded(ComputeFaceNormal(MakeFace(c.corners)));
        EXPECT_TRUE(n == c.want) << c.name << ": " << n.X << " " << n.Y << " " << n.Z;
    }
    // Before rounding: Single division of the raw normal by its length.
    const Vector3 raw = ComputeFaceNormal(MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}}));
    // The square root is taken in Double and cast once, so the expected components are the Single
    // quotients 1/length.
    const float length = static_cast<float>(std::sqrt(2.0));
    ExpectVector(raw, 0, 1.0f / length, -1.0f / length);
}

// Mesh 0 holds the quad in LOD 0 and the triangle in LOD 1. Mesh 1 holds triangle and quad in LOD
// 0 and the quad in LOD 1. Each face gets the marker normal (9,9,9) and UVs 0.25/0.75, so a test
// can tell which faces a calculator reached.
State TwoMeshesTwoLODs() {
    State state;
    const Face quad = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const Face triangle = MakeFace({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}});
    AddMesh(state, MakeMesh({{quad}, {triangle}}));
    AddMesh(state, MakeMesh({{triangle, quad}, {quad}}));
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                face.Normal = {9, 9, 9};
                // All four vertex slots are set, including corner 3 of a triangle, which the
                // texture test later expects to keep 0.25/0.75.
                for (FaceVertex& v : face.Vertices) {
                    v.U = 0.25f;
                    v.V = 0.75f;
                }
            }
    return state;
}

TEST(FaceNormalCalculator, EveryLODFromTheStartMeshOn) {
    State state = TwoMeshesTwoLODs();
    // Start 1 leaves mesh 0 at the marker and recomputes both LODs of mesh 1, triangle and quad
    // alike giving (0,0,-1).
    EXPECT_TRUE(CalculateFaceNormals(state, 1));
    ExpectVector(state.Meshes[0].LODs[0].Faces[0].Normal, 9, 9, 9);
    ExpectVector(state.Meshes[0].LODs[1].Faces[0].Normal, 9, 9, 9);
    for (const MeshLOD& lod : state.Meshes[1].LODs)
        for (const Face& face : lod.Faces) EXPECT_TRUE(face.Normal == (Vector3{0, 0, -1}));
    // Only Face.Normal changes.
    EXPECT_EQ(state.Meshes[1].LODs[0].Faces[0].Vertices[1].U, 0.25f);

    // Only a run from mesh 0 reaches mesh 0's LOD 1.
    EXPECT_TRUE(CalculateFaceNormals(state, 0));
    ExpectVector(state.Meshes[0].LODs[1].Faces[0].Normal, 0, 0, -1);
}

// Every tool reports whether it had a mesh to process, which is when its
// command marks the model changed; none of them touches the flag itself.
TEST(ModelTools, NothingToProcessKeepsTheFlag) {
    // Each tool is wrapped to a bool so the same two checks apply to calculators and to the edit
    // tools whose results carry a Changed field.
    struct Tool {
        const char* name;
        std::function<bool(State&)> run;
    };
    const Tool tools[] = {
        {"face normals", [](State& s) { return CalculateFaceNormals(s, 0); }},
        {"texture coordinates", [](State& s) { return CalculateTextureCoords(s, 0); }},
        {"hitzones", [](State& s) { return CalculateHitzones(s, 0); }},
        {"transformations", [](State& s) { return CalculateTransformations(s, 0); }},
        {"vertex normals", [](State& s) { return CalculateVertexNormals(s, 0, nullptr); }},
        {"quad split", [](State& s) { return SplitQuads(s).Changed; }},
        {"pair merge", [](State& s) { return MergeTrianglePairs(s).Changed; }},
        {"vertex order", [](State& s) { return ReverseVertexOrder(s); }},
        {"coincident vertices", [](State& s) { return CollapseCoincidentVertices(s); }},
        {"software vectors reset", [](State& s) { return ClearSoftwareVectors(s); }},
        {"software vector 1", [](State& s) { return CalculateSoftwareVector1(s); }},
    };
    // Both flag values are tried, so a tool that set or cleared ModelChanged itself would fail one
    // of them.
    for (const Tool& tool : tools)
        for (int16_t flag : {kNoUnsavedChanges, kUnsavedChanges}) {
            State empty;
            empty.ModelChanged = flag;
            EXPECT_FALSE(tool.run(empty)) << tool.name;
            EXPECT_EQ(empty.ModelChanged, flag) << tool.name;

            State one;
            // A single mesh with one empty LOD already counts as something to process, so the
            // result depends on the mesh count and not on faces.
            AddMesh(one, MakeMesh({{}}));
            one.ModelChanged = flag;
            EXPECT_TRUE(tool.run(one)) << tool.name;
            EXPECT_EQ(one.ModelChanged, flag) << tool.name;
        }
}

// The calculators take the first mesh to process: beyond the last there is
// nothing to do.
TEST(Calculators, StartBeyondTheLastMesh) {
    State state = TwoMeshesTwoLODs();
    const State before = state;
    // With two meshes, 2 and 7 lie past the end, and a negative start also finds nothing to
    // process.
    for (int32_t start : {2, 7, -1}) {
        EXPECT_FALSE(HasMeshToProcess(state, start));
        EXPECT_FALSE(CalculateFaceNormals(state, start));
        EXPECT_FALSE(CalculateTextureCoords(state, start));
        EXPECT_FALSE(CalculateHitzones(state, start));
        EXPECT_FALSE(CalculateTransformations(state, start));
        EXPECT_FALSE(CalculateVertexNormals(state, start, nullptr));
    }
    // Comparing the whole mesh list shows that a false result also leaves every field as it was.
    EXPECT_TRUE(state.Meshes == before.Meshes);
}

TEST(TextureCoordCalculator, QuadsTrianglesAndTheStartMesh) {
    State state = TwoMeshesTwoLODs();
    // Corner 3 differs from corner 0 only in Z, which should still make this face a quad. Its U is
    // set to 0.5 so the overwrite of corner 3 is visible.
    Face zQuad = MakeFace({{0, 0, 0}, {5, 0, 0}, {5, 1, 0}, {0, 0, 3}});
    zQuad.Vertices[3].U = 0.5f;
    state.Meshes[1].LODs[1].Faces.push_back(zQuad);
    EXPECT_TRUE(CalculateTextureCoords(state, 1));

    // The UVs are fixed per corner index and do not depend on positions: (0,0), (1,0), (1,1),
    // (0,1).
    const float quadUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto expectQuad = [&](const Face& face) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(face.Vertices[c].U, quadUV[c][0]) << c;
            EXPECT_EQ(face.Vertices[c].V, quadUV[c][1]) << c;
        }
    };
    const Face& triangle = state.Meshes[1].LODs[0].Faces[0];
    // A triangle takes the first three of the fixed pairs.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(triangle.Vertices[c].U, quadUV[c][0]);
        EXPECT_EQ(triangle.Vertices[c].V, quadUV[c][1]);
    }
    EXPECT_EQ(triangle.Vertices[3].U, 0.25f);  // corner 3 of a triangle keeps its own
    EXPECT_EQ(triangle.Vertices[3].V, 0.75f);
    expectQuad(state.Meshes[1].LODs[0].Faces[1]);
    expectQuad(state.Meshes[1].LODs[1].Faces[0]);
    expectQuad(state.Meshes[1].LODs[1].Faces[1]);  // a quad by its Z alone
    // Start 1 leaves mesh 0 with its marker UVs.
    EXPECT_EQ(state.Meshes[0].LODs[0].Faces[0].Vertices[1].U, 0.25f);
}

TEST(HitzoneAndTransformationCalculators, FromTheHighLODBox) {
    State state;
    AddMesh(state, MakeMesh({{MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})}, {}}));
    Mesh& mesh = state.Meshes[0];
    // LOD 1 gets bounds and a centre of its own, so a result taken from the wrong LOD would show.
    mesh.LODs[0].BoundsMin = {-10, -5, 0};
    mesh.LODs[0].BoundsMax = {10, 5, 2};
    mesh.LODs[0].Center = {0, 0, 1};
    mesh.LODs[1].BoundsMin = {-99, -99, -99};
    mesh.LODs[1].Center = {7, 7, 7};
    mesh.MeshType = 12;
    mesh.ExplosionType = 4;
    mesh.TargetId = 3;
    mesh.Pivot = {1, 2, 3};
    mesh.RotationAxis = mesh.TranslationAxis = mesh.ScaleAxis = {4, 5, 6};
    const Mesh before = mesh;

    // The hitzone comes from LOD 0 alone. Min and max are copied, the span is max minus min,
    // (20,10,2), and both the hitzone centre and the target point take the centre (0,0,1). The
    // type fields are reset to 1, 0 and 0, while the transformation fields stay as they were.
    EXPECT_TRUE(CalculateHitzones(state, 0));
    ExpectVector(mesh.HitzoneMin, -10, -5, 0);
    ExpectVector(mesh.HitzoneMax, 10, 5, 2);
    ExpectVector(mesh.HitzoneSpan, 20, 10, 2);
    ExpectVector(mesh.HitzoneCenter, 0, 0, 1);
    ExpectVector(mesh.TargetPoint, 0, 0, 1);
    EXPECT_EQ(mesh.MeshType, 1);
    EXPECT_EQ(mesh.ExplosionType, 0);
    EXPECT_EQ(mesh.TargetId, 0);
    EXPECT_TRUE(mesh.Pivot == before.Pivot && mesh.RotationAxis == before.RotationAxis &&
                mesh.TranslationAxis == before.TranslationAxis && mesh.ScaleAxis == before.ScaleAxis);

    const Mesh hitzones = mesh;
    // The pivot takes the same centre. The three axes take 32767 on Z, Y and X, in that order, and
    // none of the hitzone results changes.
    EXPECT_TRUE(CalculateTransformations(state, 0));
    ExpectVector(mesh.Pivot, 0, 0, 1);
    ExpectVector(mesh.RotationAxis, 0, 0, 32767);
    ExpectVector(mesh.TranslationAxis, 0, 32767, 0);
    ExpectVector(mesh.ScaleAxis, 32767, 0, 0);
    EXPECT_TRUE(mesh.HitzoneSpan == hitzones.HitzoneSpan && mesh.HitzoneCenter == hitzones.HitzoneCenter &&
                mesh.MeshType == hitzones.MeshType && mesh.TargetPoint == hitzones.TargetPoint);
}

// Where the Single mean is no finite number: the unit vector along the sum
// in Double of the finite normals, (0, 0, 1) when there is no direction.
Vector3 ReferenceWideNormal(const std::vector<Vector3>& normals) {
    // Components are summed in Double, so the 4E+38 that overflows Single in the "2E+38 twice"
    // case stays finite here and normalises to (1,0,0). A normal with any component that is not
    // finite is skipped as a whole.
    double x = 0, y = 0, z = 0;
    for (const Vector3& n : normals)
        if (std::isfinite(n.X) && std::isfinite(n.Y) && std::isfinite(n.Z)) {
            x += n.X;
            y += n.Y;
            z += n.Z;
        }
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0) return {0, 0, 1};
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

// The literal search: for each corner, every face of the same LOD index in
// every mesh, each counted once at its first corner at the position.
void ReferenceVertexNormals(State& state, int32_t startMesh) {
    // Results go to a copy that replaces the meshes at the end, so the search reads only the input
    // state.
    std::vector<Mesh> out = state.Meshes;
    // Meshes below the start are never written, but the inner search runs over every mesh, so
    // their faces still count at shared positions.
    for (size_t m = static_cast<size_t>(std::max(startMesh, 0)); m < state.Meshes.size(); ++m)
        for (size_t l = 0; l < state.Meshes[m].LODs.size(); ++l)
            for (size_t f = 0; f < state.Meshes[m].LODs[l].Faces.size(); ++f) {
                const Face& face = state.Meshes[m].LODs[l].Faces[f];
                for (int v = 0; v < face.CornerCount(); ++v) {
                    const Vector3& p = face.Vertices[v].Position;
                    int32_t count = 0;
                    Vector3 sum;
                    std::vector<Vector3> seen;
                    for (const Mesh& m2 : state.Meshes) {
                        // A mesh with fewer LODs than l + 1 has no faces at this LOD index and is
                        // skipped.
                        if (m2.LODCount() < static_cast<int32_t>(l) + 1) continue;
                        for (const Face& g : m2.LODs[l].Faces)
                            for (int w = 0; w < g.CornerCount(); ++w) {
                                const Vector3& q = g.Vertices[w].Position;
                                // Comparing components with == makes -0 equal 0, and makes a NaN
                                // coordinate match nothing, not even the corner itself.
                                if (q.X == p.X && q.Y == p.Y && q.Z == p.Z) {
                                    ++count;
                                    sum.X = sum.X + g.Normal.X;
                                    sum.Y = sum.Y + g.Normal.Y;
                                    sum.Z = sum.Z + g.Normal.Z;
                                    seen.push_back(g.Normal);
                                    // Leaving the face after its first match counts a face once
                                    // even when several of its corners sit at the position, as
                                    // with twiceAtC.
                                    break;
                                }
                            }
                    }
                    if (count == 0) {  // a NaN coordinate: its own face, once
                        count = 1;
                        // Adding to 0.0f turns a -0 component into +0.
                        sum = {0.0f + face.Normal.X, 0.0f + face.Normal.Y, 0.0f + face.Normal.Z};
                        seen = {face.Normal};
                    }
                    // The mean is the Single sum divided by the face count, with no normalisation,
                    // so stored normals that are not unit vectors give a mean that is not one
                    // either.
                    const float n = static_cast<float>(count);
                    Vector3 mean{sum.X / n, sum.Y / n, sum.Z / n};
                    // Only a mean that overflowed or holds NaN falls back to the Double unit
                    // vector over the normals seen.
                    if (!std::isfinite(mean.X) || !std::isfinite(mean.Y) || !std::isfinite(mean.Z))
                        mean = ReferenceWideNormal(seen);
                    out[m].LODs[l].Faces[f].Vertices[v].Normal = mean;
                }
            }
    state.Meshes = std::move(out);
}

TEST(VertexNormalCalculator, SameAsTheLiteralSearchOnRandomModels) {
    GeneratorRandom rng{42};
    for (int round = 0; round < 60; ++round) {
        State state;
        // round % 2 alternates the builder's last argument between the two settings across the 60
        // rounds.
        test::AddRandomModel(state, rng, 1 + rng.Below(4), 40, round % 2 == 0);
        const int32_t start = rng.Below(state.MeshCount() + 1);
        State want = state;
        ReferenceVertexNormals(want, start);
        // The start is drawn up to the mesh count inclusive, so some rounds start past the last
        // mesh, and the result must then be false.
        EXPECT_EQ(CalculateVertexNormals(state, start, nullptr), start < state.MeshCount());
        test::ExpectSameFaces(want, state);
        // One fatal failure stops the rounds instead of repeating it up to 60 times.
        if (HasFatalFailure()) return;
    }
}

// Each cube corner lies on three sides whose unit normals differ in every axis. For corner (1,1,1)
// the +X, +Y and +Z sides give (1/3,1/3,1/3), left at length 0.577 rather than made unit.
TEST(VertexNormalCalculator, CubeCornersTakeTheMeanOfThreeNormals) {
    // A unit cube of six quads, each storing its outward unit normal.
    struct Side {
        Vector3 normal;
        std::vector<Vector3> corners;
    };
    const Side sides[] = {
        {{1, 0, 0}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}},
        {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}},
        {{0, 1, 0}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}},
        {{0, -1, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}},
        {{0, 0, 1}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}},
        {{0, 0, -1}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
    };
    std::vector<Face> faces;
    for (const Side& side : sides) {
        faces.push_back(MakeFace(side.corners));
        faces.back().Normal = side.normal;
    }
    State state;
    AddMesh(state, MakeMesh({faces}));
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));
    const float third = 1.0f / 3.0f;
    for (const Face& face : state.Meshes[0].LODs[0].Faces)
        for (const FaceVertex& v : face.Vertices) {
            const Vector3& p = v.Position;
            const Vector3 want{p.X == 1 ? third : -third, p.Y == 1 ? third : -third, p.Z == 1 ? third : -third};
            EXPECT_TRUE(v.Normal == want) << p.X << " " << p.Y << " " << p.Z;
        }
    // After RoundModel, the 1/3 components read 0.3333. Vertex 2 of the first side is corner
    // (1,1,1).
    RoundModel(state.Meshes);
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0].Vertices[2].Normal == (Vector3{0.3333f, 0.3333f, 0.3333f}));
}

TEST(VertexNormalCalculator, TriangleAndQuadSharingAnEdge) {
    // Triangle A B C in mesh 0 and quad B D E C in mesh 1 share the corners
    // B and C. A low-LOD face at B and a quad with two corners at C test
    // the LOD index and the count of one per face.
    const Vector3 A{0, 0, 0}, B{2, 0, 0}, C{0, 2, 0}, D{4, 0, 0}, E{4, 4, 0};
    Face triangle = MakeFace({A, B, C});
    triangle.Normal = {0, 0, 1};
    triangle.Vertices[3].Normal = {7, 7, 7};
    Face quad = MakeFace({B, D, E, C});
    quad.Normal = {0, 0.5f, 0.75f};
    Face lowAtB = MakeFace({B, C, D});
    lowAtB.Normal = {1, 1, 1};
    // The two corners at C check that one face adds its normal only once, and the corners at
    // (9,9,9) and (8,8,8) are shared with nothing.
    Face twiceAtC = MakeFace({{9, 9, 9}, C, C, {8, 8, 8}});
    twiceAtC.Normal = {0.5f, 0, 0};
    State state;
    AddMesh(state, MakeMesh({{triangle}, {lowAtB}}));
    AddMesh(state, MakeMesh({{quad, twiceAtC}}));
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));

    const Face& t = state.Meshes[0].LODs[0].Faces[0];
    ExpectVector(t.Vertices[0].Normal, 0, 0, 1);                        // A: its own face alone
    // B is shared by the triangle (0,0,1) and the quad (0,0.5,0.75), and their mean is
    // (0,0.25,0.875). lowAtB is left out because it sits in LOD 1.
    ExpectVector(t.Vertices[1].Normal, 0, 0.25f, 0.875f);               // B: triangle and quad
    // C adds twiceAtC's (0.5,0,0) once, so the sum is (0.5,0.5,1.75), divided by three faces.
    ExpectVector(t.Vertices[2].Normal, 0.5f / 3, 0.5f / 3, 1.75f / 3);  // C: triangle, quad, twiceAtC once
    ExpectVector(t.Vertices[3].Normal, 7, 7, 7);                        // corner 3 of a triangle keeps its normal
    const Face& q = state.Meshes[1].LODs[0].Faces[0];
    ExpectVector(q.Vertices[0].Normal, 0, 0.25f, 0.875f);
    // D belongs to the quad alone, so it takes the quad's normal unchanged.
    ExpectVector(q.Vertices[1].Normal, 0, 0.5f, 0.75f);
    ExpectVector(q.Vertices[3].Normal, 0.5f / 3, 0.5f / 3, 1.75f / 3);
    // The low LOD sees only its own faces.
    ExpectVector(state.Meshes[0].LODs[1].Faces[0].Vertices[0].Normal, 1, 1, 1);
}

TEST(VertexNormalCalculator, StoredNormalsAsTheyAre) {
    Face first = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face second = MakeFace({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}});
    State state;
    AddMesh(state, MakeMesh({{first, second}}));
    // The shared corners average two zero normals. The finite mean (0,0,0) is kept and not
    // replaced by a fallback direction.
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));  // both normals (0, 0, 0)
    for (const Face& face : state.Meshes[0].LODs[0].Faces)
        for (const FaceVertex& v : face.Vertices) ExpectVector(v.Normal, 0, 0, 0);

    for (Face& face : state.Meshes[0].LODs[0].Faces) face.Normal = {0, 0, 1};
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));
    for (const Face& face : state.Meshes[0].LODs[0].Faces)
        for (const FaceVertex& v : face.Vertices) ExpectVector(v.Normal, 0, 0, 1);
}

TEST(VertexNormalCalculator, NegativeZeroAndNaNPositions) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both faces have a corner at (0,1,NaN), but NaN never compares equal, so those corners are
    // not treated as shared.
    Face a = MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, nan}});
    a.Normal = {0, 0, 1};
    Face b = MakeFace({{-0.0f, 0, -0.0f}, {0, 1, nan}, {5, 5, 5}});
    b.Normal = {1, 0, 0};
    State state;
    AddMesh(state, MakeMesh({{a, b}}));
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));
    const auto& faces = state.Meshes[0].LODs[0].Faces;
    // (-0,0,-0) in face b matches (0,0,0) in face a, so both corners take the mean of (0,0,1) and
    // (1,0,0).
    ExpectVector(faces[0].Vertices[0].Normal, 0.5f, 0, 0.5f);  // -0 is 0
    ExpectVector(faces[1].Vertices[0].Normal, 0.5f, 0, 0.5f);
    ExpectVector(faces[0].Vertices[2].Normal, 0, 0, 1);  // NaN: its own face's normal
    ExpectVector(faces[1].Vertices[1].Normal, 1, 0, 0);
}

TEST(VertexNormalCalculator, MeshesBeforeTheStartCountButKeepTheirNormals) {
    Face old = MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    old.Normal = {1, 0, 0};
    for (FaceVertex& v : old.Vertices) v.Normal = {5, 5, 5};
    Face added = MakeFace({{0, 0, 0}, {0, 0, 1}, {0, 1, 0}});
    added.Normal = {0, 1, 0};
    State state;
    AddMesh(state, MakeMesh({{old}}));
    AddMesh(state, MakeMesh({{added}}));
    // Start 1 keeps mesh 0's marker (5,5,5), but its face still counts at the origin: (1,0,0) plus
    // (0,1,0), over two faces, gives (0.5,0.5,0).
    EXPECT_TRUE(CalculateVertexNormals(state, 1, nullptr));
    ExpectVector(state.Meshes[0].LODs[0].Faces[0].Vertices[0].Normal, 5, 5, 5);
    ExpectVector(state.Meshes[1].LODs[0].Faces[0].Vertices[0].Normal, 0.5f, 0.5f, 0);
    ExpectVector(state.Meshes[1].LODs[0].Faces[0].Vertices[1].Normal, 0, 1, 0);
}

// Faces meeting at the origin, each with its own two other corners: where
// the Single sum of their stored normals overflows (or holds a value that is
// no finite number), the corner takes the unit vector along the sum formed
// in Double; a finite Single mean stays as it is, not normalised.
TEST(VertexNormalCalculator, SumsBeyondTheSingleRangeGiveFiniteUnitNormals) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // k3 is 3·2^125 and k4 is 4·2^125. Two of each add to 8·2^125 = 2^128 in one component, which
    // overflows Single, while the Double length of the sum is 10·2^125.
    const float k3 = std::ldexp(3.0f, 125), k4 = std::ldexp(4.0f, 125);  // 3-4-5 beyond the Single range
    struct Case {
        const char* what;
        std::vector<Vector3> normals;
        Vector3 atOrigin;
        bool savable;  // every stored face normal finite
    };
    // In "sum of zero", the Single running sum overflows to infinity and stays there, while the
    // Double sum is exactly zero and gives (0,0,1). The last case sums to 3·2^126, which is still
    // finite, so its mean 1.5·2^126 is kept.
    const Case cases[] = {
        {"2E+38 twice", {{2e38f, 0, 0}, {0, 0, 0}, {2e38f, 0, 0}}, {1, 0, 0}, true},
        {"3-4-5", {{k3, k4, 0}, {k3, k4, 0}}, {0.6f, 0.8f, 0}, true},
        {"negative", {{0, k3, -k4}, {0, k3, -k4}, {0, 0, 0}}, {0, 0.6f, -0.8f}, true},
        {"sum of zero", {{3e38f, 0, 0}, {3e38f, 0, 0}, {-3e38f, 0, 0}, {-3e38f, 0, 0}}, {0, 0, 1}, true},
        {"NaN and a finite normal", {{nan, 0, 0}, {0, 0.5f, 0}}, {0, 1, 0}, false},
        {"infinity alone", {{inf, 0, 0}}, {0, 0, 1}, false},
        {"finite mean kept",
         {{std::ldexp(1.0f, 127), 0, 0}, {std::ldexp(1.0f, 126), 0, 0}},
         {std::ldexp(1.5f, 126), 0, 0},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Face> faces;
        for (size_t i = 0; i < c.normals.size(); ++i) {
            // Each face has its own two other corners at x = i + 1, so the origin is the only
            // position the faces share.
            const float at = static_cast<float>(i + 1);
            faces.push_back(MakeFace({{0, 0, 0}, {at, 0, 0}, {at, 1, 0}}));
            faces.back().Normal = c.normals[i];
        }
        State state;
        AddMesh(state, MakeMesh({faces}));
        EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));
        for (size_t i = 0; i < c.normals.size(); ++i) {
            const Face& face = state.Meshes[0].LODs[0].Faces[i];
            EXPECT_TRUE(face.Vertices[0].Normal == c.atOrigin)
                << face.Vertices[0].Normal.X << " " << face.Vertices[0].Normal.Y << " " << face.Vertices[0].Normal.Z;
            // A corner of its own takes its face's normal, or (0, 0, 1) for
            // one that is no finite number.
            const Vector3& n = c.normals[i];
            // An unshared corner has a count of one, so its mean is its face's normal when finite.
            // A non-finite normal leaves no finite normal to sum, which gives (0,0,1). Only X is
            // tested because every non-finite case here is non-finite in X.
            const Vector3 own = std::isfinite(n.X) ? n : Vector3{0, 0, 1};
            EXPECT_TRUE(face.Vertices[1].Normal == own && face.Vertices[2].Normal == own) << i;
        }
        std::string text;
        // Only cases with every stored face normal finite go through FormatProjectFile, since the
        // non-finite stored normals themselves stay in the faces.
        if (c.savable) {
            EXPECT_EQ(FormatProjectFile(state, text), "");
        }
    }
}

// Records each Start maximum and each Corner value, and builds the caption from the state as each
// corner is reported. The state pointer must be set before the run.
struct RecordedProgress : VertexNormalProgress {
    std::vector<int64_t> starts;
    std::vector<std::string> captions;
    std::vector<int64_t> values;
    const State* state = nullptr;
    void Start(int64_t max) override { starts.push_back(max); }
    void Corner(int64_t value, int32_t mesh, int32_t lod, int32_t face, int32_t corner) override {
        values.push_back(value);
        captions.push_back(VertexNormalCaption(*state, mesh, lod, face, corner));
    }
};

TEST(VertexNormalCalculator, ProgressCountsAndCaptions) {
    {
        State state;
        AddMesh(state, MakeMesh({{MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})}}), "Hull");
        RecordedProgress progress;
        progress.state = &state;
        EXPECT_TRUE(CalculateVertexNormals(state, 0, &progress));
        // Start receives one more than the corner count: 5 for the four corners of a quad. Values
        // run 1 to 4, and captions number LOD, face and vertex from 1.
        EXPECT_EQ(progress.starts, (std::vector<int64_t>{5}));
        EXPECT_EQ(progress.values, (std::vector<int64_t>{1, 2, 3, 4}));
        EXPECT_EQ(progress.captions,
                  (std::vector<std::string>{"Hull LOD 1 Face 1 Vertex 1", "Hull LOD 1 Face 1 Vertex 2",
                                            "Hull LOD 1 Face 1 Vertex 3", "Hull LOD 1 Face 1 Vertex 4"}));
    }
    {
        // An import run from mesh 3 of 5 counts the corners of meshes 3 and 4.
        State state;
        const Face quad = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
        const Face triangle = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
        for (int m = 0; m < 3; ++m) AddMesh(state, MakeMesh({{quad, quad}}));
        AddMesh(state, MakeMesh({{triangle}, {quad}}), "Wing");
        AddMesh(state, MakeMesh({{}, {triangle, triangle}}), "Tail");
        RecordedProgress progress;
        progress.state = &state;
        EXPECT_TRUE(CalculateVertexNormals(state, 3, &progress));
        // From mesh 3, Wing holds 3 + 4 corners and Tail 0 + 6, which is 13 corners, and Start
        // receives 14.
        EXPECT_EQ(progress.starts, (std::vector<int64_t>{1 + 3 + 4 + 6}));
        ASSERT_EQ(progress.values.size(), 13u);
        EXPECT_EQ(progress.values.back(), 13);
        // Captions 0 to 2 are Wing's triangle in LOD 1, so index 3 is the first corner of its quad
        // in LOD 2.
        EXPECT_EQ(progress.captions[3], "Wing LOD 2 Face 1 Vertex 1");
        EXPECT_EQ(progress.captions.back(), "Tail LOD 2 Face 2 Vertex 3");
    }
    {
        State state;
        RecordedProgress progress;
        progress.state = &state;
        EXPECT_FALSE(CalculateVertexNormals(state, 0, &progress));
        // Even with no mesh, Start is called once with 1, no corner is reported and the result is
        // false.
        EXPECT_EQ(progress.starts, (std::vector<int64_t>{1}));
        EXPECT_TRUE(progress.values.empty());
    }
}

// Corners near the ends of the Single range, as an OBJ or DXF import or a
// project file may hold them: the bounds, the calculators and the rounding
// leave numbers the project file can hold, so what was accepted can be saved.
TEST(Calculators, CornersAtTheEndsOfTheSingleRangeGiveValuesThatCanBeSaved) {
    // kFar lies near the top of the Single range. The first triangle's X extent is 6E+38, and its
    // edge cross product, about 1.8E+77, would overflow Single.
    constexpr float kFar = 3.0e38f;
    State state;
    AddMesh(state, MakeMesh({{MakeFace({{-kFar, 0, 0}, {kFar, 0, 0}, {0, kFar, 0}}),
                              MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})},
                             {}}));
    // The hitzone and transformation calculators read the LOD bounds, which are filled in here
    // from the corners.
    UpdateModelBounds(state);
    EXPECT_TRUE(CalculateFaceNormals(state, 0));
    EXPECT_TRUE(CalculateVertexNormals(state, 0, nullptr));
    EXPECT_TRUE(CalculateHitzones(state, 0));
    EXPECT_TRUE(CalculateTransformations(state, 0));
    // Rounding comes before formatting, as the project file expects four-decimal values.
    RoundModel(state.Meshes);

    const Mesh& mesh = state.Meshes[0];
    ExpectVector(mesh.LODs[0].Faces[0].Normal, 0, 0, -1);
    ExpectVector(mesh.LODs[0].Faces[1].Normal, 0, 0, -1);  // an ordinary face as before
    // The span of 6E+38 cannot be held in Single. Here it is expected to come out as the largest
    // finite Single value rather than infinity.
    EXPECT_EQ(mesh.HitzoneSpan.X, std::numeric_limits<float>::max());
    EXPECT_EQ(mesh.HitzoneCenter.X, 0.0f);
    EXPECT_EQ(mesh.Pivot.X, 0.0f);
    std::string text;
    EXPECT_EQ(FormatProjectFile(state, text), "");
}

}  // namespace
}  // namespace mirvak
