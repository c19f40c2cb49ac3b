#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/removal.h"
#include "geometry/texture_release.h"
#include "geometry_fixture.h"
#include "texture/texture_list_rows.h"

namespace mirvak {
namespace {

using namespace geometry_test;
using Names = std::vector<std::string>;
using Indices = std::vector<int32_t>;

// A face naming one texture per slot (slots left out stay "BLANK").
Face Named(std::vector<std::string> slots, bool selected = false) {
    Face face = Quad(0);
    for (size_t s = 0; s < slots.size(); ++s) face.TextureNames[s] = slots[s];
    face.Selected = selected ? kTrue : kFalse;
    return face;
}

// Which textures a mesh delete removes. Meshes: "gone" (selected at the
// level of the case) and "kept" (not selected), each with two LODs.
TEST(MeshDelete, ReleasesExactlyTheTexturesNoRemainingSlotNames) {
    struct Case {
        const char* what;
        int lod;
        std::vector<Face> goneHigh, goneLow, keptHigh;
        Names textures;
        Names texturesAfter;
        Indices removed;
    };
    // clang-format off
    const Case cases[] = {
        {"named by the deleted mesh's two LODs only", 0, {Named({"a"})}, {Named({"a"})}, {Named({"b"})}, {"a", "b"},
          {"b"}, {0}},
        {"named by the deleted mesh and a surviving one", 0, {Named({"a"})}, {Named({"b"})}, {Named({"a"})},
          {"a", "b"}, {"a"}, {1}},
        {"named only by the low LOD of a mesh deleted at high", 0, {Named({"c"})}, {Named({"b"})}, {Named({"c"})},
          {"a", "b", "c"}, {"a", "c"}, {1}},
        {"at low, named by the low LOD and the mesh's own high LOD", 1, {Named({"a"})}, {Named({"a", "b"})},
          {Named({})}, {"a", "b"}, {"a"}, {1}},
        {"one face naming a texture in two slots", 0, {Named({"a", "a", "b"})}, {}, {Named({})}, {"x", "a", "b"},
          {"x"}, {1, 2}},
        {"a slot naming a file without a texture; a texture nothing names", 0, {Named({"nofile"})}, {}, {Named({})},
          {"unused"}, {"unused"}, {}},
        {"two textures with one name: only the first goes", 0, {Named({"a"})}, {}, {Named({})}, {"a", "z", "a"},
          {"z", "a"}, {0}},
        {"BLANK slots never match a texture", 0, {Named({})}, {}, {Named({})}, {"q"}, {"q"}, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state;
        std::vector<MeshLOD> gone{Level(c.goneHigh, c.lod == 0 ? kTrue : kFalse)};
        if (!c.goneLow.empty()) gone.push_back(Level(c.goneLow, c.lod == 1 ? kTrue : kFalse));
        AddMesh(state, "kept before", MeshOf({Level(c.keptHigh)}));
        AddMesh(state, "gone", MeshOf(gone));
        AddMesh(state, "kept after", MeshOf({Level({Named({})})}));
        AddTextures(state, c.textures);

        const RemovalOutcome outcome = DeleteSelectedMeshes(state, c.lod);
        EXPECT_TRUE(outcome.Changed) << c.what;
        EXPECT_EQ(TextureNames(state), c.texturesAfter) << c.what;
        EXPECT_EQ(outcome.RemovedTextures, c.removed) << c.what;
        if (c.lod == 0) {
            EXPECT_EQ(state.MeshNames, (Names{"kept before", "kept after"})) << c.what;
            EXPECT_EQ(outcome.RemovedMeshes, Indices{1}) << c.what;
        } else {
            EXPECT_EQ(state.Meshes[1].LODCount(), 1) << c.what;
            EXPECT_EQ(state.MeshCount(), 3) << c.what;
            EXPECT_TRUE(outcome.RemovedMeshes.empty()) << c.what;
        }
    }
}

TEST(MeshDelete, RemovesTheSelectedMeshesInOrderOrNothingWithoutASelection) {
    State state;
    for (const char* name : {"A", "B", "C", "D"}) AddMesh(state, name, MeshOf({Level({Quad(0)}), Level({Quad(1)})}));
    state.Meshes[1].LODs[0].Selected = kTrue;
    state.Meshes[2].LODs[0].Selected = kTrue;
    state.Meshes[3].LODs[1].Selected = kTrue;  // selected at low only: stays at high
    const Mesh a = state.Meshes[0], d = state.Meshes[3];
    const RemovalOutcome high = DeleteSelectedMeshes(state, 0);
    EXPECT_EQ(state.MeshNames, (Names{"A", "D"}));
    EXPECT_EQ(state.Meshes, (std::vector<Mesh>{a, d}));
    EXPECT_EQ(high.RemovedMeshes, (Indices{1, 2}));

    // At low only the selected low LOD goes; a mesh selected at high keeps
    // its low LOD.
    state.Meshes[0].LODs[0].Selected = kTrue;
    const RemovalOutcome low = DeleteSelectedMeshes(state, 1);
    EXPECT_TRUE(low.Changed);
    EXPECT_EQ(state.Meshes[0].LODCount(), 2);
    EXPECT_EQ(state.Meshes[1].LODCount(), 1);
    EXPECT_EQ(state.Meshes[1].LODs[0], d.LODs[0]);

    // Nothing selected at the level: nothing goes, nothing changed.
    for (int lod : {0, 1}) {
        state.Meshes[0].LODs[0].Selected = kFalse;
        const State unselected = state;
        const RemovalOutcome none = DeleteSelectedMeshes(state, lod);
        EXPECT_FALSE(none.Changed);
        EXPECT_EQ(state.Meshes, unselected.Meshes);
    }
}

TEST(FaceDelete, TakesTheSelectedFacesOutInOrderAndCleansUp) {
    State state;
    Face f0 = Named({"a"}, true), f1 = Named({"b"}), f2 = Named({"a"}, true), f3 = Named({"c"});
    f1.Vertices[0].Position.X = 1;
    f3.Vertices[0].Position.X = 3;
    // 0: two of four high faces selected; its low LOD keeps its faces.
    AddMesh(state, "partly", MeshOf({Level({f0, f1, f2, f3}, kTrue), Level({Named({"d"})})}));
    // 1: every low face selected: the low LOD goes, the mesh stays.
    AddMesh(state, "low emptied", MeshOf({Level({Named({"b"})}, kTrue), Level({Named({"e"}, true)}, kTrue)}));
    // 2: every high face selected: the mesh goes with its low LOD, whose
    // texture "f" stays.
    AddMesh(state, "high emptied", MeshOf({Level({Named({"c"}, true)}, kTrue), Level({Named({"f"})})}));
    // 3: selected faces of a mesh not selected stay.
    AddMesh(state, "unselected", MeshOf({Level({Named({"g"}, true)})}));
    // 4: an empty low LOD from before goes on its own.
    AddMesh(state, "empty low", MeshOf({Level({Named({})}), Level({})}));
    AddTextures(state, {"a", "b", "c", "d", "e", "f", "g"});

    RemovalOutcome high = DeleteSelectedFaces(state, 0);
    EXPECT_TRUE(high.Changed);
    EXPECT_EQ(state.MeshNames, (Names{"partly", "low emptied", "unselected", "empty low"}));
    EXPECT_EQ(high.RemovedMeshes, Indices{2});
    const auto& left = state.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Vertices[0].Position.X, 1);
    EXPECT_EQ(left[1].Vertices[0].Position.X, 3);
    EXPECT_EQ(state.Meshes[1].LODCount(), 2);
    EXPECT_EQ(state.Meshes[3].LODCount(), 1);
    // "a" lost both uses; "c" its use in mesh 0 but mesh 2's went with the
    // mesh through the clean-up, which releases nothing.
    EXPECT_EQ(TextureNames(state), (Names{"b", "c", "d", "e", "f", "g"}));
    EXPECT_EQ(high.RemovedTextures, Indices{0});

    RemovalOutcome low = DeleteSelectedFaces(state, 1);
    EXPECT_TRUE(low.Changed);
    EXPECT_EQ(state.Meshes[1].LODCount(), 1);
    EXPECT_EQ(TextureNames(state), (Names{"b", "c", "d", "f", "g"}));
    EXPECT_EQ(low.RemovedTextures, Indices{3});
}

TEST(FaceDelete, NothingSelectedChangesNothingWorthSaving) {
    State state;
    AddMesh(state, "A", MeshOf({Level({Named({"a"})}, kTrue), Level({})}));
    AddMesh(state, "B", MeshOf({Level({Named({"a"}, true)})}));
    AddTextures(state, {"a"});
    const RemovalOutcome outcome = DeleteSelectedFaces(state, 0);
    // The empty low LOD went, which alone is no change worth saving.
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(state.Meshes[0].LODCount(), 1);
    EXPECT_EQ(state.MeshCount(), 2);
    EXPECT_EQ(TextureNames(state), Names{"a"});
}

TEST(TextureReleases, AnOverwrittenSlotGivesUpItsNameAndTheNewNameCounts) {
    // Texture "b" on three faces is replaced by "d", whose record no face
    // names yet, one face after the other, as a texture assignment plans
    // it: "b" goes with the third release. The releases change nothing;
    // the removal follows them.
    State state;
    AddMesh(state, "A", MeshOf({Level({Named({"b"}), Named({"b"}), Named({"b"})})}));
    AddTextures(state, {"a", "b", "d"});
    const State before = state;
    TextureReleases releases(state);
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(releases.Release("b"), f == 2);
        releases.AddUse("d");
    }
    EXPECT_TRUE(state.Textures == before.Textures);
    // "d" now has three uses: the third release would take its record.
    EXPECT_FALSE(releases.Release("d"));
    EXPECT_FALSE(releases.Release("d"));
    EXPECT_TRUE(releases.Release("d"));
    EXPECT_FALSE(releases.Release("d"));
    const Indices removed = releases.TakeRemovedTextures();
    EXPECT_EQ(removed, (Indices{1, 2}));
    EXPECT_TRUE(releases.TakeRemovedTextures().empty());
    RemoveTextures(state.Textures, removed);
    EXPECT_EQ(TextureNames(state), (Names{"a"}));
}

TEST(TextureRows, LabelsFollowThePositionsAndCheckMarksFollowTheirTextures) {
    // Texture 2 of five went; the marks of textures 3 and 4 move up.
    const std::vector<bool> checked{true, false, true, false, true};
    struct Case {
        int currentBefore;
        int currentAfter;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{4, -1}, Case{-1, -1}}) {
        const TextureListFill fill = TextureListRows(4, checked, {2}, c.currentBefore);
        EXPECT_EQ(fill.Rows, (Names{"TEX00000", "TEX00001", "TEX00002", "TEX00003"}));
        EXPECT_EQ(fill.Checked, (std::vector<bool>{true, false, false, true}));
        EXPECT_EQ(fill.Current, c.currentAfter);
    }
    // Nothing removed: the rows are relabelled as they stand.
    const TextureListFill same = TextureListRows(2, {false, true}, {}, 0);
    EXPECT_EQ(same.Rows, (Names{"TEX00000", "TEX00001"}));
    EXPECT_EQ(same.Checked, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace mirvak
