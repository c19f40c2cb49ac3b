// Selection names when a counter reaches the end of its range: the names of
// that kind are numbered again, equal ones staying equal, and every command
// that names new records (Quad2Tri, Assign to Mesh's new low LOD, the
// imports) goes on naming them, each name of a kind its own.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "geometry/assign.h"
#include "geometry_fixture.h"
#include "model/pick_names.h"
#include "model/staged_model.h"
#include "opt_import_fixture.h"
#include "texture_test_util.h"
#include "tools/mesh_import.h"
#include "tools/quad_triangle.h"

namespace mirvak {
namespace {

using namespace geometry_test;
// Named here: a test file compiled before this one in a batch may name
// another Quad in this namespace.
using geometry_test::Quad;

// Every name of a kind in the model, in model order (corners 0 to 3 of
// each face).
std::vector<int32_t> NamesOfKind(const State& state, PickKind kind) {
    std::vector<int32_t> names;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs) {
            if (kind == PickKind::Mesh) names.push_back(lod.PickName);
            for (const Face& face : lod.Faces) {
                if (kind == PickKind::Face) names.push_back(face.PickName);
                if (kind == PickKind::Corner)
                    for (const FaceVertex& corner : face.Vertices) names.push_back(corner.PickName);
            }
        }
    return names;
}

// Which of the names are equal, as the index of the first of each: names
// that tell the same records apart give the same pattern.
std::vector<size_t> SharingPattern(const std::vector<int32_t>& names) {
    std::map<int32_t, size_t> first;
    std::vector<size_t> pattern;
    for (size_t i = 0; i < names.size(); ++i) pattern.push_back(first.emplace(names[i], i).first->second);
    return pattern;
}

// Every name above 0 and at most the kind's counter; pattern: the equal
// names expected (each different when empty).
void ExpectUsableNames(State& state, PickKind kind, std::vector<size_t> pattern = {}) {
    const std::vector<int32_t> names = NamesOfKind(state, kind);
    if (pattern.empty())
        for (size_t i = 0; i < names.size(); ++i) pattern.push_back(i);
    EXPECT_EQ(SharingPattern(names), pattern);
    for (int32_t name : names) {
        EXPECT_GT(name, 0);
        EXPECT_LE(name, PickCounterOf(state, kind));
    }
}

Face NamedQuad(float x, int32_t name, std::vector<int32_t> corners) {
    Face face = Quad(x);
    face.PickName = name;
    for (size_t k = 0; k < 4; ++k) face.Vertices[k].PickName = corners[k];
    return face;
}

TEST(PickNames, NumberedAgainInTheirOrderWhenTheCounterWouldPassItsEnd) {
    State state;
    AddMesh(state, "A",
            MeshOf({Level({NamedQuad(0, 9, {50, 7, 50, INT32_MAX}), NamedQuad(1, 4, {60, 61, 62, 7})})}));
    state.Meshes[0].LODs[0].PickName = 3;
    state.VertexPickCounter = INT32_MAX;
    state.FacePickCounter = INT32_MAX - 2;

    // Room enough: nothing changes.
    const State before = state;
    MakeRoomForPickNames(state, PickKind::Face, 2);
    EXPECT_TRUE(state.Meshes == before.Meshes);
    EXPECT_EQ(state.FacePickCounter, INT32_MAX - 2);

    // The corners' names from the reset value on, in the order of their
    // values, equal names equal; the faces' and the LOD's stay.
    MakeRoomForPickNames(state, PickKind::Corner, 1);
    EXPECT_EQ(NamesOfKind(state, PickKind::Corner),
              (std::vector<int32_t>{20002, 20001, 20002, 20006, 20003, 20004, 20005, 20001}));
    EXPECT_EQ(state.VertexPickCounter, 20006);
    EXPECT_EQ(NamesOfKind(state, PickKind::Face), (std::vector<int32_t>{9, 4}));
    EXPECT_EQ(state.FacePickCounter, INT32_MAX - 2);
}

// Quad2Tri, Assign to Mesh and an OBJ import with the counters at their
// end: the new records are named, each kind's names telling its records
// apart as before (the corners Quad2Tri copies share their quad's).
TEST(PickNames, CommandsNameNewRecordsWhenTheCountersAreAtTheirEnd) {
    {
        SCOPED_TRACE("Quad2Tri");
        State state;
        AddMesh(state, "A",
                MeshOf({Level({NamedQuad(0, INT32_MAX - 1, {1, 2, 3, 4}), NamedQuad(1, 8, {5, 6, 7, 8})}),
                        Level({NamedQuad(2, INT32_MAX, {9, 10, 11, 12})})}));
        state.FacePickCounter = INT32_MAX;
        state.VertexPickCounter = 12;
        ASSERT_TRUE(SplitQuads(state).Changed);
        ASSERT_EQ(state.Meshes[0].LODs[0].FaceCount(), 4);
        ExpectUsableNames(state, PickKind::Face);
        // Triangle (V0, V1, V3, V0) and its copy (V1, V2, V3, V1).
        ExpectUsableNames(state, PickKind::Corner,
                          {0, 1, 2, 0, 1, 5, 2, 1, 8, 9, 10, 8, 9, 13, 10, 9, 16, 17, 18, 16, 17, 21, 18, 17});
    }
    {
        SCOPED_TRACE("Assign to Mesh: the sources become the target's low LOD");
        State state;
        state.SelectionLevel = kMeshLevel;
        state.CurrentLOD = kHighLOD;
        AddMesh(state, "T", MeshOf({Level({Quad(0)})}));
        AddMesh(state, "S", MeshOf({Level({Quad(1)}, kTrue)}));
        state.Meshes[0].LODs[0].PickName = INT32_MAX - 1;
        state.Meshes[1].LODs[0].PickName = INT32_MAX;
        state.LODPickCounter = INT32_MAX;
        const AssignOutcome outcome = AssignToMesh(state, FillMeshChoice(state, AssignPanel::Mesh), 1);
        ASSERT_EQ(outcome.Result, AssignResult::Done);
        ASSERT_EQ(state.MeshCount(), 1);
        ASSERT_EQ(state.Meshes[0].LODCount(), 2);
        ExpectUsableNames(state, PickKind::Mesh);
    }
    {
        SCOPED_TRACE("OBJ import");
        opt_import_test::ImportProject project;
        ASSERT_EQ(WriteFileAtomically(project.root, "default.bmp", texture_test::SmallBitmap(7)), "");
        ASSERT_EQ(WriteFileAtomically(project.folder, "two.obj",
                                      std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                                  "g a\nf 1 2 3 4\ng b\nf 1 2 3\n")),
                  "");
        State& state = project.state;
        AddMesh(state, "own", MeshOf({Level({NamedQuad(0, INT32_MAX, {INT32_MAX - 3, 5, 6, INT32_MAX})})}));
        state.Meshes[0].LODs[0].PickName = INT32_MAX;
        PickCounters{INT32_MAX, INT32_MAX, INT32_MAX}.SetIn(state);
        StagedMeshImport staged;
        ASSERT_EQ(StageMeshImport(state, project.folder + "/two.obj", "two.obj", MeshFileKind::Obj, staged), "");
        AppendStagedModel(state, ToStagedModel(std::move(staged)));
        ASSERT_EQ(state.MeshCount(), 3);
        for (PickKind kind : {PickKind::Mesh, PickKind::Face, PickKind::Corner}) {
            SCOPED_TRACE(static_cast<int>(kind));
            ExpectUsableNames(state, kind);
        }
        // The model's own records before the new ones, as the counters give
        // them.
        EXPECT_LT(state.Meshes[0].LODs[0].PickName, state.Meshes[1].LODs[0].PickName);
    }
}

}  // namespace
}  // namespace mirvak
