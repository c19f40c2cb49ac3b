// Staged loading (file, conversion and bitmaps before anything changes), the
// merge's bitmap copy, and the folder work of a new project.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project_test_util.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "project/project_load.h"

namespace mirvak {
namespace {

using namespace project_test;
namespace fs = std::filesystem;

std::vector<uint8_t> SmallBitmap(uint8_t shade) {
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) palette[4 * i] = static_cast<uint8_t>(i ^ shade);
    return EncodeTextureBitmap(2, 2, palette, {shade, 1, 2, 3});
}

void WriteBitmap(const std::string& path, uint8_t shade) {
    ASSERT_EQ(WriteFileAtomically(path, SmallBitmap(shade)), "");
}

class ProjectLoad : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("mirvak_load_");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override { fs::remove_all(folder); }
    BitmapLocator InFolder(const std::string& where) const {
        return [where](const std::string& name) { return where + "/" + name; };
    }
    std::string folder;
};

TEST_F(ProjectLoad, StagesModelAndPictures) {
    auto lines = Lines(SampleText());
    lines[2] = " 2 ";
    lines.insert(lines.end(), {"default.bmp", " 0 ", " 1 ", "1, 2, 3", " 4 ", " 9 "});
    WriteText(folder + "/ship.kvz", JoinCrlf(lines));
    WriteBitmap(folder + "/default.bmp", 7);
    StagedProject staged;
    ASSERT_EQ(StageProjectFile(folder + "/ship.kvz", {10, 20, 30}, InFolder(folder), staged), "");
    EXPECT_FALSE(staged.Converted);
    ASSERT_EQ(staged.Content.Textures.size(), 2u);
    ASSERT_TRUE(staged.Content.Textures[0].Picture);
    EXPECT_EQ(staged.Content.Textures[0].Picture->Pixels, (std::vector<uint8_t>{7, 1, 2, 3}));
    // A file named twice is read once.
    EXPECT_EQ(staged.Content.Textures[0].Picture, staged.Content.Textures[1].Picture);
    EXPECT_EQ(staged.Content.Textures[1].IlluminationEntries, (std::vector<TintEntry>{{9, 4, 1, 2, 3}}));
    EXPECT_EQ(staged.Content.Counters, (PickCounters{11, 21, 34}));
}

TEST_F(ProjectLoad, MissingOrBadBitmapNamesFileAndLine) {
    WriteText(folder + "/ship.kvz", SampleText());
    StagedProject staged;
    std::string why = StageProjectFile(folder + "/ship.kvz", {}, InFolder(folder), staged);
    EXPECT_NE(why.find("\"" + folder + "/ship.kvz\": line 51: the bitmap \"default.bmp\" named there cannot be read"),
              std::string::npos)
        << why;
    WriteText(folder + "/default.bmp", "not a bitmap");
    why = StageProjectFile(folder + "/ship.kvz", {}, InFolder(folder), staged);
    EXPECT_NE(why.find("line 51: the bitmap \"default.bmp\" named there cannot be read (not a BMP file)"),
              std::string::npos)
        << why;
}

TEST_F(ProjectLoad, OlderFileIsConvertedInMemoryOnly) {
    auto lines = Lines(SampleText());
    lines[0] = "v1.00";
    const std::string older = JoinCrlf(lines);
    WriteText(folder + "/ship.kvz", older);
    WriteBitmap(folder + "/default.bmp", 1);
    StagedProject staged;
    ASSERT_EQ(StageProjectFile(folder + "/ship.kvz", {}, InFolder(folder), staged), "");
    EXPECT_TRUE(staged.Converted);
    EXPECT_EQ(staged.ConvertedText, SampleText());
    EXPECT_EQ(ReadText(folder + "/ship.kvz"), older);  // untouched until the caller writes it
    ASSERT_EQ(WriteConvertedFile(folder + "/ship.kvz", staged), "");
    EXPECT_EQ(ReadText(folder + "/ship.kvz"), SampleText());
    // Read again, it is no longer converted.
    ASSERT_EQ(StageProjectFile(folder + "/ship.kvz", {}, InFolder(folder), staged), "");
    EXPECT_FALSE(staged.Converted);
    EXPECT_EQ(FolderSnapshot(folder).size(), 2u);

    // A converted file whose bitmap is missing fails with the older file's line.
    lines.erase(lines.begin());  // unversioned now
    lines.resize(lines.size() - 6);
    lines.insert(lines.end(), {"B.bmp", " 255 ", " 0 ", " 0 ", " 8 ", " 0 ", " 0 "});
    lines[38] = "B.bmp";
    WriteText(folder + "/old.kvz", JoinCrlf(lines));
    const std::string why = StageProjectFile(folder + "/old.kvz", {}, InFolder(folder), staged);
    EXPECT_NE(why.find("line 50: the bitmap \"B.bmp\""), std::string::npos) << why;
}

TEST_F(ProjectLoad, UnreadableFileIsReported) {
    StagedProject staged;
    const std::string why = StageProjectFile(folder + "/none.kvz", {}, InFolder(folder), staged);
    EXPECT_NE(why.find("Cannot open the project file \"" + folder + "/none.kvz\""), std::string::npos) << why;
    WriteText(folder + "/bad.kvz", "v1.1\r\n 0 \r\n");
    EXPECT_NE(StageProjectFile(folder + "/bad.kvz", {}, InFolder(folder), staged).find("line 3"), std::string::npos);
    WriteText(folder + "/worse.kvz", "hello\r\n");
    EXPECT_NE(StageProjectFile(folder + "/worse.kvz", {}, InFolder(folder), staged)
                  .find("Cannot convert the older project file \"" + folder + "/worse.kvz\": line 1"),
              std::string::npos);
}

TEST_F(ProjectLoad, CopiesBitmapsButNeverOntoThemselves) {
    const std::string other = folder + "/other";
    const std::string mine = folder + "/mine";
    fs::create_directory(other);
    fs::create_directory(mine);
    WriteBitmap(other + "/a.bmp", 1);
    WriteBitmap(other + "/B.BMP", 2);
    WriteText(other + "/notes.txt", "text");
    WriteText(other + "/a.bmp.txt", "text");
    fs::create_directory(other + "/sub.bmp");
    WriteBitmap(mine + "/a.bmp", 9);
    WriteBitmap(mine + "/c.bmp", 3);
    EXPECT_EQ(ListBitmapFiles(other), (std::vector<std::string>{"B.BMP", "a.bmp"}));
    ASSERT_EQ(CopyProjectBitmaps(other, mine), "");
    EXPECT_EQ(ReadText(mine + "/a.bmp"), ReadText(other + "/a.bmp"));
    EXPECT_EQ(ReadText(mine + "/B.BMP"), ReadText(other + "/B.BMP"));
    EXPECT_EQ(FolderSnapshot(mine).size(), 3u);

    // The same folder, by another spelling of its path: every file stays whole.
    const auto before = FolderSnapshot(mine);
    ASSERT_EQ(CopyProjectBitmaps(mine + "/../mine", mine), "");
    fs::create_symlink(mine, folder + "/link");
    ASSERT_EQ(CopyProjectBitmaps(folder + "/link", mine), "");
    EXPECT_EQ(FolderSnapshot(mine), before);
    EXPECT_TRUE(SameFile(folder + "/link/a.bmp", mine + "/a.bmp"));
    EXPECT_FALSE(SameFile(other + "/a.bmp", mine + "/a.bmp"));

    // A destination that is gone: the reason is given.
    EXPECT_NE(CopyProjectBitmaps(other, folder + "/gone"), "");
}

TEST(ProjectNames, FolderAndTitle) {
    EXPECT_EQ(FolderOf("/home/u/ships/xwing/ship.kvz"), "/home/u/ships/xwing");
    EXPECT_EQ(FileTitleOf("/home/u/ships/xwing/ship.kvz"), "ship.kvz");
    EXPECT_EQ(FolderOf("/ship.kvz"), "/");
    EXPECT_EQ(FileTitleOf("ship.kvz"), "ship.kvz");
    EXPECT_TRUE(IsBitmapFileName("a.BmP"));
    EXPECT_TRUE(IsBitmapFileName(".bmp"));
    EXPECT_FALSE(IsBitmapFileName("a.bmp.txt"));
    EXPECT_FALSE(IsBitmapFileName("bmp"));
}

TEST(ProjectNames, NewProjectNames) {
    for (const char* good : {"xwing", "my ship.b", "a..b", ".hidden", "Ünï"})
        EXPECT_EQ(CheckProjectName(good), "") << good;
    for (const char* bad : {".", "..", "...", "a/b", "a\\b", "c:", "/abs", "tab\there"}) {
        const std::string why = CheckProjectName(bad);
        EXPECT_NE(why.find("cannot name a project folder"), std::string::npos) << bad;
    }
}

TEST_F(ProjectLoad, NewProjectFolders) {
    const std::string f = folder + "/xwing";
    EXPECT_EQ(ProjectFolderState(f), FolderState::Missing);
    ASSERT_EQ(CreateProjectFolder(f), "");
    EXPECT_EQ(ProjectFolderState(f), FolderState::Folder);
    EXPECT_NE(CreateProjectFolder(f), "");
    WriteText(folder + "/file", "x");
    EXPECT_EQ(ProjectFolderState(folder + "/file"), FolderState::NotAFolder);
    EXPECT_NE(CreateProjectFolder(folder + "/gone/xwing"), "");

    // An empty folder stays empty (the guard file goes too).
    ASSERT_EQ(EmptyProjectFolder(f), "");
    EXPECT_TRUE(FolderSnapshot(f).empty());
    // Files go, folders stay, and what a link points to is kept.
    WriteText(f + "/xwing.kvz", "old");
    WriteBitmap(f + "/a.bmp", 1);
    WriteText(f + "/temp.txt", "older guard");
    fs::create_directory(f + "/sub");
    WriteText(f + "/sub/keep.txt", "keep");
    fs::create_directory_symlink(folder, f + "/up");
    ASSERT_EQ(EmptyProjectFolder(f), "");
    EXPECT_EQ(FolderSnapshot(f), (std::map<std::string, std::string>{{"sub", "<folder>"}, {"sub/keep.txt", "keep"}}));
    EXPECT_EQ(ReadText(folder + "/file"), "x");
}

}  // namespace
}  // namespace mirvak
