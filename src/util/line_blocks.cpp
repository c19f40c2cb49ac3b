/*
 * Keeps a window of the file's bytes in held_, starting at file offset offset_. Each Next first
 * lets go of the block it handed out last, so a view stays valid only until the next call. It then
 * skips a leading byte-order mark once, passes over the rest of an overlong line, and reads chunks
 * until BlockEnd finds a line end. RemainingFrom turns a pointer into the last block back into a
 * file offset.
 */
#include "util/line_blocks.h"

#include <algorithm>
#include <cstring>

namespace mirvak {

LineBlocks::LineBlocks(FileInChunks& file, LineEnds ends, size_t chunk, size_t most)
    : file_(file), ends_(ends), chunk_(std::max<size_t>(chunk, 1)), most_(std::max<size_t>(most, 1)) {
    held_.reserve(most_ + chunk_);
}

bool LineBlocks::ReadChunk() {
    if (ended_ || failed_) return false;
    const size_t at = held_.size();
    // The buffer grows by a whole chunk for the read, then shrinks to what arrived, or back to at
    // when the read failed.
    held_.resize(at + chunk_);
    const std::optional<size_t> got = file_.ReadAt(offset_ + at, reinterpret_cast<uint8_t*>(held_.data() + at), chunk_);
    held_.resize(at + got.value_or(0));
    if (!got) failed_ = true;
    // A failed or empty read marks the end, so every later call returns false without reading
    // again.
    if (!got || *got == 0) ended_ = true;
    return got && *got > 0;
}

void LineBlocks::Drop(size_t n) {
    held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(n));
    offset_ += n;
}

size_t LineBlocks::BlockEnd() const {
    for (size_t i = held_.size(); i-- > 0;) {
        if (held_[i] == '\n') return i + 1;
        // A lone CR: known to be one only once the byte after it is read.
        if (held_[i] == '\r' && ends_ == LineEnds::CrOrLf && (i + 1 < held_.size() || ended_)) return i + 1;
    }
    return 0;
}

bool LineBlocks::Next(std::string_view& block) {
    Drop(handed_);
    handed_ = 0;
    if (!started_) {
        started_ = true;
        // With a chunk smaller than 3 bytes, one read may not hold the whole mark.
        while (held_.size() < 3 && ReadChunk()) {
        }
        if (std::string_view(held_.data(), held_.size()).starts_with("\xEF\xBB\xBF")) Drop(3);
    }
    // What is left of a line longer than most, up to its line end.
    while (passingOver_) {
        const auto end = std::find_if(held_.begin(), held_.end(),
                                      [this](char c) { return c == '\n' || (c == '\r' && ends_ == LineEnds::CrOrLf); });
        if (end == held_.end()) {
            Drop(held_.size());
            if (!ReadChunk()) return false;
            continue;
        }
        // A CR LF pair is one line end.
        if (*end == '\r' && end + 1 == held_.end() && ReadChunk()) continue;
        size_t at = static_cast<size_t>(end - held_.begin()) + 1;
        if (*end == '\r' && at < held_.size() && held_[at] == '\n') ++at;
        Drop(at);
        passingOver_ = false;
    }
    for (;;) {
        size_t end = BlockEnd();
        // No line end within most_ bytes: with most 4 and "abcdef…" held, "abcd" is handed out and
        // the rest up to the line end is passed over.
        if (end == 0 && held_.size() >= most_) {
            end = most_;
            passingOver_ = true;
        }
        if (end == 0) {
            if (ReadChunk()) continue;
            if (held_.empty()) return false;
            // A last line without a line end.
            end = held_.size();  // the file's last line
        }
        handed_ = end;
        block = std::string_view(held_.data(), end);
        return true;
    }
}

bool LineBlocks::Next(const char*& begin, const char*& end) {
    std::string_view block;
    if (!Next(block)) return false;
    begin = block.data();
    end = block.data() + block.size();
    return true;
}

uint64_t LineBlocks::RemainingFrom(const char* at) const {
    // at must lie within the last block handed out.
    const uint64_t offset = offset_ + static_cast<uint64_t>(at - held_.data());
    return file_.Size() > offset ? file_.Size() - offset : 0;
}

}  // namespace mirvak
