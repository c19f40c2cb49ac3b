// Paths as the program writes them: text with "/" between folders and the
// name of a file; a "\" is part of a name. Nothing here looks at the disk.
#pragma once

#include <string>
#include <string_view>

namespace mirvak {

// The path of the file `name` in `folder`: folder "/" name, or folder name
// when the folder already ends in "/"; name alone for an empty folder (the
// current folder).
std::string InFolder(std::string_view folder, std::string_view name);

// The folder a path names its file in: what stands before its last "/"; "/"
// for a file of the root folder, "." for a path without "/".
std::string FolderOf(std::string_view path);

// The file name a path ends in: what follows its last "/", the whole path
// when it has none ("" when it ends in "/").
std::string FileTitleOf(std::string_view path);

}  // namespace mirvak
