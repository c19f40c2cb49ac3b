#include "util/message_text.h"

#include <cstddef>

namespace mirvak {

namespace {

// A path longer than this shows shortened in a message.
constexpr size_t kLongestPathInMessage = 160;
constexpr size_t kPathHead = 60;
constexpr size_t kPathTail = kLongestPathInMessage - kPathHead - 3;
constexpr size_t kLongestTextInMessage = 60;

bool InLetter(std::string_view text, size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Where a cut at byte `at` of text falls between letters: at, or the start
// of the UTF-8 letter that byte belongs to, moving back (ForwardFrom: on to
// the next letter's start) over at most the three bytes a letter has after
// its first.
size_t LetterStartBackFrom(std::string_view text, size_t at) {
    for (int back = 0; back < 3 && at > 0 && InLetter(text, at); ++back) --at;
    return at;
}

size_t LetterStartForwardFrom(std::string_view text, size_t at) {
    for (int on = 0; on < 3 && InLetter(text, at); ++on) ++at;
    return at;
}

}  // namespace

std::string SentenceStart(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string QuotedPath(std::string_view path) {
    std::string out = "\"";
    if (path.size() > kLongestPathInMessage) {
        out.append(path.substr(0, LetterStartBackFrom(path, kPathHead)));
        out += "...";
        out.append(path.substr(LetterStartForwardFrom(path, path.size() - kPathTail)));
    } else {
        out.append(path);
    }
    out += "\"";
    return out;
}

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    if (text.size() > kLongestTextInMessage) {
        out.append(text.substr(0, LetterStartBackFrom(text, kLongestTextInMessage)));
        out += "...";
    } else {
        out.append(text);
    }
    out += "\"";
    return out;
}

}  // namespace mirvak
