// A text file handed to its reader in blocks of whole lines, read a chunk
// at a time (FileInChunks), so that a reader can go through a file there is
// no room to hold: the readers of project, OBJ and DXF files count what a
// file would need so, to name it. A reader reads each block as it reads a
// text held whole; as no line is cut between two blocks, it meets the same
// lines and the same tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/file_io.h"

namespace mirvak {

// How the lines of a text end: at LF alone (a CR before it belongs to the
// line end, a lone CR to the line), or at LF or a lone CR alike. A block
// never ends between a CR and the LF after it.
enum class LineEnds { Lf, CrOrLf };

class LineBlocks {
public:
    // Chunks of chunk bytes are read until a block holds a line end; a line
    // longer than most bytes is handed out as its first most bytes, the
    // rest of it passed over unread into memory (no reader's line needs as
    // many). The text begins after its UTF-8 byte-order mark, when it has
    // one, as every reader's does.
    static constexpr size_t kChunk = size_t{64} << 10;
    static constexpr size_t kMost = size_t{1} << 20;
    explicit LineBlocks(FileInChunks& file, LineEnds ends, size_t chunk = kChunk, size_t most = kMost);

    // The next block: whole lines, the last of them ended by its line end
    // but at the end of the file or of a line longer than most; false when
    // the file has no more, or cannot be read (Failed).
    bool Next(std::string_view& block);
    // The same as the bytes from begin to end.
    bool Next(const char*& begin, const char*& end);
    // The file's bytes that follow from the byte at within the last block.
    uint64_t RemainingFrom(const char* at) const;
    bool Failed() const { return failed_; }
    const std::string& Error() const { return file_.Error(); }

private:
    // Reads the next chunk behind what is held; false at the end of the
    // file or when it cannot be read.
    bool ReadChunk();
    // Where a block of the bytes held may end: after the last line end that
    // no byte yet unread can extend; 0 when none.
    size_t BlockEnd() const;
    // Lets go of the first n bytes held.
    void Drop(size_t n);

    FileInChunks& file_;
    LineEnds ends_;
    size_t chunk_, most_;
    std::vector<char> held_;  // the bytes read and not let go, from offset_ on
    size_t handed_ = 0;       // of them, the last block handed out
    uint64_t offset_ = 0;     // the file offset of the first byte held
    bool started_ = false;
    bool passingOver_ = false;  // the rest of a line longer than most
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace mirvak
