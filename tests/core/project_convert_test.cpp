// Conversion of "v1.00" and unversioned project files: the converted text
// line for line, dropped textures, the lines named in errors, and a failed
// conversion that leaves the older file and its folder exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/project_test_util.h"
#include "model_generator.h"
#include "project/project_convert.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "texture_test_util.h"
#include "util/paths.h"

namespace mirvak {
namespace {

using namespace project_test;

// The sample's lines (1-based numbering in the comments of the tests).
std::vector<std::string> SampleLines() { return Lines(SampleText()); }

std::string Converted(const std::string& older) {
    ConvertedProject converted;
    const ProjectFileError error = ConvertProjectText(older, converted);
    EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
    return converted.Text;
}

// Open's read of an older file: staged, and rewritten in the "v1.1" layout
// once all of it read. An empty string or the message.
std::string StageAndRewrite(const std::string& path) {
    StagedProject staged;
    std::string why = StageProjectFile(path, PickCounters{}, BitmapsIn(FolderOf(path)), staged);
    if (why.empty()) why = WriteConvertedFile(path, staged);
    return why;
}

// The sample in the unversioned layout: no version line, and the texture's
// lists as Level, Tolerance, count, colour lines.
std::vector<std::string> UnversionedSample(const std::vector<std::string>& textureLines) {
    std::vector<std::string> lines = SampleLines();
    lines.erase(lines.begin());      // version line
    lines.resize(lines.size() - 6);  // the texture block
    lines[1] = " 1 ";                // texture count
    lines.insert(lines.end(), textureLines.begin(), textureLines.end());
    return lines;
}

TEST(ProjectConvert, V100DiffersOnlyInLineOneAndNumberForms) {
    std::vector<std::string> older = SampleLines();
    older[0] = "v1.00";
    older[1] = "1";                    // mesh count without blanks
    older[9] = "10.0, 20.00,0.0";      // hitzone span
    older[21] = "1000.0";              // LOD distance
    older[27] = "0.0,1.0";             // U, V of corner 0
    older[43] = "128,255 ,  255,255";  // inner colour: items kept, blanks dropped
    older[53] = "0";                   // Tolerance: copied as it stands
    std::vector<std::string> expected = SampleLines();
    expected[53] = "0";
    EXPECT_EQ(Converted(JoinCrlf(older)), JoinCrlf(expected));

    // With nothing to re-form, only line 1 changes.
    older = SampleLines();
    older[0] = "v1.00";
    EXPECT_EQ(Converted(JoinCrlf(older)), SampleText());
    // LF-only older files convert to CR LF.
    std::string lf(kSampleLf);
    lf.replace(0, 4, "v1.00");
    EXPECT_EQ(Converted(lf), SampleText());
}

TEST(ProjectConvert, UnversionedListsGiveEveryEntryTheirToleranceAndLevel) {
    const auto older =
        UnversionedSample({"default.bmp", " 200 ", " 10 ", " 2 ", "1, 2, 3", "4,5,6", " 8 ", " 0 ", " 0 "});
    std::vector<std::string> expected = SampleLines();
    expected.resize(expected.size() - 6);
    expected.insert(expected.end(),
                    {"default.bmp", " 2 ", "1, 2, 3", " 10 ", " 200 ", "4, 5, 6", " 10 ", " 200 ", " 0 "});
    EXPECT_EQ(Converted(JoinCrlf(older)), JoinCrlf(expected));

    ProjectContent content;
    ASSERT_FALSE(ParseProjectFile(JoinCrlf(expected), {}, content).Failed());
    const auto& entries = content.Textures[0].TransparencyEntries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], (TintEntry{200, 10, 4, 5, 6}));
    EXPECT_TRUE(content.Textures[0].IlluminationEntries.empty());
}

TEST(ProjectConvert, TexturesNoFaceNamesAreDropped) {
    std::vector<std::string> older = SampleLines();
    older[0] = "v1.00";
    older[2] = " 3 ";
    older[41] = "green.bmp";  // slot 3 of the face
    older.insert(older.end(), {"unused.bmp", " 1 ", "1, 1, 1", " 0 ", " 255 ", " 1 ", "2, 2, 2", " 4 ", " 8 ",
                               "green.bmp", " 0 ", " 0 "});
    std::vector<std::string> expected = SampleLines();
    expected[2] = " 2 ";
    expected[41] = "green.bmp";
    expected.insert(expected.end(), {"green.bmp", " 0 ", " 0 "});
    ConvertedProject converted;
    ASSERT_FALSE(ConvertProjectText(JoinCrlf(older), converted).Failed());
    EXPECT_EQ(converted.Text, JoinCrlf(expected));
    EXPECT_EQ(converted.KeptTextures, 2);

    // Letter case counts: a face naming "DEFAULT.BMP" does not keep default.bmp.
    older = SampleLines();
    older[0] = "v1.00";
    older[38] = "DEFAULT.BMP";
    expected = SampleLines();
    expected[2] = " 0 ";
    expected[38] = "DEFAULT.BMP";
    expected.resize(expected.size() - 6);
    EXPECT_EQ(Converted(JoinCrlf(older)), JoinCrlf(expected));
}

// The lines of a texture that the conversion drops are not part of the
// result: values that the converted file could not hold do not stop it.
TEST(ProjectConvert, DroppedTexturesAreNotChecked) {
    std::vector<std::string> v100 = SampleLines();
    v100[0] = "v1.00";
    v100[2] = " 2 ";
    v100.insert(v100.end() - 6, {"unused.bmp", " 2 ", "300, 0, 0", " 0 ", " 255 ", "1, 2", " 999 ", "x", " 1 ",
                                 "-1, 0, 0", " 256 ", " 0 "});
    std::vector<std::string> unversioned =
        UnversionedSample({"../unused.bmp", " 300 ", " -4 ", " 1 ", "9, 9, 999", " x ", " 256 ", " 0 ", "default.bmp",
                           " 255 ", " 0 ", " 1 ", "0, 0, 0", " 8 ", " 0 ", " 0 "});
    unversioned[1] = " 2 ";
    for (const auto& older : {v100, unversioned}) {
        ConvertedProject converted;
        const ProjectFileError error = ConvertProjectText(JoinCrlf(older), converted);
        EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
        EXPECT_EQ(converted.Text, SampleText());
        EXPECT_EQ(converted.KeptTextures, 1);
    }
    // The counts still give the dropped texture's length.
    v100[51] = " many ";
    ConvertedProject converted;
    EXPECT_EQ(ConvertProjectText(JoinCrlf(v100), converted).Line, 52);
}

TEST(ProjectConvert, ErrorsNameTheOlderFilesLine) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        int line;
        const char* reason;
    };
    std::vector<std::string> upper = SampleLines();
    upper[0] = "V1.1";
    std::vector<std::string> blank = SampleLines();
    blank[0] = "v1.1 ";
    // No LOD: the older layout reads, the converted file does not.
    std::vector<std::string> noLod = UnversionedSample({"default.bmp", " 0 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "});
    noLod[3] = " 0 ";                                     // the LOD count, line 4 of the unversioned file
    noLod.erase(noLod.begin() + 18, noLod.begin() + 41);  // its LOD block
    std::vector<std::string> badLevel = UnversionedSample({"default.bmp", " 256 ", " 0 ", " 0 ", " 0 ", " 0 ", " 0 "});
    std::vector<std::string> badColour =
        UnversionedSample({"default.bmp", " 1 ", " 0 ", " 1 ", "1, 2", " 0 ", " 0 ", " 0 "});
    std::vector<std::string> notPlain = SampleLines();
    notPlain[0] = "v1.00";
    notPlain[38] = "../x.bmp";
    notPlain[50] = "../x.bmp";
    std::vector<std::string> negative = SampleLines();
    negative[0] = "v1.00";
    negative[20] = " -1 ";
    std::vector<std::string> truncated = UnversionedSample({"default.bmp", " 1 ", " 0 ", " 1 ", "1, 2, 3"});

    const Case cases[] = {
        {"V1.1 is no version", upper, 1, "the mesh count \"V1.1\" is not a whole number"},
        {"a blank after v1.1", blank, 1, "the mesh count \"v1.1 \" is not a whole number"},
        {"no LOD, found after converting", noLod, 4, "the LOD count 0 is not 1 or 2"},
        {"a level above 255", badLevel, 51, "the level \" 256 \" is not a value from 0 to 255"},
        {"a short colour line", badColour, 54, "is not a list of 3 values from 0 to 255"},
        {"a texture outside the folder", notPlain, 51, "is not a plain file name"},
        {"a negative face count", negative, 21, "the face count -1 is negative"},
        {"the file ends early", truncated, 55, "the file ends before the level"},
        {"an empty file", {}, 1, "the file ends before the first line"},
    };
    const std::string folder = MakeTempFolder("mirvak_convert_");
    const std::string path = folder + "/old.kvz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = JoinCrlf(c.lines);
        WriteText(path, text);
        const auto before = FolderSnapshot(folder);
        const std::string why = StageAndRewrite(path);
        ASSERT_FALSE(why.empty());
        EXPECT_NE(why.find("\": line " + std::to_string(c.line) + ": "), std::string::npos) << why;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        // The older file is byte for byte as it was, and nothing else is there.
        EXPECT_EQ(FolderSnapshot(folder), before);
    }
    std::filesystem::remove_all(folder);
}

TEST(ProjectConvert, OpenRewritesTheOlderFileInPlaceOnce) {
    const std::string folder = MakeTempFolder("mirvak_convert_");
    const std::string path = folder + "/ship.kvz";
    WriteText(path,
              JoinCrlf(UnversionedSample({"default.bmp", " 255 ", " 0 ", " 1 ", "0, 0, 0", " 8 ", " 0 ", " 0 "})));
    const std::vector<uint8_t> bitmap = texture_test::SmallBitmap(1);
    ASSERT_EQ(WriteFileAtomically(folder, "default.bmp", bitmap), "");
    ASSERT_EQ(StageAndRewrite(path), "");
    EXPECT_EQ(ReadText(path), SampleText());
    // Only the project file and its bitmap: no conversion copy, no temporary file.
    EXPECT_EQ(FolderSnapshot(folder),
              (std::map<std::string, std::string>{{"default.bmp", std::string(bitmap.begin(), bitmap.end())},
                                                  {"ship.kvz", SampleText()}}));
    std::filesystem::remove_all(folder);
}

TEST(ProjectConvert, GeneratedModelSurvivesConversion) {
    // A "v1.00" file of a larger model converts to what the writer writes.
    State state;
    ASSERT_EQ(GenerateProject(state, {.meshCount = 4, .faceCount = 500, .textureCount = 6}), "");
    std::string text;
    ASSERT_EQ(FormatProjectFile(state, text), "");
    std::string older = text;
    older.replace(0, 4, "v1.00");
    ConvertedProject converted;
    ASSERT_FALSE(ConvertProjectText(older, converted).Failed());
    // Every generated texture is used by some face, so all are kept.
    EXPECT_EQ(converted.KeptTextures, 6);
    EXPECT_EQ(converted.Text, text);
    EXPECT_EQ(converted.SourceLines.size(), Lines(text).size());
    EXPECT_EQ(SourceLine(converted, 5), 5);
}

}  // namespace
}  // namespace mirvak
