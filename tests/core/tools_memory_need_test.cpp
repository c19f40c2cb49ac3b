// The model tools that take memory in proportion to the model count their
// need first: the count against the heap each takes at its peak, and the
// refusal when the need is more than the process can get.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "model/bounds.h"
#include "model/staged_model.h"
#include "model_generator.h"
#include "support/allocation_failure.h"
#include "tools/calculators.h"
#include "tools/quad_triangle.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

// The generated model (20,000 faces over 10 meshes and two LODs), bounded.
State GeneratedTools() {
    State state;
    GenerateProject(state, {.meshCount = 10, .faceCount = 20000});
    UpdateModelBounds(state);
    return state;
}

// Every face a quad whose texture names are longer than a string holds in
// itself, as an OPT import names them.
State LongNamedQuads() {
    State state = GeneratedTools();
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces) {
                if (face.IsTriangle()) face.Vertices[3].Position.Y += 1.0f;
                for (size_t s = 0; s < 4; ++s) face.TextureNames[s] = "MYSHIP_TEX0000" + std::to_string(s) + ".BMP";
            }
    return state;
}

// Those quads split: every pair joins again.
State SplitPairs() {
    State state = LongNamedQuads();
    SplitQuads(state);
    return state;
}

// One mesh of one LOD holding every face: the lists are blocks of their own.
State OneLargeLOD() {
    State state = GeneratedTools();
    Mesh& first = state.Meshes[0];
    first.LODs.resize(1);
    for (size_t m = 1; m < state.Meshes.size(); ++m)
        for (MeshLOD& lod : state.Meshes[m].LODs)
            first.LODs[0].Faces.insert(first.LODs[0].Faces.end(), lod.Faces.begin(), lod.Faces.end());
    state.Meshes.resize(1);
    state.MeshNames.resize(1);
    return state;
}

struct NeedCase {
    const char* tool;
    const char* model;
    std::function<State()> make;
    std::function<uint64_t(const State&)> need;
    std::function<void(State&)> run;
};

const auto kQuad2Tri = [](State& s) { SplitQuads(s); };
const auto kQuad2TriNeed = [](const State& s) { return SplitQuadsBytes(s); };
const auto kTri2Quad = [](State& s) { MergeTrianglePairs(s); };
const auto kTri2QuadNeed = [](const State& s) { return MergeTrianglePairsBytes(s); };
const auto kVertexNormals = [](State& s) { CalculateVertexNormals(s, 0, nullptr); };
const auto kVertexNormalsNeed = [](const State& s) { return VertexNormalsBytes(s, 0); };

// What each tool counts is at least the heap it takes beside the model at
// its peak (measured by the test program's allocator: every block with the
// allocator's share), and at most half as much again.
TEST(ToolMemoryNeed, TheCountCoversThePeakWithinHalfAgain) {
    const ScopedAvailableMemory unknown(std::nullopt);  // nothing refused
    const NeedCase cases[] = {
        {"Quad2Tri", "generated", GeneratedTools, kQuad2TriNeed, kQuad2Tri},
        {"Quad2Tri", "long-named quads", LongNamedQuads, kQuad2TriNeed, kQuad2Tri},
        {"Quad2Tri", "one large LOD", OneLargeLOD, kQuad2TriNeed, kQuad2Tri},
        {"Tri2Quad", "generated", GeneratedTools, kTri2QuadNeed, kTri2Quad},
        {"Tri2Quad", "split pairs", SplitPairs, kTri2QuadNeed, kTri2Quad},
        {"Tri2Quad", "one large LOD", OneLargeLOD, kTri2QuadNeed, kTri2Quad},
        {"Vertex Normals", "generated", GeneratedTools, kVertexNormalsNeed, kVertexNormals},
        {"Vertex Normals", "one large LOD", OneLargeLOD, kVertexNormalsNeed, kVertexNormals},
    };
    for (const NeedCase& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " on " + c.model);
        State state = c.make();
        const State before = state;
        uint64_t need = c.need(state);
        testalloc::ResetPeak();
        c.run(state);
        const uint64_t peak = testalloc::PeakBytes();
        // What the view takes to draw anew the meshes a tool changed is
        // counted too, but taken by no core work: left out here (for the
        // vertex normals, which change no face the view draws, there is
        // none).
        if (std::string(c.tool) != "Vertex Normals") {
            const auto largest = [](const Mesh& mesh) {
                size_t faces = 0;
                for (const MeshLOD& lod : mesh.LODs) faces = std::max(faces, lod.Faces.size());
                return static_cast<int64_t>(faces);
            };
            RedrawCounts redrawn;
            for (size_t m = 0; m < state.Meshes.size(); ++m)
                if (!(state.Meshes[m] == before.Meshes[m]))
                    CountRedrawnMesh(redrawn, before, before.Meshes[m],
                                     largest(state.Meshes[m]) - largest(before.Meshes[m]));
            ASSERT_GT(need, RedrawBytes(redrawn));
            need -= RedrawBytes(redrawn);
        }
        EXPECT_GT(peak, uint64_t{50000});  // measured
        EXPECT_GE(need, peak);
        EXPECT_LE(need, peak + peak / 2);
    }
}

// An import counts the vertex normals it ends with by the faces it will
// have, before they exist (VertexNormalsBytesPerFace): on a model of one LOD
// that is what the tool counts of the same faces, but the allocator's
// headers and rounding of its blocks.
TEST(ToolMemoryNeed, AnImportCountsTheVertexNormalsAsTheToolDoes) {
    const State state = OneLargeLOD();
    const uint64_t faces = state.Meshes[0].LODs[0].Faces.size();
    const uint64_t perFace = faces * static_cast<uint64_t>(VertexNormalsBytesPerFace());
    const uint64_t tool = VertexNormalsBytes(state, 0);
    EXPECT_LE(perFace, tool);
    EXPECT_GE(perFace, tool - tool / 100);
}

// With less memory than its count, a tool changes nothing and says why, in
// megabytes; with just enough, it runs.
TEST(ToolMemoryNeed, ATooSmallRoomIsRefusedBeforeAnythingChanges) {
    constexpr uint64_t kMB = uint64_t{1} << 20;
    struct RefusalCase {
        const char* tool;
        std::function<State()> make;
        std::function<uint64_t(const State&)> need;
        std::function<ToolResult(State&)> run;
    };
    const RefusalCase cases[] = {
        {"Quad2Tri", LongNamedQuads, kQuad2TriNeed, [](State& s) { return SplitQuads(s); }},
        {"Tri2Quad", SplitPairs, kTri2QuadNeed, [](State& s) { return MergeTrianglePairs(s); }},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.tool);
        const State model = c.make();
        const uint64_t need = c.need(State(model));  // what a copy of it, each run's model, needs
        ASSERT_GT(need, uint64_t{100000});
        {
            State state = model;
            const ScopedAvailableMemory room(need - 1);
            const ToolResult result = c.run(state);
            EXPECT_FALSE(result.Changed);
            EXPECT_EQ(result.Refusal, "Nothing was changed. It needs about " + std::to_string((need + kMB - 1) / kMB) +
                                          " MB of memory, and " + std::to_string((need - 1) / kMB) +
                                          " MB are available.");
            EXPECT_TRUE(state.Meshes == model.Meshes);
            EXPECT_EQ(state.FacePickCounter, model.FacePickCounter);
        }
        State state = model;
        const ScopedAvailableMemory room(need);
        const ToolResult result = c.run(state);
        EXPECT_TRUE(result.Changed);
        EXPECT_EQ(result.Refusal, "");
        EXPECT_FALSE(state.Meshes == model.Meshes);
    }
    // The vertex normals count for the Calculate menu, which refuses them.
    const State model = GeneratedTools();
    // From any mesh on they search the whole model's corners.
    EXPECT_EQ(VertexNormalsBytes(model, 0), VertexNormalsBytes(model, 9));
    EXPECT_EQ(VertexNormalsBytes(model, 10), 0u);
    const ScopedAvailableMemory room(VertexNormalsBytes(model, 0) - 1);
    EXPECT_NE(ToolMemoryRefusal(VertexNormalsBytes(model, 0)), "");
    EXPECT_EQ(ToolMemoryRefusal(VertexNormalsBytes(model, 0) - 1), "");
}

}  // namespace
}  // namespace mirvak
