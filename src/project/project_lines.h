// Line-by-line reading and the value lines of project files, shared by the
// reader and the converter of older files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "model/value_text.h"
#include "project/project_file.h"
#include "util/line_blocks.h"
#include "util/message_text.h"

namespace mirvak::project_lines {

// Hands out the lines of a text without their line ends. A line ends at LF;
// a CR right before it belongs to the line end. A last line without LF
// still counts; nothing follows a text that ends in a line end.
//
// Or the same of a file handed over in blocks of whole lines (LineBlocks),
// none of it held but the block read.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}
    explicit LineCursor(LineBlocks& blocks) : blocks_(&blocks) {}

    bool Next(std::string_view& line) {
        if (p_ >= end_ && !NextBlock()) return false;
        const char* lf = static_cast<const char*>(std::memchr(p_, '\n', static_cast<size_t>(end_ - p_)));
        const char* stop = lf ? lf : end_;
        const char* last = stop;
        if (last > p_ && last[-1] == '\r') --last;
        line = std::string_view(p_, static_cast<size_t>(last - p_));
        p_ = lf ? lf + 1 : end_;
        ++line_;
        return true;
    }

    // The number of the line last handed out (0 before the first).
    int32_t Line() const { return line_; }
    // Bytes not handed out yet: every line left takes at least one.
    uint64_t RemainingBytes() const { return blocks_ ? blocks_->RemainingFrom(p_) : static_cast<uint64_t>(end_ - p_); }

private:
    bool NextBlock() { return blocks_ && blocks_->Next(p_, end_); }

    LineBlocks* blocks_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    int32_t line_ = 0;
};

// Splits a list line at its commas into exactly n items; false when the line
// holds another number of items.
inline bool SplitList(std::string_view line, std::string_view* items, int n) {
    int k = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        if (k == n) return false;
        items[k++] = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return k == n;
}

// The item without the blanks and tabs around it.
inline std::string_view Trim(std::string_view item) {
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    return item;
}

// The fewest bytes an item of each list takes in a file (every line ends in
// at least LF, a number takes at least one digit, a list line of three at
// least "0,0,0"), to refuse counts that the rest of the file cannot hold
// before any memory is set aside for them (LineReader::Count). Lengths of
// text, not of memory. An entry of the unversioned layout is its colour
// line alone.
inline constexpr int64_t kBytesPerMesh = 67;
inline constexpr int64_t kBytesPerLOD = 5;
inline constexpr int64_t kBytesPerFace = 87;
inline constexpr int64_t kBytesPerHardpoint = 9;
inline constexpr int64_t kBytesPerEngineGlow = 47;
inline constexpr int64_t kBytesPerTexture = 6;
inline constexpr int64_t kBytesPerEntry = 10;
inline constexpr int64_t kBytesPerUnversionedEntry = 6;

// What the reader and the converter read alike: the lines of a file, each
// read stopping at the first fault, with the line it is on and why in
// error (the line after the last for a file that ended too soon).
class LineReader {
public:
    explicit LineReader(std::string_view text) : lines_(text) {}
    explicit LineReader(LineBlocks& blocks) : lines_(blocks) {}

    ProjectFileError error;

protected:
    bool Fail(int32_t line, std::string reason) {
        error.Line = line;
        error.Reason = std::move(reason);
        return false;
    }
    // The next line; what names the line expected, for the message.
    bool Line(std::string_view& line, const char* what) {
        if (lines_.Next(line)) return true;
        return Fail(lines_.Line() + 1, std::string("the file ends before ") + what);
    }
    // The line just read as a T; kind names what T holds, for the message.
    template <class T>
    bool Parse(std::string_view line, T& value, const char* what, const char* kind) {
        const auto parsed = ParseValue<T>(line);
        if (!parsed) return Fail(lines_.Line(), std::string(what) + " " + Quoted(line) + " is not " + kind);
        value = *parsed;
        return true;
    }
    template <class T>
    bool Number(T& value, const char* what, const char* kind) {
        std::string_view line;
        return Line(line, what) && Parse(line, value, what, kind);
    }
    // The count of a list whose items take at least bytesPerItem bytes each:
    // a whole number, not negative, and no more than the rest of the file
    // can hold (its last line may lack its LF).
    bool Count(int32_t& count, const char* what, int64_t bytesPerItem) {
        if (!Number(count, what, "a whole number")) return false;
        if (count < 0) return Fail(lines_.Line(), std::string(what) + " " + FormatValue(count) + " is negative");
        if (static_cast<uint64_t>(count) * static_cast<uint64_t>(bytesPerItem) > lines_.RemainingBytes() + 1)
            return Fail(lines_.Line(),
                        std::string(what) + " " + FormatValue(count) + " is more than the rest of the file can hold");
        return true;
    }
    // The fault of a list line that is not n items of the kind.
    bool FailList(std::string_view line, int n, const char* what, const char* kind) {
        return Fail(lines_.Line(), std::string(what) + " " + Quoted(line) + " is not a list of " +
                                       FormatValue(static_cast<int32_t>(n)) + " " + kind);
    }

    LineCursor lines_;
};

}  // namespace mirvak::project_lines
