// What the fuzz targets that export share: a project folder of the process
// for the bitmaps an export reads (in memory when the system offers a folder
// there, removed at exit), plain writes into it, and the check that a model
// exports for both games.
#pragma once

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/state.h"
#include "opt/opt_writer.h"

namespace fuzz_export {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

class ProcessFolder {
public:
    ProcessFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / "mirvak-fuzz-XXXXXX").string();
        Require(::mkdtemp(path.data()) != nullptr);
    }
    ~ProcessFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

inline const std::string& ProjectFolder() {
    static const ProcessFolder folder;
    return folder.path;
}

// Writes the file; false when it cannot be made (a name longer than a name
// may be, which no project folder can hold either).
inline bool PutFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    Require(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    Require(std::fclose(file) == 0);
    return true;
}

// Both OPT files of the model build, reading the bitmaps from its project
// folder.
inline void RequireExportsForBothGames(const mirvak::State& state) {
    using namespace mirvak;
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        OptWriteHooks hooks;
        hooks.NextRandom = SeededRandom(1);
        Require(BuildOptFile(state, game, hooks).Error.empty());
    }
}

}  // namespace fuzz_export
