// Fix > Vertex Order and Coincident Vertices.
#include <gtest/gtest.h>

#include <vector>

#include "model_builders.h"
#include "tools/vertex_order.h"

namespace mirvak {
namespace {

using test::AddMesh;
using test::MakeFace;
using test::MakeMesh;

// Gives each of the four corner slots a record a test can trace: PickName 500 to 503, only slot 1
// selected, and a normal whose x is the slot index. All four slots are written even for a
// triangle, so its unused slot 3 carries data too.
Face WithCornerData(Face face) {
    for (int c = 0; c < 4; ++c) {
        FaceVertex& v = face.Vertices[c];
        v.PickName = 500 + c;
        v.Selected = c == 1 ? kTrue : kFalse;
        v.Normal = {static_cast<float>(c), 0, 1};
    }
    return face;
}

TEST(ReverseVertexOrder, QuadsAndTriangles) {
    const Vector3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    Face quad = WithCornerData(MakeFace({A, B, C, D}));
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int c = 0; c < 4; ++c) {
        quad.Vertices[c].U = uv[c][0];
        quad.Vertices[c].V = uv[c][1];
    }
    quad.Normal = {0, 0, -1};
    Face triangle = WithCornerData(MakeFace({A, B, C}));
    for (int c = 0; c < 4; ++c) {
        triangle.Vertices[c].U = 0.1f * static_cast<float>(c + 1);
        triangle.Vertices[c].V = 0.2f * static_cast<float>(c + 1);
    }
    State state;
    AddMesh(state, MakeMesh({{quad}, {triangle}}));
    // The mesh is hidden, and the checks below show that its faces are still reversed.
    state.Meshes[0].Visible = 0;
    EXPECT_TRUE(ReverseVertexOrder(state));

    const Face& q = state.Meshes[0].LODs[0].Faces[0];
    // New slot c takes position and U, V from old slot 3 - c; for example, slot 0 gets D with uv
    // {0, 1}.
    const Vector3 wantQ[4] = {D, C, B, A};
    const int fromQ[4] = {3, 2, 1, 0};
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(q.Vertices[c].Position == wantQ[c]) << c;
        EXPECT_EQ(q.Vertices[c].U, uv[fromQ[c]][0]);
        EXPECT_EQ(q.Vertices[c].V, uv[fromQ[c]][1]);
        // PickName, Selected and Normal stay in their slots.
        EXPECT_EQ(q.Vertices[c].PickName, quad.Vertices[c].PickName);
        EXPECT_EQ(q.Vertices[c].Selected, quad.Vertices[c].Selected);
        EXPECT_TRUE(q.Vertices[c].Normal == quad.Vertices[c].Normal);
    }
    EXPECT_TRUE(q.Normal == quad.Normal);

    const Face& t = state.Meshes[0].LODs[1].Faces[0];
    // A triangle reverses only corners 0 to 2, and slot 3 copies the new slot 0 (old corner 2). So
    // slot 3 gets C with U 0.3 and V 0.6.
    const int fromT[4] = {2, 1, 0, 2};
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(t.Vertices[c].Position == triangle.Vertices[fromT[c]].Position) << c;
        EXPECT_EQ(t.Vertices[c].U, triangle.Vertices[fromT[c]].U) << c;
        EXPECT_EQ(t.Vertices[c].V, triangle.Vertices[fromT[c]].V) << c;
        // Like the quad's, the triangle's PickName stays with its slot.
        EXPECT_EQ(t.Vertices[c].PickName, triangle.Vertices[c].PickName);
    }
    EXPECT_TRUE(t.IsTriangle());

    // Twice: quads and corners 0 to 2 of triangles come back; a triangle's
    // corner 3 now holds corner 0's values, its old U and V gone.
    EXPECT_TRUE(ReverseVertexOrder(state));
    // The face normal was never changed either, so the whole quad compares equal to the original.
    EXPECT_TRUE(state.Meshes[0].LODs[0].Faces[0] == quad);
    const Face& back = state.Meshes[0].LODs[1].Faces[0];
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(back.Vertices[c] == triangle.Vertices[c]);
    // After the second reversal, new slot 0 is A, and slot 3 copies it, carrying U 0.1 and V 0.2.
    EXPECT_TRUE(back.Vertices[3].Position == A);
    EXPECT_EQ(back.Vertices[3].U, triangle.Vertices[0].U);
    EXPECT_EQ(back.Vertices[3].V, triangle.Vertices[0].V);

    // A state without meshes reports false.
    State empty;
    EXPECT_FALSE(ReverseVertexOrder(empty));
}

TEST(CollapseCoincidentVertices, NeighbouringCornersAtOnePosition) {
    const Vector3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    struct Case {
        const char* name;
        std::vector<Vector3> corners;
        std::vector<int> from;  // the original slot of each new slot; empty: unchanged
    };
    // Only neighbouring slots 0-1, 1-2 or 2-3 with exactly equal positions collapse, and only the
    // first such pair is removed. For {A, B, B, D} the face becomes A, B, D, and slot 3 keeps D's
    // record but takes A's position.
    const Case cases[] = {
        {"corner 1 at corner 0", {A, A, C, D}, {0, 2, 3, 3}},
        {"corner 2 at corner 1", {A, B, B, D}, {0, 1, 3, 3}},
        {"corner 3 at corner 2", {A, B, C, C}, {0, 1, 2, 3}},
        {"corners 0, 1 and 2 together: the first case only", {A, A, A, D}, {0, 2, 3, 3}},
        {"corners 0 and 2 together", {A, B, A, D}, {}},
        {"corners 1 and 3 together", {A, B, C, B}, {}},
        {"close but not equal", {A, {1e-7f, 0, 0}, C, D}, {}},
        {"a triangle", {A, B, B}, {}},
    };
    for (const Case& c : cases) {
        const Face face = WithCornerData(MakeFace(c.corners));
        State state;
        // The first LOD is empty and the face sits in the second, so the collapse must reach LODs
        // past the first.
        AddMesh(state, MakeMesh({{}, {face}}));
        // True is expected for every case, even where the face comes back unchanged.
        EXPECT_TRUE(CollapseCoincidentVertices(state));
        const Face& got = state.Meshes[0].LODs[1].Faces[0];
        if (c.from.empty()) {
            EXPECT_TRUE(got == face) << c.name;
            continue;
        }
        // Only slots 0 to 2 come from the from table; slot 3 is checked separately below.
        for (int s = 0; s < 3; ++s) EXPECT_TRUE(got.Vertices[s] == face.Vertices[c.from[s]]) << c.name << " " << s;
        // Slot 3 keeps corner 3's record with corner 0's position.
        FaceVertex want3 = face.Vertices[3];
        want3.Position = A;
        EXPECT_TRUE(got.Vertices[3] == want3) << c.name;
        EXPECT_TRUE(got.IsTriangle()) << c.name;
    }

    State empty;
    EXPECT_FALSE(CollapseCoincidentVertices(empty));
}

}  // namespace
}  // namespace mirvak
