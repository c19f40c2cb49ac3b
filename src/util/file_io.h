// Whole-file reads and safe whole-file writes. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the
// target, so a failed write never leaves a half file where a good one stood.
//
// Every write names the folder it writes into and a file name in it, and
// stays inside that folder: a file name that is a symbolic link is followed
// only when the link (through any chain of links) leads to an existing file
// inside the folder. A link that leads out of the folder, or to nothing, is
// refused with a message saying where it leads, and nothing is written: a
// project folder received from someone else cannot make the program write
// elsewhere. The folder's own path may pass through links.
//
// What a write keeps of the file it replaces: its permission bits, and a
// symbolic link stays a link (the file it leads to gets the new content,
// through a temporary file beside that file). It refuses to replace a file
// the user may not write or that is marked read-only for everyone, and
// anything that is not a plain file. The temporary file has a short name of
// its own, so a target whose name is as long as a name may be can still be
// written, and after the rename the folder is flushed too.
//
// A large file need not be whole in memory: a write may take its bytes as
// they are made, piece by piece (MakePieces), each piece going to the
// temporary file before the next is made.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirvak {

// The most a file read whole may hold unless its reader says otherwise:
// 2 GiB. No format the program reads needs more (an OPT file's offsets are
// 32-bit, a bitmap of 32768 x 32768 pixels is 1 GiB), and a larger file is
// refused with its size before any memory is taken for it.
inline constexpr uint64_t kReadFileMaxBytes = uint64_t{1} << 31;

// The whole file, or nullopt with the reason in *error. Every read of a
// file goes through here, so that a file received from someone else cannot
// hang the program or take all its memory:
// - Only a plain file is read, or a symbolic link that leads to one. A
//   folder, a FIFO (named pipe), a socket or a device is refused with a
//   message naming the file and what it is. The entry is looked at through
//   a descriptor that opens nothing (a device is never opened, a FIFO with
//   no writer never waited on; a symbolic link is read from that look and
//   followed from it, and a refusal names what was looked at), and the
//   plain file found is opened through that descriptor (/proc/self/fd), so
//   nothing can be swapped in between the check and the read. Where /proc is not mounted the name is opened
//   again, without waiting, and what is open is checked once more: a device
//   put there in between is then opened, and refused.
// - The read stops at the size the file had when it was opened: a file that
//   grows meanwhile gives what it held then.
// - A file larger than maxBytes is refused, and so is one there is not
//   enough memory for; no allocation failure leaves this function. A read
//   of more than kMemoryReserve bytes asks AvailableMemory first
//   (util/memory_room.h) and is refused with what it needs and what is
//   available: under a memory limit the system ends the process instead of
//   failing the allocation.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error = nullptr,
                                                  uint64_t maxBytes = kReadFileMaxBytes);

// How many bytes of a file to read in all, told by its first bytes.
using DeclaredLength = std::function<uint64_t(const std::vector<uint8_t>& head)>;

// The start of a file, as far as its own first bytes declare: reads its first
// headBytes (all of it when it is shorter, and then no more), hands them to
// declared, and reads on up to the length that gives, or to the end of the
// file when that comes first; the bytes after stay unread, however many there
// are. Looked at, opened and refused as ReadFileBytes does; a length to read
// of more than maxBytes is refused before the rest is read. wantOfMemory,
// when given, is set when the file was refused for want of memory.
std::optional<std::vector<uint8_t>> ReadFileAsDeclared(const std::string& path, size_t headBytes,
                                                       const DeclaredLength& declared, std::string* error = nullptr,
                                                       uint64_t maxBytes = kReadFileMaxBytes,
                                                       bool* wantOfMemory = nullptr);

// A plain file read a chunk at a time, never whole: how a command that has
// no room to hold its file counts what it would need, to name that. Looked
// at, opened and refused as ReadFileBytes does (a file larger than maxBytes
// too); no chunk reaches past the size the file had when it was opened.
class FileInChunks {
public:
    FileInChunks() = default;
    ~FileInChunks();
    FileInChunks(const FileInChunks&) = delete;
    FileInChunks& operator=(const FileInChunks&) = delete;

    // Opens the file at path; false with the reason in *error.
    bool Open(const std::string& path, std::string* error = nullptr, uint64_t maxBytes = kReadFileMaxBytes);
    uint64_t Size() const { return size_; }
    // The whole file as it was when it was opened (Size bytes, fewer where
    // it shrank since), read through this open: what a command counted of
    // it is what it reads, whatever the name holds by now. Refused as
    // ReadFileBytes refuses: a read of more than kMemoryReserve bytes asks
    // AvailableMemory first, and a want of memory is a message; nullopt with
    // the reason in *error.
    std::optional<std::vector<uint8_t>> ReadWhole(std::string* error = nullptr);
    // Up to n bytes from offset at into out: fewer at the size, or where
    // the file ended sooner (it shrank); nullopt when it cannot be read,
    // with the reason in Error().
    std::optional<size_t> ReadAt(uint64_t at, uint8_t* out, size_t n);
    const std::string& Error() const { return error_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    std::string path_;
    std::string error_;
};

// While one lives, FileInChunks::Open calls opened(path) once the file is
// open: tests of a file replaced between its open and its read.
class ScopedFileOpened {
public:
    explicit ScopedFileOpened(std::function<void(const std::string& path)> opened);
    ~ScopedFileOpened();
    ScopedFileOpened(const ScopedFileOpened&) = delete;
    ScopedFileOpened& operator=(const ScopedFileOpened&) = delete;

private:
    std::function<void(const std::string& path)> old_;
};

// The bytes the reads above have taken from files since the program started:
// what a command reads can be told by the difference.
uint64_t BytesReadFromFiles();

// Replaces the content of the file `name` (one name: not empty, "." or
// "..", without "/") of `folder` with bytes; returns an empty string on
// success, otherwise the reason, naming the file as folder/name (and no file
// changes).
std::string WriteFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes);
std::string WriteFileAtomically(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);

// Hands the next piece of a file's bytes to the file. False once a piece
// could not be written: the write then fails with the system's reason, and
// the pieces after it are passed over (a maker may stop early).
using WritePiece = std::function<bool(std::string_view piece)>;
// Makes a file's bytes and hands them to write in order, piece by piece.
using MakePieces = std::function<void(const WritePiece& write)>;

// The same write with the bytes made while they are written. An exception
// out of make (a want of memory) leaves through here after the temporary
// file is removed, and no file changes.
std::string WriteFileAtomically(const std::string& folder, const std::string& name, const MakePieces& make);

struct FilesWritten {
    size_t Count = 0;   // files put in place
    std::string Error;  // why not all of them, or empty
};

// Several files of one folder written first and put in place together. Add
// writes one to a temporary file beside its target; no target changes until
// Commit, which flushes the data of all of them (the write-back of all runs
// together, much faster than one flush per file) and then renames them into
// place in the order they were added. A batch that is dropped or discarded before Commit
// removes its temporary files and changes nothing.
class StagedFiles {
public:
    // A batch of no folder, which takes no file.
    StagedFiles() = default;
    // A batch of files of `folder`, whose writes stay inside it.
    explicit StagedFiles(std::string folder) : folder_(std::move(folder)), bound_(true) {}
    ~StagedFiles() { Discard(); }
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    StagedFiles(StagedFiles&& other) noexcept;
    StagedFiles& operator=(StagedFiles&& other) noexcept;

    // Writes the file `name` of the batch's folder. An empty string, or the
    // reason the file cannot be written (nothing of it is then staged; the
    // files added before stay staged).
    std::string Add(const std::string& name, std::string_view bytes);
    std::string Add(const std::string& name, const std::vector<uint8_t>& bytes);
    // The same with the bytes made piece by piece; an exception out of make
    // leaves through here with nothing of the file staged.
    std::string Add(const std::string& name, const MakePieces& make);
    size_t Count() const { return staged_.size(); }

    // Puts the staged files in place, in order. Stops at the first that
    // cannot be flushed or renamed: the files before it are in place, it and
    // the files after it are left as they were. The batch is empty afterwards.
    // Its memory is taken before the first file is flushed: a want of it
    // (std::bad_alloc) leaves every target as it was and the batch staged.
    FilesWritten Commit();

    // Removes every temporary file; no target changes.
    void Discard();

private:
    struct Staged {
        std::string Path;    // folder/name as given, for messages
        std::string Target;  // the file that is replaced (a link followed)
        std::string Temp;
        int Fd = -1;
    };
    std::string folder_;  // as given
    std::string root_;    // its real path, found by the first Add: every target lies inside it
    bool bound_ = false;  // a folder was given
    std::vector<Staged> staged_;
};

// Removes from folder the temporary files that writes left behind when their
// process ended before putting them in place (a save that was killed): the
// entries named as this program names them, ".mirvak-PID-N.tmp" (PID and N
// whole numbers as the writes spell them), that are plain files and whose
// process no longer runs. Nothing else goes: not the files of a process
// that runs (this one's included), not a link, folder or other entry of
// such a name, not an entry of a sub-folder, not a name that only looks
// like one. A tidying step: what cannot be listed or removed is passed
// over; the count of files removed.
size_t RemoveLeftoverTemporaries(const std::string& folder) noexcept;

// Removes the file at path (a plain file or a link, never a folder), taking
// no memory: a command takes back a file it put in place however little
// memory is left. Whether it was removed.
bool RemoveFile(const std::string& path) noexcept;

// A name from a project or model file that may name a file in the project
// folder: not empty, not "." or "..", no "/" or "\\", no control bytes.
bool IsPlainFileName(std::string_view name);

// The real path of what path names, every symbolic link of it resolved;
// nullopt when it has none (errno says why). A want of memory leaves
// through std::bad_alloc with nothing held.
std::optional<std::string> RealPath(const std::string& path);

}  // namespace mirvak
