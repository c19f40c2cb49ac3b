// Fix > Quad2Tri and Tri2Quad: the split in one pass per list, and the pair
// merge by edge lookup against the literal scan of later faces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_builders.h"
#include "tools/calculators.h"
#include "tools/quad_triangle.h"

namespace mirvak {
namespace {

using test::AddMesh;
using test::MakeFace;
using test::MakeMesh;

// Distinct corner records, so that a test sees which record went where.
Face Tagged(std::vector<Vector3> corners, int32_t pickBase) {
    // Each corner record gets its own pick name, selection, U, V and normal, so a test can tell
    // which record went where.
    Face face = MakeFace(corners);
    for (int c = 0; c < 4; ++c) {
        FaceVertex& v = face.Vertices[c];
        v.PickName = pickBase + c;
        v.Selected = c % 2 ? kTrue : kFalse;
        v.U = static_cast<float>(c) / 8;
        v.V = static_cast<float>(c) / 4;
        v.Normal = {static_cast<float>(pickBase), static_cast<float>(c), 1};
    }
    // The loop gave the fourth record its own tag; copying the first one back restores a
    // triangle's form, a fourth record equal to the first.
    if (corners.size() == 3) face.Vertices[3] = face.Vertices[0];
    face.PickName = pickBase;
    return face;
}

// All four positions, the repeated fourth corner of a triangle included.
std::vector<Vector3> Positions(const Face& face) {
    return {face.Vertices[0].Position, face.Vertices[1].Position, face.Vertices[2].Position, face.Vertices[3].Position};
}

TEST(SplitQuads, EachQuadBecomesTwoTrianglesInPlace) {
    const Vector3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    const Face t0 = Tagged({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, 100);
    Face q1 = Tagged({A, B, C, D}, 200);
    q1.Selected = kTrue;
    q1.Normal = {0, 0, -1};
    q1.SoftwareVector1 = {1, 2, 3};
    q1.SoftwareVector2 = {4, 5, 6};
    q1.TextureNames = {"r.bmp", "y.bmp", "b.bmp", "g.bmp"};
    const Face t2 = Tagged({{7, 7, 7}, {8, 7, 7}, {7, 8, 7}}, 300);
    State state;
    // New faces take pick names from FacePickCounter + 1 upwards, and the counter is left at the
    // last name given: 5001 here.
    state.FacePickCounter = 5000;
    AddMesh(state, MakeMesh({{t0, q1, t2}}));

    EXPECT_TRUE(SplitQuads(state).Changed);
    const auto& faces = state.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(faces.size(), 4u);
    EXPECT_TRUE(faces[0] == t0);
    EXPECT_TRUE(faces[3] == t2);
    // The quad A B C D is cut along its diagonal B-D: A B D keeps the quad's place and pick name,
    // and B C D goes right after it with the new name, moving later faces down one.
    EXPECT_EQ(Positions(faces[1]), (std::vector<Vector3>{A, B, D, A}));
    EXPECT_EQ(Positions(faces[2]), (std::vector<Vector3>{B, C, D, B}));
    EXPECT_EQ(faces[1].PickName, 200);
    EXPECT_EQ(faces[2].PickName, 5001);
    EXPECT_EQ(state.FacePickCounter, 5001);
    // Whole corner records: V1 and V3 are in both triangles.
    EXPECT_TRUE(faces[1].Vertices[1] == q1.Vertices[1] && faces[1].Vertices[2] == q1.Vertices[3]);
    EXPECT_TRUE(faces[2].Vertices[0] == q1.Vertices[1] && faces[2].Vertices[1] == q1.Vertices[2] &&
                faces[2].Vertices[2] == q1.Vertices[3] && faces[2].Vertices[3] == q1.Vertices[1]);
    // Each triangle's fourth record repeats its first: A for the first triangle and B for the
    // second.
    EXPECT_TRUE(faces[1].Vertices[3] == q1.Vertices[0]);
    for (const Face* f : {&faces[1], &faces[2]}) {
        EXPECT_EQ(f->Selected, kTrue);
        EXPECT_TRUE(f->Normal == q1.Normal && f->SoftwareVector1 == q1.SoftwareVector1 &&
                    f->SoftwareVector2 == q1.SoftwareVector2 && f->TextureNames == q1.TextureNames);
        EXPECT_TRUE(f->IsTriangle());
    }

    // A second run splits nothing, but there were meshes to process.
    const State once = state;
    // Changed reports that there were meshes to process, not that a face changed.
    EXPECT_TRUE(SplitQuads(state).Changed);
    EXPECT_TRUE(state.Meshes == once.Meshes);
    EXPECT_EQ(state.FacePickCounter, 5001);
}

TEST(SplitQuads, WalkOrderOfNewPickNamesAndTheTriangleRule) {
    const Face quad = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    const Face zQuad = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 2}});
    const Face triangle = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    State state;
    state.FacePickCounter = 10;
    // The corners of zQuad are not in one plane, yet it is split too.
    AddMesh(state, MakeMesh({{triangle, quad}, {zQuad}}));
    AddMesh(state, MakeMesh({{quad, triangle}}));
    // A hidden mesh is split as well.
    state.Meshes[0].Visible = 0;
    EXPECT_TRUE(SplitQuads(state).Changed);
    // New names follow the walk order: mesh 0 LOD 0, then its LOD 1, then mesh 1; each second half
    // sits right after its first, hence Faces[2], Faces[1] and Faces[1].
    EXPECT_EQ(state.Meshes[0].LODs[0].Faces[2].PickName, 11);
    EXPECT_EQ(state.Meshes[0].LODs[1].Faces[1].PickName, 12);
    EXPECT_EQ(state.Meshes[1].LODs[0].Faces[1].PickName, 13);
    EXPECT_EQ(state.Meshes[1].LODs[0].FaceCount(), 3);
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0] == triangle);

    State empty;
    // With no meshes, neither tool reports a change.
    EXPECT_FALSE(SplitQuads(empty).Changed);
    EXPECT_FALSE(MergeTrianglePairs(empty).Changed);
}

// The literal merge: for each triangle in face order, a scan of the later
// faces of the list as earlier merges left it, each pair tested with the
// nine comparisons; the first that qualifies is merged and removed.
void ReferenceMerge(std::vector<Face>& faces) {
    // After a merge faces[a] is a quad, so the next pass of the outer loop moves on to a + 1.
    for (size_t a = 0; a < faces.size(); ++a) {
        if (!faces[a].IsTriangle()) continue;
        // Taken once for each a; the inner loop breaks right after an erase, so it never reads
        // past the shortened list.
        const size_t last = faces.size();
        for (size_t b = a + 1; b < last; ++b) {
            if (!faces[b].IsTriangle()) continue;
            int count = 0;
            // Nine slots, one for every pair of corners, so every match is recorded even when more
            // than two are found.
            int p[9], q[9];
            // i walks b's corners and j walks a's, so p holds b's corner and q holds a's, in b's
            // order.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const Vector3& pb = faces[b].Vertices[i].Position;
                    const Vector3& qa = faces[a].Vertices[j].Position;
                    if (pb.X == qa.X && pb.Y == qa.Y && pb.Z == qa.Z) {
                        p[count] = i;
                        q[count] = j;
                        ++count;
                    }
                }
            // A shared edge is exactly two matches joining two distinct corners of each face; one
            // match, three or more, or two landing on one corner leave the pair apart.
            if (count != 2 || p[0] == p[1] || q[0] == q[1]) continue;
            bool same = true;
            // Names are compared exactly in all four slots.
            for (int k = 0; k < 4; ++k) same = same && faces[a].TextureNames[k] == faces[b].TextureNames[k];
            if (!same) continue;
            const Vector3 na = ComputeFaceNormal(faces[a]);
            const Vector3 nb = ComputeFaceNormal(faces[b]);
            const float ca[3] = {na.X, na.Y, na.Z}, cb[3] = {nb.X, nb.Y, nb.Z};
            bool inside = true;
            for (int k = 0; k < 3; ++k) {
                // cb[k] ± 0.1 is worked out in double and cast to float, and each of a's
                // components must lie within that band around b's.
                const float lo = static_cast<float>(cb[k] - 0.1), hi = static_cast<float>(cb[k] + 0.1);
                inside = inside && lo <= ca[k] && ca[k] <= hi;
            }
            if (!inside) continue;
            // The corner indices sum to 3, so 3 minus the two shared indices is the corner off the
            // edge: s on a, t on b.
            const int s = 3 - q[0] - q[1], t = 3 - p[0] - p[1];
            // The copy is needed because Vertices[1] and [0] are filled from a's old corners after
            // slot 2 has already been overwritten.
            const FaceVertex copy[3] = {faces[a].Vertices[0], faces[a].Vertices[1], faces[a].Vertices[2]};
            // The quad runs s and s + 1 of a, then t and t + 1 of b, filled from slot 3 down.
            faces[a].Vertices[3] = faces[b].Vertices[(t + 1) % 3];
            faces[a].Vertices[2] = faces[b].Vertices[t];
            faces[a].Vertices[1] = copy[(s + 1) % 3];
            faces[a].Vertices[0] = copy[s];
            // b's record is removed; a keeps its pick name, stored normal and texture names.
            faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(b));
            break;
        }
    }
}

// 80 random models; in every fourth round, from round 1 on, the quads are split first, so many
// triangles have an exact partner.
TEST(MergeTrianglePairs, SameAsTheLiteralScanOnRandomModels) {
    GeneratorRandom rng{7};
    int merged = 0;
    for (int round = 0; round < 80; ++round) {
        State state;
        test::AddRandomModel(state, rng, 1 + rng.Below(3), 60, round % 2 == 0);
        if (round % 4 == 1) SplitQuads(state);  // many exact partners
        State want = state;
        for (Mesh& mesh : want.Meshes)
            for (MeshLOD& lod : mesh.LODs) ReferenceMerge(lod.Faces);
        // Changed is expected to follow whether any mesh exists, not whether anything merged.
        EXPECT_EQ(MergeTrianglePairs(state).Changed, state.MeshCount() > 0);
        test::ExpectSameFaces(want, state);
        // Stops at the first fatal mismatch so that one bad round does not flood the output.
        if (HasFatalFailure()) return;
        for (const Mesh& mesh : want.Meshes)
            for (const MeshLOD& lod : mesh.LODs)
                for (const Face& face : lod.Faces) merged += face.IsTriangle() ? 0 : 1;
    }
    // Counts the non-triangle faces in the expected results over all rounds.
    EXPECT_GT(merged, 500);  // the random models do exercise the merge
}

TEST(MergeTrianglePairs, TheWorkedPair) {
    Face a = Tagged({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 100);
    Face b = Tagged({{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 200);
    a.TextureNames = b.TextureNames = {"x.bmp", "BLANK", "BLANK", "y.bmp"};
    // A stored normal of (3, 3, 3), which is no unit normal, shows that the merged face keeps a's
    // stored normal as it is.
    a.Normal = {3, 3, 3};
    State state;
    state.FacePickCounter = 77;
    AddMesh(state, MakeMesh({{a, b}}));
    EXPECT_TRUE(MergeTrianglePairs(state).Changed);
    const auto& faces = state.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(faces.size(), 1u);
    // Matches (0, 0) and (1, 2): s = 1, t = 2.
    EXPECT_EQ(Positions(faces[0]), (std::vector<Vector3>{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
    // With s = 1 and t = 2, the quad is a's corners 1 and 2 (X and XY), then b's corners 2 and 0
    // (Y and O).
    EXPECT_TRUE(faces[0].Vertices[0] == a.Vertices[1]);
    EXPECT_TRUE(faces[0].Vertices[1] == a.Vertices[2]);
    EXPECT_TRUE(faces[0].Vertices[2] == b.Vertices[2]);
    EXPECT_TRUE(faces[0].Vertices[3] == b.Vertices[0]);
    EXPECT_EQ(faces[0].PickName, 100);
    EXPECT_TRUE(faces[0].Normal == a.Normal);
    // Merging hands out no pick names.
    EXPECT_EQ(state.FacePickCounter, 77);
}

TEST(MergeTrianglePairs, SplitThenMergeGivesTheQuadBack) {
    const Face quad = Tagged({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}}, 40);
    State state;
    AddMesh(state, MakeMesh({{quad}}));
    // The split gives A B D and B C D; the merge matches b's B with a's corner 1 and b's D with
    // a's corner 2, so s = 0 and t = 1, which rebuilds A B C D from the original records.
    SplitQuads(state);
    const int32_t counter = state.FacePickCounter;
    MergeTrianglePairs(state);
    ASSERT_EQ(state.Meshes[0].LODs[0].FaceCount(), 1);
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0] == quad);
    EXPECT_EQ(state.FacePickCounter, counter);
}

TEST(MergeTrianglePairs, PairsThatStayApart) {
    const Vector3 O{0, 0, 0}, X{1, 0, 0}, XY{1, 1, 0}, Y{0, 1, 0};
    const Face base = MakeFace({O, X, XY});
    // Collinear corners: the normal is (0, 0, 0), so only the matches decide.
    const Face line = MakeFace({O, X, {2, 0, 0}});
    const Face pinched = MakeFace({O, X, O});
    Face otherCase = MakeFace({O, XY, Y});
    otherCase.TextureNames[2] = "blank";
    Face otherSlot0 = MakeFace({O, XY, Y});
    otherSlot0.TextureNames[0] = "other.bmp";
    struct Case {
        const char* name;
        Face earlier;
        Face later;
    };
    // Wound the other way flips the normal well past 0.1; in the pinched and line cases two
    // matches fall on a single corner of one face; pinched against itself matches O twice on each
    // side plus X, five in all.
    const Case cases[] = {
        {"one shared corner", base, MakeFace({O, {-1, 0, 0}, {0, -1, 0}})},
        {"texture name differing in case", base, otherCase},
        {"texture name differing in slot 0", base, otherSlot0},
        {"folded by more than 0.1", base, MakeFace({O, XY, {0, 1, 0.5f}})},
        {"wound the other way", base, MakeFace({O, Y, XY})},
        {"the same triangle again (three matches)", base, base},
        {"the same corners in another order", base, MakeFace({X, XY, O})},
        {"a quad", base, MakeFace({O, XY, Y, {-1, 1, 0}})},
        {"two matches naming one corner of the earlier face", line, MakeFace({O, {5, 0, 0}, O})},
        {"two matches naming one corner of the later face", pinched, MakeFace({O, {-1, 0, 0}, {-2, 0, 0}})},
        {"five matches", pinched, pinched},
    };
    for (const Case& c : cases) {
        State state;
        AddMesh(state, MakeMesh({{c.earlier, c.later}}));
        const State before = state;
        MergeTrianglePairs(state);
        EXPECT_TRUE(state.Meshes == before.Meshes) << c.name;
    }
}

TEST(MergeTrianglePairs, PartnersChosenInFaceOrder) {
    const Vector3 O{0, 0, 0}, X{1, 0, 0}, XY{1, 1, 0}, Y{0, 1, 0};
    // All wound counter-clockwise seen from +Z. a has two partners on its
    // edge O-XY; near's other partner shares its edge Y-XY.
    const Face a = MakeFace({O, X, XY});
    const Face near = MakeFace({O, XY, Y});
    // far also shares O and XY with a; merging with it gives s = 1, t = 1 and the quad X, XY,
    // (0.5, 2, 0), O.
    const Face far = MakeFace({XY, {0.5f, 2, 0}, O});
    const Face nearPartner = MakeFace({Y, XY, {0.5f, 3, 0}});
    const Face unrelated = MakeFace({{9, 9, 9}, {8, 9, 9}, {9, 8, 9}});
    {
        // far stands before near in the list, so a takes far; near finds
        // no partner left in its LOD (the one in the low LOD never pairs).
        State state;
        // Pairing stays inside one LOD's list.
        AddMesh(state, MakeMesh({{a, unrelated, far, near}, {nearPartner}}));
        MergeTrianglePairs(state);
        const auto& high = state.Meshes[0].LODs[0].Faces;
        ASSERT_EQ(high.size(), 3u);
        EXPECT_EQ(Positions(high[0]), (std::vector<Vector3>{X, XY, {0.5f, 2, 0}, O}));
        EXPECT_TRUE(high[1] == unrelated);
        EXPECT_TRUE(high[2] == near);
        EXPECT_TRUE(state.Meshes[0].LODs[1].Faces[0] == nearPartner);
    }
    {
        // a takes near, the nearer one; far stays a triangle.
        State state;
        AddMesh(state, MakeMesh({{a, near, far}}));
        MergeTrianglePairs(state);
        const auto& faces = state.Meshes[0].LODs[0].Faces;
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_EQ(Positions(faces[0]), (std::vector<Vector3>{X, XY, Y, O}));
        EXPECT_TRUE(faces[1] == far);
    }
    {
        // a takes far; near, passed over, still merges with a later partner.
        State state;
        AddMesh(state, MakeMesh({{a, far, near, nearPartner}}));
        MergeTrianglePairs(state);
        const auto& faces = state.Meshes[0].LODs[0].Faces;
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_FALSE(faces[0].IsTriangle());
        // near and nearPartner share Y and XY, so s = 0 and t = 2: near's O and XY, then
        // nearPartner's (0.5, 3, 0) and Y.
        EXPECT_EQ(Positions(faces[1]), (std::vector<Vector3>{O, XY, {0.5f, 3, 0}, Y}));
    }
}

// Both normals are zero, so they lie within 0.1 of each other, and the two matches, O and X, fall
// on distinct corners, so the pair merges.
TEST(MergeTrianglePairs, CollinearTrianglesWithZeroNormalsPair) {
    const Face a = MakeFace({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    const Face b = MakeFace({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}});
    State state;
    AddMesh(state, MakeMesh({{a, b}}));
    MergeTrianglePairs(state);
    EXPECT_EQ(state.Meshes[0].LODs[0].FaceCount(), 1);
}

}  // namespace
}  // namespace mirvak
