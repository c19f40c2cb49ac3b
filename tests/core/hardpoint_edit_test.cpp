#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hardpoint/hardpoint_edit.h"
#include "hardpoint_fixture.h"
#include "hitzone/mesh_values.h"
#include "model/rounding.h"
#include "model/value_text.h"

namespace mirvak {
namespace {

using testing::Item;
using testing::ListItem;
using testing::ListItems;
using testing::TwoMeshModel;
using Xs = std::vector<float>;

// Whether a row decodes to an item the model holds: what the lists check
// before an edit sees a row.
std::optional<ListRow> ModelRow(const State& state, std::string_view text, RowKind kind, int32_t lod = 0) {
    auto row = ParseListRow(text, kind);
    if (!row || !RowItemExists(state, kind, lod, *row)) return std::nullopt;
    return row;
}

TEST(ItemRows, RowsDecodeOnceToZeroBasedItemsThatExist) {
    State state;
    state.Meshes.resize(12);
    state.Meshes[11].EngineGlows.resize(10);
    state.Meshes[11].LODs.resize(1);
    state.Meshes[11].LODs[0].Faces.resize(5);
    state.Meshes[11].LODs[0].Faces[4] = testing::QuadFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    state.Meshes[11].LODs[0].Faces[3] = testing::QuadFace({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0});
    // M:12 EG:10 is glow 9 of mesh 11: the row's numbers less one, once.
    const auto glow = ModelRow(state, "M:12 EG:10", RowKind::EngineGlowRow);
    ASSERT_TRUE(glow.has_value());
    EXPECT_EQ(glow->Mesh, 11);
    EXPECT_EQ(glow->Item, 9);

    const struct {
        const char* row;
        RowKind kind;
        int32_t lod;
        bool names;
    } cases[] = {
        {"M:12 EG:11", RowKind::EngineGlowRow, 0, false},  // one glow past the end
        {"M:13 EG:1", RowKind::EngineGlowRow, 0, false},   // no such mesh
        {"M:12 HP:1", RowKind::HardpointRow, 0, false},    // mesh 11 has no hardpoints
        {"M:12 F:5", RowKind::FaceRow, 0, true},
        {"M:12 F:6", RowKind::FaceRow, 0, false},
        {"M:12 F:1", RowKind::FaceRow, 1, false},  // no low LOD
        {"(M:12 F:5 V:4)  1.5", RowKind::VertexRow, 0, true},
        {"(M:12 F:5 V:5)  1.5", RowKind::VertexRow, 0, false},  // corner slots are 0..3
        {"(M:12 F:4 V:4)  1.5", RowKind::VertexRow, 0, false},  // a triangle has no fourth corner
        {"M:12 EG:x", RowKind::EngineGlowRow, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(ModelRow(state, c.row, c.kind, c.lod).has_value(), c.names) << c.row;
}

TEST(ItemRows, MouseUpSettlesOnTheLowestSelectedRow) {
    const struct {
        std::vector<bool> selected;
        int32_t current;
        int32_t settled;
    } cases[] = {
        {{true, true, true}, 1, 1},   // a selected current row stays
        {{true, false, true}, 1, 2},  // the middle row Ctrl+clicked away: the last selected
        {{true, false, false}, 2, 0},
        {{false, false, false}, 1, -1},  // the only selected row clicked away
        {{false, true, false}, -1, 1},   // no current row
        {{}, -1, -1},                    // empty list
    };
    for (const auto& c : cases) EXPECT_EQ(SettledCurrentRow(c.selected, c.current), c.settled);
}

TEST(Hardpoints, AddGoesToTheCurrentMeshAtItsCentreForTheLOD) {
    const struct {
        const char* what;
        int32_t mesh, lod;
        Vector3 position;
    } cases[] = {
        {"high LOD", 0, 0, {5, 2, 1}},
        {"low LOD", 0, 1, {21, 1, 3}},
        // mesh 1 has no low LOD: the high LOD's centre
        {"missing LOD", 1, 1, {-3, -3, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        const State before = state;
        const auto added = AddHardpoint(state, c.mesh, c.lod);
        ASSERT_TRUE(added.has_value());
        const Mesh& mesh = state.Meshes[static_cast<size_t>(c.mesh)];
        EXPECT_EQ(*added, mesh.HardpointCount() - 1);
        EXPECT_EQ(mesh.HardpointCount(), before.Meshes[static_cast<size_t>(c.mesh)].HardpointCount() + 1);
        EXPECT_EQ(mesh.Hardpoints.back().HardpointType, 0);
        EXPECT_EQ(mesh.Hardpoints.back().Position, c.position);
        EXPECT_EQ(state.Meshes[static_cast<size_t>(1 - c.mesh)], before.Meshes[static_cast<size_t>(1 - c.mesh)]);
    }
    State state = TwoMeshModel();
    const State before = state;
    EXPECT_FALSE(AddHardpoint(state, -1, 0).has_value());
    EXPECT_FALSE(AddHardpoint(state, 2, 0).has_value());
    EXPECT_EQ(state.Meshes, before.Meshes);
}

TEST(Hardpoints, DeleteRemovesEachSelectedItemFromItsOwnMesh) {
    const struct {
        const char* what;
        std::vector<CurrentItem> items;
        int32_t removed;
        Xs mesh0, mesh1;
    } cases[] = {
        {"first and third of mesh 0", ListItems({0, 2}), 2, {101}, {200, 201}},
        {"rows of both meshes", ListItems({1, 3, 4}), 3, {100, 102}, {}},
        {"every row", ListItems({0, 1, 2, 3, 4}), 5, {}, {}},
        {"nothing selected", {}, 0, {100, 101, 102}, {200, 201}},
        // items naming nothing are passed over; a loop that waits for the
        // selection to empty would never end on them
        {"items naming nothing among the selected", {ListItem(0), Item(0, 8), Item(2, 0)}, 1, {101, 102}, {200, 201}},
        {"the same item twice", {ListItem(3), Item(1, 0)}, 1, {100, 101, 102}, {201}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        EXPECT_EQ(RemoveItems(state, c.items, RowKind::HardpointRow), c.removed);
        EXPECT_EQ(testing::Names(state.Meshes[0].Hardpoints), c.mesh0);
        EXPECT_EQ(testing::Names(state.Meshes[1].Hardpoints), c.mesh1);
    }
}

TEST(Hardpoints, PlaceOnAFaceOrACornerOfTheCurrentLOD) {
    const struct {
        const char* what;
        bool corner;
        int32_t lod, mesh, face, slot;
        std::optional<Vector3> position;  // nullopt: refused, nothing moves
    } cases[] = {
        {"face of the same mesh", false, 0, 0, 0, 0, Vector3{1, 0, 0.5f}},
        {"face of the other mesh", false, 0, 1, 0, 0, Vector3{-3, -3, -3}},
        {"face of the low LOD", false, 1, 0, 0, 0, Vector3{21, 1, 3}},
        {"corner slot 2", true, 0, 0, 1, 2, Vector3{10, 4, 2}},
        {"corner slot 3 of a triangle", true, 1, 0, 0, 3, Vector3{20, 0, 0}},
        {"face past the end", false, 0, 0, 2, 0, std::nullopt},
        {"LOD the mesh lacks", false, 1, 1, 0, 0, std::nullopt},
        {"corner slot 4", true, 0, 0, 0, 4, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        State expected = state;
        const CurrentItem target = Item(0, 1);
        if (c.position) expected.Meshes[0].Hardpoints[1].Position = *c.position;
        const bool placed = c.corner ? PlaceHardpointOnCorner(state, target, c.lod, Item(c.mesh, c.face, c.slot))
                                     : PlaceHardpointOnFace(state, target, c.lod, Item(c.mesh, c.face));
        EXPECT_EQ(placed, c.position.has_value());
        EXPECT_EQ(state.Meshes, expected.Meshes);
    }
    State state = TwoMeshModel();
    EXPECT_FALSE(PlaceHardpointOnFace(state, Item(1, 2), 0, Item(0, 0)));     // no such hardpoint
    EXPECT_FALSE(PlaceHardpointOnFace(state, CurrentItem{}, 0, Item(0, 0)));  // no current row
    EXPECT_FALSE(PlaceHardpointOnFace(state, Item(0, 1), 0, CurrentItem{}));  // no current face
}

TEST(Hardpoints, TypeGoesToEverySelectedHardpointOnlyFromAChosenRow) {
    State state = TwoMeshModel();
    // Rows 0 and 3 selected, "7-Torpedo" chosen.
    const std::vector<CurrentItem> selected = ListItems({0, 3});
    ASSERT_TRUE(SetHardpointTypes(state, selected, 7));
    EXPECT_EQ(state.Meshes[0].Hardpoints[0].HardpointType, 7);
    EXPECT_EQ(state.Meshes[0].Hardpoints[1].HardpointType, 2);
    EXPECT_EQ(state.Meshes[1].Hardpoints[0].HardpointType, 7);

    for (int32_t row : {-1, 40}) {
        const State before = state;
        EXPECT_FALSE(SetHardpointTypes(state, selected, row)) << row;
        EXPECT_EQ(state.Meshes, before.Meshes);
    }
}

TEST(Hardpoints, PositionBoxMovesTheCurrentOneAndRetypesTheSelected) {
    const struct {
        const char* what;
        std::set<int> selected;
        bool currentSelected;  // row 1 (hardpoint 1 of mesh 0) is the current row
        int32_t chosenRow;
        int32_t type0, type1;  // types of hardpoints 0 and 1 of mesh 0 (1, 2 before)
        float x1;              // X of hardpoint 1 of mesh 0 (101 before)
    } cases[] = {
        // the current one shows type 2; the other selected one takes it
        {"Enter in X, two selected", {0, 1}, true, 2, 2, 2, 4},
        {"current row not selected", {0}, false, 2, 2, 2, 101},
        // a type from outside the list shows no row: no type is written
        {"no type row chosen", {0, 1}, true, -1, 1, 2, 4},
        {"nothing selected", {}, false, 5, 1, 2, 101},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoMeshModel();
        const CurrentItem target = c.currentSelected ? ListItem(1) : CurrentItem{};
        EditHardpointPosition(state, ListItems(c.selected), target, c.chosenRow, Axis::X, 4);
        EXPECT_EQ(state.Meshes[0].Hardpoints[0].HardpointType, c.type0);
        EXPECT_EQ(state.Meshes[0].Hardpoints[1].HardpointType, c.type1);
        EXPECT_EQ(state.Meshes[0].Hardpoints[1].Position.X, c.x1);
        EXPECT_EQ(state.Meshes[0].Hardpoints[1].Position.Y, 0);
    }
}

TEST(Hardpoints, LeavingAControlThatShowsTheStoredValueIsRecognised) {
    State state = TwoMeshModel();
    Hardpoint& hardpoint = state.Meshes[1].Hardpoints[1];
    hardpoint.Position.Y = 1234.5678f;
    hardpoint.HardpointType = 45;  // from a file, outside the list
    const CurrentItem current = Item(1, 1);
    EXPECT_TRUE(HardpointPositionShown(state, current, Axis::Y, "1234.568"));
    EXPECT_FALSE(HardpointPositionShown(state, current, Axis::Y, "1234.5678"));
    EXPECT_FALSE(HardpointPositionShown(state, current, Axis::X, "1234.568"));
    EXPECT_FALSE(HardpointPositionShown(state, CurrentItem{}, Axis::Y, "1234.568"));
    EXPECT_TRUE(HardpointTypeShown(state, current, -1));  // shown with no row chosen
    EXPECT_FALSE(HardpointTypeShown(state, current, 0));
    EXPECT_TRUE(HardpointTypeShown(state, Item(0, 2), 3));
    EXPECT_FALSE(HardpointTypeShown(state, CurrentItem{}, -1));

    // What tabbing through the box would otherwise store.
    EditHardpointPosition(state, {current}, current, -1, Axis::Y, *ParseValue<float>("1234.568"));
    RoundModel(state.Meshes);
    EXPECT_EQ(hardpoint.Position.Y, 1234.568f);
    EXPECT_EQ(hardpoint.HardpointType, 45);
}

}  // namespace
}  // namespace mirvak
