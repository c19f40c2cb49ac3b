// Conditions of a careful user's bad day for file tests: a disk that fills
// (every file is limited in size, so a write past the limit fails as on a
// full disk, without any special folder or rights), a user without the
// rights the test process may have (the test runs as root on some machines),
// entries that are not plain files where a file is read, and a guard that
// turns a read that hangs into a failure.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace mirvak::file_test {

// While it lives, no file grows beyond `bytes`: a write past that fails
// (EFBIG) as it fails on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// The id of a process that ran and has ended (a child that exited at once,
// its exit collected): no process has it until the system gives it out
// again, which takes a full turn of the ids.
inline pid_t EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    if (child > 0) ::waitpid(child, &status, 0);
    return child;
}

// The name a write gives its temporary file in a process: as a killed save
// leaves it behind.
inline std::string TemporaryName(pid_t pid, int serial) {
    return ".mirvak-" + std::to_string(pid) + "-" + std::to_string(serial) + ".tmp";
}

// Runs fn as an ordinary user and hands back what it returns: in a child
// process that gives up the rights of root when the tests run as root, in
// this process otherwise. nullopt when the child could not run it.
inline std::optional<std::string> AsOrdinaryUser(const std::function<std::string()>& fn) {
    if (!RunningAsRoot()) return fn();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        const std::string result = fn();
        size_t done = 0;
        while (done < result.size()) {
            const ssize_t n = ::write(pipeEnds[1], result.data() + done, result.size() - done);
            if (n <= 0) ::_exit(3);
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(pipeEnds[0], buf, sizeof buf);
        if (n <= 0) break;
        result.append(buf, static_cast<size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

// Whether the program runs under AddressSanitizer, whose allocator reports
// a failed allocation itself instead of throwing std::bad_alloc.
inline constexpr bool kUnderAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// A field of the system's count of the process's memory pages: 0 the size
// of its address space, 1 what it has in use (resident). 0 when it cannot
// be read.
inline uint64_t MemoryPages(int field) {
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text);
    ::close(fd);
    if (n <= 0) return 0;
    const char* at = text;
    const char* end = text + n;
    for (int i = 0; i < field; ++i) {
        at = std::find(at, end, ' ');
        if (at == end) return 0;
        ++at;
    }
    uint64_t pages = 0;
    std::from_chars(at, end, pages);
    return pages;
}
inline uint64_t ResidentPages() { return MemoryPages(1); }

// No more memory for the process than it has taken and `more` bytes
// beyond. For a death test's statement (see ExitTelling).
inline bool LimitMemoryTo(uint64_t more) {
    const uint64_t bytes = MemoryPages(0) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)) + more;
    const rlimit limit{bytes, bytes};
    return MemoryPages(0) > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// While it lives, the process has all but `spare` bytes of the memory it
// may still take (under LimitMemoryTo) in use: taken in blocks from large to
// small until none more is given, then `spare` bytes given back, enough for
// a message but not for anything of size. For a death test's statement. The
// blocks are chained through their own first bytes, so holding them takes
// no memory besides.
class MemoryTaken {
public:
    explicit MemoryTaken(size_t spare) {
        void* room = std::malloc(spare);
        asm volatile("" : : "g"(room) : "memory");  // taken, not optimised away
        for (size_t block = size_t{1} << 26; block >= sizeof(void*); block /= 4)
            while (void* taken = std::malloc(block)) {
                *static_cast<void**>(taken) = last_;
                last_ = taken;
            }
        std::free(room);
    }
    ~MemoryTaken() {
        while (last_) {
            void* next = *static_cast<void**>(last_);
            std::free(last_);
            last_ = next;
        }
    }
    MemoryTaken(const MemoryTaken&) = delete;
    MemoryTaken& operator=(const MemoryTaken&) = delete;

private:
    void* last_ = nullptr;
};

// "n bytes, hash h" of bytes, and of a file read in small pieces (so that
// it takes no memory of size): for a death test to tell what it wrote.
inline uint64_t HashOn(uint64_t hash, std::string_view bytes) {  // 64-bit FNV-1a, continued
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
    return hash;
}
inline constexpr uint64_t kHashStart = 14695981039346656037u;
inline std::string SizeAndHash(std::string_view bytes) {
    return std::to_string(bytes.size()) + " bytes, hash " + std::to_string(HashOn(kHashStart, bytes));
}
inline std::string SizeAndHashOfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "no file";
    uint64_t hash = kHashStart, size = 0;
    char piece[16384];
    for (ssize_t n; (n = ::read(fd, piece, sizeof piece)) > 0; size += static_cast<uint64_t>(n))
        hash = HashOn(hash, std::string_view(piece, static_cast<size_t>(n)));
    ::close(fd);
    return std::to_string(size) + " bytes, hash " + std::to_string(hash);
}

// Ends a death test's statement: writes text to the standard error output,
// where the test's pattern looks for it, and ends the process well. Tests
// of a want of memory run so, in a process of their own started afresh
// (the "threadsafe" style): memory an earlier test freed could otherwise
// serve what should fail.
[[noreturn]] inline void ExitTelling(const std::string& text) {
    const std::string line = text + "\n";
    [[maybe_unused]] const ssize_t n = ::write(2, line.data(), line.size());
    std::_Exit(0);
}

// While it lives, death tests run in a process started afresh.
class FreshProcessDeathTests {
public:
    FreshProcessDeathTests() : old_(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~FreshProcessDeathTests() { GTEST_FLAG_SET(death_test_style, old_); }
    FreshProcessDeathTests(const FreshProcessDeathTests&) = delete;
    FreshProcessDeathTests& operator=(const FreshProcessDeathTests&) = delete;

private:
    std::string old_;
};

// Ends the test program with a message when what it guards has not ended
// within `limit`, or has taken more than a gigabyte of memory meanwhile: a
// read that waits for ever or reads without end shows as a failure at once,
// not as a test stuck until the test command's time-out or a machine out of
// memory. In the ordinary case it waits for nothing.
class HangGuard {
public:
    explicit HangGuard(std::string what, std::chrono::milliseconds limit = std::chrono::seconds(5))
        : what_(std::move(what)), limit_(limit), startPages_(ResidentPages()) {
        watcher_ = std::thread([this] { Watch(); });
    }
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_one();
        watcher_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    void Watch() {
        const auto deadline = std::chrono::steady_clock::now() + limit_;
        const uint64_t pageBytes = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_) {
            if (std::chrono::steady_clock::now() >= deadline) Fail("did not end within the time allowed");
            const uint64_t pages = ResidentPages();
            if (pages > startPages_ && (pages - startPages_) * pageBytes > (uint64_t{1} << 30))
                Fail("took more than a gigabyte of memory");
            ended_.wait_for(lock, std::chrono::milliseconds(10));
        }
    }
    [[noreturn]] void Fail(const char* why) {
        const std::string text = "\nFAILED: " + what_ + " " + why + "; the test program ends here.\n";
        [[maybe_unused]] const ssize_t n = ::write(2, text.data(), text.size());
        std::_Exit(1);
    }

    std::string what_;
    std::chrono::milliseconds limit_;
    uint64_t startPages_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread watcher_;
};

// A file of the bytes before, then `hole` zero bytes that take no room on
// the disk, then the bytes after.
inline void WriteAroundAHole(const std::string& path, std::string_view before, uint64_t hole, std::string_view after) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::write(fd, before.data(), before.size()), static_cast<ssize_t>(before.size())) << path;
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(before.size() + hole)), 0) << path;
    EXPECT_GE(::lseek(fd, 0, SEEK_END), 0) << path;
    EXPECT_EQ(::write(fd, after.data(), after.size()), static_cast<ssize_t>(after.size())) << path;
    ::close(fd);
}

// Entries that are not plain files, made at a name a command reads.
struct NotAPlainFile {
    const char* Name;       // for the trace of a case
    const char* Described;  // what a refusal calls it
    bool (*Make)(const std::string& path);
};

inline bool MakeUnixSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);  // the socket file stays
    return bound;
}

inline constexpr NotAPlainFile kNotPlainFiles[] = {
    {"FIFO", "a FIFO (named pipe)", [](const std::string& path) { return ::mkfifo(path.c_str(), 0644) == 0; }},
    {"link to /dev/zero", "a symbolic link to a character device",
     [](const std::string& path) { return ::symlink("/dev/zero", path.c_str()) == 0; }},
    {"folder", "a folder", [](const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0; }},
    {"socket", "a socket", MakeUnixSocket},
};

// The reader's refusal of such an entry at path.
inline std::string NotAPlainFileRefusal(const std::string& path, const NotAPlainFile& entry) {
    return "Cannot read \"" + path + "\": it is " + entry.Described + ", not a plain file";
}

}  // namespace mirvak::file_test
