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
// of the UTF-8 letter that byte belongs to, moving back (LetterStartBackFrom)
// or on to the next letter's start (LetterStartForwardFrom) over at most the
// three bytes a letter has after its first.
size_t LetterStartBackFrom(std::string_view text, size_t at) {
    for (int back = 0; back < 3 && at > 0 && InLetter(text, at); ++back) --at;
    return at;
}

size_t LetterStartForwardFrom(std::string_view text, size_t at) {
    for (int on = 0; on < 3 && InLetter(text, at); ++on) ++at;
    return at;
}

// The length of the well-formed UTF-8 letter that starts at text[at], 0
// when the bytes there are none.
size_t LetterLength(std::string_view text, size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong form
        if (c == 0xED) high = 0x9F;  // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[at + k]);
        if (k == 1 ? b < low || b > high : (b & 0xC0) != 0x80) return 0;
    }
    return length;
}

// The text with what cannot be read as text (control bytes, bytes that are
// no UTF-8 letter) written as \xNN.
void AppendReadable(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (size_t at = 0; at < text.size();) {
        const auto c = static_cast<unsigned char>(text[at]);
        const size_t length = c < 0x20 || c == 0x7F ? 0 : LetterLength(text, at);
        if (length == 0) {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
            ++at;
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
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
        AppendReadable(out, text.substr(0, LetterStartBackFrom(text, kLongestTextInMessage)));
        out += "...";
    } else {
        AppendReadable(out, text);
    }
    out += "\"";
    return out;
}

}  // namespace mirvak
