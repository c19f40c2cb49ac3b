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
// their meshes, the counters taken over, the staged model left empty.
TEST(StagedModel, AppendsBehindTheModelsOwnRecords) {
    State state;
    state.Meshes = {MeshNamed(1001)};
    state.MeshNames = {"own"};
    state.Textures = {TextureNamed("own.bmp")};
    state.ResetPickCounters();

    StagedModel staged;
    staged.Meshes = {MeshNamed(1002), MeshNamed(1003)};
    staged.MeshNames = {"a"};  // one name short: the mesh still gets its row
    staged.Textures = {TextureNamed("a.bmp"), TextureNamed("b.bmp")};
    staged.Counters = {1003, 2010, 20040};

    const AppendedRange range = AppendStagedModel(state, std::move(staged));
    EXPECT_EQ(range.FirstMesh, 1);
    EXPECT_EQ(range.MeshCount, 2);
    EXPECT_EQ(range.FirstTexture, 1);
    EXPECT_EQ(range.TextureCount, 2);
    ASSERT_EQ(state.MeshCount(), 3);
    EXPECT_EQ(state.Meshes[2].LODs[0].PickName, 1003);
    EXPECT_EQ(state.MeshNames, (std::vector<std::string>{"own", "a", ""}));
    ASSERT_EQ(state.TextureCount(), 3);
    EXPECT_EQ(state.Textures[2].FileName, "b.bmp");
    EXPECT_EQ(PickCounters::Of(state), (PickCounters{1003, 2010, 20040}));
    EXPECT_TRUE(staged.Meshes.empty());
    EXPECT_TRUE(staged.Textures.empty());

    // Nothing staged: only the counters move.
    StagedModel none;
    none.Counters = {1004, 2011, 20041};
    const AppendedRange empty = AppendStagedModel(state, std::move(none));
    EXPECT_EQ(empty.MeshCount, 0);
    EXPECT_EQ(empty.FirstMesh, 3);
    EXPECT_EQ(state.MeshCount(), 3);
    EXPECT_EQ(state.LODPickCounter, 1004);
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
