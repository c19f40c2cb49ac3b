// What the fuzz targets of the text readers and the OPT reader share to
// check their counts in chunks (util/line_blocks.h, CountOptFile of a file):
// the input written as a file of the process's folder, and the size of the
// chunks it is read in, so that lines and tokens cross chunks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export_folder.h"

namespace fuzz_chunks {

inline std::string InputFile(const uint8_t* data, size_t size) {
    const std::string path = fuzz_export::ProjectFolder() + "/input";
    fuzz_export::Require(fuzz_export::PutFile(path, std::vector<uint8_t>(data, data + size)));
    return path;
}

// A few bytes for a short input, up to half of a longer one, its cut points
// differing with its size: lines and tokens cross chunks everywhere over
// many inputs, with few reads each.
inline size_t ChunkBytes(size_t size) {
    if (size < 64) return 1 + size % 7;
    const uint32_t mixed = static_cast<uint32_t>(size) * 2654435761u;
    return 1 + mixed % (size / 2);
}

}  // namespace fuzz_chunks
