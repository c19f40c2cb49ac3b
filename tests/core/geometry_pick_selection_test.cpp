// What a click in the view does to the flags, the lists and the refreshers
// once the name under the pointer is known.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "geometry/pick_selection.h"
#include "geometry_fixture.h"
#include "model/list_rows.h"

namespace mirvak {
namespace {

using namespace geometry_test;

// A face with its selection name and its corners' names from firstCorner on.
Face Named(Face face, int32_t name, int32_t firstCorner) {
    // Corner names run on from firstCorner, so Named(Quad(0), 1, 1) names the corners 1, 2, 3 and
    // 4. All four vertex slots are named even for a triangle.
    face.PickName = name;
    for (int32_t k = 0; k < 4; ++k) face.Vertices[static_cast<size_t>(k)].PickName = firstCorner + k;
    return face;
}

// Mesh 0: LOD 0 (name 1) with a quad (1, corners 1-4), a triangle (2,
// 5-8) and a quad without a facelist row (4, 13-16); LOD 1 (3) with a quad
// (5, 17-20). Mesh 1: LOD 0 (2) with a quad (3, 9-12) and no LOD 1.
// Selected: mesh 0 at both LODs, its first quad at each, corner 1 of that
// quad, the triangle's fourth corner slot, and corner 0 of mesh 1's quad
// (whose mesh is not selected). The names of the three kinds share values:
// the kind of the hit alone says which records a name names.
State Fixture() {
    State state;
    // The order of faces here sets their indices. faceRows in the tests lists only faces 0 and 1,
    // so the quad at index 2 is the face without a facelist row.
    MeshLOD high = Level({Named(Quad(0), 1, 1), Named(Triangle(1), 2, 5), Named(Quad(2), 4, 13)}, kTrue);
    high.PickName = 1;
    high.Faces[0].Selected = kTrue;
    high.Faces[0].Vertices[1].Selected = kTrue;
    high.Faces[1].Vertices[3].Selected = kTrue;
    MeshLOD low = Level({Named(Quad(0), 5, 17)}, kTrue);
    low.PickName = 3;
    low.Faces[0].Selected = kTrue;
    AddMesh(state, "A", MeshOf({high, low}));
    // This level is not selected, yet its corner 0 flag is set; most cases expect "1/0/0/0" to
    // survive the pick.
    MeshLOD other = Level({Named(Quad(5), 3, 9)});
    other.PickName = 2;
    other.Faces[0].Vertices[0].Selected = kTrue;
    AddMesh(state, "B", MeshOf({other}));
    return state;
}

// Every selected flag: "mesh/lod", "mesh/lod/face", "mesh/lod/face/corner".
std::vector<std::string> SelectedFlags(const State& state) {
    // Flags are listed by mesh, then LOD, then each face before its corners, so expected lists put
    // "0/0/0" ahead of "0/0/0/1". All four vertex slots are checked for every face.
    std::vector<std::string> flags;
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        for (size_t l = 0; l < state.Meshes[m].LODs.size(); ++l) {
            const MeshLOD& level = state.Meshes[m].LODs[l];
            const std::string at = std::to_string(m) + "/" + std::to_string(l);
            if (level.Selected == kTrue) flags.push_back(at);
            for (size_t f = 0; f < level.Faces.size(); ++f) {
                const Face& face = level.Faces[f];
                if (face.Selected == kTrue) flags.push_back(at + "/" + std::to_string(f));
                for (size_t k = 0; k < 4; ++k)
                    if (face.Vertices[k].Selected == kTrue)
                        flags.push_back(at + "/" + std::to_string(f) + "/" + std::to_string(k));
            }
        }
    }
    return flags;
}

// kNoUsableName (kind None) is a hit whose name cannot be used, unlike std::nullopt, which is a
// click on nothing. The cases show the difference: with None only the vertex level without Shift
// clears anything, while nullopt clears the list of the level and those below it.
constexpr PickedName MeshHit(int32_t name) { return {PickKind::Mesh, name}; }
constexpr PickedName FaceHit(int32_t name) { return {PickKind::Face, name}; }
constexpr PickedName CornerHit(int32_t name) { return {PickKind::Corner, name}; }
constexpr PickedName kNoUsableName{PickKind::None, 0};

// Returns the indices of the true entries, in ascending order.
std::vector<int> SelectedRows(const PickedList& list) {
    std::vector<int> rows;
    for (size_t r = 0; r < list.Selected.size(); ++r)
        if (list.Selected[r]) rows.push_back(static_cast<int>(r));
    return rows;
}

// Turns each refresh into text so the order of the panel refreshes can be compared as a list of
// strings. A field of -1 stands for a blank panel. EngineGlow breaks out of the switch to the
// final return, so every enum value yields a string.
std::string CallText(const ItemRefresh& r) {
    const CurrentItem& i = r.Item;
    switch (r.List) {
    case ItemList::Mesh:
        return "Mesh(" + std::to_string(i.Mesh) + ")";
    case ItemList::Face:
        return "Face(" + std::to_string(i.Mesh) + "," + std::to_string(i.Item) + ")";
    case ItemList::Corner:
        return "Corner(" + std::to_string(i.Mesh) + "," + std::to_string(i.Item) + "," + std::to_string(i.Corner) + ")";
    case ItemList::Hardpoint:
        return "Hardpoint(" + std::to_string(i.Mesh) + "," + std::to_string(i.Item) + ")";
    case ItemList::EngineGlow:
        break;
    }
    return "EngineGlow(" + std::to_string(i.Mesh) + "," + std::to_string(i.Item) + ")";
}

// A list as the pick leaves it: its selected rows and its current row
// (kKept: the pick left the current row alone).
constexpr int kKept = -2;
// A list's expected state. current keeps the default kKept when the pick must leave Current unset.
// -1 means the pick set it to no row.
struct ListAfter {
    std::vector<int> selected;
    int current = kKept;
};

void ExpectList(const PickedList& list, const ListAfter& want, const char* which) {
    EXPECT_EQ(SelectedRows(list), want.selected) << which;
    // value_or maps an unset Current to kKept, so "not touched" and "set to -1" stay distinct.
    EXPECT_EQ(list.Current.value_or(kKept), want.current) << which;
}

// Each case runs one PickSelect on a fresh Fixture and checks the flags, the three lists, the
// refresh calls and that the model is not marked as changed.
TEST(PickSelection, TheNameUnderThePointerSetsFlagsListsAndRefreshers) {
    // The flags Fixture sets, checked once at the start of the test; cases that must change
    // nothing expect exactly these.
    const std::vector<std::string> start = {"0/0", "0/0/0", "0/0/0/1", "0/0/1/3", "0/1", "0/1/0", "1/0/0/0"};
    // A hit clears corners 0 to 2 of the triangle, so its fourth slot stays;
    // a click on nothing clears all four.
    struct Case {
        const char* what;
        SelectionLevelValue level;
        bool shift;
        int lod;
        // std::nullopt stands for a click that hit nothing.
        std::optional<PickedName> hit;
        std::vector<std::string> flags;
        ListAfter meshes, faces, corners;
        std::vector<std::string> calls;
    };
    // clang-format off
    const Case cases[] = {
        {"a mesh replaces the selection, its faces and corners",
         "mesh", false, 0, MeshHit(1),
         {"0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}, 0}, {{0}}, {{1}},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Mesh(0)", "Face(0,-1)", "Corner(0,-1,-1)"}},
        {"with Shift a mesh joins the selection",
         "mesh", true, 0, MeshHit(2),
         {"0/0", "0/0/0", "0/0/0/1", "0/0/1/3", "0/1", "0/1/0", "1/0", "1/0/0/0"},
         {{0, 1}, 1}, {{0}}, {{1}},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Mesh(1)"}},
        {"a mesh name no mesh has clears the level",
         "mesh", false, 0, MeshHit(7),
         {"0/0/1/3", "0/1", "0/1/0"},
         {{}}, {{0}}, {{1}},
         {"Mesh(-1)", "Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"a face of a selected mesh replaces the face selection",
         "face", false, 0, FaceHit(2),
         {"0/0", "0/0/1", "0/0/1/3", "0/1", "0/1/0"},
         {{0}, 0}, {{1}, 1}, {{1}},
         {"Face(0,1)", "Corner(0,1,-1)"}},
        {"with Shift a face joins the selection",
         "face", true, 0, FaceHit(2),
         {"0/0", "0/0/0", "0/0/0/1", "0/0/1", "0/0/1/3", "0/1", "0/1/0", "1/0/0/0"},
         {{0}, 0}, {{0, 1}, 1}, {{1}},
         {"Face(0,1)"}},
        {"a face of an unselected mesh selects nothing and blanks its panel",
         "face", false, 0, FaceHit(3),
         {"0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}}, {{}}, {{1}},
         {"Face(1,-1)", "Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"a face without a facelist row is selected but not shown",
         "face", false, 0, FaceHit(4),
         {"0/0", "0/0/1/3", "0/0/2", "0/1", "0/1/0"},
         {{0}, 0}, {{}}, {{1}},
         {"Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"a corner of a selected face replaces the corner selection",
         "vertex", false, 0, CornerHit(3),
         {"0/0", "0/0/0", "0/0/0/2", "0/0/1/3", "0/1", "0/1/0"},
         {{0}, 0}, {{0}, 0}, {{2}, 2},
         {"Corner(0,0,2)"}},
        {"with Shift a corner joins the selection",
         "vertex", true, 0, CornerHit(3),
         {"0/0", "0/0/0", "0/0/0/1", "0/0/0/2", "0/0/1/3", "0/1", "0/1/0", "1/0/0/0"},
         {{0}, 0}, {{0}, 0}, {{1, 2}, 2},
         {"Corner(0,0,2)"}},
        {"a corner of an unselected face selects nothing",
         "vertex", false, 0, CornerHit(5),
         {"0/0", "0/0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}}, {{0}}, {{}},
         {}},
        {"no usable name at the vertex level clears the corners",
         "vertex", false, 0, kNoUsableName,
         {"0/0", "0/0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}}, {{0}}, {{}},
         {"Corner(-1,-1,-1)"}},
        {"no usable name with Shift changes nothing",
         "vertex", true, 0, kNoUsableName, start, {{0}}, {{0}}, {{1}}, {}},
        {"no usable name at the face level changes nothing",
         "face", false, 0, kNoUsableName, start, {{0}}, {{0}}, {{1}}, {}},
        {"no usable name at the mesh level changes nothing",
         "mesh", false, 0, kNoUsableName, start, {{0}}, {{0}}, {{1}}, {}},
        {"a face name no face has clears the faces and selects none",
         "face", false, 0, FaceHit(9),
         {"0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}}, {{}}, {{1}},
         {"Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"a corner name no corner has clears the corners and selects none",
         "vertex", false, 0, CornerHit(99),
         {"0/0", "0/0/0", "0/0/1/3", "0/1", "0/1/0"},
         {{0}}, {{0}}, {{}},
         {}},
        {"nothing at the mesh level clears meshes, faces and all four corners, Shift or not",
         "mesh", true, 0, std::nullopt,
         {"0/1", "0/1/0"},
         {{}, -1}, {{}, -1}, {{}, -1},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Mesh(-1)", "Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"nothing at the face level keeps the meshes",
         "face", false, 0, std::nullopt,
         {"0/0", "0/1", "0/1/0"},
         {{0}}, {{}, -1}, {{}, -1},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Face(-1,-1)", "Corner(-1,-1,-1)"}},
        {"nothing at the vertex level keeps the faces",
         "vertex", false, 0, std::nullopt,
         {"0/0", "0/0/0", "0/1", "0/1/0"},
         {{0}}, {{0}}, {{}, -1},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Corner(-1,-1,-1)"}},
        {"at the low LOD a mesh without one takes no part",
         "mesh", false, 1, MeshHit(3),
         {"0/0", "0/0/0", "0/0/0/1", "0/0/1/3", "0/1", "1/0/0/0"},
         {{0}, 0}, {{0}}, {{1}},
         {"Hardpoint(-1,-1)", "EngineGlow(-1,-1)", "Mesh(0)", "Face(0,-1)", "Corner(0,-1,-1)"}},
    };
    // clang-format on
    const std::vector<std::string> faceRows = {MakeListRow(RowKind::FaceRow, 0, 0),
                                               MakeListRow(RowKind::FaceRow, 0, 1)};
    // The vertex lists show the four corners of mesh 0's face 0, so only that face's corners have
    // rows in this test.
    std::vector<std::string> cornerRows;
    for (int32_t k = 0; k < 4; ++k) cornerRows.push_back(MakeListRow(RowKind::VertexRow, 0, 0, k));

    EXPECT_EQ(SelectedFlags(Fixture()), start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = Fixture();
        state.SelectionLevel = c.level;
        // Shift is passed as -1 when held and 0 when not.
        state.ShiftHeld = c.shift ? -1 : 0;
        PickedLists lists;
        // The lists start out matching Fixture's flags: mesh row 0, face row 0 and corner row 1
        // (corner 1 of face 0) are selected, and no row is current.
        lists.Meshes.Selected = {true, false};
        lists.Faces.Selected = {true, false};
        lists.Corners.Selected = {false, true, false, false};
        // Facelist's current row is 0, the row of face 0. For example, CornerHit(3) at the vertex
        // level names corner 2 of face 0 (its names run 1 to 4). The pick clears "0/0/0/1", sets
        // "0/0/0/2", makes corner row 2 current and refreshes only Corner(0,0,2).
        const std::vector<ItemRefresh> refresh = PickSelect(state, c.lod, c.hit, lists, faceRows, 0, cornerRows);

        EXPECT_EQ(SelectedFlags(state), c.flags);
        ExpectList(lists.Meshes, c.meshes, "meshlist");
        ExpectList(lists.Faces, c.faces, "facelist");
        ExpectList(lists.Corners, c.corners, "vertex lists");
        std::vector<std::string> calls;
        for (const ItemRefresh& r : refresh) calls.push_back(CallText(r));
        EXPECT_EQ(calls, c.calls);
        // No pick, whatever its outcome, marks the model as having unsaved changes.
        EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
    }
}

// A corner brings its face with it: when the face's row becomes facelist's
// current row in place of another face's, or of none, the face panel is
// shown for it before the corner, so that the face and mesh panels show the
// face that facelist's current row names.
TEST(PickSelection, ACornerOfAnotherFaceShowsItsFaceFirst) {
    // Both faces with a facelist row selected (and the one without a row),
    // the corner rows those of both.
    const std::vector<std::string> faceRows = {MakeListRow(RowKind::FaceRow, 0, 0),
                                               MakeListRow(RowKind::FaceRow, 0, 1)};
    // Rows 0 to 3 are face 0's corners and rows 4 to 6 are the triangle's first three corners.
    // CornerHit(6), corner 1 of the triangle (its names run 5 to 8), therefore lands on row 4 + 1
    // = 5.
    std::vector<std::string> cornerRows;
    for (int32_t k = 0; k < 4; ++k) cornerRows.push_back(MakeListRow(RowKind::VertexRow, 0, 0, k));
    for (int32_t k = 0; k < 3; ++k) cornerRows.push_back(MakeListRow(RowKind::VertexRow, 0, 1, k));
    struct Case {
        const char* what;
        bool shift;
        // The row facelist has current before the pick; -1 means none.
        int faceListCurrent;
        PickedName hit;
        ListAfter faces, corners;
        std::vector<std::string> calls;
    };
    // clang-format off
    const Case cases[] = {
        {"a corner of the other face", false, 0, CornerHit(6), {{0, 1}, 1}, {{5}, 5}, {"Face(0,1)", "Corner(0,1,1)"}},
        {"with Shift too", true, 0, CornerHit(6), {{0, 1}, 1}, {{1, 5}, 5}, {"Face(0,1)", "Corner(0,1,1)"}},
        {"facelist without a current row", false, -1, CornerHit(3), {{0, 1}, 0}, {{2}, 2}, {"Face(0,0)", "Corner(0,0,2)"}},
        {"a corner of the current face", false, 0, CornerHit(3), {{0, 1}, 0}, {{2}, 2}, {"Corner(0,0,2)"}},
        {"a face without a facelist row keeps facelist's current row", false, 0, CornerHit(14), {{0, 1}}, {{}},
         {"Corner(0,2,1)"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = Fixture();
        state.SelectionLevel = kVertexLevel;
        state.ShiftHeld = c.shift ? -1 : 0;
        // Selecting the triangle and the rowless quad as well makes their corners pickable.
        // CornerHit(14) is corner 1 of the rowless quad (names 13 to 16); it has no corner row, so
        // no corner row is selected and facelist's current row is left alone.
        state.Meshes[0].LODs[0].Faces[1].Selected = kTrue;
        state.Meshes[0].LODs[0].Faces[2].Selected = kTrue;
        PickedLists lists;
        lists.Meshes.Selected = {true, false};
        lists.Faces.Selected = {true, true};
        // Seven entries, one per corner row, with row 1 (face 0's corner 1) selected.
        lists.Corners.Selected = {false, true, false, false, false, false, false};
        const std::vector<ItemRefresh> refresh =
            PickSelect(state, 0, c.hit, lists, faceRows, c.faceListCurrent, cornerRows);

        // Every case here leaves meshlist with row 0 selected and current.
        ExpectList(lists.Meshes, {{0}, 0}, "meshlist");
        ExpectList(lists.Faces, c.faces, "facelist");
        ExpectList(lists.Corners, c.corners, "vertex lists");
        std::vector<std::string> calls;
        for (const ItemRefresh& r : refresh) calls.push_back(CallText(r));
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
}  // namespace mirvak
