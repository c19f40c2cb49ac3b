/*
 * Decides whether a path already holds given bytes: PlainFileSize checks what is there and how
 * long it is, and only a file at least as long as the bytes goes to the caller's reader.
 * QuotedNames joins names for messages and stands apart.
 */
#include "util/file_clash.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <charconv>

#include "util/message_text.h"

namespace mirvak {

namespace {

// The size of what is at path (following links); nullopt when nothing is
// there, -1 when something is that cannot be looked at or is no plain file.
std::optional<int64_t> PlainFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

}  // namespace

FileComparison CompareFileWith(const std::string& path, std::span<const uint8_t> bytes, const FileTaking& take) {
    const std::optional<int64_t> size = PlainFileSize(path);
    if (!size) return FileComparison::Missing;
    // A longer file is still read, since take may stop where the file's header says it ends.
    if (*size < static_cast<int64_t>(bytes.size())) return FileComparison::Different;
    const auto held = take(path);
    if (!held || !std::equal(held->begin(), held->end(), bytes.begin(), bytes.end())) return FileComparison::Different;
    return FileComparison::Same;
}

std::string QuotedNames(const std::vector<std::string>& names) {
    constexpr size_t kShown = 5;
    const size_t shown = std::min(names.size(), kShown);
    std::string text;
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += Quoted(names[i]);
    }
    if (shown < names.size()) {
        char count[24];
        const auto end = std::to_chars(count, count + sizeof count, names.size() - shown).ptr;
        text += " and " + std::string(count, end) + " more";
    }
    return text;
}

}  // namespace mirvak
