// Conversion of project files of the two older layouts to "v1.1":
//  - "v1.00": line 1 "v1.00", then the "v1.1" layout line for line;
//  - unversioned: no version line (line 1 is the mesh count), and each
//    colour-entry list of a texture carries one Level line and one Tolerance
//    line before its count, its entries only their colour line.
// The conversion rewrites every number and list line in the writer's number
// forms, gives every entry its list's Tolerance and Level, and drops each
// texture that no face names (in any of its four slots, compared exactly).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "project/project_file.h"

namespace mirvak {

inline constexpr std::string_view kProjectVersion100 = "v1.00";

struct ConvertedProject {
    std::string Text;                  // the "v1.1" text, CR LF line ends
    std::vector<int32_t> SourceLines;  // line i + 1 of Text stems from line SourceLines[i] of the older text
    int32_t KeptTextures = 0;
};

// Converts the text of an older project file. A line 1 of exactly "v1.00"
// is that layout; any other is taken as the unversioned layout's mesh count.
// The error names a line of the older text.
ProjectFileError ConvertProjectText(std::string_view older, ConvertedProject& converted);

// The line of the older text that line `line` of the converted text stems
// from (0 stays 0).
int32_t SourceLine(const ConvertedProject& converted, int32_t line);

// What converting an older text of `bytes` takes: the converted text, about
// as long, and the line of the older text each of its lines came from
// (SourceLines).
uint64_t ConversionBytes(uint64_t bytes);

}  // namespace mirvak
