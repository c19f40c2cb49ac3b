#include "util/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

#include "util/memory_room.h"
#include "util/message_text.h"
#include "util/paths.h"

namespace mirvak {

namespace {

std::string SystemReason(const std::string& what, const std::string& path) {
    return what + " " + QuotedPath(path) + ": " + std::strerror(errno);
}

// The real path of a folder (every symbolic link of it resolved), or the
// reason it has none, for the file path of a write into it.
std::string RealFolder(const std::string& folder, const std::string& path, std::string& root) {
    std::optional<std::string> real = RealPath(folder.empty() ? "." : folder);
    if (!real) return SystemReason("Cannot create a file beside", path);
    root = std::move(*real);
    return {};
}

// Whether a real path is the folder root or lies inside it.
bool InsideFolder(const std::string& root, const std::string& real) {
    if (root == "/") return real.starts_with('/');
    return real.starts_with(root) && (real.size() == root.size() || real[root.size()] == '/');
}

// Where a path leads that does not exist: its folder's real path and its
// name when that folder exists, otherwise the path with "." and ".." taken
// out.
std::string MissingDestination(const std::string& at) {
    std::string folder;
    if (RealFolder(FolderOf(at), at, folder).empty()) return InFolder(folder, FileTitleOf(at));
    return std::filesystem::path(at).lexically_normal().string();
}

std::string LinkRefusal(const std::string& path, const std::string& destination, const std::string& why) {
    return "Cannot write through the symbolic link " + QuotedPath(path) + ": it leads to " + QuotedPath(destination) +
           ", " + why;
}

// Where a write to the file `name` of the folder whose real path is root
// goes: that file, or the file its symbolic links lead to, which must exist
// and lie inside the folder; with its permission bits when it exists. path
// names the file in messages.
struct Target {
    std::string Path;
    bool Exists = false;
    mode_t Mode = 0;
};

std::string FindTarget(const std::string& root, const std::string& folder, const std::string& name,
                       const std::string& path, Target& target) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return "Cannot write " + QuotedPath(path) + ": " + QuotedPath(name) +
               " is not the name of a file in the folder " + QuotedPath(folder);
    std::string at = InFolder(root, name);
    bool linked = false;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (linked) {
                const std::string destination = MissingDestination(at);
                return LinkRefusal(path, destination,
                                   InsideFolder(root, destination) ? "which does not exist"
                                                                   : "outside the folder " + QuotedPath(folder));
            }
            if (errno != ENOENT) return SystemReason("Cannot examine", at);
            target = {at, false, 0};
            return {};
        }
        if (!S_ISLNK(st.st_mode)) {
            if (linked) {
                std::optional<std::string> real = RealPath(at);
                if (!real) return SystemReason("Cannot follow the link", path);
                at = std::move(*real);
                if (!InsideFolder(root, at)) return LinkRefusal(path, at, "outside the folder " + QuotedPath(folder));
            }
            if (S_ISDIR(st.st_mode)) return "Cannot replace " + QuotedPath(path) + ": a folder has its name";
            if (!S_ISREG(st.st_mode)) return "Cannot replace " + QuotedPath(path) + ": it is not a plain file";
            // A file the user may not write, or one marked read-only for
            // everyone (which the system's administrator could still write),
            // is left alone, as an editor leaves it.
            if (::faccessat(AT_FDCWD, at.c_str(), W_OK, AT_EACCESS) != 0 ||
                (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
                return "Cannot replace " + QuotedPath(path) + ": the file is read-only";
            target = {at, true, static_cast<mode_t>(st.st_mode & 0777)};
            return {};
        }
        if (hops == 40) return "Cannot replace " + QuotedPath(path) + ": its symbolic links lead round in a circle";
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(at.c_str(), link.data(), link.size());
        if (n < 0) return SystemReason("Cannot follow the link", at);
        link.resize(static_cast<size_t>(n));
        at = link.starts_with('/') ? link : InFolder(FolderOf(at), link);
        linked = true;
    }
}

// The temporary files' names: kTemporaryStart, the process id, "-", a serial
// number, kTemporaryEnd (RemoveLeftoverTemporaries knows them by it).
constexpr std::string_view kTemporaryStart = ".mirvak-";
constexpr std::string_view kTemporaryEnd = ".tmp";

// A new temporary file in the folder: a short name of its own, so that it
// fits wherever the target's name fits, made only if no file has it.
int CreateTemporary(const std::string& folder, mode_t mode, std::string& temp) {
    static std::atomic<uint32_t> serial{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = InFolder(folder, std::string(kTemporaryStart) + std::to_string(::getpid()) + "-" +
                                    std::to_string(serial++) + std::string(kTemporaryEnd));
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename in the folder last (some file systems do not flush
// folders; the file is in place all the same).
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// What a file system entry that is not a plain file is, for messages.
std::string KindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "an entry of an unknown kind";
}

// The refusal of what was looked at for path: an entry of the mode, or a
// symbolic link that led to one.
std::string NotAPlainFile(const std::string& path, bool linked, mode_t mode) {
    return "Cannot read " + QuotedPath(path) + ": it " + (linked ? "is a symbolic link to " : "is ") +
           KindOfEntry(mode) + ", not a plain file";
}

// A descriptor closed when it goes.
struct Descriptor {
    int fd;
    explicit Descriptor(int open) : fd(open) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The entry at path looked at, not opened (O_PATH: a device is never
// opened, a FIFO never waited on, and a socket, which cannot be opened at
// all, is seen too): the entry itself, or, when it is a symbolic link, what
// the link leads to, with linked set. The link is read from the entry looked
// at and what it names is looked up from the link's own folder, so that the
// entry a refusal names is the one looked at, whatever the name holds a
// moment later. -1 with errno when there is nothing to look at.
int LookAt(const std::string& path, bool& linked) {
    linked = false;
    const size_t cut = path.find_last_of('/');
    if (cut == path.size() - 1) return ::open(path.c_str(), O_PATH | O_CLOEXEC);  // "folder/"
    const Descriptor in{::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)};
    if (in.fd < 0) return -1;
    const std::string name = FileTitleOf(path);
    Descriptor entry{::openat(in.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)};
    struct stat st {};
    if (entry.fd < 0 || ::fstat(entry.fd, &st) != 0 || !S_ISLNK(st.st_mode)) return std::exchange(entry.fd, -1);
    std::string link(PATH_MAX, '\0');
    const ssize_t n = ::readlinkat(entry.fd, "", link.data(), link.size());
    if (n < 0) return -1;
    link.resize(static_cast<size_t>(n));
    linked = true;
    return ::openat(in.fd, link.c_str(), O_PATH | O_CLOEXEC);
}

// Why the file open at fd cannot be read as a plain file, or an empty
// string; st gets what it is. linked: the entry looked at was a link.
std::string NotAPlainOpenFile(int fd, const std::string& path, bool linked, struct stat& st) {
    if (::fstat(fd, &st) != 0) return SystemReason("Cannot examine", path);
    if (!S_ISREG(st.st_mode)) return NotAPlainFile(path, linked, st.st_mode);
    return {};
}

std::string ByteCount(uint64_t bytes) {
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, bytes).ptr;
    return std::string(text, end) + (bytes == 1 ? " byte" : " bytes");
}

// The bytes taken from files by the reads so far.
std::atomic<uint64_t> bytesRead{0};

// The plain file at path opened for reading: looked at first without being
// opened, then opened through that look. An empty string, or why not; st
// gets what the open file is.
std::string OpenPlainFile(const std::string& path, Descriptor& file, struct stat& st) {
    bool linked = false;
    const Descriptor entry{LookAt(path, linked)};
    if (entry.fd < 0) return SystemReason("Cannot open", path);
    if (std::string why = NotAPlainOpenFile(entry.fd, path, linked, st); !why.empty()) return why;
    // Opened through the descriptor looked at; by its name again without /proc.
    char reopen[40] = "/proc/self/fd/";
    *std::to_chars(reopen + 14, reopen + sizeof reopen - 1, entry.fd).ptr = '\0';
    file.fd = ::open(reopen, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0 && errno == ENOENT) file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) return SystemReason("Cannot open", path);
    return NotAPlainOpenFile(file.fd, path, linked, st);
}

// Reads the open file on into data from `from` to its end, or to the end of
// the file when that comes first (data then ends there). An empty string, or
// why not.
std::string ReadOn(int fd, std::vector<uint8_t>& data, size_t from, const std::string& path) {
    size_t got = from;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n == 0) break;  // it shrank meanwhile
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemReason("Cannot read", path);
        }
        got += static_cast<size_t>(n);
        bytesRead.fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
    }
    data.resize(got);
    return {};
}

std::string TooLong(const std::string& path, uint64_t size, uint64_t maxBytes) {
    return "Cannot read " + QuotedPath(path) + ": it is " + ByteCount(size) + " long, more than the " +
           ByteCount(maxBytes) + " such a file may be";
}

std::string NoMemoryFor(const std::string& path, uint64_t size) {
    return "Cannot read " + QuotedPath(path) + ": there is not enough memory for its " + ByteCount(size);
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileAsDeclared(const std::string& path, size_t headBytes,
                                                       const DeclaredLength& declared, std::string* error,
                                                       uint64_t maxBytes, bool* wantOfMemory) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    struct stat st {};
    Descriptor file{-1};
    if (std::string why = OpenPlainFile(path, file, st); !why.empty()) return fail(std::move(why));
    const auto size = static_cast<uint64_t>(st.st_size);
    std::vector<uint8_t> data;
    uint64_t taking = std::min<uint64_t>(size, headBytes);
    try {
        data.resize(static_cast<size_t>(taking));
        if (std::string why = ReadOn(file.fd, data, 0, path); !why.empty()) return fail(std::move(why));
        // A file shorter than the head (or one that shrank) has no more to give.
        if (data.size() < headBytes) return data;
        taking = std::min(std::max<uint64_t>(declared(data), data.size()), size);
        if (taking > maxBytes) {
            if (taking == size) return fail(TooLong(path, size, maxBytes));
            return fail("Cannot read " + QuotedPath(path) + ": its first bytes declare " + ByteCount(taking) +
                        ", more than the " + ByteCount(maxBytes) + " such a file may be");
        }
        // Under a memory limit the system ends the process rather than fail
        // the allocation: a large read asks first.
        if (taking > kMemoryReserve)
            if (std::string shortfall = MemoryShortfall(taking); !shortfall.empty()) {
                if (wantOfMemory) *wantOfMemory = true;
                return fail("Cannot read " + QuotedPath(path) + ": " + shortfall);
            }
        const size_t head = data.size();
        data.resize(static_cast<size_t>(taking));
        if (std::string why = ReadOn(file.fd, data, head, path); !why.empty()) return fail(std::move(why));
    } catch (const std::bad_alloc&) {
        if (wantOfMemory) *wantOfMemory = true;
        return fail(NoMemoryFor(path, taking));
    }
    return data;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error, uint64_t maxBytes) {
    // A file that declares nothing: the whole of it.
    return ReadFileAsDeclared(
        path, 0, [](const std::vector<uint8_t>&) { return UINT64_MAX; }, error, maxBytes);
}

namespace {

std::function<void(const std::string& path)> fileOpened;  // ScopedFileOpened's

}  // namespace

ScopedFileOpened::ScopedFileOpened(std::function<void(const std::string& path)> opened)
    : old_(std::exchange(fileOpened, std::move(opened))) {}

ScopedFileOpened::~ScopedFileOpened() { fileOpened = std::move(old_); }

FileInChunks::~FileInChunks() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileInChunks::Open(const std::string& path, std::string* error, uint64_t maxBytes) {
    struct stat st {};
    Descriptor file{-1};
    std::string why = OpenPlainFile(path, file, st);
    if (why.empty() && static_cast<uint64_t>(st.st_size) > maxBytes)
        why = TooLong(path, static_cast<uint64_t>(st.st_size), maxBytes);
    if (!why.empty()) {
        if (error) *error = std::move(why);
        return false;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(file.fd, -1);
    size_ = static_cast<uint64_t>(st.st_size);
    path_ = path;
    error_.clear();
    if (fileOpened) fileOpened(path);
    return true;
}

std::optional<std::vector<uint8_t>> FileInChunks::ReadWhole(std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Under a memory limit the system ends the process rather than fail the
    // allocation: a large read asks first.
    if (size_ > kMemoryReserve)
        if (std::string shortfall = MemoryShortfall(size_); !shortfall.empty())
            return fail("Cannot read " + QuotedPath(path_) + ": " + shortfall);
    std::vector<uint8_t> data;
    try {
        data.resize(static_cast<size_t>(size_));
    } catch (const std::bad_alloc&) {
        return fail(NoMemoryFor(path_, size_));
    }
    const std::optional<size_t> got = ReadAt(0, data.data(), data.size());
    if (!got) return fail(error_);
    data.resize(*got);
    return data;
}

std::optional<size_t> FileInChunks::ReadAt(uint64_t at, uint8_t* out, size_t n) {
    if (at >= size_) return 0;
    n = static_cast<size_t>(std::min<uint64_t>(n, size_ - at));
    size_t got = 0;
    while (got < n) {
        const ssize_t r = ::pread(fd_, out + got, n - got, static_cast<off_t>(at + got));
        if (r == 0) break;  // it shrank meanwhile
        if (r < 0) {
            if (errno == EINTR) continue;
            error_ = SystemReason("Cannot read", path_);
            return std::nullopt;
        }
        got += static_cast<size_t>(r);
        bytesRead.fetch_add(static_cast<uint64_t>(r), std::memory_order_relaxed);
    }
    return got;
}

uint64_t BytesReadFromFiles() { return bytesRead.load(std::memory_order_relaxed); }

std::string WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes) {
    StagedFiles files(folder);
    if (std::string why = files.Add(name, bytes); !why.empty()) return why;
    return files.Commit().Error;
}

std::string WriteFileAtomically(const std::string& folder, const std::string& name, const MakePieces& make) {
    StagedFiles files(folder);
    if (std::string why = files.Add(name, make); !why.empty()) return why;
    return files.Commit().Error;
}

std::string WriteFileAtomically(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomically(folder, name,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

StagedFiles::StagedFiles(StagedFiles&& other) noexcept
    : folder_(std::move(other.folder_)),
      root_(std::move(other.root_)),
      bound_(other.bound_),
      staged_(std::move(other.staged_)) {
    other.staged_.clear();
}

StagedFiles& StagedFiles::operator=(StagedFiles&& other) noexcept {
    if (this != &other) {
        Discard();
        folder_ = std::move(other.folder_);
        root_ = std::move(other.root_);
        bound_ = other.bound_;
        staged_ = std::move(other.staged_);
        other.staged_.clear();
    }
    return *this;
}

std::string StagedFiles::Add(const std::string& name, std::string_view bytes) {
    return Add(name, [bytes](const WritePiece& write) { write(bytes); });
}

std::string StagedFiles::Add(const std::string& name, const MakePieces& make) {
    const std::string path = InFolder(folder_, name);
    if (!bound_) return "Cannot write " + QuotedPath(name) + ": no folder was given for it";
    if (root_.empty())
        if (std::string why = RealFolder(folder_, path, root_); !why.empty()) return why;
    Target target;
    if (std::string why = FindTarget(root_, folder_, name, path, target); !why.empty()) return why;
    Staged file{path, target.Path, {}, -1};
    staged_.reserve(staged_.size() + 1);  // so that nothing can fail once the file is made
    // A new file gets the usual permissions (the umask applies); a replaced
    // one keeps its own.
    file.Fd = CreateTemporary(FolderOf(target.Path), target.Exists ? target.Mode : 0666, file.Temp);
    if (file.Fd < 0) return SystemReason("Cannot create a file beside", path);
    // Removed again whatever way this ends, unless it was staged.
    struct Dropped {
        Staged* file;
        ~Dropped() {
            if (!file) return;
            ::close(file->Fd);
            ::unlink(file->Temp.c_str());
        }
    } dropped{&file};
    int failure = target.Exists && ::fchmod(file.Fd, target.Mode) != 0 ? errno : 0;
    const WritePiece write = [&file, &failure](std::string_view piece) {
        if (failure == 0 && !WriteAll(file.Fd, piece)) failure = errno != 0 ? errno : EIO;
        return failure == 0;
    };
    if (failure == 0) make(write);
    if (failure != 0) {
        errno = failure;
        return SystemReason("Cannot write", path);
    }
    // Start the write-back now, so that Commit's flushes overlap.
    ::sync_file_range(file.Fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    dropped.file = nullptr;
    staged_.push_back(std::move(file));
    return {};
}

std::string StagedFiles::Add(const std::string& name, const std::vector<uint8_t>& bytes) {
    return Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

FilesWritten StagedFiles::Commit() {
    // The folders to flush, known before anything is flushed or moved: once
    // the first file is in place nothing may take memory, or a want of it
    // would leave part of the batch in place.
    std::set<std::string> folders;
    for (const Staged& file : staged_) folders.insert(FolderOf(file.Target));
    FilesWritten result;
    size_t ready = 0;
    for (; ready < staged_.size(); ++ready) {
        Staged& file = staged_[ready];
        const bool synced = ::fsync(file.Fd) == 0;
        const bool closed = ::close(file.Fd) == 0;
        file.Fd = -1;
        if (!synced || !closed) {
            result.Error = SystemReason("Cannot write", file.Path);
            break;
        }
    }
    for (size_t i = 0; i < ready; ++i) {
        const Staged& file = staged_[i];
        if (::rename(file.Temp.c_str(), file.Target.c_str()) != 0) {
            result.Error = SystemReason("Cannot replace", file.Path);
            break;
        }
        ++result.Count;
    }
    if (result.Count > 0)
        for (const std::string& folder : folders) FlushFolder(folder);
    staged_.erase(staged_.begin(), staged_.begin() + static_cast<std::ptrdiff_t>(result.Count));
    Discard();
    return result;
}

void StagedFiles::Discard() {
    for (Staged& file : staged_) {
        if (file.Fd >= 0) ::close(file.Fd);
        ::unlink(file.Temp.c_str());
    }
    staged_.clear();
}

namespace {

// A whole number as std::to_string spells it: digits, no sign, no leading
// zero.
bool IsWholeNumberText(std::string_view text) {
    if (text.empty() || text.size() > 19 || (text[0] == '0' && text.size() > 1)) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process that made a temporary file of the name CreateTemporary gives,
// nullopt for any other name.
std::optional<pid_t> TemporaryOwner(std::string_view name) {
    if (!name.starts_with(kTemporaryStart) || !name.ends_with(kTemporaryEnd)) return std::nullopt;
    name.remove_prefix(kTemporaryStart.size());
    name.remove_suffix(kTemporaryEnd.size());
    const size_t dash = name.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = name.substr(0, dash), serial = name.substr(dash + 1);
    if (!IsWholeNumberText(pid) || !IsWholeNumberText(serial)) return std::nullopt;
    pid_t owner = 0;
    const auto [end, ec] = std::from_chars(pid.data(), pid.data() + pid.size(), owner);
    if (ec != std::errc() || end != pid.data() + pid.size() || owner <= 0) return std::nullopt;
    return owner;
}

// Whether a process runs: one that exists, whether or not it could be
// signalled.
bool ProcessRuns(pid_t pid) {
    if (pid == ::getpid()) return true;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

bool RemoveFile(const std::string& path) noexcept { return ::unlink(path.c_str()) == 0; }

size_t RemoveLeftoverTemporaries(const std::string& folder) noexcept {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return 0;
    }
    size_t removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::optional<pid_t> owner = TemporaryOwner(entry->d_name);
        if (!owner || ProcessRuns(*owner)) continue;
        // The entry itself, relative to the folder: never a file a link
        // leads to, never one elsewhere.
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlinkat(fd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

std::optional<std::string> RealPath(const std::string& path) {
    const std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) return false;
    return true;
}

}  // namespace mirvak
