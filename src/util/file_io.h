// Whole-file reads and safe whole-file writes. A write goes to a temporary
// file beside the target, is flushed to disk and then renamed over the
// target, so a failed write never leaves a half file where a good one stood.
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

// Puts several files in place at once, in the given order, each as
// WriteFileAtomically does, with the data of all of them flushed to disk
// together before the first rename (much faster than one flush per file).
// Stops at the first file that cannot be written: the files before it are
// in place, it and the files after it are left as they were. Returns how
// many files were put in place and, when not all, the reason.
struct FileToWrite {
    std::string Path;
    const std::vector<uint8_t>* Bytes = nullptr;
};
struct FilesWritten {
    size_t Count = 0;
    std::string Error;
};
FilesWritten WriteFilesAtomically(const std::vector<FileToWrite>& files);

// A name from a project or model file that may name a file in the project
// folder: not empty, not "." or "..", no "/" or "\\", no control bytes.
bool IsPlainFileName(std::string_view name);

}  // namespace mirvak
