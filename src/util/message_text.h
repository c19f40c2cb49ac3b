// Paths and names put into messages: quoted, and a very long one shortened
// so that the message stays readable, cut only between UTF-8 letters.
#pragma once

#include <string>
#include <string_view>

namespace mirvak {

// The path in double quotes. One longer than 160 bytes keeps its first 60
// bytes and its last 97, which hold the file name, with "..." for what lies
// between.
std::string QuotedPath(std::string_view path);

// A text from a file (a line, a word, a name) in double quotes. One longer
// than 60 bytes keeps its first 60, less the first bytes of a UTF-8 letter
// that the cut would split, followed by "...".
std::string Quoted(std::string_view text);

}  // namespace mirvak
