// A value that is not a finite number: save names the mesh and the value,
// the first one in the order of the file.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "model/finite_values.h"
#include "project/project_file.h"
#include "project_test_util.h"

namespace mirvak {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The sample model with a second LOD of two faces, two hardpoints and a
// second mesh.
State NonFiniteSample() {
    State state;
    project_test::FillSampleModel(state);
    Mesh& mesh = state.Meshes[0];
    MeshLOD low = mesh.LODs[0];
    low.Faces.push_back(low.Faces[0]);
    mesh.LODs.push_back(low);
    mesh.Hardpoints.resize(2);
    state.Meshes.push_back(mesh);
    state.MeshNames.push_back(std::string(70, 'w'));
    return state;
}

TEST(NonFiniteValues, SaveNamesTheMeshAndTheFirstValue) {
    const struct {
        std::function<void(State&)> spoil;
        const char* value;
    } cases[] = {
        {[](State& s) { s.Meshes[0].HitzoneSpan.Z = kInf; }, "its hitzone span"},
        {[](State& s) { s.Meshes[0].HitzoneMax.X = -kInf; }, "its hitzone maximum"},
        {[](State& s) { s.Meshes[0].Pivot.Y = kNaN; }, "its pivot"},
        {[](State& s) { s.Meshes[0].ScaleAxis.X = kNaN; }, "its scale axis"},
        {[](State& s) { s.Meshes[0].LODs[1].LODDistance = -kInf; }, "the distance of LOD 2"},
        {[](State& s) { s.Meshes[0].LODs[0].Faces[0].Vertices[2].Position.Z = kNaN; },
         "the position of vertex 3 of face 1 of LOD 1"},
        // Corner 3 of a triangle takes no part in the face, but the file holds it.
        {[](State& s) { s.Meshes[0].LODs[0].Faces[0].Vertices[3].V = kInf; },
         "the U and V of vertex 4 of face 1 of LOD 1"},
        {[](State& s) { s.Meshes[0].LODs[0].Faces[0].Vertices[1].Normal.X = kInf; },
         "the normal of vertex 2 of face 1 of LOD 1"},
        {[](State& s) { s.Meshes[0].LODs[1].Faces[1].Normal.Z = -kInf; }, "the normal of face 2 of LOD 2"},
        {[](State& s) { s.Meshes[0].LODs[1].Faces[1].SoftwareVector2.Y = kNaN; },
         "software vector 2 of face 2 of LOD 2"},
        {[](State& s) { s.Meshes[0].Hardpoints[1].Position.X = kNaN; }, "the position of hardpoint 2"},
        {[](State& s) { s.Meshes[0].EngineGlows[0].Length = kInf; }, "the size of engine glow 1"},
        {[](State& s) { s.Meshes[0].EngineGlows[0].Direction1.Z = kNaN; }, "the direction of engine glow 1"},
        // The first in the file's order: the mesh's own values, its LODs and
        // faces, hardpoints, engine glows; mesh 1 before mesh 2.
        {[](State& s) {
             s.Meshes[0].EngineGlows[0].Position.X = kNaN;
             s.Meshes[0].Hardpoints[0].Position.X = kNaN;
             s.Meshes[0].LODs[1].Faces[0].SoftwareVector1.X = kNaN;
             s.Meshes[1].Pivot.X = kNaN;
         },
         "software vector 1 of face 1 of LOD 2"},
        {[](State& s) {
             s.Meshes[0].LODs[0].Faces[0].Normal.X = kInf;
             s.Meshes[0].LODs[0].Faces[0].Vertices[3].Normal.X = kInf;
         },
         "the normal of vertex 4 of face 1 of LOD 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        State state = NonFiniteSample();
        c.spoil(state);
        std::string text = "left over";
        EXPECT_EQ(FormatProjectFile(state, text), std::string("Mesh 1 (\"MESH 1\") holds a value that is not a finite "
                                                              "number in ") +
                                                      c.value + ", which a project file cannot store.");
        EXPECT_EQ(text, "");
    }

    // A long mesh name is shortened as in every message.
    State state = NonFiniteSample();
    state.Meshes[1].LODs[0].Faces[0].Vertices[0].U = kNaN;
    std::string text;
    EXPECT_EQ(FormatProjectFile(state, text),
              "Mesh 2 (\"" + std::string(60, 'w') +
                  "...\") holds a value that is not a finite number in the U and V of vertex 1 of face 1 of LOD 1, "
                  "which a project file cannot store.");

    // Every value finite: nothing to say.
    State fine = NonFiniteSample();
    fine.Meshes[0].Pivot.X = std::numeric_limits<float>::max();
    fine.Meshes[0].Pivot.Y = -std::numeric_limits<float>::denorm_min();
    EXPECT_FALSE(FindNonFiniteValue(fine).Found());
    EXPECT_EQ(NonFiniteValueMessage(fine, "an OPT file"), "");
    EXPECT_EQ(FormatProjectFile(fine, text), "");
    EXPECT_NE(text, "");
}

}  // namespace
}  // namespace mirvak
