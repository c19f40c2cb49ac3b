#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/list_selection.h"
#include "geometry_fixture.h"
#include "model/list_rows.h"

namespace mirvak {
namespace {

using namespace geometry_test;
using Flags = std::vector<bool>;

constexpr int kNoKeys = 0;
constexpr int kShift = 1;
constexpr int kCtrl = 2;

// Selects a face and all its corner slots.
Face Chosen(Face face) {
    face.Selected = kTrue;
    for (FaceVertex& corner : face.Vertices) corner.Selected = kTrue;
    return face;
}

// Three meshes: 0 and 1 with both LODs, 2 with a high LOD only. Every face
// and corner is selected and every LOD is selected, so what a step clears
// shows.
State ThreeMeshes() {
    State state;
    AddMesh(state, "A",
            MeshOf({Level({Chosen(Quad(0)), Chosen(Triangle(1))}, kTrue), Level({Chosen(Quad(2))}, kTrue)}));
    AddMesh(state, "B", MeshOf({Level({Chosen(Quad(3))}, kTrue), Level({Chosen(Quad(4))}, kTrue)}));
    AddMesh(state, "C", MeshOf({Level({Chosen(Quad(5))}, kTrue)}));
    return state;
}

int16_t LevelFlag(const State& state, int m, int lod) {
    return state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)].Selected;
}

// Whether every face and corner (0 to 2 of a triangle, 0 to 3 of a quad)
// of the LOD is selected (all true) or none is (all false); anything else
// reads as neither.
bool AllFlags(const State& state, int m, int lod, bool selected) {
    for (const Face& face : state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)].Faces) {
        if ((face.Selected == kTrue) != selected) return false;
        for (int k = 0; k < face.CornerCount(); ++k)
            if ((face.Vertices[static_cast<size_t>(k)].Selected == kTrue) != selected) return false;
    }
    return true;
}

TEST(MeshListSelection, ClicksAndKeysSetTheFlagsOfTheCurrentLOD) {
    struct Case {
        const char* gesture;
        int lod;
        Flags rows;  // as the list reports them after the click
        int current;
        int shift;
        Flags rowsAfter;
        int currentAfter;
        std::vector<int16_t> flags;   // each mesh's flag at lod afterwards (meshes with lod only)
        std::vector<bool> facesKept;  // each mesh's faces and corners at lod still all selected
        int meshToShow;
        bool blank;
    };
    // clang-format off
    const Case cases[] = {
        {"plain click on row 1", 0, {false, true, false}, 1, kNoKeys, {false, true, false}, 1, {0, -1, 0},
          {false, false, false}, 1, true},
        {"Ctrl+click adding row 1", 0, {true, true, false}, 1, kCtrl, {true, true, false}, 1, {-1, -1, 0},
          {true, true, true}, 1, false},
        {"Ctrl+click taking the current row 1 away", 0, {true, false, true}, 1, kCtrl, {true, false, true}, 2,
          {-1, 0, -1}, {true, false, true}, 2, false},
        {"Ctrl+click leaving one row", 0, {true, false, false}, 1, kCtrl, {true, false, false}, 0, {-1, 0, 0},
          {true, false, true}, 0, false},
        {"Ctrl+click on the only selected row", 0, {false, false, false}, 0, kCtrl, {false, false, false}, -1,
          {0, 0, 0}, {false, true, true}, -1, false},
        {"Shift+click range", 0, {true, true, true}, 2, kShift, {true, true, true}, 2, {-1, -1, -1},
          {true, true, true}, 2, false},
        {"Ctrl+Shift+click leaving one row", 0, {false, true, false}, 1, kCtrl | kShift, {false, true, false}, 1,
          {0, -1, 0}, {false, false, false}, 1, true},
        {"plain click at low", 1, {true, false, false}, 0, kNoKeys, {true, false, false}, 0, {-1, 0}, {false, false},
          0, true},
        {"at low, a click on a mesh without a low LOD", 1, {false, false, true}, 2, kNoKeys, {false, false, false},
          -1, {0, 0}, {true, true}, -1, false},
        // The row of a mesh without a low LOD stays selected in the list,
        // gets no flag and counts as selected: no single selection.
        {"at low, a Shift range over a mesh without a low LOD", 1, {true, false, true}, 0, kShift,
          {true, false, true}, 0, {-1, 0}, {true, true}, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = ThreeMeshes();
        ListSelection list{c.rows, c.current};
        const MeshListStep step = MeshListSelect(state, c.lod, list, c.shift);
        ASSERT_TRUE(step.Ran) << c.gesture;
        EXPECT_EQ(list.Selected, c.rowsAfter) << c.gesture;
        EXPECT_EQ(list.Current, c.currentAfter) << c.gesture;
        EXPECT_EQ(step.MeshToShow, c.meshToShow) << c.gesture;
        EXPECT_EQ(step.BlankFaceAndVertex, c.blank) << c.gesture;
        for (size_t m = 0; m < c.flags.size(); ++m) {
            EXPECT_EQ(LevelFlag(state, static_cast<int>(m), c.lod), c.flags[m]) << c.gesture << ", mesh " << m;
            EXPECT_TRUE(AllFlags(state, static_cast<int>(m), c.lod, c.facesKept[m]))
                << c.gesture << ", faces of mesh " << m;
        }
        // The other LOD is never touched.
        const int other = 1 - c.lod;
        for (int m = 0; m < 2; ++m) {
            EXPECT_EQ(LevelFlag(state, m, other), kTrue) << c.gesture;
            EXPECT_TRUE(AllFlags(state, m, other, true)) << c.gesture;
        }
    }
}

TEST(MeshListSelection, ASingleSelectionLeavesATrianglesCorner3AndIdleListsChangeNothing) {
    // The single-selection rule clears corners 0 to 2 of a triangle and
    // leaves its corner 3; a triangle's corner 3 flag is no corner of it.
    State state = ThreeMeshes();
    ListSelection list{{true, false, false}, 0};
    MeshListSelect(state, 0, list, kNoKeys);
    const Face& triangle = FaceOf(state, 0, 0, 1);
    EXPECT_EQ(triangle.Vertices[2].Selected, kFalse);
    EXPECT_EQ(triangle.Vertices[3].Selected, kTrue);

    // No rows, or no current row: nothing happens.
    for (ListSelection idle : {ListSelection{{}, -1}, ListSelection{{true, false, false}, -1}}) {
        State untouched = ThreeMeshes();
        const ListSelection before = idle;
        EXPECT_FALSE(MeshListSelect(untouched, 0, idle, kNoKeys).Ran);
        EXPECT_EQ(untouched.Meshes, ThreeMeshes().Meshes);
        EXPECT_EQ(idle.Selected, before.Selected);
    }
}

std::vector<std::string> FaceRows(const std::vector<std::pair<int, int>>& faces) {
    std::vector<std::string> rows;
    for (auto [m, f] : faces) rows.push_back(MakeListRow(RowKind::FaceRow, m, f));
    return rows;
}

TEST(FaceListSelection, ClicksAndKeysSetTheFaceFlagsAndClearCornersOnASingleSelection) {
    // The rows list the high LOD's faces of meshes 0 and 1.
    const std::vector<std::string> rows = FaceRows({{0, 0}, {0, 1}, {1, 0}});
    struct Case {
        const char* gesture;
        Flags rows;
        int current;
        int shift;
        int currentAfter;
        std::vector<int16_t> faceFlags;  // of the three listed faces
        std::vector<bool> cornersKept;   // each listed face's corners 0 to 2 still selected
        bool currentCornersCleared;      // all four slots of the face of the unselected current row
        int mesh, face;
        bool vertexScreens;
    };
    // clang-format off
    const Case cases[] = {
        {"plain click on row 1", {false, true, false}, 1, kNoKeys, 1, {0, -1, 0}, {false, false, false}, false, 0, 1,
          true},
        {"Ctrl+click adding row 2", {false, true, true}, 2, kCtrl, 2, {0, -1, -1}, {true, true, true}, false, 1, 0,
          false},
        {"Ctrl+click leaving one row", {false, true, false}, 2, kCtrl, 1, {0, -1, 0}, {true, true, false}, true, 0,
          1, false},
        {"Ctrl+click taking the current row away", {true, false, true}, 1, kCtrl, 2, {-1, 0, -1},
          {true, false, true}, true, 1, 0, false},
        {"Ctrl+click on the only selected row", {false, false, false}, 0, kCtrl, -1, {0, 0, 0}, {false, true, true},
          true, -1, -1, false},
        {"Shift+click range", {true, true, true}, 0, kShift, 0, {-1, -1, -1}, {true, true, true}, false, 0, 0,
          false},
        {"Ctrl+Shift with one row", {true, false, false}, 0, kCtrl | kShift, 0, {-1, 0, 0}, {false, false, false},
          false, 0, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = ThreeMeshes();
        const std::pair<int, int> currentFace[] = {{0, 0}, {0, 1}, {1, 0}};
        ListSelection list{c.rows, c.current};
        const FaceListStep step = FaceListSelect(state, 0, list, rows, c.shift, false);
        ASSERT_EQ(step.Action, FaceListAction::Ran) << c.gesture;
        EXPECT_EQ(list.Current, c.currentAfter) << c.gesture;
        EXPECT_EQ(list.Selected, c.rows) << c.gesture;
        EXPECT_EQ(step.Mesh, c.mesh) << c.gesture;
        EXPECT_EQ(step.Face, c.face) << c.gesture;
        EXPECT_EQ(step.VertexScreens, c.vertexScreens) << c.gesture;
        for (size_t i = 0; i < 3; ++i) {
            const auto [m, f] = currentFace[i];
            const Face& face = FaceOf(state, m, 0, f);
            EXPECT_EQ(face.Selected, c.faceFlags[i]) << c.gesture << ", row " << i;
            const bool wasCurrent = static_cast<int>(i) == c.current;
            const bool expectKept = c.cornersKept[i] && !(wasCurrent && c.currentCornersCleared);
            EXPECT_EQ(face.Vertices[1].Selected, expectKept ? kTrue : kFalse) << c.gesture << ", row " << i;
            if (wasCurrent && c.currentCornersCleared) {
                EXPECT_EQ(face.Vertices[3].Selected, kFalse) << c.gesture;
            }
        }
        // Triangles keep their corner 3 flag under the single-selection rule.
        EXPECT_EQ(FaceOf(state, 0, 0, 1).Vertices[3].Selected,
                  c.currentCornersCleared && c.current == 1 ? kFalse : kTrue)
            << c.gesture;
        // The low LOD and the unlisted mesh are untouched.
        EXPECT_TRUE(AllFlags(state, 0, 1, true)) << c.gesture;
        EXPECT_TRUE(AllFlags(state, 2, 0, true)) << c.gesture;
    }
}

TEST(FaceListSelection, EmptyListsAndListsWithoutACurrentRow) {
    const std::vector<std::string> rows = FaceRows({{0, 0}, {0, 1}});
    struct Case {
        const char* what;
        Flags selected;
        int current;
        bool keyRelease;
        FaceListAction action;
    };
    // clang-format off
    const Case cases[] = {
        {"key, empty list", {}, -1, true, FaceListAction::Blank},
        {"key, no current row", {true, false}, -1, true, FaceListAction::Blank},
        {"mouse, no current row", {true, false}, -1, false, FaceListAction::Blank},
        {"mouse, empty list", {}, -1, false, FaceListAction::Blank},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = ThreeMeshes();
        ListSelection list{c.selected, c.current};
        EXPECT_EQ(FaceListSelect(state, 0, list, c.selected.empty() ? std::vector<std::string>{} : rows, kNoKeys,
                                 c.keyRelease)
                      .Action,
                  c.action)
            << c.what;
        EXPECT_EQ(state.Meshes, ThreeMeshes().Meshes) << c.what;
    }

    // A row naming no face at the LOD changes nothing for that row.
    State state = ThreeMeshes();
    ListSelection list{{false, true}, 1};
    FaceListSelect(state, 0, list, {"M:1 F:9", "M:1 F:1"}, kNoKeys, false);
    EXPECT_EQ(FaceOf(state, 0, 0, 0).Selected, kTrue);
    EXPECT_EQ(FaceOf(state, 0, 0, 1).Selected, kTrue);
}

std::vector<std::string> VertexRows(const std::vector<std::array<int, 3>>& corners) {
    std::vector<std::string> rows;
    for (auto [m, f, k] : corners) rows.push_back(MakeListRow(RowKind::VertexRow, m, f, k, 1.5f));
    return rows;
}

TEST(VertexListSelection, TheSourceListsSelectionBecomesTheCornerFlags) {
    // Rows: the four corners of face 0 of mesh 0, the three of its triangle,
    // one of mesh 1's face; facelist lists the three faces.
    const std::vector<std::string> rows =
        VertexRows({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {1, 0, 0}});
    const std::vector<std::string> faceRows = FaceRows({{0, 0}, {0, 1}, {1, 0}});
    // faceListCurrent: facelist's current row before; faceChanges: the
    // corner's face row becomes current in place of it, and the face panel
    // follows.
    struct Case {
        const char* gesture;
        Flags rows;
        int current;
        int faceListCurrent;
        int currentAfter;
        int faceRow;
        bool faceChanges;
        std::array<int, 3> corner;
    };
    // clang-format off
    const Case cases[] = {
        {"plain click on row 5", {false, false, false, false, false, true, false, false}, 5, 1, 5, 1, false,
          {0, 1, 1}},
        {"plain click on row 5 of another face", {false, false, false, false, false, true, false, false}, 5, 0, 5, 1,
          true, {0, 1, 1}},
        {"plain click on row 5, facelist without a current row", {false, false, false, false, false, true, false,
          false}, 5, -1, 5, 1, true, {0, 1, 1}},
        {"Ctrl+click taking row 2 away from 0, 2, 4", {true, false, false, false, true, false, false, false}, 2, 1, 4,
          1, false, {0, 1, 0}},
        {"Ctrl+click on the only selected row", Flags(8, false), 7, 1, -1, -1, false, {-1, -1, -1}},
        {"Shift range ending on mesh 1", {false, false, false, false, false, true, true, true}, 7, 1, 7, 2, true,
          {1, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = ThreeMeshes();
        ListSelection list{c.rows, c.current};
        const VertexListStep step = VertexListSelect(state, 0, list, rows, faceRows, c.faceListCurrent);
        ASSERT_TRUE(step.Ran) << c.gesture;
        EXPECT_EQ(list.Selected, c.rows) << c.gesture;
        EXPECT_EQ(list.Current, c.currentAfter) << c.gesture;
        EXPECT_EQ(step.FaceListRow, c.faceRow) << c.gesture;
        EXPECT_EQ(step.FaceChanges, c.faceChanges) << c.gesture;
        EXPECT_EQ((std::array<int, 3>{step.Mesh, step.Face, step.Corner}), c.corner) << c.gesture;
        for (size_t i = 0; i < rows.size(); ++i) {
            const auto row = *ParseListRow(rows[i], RowKind::VertexRow);
            EXPECT_EQ(FaceOf(state, row.Mesh, 0, row.Item).Vertices[static_cast<size_t>(row.Corner)].Selected,
                      c.rows[i] ? kTrue : kFalse)
                << c.gesture << ", row " << i;
        }
        // No face flag changes; the triangle's corner 3 has no row.
        EXPECT_EQ(FaceOf(state, 0, 0, 1).Selected, kTrue);
        EXPECT_EQ(FaceOf(state, 0, 0, 1).Vertices[3].Selected, kTrue) << c.gesture;
        EXPECT_TRUE(AllFlags(state, 0, 1, true)) << c.gesture;
    }

    // A list without rows, or without a current row, only mirrors.
    for (ListSelection idle : {ListSelection{{}, -1}, ListSelection{Flags(8, false), -1}}) {
        State state = ThreeMeshes();
        EXPECT_FALSE(
            VertexListSelect(state, 0, idle, idle.Selected.empty() ? std::vector<std::string>{} : rows, faceRows, 0)
                .Ran);
        EXPECT_EQ(state.Meshes, ThreeMeshes().Meshes);
    }
}

TEST(MeshListMirror, RowsFollowTheFlagsAndTheCurrentRowFollowsItsMesh) {
    State state = ThreeMeshes();
    state.Meshes[1].LODs[0].Selected = kFalse;
    struct Case {
        int currentBefore;
        std::vector<int32_t> removed;
        int currentAfter;
    };
    // Three meshes left; before the removal there were five, 1 and 3 went.
    const Case cases[] = {{0, {1, 3}, 0}, {2, {1, 3}, 1}, {4, {1, 3}, 2}, {3, {1, 3}, -1}, {-1, {}, -1}, {7, {}, -1}};
    for (const Case& c : cases) {
        const MeshListMirror mirror = MirrorMeshList(state, 0, c.currentBefore, c.removed);
        EXPECT_EQ(mirror.Selected, (Flags{true, false, true}));
        EXPECT_EQ(mirror.Current, c.currentAfter) << c.currentBefore;
    }
    // At low, a mesh without a low LOD shows unselected.
    EXPECT_EQ(MirrorMeshList(state, 1, 0, {}).Selected, (Flags{true, true, false}));
}

}  // namespace
}  // namespace mirvak
