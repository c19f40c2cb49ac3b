// Line-by-line reading and the value lines of project files, shared by the
// reader and the converter of older files.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace mirvak::project_lines {

// Hands out the lines of a text without their line ends. A line ends at LF;
// a CR right before it belongs to the line end. A last line without LF
// still counts; nothing follows a text that ends in a line end.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Next(std::string_view& line) {
        if (p_ >= end_) return false;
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
    size_t RemainingBytes() const { return static_cast<size_t>(end_ - p_); }

private:
    const char* p_;
    const char* end_;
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

// A line quoted for a message, shortened when long.
inline std::string Quoted(std::string_view line) {
    constexpr size_t kMax = 60;
    std::string out = "\"";
    if (line.size() > kMax) {
        out.append(line.substr(0, kMax));
        out += "...";
    } else {
        out.append(line);
    }
    out += "\"";
    return out;
}

}  // namespace mirvak::project_lines
