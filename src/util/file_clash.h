// Files a command would write over: whether the file at a name already holds
// what the command would put there. The OPT import and the merge refuse to
// replace a bitmap that the model's texture records name with other bytes
// (the textures would then show another picture once the project is opened
// again, and in every export).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mirvak {

enum class FileComparison {
    Missing,    // nothing is at the path (a link to nothing counts as nothing)
    Same,       // a plain file holding exactly these bytes
    Different,  // anything else: other bytes, or what cannot be read
};

// What is at path, against bytes. The sizes are compared first, so a file of
// another size is not read.
FileComparison CompareFileWith(const std::string& path, std::span<const uint8_t> bytes);

// The names quoted and joined for a message: "a", "a" and "b", "a", "b" and
// "c"; beyond five, the first five "and n more".
std::string QuotedNames(const std::vector<std::string>& names);

}  // namespace mirvak
