// What the LOD buttons do to the geometry window's lists: meshlist from the
// flags at the LOD chosen, the first selected row of every list current.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "geometry/lod_switch.h"
#include "geometry_fixture.h"

namespace mirvak {
namespace {

using namespace geometry_test;

// Mesh A selected at the high LOD only, mesh B (one LOD) selected there,
// mesh C selected at the low LOD only.
State TwoLevels() {
    State state;
    AddMesh(state, "A", MeshOf({Level({Quad(0)}, kTrue), Level({Quad(0)})}));
    AddMesh(state, "B", MeshOf({Level({Quad(2)}, kTrue)}));
    AddMesh(state, "C", MeshOf({Level({Quad(4)}), Level({Quad(4)}, kTrue)}));
    return state;
}

TEST(LODSwitch, MeshlistTakesTheFlagsAtTheLODAndEveryListItsFirstSelectedRow) {
    struct Case {
        const char* what;
        ItemList list;
        int32_t lod;
        bool noFlags;  // no mesh selected at any LOD
        ListSelection rows;
        ListSelection shown;
    };
    // clang-format off
    const Case cases[] = {
        {"at the high LOD the high flags", ItemList::Mesh, 0, false,
         {{false, true, true}, 2}, {{true, true, false}, 0}},
        {"at the low LOD a mesh of one LOD is unselected", ItemList::Mesh, 1, false,
         {{true, true, false}, 0}, {{false, false, true}, 2}},
        {"no mesh selected at the LOD: no current row", ItemList::Mesh, 0, true,
         {{true, true, true}, 1}, {{false, false, false}, -1}},
        {"a row beyond the meshes is unselected", ItemList::Mesh, 0, false,
         {{false, false, false, true}, 3}, {{true, true, false, false}, 0}},
        {"rows short of the meshes take the flags they have", ItemList::Mesh, 1, false,
         {{true, true}, 1}, {{false, false}, -1}},
        {"facelist keeps its selection, the first selected row current", ItemList::Face, 1, false,
         {{false, true, true}, 0}, {{false, true, true}, 1}},
        {"facelist without a selected row: no current row", ItemList::Face, 0, false,
         {{false, false}, 1}, {{false, false}, -1}},
        {"the vertex lists the same, whatever the flags", ItemList::Corner, 0, true,
         {{false, false, true, true}, -1}, {{false, false, true, true}, 2}},
        {"an empty list", ItemList::Corner, 1, false, {{}, -1}, {{}, -1}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = TwoLevels();
        if (c.noFlags)
            for (Mesh& mesh : state.Meshes)
                for (MeshLOD& level : mesh.LODs) level.Selected = kFalse;
        const State before = state;
        ListSelection rows = c.rows;
        LODSwitchSelect(state, c.lod, c.list, rows);
        EXPECT_EQ(rows.Selected, c.shown.Selected);
        EXPECT_EQ(rows.Current, c.shown.Current);
        EXPECT_TRUE(state.Meshes == before.Meshes);
        EXPECT_EQ(state.ModelChanged, before.ModelChanged);
    }
}

// The panels the switch refreshes are those of the rows it makes current:
// the first mesh selected at the LOD, and the first selected face of those
// meshes' faces at it; none where no row is.
TEST(LODSwitch, RefreshesThePanelsOfTheFirstSelectedMeshAndFace) {
    State state = TwoLevels();
    state.Meshes[1].LODs[0].Faces[0].Selected = kTrue;
    state.Meshes[2].LODs[1].Faces[0].Selected = kTrue;
    const auto items = [&](int32_t lod) {
        std::vector<std::pair<int32_t, int32_t>> shown;
        for (const ItemRefresh& r : LODSwitchRefreshes(state, lod)) shown.emplace_back(r.Item.Mesh, r.Item.Item);
        return shown;
    };
    using Items = std::vector<std::pair<int32_t, int32_t>>;
    EXPECT_EQ(items(0), (Items{{0, -1}, {1, 0}}));  // A's face unselected: B's is the first
    EXPECT_EQ(items(1), (Items{{2, -1}, {2, 0}}));
    state.Meshes[2].LODs[1].Faces[0].Selected = kFalse;
    EXPECT_EQ(items(1), (Items{{2, -1}}));
    state.Meshes[2].LODs[1].Selected = kFalse;
    EXPECT_TRUE(items(1).empty());
}

// The items the lists hold current after the switch, which the scene the
// switch shows is counted with: those of the panels it refreshes, and the
// first selected corner of the selected faces of the selected meshes.
TEST(LODSwitch, MakesCurrentTheFirstSelectedMeshFaceAndCorner) {
    State state = TwoLevels();
    Face& a = state.Meshes[0].LODs[0].Faces[0];
    Face& b = state.Meshes[1].LODs[0].Faces[0];
    b.Selected = kTrue;
    b.Vertices[2].Selected = kTrue;
    b.Vertices[3].Selected = kTrue;
    a.Vertices[1].Selected = kTrue;  // a corner of a face not selected
    const auto items = [&](int32_t lod) {
        const CurrentGeometry c = LODSwitchCurrent(state, lod);
        return std::vector<int32_t>{c.Mesh.Mesh,   c.Face.Mesh,   c.Face.Item,
                                    c.Corner.Mesh, c.Corner.Item, c.Corner.Corner};
    };
    using Items = std::vector<int32_t>;
    EXPECT_EQ(items(0), (Items{0, 1, 0, 1, 0, 2}));
    a.Selected = kTrue;
    EXPECT_EQ(items(0), (Items{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(items(1), (Items{2, -1, -1, -1, -1, -1}));
    state.Meshes[2].LODs[1].Selected = kFalse;
    EXPECT_EQ(items(1), (Items{-1, -1, -1, -1, -1, -1}));
}

}  // namespace
}  // namespace mirvak
