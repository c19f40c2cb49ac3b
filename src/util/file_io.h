// Whole-file reads and safe whole-file writes. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the
// target, so a failed write never leaves a half file where a good one stood.
//
// What a write keeps of the file it replaces: its permission bits, and a
// symbolic link stays a link (the file it leads to gets the new content,
// through a temporary file beside that file). It refuses to replace a file
// the user may not write or that is marked read-only for everyone, and
// anything that is not a plain file. The temporary file has a short name of
// its own, so a target whose name is as long as a name may be can still be
// written, and after the rename the folder is flushed too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirvak {

// The whole file, or nullopt with the reason in *error.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error = nullptr);

// Replaces the file's content with bytes; returns an empty string on success,
// otherwise the reason (and the target is left as it was).
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);
std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

struct FilesWritten {
    size_t Count = 0;   // files put in place
    std::string Error;  // why not all of them, or empty
};

// Several files written first and put in place together. Add writes one to a
// temporary file beside its target; no target changes until Commit, which
// flushes the data of all of them (the write-back of all runs together, much
// faster than one flush per file) and then renames them into place in the
// order they were added. A batch that is dropped or discarded before Commit
// removes its temporary files and changes nothing.
class StagedFiles {
public:
    StagedFiles() = default;
    ~StagedFiles() { Discard(); }
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;
    StagedFiles(StagedFiles&& other) noexcept : staged_(std::move(other.staged_)) { other.staged_.clear(); }
    StagedFiles& operator=(StagedFiles&& other) noexcept;

    // An empty string, or the reason the file cannot be written (nothing of
    // it is then staged; the files added before stay staged).
    std::string Add(const std::string& path, std::string_view bytes);
    std::string Add(const std::string& path, const std::vector<uint8_t>& bytes);
    size_t Count() const { return staged_.size(); }

    // Puts the staged files in place, in order. Stops at the first that
    // cannot be flushed or renamed: the files before it are in place, it and
    // the files after it are left as they were. The batch is empty afterwards.
    FilesWritten Commit();

    // Removes every temporary file; no target changes.
    void Discard();

private:
    struct Staged {
        std::string Path;    // as given, for messages
        std::string Target;  // the file that is replaced (a link followed)
        std::string Temp;
        int Fd = -1;
    };
    std::vector<Staged> staged_;
};

// A name from a project or model file that may name a file in the project
// folder: not empty, not "." or "..", no "/" or "\\", no control bytes.
bool IsPlainFileName(std::string_view name);

}  // namespace mirvak
