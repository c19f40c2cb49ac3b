/*
 * Checks moving selected meshes, LODs or faces into a target chosen from the assign panel's rows.
 * FillMeshChoice turns the state, the panel and the current LOD into rows, and AssignToMesh takes
 * that fill with a row index, so a fill made before the state changed must be refused. Model
 * builds the four-mesh state every case starts from, and faces are told apart by the X of corner 0
 * through FaceXs. The checks cover which faces end up where, which meshes and textures remain,
 * hardpoints and glows carried over, the new low LOD's fields, and an unchanged model on every
 * refusal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "geometry/assign.h"
#include "geometry_fixture.h"

namespace mirvak {
namespace {

using namespace geometry_test;
using Names = std::vector<std::string>;
using Xs = std::vector<float>;

// Faces are told apart by the X of their corner 0.
Xs FaceXs(const State& state, int m, int lod) {
    Xs xs;
    const Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
    // -1 marks a missing LOD, so it differs from an existing LOD with no faces, which gives an
    // empty list.
    if (lod >= mesh.LODCount()) return {-1};  // no such LOD
    for (const Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces) xs.push_back(face.Vertices[0].Position.X);
    return xs;
}

Face Picked(Face face) {
    face.Selected = kTrue;
    return face;
}

// T, the usual target (high 0; no low LOD; one hardpoint).
// S1, selected at both LODs: high 1, 2 (2 selected), low 3 (selected,
//     texture "x", its only use); one hardpoint and one engine glow.
// S2, selected at high: high 4 (selected); one hardpoint.
// U, not selected: high 5 (texture "y").
State Model(SelectionLevelValue level = kMeshLevel, CurrentLODValue lod = kHighLOD) {
    State state;
    state.SelectionLevel = level;
    state.CurrentLOD = lod;
    // With the counter at 1010, a low LOD made during an assignment is expected to get pick name
    // 1011.
    state.LODPickCounter = 1010;
    Mesh t = MeshOf({Level({Quad(0)})});
    t.Hardpoints.push_back({1, {0, 0, 0}});
    Mesh s1 = MeshOf({Level({Quad(1, 0, 0, "y"), Picked(Quad(2))}, kTrue), Level({Picked(Quad(3, 0, 0, "x"))}, kTrue)});
    s1.Hardpoints.push_back({2, {0, 0, 0}});
    s1.EngineGlows.push_back(EngineGlow{});
    Mesh s2 = MeshOf({Level({Picked(Quad(4))}, kTrue)});
    s2.Hardpoints.push_back({3, {0, 0, 0}});
    AddMesh(state, "T", t);
    AddMesh(state, "S1", s1);
    AddMesh(state, "S2", s2);
    AddMesh(state, "U", MeshOf({Level({Quad(5, 0, 0, "y")})}));
    // Texture x is used only by S1's low face, so the one case that drops that face also drops x;
    // w and y remain in every case.
    AddTextures(state, {"w", "x", "y"});
    return state;
}

TEST(AssignFill, RowsPerMeshFollowThePanelAndTheLevel) {
    struct Case {
        AssignPanel panel;
        CurrentLODValue lod;
        Names rows;
    };
    // clang-format off
    const Case cases[] = {
        {AssignPanel::Mesh, "high", {"T: HIGH LOD", "T: LOW LOD", "S1: HIGH LOD", "S1: LOW LOD"}},
        {AssignPanel::Mesh, "low", {"T: LOW LOD", "S1: LOW LOD"}},
        {AssignPanel::Face, "high", {"T: HIGH LOD", "S1: HIGH LOD"}},
        {AssignPanel::Face, "low", {"T: LOW LOD", "S1: LOW LOD"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = Model("mesh", c.lod);
        // Trimming to T and S1 keeps the rows short: the mesh panel at high lists both LODs of
        // each mesh, while the mesh panel at low and the face panel list only the current LOD.
        state.Meshes.resize(2);
        state.MeshNames.resize(2);
        const MeshChoiceFill fill = FillMeshChoice(state, c.panel);
        EXPECT_EQ(fill.Rows, c.rows) << c.lod;
        EXPECT_EQ(fill.MeshCount, 2);
        EXPECT_EQ(fill.CurrentLOD, c.lod);
    }
}

// Fills and assigns in one step, so nothing can change the state between the two.
AssignOutcome Assign(State& state, AssignPanel panel, int32_t row) {
    return AssignToMesh(state, FillMeshChoice(state, panel), row);
}

TEST(AssignOK, EveryKindOfAssignment) {
    struct Case {
        const char* what;
        SelectionLevelValue level;
        CurrentLODValue lod;
        int row;
        Xs targetHigh, targetLow;
        Names meshesAfter;
        Xs s1High, s1Low;  // of S1 when it stays
        size_t targetHardpoints;
        Names texturesAfter;
    };
    // clang-format off
    const Case cases[] = {
        {"merge into T's high row", "mesh", "high", 0, {0, 1, 2, 4}, {3}, {"T", "U"}, {}, {}, 3, {"w", "x", "y"}},
        {"T's low row: the sources become its low LOD", "mesh", "high", 1, {0}, {1, 2, 4}, {"T", "U"}, {}, {}, 1,
          {"w", "y"}},
        {"the low level: low LODs merge", "mesh", "low", 0, {0}, {3}, {"T", "S1", "S2", "U"}, {1, 2}, {-1}, 1,
          {"w", "x", "y"}},
        {"faces at the high level", "face", "high", 0, {0, 2, 4}, {-1}, {"T", "S1", "U"}, {1}, {3}, 1,
          {"w", "x", "y"}},
        {"faces at the low level", "face", "low", 0, {0}, {3}, {"T", "S1", "S2", "U"}, {1, 2}, {-1}, 1,
          {"w", "x", "y"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        // At the face level only selected faces move: face 1 of S1 is unselected and stays, while
        // S2 loses its only face and is removed.
        State state = Model(c.level, c.lod);
        const AssignPanel panel = c.level == kMeshLevel ? AssignPanel::Mesh : AssignPanel::Face;
        const AssignOutcome outcome = Assign(state, panel, c.row);
        ASSERT_EQ(outcome.Result, AssignResult::Done) << c.what << ": " << outcome.Message;
        EXPECT_TRUE(outcome.Changed) << c.what;
        EXPECT_EQ(outcome.MeshLevel, c.level == kMeshLevel) << c.what;
        EXPECT_EQ(FaceXs(state, 0, 0), c.targetHigh) << c.what;
        EXPECT_EQ(FaceXs(state, 0, 1), c.targetLow) << c.what;
        EXPECT_EQ(state.MeshNames, c.meshesAfter) << c.what;
        EXPECT_EQ(state.Meshes[0].HardpointCount(), static_cast<int32_t>(c.targetHardpoints)) << c.what;
        EXPECT_EQ(TextureNames(state), c.texturesAfter) << c.what;
        if (!c.s1High.empty()) {
            EXPECT_EQ(FaceXs(state, 1, 0), c.s1High) << c.what;
            EXPECT_EQ(FaceXs(state, 1, 1), c.s1Low) << c.what;
        }
        if (state.Meshes[0].LODCount() == 2) {
            // T had no low LOD: it was made for the first face that came.
            const MeshLOD& low = state.Meshes[0].LODs[1];
            // The new LOD takes the name one past the counter of 1010, and the counter is left at
            // that name.
            EXPECT_EQ(low.PickName, 1011) << c.what;
            EXPECT_EQ(state.LODPickCounter, 1011) << c.what;
            EXPECT_EQ(low.Selected, kFalse) << c.what;
            EXPECT_EQ(low.LODDistance, 1000.0f) << c.what;
        }
    }
}

TEST(AssignOK, AMergeAppendsTheSourcesHardpointsAndGlowsAndMovedFacesKeepTheirFields) {
    State state = Model();
    // A copy taken before the assignment: S2's face with X 4, which lands at index 3 of T's high
    // LOD after T's 0 and S1's 1 and 2.
    const Face moved = FaceOf(state, 2, 0, 0);
    ASSERT_EQ(Assign(state, AssignPanel::Mesh, 0).Result, AssignResult::Done);
    const Mesh& t = state.Meshes[0];
    ASSERT_EQ(t.HardpointCount(), 3);
    // The sources' hardpoints follow T's own in mesh order: S1's type 2, then S2's type 3.
    EXPECT_EQ(t.Hardpoints[1].HardpointType, 2);
    EXPECT_EQ(t.Hardpoints[2].HardpointType, 3);
    EXPECT_EQ(t.EngineGlowCount(), 1);
    EXPECT_EQ(t.LODs[0].Faces[3], moved);
    EXPECT_EQ(t.LODs[0].Faces[3].Selected, kTrue);
}

TEST(AssignOK, ASelectedTargetStaysAndWithNoSourceNothingMoves) {
    // The target is selected too: it is no source of its own.
    State state = Model();
    state.Meshes[0].LODs[0].Selected = kTrue;
    // T, being selected, becomes a source of S1; its face 0 lands between S1's faces and S2's face
    // 4, so sources are taken in mesh order.
    ASSERT_EQ(Assign(state, AssignPanel::Mesh, 2).Result, AssignResult::Done);  // S1's high row
    EXPECT_EQ(state.MeshNames, (Names{"S1", "U"}));
    EXPECT_EQ(FaceXs(state, 0, 0), (Xs{1, 2, 0, 4}));

    // Only the target selected: done, nothing moved, nothing to save.
    State alone = Model();
    // Clears the high LOD flags of S1 and S2, leaving T's unselected, so no source remains for the
    // target S1.
    for (int m : {1, 2}) alone.Meshes[static_cast<size_t>(m)].LODs[0].Selected = kFalse;
    const State before = alone;
    const AssignOutcome outcome = Assign(alone, AssignPanel::Mesh, 2);
    EXPECT_EQ(outcome.Result, AssignResult::Done);
    EXPECT_FALSE(outcome.Changed);
    EXPECT_EQ(alone.Meshes, before.Meshes);

    // The clean-up still removes an empty mesh elsewhere, and says so.
    State withEmpty = alone;
    AddMesh(withEmpty, "empty", MeshOf({Level({})}));
    const AssignOutcome cleaned = Assign(withEmpty, AssignPanel::Mesh, 2);
    EXPECT_TRUE(cleaned.Changed);
    // The empty mesh added last has index 4, and the outcome reports it as removed even though no
    // face moved.
    EXPECT_EQ(cleaned.RemovedMeshes, std::vector<int32_t>{4});
}

TEST(AssignOK, ARefusedOrIgnoredOKLeavesTheModelAsItWas) {
    struct Case {
        const char* what;
        std::function<void(State&)> between;  // what happens after the fill
        AssignPanel panel;
        int row;
        AssignResult result;
    };
    // clang-format off
    const Case cases[] = {
        {"no row chosen", [](State&) {}, AssignPanel::Mesh, -1, AssignResult::NoRowChosen},
        {"the vertex level", [](State& s) { s.SelectionLevel = "vertex"; }, AssignPanel::Mesh, 0,
          AssignResult::NotThisLevel},
        {"the level changed", [](State& s) { s.SelectionLevel = "face"; }, AssignPanel::Mesh, 2,
          AssignResult::Refused},
        {"the LOD changed", [](State& s) { s.CurrentLOD = "low"; }, AssignPanel::Mesh, 3, AssignResult::Refused},
        {"a mesh went", [](State& s) { s.Meshes.pop_back(), s.MeshNames.pop_back(); }, AssignPanel::Mesh, 0,
          AssignResult::Refused},
        {"a row past the end", [](State&) {}, AssignPanel::Mesh, 8, AssignResult::Refused},
    };
    // clang-format on
    for (const Case& c : cases) {
        State state = Model();
        const MeshChoiceFill fill = FillMeshChoice(state, c.panel);
        // Runs after the fill, so the fill no longer matches the state it is given.
        c.between(state);
        const State before = state;
        const AssignOutcome outcome = AssignToMesh(state, fill, c.row);
        EXPECT_EQ(outcome.Result, c.result) << c.what;
        // Only a refusal carries a message; no row chosen and the vertex level come back silent.
        EXPECT_EQ(outcome.Message.empty(), c.result != AssignResult::Refused) << c.what;
        EXPECT_FALSE(outcome.Changed) << c.what;
        EXPECT_EQ(state.Meshes, before.Meshes) << c.what;
        EXPECT_EQ(state.Textures, before.Textures) << c.what;
    }

    // Faces into the low LOD of a target whose high LOD has no faces: the
    // clean-up would remove the target with them.
    struct Vanish {
        const char* what;
        SelectionLevelValue level;
        CurrentLODValue lod;
        int row;
    };
    for (const Vanish& v : {Vanish{"T's low row", "mesh", "high", 1}, Vanish{"the low level", "mesh", "low", 0},
                            Vanish{"faces at the low level", "face", "low", 0}}) {
        State state = Model(v.level, v.lod);
        state.Meshes[0].LODs[0].Faces.clear();
        const State before = state;
        const AssignOutcome outcome =
            Assign(state, v.level == kMeshLevel ? AssignPanel::Mesh : AssignPanel::Face, v.row);
        // The message names the target in double quotes, and neither meshes nor textures change.
        EXPECT_EQ(outcome.Result, AssignResult::Refused) << v.what;
        EXPECT_NE(outcome.Message.find("\"T\""), std::string::npos) << v.what;
        EXPECT_EQ(state.Meshes, before.Meshes) << v.what;
        EXPECT_EQ(state.Textures, before.Textures) << v.what;
    }

    // A merge fills an empty high LOD, so the target stays.
    State merge = Model();
    merge.Meshes[0].LODs[0].Faces.clear();
    ASSERT_EQ(Assign(merge, AssignPanel::Mesh, 0).Result, AssignResult::Done);
    // Only the sources' faces 1, 2 and 4 remain in the emptied high LOD, and S1 and S2 are removed
    // as in a plain merge.
    EXPECT_EQ(FaceXs(merge, 0, 0), (Xs{1, 2, 4}));
    EXPECT_EQ(merge.MeshNames, (Names{"T", "U"}));
}

}  // namespace
}  // namespace mirvak
