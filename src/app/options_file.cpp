#include "app/options_file.h"

#include <new>
#include <optional>
#include <vector>

#include "model/value_text.h"
#include "util/byte_order_mark.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

namespace {

constexpr std::string_view kColorsLine = "[COLORS]";
constexpr std::string_view kDrawingLine = "[DRAWING]";
constexpr std::string_view kLineEnd = "\r\n";

// Lines ended by CR LF, LF or CR; a last line without an end counts too.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

bool IsSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// The fields of a line: runs of characters other than commas and blanks.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i])) ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// A colour number: rounded to a whole number and kept as it is, also outside
// 0..255 (the view clamps when it draws); nullopt for a field that is no
// number or does not fit the colour's 16-bit field.
std::optional<int16_t> ParseComponent(std::string_view field) {
    const auto value = ParseValue<double>(field);
    if (!value) return std::nullopt;
    return CheckedInteger(*value);
}

}  // namespace

const std::array<ColorTriple, kColorCount>& DefaultColors() {
    static const std::array<ColorTriple, kColorCount> colors = {{
        {255, 0, 0},      // Primary Select (Textured): red
        {255, 255, 0},    // Primary Select (Wire): yellow
        {0, 128, 255},    // Secondary Select (Textured): azure
        {0, 255, 255},    // Secondary Select (Wire): cyan
        {0, 255, 0},      // Normals: green
        {255, 128, 0},    // Software Vectors (1): orange
        {255, 0, 255},    // Software Vectors (2): magenta
        {128, 128, 255},  // Hitzones (Mesh): periwinkle
        {255, 128, 128},  // Hitzones (Target): salmon
        {0, 255, 128},    // Transformations (Rotate): spring green
        {255, 192, 0},    // Transformations (Translate): amber
        {192, 128, 255},  // Transformations (Scale): lavender
    }};
    return colors;
}

Options DefaultOptions() {
    Options options;
    options.Colors = DefaultColors();
    return options;
}

std::string OptionsFilePath(const std::string& startFolder) { return InFolder(startFolder, kOptionsFileName); }

Options ParseOptions(std::string_view text) {
    Options out = DefaultOptions();
    const auto lines = SplitLines(WithoutByteOrderMark(text));
    const size_t n = lines.size();

    size_t i = 0;
    while (i < n && lines[i] != kColorsLine) ++i;
    if (i == n) return out;
    ++i;

    // The 36 colour numbers, three per colour.
    int colour = 0;
    int got = 0;
    int16_t rgb[3] = {};
    bool atDrawing = false;
    for (; i < n && colour < kColorCount; ++i) {
        if (lines[i] == kDrawingLine) {
            atDrawing = true;
            ++i;
            break;
        }
        bool stopped = false;
        for (const auto field : Fields(lines[i])) {
            const auto value = ParseComponent(field);
            if (!value) {
                stopped = true;
                break;
            }
            rgb[got++] = *value;
            if (got == 3) {
                out.Colors[colour++] = ColorTriple{rgb[0], rgb[1], rgb[2]};
                got = 0;
                if (colour == kColorCount) break;  // the rest of the line is skipped
            }
        }
        if (stopped) {
            ++i;
            break;
        }
    }

    if (!atDrawing) {
        while (i < n && lines[i] != kDrawingLine) ++i;
        if (i == n) return out;
        ++i;
    }

    // The faces value, then the antialiasing value.
    int field = 0;
    for (; i < n && field < 2; ++i) {
        for (const auto f : Fields(lines[i])) {
            const auto value = ParseValue<double>(f);
            if (!value) return out;
            const bool two = CheckedLong(*value) == 2;
            if (field == 0)
                out.Faces = two ? FaceDrawing::FrontFaces : FaceDrawing::AllFaces;
            else
                out.AntialiasingOn = !two;
            if (++field == 2) break;
        }
    }
    return out;
}

Options ReadOptions(const std::string& startFolder) {
    const auto bytes = ReadFileBytes(OptionsFilePath(startFolder), nullptr, kOptionsFileMaxBytes);
    if (!bytes) return DefaultOptions();
    return ParseOptions(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string OptionsFileText(const Options& options) {
    std::string text;
    text += kColorsLine;
    text += kLineEnd;
    for (const ColorTriple& c : options.Colors) {
        text += FormatValue(c.R);
        text += ", ";
        text += FormatValue(c.G);
        text += ", ";
        text += FormatValue(c.B);
        text += kLineEnd;
    }
    text += kDrawingLine;
    text += kLineEnd;
    const int16_t faces = options.Faces == FaceDrawing::FrontFaces ? 2 : 1;
    const int16_t antialiasing = options.AntialiasingOn ? 1 : 2;
    for (const int16_t value : {faces, antialiasing}) {
        text += ' ';
        text += FormatValue(value);
        text += ' ';
        text += kLineEnd;
    }
    return text;
}

OptionsFileRefusal WriteOptions(const std::string& startFolder, const Options& options) noexcept {
    try {
        return WriteFileAtomically(startFolder, kOptionsFileName, OptionsFileText(options));
    } catch (const std::bad_alloc&) {
        // Words that need no memory: there may be none left to build any.
        return OptionsFileRefusal::WantOfMemory();
    }
}

}  // namespace mirvak
