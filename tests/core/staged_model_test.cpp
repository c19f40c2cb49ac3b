#include <gtest/gtest.h>

#include "model/staged_model.h"

namespace mirvak {
namespace {

Mesh MeshNamed(int32_t lodName) {
    Mesh mesh;
    mesh.LODs.resize(1);
    mesh.LODs[0].PickName = lodName;
    return mesh;
}

Texture TextureNamed(const std::string& name) {
    Texture texture;
    texture.FileName = name;
    return texture;
}

// What every import appends: behind the model's own records, names with
// their meshes, the staged selection names (numbered from the counters'
// reset values) numbered on from the model's counters, the staged model
// left empty.
TEST(StagedModel, AppendsBehindTheModelsOwnRecords) {
    State state;
    state.Meshes = {MeshNamed(1001)};
    state.MeshNames = {"own"};
    state.Textures = {TextureNamed("own.bmp")};
    state.ResetPickCounters();
    state.LODPickCounter = 1001;
    state.FacePickCounter = 2007;
    state.VertexPickCounter = 20028;

    StagedModel staged;
    staged.Meshes = {MeshNamed(1001), MeshNamed(1002)};
    Face& face = staged.Meshes[1].LODs[0].Faces.emplace_back();
    face.PickName = 2001;
    for (int32_t k = 0; k < 4; ++k) face.Vertices[static_cast<size_t>(k)].PickName = 20001 + k;
    staged.MeshNames = {"a"};  // one name short: the mesh still gets its row
    staged.Textures = {TextureNamed("a.bmp"), TextureNamed("b.bmp")};
    staged.Counters = {1002, 2001, 20004};

    const AppendedRange range = AppendStagedModel(state, std::move(staged));
    EXPECT_EQ(range.FirstMesh, 1);
    EXPECT_EQ(range.MeshCount, 2);
    EXPECT_EQ(range.FirstTexture, 1);
    EXPECT_EQ(range.TextureCount, 2);
    ASSERT_EQ(state.MeshCount(), 3);
    EXPECT_EQ(state.Meshes[0].LODs[0].PickName, 1001);
    EXPECT_EQ(state.Meshes[1].LODs[0].PickName, 1002);
    EXPECT_EQ(state.Meshes[2].LODs[0].PickName, 1003);
    const Face& appended = state.Meshes[2].LODs[0].Faces.at(0);
    EXPECT_EQ(appended.PickName, 2008);
    for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(appended.Vertices[static_cast<size_t>(k)].PickName, 20029 + k);
    EXPECT_EQ(state.MeshNames, (std::vector<std::string>{"own", "a", ""}));
    ASSERT_EQ(state.TextureCount(), 3);
    EXPECT_EQ(state.Textures[2].FileName, "b.bmp");
    EXPECT_EQ(PickCounters::Of(state), (PickCounters{1003, 2008, 20032}));
    EXPECT_TRUE(staged.Meshes.empty());
    EXPECT_TRUE(staged.Textures.empty());

    // Nothing staged: only the counters move, by the names the reader took.
    StagedModel none;
    none.Counters = {1001, 2002, 20003};
    const AppendedRange empty = AppendStagedModel(state, std::move(none));
    EXPECT_EQ(empty.MeshCount, 0);
    EXPECT_EQ(empty.FirstMesh, 3);
    EXPECT_EQ(state.MeshCount(), 3);
    EXPECT_EQ(PickCounters::Of(state), (PickCounters{1004, 2010, 20035}));
}

// Open: the staged records in place of the model's own, the counters taken
// over; the folders, modes and view values are the command's.
TEST(StagedModel, ReplacesTheModelsOwnRecords) {
    State state;
    state.Meshes = {MeshNamed(1001), MeshNamed(1002)};
    state.MeshNames = {"own", "own 2"};
    state.Textures = {TextureNamed("own.bmp")};
    state.ProjectFolder = "/ships/old";
    state.ViewHalfExtent = 7;

    StagedModel staged;
    staged.Meshes = {MeshNamed(1001)};
    staged.MeshNames = {"read"};
    staged.Counters = {1001, 2001, 20004};
    ReplaceByStagedModel(state, std::move(staged));
    ASSERT_EQ(state.MeshCount(), 1);
    EXPECT_EQ(state.MeshNames, std::vector<std::string>{"read"});
    EXPECT_TRUE(state.Textures.empty());
    EXPECT_EQ(PickCounters::Of(state), (PickCounters{1001, 2001, 20004}));
    EXPECT_EQ(state.ProjectFolder, "/ships/old");
    EXPECT_EQ(state.ViewHalfExtent, 7);
    EXPECT_TRUE(staged.Meshes.empty());
    EXPECT_TRUE(staged.MeshNames.empty());
}

// New: nothing of the model stays, the counters start again.
TEST(StagedModel, ClearedModelHasNothingLeft) {
    State state;
    state.Meshes = {MeshNamed(1001)};
    state.MeshNames = {"own"};
    state.Textures = {TextureNamed("own.bmp")};
    state.LODPickCounter = 1001;
    state.ModelCenter = {1, 2, 3};
    state.ModelBoundsMin = {-1, -1, -1};
    state.ModelBoundsMax = {4, 5, 6};
    state.ModelSize = {5, 6, 7};
    ClearModel(state);
    EXPECT_TRUE(state.Meshes.empty());
    EXPECT_TRUE(state.MeshNames.empty());
    EXPECT_TRUE(state.Textures.empty());
    EXPECT_EQ(PickCounters::Of(state), PickCounters{});
    for (const Vector3& v : {state.ModelCenter, state.ModelBoundsMin, state.ModelBoundsMax, state.ModelSize})
        EXPECT_EQ(v, Vector3{});
}

}  // namespace
}  // namespace mirvak
