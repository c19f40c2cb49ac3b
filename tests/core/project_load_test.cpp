// Staged loading (file, conversion and bitmaps before anything changes), the
// merge's bitmap copy, and the folder work of a new project.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "model/heap_bytes.h"
#include "model/staged_model.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "opt_import_fixture.h"
#include "project/project_load.h"
#include "texture_test_util.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace project_test;
using texture_test::SmallBitmap;
namespace fs = std::filesystem;

void WriteBitmap(const std::string& path, uint8_t shade) {
    const std::filesystem::path file(path);
    ASSERT_EQ(WriteFileAtomically(file.parent_path().string(), file.filename().string(), SmallBitmap(shade)), "");
}

// A project file of no mesh and n texture records of one bitmap's name.
std::string ManyTextures(int n) {
    std::string text = "v1.1\r\n 0 \r\n " + std::to_string(n) + " \r\n";
    for (int k = 0; k < n; ++k) text += "t.bmp\r\n 0 \r\n 0 \r\n";
    return text;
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

// A file that begins with a UTF-8 byte-order mark (another program saved
// it) is read as the version its first line names after the mark: a
// version 1.1 file as it is, with the lines of its messages counted as
// without the mark; an older one converted.
TEST_F(ProjectLoad, AByteOrderMarkBeforeTheVersionIsPassedOver) {
    const std::string bom = "\xEF\xBB\xBF";
    WriteBitmap(folder + "/default.bmp", 1);
    StagedProject plain;
    WriteText(folder + "/plain.kvz", SampleText());
    ASSERT_EQ(StageProjectFile(folder + "/plain.kvz", {}, InFolder(folder), plain), "");

    WriteText(folder + "/marked.kvz", bom + SampleText());
    StagedProject marked;
    ASSERT_EQ(StageProjectFile(folder + "/marked.kvz", {}, InFolder(folder), marked), "");
    EXPECT_FALSE(marked.Converted);
    EXPECT_EQ(marked.Content.Meshes, plain.Content.Meshes);
    EXPECT_EQ(marked.Content.MeshNames, plain.Content.MeshNames);
    EXPECT_EQ(marked.Content.Textures.size(), plain.Content.Textures.size());
    EXPECT_EQ(ReadText(folder + "/marked.kvz"), bom + SampleText());  // left as it is

    auto lines = Lines(SampleText());
    lines[2] = "two";
    WriteText(folder + "/bad.kvz", bom + JoinCrlf(lines));
    StagedProject bad;
    const std::string why = StageProjectFile(folder + "/bad.kvz", {}, InFolder(folder), bad);
    EXPECT_NE(why.find("Cannot open the project file \"" + folder + "/bad.kvz\": line 3:"), std::string::npos) << why;

    lines = Lines(SampleText());
    lines[0] = "v1.00";
    WriteText(folder + "/older.kvz", bom + JoinCrlf(lines));
    StagedProject older;
    ASSERT_EQ(StageProjectFile(folder + "/older.kvz", {}, InFolder(folder), older), "");
    EXPECT_TRUE(older.Converted);
    EXPECT_EQ(older.ConvertedText, SampleText());
}

// An older file must be rewritten to be read: in a folder the user may not
// write, the message says so, and nothing changes.
TEST_F(ProjectLoad, OlderFileInAReadOnlyFolder) {
    const std::string locked = folder + "/locked";
    fs::create_directory(locked);
    auto lines = Lines(SampleText());
    lines[0] = "v1.00";
    WriteText(locked + "/ship.kvz", JoinCrlf(lines));
    WriteBitmap(locked + "/default.bmp", 1);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    const auto before = FolderSnapshot(locked);
    const auto why = file_test::AsOrdinaryUser([&] {
        StagedProject staged;
        const std::string read = StageProjectFile(locked + "/ship.kvz", {}, InFolder(locked), staged);
        return read.empty() ? WriteConvertedFile(locked + "/ship.kvz", staged) : read;
    });
    ::chmod(locked.c_str(), 0755);
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "The project file \"" + locked +
                        "/ship.kvz\" has an older layout and needs converting to version v1.1 before it can be read, "
                        "but its folder \"" +
                        locked +
                        "\" is read-only, so the converted file cannot be written there.  Copy the project to a "
                        "folder you can write to, or make this one writable, and try again.");
    EXPECT_EQ(FolderSnapshot(locked), before);
}

// A project file there is memory enough to read but not to hold as a model
// is refused with that reason, for open and merge alike (both stage through
// here): here 170,000 texture records of some 200 bytes each, in a file of
// 3 MB. The records are counted before they are made, and refused naming
// what they need, counted to the end of the file; where nothing tells what
// the process can get, the want of memory itself is the message.
TEST_F(ProjectLoad, WantOfMemoryIsAMessage) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    WriteText(folder + "/big.kvz", ManyTextures(170000));
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(kMemoryReserve + (uint64_t{16} << 20))) file_test::ExitTelling("no limit");
            StagedProject staged;
            file_test::ExitTelling(StageProjectFile(folder + "/big.kvz", {}, InFolder(folder), staged));
        },
        ::testing::ExitedWithCode(0),
        "Cannot open the project file \".*/big.kvz\": it needs about [0-9]+ MB of memory, and [0-9]+ MB are "
        "available\\.");
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(uint64_t{16} << 20)) file_test::ExitTelling("no limit");
            ScopedAvailableMemory unknown(std::nullopt);
            StagedProject staged;
            file_test::ExitTelling(StageProjectFile(folder + "/big.kvz", {}, InFolder(folder), staged));
        },
        ::testing::ExitedWithCode(0),
        "Cannot open the project file \".*/big.kvz\": there is not enough memory to read it\\.");
}

// Open and merge of a model larger than the memory the process can get: the
// records are counted as the file announces them, and the file is refused,
// naming its whole need with its bytes, before they are made (here 170,000
// texture records, on 2 MiB); a file too large to be read is counted from
// its lines read in blocks before it is read, for the same need as when it
// is held; an older one too large to be converted is refused for more than
// its bytes and their conversion before it is converted. Nothing of the
// project folder changes.
TEST_F(ProjectLoad, AModelLargerThanTheMemoryIsRefusedBeforeItIsBuilt) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::string other = folder + "/other";
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 4, .faceCount = 20000, .textureCount = 2, .textureSize = 8},
                              {.folder = other, .projectFile = "big.kvz"}),
              "");
    WriteText(other + "/textures.kvz", ManyTextures(170000));
    const std::string big = other + "/big.kvz", textures = other + "/textures.kvz", older = other + "/older.kvz";
    const uint64_t size = fs::file_size(big);
    std::string olderText = ReadText(big);
    olderText.replace(0, 4, "v1.0");
    WriteText(older, olderText);
    const auto before = FolderSnapshot(folder);
    const auto cannot = [](const std::string& path) {
        return "Cannot open the project file \"" + path + "\": it needs ";
    };
    // The need of big.kvz, as its records are counted held whole.
    std::string bigNeed;
    {
        ScopedAvailableMemory room(size + 1);
        StagedProject staged;
        bigNeed = StageProjectFile(big, {}, InFolder(other), staged);
        ASSERT_TRUE(bigNeed.starts_with(cannot(big) + "about ")) << bigNeed;
        bigNeed = bigNeed.substr(0, bigNeed.find(" MB of memory"));
        ASSERT_GT(std::stoull(bigNeed.substr(cannot(big).size() + 6)), 3 * size / kMiB);
    }
    const struct {
        std::string path;
        uint64_t room;
        std::string start, end;  // empty: read
    } cases[] = {
        {textures, 2 * kMiB, cannot(textures) + "about ", " MB of memory, and 2 MB are available."},
        {big, size - 1, bigNeed + " MB of memory, and ", std::to_string((size - 1) / kMiB) + " MB are available."},
        {older, size + size / 2,
         "Cannot convert the older project file \"" + older + "\": it needs more than " +
             std::to_string((HeapBytes(size) + 2 * size) / kMiB) + " MB of memory, and ",
         std::to_string((size + size / 2) / kMiB) + " MB are available."},
        {older, size - 1,
         "Cannot convert the older project file \"" + older + "\": it needs more than " +
             std::to_string((HeapBytes(size) + 2 * size) / kMiB) + " MB of memory, and ",
         std::to_string((size - 1) / kMiB) + " MB are available."},
        {big, 64 * kMiB, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.room));
        ScopedAvailableMemory room(c.room);
        StagedProject staged;
        const std::string why = StageProjectFile(c.path, {}, InFolder(other), staged);
        EXPECT_TRUE(why.starts_with(c.start) && why.ends_with(c.end)) << why;
        EXPECT_EQ(staged.Content.Meshes.size(), c.start.empty() ? 4u : 0u);
        const std::string mine = folder + "/mine";
        fs::create_directory(mine);
        const auto mineBefore = FolderSnapshot(folder);
        PreparedMerge merge;
        EXPECT_EQ(PrepareMerge(c.path, {}, mine, {}, merge), why);
        if (!why.empty()) {
            EXPECT_EQ(FolderSnapshot(folder), mineBefore);
        }
        fs::remove_all(mine);
    }
    EXPECT_EQ(FolderSnapshot(folder), before);
}

// The textures' pictures count too: their sizes are read from the bitmaps'
// headers (the first 26 bytes of each file, a file named twice once)
// before any is decoded, and a project whose pictures need more memory than
// the process can get is refused naming both, for open and merge alike,
// before a picture is read; nothing of the project folder changes. Here
// three bitmaps of 2048 x 2048 pixels, 4 MiB each.
TEST_F(ProjectLoad, PicturesLargerThanTheMemoryAreRefusedBeforeTheyAreDecoded) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::string other = folder + "/other";
    fs::create_directory(other);
    auto lines = Lines(SampleText());
    lines[2] = " 4 ";
    lines[38] = lines[50] = "big0.bmp";
    lines.insert(lines.end(), {"big1.bmp", " 0 ", " 0 ", "big2.bmp", " 0 ", " 0 ", "big0.bmp", " 0 ", " 0 "});
    const std::string path = other + "/big.kvz";
    WriteText(path, JoinCrlf(lines));
    const std::vector<uint8_t> header = EncodeTextureBitmap(2048, 2048, {}, {});
    for (const char* name : {"big0.bmp", "big1.bmp", "big2.bmp"})
        file_test::WriteAroundAHole(other + "/" + name,
                                    std::string_view(reinterpret_cast<const char*>(header.data()), header.size()),
                                    uint64_t{2048} * 2048, {});
    const std::string mine = folder + "/mine";
    fs::create_directory(mine);
    const auto before = FolderSnapshot(folder);
    {
        ScopedAvailableMemory room(8 * kMiB);
        const uint64_t read = BytesReadFromFiles();
        StagedProject staged;
        const std::string why = StageProjectFile(path, {}, InFolder(other), staged);
        EXPECT_TRUE(why.starts_with("Cannot open the project file \"" + path + "\": it needs about ") &&
                    why.ends_with(" MB of memory, and 8 MB are available."))
            << why;
        EXPECT_LT(BytesReadFromFiles() - read, kMiB);
        EXPECT_TRUE(staged.Content.Textures.empty());
        PreparedMerge merge;
        EXPECT_EQ(PrepareMerge(path, {}, mine, {}, merge), why);
        EXPECT_EQ(FolderSnapshot(folder), before);
    }
    // The four records shown (the windows hold some 19 bytes a pixel of
    // each) with the one previewed: some 360 MB.
    ScopedAvailableMemory room(400 * kMiB);
    StagedProject staged;
    ASSERT_EQ(StageProjectFile(path, {}, InFolder(other), staged), "");
    ASSERT_EQ(staged.Content.Textures.size(), 4u);
    ASSERT_TRUE(staged.Content.Textures[2].Picture);
    EXPECT_EQ(staged.Content.Textures[2].Picture->Width, 2048);
    EXPECT_EQ(staged.Content.Textures[3].Picture, staged.Content.Textures[0].Picture);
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

// A merged project: its file (one texture, a.bmp, in the sample's one
// face) and its folder's bitmaps, a.bmp and B.BMP among other files.
class MergeBitmaps : public ProjectLoad {
protected:
    void SetUp() override {
        ProjectLoad::SetUp();
        other = folder + "/other";
        mine = folder + "/mine";
        fs::create_directory(other);
        fs::create_directory(mine);
        auto lines = Lines(SampleText());
        lines[38] = lines[50] = "a.bmp";
        WriteText(other + "/other.kvz", JoinCrlf(lines));
        WriteBitmap(other + "/a.bmp", 1);
        WriteBitmap(other + "/B.BMP", 2);
        WriteText(other + "/notes.txt", "text");
        WriteText(other + "/a.bmp.txt", "text");
        fs::create_directory(other + "/sub.bmp");
        WriteBitmap(mine + "/a.bmp", 9);
        WriteBitmap(mine + "/c.bmp", 3);
    }
    std::string Merge(const std::string& path, std::vector<Texture>& textures) {
        PreparedMerge merge;
        std::string why = PrepareMerge(path, {}, mine, textures, merge);
        if (why.empty()) why = CommitMerge(merge, textures);
        return why;
    }
    std::string other, mine;
};

TEST_F(MergeBitmaps, CopiesEveryBitmapAndShowsItInEveryRecord) {
    EXPECT_EQ(ListBitmapFiles(other), (std::vector<std::string>{"B.BMP", "a.bmp"}));
    // Records of the open project: two name a.bmp, one B.BMP, one c.bmp.
    std::vector<Texture> textures(4);
    for (size_t t = 0; t < textures.size(); ++t) {
        textures[t].FileName = std::vector<std::string>{"a.bmp", "B.BMP", "c.bmp", "a.bmp"}[t];
        textures[t].Picture = ReadTextureBitmap(mine + "/c.bmp").bitmap;
    }
    // The project folder's a.bmp, which records use, holds what the other
    // folder's does: copied as any other.
    WriteBitmap(mine + "/a.bmp", 1);
    PreparedMerge merge;
    ASSERT_EQ(PrepareMerge(other + "/other.kvz", {}, mine, textures, merge), "");
    const std::vector<uint8_t> old = SmallBitmap(1);
    EXPECT_EQ(ReadText(mine + "/a.bmp"), std::string(old.begin(), old.end()));
    EXPECT_EQ(merge.BitmapNames, (std::vector<std::string>{"B.BMP", "a.bmp"}));
    ASSERT_EQ(merge.Project.Content.Textures.size(), 1u);
    EXPECT_EQ(merge.Project.Content.Textures[0].Picture->Pixels, (std::vector<uint8_t>{1, 1, 2, 3}));
    ASSERT_EQ(CommitMerge(merge, textures), "");

    EXPECT_EQ(ReadText(mine + "/a.bmp"), ReadText(other + "/a.bmp"));
    EXPECT_EQ(ReadText(mine + "/B.BMP"), ReadText(other + "/B.BMP"));
    EXPECT_EQ(FolderSnapshot(mine).size(), 3u);
    // Every record naming a replaced file shows the new picture; c.bmp stays.
    const std::vector<uint8_t> expected[] = {{1, 1, 2, 3}, {2, 1, 2, 3}, {3, 1, 2, 3}, {1, 1, 2, 3}};
    for (size_t t = 0; t < textures.size(); ++t) {
        ASSERT_TRUE(textures[t].Picture) << t;
        EXPECT_EQ(textures[t].Picture->Pixels, expected[t]) << t;
    }
}

// A bitmap of the other folder that would replace one of the project folder
// that the model's textures use, with other bytes, stops the merge before
// anything is copied, naming every such file; the same bytes copy. Files no
// record uses (c.bmp here, which the other folder lacks, and B.BMP, which
// the project folder lacks) are no clash.
TEST_F(MergeBitmaps, ABitmapTheModelUsesIsNotReplacedByAnother) {
    std::vector<Texture> textures(3);
    for (size_t t = 0; t < textures.size(); ++t) {
        textures[t].FileName = std::vector<std::string>{"a.bmp", "B.BMP", "c.bmp"}[t];
        textures[t].Picture = ReadTextureBitmap(mine + "/c.bmp").bitmap;
    }
    const std::vector<Texture> recordsBefore = textures;
    const std::string path = other + "/other.kvz";
    const std::string advice =
        " in one of the two projects (the bitmap files and the textures naming them), and merge again.";
    const struct {
        std::string prepare;
        std::string why;
    } cases[] = {
        {"", "Cannot merge \"" + path +
                 "\": the bitmap \"a.bmp\" of its folder would replace the bitmap of that name in the project "
                 "folder, which the model's textures use, and it holds another picture. Give it another name" +
                 advice},
        {"other c.bmp", "Cannot merge \"" + path +
                            "\": the bitmaps \"a.bmp\" and \"c.bmp\" of its folder would replace the bitmaps of "
                            "those names in the project folder, which the model's textures use, and they hold other "
                            "pictures. Give them other names" +
                            advice},
        {"same a.bmp", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prepare);
        if (c.prepare == "other c.bmp") WriteBitmap(other + "/c.bmp", 4);
        if (c.prepare == "same a.bmp") {
            fs::remove(other + "/c.bmp");
            WriteBitmap(mine + "/a.bmp", 1);
        }
        const auto before = FolderSnapshot(folder);
        EXPECT_EQ(Merge(path, textures), c.why);
        if (!c.why.empty()) {
            EXPECT_EQ(FolderSnapshot(folder), before);
            EXPECT_TRUE(textures == recordsBefore);
        }
    }
    EXPECT_EQ(ReadText(mine + "/a.bmp"), ReadText(other + "/a.bmp"));
    EXPECT_EQ(ReadText(mine + "/B.BMP"), ReadText(other + "/B.BMP"));
}

// A bitmap is compared as the copy takes it, as far as its header declares:
// the same bitmap followed by a few bytes after its last row (as some tools
// write it), in either folder or both, is no clash; another picture, or one
// cut short, is.
TEST_F(MergeBitmaps, TheSameBitmapWithBytesAfterItsRowsIsNoClash) {
    // 4 pixels wide: rows that need no padding, so the header declares
    // exactly where the last one ends.
    const std::vector<uint8_t> bitmap = EncodeTextureBitmap(4, 2, {}, {1, 1, 2, 3, 4, 5, 6, 7});
    const auto write = [](const std::string& folderPath, std::vector<uint8_t> bytes, size_t tail) {
        bytes.resize(bytes.size() + tail, 0);
        ASSERT_EQ(WriteFileAtomically(folderPath, "a.bmp", bytes), "");
    };
    std::vector<uint8_t> cut = bitmap;
    cut.pop_back();
    const std::string clash = "Cannot merge \"" + other + "/other.kvz\": the bitmap \"a.bmp\" of its folder";
    const struct {
        const char* what;
        size_t otherTail;
        std::vector<uint8_t> mine;
        size_t mineTail;
        bool clashes;
    } cases[] = {
        {"2 bytes after the rows in both", 2, bitmap, 2, false},
        {"2 bytes after the rows in the project folder's", 0, bitmap, 2, false},
        {"another picture with the same tail", 2, EncodeTextureBitmap(4, 2, {}, {9, 1, 2, 3, 4, 5, 6, 7}), 2, true},
        {"the project folder's cut short", 0, cut, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(other, bitmap, c.otherTail);
        write(mine, c.mine, c.mineTail);
        std::vector<Texture> textures(1);
        textures[0].FileName = "a.bmp";
        textures[0].Picture = ReadTextureBitmap(mine + "/a.bmp").bitmap;
        const std::vector<Texture> recordsBefore = textures;
        const auto before = FolderSnapshot(folder);
        const std::string why = Merge(other + "/other.kvz", textures);
        if (c.clashes) {
            EXPECT_TRUE(why.starts_with(clash)) << why;
            EXPECT_EQ(FolderSnapshot(folder), before);
            EXPECT_TRUE(textures == recordsBefore);
        } else {
            EXPECT_EQ(why, "");
            EXPECT_EQ(ReadText(mine + "/a.bmp"), std::string(bitmap.begin(), bitmap.end()));
            ASSERT_TRUE(textures[0].Picture);
            EXPECT_EQ(textures[0].Picture->Pixels, (std::vector<uint8_t>{1, 1, 2, 3, 4, 5, 6, 7}));
        }
    }
}

// The merge makes room in the model's lists for what it adds before it puts
// the other folder's bitmaps in place: with no memory for that room (a
// model of 200,000 meshes whose list must grow), it is refused, and no file
// and no record changes. (In a process of its own, whose memory is
// limited.)
TEST_F(MergeBitmaps, NoRoomInTheModelsListsChangesNoFile) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            State state;
            state.ProjectFolder = mine;
            state.Meshes.resize(200000);
            state.MeshNames.resize(200000);
            state.Textures.resize(1);
            state.Textures[0].FileName = "c.bmp";
            state.Textures[0].Picture = ReadTextureBitmap(mine + "/c.bmp").bitmap;
            const std::vector<Texture> recordsBefore = state.Textures;
            const auto before = FolderSnapshot(folder);
            PreparedMerge merge;
            if (!PrepareMerge(other + "/other.kvz", {}, mine, state.Textures, merge).empty())
                file_test::ExitTelling("not prepared");
            if (!file_test::LimitMemoryTo(uint64_t{64} << 20)) file_test::ExitTelling("no limit");
            std::string why;
            {
                file_test::MemoryTaken taken(1 << 20);
                try {
                    StagedModel model;
                    std::string warning;
                    why = CommitPreparedMerge(merge, state, model, warning);
                } catch (const std::bad_alloc&) {
                    why = "a want of memory left the merge";
                }
            }
            file_test::ExitTelling(why + ", " + (FolderSnapshot(folder) == before ? "no file" : "files") +
                                   " changed, " + std::to_string(state.Meshes.size()) + " meshes, " +
                                   (state.Textures == recordsBefore ? "the records" : "records changed"));
        },
        ::testing::ExitedWithCode(0),
        "Cannot merge \".*/other/other\\.kvz\": there is not enough memory to add its model\\., no file changed, "
        "200000 meshes, the records");
}

// What open and merge accept, the program can save and export.
TEST_F(MergeBitmaps, OpenedAndMergedProjectsSaveAndExport) {
    WriteText(mine + "/mine.kvz", SampleText());
    WriteBitmap(mine + "/default.bmp", 4);
    State state;
    state.ProjectFolder = mine;
    StagedProject opened;
    ASSERT_EQ(StageProjectFile(mine + "/mine.kvz", {}, BitmapsIn(mine), opened), "");
    state.Meshes = opened.Content.Meshes;
    state.MeshNames = opened.Content.MeshNames;
    state.Textures = opened.Content.Textures;
    opt_import_test::ExpectSavesAndExports(state);

    PreparedMerge merge;
    ASSERT_EQ(PrepareMerge(other + "/other.kvz", opened.Content.Counters, mine, state.Textures, merge), "");
    ASSERT_EQ(CommitMerge(merge, state.Textures), "");
    ProjectContent& merged = merge.Project.Content;
    state.Meshes.insert(state.Meshes.end(), merged.Meshes.begin(), merged.Meshes.end());
    state.MeshNames.insert(state.MeshNames.end(), merged.MeshNames.begin(), merged.MeshNames.end());
    state.Textures.insert(state.Textures.end(), merged.Textures.begin(), merged.Textures.end());
    opt_import_test::ExpectSavesAndExports(state);
}

TEST_F(MergeBitmaps, NeverCopiesAFileOntoItself) {
    std::vector<Texture> none;
    ASSERT_EQ(Merge(other + "/other.kvz", none), "");
    WriteText(mine + "/mine.kvz", ReadText(other + "/other.kvz"));
    const auto before = FolderSnapshot(mine);
    // The same folder, by another spelling of its path or through a link.
    fs::create_symlink(mine, folder + "/link");
    for (const std::string& path : {mine + "/mine.kvz", mine + "/../mine/mine.kvz", folder + "/link/mine.kvz"}) {
        SCOPED_TRACE(path);
        ASSERT_EQ(Merge(path, none), "");
        EXPECT_EQ(FolderSnapshot(mine), before);
    }
}

// A texture bitmap is copied as far as its header declares: the same
// bitmap, without what follows its last row, however long that is; any
// other file named *.bmp whole, as it is.
TEST_F(MergeBitmaps, CopiesABitmapAsFarAsItsHeaderDeclares) {
    const std::vector<uint8_t> texture = EncodeTextureBitmap(4, 2, {}, {1, 2, 3, 4, 5, 6, 7, 8});
    file_test::WriteAroundAHole(other + "/extra.bmp",
                                std::string_view(reinterpret_cast<const char*>(texture.data()), texture.size()),
                                uint64_t{64} << 20, "after");
    std::vector<uint8_t> deep = SmallBitmap(5);
    deep[28] = 24;  // bits per pixel: no texture bitmap
    deep.insert(deep.end(), 100, 'x');
    ASSERT_EQ(WriteFileAtomically(other, "photo.bmp", deep), "");

    std::vector<Texture> textures;
    const uint64_t before = BytesReadFromFiles();
    ASSERT_EQ(Merge(other + "/other.kvz", textures), "");
    EXPECT_LT(BytesReadFromFiles() - before, uint64_t{1} << 20);
    ASSERT_EQ(fs::file_size(mine + "/extra.bmp"), texture.size());
    EXPECT_EQ(ReadText(mine + "/extra.bmp"), std::string(texture.begin(), texture.end()));
    EXPECT_EQ(ReadText(mine + "/photo.bmp"), std::string(deep.begin(), deep.end()));

    // Merged again once a texture of the model uses the copy: the copy holds
    // what the merge would write, however long the other file's tail, so it
    // is no clash, and the tail is still not read.
    textures.resize(1);
    textures[0].FileName = "extra.bmp";
    const uint64_t again = BytesReadFromFiles();
    EXPECT_EQ(Merge(other + "/other.kvz", textures), "");
    EXPECT_LT(BytesReadFromFiles() - again, uint64_t{1} << 20);
    EXPECT_EQ(ReadText(mine + "/extra.bmp"), std::string(texture.begin(), texture.end()));
}

// A bitmap whose header declares more than a texture bitmap can hold, or
// any file larger than the largest one, stops the merge before anything is
// copied, naming the file and the limit.
TEST_F(MergeBitmaps, RefusesABitmapDeclaringMoreThanATextureBitmapCanHold) {
    std::vector<uint8_t> wide = SmallBitmap(5);
    wide[18] = 0x40;  // 40000 (0x9C40) pixels wide
    wide[19] = 0x9C;
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> write;
        std::string refusal;
    };
    const Case cases[] = {
        {"wide.bmp", [&wide](const std::string& path) { WriteText(path, std::string(wide.begin(), wide.end())); },
         "is too large for a texture bitmap: its header declares 40000 x 2 pixels, more than the 32768 x 32768 a "
         "texture bitmap can hold."},
        {"huge.bmp",
         [](const std::string& path) { file_test::WriteAroundAHole(path, "not a bitmap", kBitmapMaxFileBytes, {}); },
         "it is 1074790412 bytes long, more than the 1074790400 bytes such a file may be."},
    };
    // The record names c.bmp, which the other folder lacks: no clash stops
    // the merge first (after one, the bitmaps no record names are not read).
    std::vector<Texture> textures(1);
    textures[0].FileName = "c.bmp";
    textures[0].Picture = ReadTextureBitmap(mine + "/c.bmp").bitmap;
    const std::vector<Texture> recordsBefore = textures;
    const auto before = FolderSnapshot(mine);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = other + "/" + c.name;
        c.write(path);
        const std::string why = Merge(other + "/other.kvz", textures);
        const std::string prefix = "Cannot copy the bitmaps of \"" + other + "\" into the project folder: ";
        const std::string named =
            c.refusal.starts_with("it is") ? "Cannot read \"" + path + "\": " : "\"" + path + "\" ";
        EXPECT_EQ(why, prefix + named + c.refusal);
        EXPECT_TRUE(FolderSnapshot(mine) == before);
        EXPECT_TRUE(textures == recordsBefore);
        // Once a record's a.bmp, which the project folder holds with
        // another picture, refuses the merge, the bitmaps after it that no
        // record names are not read: the clash is the refusal.
        std::vector<Texture> clashing = textures;
        clashing[0].FileName = "a.bmp";
        const std::string clash = Merge(other + "/other.kvz", clashing);
        EXPECT_TRUE(clash.starts_with("Cannot merge \"" + other + "/other.kvz\": the bitmap \"a.bmp\"")) << clash;
        EXPECT_TRUE(FolderSnapshot(mine) == before);
        fs::remove(path);
    }
}

// A disk that fills during the copy, a bitmap whose name a folder has in
// the project, a destination that is gone, an older file: nothing of the
// project folder changes, nothing is left behind, and the older file is
// not rewritten.
TEST_F(MergeBitmaps, RefusedMergeChangesNoFile) {
    for (int k = 0; k < 3; ++k) WriteBitmap(mine + "/gen_00" + std::to_string(k) + ".bmp", 50);
    // gen_000, which a record uses, the same in both folders.
    for (int k = 0; k < 3; ++k)
        WriteBitmap(other + "/gen_00" + std::to_string(k) + ".bmp", static_cast<uint8_t>(k == 0 ? 50 : k));
    // gen_002 is larger than the disk has room for.
    std::array<uint8_t, 1024> palette{};
    ASSERT_EQ(
        WriteFileAtomically(other, "gen_002.bmp", EncodeTextureBitmap(64, 64, palette, std::vector<uint8_t>(4096))),
        "");
    auto lines = Lines(SampleText());
    lines[0] = "v1.00";
    lines[38] = lines[50] = "a.bmp";
    WriteText(other + "/older.kvz", JoinCrlf(lines));
    const auto before = FolderSnapshot(folder);

    std::vector<Texture> textures(1);
    textures[0].FileName = "gen_000.bmp";
    textures[0].Picture = ReadTextureBitmap(mine + "/gen_000.bmp").bitmap;
    const std::vector<Texture> recordsBefore = textures;
    for (const char* file : {"other.kvz", "older.kvz"}) {
        SCOPED_TRACE(file);
        file_test::FileSizeLimit fullDisk(2000);
        const std::string why = Merge(other + "/" + file, textures);
        EXPECT_TRUE(why.starts_with("Cannot copy the bitmaps of \"" + other +
                                    "\" into the project folder: Cannot write \"" + mine + "/gen_002.bmp\""))
            << why;
        EXPECT_EQ(FolderSnapshot(folder), before);
        EXPECT_TRUE(textures == recordsBefore);
    }

    fs::remove(other + "/gen_002.bmp");
    fs::create_directory(mine + "/gen_001.bmp.x");
    fs::rename(mine + "/gen_001.bmp", mine + "/gen_001.keep");
    fs::rename(mine + "/gen_001.bmp.x", mine + "/gen_001.bmp");
    const auto withFolder = FolderSnapshot(folder);
    EXPECT_NE(Merge(other + "/older.kvz", textures).find("a folder has its name"), std::string::npos);
    EXPECT_EQ(FolderSnapshot(folder), withFolder);

    PreparedMerge merge;
    EXPECT_NE(PrepareMerge(other + "/other.kvz", {}, folder + "/gone", textures, merge), "");
    EXPECT_EQ(FolderSnapshot(folder), withFolder);
}

TEST(ProjectNames, BitmapFileNames) {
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
