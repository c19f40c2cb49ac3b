// The safe whole-file write: what it keeps of the file it replaces
// (permission bits, a symbolic link, a read-only mark), symbolic links that
// lead out of the folder or to nothing, names as long as a name may be, a
// disk that fills, and batches that change nothing until they are put in
// place. The whole-file read: what is not a plain file, files larger than
// their limit or than the memory there is, and files that yield more than
// they held when opened.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "model/bitmap_file.h"
#include "model_generator.h"
#include "util/file_io.h"
#include "util/memory_room.h"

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
        EXPECT_EQ(WriteFileAtomically(folder, name, text), "");
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    }
    std::string folder;
};

TEST_F(FileWrite, ReplacedFileKeepsItsPermissionBits) {
    for (const mode_t mode : {0600, 0640, 0664, 0755, 0620}) {
        SCOPED_TRACE(mode);
        const std::string path = Put("f", "old", mode);
        ASSERT_EQ(WriteFileAtomically(folder, "f", "new"), "");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(ReadText(path), "new");
    }
    // A new file gets what any new file of the process gets.
    const std::string plain = folder + "/plain";
    const int fd = ::open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(WriteFileAtomically(folder, "new", "x"), "");
    EXPECT_EQ(ModeOf(folder + "/new"), ModeOf(plain));
}

TEST_F(FileWrite, ReadOnlyFileIsRefusedAndKept) {
    const std::string path = Put("locked.kvz", "old", 0444);
    const std::string why = WriteFileAtomically(folder, "locked.kvz", "new");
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
    ASSERT_EQ(WriteFileAtomically(shared, "theirs.bmp", "theirs"), "");
    ASSERT_EQ(::chmod((shared + "/theirs.bmp").c_str(), 0644), 0);
    const auto why = AsOrdinaryUser([&] { return WriteFileAtomically(shared, "theirs.bmp", "mine"); });
    ASSERT_TRUE(why);
    EXPECT_EQ(*why, "Cannot replace \"" + shared + "/theirs.bmp\": the file is read-only");
    EXPECT_EQ(ReadText(shared + "/theirs.bmp"), "theirs");
    EXPECT_EQ(FolderSnapshot(shared).size(), 1u);
}

// Every file of a folder and the folders beside it, with link targets and
// contents, for "nothing else changed".
std::vector<std::string> TreeOf(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink())
            line += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            line += " = " + ReadText(entry.path().string());
        entries.push_back(std::move(line));
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A symbolic link of the folder stays a link and the file it leads to gets
// the new content, through a chain of links too, as long as that file exists
// and lies inside the folder. The folder's own path may pass through links.
TEST_F(FileWrite, WritesThroughSymbolicLinksInsideTheFolder) {
    const std::string project = folder + "/proj";
    fs::create_directories(project + "/sub");
    fs::create_directory(folder + "/outside");
    ASSERT_EQ(WriteFileAtomically(project + "/sub", "ship.kvz", "old"), "");
    ASSERT_EQ(::chmod((project + "/sub/ship.kvz").c_str(), 0600), 0);
    fs::create_symlink("sub/ship.kvz", project + "/ship.kvz");
    fs::create_symlink(project + "/ship.kvz", project + "/again.kvz");
    fs::create_symlink("../outside/../proj/sub/ship.kvz", project + "/round.kvz");
    fs::create_symlink("proj", folder + "/alias");
    const struct {
        std::string folder;
        const char* name;
    } cases[] = {
        {project, "ship.kvz"}, {project, "again.kvz"}, {project, "round.kvz"}, {folder + "/alias", "ship.kvz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.name);
        ASSERT_EQ(WriteFileAtomically(c.folder, c.name, std::string("via ") + c.name), "");
        EXPECT_TRUE(fs::is_symlink(project + "/" + c.name));
        EXPECT_EQ(ReadText(project + "/sub/ship.kvz"), std::string("via ") + c.name);
        EXPECT_EQ(ModeOf(project + "/sub/ship.kvz"), 0600);
    }
    ASSERT_EQ(WriteFileAtomically(folder + "/alias", "new.kvz", "born"), "");
    EXPECT_EQ(TreeOf(folder), (std::vector<std::string>{
                                  "alias -> proj", "outside", "proj", "proj/again.kvz -> " + project + "/ship.kvz",
                                  "proj/new.kvz = born", "proj/round.kvz -> ../outside/../proj/sub/ship.kvz",
                                  "proj/ship.kvz -> sub/ship.kvz", "proj/sub", "proj/sub/ship.kvz = via ship.kvz"}));
}

// A link that leads out of the folder, or to nothing, is not followed:
// nothing is written anywhere and the message says where the link leads.
TEST_F(FileWrite, LinksOutOfTheFolderOrToNothingAreRefused) {
    const std::string project = folder + "/proj";
    fs::create_directories(project + "/sub");
    fs::create_directory(folder + "/outside");
    const std::string real = fs::canonical(folder).string();
    ASSERT_EQ(WriteFileAtomically(folder + "/outside", "victim.txt", "theirs"), "");
    fs::create_symlink("../outside/victim.txt", project + "/victim.kvz");
    fs::create_symlink(folder + "/outside/new.opt", project + "/away.opt");
    fs::create_symlink("victim.kvz", project + "/hop.kvz");
    fs::create_symlink("sub/later.kvz", project + "/later.kvz");
    fs::create_symlink("../outside", project + "/up.bmp");
    fs::create_symlink("loop", project + "/loop");
    const std::string outside = ", outside the folder \"" + project + "\"";
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"victim.kvz", "it leads to \"" + real + "/outside/victim.txt\"" + outside},
        {"away.opt", "it leads to \"" + real + "/outside/new.opt\"" + outside},
        {"hop.kvz", "it leads to \"" + real + "/outside/victim.txt\"" + outside},
        {"later.kvz", "it leads to \"" + real + "/proj/sub/later.kvz\", which does not exist"},
        {"up.bmp", "it leads to \"" + real + "/outside\"" + outside},
    };
    const auto before = TreeOf(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string link = project + "/" + c.name;
        EXPECT_EQ(WriteFileAtomically(project, c.name, "bytes"),
                  "Cannot write through the symbolic link \"" + link + "\": " + c.message);
        StagedFiles files(project);
        EXPECT_EQ(files.Add("fine.kvz", "fine"), "");
        EXPECT_EQ(files.Add(c.name, "bytes"), "Cannot write through the symbolic link \"" + link + "\": " + c.message);
        EXPECT_EQ(files.Count(), 1u);
    }
    EXPECT_EQ(WriteFileAtomically(project, "loop", "x"),
              "Cannot replace \"" + project + "/loop\": its symbolic links lead round in a circle");
    EXPECT_EQ(TreeOf(folder), before);
    // A name that is no plain file name of the folder.
    for (const char* name : {"../outside/victim.txt", "sub/x", "", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_NE(WriteFileAtomically(project, name, "x").find("is not the name of a file in the folder"),
                  std::string::npos);
    }
    EXPECT_EQ(TreeOf(folder), before);
}

// Names up to the longest a file system allows: the temporary name must fit
// as well.
TEST_F(FileWrite, LongestNamesCanBeWritten) {
    for (const size_t length : {240u, 245u, 251u, 255u}) {
        SCOPED_TRACE(length);
        const std::string name = std::string(length - 4, 'n') + ".kvz";
        const std::string path = folder + "/" + name;
        ASSERT_EQ(WriteFileAtomically(folder, name, "first"), "");
        ASSERT_EQ(WriteFileAtomically(folder, name, "second"), "");
        EXPECT_EQ(ReadText(path), "second");
    }
    EXPECT_EQ(FolderSnapshot(folder).size(), 4u);
}

TEST_F(FileWrite, WhatIsNotAFileIsRefused) {
    fs::create_directory(folder + "/taken");
    EXPECT_EQ(WriteFileAtomically(folder, "taken", "x"),
              "Cannot replace \"" + folder + "/taken\": a folder has its name");
    EXPECT_TRUE(fs::is_directory(folder + "/taken"));
    EXPECT_TRUE(WriteFileAtomically(folder + "/gone", "x", "x").starts_with("Cannot create a file beside"));
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
}

TEST_F(FileWrite, FullDiskKeepsTheOldFile) {
    const std::string path = Put("ship.kvz", "old content", 0640);
    {
        FileSizeLimit limit(100);
        EXPECT_TRUE(WriteFileAtomically(folder, "ship.kvz", std::string(1000, 'x'))
                        .starts_with("Cannot write \"" + path + "\""));
        EXPECT_EQ(WriteFileAtomically(folder, "ship.kvz", std::string(100, 'y')), "");
    }
    EXPECT_EQ(ReadText(path), std::string(100, 'y'));
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
}

// A file's bytes handed over in pieces as they are made: the pieces in
// order are the file. A piece that cannot be written (a full disk) fails the
// write, tells the maker so that it can stop, and keeps the old file; an
// exception out of the maker (a want of memory) leaves with the old file
// kept. Neither leaves a temporary file.
TEST_F(FileWrite, BytesMadeInPiecesAreWrittenInPieces) {
    const std::string path = Put("ship.kvz", "old content", 0640);
    const std::string big(70000, 'b');
    ASSERT_EQ(
        WriteFileAtomically(folder, "ship.kvz",
                            [&big](const WritePiece& write) {
                                for (const std::string_view piece : {std::string_view("first "), std::string_view(),
                                                                     std::string_view(big), std::string_view(" last")})
                                    EXPECT_TRUE(write(piece));
                            }),
        "");
    EXPECT_EQ(ReadText(path), "first " + big + " last");
    EXPECT_EQ(ModeOf(path), 0640u);

    std::vector<bool> taken;
    {
        FileSizeLimit limit(100);
        EXPECT_TRUE(WriteFileAtomically(folder, "ship.kvz", [&taken](const WritePiece& write) {
                        for (int i = 0; i < 4; ++i) taken.push_back(write(std::string(40, 'x')));
                    }).starts_with("Cannot write \"" + path + "\": File too large"));
    }
    EXPECT_EQ(taken, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(ReadText(path), "first " + big + " last");

    EXPECT_THROW(WriteFileAtomically(folder, "ship.kvz",
                                     [](const WritePiece& write) {
                                         write("half a file");
                                         throw std::bad_alloc();
                                     }),
                 std::bad_alloc);
    EXPECT_EQ(FolderSnapshot(folder), (std::map<std::string, std::string>{{"ship.kvz", "first " + big + " last"}}));
}

// A batch changes nothing until it is put in place: not when a later file
// of it fails, not when it is dropped.
TEST_F(FileWrite, BatchChangesNothingUntilCommitted) {
    const std::string a = Put("a.bmp", "old a");
    const std::string b = Put("b.bmp", "old b");
    const auto before = FolderSnapshot(folder);
    {
        StagedFiles files(folder);
        ASSERT_EQ(files.Add("a.bmp", "new a"), "");
        ASSERT_EQ(files.Add("b.bmp", "new b"), "");
        FileSizeLimit limit(50);
        EXPECT_NE(files.Add("c.bmp", std::string(80, 'c')), "");
        EXPECT_EQ(files.Count(), 2u);
        EXPECT_EQ(FolderSnapshot(folder).size(), 4u);  // two temporary files
    }
    EXPECT_EQ(FolderSnapshot(folder), before);

    StagedFiles files(folder);
    ASSERT_EQ(files.Add("a.bmp", "new a"), "");
    ASSERT_EQ(files.Add("c.bmp", "new c"), "");
    ASSERT_EQ(files.Add("a.bmp", "newer a"), "");  // the later one stands
    EXPECT_EQ(ReadText(a), "old a");
    const FilesWritten written = files.Commit();
    EXPECT_EQ(written.Count, 3u);
    EXPECT_EQ(written.Error, "");
    EXPECT_EQ(files.Count(), 0u);
    EXPECT_EQ(FolderSnapshot(folder),
              (std::map<std::string, std::string>{{"a.bmp", "newer a"}, {"b.bmp", "old b"}, {"c.bmp", "new c"}}));
}

// What a killed save leaves (its temporary file) goes with the next tidying
// of the folder; what a running process writes, entries of another kind or
// another folder, and names that only look like the temporary files stay.
TEST_F(FileWrite, TemporaryFilesOfEndedProcessesGoAndNothingElse) {
    using file_test::TemporaryName;
    const pid_t ended = file_test::EndedProcessId();
    ASSERT_GT(ended, 0);
    const std::string dead = std::to_string(ended);
    const std::vector<std::string> leftovers = {TemporaryName(ended, 0), TemporaryName(ended, 17)};
    const std::vector<std::string> kept = {
        TemporaryName(::getpid(), 3),  // this process's own, being written
        TemporaryName(1, 0),           // a running process's
        ".mirvak-" + dead + "-0.tmp.bak",
        "mirvak-" + dead + "-0.tmp",
        ".mirvak-" + dead + "-0.TMP",
        ".mirvak-" + dead + ".tmp",
        ".mirvak--0.tmp",
        ".mirvak-" + dead + "-.tmp",
        ".mirvak-" + dead + "-x.tmp",
        ".mirvak-0" + dead + "-0.tmp",
        ".mirvak-" + dead + "-01.tmp",
        ".mirvak-+" + dead + "-0.tmp",
        ".mirvak-" + dead + "-0-1.tmp",
        ".mirvak-99999999999999999999-0.tmp",
        "ship.kvz",
    };
    for (const std::string& name : leftovers) Put(name, "half a project");
    for (const std::string& name : kept) Put(name, "keep");
    // A link of such a name, to a file outside the folder and to one inside;
    // a folder of such a name; such a file in a sub-folder.
    const std::string outside = MakeTempFolder("mirvak_file_io_outside_");
    ASSERT_EQ(WriteFileAtomically(outside, "theirs.tmp", "theirs"), "");
    ASSERT_EQ(::symlink((outside + "/theirs.tmp").c_str(), (folder + "/" + TemporaryName(ended, 1)).c_str()), 0);
    ASSERT_EQ(::symlink("ship.kvz", (folder + "/" + TemporaryName(ended, 2)).c_str()), 0);
    fs::create_directory(folder + "/" + TemporaryName(ended, 4));
    fs::create_directory(folder + "/sub");
    ASSERT_EQ(WriteFileAtomically(folder + "/sub", TemporaryName(ended, 5), "in a sub-folder"), "");

    std::set<std::string> expected;
    for (const auto& [name, size] : FolderSnapshot(folder)) expected.insert(name);
    for (const std::string& name : leftovers) expected.erase(name);

    EXPECT_EQ(RemoveLeftoverTemporaries(folder), leftovers.size());
    std::set<std::string> left;
    for (const auto& [name, size] : FolderSnapshot(folder)) left.insert(name);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(ReadText(outside + "/theirs.tmp"), "theirs");
    EXPECT_EQ(ReadText(folder + "/ship.kvz"), "keep");
    EXPECT_EQ(RemoveLeftoverTemporaries(folder), 0u);  // nothing more to tidy
    EXPECT_EQ(RemoveLeftoverTemporaries(folder + "/none"), 0u);
    fs::remove_all(outside);
}

class FileRead : public FileWrite {
protected:
    // A file of `bytes` zero bytes that takes no room on the disk.
    std::string Sparse(const std::string& name, uint64_t bytes) {
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(bytes)), 0);
        ::close(fd);
        return path;
    }
};

// Whatever is at the name, it is refused at once with what it is: nothing
// waits for a writer that never comes, and nothing reads without end.
TEST_F(FileRead, RefusesWhatIsNotAPlainFile) {
    for (const file_test::NotAPlainFile& entry : file_test::kNotPlainFiles) {
        SCOPED_TRACE(entry.Name);
        const std::string path = folder + "/entry.bmp";
        ASSERT_TRUE(entry.Make(path)) << std::strerror(errno);
        std::string why;
        {
            file_test::HangGuard guard(std::string("reading a ") + entry.Name);
            EXPECT_FALSE(ReadFileBytes(path, &why).has_value());
        }
        EXPECT_EQ(why, file_test::NotAPlainFileRefusal(path, entry));
        fs::remove_all(path);
    }
    // Through a link, a FIFO is named as what the link leads to.
    ASSERT_EQ(::mkfifo((folder + "/pipe").c_str(), 0644), 0);
    fs::create_symlink("pipe", folder + "/linked.kvz");
    std::string why;
    {
        file_test::HangGuard guard("reading a link to a FIFO");
        EXPECT_FALSE(ReadFileBytes(folder + "/linked.kvz", &why).has_value());
    }
    EXPECT_EQ(why, "Cannot read \"" + folder +
                       "/linked.kvz\": it is a symbolic link to a FIFO (named pipe), not a "
                       "plain file");
    // A link to a plain file is read as the file.
    Put("plain.bmp", "plain");
    fs::create_symlink("plain.bmp", folder + "/to plain.bmp");
    EXPECT_EQ(ReadFileBytes(folder + "/to plain.bmp"), (std::vector<uint8_t>{'p', 'l', 'a', 'i', 'n'}));
}

// A refusal names the entry the read looked at, not what the name holds a
// moment later: here the name holds a socket and a link to a plain file by
// turns, swapped as one step by another thread while it is read again and
// again. The socket is refused as a socket, the link read as its file;
// nothing there is ever a link to a socket.
TEST_F(FileRead, ARefusalNamesTheEntryThatWasLookedAt) {
    const std::string path = folder + "/entry.bmp";
    const std::string other = folder + "/other.bmp";
    ASSERT_TRUE(file_test::MakeUnixSocket(path)) << std::strerror(errno);
    Put("plain.bmp", "plain");
    fs::create_symlink("plain.bmp", other);
    const file_test::NotAPlainFile& socket = file_test::kNotPlainFiles[3];
    ASSERT_STREQ(socket.Name, "socket");
    const std::string refusal = file_test::NotAPlainFileRefusal(path, socket);

    std::atomic<bool> done = false;
    std::thread swapper([&] {
        while (!done) ::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
    });
    int refused = 0, read = 0;
    std::set<std::string> wrong;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (int i = 0; i < 50000 && wrong.empty() && (i % 100 != 0 || std::chrono::steady_clock::now() < until); ++i) {
        std::string why;
        const auto bytes = ReadFileBytes(path, &why);
        if (bytes) {
            ++read;
            if (*bytes != std::vector<uint8_t>{'p', 'l', 'a', 'i', 'n'}) wrong.insert("read other bytes");
        } else if (why == refusal) {
            ++refused;
        } else {
            wrong.insert(why);
        }
    }
    done = true;
    swapper.join();
    EXPECT_EQ(wrong, std::set<std::string>{});
    EXPECT_GT(refused, 0);
    EXPECT_GT(read, 0);
}

// A file larger than its reader's limit is refused by its size alone,
// before any memory is taken for it; by default the limit is 2 GiB.
TEST_F(FileRead, RefusesAFileLargerThanItsLimit) {
    const std::string ten = Put("ten", "0123456789");
    const struct {
        std::string path;
        uint64_t limit;
        std::string refusal;  // empty: read
    } cases[] = {
        {ten, 10, ""},
        {ten, 9, "Cannot read \"" + ten + "\": it is 10 bytes long, more than the 9 bytes such a file may be"},
        {Sparse("huge.kvz", kReadFileMaxBytes + 1), kReadFileMaxBytes,
         "Cannot read \"" + folder +
             "/huge.kvz\": it is 2147483649 bytes long, more than the 2147483648 bytes such a file may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.limit));
        std::string why;
        std::optional<std::vector<uint8_t>> bytes;
        {
            file_test::HangGuard guard("reading " + c.path);
            bytes = c.limit == kReadFileMaxBytes ? ReadFileBytes(c.path, &why) : ReadFileBytes(c.path, &why, c.limit);
        }
        EXPECT_EQ(bytes.has_value(), c.refusal.empty());
        EXPECT_EQ(why, c.refusal);
    }
}

// A read of more than the memory reserve asks first whether the process can
// get that memory, and is refused naming what it needs and what is there,
// before the memory is taken (under a memory limit the system would end the
// process instead); a smaller read does not ask. A bitmap read as far as
// its header declares asks for what it declares.
TEST_F(FileRead, ALargeReadAsksForItsMemoryFirst) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::string ten = Put("ten", "0123456789");
    const std::string big = Sparse("big.kvz", kMemoryReserve + 1);
    // A bitmap of more pixels than the reserve's bytes.
    constexpr int32_t kSide = 16384;
    static_assert(uint64_t{kSide} * kSide > kMemoryReserve);
    std::vector<uint8_t> header = EncodeTextureBitmap(kSide, kSide, {}, {});
    const std::string bitmap = folder + "/big.bmp";
    file_test::WriteAroundAHole(bitmap, std::string_view(reinterpret_cast<const char*>(header.data()), header.size()),
                                uint64_t{kSide} * kSide, {});
    const std::string reserveMB = std::to_string(kMemoryReserve / kMiB);
    const std::string bitmapNeed = "it needs about " + std::to_string(uint64_t{kSide} * kSide / kMiB + 1) + " MB";
    const struct {
        std::string path;
        uint64_t room;
        std::string refusal;  // empty: read
    } cases[] = {
        {ten, 0, ""},
        {big, kMemoryReserve,
         "Cannot read \"" + big + "\": it needs about " + std::to_string(kMemoryReserve / kMiB + 1) +
             " MB of memory, and " + reserveMB + " MB are available"},
        {big, kMemoryReserve + 1, ""},
        {bitmap, 10 * kMiB, "Cannot read \"" + bitmap + "\": " + bitmapNeed + " of memory, and 10 MB are available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.room));
        ScopedAvailableMemory room(c.room);
        std::string why;
        const uint64_t before = BytesReadFromFiles();
        const bool read =
            c.path == bitmap ? ReadBitmapFileBytes(c.path, &why).has_value() : ReadFileBytes(c.path, &why).has_value();
        EXPECT_EQ(read, c.refusal.empty());
        EXPECT_EQ(why, c.refusal);
        if (!read) {
            EXPECT_LT(BytesReadFromFiles() - before, kMiB);
        }
    }
    // The texture's read says it too.
    ScopedAvailableMemory room(10 * kMiB);
    EXPECT_EQ(ReadTextureBitmap(bitmap).error,
              "Cannot read \"" + bitmap + "\": " + bitmapNeed + " of memory, and 10 MB are available");
}

// A file that yields more than it held when it was opened is read to that
// size: here one of the system's files that say they hold nothing and yield
// text, as a file some other program keeps writing to would yield more.
TEST_F(FileRead, StopsAtTheSizeTheFileHadWhenOpened) {
    const std::string grows = "/proc/self/status";
    struct stat st {};
    if (::stat(grows.c_str(), &st) != 0 || st.st_size != 0) GTEST_SKIP() << "no such file here";
    file_test::HangGuard guard("reading " + grows);
    EXPECT_EQ(ReadFileBytes(grows), std::vector<uint8_t>{});
}

// A file there is not enough memory for is refused with that reason; no
// allocation failure leaves the reader. The file is as large as the
// reserve, which a read asks for no room within.
TEST_F(FileRead, ReportsThatThereIsNotMemoryEnough) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator ends the program instead";
    const std::string path = Sparse("big.bmp", kMemoryReserve);
    file_test::FreshProcessDeathTests fresh;
    EXPECT_EXIT(
        {
            if (!file_test::LimitMemoryTo(kMemoryReserve / 2)) file_test::ExitTelling("no limit");
            std::string why;
            file_test::ExitTelling(ReadFileBytes(path, &why) ? "read" : why);
        },
        ::testing::ExitedWithCode(0),
        "Cannot read \".*/big.bmp\": there is not enough memory for its " + std::to_string(kMemoryReserve) + " bytes");
}

}  // namespace
}  // namespace mirvak
