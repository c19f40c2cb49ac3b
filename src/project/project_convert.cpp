/*
 * Rewrites a project text of an older layout as "v1.1" text in one pass over its lines, read
 * through the LineReader base. Converter copies each mesh, LOD, face, hardpoint and engine glow
 * into body_ in the writer's number forms. Alongside, bodyLines_ records the older line each
 * emitted line came from, and usedNames_ collects every face's texture names. A texture's section
 * is then copied only when some face named that texture. Run puts the version line and the two
 * count lines ahead of the body last, so that an error found in the converted text can be mapped
 * back through SourceLine to the older file's line.
 */
#include "project/project_convert.h"

#include <unordered_set>

#include "model/value_text.h"
#include "project/project_lines.h"
#include "util/file_io.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

using project_lines::LineReader;
using project_lines::SplitList;
using project_lines::Trim;

// Gives a count or whole number the form of the writer's number lines: a leading blank unless the
// value is below zero, and one trailing blank; 5 becomes " 5 ", -5 becomes "-5 ".
template <class T>
std::string NumberLine(T value) {
    std::string line;
    if (!(value < 0)) line.push_back(' ');
    line += FormatValue(value);
    line.push_back(' ');
    return line;
}

class Converter : public LineReader {
public:
    explicit Converter(std::string_view older) : LineReader(older) {}

    bool Run(ConvertedProject& out);

private:
    // Keeps body_ and bodyLines_ in step: line k of body_ stems from older line bodyLines_[k - 1].
    // While emit_ is false, for a texture being dropped, nothing is kept, so the lines read are
    // only passed over.
    void Emit(std::string_view text, int32_t sourceLine) {
        if (!emit_) return;
        body_.append(text);
        body_.append("\r\n");
        bodyLines_.push_back(sourceLine);
    }
    // Most lines stem from the line just read; entry lines reuse the older lines of a list's Level
    // and Tolerance, which is why the other overload takes sourceLine.
    void Emit(std::string_view text) { Emit(text, lines_.Line()); }

    // Copies a line as it stands, such as a name or a tag line like FACE, and hands it back in
    // copied when asked, as the face's texture names need.
    bool CopyText(const char* what, std::string_view* copied = nullptr) {
        std::string_view line;
        if (!Line(line, what)) return false;
        Emit(line);
        if (copied) *copied = line;
        return true;
    }
    // bytesPerItem: the fewest bytes an item of the list takes in the file.
    bool CopyCount(int32_t& count, const char* what, int64_t bytesPerItem) {
        // The count is checked by the base's Count against bytesPerItem, then written again in
        // NumberLine form.
        if (!Count(count, what, bytesPerItem)) return false;
        Emit(NumberLine(count));
        return true;
    }
    // A number line written again in the form of the current version.
    template <class T>
    bool CopyNumber(const char* what, const char* kind) {
        T value = 0;
        if (!Number(value, what, kind)) return false;
        Emit(NumberLine(value));
        return true;
    }
    bool CopyWhole(const char* what) { return CopyNumber<int32_t>(what, "a whole number"); }
    bool CopySingle(const char* what) { return CopyNumber<float>(what, "a number"); }
    // Reads n comma-separated numbers and writes each back through FormatValue, joined by ", ". An
    // item that does not parse, or a line SplitList refuses, fails the whole line through
    // FailList.
    bool CopyFloats(int n, const char* what) {
        std::string_view line;
        if (!Line(line, what)) return false;
        std::string_view items[4];
        std::string out;
        bool ok = SplitList(line, items, n);
        for (int k = 0; ok && k < n; ++k) {
            const auto value = ParseValue<float>(items[k]);
            if (!value)
                ok = false;
            else {
                if (k > 0) out += ", ";
                out += FormatValue(*value);
            }
        }
        if (!ok) return FailList(line, n, what, "numbers");
        Emit(out);
        return true;
    }
    // Colour items are copied as they stand, only the blanks around them
    // dropped; they are checked so that the converted file reads back. The
    // lines of a texture that is dropped are passed over unchecked.
    bool ColourLine(int n, const char* what, std::string& out, int32_t& sourceLine) {
        std::string_view line;
        if (!Line(line, what)) return false;
        sourceLine = lines_.Line();
        // sourceLine is set before this return so that a dropped texture's colour line still has
        // its older line; nothing is checked or built for it.
        if (!emit_) return true;
        std::string_view items[4];
        bool ok = SplitList(line, items, n);
        out.clear();
        for (int k = 0; ok && k < n; ++k) {
            if (!ParseValue<uint8_t>(items[k])) ok = false;
            if (k > 0) out += ", ";
            // The item is copied trimmed but not reformatted, unlike the number lists.
            out.append(Trim(items[k]));
        }
        if (!ok) return FailList(line, n, what, "values from 0 to 255");
        return true;
    }
    bool CopyColour(int n, const char* what) {
        std::string out;
        int32_t source = 0;
        if (!ColourLine(n, what, out, source)) return false;
        Emit(out, source);
        return true;
    }
    // A Tolerance or Level line, kept as it stands once checked.
    bool ByteLine(const char* what, std::string_view& line, int32_t& sourceLine) {
        uint8_t value = 0;
        // The range check is skipped while emit_ is off, as in ColourLine, so a dropped texture's
        // Level and Tolerance lines are only read.
        if (!Line(line, what) || (emit_ && !Parse(line, value, what, "a value from 0 to 255"))) return false;
        sourceLine = lines_.Line();
        return true;
    }

    bool CopyMesh();
    bool CopyFace();
    bool CopyEntries(const char* what);

    bool unversioned_ = false;
    // Off only while the lines of a texture that no face names are passed over.
    bool emit_ = true;
    std::string body_;
    std::vector<int32_t> bodyLines_;
    // Every name any face's four slots hold, exactly as read; a texture is kept only when its file
    // name is found here.
    std::unordered_set<std::string> usedNames_;
};

// Follows a face's lines in the order Parser::ReadFace reads them: the tag, four corner positions,
// four coordinate pairs, four corner normals, the three face vectors, then four texture names,
// each recorded in usedNames_.
bool Converter::CopyFace() {
    if (!CopyText("a FACE line")) return false;
    for (int c = 0; c < 4; ++c)
        if (!CopyFloats(3, "the corner position")) return false;
    for (int c = 0; c < 4; ++c)
        if (!CopyFloats(2, "the texture coordinates")) return false;
    for (int c = 0; c < 4; ++c)
        if (!CopyFloats(3, "the corner normal")) return false;
    if (!CopyFloats(3, "the face normal") || !CopyFloats(3, "the first software vector") ||
        !CopyFloats(3, "the second software vector"))
        return false;
    for (int slot = 0; slot < 4; ++slot) {
        std::string_view name;
        if (!CopyText("a texture name", &name)) return false;
        usedNames_.emplace(name);
    }
    return true;
}

// Copies a mesh's header lines, then its LODs with their faces, then its hardpoints and engine
// glows, as many as the three counts copied first give. The counts are not range-checked here; the
// LOD count's 1 or 2 is left to the parse of the converted text.
bool Converter::CopyMesh() {
    if (!CopyText("a mesh name")) return false;
    int32_t lodCount = 0, hardpointCount = 0, engineGlowCount = 0;
    if (!CopyCount(lodCount, "the LOD count", project_lines::kBytesPerLOD) ||
        !CopyCount(hardpointCount, "the hardpoint count", project_lines::kBytesPerHardpoint) ||
        !CopyCount(engineGlowCount, "the engine-glow count", project_lines::kBytesPerEngineGlow))
        return false;
    if (!CopyWhole("the mesh type") || !CopyWhole("the explosion type")) return false;
    for (const char* what : {"the hitzone span", "the hitzone centre", "the hitzone minimum", "the hitzone maximum"})
        if (!CopyFloats(3, what)) return false;
    if (!CopyWhole("the target id")) return false;
    for (const char* what :
         {"the target point", "the pivot", "the rotation axis", "the translation axis", "the scale axis"})
        if (!CopyFloats(3, what)) return false;
    for (int32_t l = 0; l < lodCount; ++l) {
        int32_t faceCount = 0;
        if (!CopyText("a LOD line") || !CopyCount(faceCount, "the face count", project_lines::kBytesPerFace) ||
            !CopySingle("the LOD distance"))
            return false;
        for (int32_t f = 0; f < faceCount; ++f)
            if (!CopyFace()) return false;
    }
    for (int32_t h = 0; h < hardpointCount; ++h)
        if (!CopyText("an HP line") || !CopyWhole("the hardpoint type") || !CopyFloats(3, "the hardpoint position"))
            return false;
    for (int32_t e = 0; e < engineGlowCount; ++e) {
        if (!CopyText("an EG line") || !CopyColour(4, "the inner colour") || !CopyColour(4, "the outer colour"))
            return false;
        // The size line and three direction lines follow the colours; all are copied alike, as
        // three numbers each.
        for (const char* what : {"the engine-glow position", "the engine-glow size", "the engine-glow direction",
                                 "the engine-glow direction", "the engine-glow direction"})
            if (!CopyFloats(3, what)) return false;
    }
    return true;
}

bool Converter::CopyEntries(const char* what) {
    // Unversioned: the list's Level and Tolerance stand before its count and
    // go behind every entry's colour line, Tolerance first.
    std::string_view level, tolerance;
    // The older lines of the list's Level and Tolerance, reused for every entry's copies so that
    // an error in one points at that single older line.
    int32_t levelLine = 0, toleranceLine = 0;
    if (unversioned_) {
        if (!ByteLine("the level", level, levelLine) || !ByteLine("the tolerance", tolerance, toleranceLine))
            return false;
    }
    // The fewest bytes per entry differ with the layout, whose entries hold one line (unversioned)
    // or three.
    int32_t count = 0;
    if (!CopyCount(count, what,
                   unversioned_ ? project_lines::kBytesPerUnversionedEntry : project_lines::kBytesPerEntry))
        return false;
    std::string colour;
    for (int32_t i = 0; i < count; ++i) {
        int32_t colourLine = 0;
        if (!ColourLine(3, "the entry colour", colour, colourLine)) return false;
        Emit(colour, colourLine);
        // Versioned entries carry their own Tolerance, then Level; unversioned ones take the
        // list's pair, read above.
        if (!unversioned_) {
            if (!ByteLine("the tolerance", tolerance, toleranceLine) || !ByteLine("the level", level, levelLine))
                return false;
        }
        // Every entry leaves colour, Tolerance and Level lines: an unversioned list of count 2
        // gives six lines from its two shared lines and two colour lines, and one of count 0 gives
        // none.
        Emit(tolerance, toleranceLine);
        Emit(level, levelLine);
    }
    return true;
}

bool Converter::Run(ConvertedProject& out) {
    std::string_view first;
    if (!Line(first, "the first line")) return false;
    // Only an exact "v1.00" is that layout; any other first line is parsed as an unversioned
    // file's mesh count.
    unversioned_ = first != kProjectVersion100;
    int32_t meshCount = 0, textureCount = 0;
    // An unversioned file begins with its mesh count.
    if (unversioned_ ? !Parse(first, meshCount, "the mesh count", "a whole number")
                     : !Number(meshCount, "the mesh count", "a whole number"))
        return false;
    if (meshCount < 0) return Fail(lines_.Line(), "the mesh count " + FormatValue(meshCount) + " is negative");
    const int32_t meshCountLine = lines_.Line();
    if (!Number(textureCount, "the texture count", "a whole number")) return false;
    if (textureCount < 0) return Fail(lines_.Line(), "the texture count " + FormatValue(textureCount) + " is negative");
    const int32_t textureCountLine = lines_.Line();

    for (int32_t m = 0; m < meshCount; ++m)
        if (!CopyMesh()) return false;

    // The number of textures kept; it, not textureCount, goes into the converted texture count
    // line.
    int32_t kept = 0;
    for (int32_t t = 0; t < textureCount; ++t) {
        std::string_view name;
        if (!Line(name, "a texture file name")) return false;
        // A texture is kept only when a face slot named it exactly; with emit_ off, its lines are
        // read but neither copied nor checked.
        emit_ = usedNames_.count(std::string(name)) > 0;
        if (emit_) {
            // Only a kept name must be a plain file name; a dropped one is not checked.
            if (!IsPlainFileName(name))
                return Fail(lines_.Line(), "the texture file name " + Quoted(name) +
                                               " is not a plain file name in the project folder");
            Emit(name);
            ++kept;
        }
        const bool ok = CopyEntries("the transparency count") && CopyEntries("the illumination count");
        emit_ = true;
        if (!ok) return false;
    }

    // The head is built last because the kept count is known only after every texture was read;
    // with 3 textures of which one is unnamed, the count line is " 2 ".
    out.Text.clear();
    out.Text.reserve(body_.size() + 32);
    out.Text.append(kProjectVersion).append("\r\n");
    out.Text.append(NumberLine(meshCount)).append("\r\n");
    out.Text.append(NumberLine(kept)).append("\r\n");
    out.Text.append(body_);
    out.SourceLines.clear();
    out.SourceLines.reserve(bodyLines_.size() + 3);
    out.SourceLines.push_back(1);
    out.SourceLines.push_back(meshCountLine);
    out.SourceLines.push_back(textureCountLine);
    out.SourceLines.insert(out.SourceLines.end(), bodyLines_.begin(), bodyLines_.end());
    out.KeptTextures = kept;
    return true;
}

}  // namespace

// Run's own result is not used; the outcome is the base's error, and converted is filled only when
// Run gets to its end.
ProjectFileError ConvertProjectText(std::string_view older, ConvertedProject& converted) {
    Converter converter(older);
    converter.Run(converted);
    return converter.error;
}

int32_t SourceLine(const ConvertedProject& converted, int32_t line) {
    if (line <= 0) return 0;
    const auto i = static_cast<size_t>(line - 1);
    // A line past the converted text: the file ended there, after the older
    // file's last line.
    if (i >= converted.SourceLines.size())
        return converted.SourceLines.empty() ? line : converted.SourceLines.back() + 1;
    return converted.SourceLines[i];
}

// The converted text and its SourceLines, each counted as long as the
// older text.
constexpr uint64_t kConversionCopies = 2;

// Twice the older text's bytes, per kConversionCopies: an older text of 1 000 000 bytes is counted
// as 2 000 000.
uint64_t ConversionBytes(uint64_t bytes) { return kConversionCopies * bytes; }

}  // namespace mirvak
