// The safe whole-file write: what it keeps of the file it replaces
// (permission bits, a symbolic link, a read-only mark), names as long as a
// name may be, a disk that fills, and batches that change nothing until
// they are put in place.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>

#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "model_generator.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using file_test::AsOrdinaryUser;
using file_test::FileSizeLimit;
using project_test::FolderSnapshot;
using project_test::ReadText;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class FileWrite : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempFolder("mirvak_file_io_");
        ASSERT_FALSE(folder.empty());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::all, ignored);
        fs::remove_all(folder, ignored);
    }
    std::string Put(const std::string& name, const std::string& text, mode_t mode = 0644) {
        const std::string path = folder + "/" + name;
        EXPECT_EQ(WriteFileAtomically(path, text), "");
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string folder;
};

TEST_F(FileWrite, ReplacedFileKeepsItsPermissionBits) {
    for (const mode_t mode : {0600, 0640, 0664, 0755, 0620}) {
        SCOPED_TRACE(mode);
        const std::string path = Put("f", "old", mode);
        ASSERT_EQ(WriteFileAtomically(path, "new"), "");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadText(path), "new");
    }
    // A new file gets what any new file of the process gets.
    const std::string plain = folder + "/plain";
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(WriteFileAtomically(folder + "/new", "x"), "");
    EXPECT_EQ(ModeOf(folder + "/new"), ModeOf(plain));
}

TEST_F(FileWrite, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Put("locked.kvz", "old", 0444);
    const std::string why = WriteFileAtomically(path, "new");
    EXPECT_EQ(why, "Cannot replace \"" + path + "\": the file is read-only");
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
}

// A file of another user in a folder everyone may write: its name could be
// taken over, but the file is not the user's to replace.
TEST_F(FileWrite, FileTheUserMayNotWriteIsRefused) {
    if (!file_test::RunningAsRoot()) GTEST_SKIP() << "needs a file of another user";
    const std::string shared = folder + "/shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(WriteFileAtomically(shared + "/theirs.bmp", "theirs"), "");
    ASSERT_EQ(::chmod((shared + "/theirs.bmp").c_str(), 0644), 0);
    const auto why = AsOrdinaryUser([&] { return WriteFileAtomically(shared + "/theirs.bmp", "mine"); });
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "Cannot replace \"" + shared + "/theirs.bmp\": the file is read-only");
    EXPECT_EQ(ReadText(shared + "/theirs.bmp"), "theirs");
    EXPECT_EQ(FolderSnapshot(shared).size(), 1u);
}

// A link stays a link and the file it leads to gets the new content, also
// through a chain of links and to a file that does not exist yet.
TEST_F(FileWrite, WritesThroughSymbolicLinks) {
    fs::create_directory(folder + "/real");
    fs::create_directory(folder + "/proj");
    const std::string target = Put("real/ship.kvz", "old", 0600);
    fs::create_symlink("../real/ship.kvz", folder + "/proj/ship.kvz");
    fs::create_symlink(folder + "/proj/ship.kvz", folder + "/proj/again.kvz");
    fs::create_symlink("../real/later.kvz", folder + "/proj/later.kvz");
    for (const char* name : {"ship.kvz", "again.kvz"}) {
        SCOPED_TRACE(name);
        const std::string link = folder + "/proj/" + name;
        ASSERT_EQ(WriteFileAtomically(link, std::string("via ") + name), "");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadText(target), std::string("via ") + name);
        EXPECT_EQ(ModeOf(target), 0600);
    }
    ASSERT_EQ(WriteFileAtomically(folder + "/proj/later.kvz", "born"), "");
    EXPECT_TRUE(fs::is_symlink(folder + "/proj/later.kvz"));
    EXPECT_EQ(ReadText(folder + "/real/later.kvz"), "born");
    // Nothing else beside the links or their targets.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"proj", "proj/again.kvz", "proj/later.kvz", "proj/ship.kvz", "real",
                                               "real/later.kvz", "real/ship.kvz"}));

    fs::create_symlink("loop", folder + "/loop");
    EXPECT_NE(WriteFileAtomically(folder + "/loop", "x").find("round in a circle"), std::string::npos);
}

// Names up to the longest a file system allows: the temporary name must fit
// as well.
TEST_F(FileWrite, LongestNamesCanBeWritten) {
    for (const size_t length : {240u, 245u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string path = folder + "/" + std::string(length - 4, 'n') + ".kvz";
        ASSERT_EQ(WriteFileAtomically(path, "first"), "");
        ASSERT_EQ(WriteFileAtomically(path, "second"), "");
        EXPECT_EQ(ReadText(path), "second");
    }
    EXPECT_EQ(FolderSnapshot(folder).size(), 4u);
}

TEST_F(FileWrite, WhatIsNotAFileIsRefused) {
    fs::create_directory(folder + "/taken");
    EXPECT_EQ(WriteFileAtomically(folder + "/taken", "x"),
              "Cannot replace \"" + folder + "/taken\": a folder has its name");
    EXPECT_TRUE(fs::is_directory(folder + "/taken"));
    EXPECT_TRUE(WriteFileAtomically(folder + "/gone/x", "x").starts_with("Cannot create a file beside"));
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
}

TEST_F(FileWrite, FullDiskKeepsTheOldFile) {
    const std::string path = Put("ship.kvz", "old content", 0640);
    {
        FileSizeLimit limit(100);
        EXPECT_TRUE(WriteFileAtomically(path, std::string(1000, 'x')).starts_with("Cannot write \"" + path + "\""));
        EXPECT_EQ(WriteFileAtomically(path, std::string(100, 'y')), "");
    }
    EXPECT_EQ(ReadText(path), std::string(100, 'y'));
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
}

// A batch changes nothing until it is put in place: not when a later file
// of it fails, not when it is dropped.
TEST_F(FileWrite, BatchChangesNothingUntilCommitted) {
    const std::string a = Put("a.bmp", "old a");
    const std::string b = Put("b.bmp", "old b");
    const auto before = FolderSnapshot(folder);
    {
        StagedFiles files;
        ASSERT_EQ(files.Add(a, "new a"), "");
        ASSERT_EQ(files.Add(b, "new b"), "");
        FileSizeLimit limit(50);
        EXPECT_NE(files.Add(folder + "/c.bmp", std::string(80, 'c')), "");
        EXPECT_EQ(files.Count(), 2u);
        EXPECT_EQ(FolderSnapshot(folder).size(), 4u);  // two temporary files
    }
    EXPECT_EQ(FolderSnapshot(folder), before);

    StagedFiles files;
    ASSERT_EQ(files.Add(a, "new a"), "");
    ASSERT_EQ(files.Add(folder + "/c.bmp", "new c"), "");
    ASSERT_EQ(files.Add(a, "newer a"), "");  // the later one stands
    EXPECT_EQ(ReadText(a), "old a");
    const FilesWritten written = files.Commit();
    EXPECT_EQ(written.Count, 3u);
    EXPECT_EQ(written.Error, "");
    EXPECT_EQ(files.Count(), 0u);
    EXPECT_EQ(FolderSnapshot(folder),
              (std::map<std::string, std::string>{{"a.bmp", "newer a"}, {"b.bmp", "old b"}, {"c.bmp", "new c"}}));
}

}  // namespace
}  // namespace mirvak
