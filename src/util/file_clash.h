// Files a command would write over: whether the file at a name already holds
// what the command would put there. The OPT import and the merge refuse to
// replace a bitmap that the model's texture records name with other bytes
// (the textures would then show another picture once the project is opened
// again, and in every export): model/bitmap_file.h, RecordedBitmaps.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mirvak {

enum class FileComparison {
    Missing,    // nothing is at the path (a link to nothing counts as nothing)
    Same,       // a plain file holding exactly these bytes
    Different,  // anything else: other bytes, or what cannot be read
};

// A file's bytes as a command takes them (a copy of a bitmap as far as its
// header declares), or nullopt when it cannot take them.
using FileTaking = std::function<std::optional<std::vector<uint8_t>>(const std::string& path)>;

// What is at path, against bytes: the file's bytes as take takes them. A
// file shorter than bytes is not read (take gives no more than the file
// holds).
FileComparison CompareFileWith(const std::string& path, std::span<const uint8_t> bytes, const FileTaking& take);

// The names quoted and joined for a message: "a", "a" and "b", "a", "b" and
// "c"; beyond five, the first five "and n more".
std::string QuotedNames(const std::vector<std::string>& names);

}  // namespace mirvak
