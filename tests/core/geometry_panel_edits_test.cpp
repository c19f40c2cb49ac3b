/*
 * Tests the geometry panel's edits on a State built with the fixture's AddMesh, MeshOf and Level:
 * renaming a mesh by its row, setting the LOD distance and visibility, and flipping face normals.
 * Each test builds a fresh State, calls one edit and checks both the records it should change and
 * those it must leave alone. For distance and flipping, a mesh counts as selected at a LOD when
 * that MeshLOD's Selected flag is kTrue; visibility goes by row numbers instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/mesh_settings.h"
#include "geometry/panel_edits.h"
#include "geometry_fixture.h"

namespace mirvak {
namespace {

using namespace geometry_test;

// An answer is taken as typed, even a lone space or a name another mesh already has. An empty
// answer is refused without a message, and a line break (\n or \r) is refused with one. A row
// outside the two meshes (-1, or 2) is refused without a message. Mesh 0 keeps "A" in every case.
TEST(MeshRename, TheAnswerIsTakenAsTypedUnlessEmptyOrSpreadOverLines) {
    struct Case {
        const char* answer;
        int row;
        bool renamed;
        bool message;
        const char* nameAfter;
    };
    const Case cases[] = {
        {"Wing", 1, true, false, "Wing"},
        {" ", 1, true, false, " "},
        {"A", 1, true, false, "A"},  // a name another mesh has
        {"", 1, false, false, "B"},
        {"two\nlines", 1, false, true, "B"},
        {"carriage\rreturn", 1, false, true, "B"},
        {"Wing", -1, false, false, "B"},
        {"Wing", 2, false, false, "B"},
    };
    for (const Case& c : cases) {
        State state;
        AddMesh(state, "A", MeshOf({Level({Quad(0)})}));
        AddMesh(state, "B", MeshOf({Level({Quad(0)})}));
        // Each case starts from a new two-mesh State, so one rename cannot leak into the next.
        const RenameOutcome outcome = RenameMesh(state, c.row, c.answer);
        EXPECT_EQ(outcome.Renamed, c.renamed) << c.answer;
        EXPECT_EQ(!outcome.Message.empty(), c.message) << c.answer;
        EXPECT_EQ(state.MeshNames[1], c.nameAfter) << c.answer;
        EXPECT_EQ(state.MeshNames[0], "A");
    }
}

// Entries the setter must not reach are expected to stay at 1000, the distance the fixture's
// levels start with.
TEST(MeshPanel, LODDistanceAndVisibilityReachTheSelectedMeshesOnly) {
    State state;
    AddMesh(state, "two LODs", MeshOf({Level({Quad(0)}, kTrue), Level({Quad(0)}, kTrue)}));
    AddMesh(state, "high only", MeshOf({Level({Quad(0)}, kTrue)}));
    AddMesh(state, "not selected", MeshOf({Level({Quad(0)}), Level({Quad(0)})}));

    // True because mesh 0's low LOD is selected, even though "high only" has no LOD 1.
    EXPECT_TRUE(AnyMeshSelectedAt(state, 1));
    SetSelectedLODDistance(state, 1, 500);
    EXPECT_EQ(state.Meshes[0].LODs[1].LODDistance, 500);
    EXPECT_EQ(state.Meshes[0].LODs[0].LODDistance, 1000);
    EXPECT_EQ(state.Meshes[2].LODs[1].LODDistance, 1000);
    // A negative distance is stored exactly as given.
    SetSelectedLODDistance(state, 0, -3);
    EXPECT_EQ(state.Meshes[1].LODs[0].LODDistance, -3);

    // Visibility follows the rows, not the flags.
    SetMeshesVisible(state, {1, 2}, 0);
    // Row 2 is hidden even though none of its LODs is selected, while row 0, which is selected at
    // both LODs, stays visible.
    EXPECT_EQ(state.Meshes[0].Visible, 1);
    EXPECT_EQ(state.Meshes[1].Visible, 0);
    EXPECT_EQ(state.Meshes[2].Visible, 0);
}

// The return value is the number of faces flipped. Only selected faces in a LOD that is itself
// selected are flipped, and only the normal changes, not the vertices.
TEST(FaceFlip, NegatesTheSelectedFacesNormalsOnly) {
    State state;
    Face face = Quad(0);
    face.Normal = {0.6f, 0, -0.8f};
    face.Selected = kTrue;
    Face other = face;
    other.Selected = kFalse;
    // Mesh A's low LOD holds a selected copy of the face, but the level is not selected, so it
    // must stay unflipped.
    AddMesh(state, "A", MeshOf({Level({face, other}, kTrue), Level({face})}));
    AddMesh(state, "B", MeshOf({Level({face})}));  // not selected

    EXPECT_EQ(FlipSelectedNormals(state, 0), 1);
    const Face& flipped = FaceOf(state, 0, 0, 0);
    EXPECT_EQ(flipped.Normal, (Vector3{-0.6f, 0, 0.8f}));
    EXPECT_EQ(flipped.Vertices, face.Vertices);
    EXPECT_EQ(FaceOf(state, 0, 0, 1).Normal, face.Normal);
    EXPECT_EQ(FaceOf(state, 0, 1, 0).Normal, face.Normal);
    EXPECT_EQ(FaceOf(state, 1, 0, 0).Normal, face.Normal);

    // Flipping again negates back, so the face compares equal to the original.
    EXPECT_EQ(FlipSelectedNormals(state, 0), 1);
    EXPECT_EQ(FaceOf(state, 0, 0, 0), face);
    EXPECT_EQ(FlipSelectedNormals(state, 1), 0);  // the low LOD is not selected
}

}  // namespace
}  // namespace mirvak
