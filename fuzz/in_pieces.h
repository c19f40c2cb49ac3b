// What the fuzz targets of the text readers and the OPT reader share to
// check their counts in pieces (util/line_blocks.h, CountOptFile of a file):
// the input written as a file of the process's folder, and the size of the
// pieces it is read in, a few bytes, so that lines and tokens cross pieces.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export_folder.h"

namespace fuzz_pieces {

inline std::string InputFile(const uint8_t* data, size_t size) {
    const std::string path = fuzz_export::ProjectFolder() + "/input";
    fuzz_export::Require(fuzz_export::PutFile(path, std::vector<uint8_t>(data, data + size)));
    return path;
}

inline size_t PieceBytes(size_t size) { return 1 + size % 7; }

}  // namespace fuzz_pieces
