// OPT export and import together: the imported model against the original
// (the list of what the format loses is ExpectedImport's), XvT against XWA,
// and export -> import -> export -> import -> export as a fixed point.
#include <gtest/gtest.h>

#include "opt_import_fixture.h"
#include "project/project_file.h"

namespace mirvak {
namespace {

using namespace opt_import_test;

const char* GameName(OptGame game) { return game == OptGame::XvT ? "XvT" : "XWA"; }

// The first offset at which two files differ, or -1.
int64_t FirstDifferentByte(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<int64_t>(i);
    return a.size() == b.size() ? -1 : static_cast<int64_t>(std::min(a.size(), b.size()));
}

TEST(OptRoundTrip, ImportGivesTheOriginalApartFromWhatTheFormatLoses) {
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        SCOPED_TRACE(GameName(game));
        ImportProject source("ship");
        FillRoundTripModel(source.state);
        ExportBytes(source.state, game);
        const std::string path = OptFilePath(source.state, game);
        const std::string title = fs::path(path).filename().string();

        ImportProject target;
        const OptImportResult result = ImportAndSettle(target.state, path, title);
        ASSERT_TRUE(result.Imported) << result.Failure;
        EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
        EXPECT_EQ(target.state.ModelChanged, kUnsavedChanges);

        const std::string prefix = game == OptGame::XvT ? "ship(xvt)" : "ship(xwa)";
        const State expected = ExpectedImport(source.state, prefix, game);
        ASSERT_EQ(target.state.MeshCount(), expected.MeshCount());
        EXPECT_EQ(target.state.MeshNames, expected.MeshNames);
        for (size_t m = 0; m < expected.Meshes.size(); ++m)
            EXPECT_EQ(FirstDifference(target.state.Meshes[m], expected.Meshes[m]), "") << "mesh " << m;
        EXPECT_EQ(target.state.ModelBoundsMin, expected.ModelBoundsMin);
        EXPECT_EQ(target.state.ModelBoundsMax, expected.ModelBoundsMax);
        EXPECT_EQ(PickCounters::Of(target.state), PickCounters::Of(expected));

        // One record and one bitmap per texture a face used, in file order.
        const std::vector<int32_t> used = TexturesInFileOrder(source.state);
        ASSERT_EQ(target.state.TextureCount(), static_cast<int32_t>(used.size()));
        EXPECT_EQ(used.size(), source.state.Textures.size() - 1);  // all but unused.bmp
        for (size_t k = 0; k < used.size(); ++k) {
            const Texture& texture = target.state.Textures[k];
            EXPECT_EQ(texture.FileName, TextureBmpFileName(prefix, TextureLabel(used[k])));
            EXPECT_TRUE(texture.TransparencyEntries.empty());
            EXPECT_TRUE(texture.IlluminationEntries.empty());
            ASSERT_TRUE(texture.Picture);
            const Bitmap want = ExpectedPicture(source.state, used[k]);
            EXPECT_TRUE(SamePicture(*texture.Picture, want)) << texture.FileName;
            const BitmapResult onDisk = ReadTextureBitmap(target.folder + "/" + texture.FileName);
            ASSERT_TRUE(onDisk.bitmap) << onDisk.error;
            EXPECT_TRUE(SamePicture(*onDisk.bitmap, want)) << texture.FileName;
        }
        // Nothing but the bitmaps was written, and only into the project.
        std::map<std::string, uintmax_t> files = FileList(target.root);
        EXPECT_EQ(files.size(), used.size() + 1);
        EXPECT_EQ(files.count("proj"), 1u);
    }
}

TEST(OptRoundTrip, XvtAndXwaImportsAgreeApartFromEngineGlows) {
    ImportProject source("ship");
    FillRoundTripModel(source.state);
    ExportBytes(source.state, OptGame::XvT);
    ExportBytes(source.state, OptGame::XWA);
    ImportProject xvt("a");
    ImportProject xwa("b");
    // The same title for both, so the texture names agree too.
    ASSERT_TRUE(ImportAndSettle(xvt.state, OptFilePath(source.state, OptGame::XvT), "ship.opt").Imported);
    ASSERT_TRUE(ImportAndSettle(xwa.state, OptFilePath(source.state, OptGame::XWA), "ship.opt").Imported);

    size_t glows = 0;
    ASSERT_EQ(xvt.state.MeshCount(), xwa.state.MeshCount());
    for (size_t m = 0; m < xwa.state.Meshes.size(); ++m) {
        Mesh withoutGlows = xwa.state.Meshes[m];
        glows += withoutGlows.EngineGlows.size();
        EXPECT_EQ(withoutGlows.EngineGlows, source.state.Meshes[m].EngineGlows);
        withoutGlows.EngineGlows.clear();
        EXPECT_TRUE(xvt.state.Meshes[m].EngineGlows.empty());
        EXPECT_EQ(FirstDifference(xvt.state.Meshes[m], withoutGlows), "") << "mesh " << m;
    }
    EXPECT_GT(glows, 0u);
    ASSERT_EQ(xvt.state.TextureCount(), xwa.state.TextureCount());
    for (size_t t = 0; t < xwa.state.Textures.size(); ++t) {
        EXPECT_EQ(xvt.state.Textures[t].FileName, xwa.state.Textures[t].FileName);
        const std::string name = xwa.state.Textures[t].FileName;
        EXPECT_EQ(ReadFileBytes(xvt.folder + "/" + name), ReadFileBytes(xwa.folder + "/" + name)) << name;
    }
}

TEST(OptRoundTrip, ExportImportExportIsAFixedPoint) {
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        SCOPED_TRACE(GameName(game));
        ImportProject original("original");
        FillRoundTripModel(original.state);
        ExportBytes(original.state, game);

        // Each import goes into an empty project of its own.
        ImportProject first("first");
        ASSERT_TRUE(ImportAndSettle(first.state, OptFilePath(original.state, game), "original.opt").Imported);
        const std::vector<uint8_t> second = ExportBytes(first.state, game);
        ImportProject again("again");
        ASSERT_TRUE(ImportAndSettle(again.state, OptFilePath(first.state, game), "first.opt").Imported);
        const std::vector<uint8_t> third = ExportBytes(again.state, game);

        ASSERT_FALSE(second.empty());
        EXPECT_EQ(FirstDifferentByte(second, third), -1) << second.size() << " / " << third.size() << " bytes";
        EXPECT_TRUE(second == third);
    }
}

// What a modeller does after an import: save the project, open it again and
// export. The reopened model writes the same OPT as the imported one.
TEST(OptRoundTrip, SaveOpenAndExportGiveTheSameFile) {
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        SCOPED_TRACE(GameName(game));
        ImportProject original("original");
        FillRoundTripModel(original.state);
        ExportBytes(original.state, game);

        ImportProject imported("imported");
        ASSERT_TRUE(ImportAndSettle(imported.state, OptFilePath(original.state, game), "original.opt").Imported);
        const std::vector<uint8_t> exported = ExportBytes(imported.state, game);

        std::string text;
        ASSERT_EQ(FormatProjectFile(imported.state, text), "");
        ProjectContent content;
        ASSERT_EQ(ParseProjectFile(text, PickCounters{}, content).Reason, "");
        State reopened;
        ApplyStartValues(reopened, imported.root);
        reopened.ProjectFolder = imported.state.ProjectFolder;
        reopened.Meshes = std::move(content.Meshes);
        reopened.MeshNames = std::move(content.MeshNames);
        reopened.Textures = std::move(content.Textures);
        UpdateModelBounds(reopened);
        RoundModel(reopened.Meshes);

        ASSERT_FALSE(exported.empty());
        const std::vector<uint8_t> again = ExportBytes(reopened, game);
        EXPECT_EQ(FirstDifferentByte(exported, again), -1) << exported.size() << " / " << again.size() << " bytes";
    }
}

// Distances around the stored range pass through the OPT distance value;
// those of 1000 and more come back as 1000, those of 0 and less as 0.
TEST(OptRoundTrip, LodDistancesThroughTheOptValue) {
    struct Case {
        float distance;
        float expected;
    };
    const Case cases[] = {{1.0f, 1.0f}, {5000.0f, 1000.0f}, {1000.0f, 1000.0f}, {-3.0f, 0.0f},
                          {0.0f, 0.0f}, {0.00001f, 0.0f},   {250.5f, 250.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        const float back = RoundToFourDecimals(OptLodDistance(OptDistance(c.distance)));
        EXPECT_NEAR(back, c.expected, 1e-4 * std::max(1.0f, c.expected));
    }
    // The value the writer stores for 1.0 reads back as exactly 1.0.
    EXPECT_EQ(RoundToFourDecimals(OptLodDistance(OptDistance(1.0f))), 1.0f);
}

}  // namespace
}  // namespace mirvak
