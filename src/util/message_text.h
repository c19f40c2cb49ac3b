// Paths and names put into messages: quoted, and a very long one shortened
// so that the message stays readable, cut only between UTF-8 letters; and a
// reason made to start a sentence.
#pragma once

#include <string>
#include <string_view>

namespace mirvak {

// The path in double quotes. One longer than 160 bytes keeps its first 60
// bytes and its last 97, which hold the file name, with "..." for what lies
// between.
std::string QuotedPath(std::string_view path);

// The text with its first letter a capital: a reason written to follow a
// colon ("it needs ...") starting a sentence of its own. Only a first byte
// from "a" to "z" changes.
std::string SentenceStart(std::string_view text);

// A text from a file (a line, a word, a name) in double quotes. One longer
// than 60 bytes keeps its first 60, less the first bytes of a UTF-8 letter
// that the cut would split, followed by "...". What cannot be read as text
// (a control byte, a byte that is no part of a well-formed UTF-8 letter: a
// binary file's) shows as \x and its two hexadecimal digits.
std::string Quoted(std::string_view text);

}  // namespace mirvak
