#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/panel_rows.h"

namespace mirvak {
namespace {

using Rows = std::vector<std::string>;
using Flags = std::vector<bool>;

Face UvQuad(float x) {
    Face face;
    const Vector3 corners[4] = {{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}};
    for (size_t c = 0; c < 4; ++c) {
        face.Vertices[c].Position = corners[c];
        face.Vertices[c].Normal = {0, 0, 1};
        face.Vertices[c].U = static_cast<float>(c) * 0.5f;
        face.Vertices[c].V = -0.5f;
    }
    return face;
}

Face UvTriangle(float x) {
    Face face = UvQuad(x);
    face.Vertices[3] = face.Vertices[0];
    return face;
}

Mesh MeshWith(std::vector<Face> high, int16_t highSelected, int hardpoints = 0, int glows = 0) {
    Mesh mesh;
    MeshLOD lod;
    lod.Selected = highSelected;
    lod.Faces = std::move(high);
    mesh.LODs.push_back(std::move(lod));
    mesh.Hardpoints.resize(static_cast<size_t>(hardpoints));
    mesh.EngineGlows.resize(static_cast<size_t>(glows));
    return mesh;
}

// Three meshes: 0 (3 faces) and 2 (2 faces) selected at the high LOD, 1 not.
State ThreeMeshesWithItems() {
    State state;
    state.Meshes.push_back(MeshWith({UvQuad(0), UvQuad(1), UvQuad(2)}, kTrue, 2, 1));
    state.Meshes.push_back(MeshWith({UvQuad(0)}, kFalse, 1, 1));
    state.Meshes.push_back(MeshWith({UvQuad(0), UvQuad(1)}, kTrue, 1, 0));
    return state;
}

TEST(PanelRows, FaceListCoversEverySelectedMeshWithItsFaceSelection) {
    State state = ThreeMeshesWithItems();
    state.Meshes[2].LODs[0].Faces[1].Selected = kTrue;
    state.Meshes[1].LODs[0].Faces[0].Selected = kTrue;  // mesh not selected: not listed
    const ListFill fill = FaceListRows(state, 0);
    EXPECT_EQ(fill.Rows, (Rows{"M:1 F:1", "M:1 F:2", "M:1 F:3", "M:3 F:1", "M:3 F:2"}));
    EXPECT_EQ(fill.Selected, (Flags{false, false, false, false, true}));
    EXPECT_TRUE(FaceListRows(state, 1).Rows.empty());  // no mesh has a low LOD
}

TEST(PanelRows, HardpointAndEngineGlowRowsFollowTheMeshesSelectedAtTheLevel) {
    State state = ThreeMeshesWithItems();
    EXPECT_EQ(HardpointListRows(state, 0), (Rows{"M:1 HP:1", "M:1 HP:2", "M:3 HP:1"}));
    EXPECT_EQ(EngineGlowListRows(state, 0), (Rows{"M:1 EG:1"}));

    // At the low level only meshes with a selected low LOD count; the
    // hardpoints belong to the mesh, not to a LOD.
    MeshLOD low;
    low.Selected = kTrue;
    state.Meshes[1].LODs.push_back(low);
    EXPECT_EQ(HardpointListRows(state, 1), (Rows{"M:2 HP:1"}));
    EXPECT_EQ(EngineGlowListRows(state, 1), (Rows{"M:2 EG:1"}));
    EXPECT_EQ(MeshesSelectedAt(state, 1), (std::vector<int32_t>{1}));
    EXPECT_TRUE(MeshesSelectedAt(state, -1).empty());
}

TEST(PanelRows, VertexListsHoldEveryCornerOfTheSelectedFaces) {
    State state;
    Face almostTriangle = UvQuad(5);
    almostTriangle.Vertices[3] = almostTriangle.Vertices[0];
    almostTriangle.Vertices[3].Position.Z = 0.25f;  // one coordinate differs: a quad
    std::vector<Face> faces{UvTriangle(0), UvQuad(1), almostTriangle, UvQuad(9)};
    for (int f = 0; f < 3; ++f) faces[static_cast<size_t>(f)].Selected = kTrue;
    faces[1].Vertices[2].Selected = kTrue;
    state.Meshes.push_back(MeshWith(faces, kTrue));
    // A second selected mesh comes after every row of the first.
    Mesh second = MeshWith({UvTriangle(3)}, kTrue);
    second.LODs[0].Faces[0].Selected = kTrue;
    state.Meshes.push_back(second);
    // A mesh not selected at the level lists nothing, whatever its faces say.
    Mesh unselected = MeshWith({UvQuad(0)}, kFalse);
    unselected.LODs[0].Faces[0].Selected = kTrue;
    state.Meshes.push_back(unselected);

    const VertexListFill fill = VertexListRows(state, 0);
    for (const Rows& rows : fill.Rows) ASSERT_EQ(rows.size(), 3u + 4u + 4u + 3u);
    ASSERT_EQ(fill.Selected.size(), 14u);
    EXPECT_EQ(fill.Rows[0][0], "(M:1 F:1 V:1)  0");
    EXPECT_EQ(fill.Rows[0][2], "(M:1 F:1 V:3)  1");
    EXPECT_EQ(fill.Rows[0][3], "(M:1 F:2 V:1)  1");
    EXPECT_EQ(fill.Rows[2][10], "(M:1 F:3 V:4)  0.25");
    EXPECT_EQ(fill.Rows[0][11], "(M:2 F:1 V:1)  3");
    // Row k of the eight lists: X, Y, Z, I, J, K, U, V of one corner.
    const Rows corner5{"(M:1 F:2 V:3)  2", "(M:1 F:2 V:3)  1", "(M:1 F:2 V:3)  0", "(M:1 F:2 V:3)  0",
                       "(M:1 F:2 V:3)  0", "(M:1 F:2 V:3)  1", "(M:1 F:2 V:3)  1", "(M:1 F:2 V:3)  -0.5"};
    for (size_t l = 0; l < 8; ++l) EXPECT_EQ(fill.Rows[l][5], corner5[l]) << "list " << l;
    for (size_t k = 0; k < fill.Selected.size(); ++k) EXPECT_EQ(fill.Selected[k], k == 5) << "row " << k;

    // Only the LOD asked for is listed.
    EXPECT_TRUE(VertexListRows(state, 1).Selected.empty());
}

TEST(PanelRows, FindingARowNeedsMeshItemAndCornerToMatch) {
    const Rows rows{"(M:1 F:1 V:1)  0", "(M:1 F:2 V:1)  0", "(M:2 F:2 V:1)  0", "(M:2 F:2 V:2)  -0.5"};
    auto text = [&](int32_t i) { return rows[static_cast<size_t>(i)]; };
    const int32_t n = static_cast<int32_t>(rows.size());
    EXPECT_EQ(FindListRow(n, text, RowKind::VertexRow, 1, 1, 1), 3);
    EXPECT_EQ(FindListRow(n, text, RowKind::VertexRow, 1, 1, 0), 2);
    EXPECT_EQ(FindListRow(n, text, RowKind::VertexRow, 0, 1, 0), 1);
    EXPECT_EQ(FindListRow(n, text, RowKind::VertexRow, 0, 1, 1), -1);  // the same corner of another face
    EXPECT_EQ(FindListRow(n, text, RowKind::VertexRow, 2, 1, 0), -1);
    EXPECT_EQ(FindListRow(0, text, RowKind::VertexRow, 0, 0, 0), -1);

    const Rows hardpoints{"M:1 HP:1", "M:10 HP:12", "M:10 HP:12"};
    auto hp = [&](int32_t i) { return hardpoints[static_cast<size_t>(i)]; };
    EXPECT_EQ(FindListRow(3, hp, RowKind::HardpointRow, 9, 11), 1);  // the first of equal rows
    EXPECT_EQ(FindListRow(3, hp, RowKind::HardpointRow, 0, 1), -1);
}

TEST(PanelRows, ARowNamesAnItemOnlyWhenTheModelHoldsIt) {
    State state = ThreeMeshesWithItems();
    state.Meshes[2].LODs[0].Faces[1] = UvTriangle(1);
    state.Meshes[2].LODs.push_back(state.Meshes[2].LODs[0]);  // mesh 2 alone has a low LOD
    struct Case {
        RowKind kind;
        int32_t lod;
        int32_t mesh, item, corner;
        bool exists;
    };
    const Case cases[] = {
        {RowKind::FaceRow, 0, 0, 2, -1, true},
        {RowKind::FaceRow, 0, 0, 3, -1, false},  // beyond the faces
        {RowKind::FaceRow, 1, 0, 0, -1, false},  // no low LOD
        {RowKind::FaceRow, 1, 2, 1, -1, true},
        {RowKind::FaceRow, 0, 3, 0, -1, false},  // beyond the meshes
        {RowKind::FaceRow, 0, -1, 0, -1, false},
        {RowKind::VertexRow, 0, 0, 0, 3, true},
        {RowKind::VertexRow, 0, 2, 1, 2, true},
        {RowKind::VertexRow, 0, 2, 1, 3, false},  // a triangle uses corners 0 to 2
        {RowKind::VertexRow, 0, 0, 0, -1, false},
        {RowKind::HardpointRow, 1, 0, 1, -1, true},  // hardpoints belong to the mesh, not a LOD
        {RowKind::HardpointRow, 0, 0, 2, -1, false},
        {RowKind::EngineGlowRow, 0, 1, 0, -1, true},
        {RowKind::EngineGlowRow, 0, 2, 0, -1, false},
    };
    for (const Case& c : cases) {
        ListRow row;
        row.Mesh = c.mesh;
        row.Item = c.item;
        row.Corner = c.corner;
        EXPECT_EQ(RowItemExists(state, c.kind, c.lod, row), c.exists)
            << static_cast<int>(c.kind) << " lod " << c.lod << " " << c.mesh << "," << c.item << "," << c.corner;
    }
}

TEST(PanelRows, TintColumnsShowRedGreenAndBlueOfEachEntry) {
    const std::vector<TintEntry> entries{{255, 0, 0, 128, 255}, {8, 3, 12, 0, 7}, {1, 1, 255, 255, 0}};
    const auto columns = TintColumns(entries);
    EXPECT_EQ(columns[0], (Rows{"0", "12", "255"}));
    EXPECT_EQ(columns[1], (Rows{"128", "0", "255"}));
    EXPECT_EQ(columns[2], (Rows{"255", "7", "0"}));
    EXPECT_TRUE(TintColumns({})[0].empty());
}

}  // namespace
}  // namespace mirvak
