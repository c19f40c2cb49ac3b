// The options file options.dat in StartFolder: the twelve view colours and
// the two drawing options, the program's only user settings.
//
// The file is sixteen lines, each ended by CR LF:
//   [COLORS]
//   R, G, B            (twelve lines, in the order of ColorIndex)
//   [DRAWING]
//    1                 (" 1 " All Faces, " 2 " Front Faces)
//    1                 (" 1 " Antialiasing On, " 2 " off)
//
// The main window holds the drawing options as the check marks of
// alldrawingmenu / frontdrawingmenu and aaonmenu; it fills an Options from
// them before writing and sets them from an Options after reading.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "app/face_drawing.h"
#include "model/records.h"
#include "model/state.h"
#include "util/write_refusal.h"

namespace mirvak {

inline constexpr const char* kOptionsFileName = "options.dat";

struct Options {
    std::array<ColorTriple, kColorCount> Colors{};
    FaceDrawing Faces = FaceDrawing::AllFaces;  // design state: "All Faces"
    bool AntialiasingOn = true;                 // design state: checked

    friend bool operator==(const Options&, const Options&) = default;
};

// The built-in colours, used while options.dat is missing or says nothing
// usable about a colour: twelve distinct colours, none black and none white
// (unselected items are drawn white).
const std::array<ColorTriple, kColorCount>& DefaultColors();

// The built-in colours with the drawing options in their design state.
Options DefaultOptions();

// StartFolder & "/options.dat".
std::string OptionsFilePath(const std::string& startFolder);

// Reads the settings from the text of an options file. Tolerant: every value
// the text does not give usably keeps its value from DefaultOptions().
//  - Lines up to and including the first line equal to "[COLORS]" are
//    skipped; without that line no colour is read.
//  - Then 36 numbers, three per colour, as fields separated by commas,
//    blanks, tabs or line ends, in any spread over the lines. A colour is
//    taken only when all three of its numbers were read; each number is
//    rounded to a whole number and kept as it is, also outside 0..255 (it
//    stays in use, and is written back, until the user chooses that colour
//    again). The colour reading ends early at a field that is not a number
//    or does not fit the 16-bit colour field, at a line equal to
//    "[DRAWING]", or at the end of the text; the colours not read keep the
//    built-in values.
//  - After the 36th number the rest of its line and the lines up to one
//    equal to "[DRAWING]" are skipped. The next two fields are the faces
//    value and the antialiasing value: 2 means "Front Faces" and
//    "Antialiasing" off; any other number keeps the design state. A field
//    that is not a number ends the reading.
// Lines end in CR LF, LF or CR alike; "[COLORS]" and "[DRAWING]" must match
// exactly, case and all.
Options ParseOptions(std::string_view text);

// The most an options file may hold to be read: the program writes about
// 200 bytes.
inline constexpr uint64_t kOptionsFileMaxBytes = 64 * 1024;

// Reads OptionsFilePath(startFolder); a file that is missing, unreadable,
// not a plain file or larger than kOptionsFileMaxBytes gives
// DefaultOptions(). Never fails.
Options ReadOptions(const std::string& startFolder);

// The exact bytes of the file for these settings.
std::string OptionsFileText(const Options& options);

// The refusal of a write for a want of memory, and why WriteOptions did
// not write the file (util/write_refusal.h): empty when it did.
inline constexpr char kOptionsFileNoMemory[] = "There is not enough memory to write the options file.";
using OptionsFileRefusal = WriteRefusal<kOptionsFileNoMemory>;

// Rewrites OptionsFilePath(startFolder) whole through the atomic write.
// Returns an empty refusal on success, otherwise the reason; a failed write
// leaves the old file as it was. A want of memory at any point, in making
// the text or in writing it, is OptionsFileRefusal::WantOfMemory: no
// std::bad_alloc leaves, and a file put in place is never reported as
// refused (nothing takes memory after the rename).
OptionsFileRefusal WriteOptions(const std::string& startFolder, const Options& options) noexcept;

}  // namespace mirvak
