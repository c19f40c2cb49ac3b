/*
 * Builds and splits paths as slash-separated text, never touching the disk.
 */
#include "util/paths.h"

namespace mirvak {

std::string InFolder(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

std::string FolderOf(std::string_view path) {
    const size_t cut = path.find_last_of('/');
    // A bare name such as "a.txt" lies in the current folder.
    if (cut == std::string_view::npos) return ".";
    if (cut == 0) return "/";
    return std::string(path.substr(0, cut));
}

std::string FileTitleOf(std::string_view path) {
    const size_t cut = path.find_last_of('/');
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

}  // namespace mirvak
