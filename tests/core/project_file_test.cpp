// The project file's writer and reader: the sample file byte for byte both
// ways, round trips, number forms, numbering, line ends, and every way a
// file can fail to read or a model fail to write.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/project_test_util.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "project/project_convert.h"
#include "project/project_file.h"
#include "project/project_load.h"

namespace mirvak {
namespace {

using namespace project_test;

// Writes the state through FormatProjectFile and expects an empty reason, meaning the writer
// accepted the model; on a refusal the test fails and the text returned is empty, as
// WriterRefusesWhatTheFileCannotHold shows.
std::string Format(const State& state) {
    std::string text;
    const std::string why = FormatProjectFile(state, text);
    EXPECT_EQ(why, "");
    return text;
}

// Reads the text with numbering continuing from start, so a test can check which names the reader
// hands out; a failure reports the 1-based line and reason in the test output.
ProjectContent Parse(std::string_view text, PickCounters start = {}) {
    ProjectContent content;
    const ProjectFileError error = ParseProjectFile(text, start, content);
    EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
    return content;
}

// Builds a State from read content so it can be formatted again; only the meshes, their names and
// the textures are carried over, so a second Format compares just what the file holds. Taking
// content by value lets callers either move it in or pass a copy they still need.
State StateOf(ProjectContent content) {
    State state;
    state.Meshes = std::move(content.Meshes);
    state.MeshNames = std::move(content.MeshNames);
    state.Textures = std::move(content.Textures);
    return state;
}

// The writer's output for the sample model must equal the reference text exactly, including the
// blanks around numbers and the CR LF line ends.
TEST(ProjectFile, SampleIsWrittenByteForByte) {
    State state;
    FillSampleModel(state);
    EXPECT_EQ(Format(state), SampleText());
}

TEST(ProjectFile, SampleReadsToItsModel) {
    State expected;
    FillSampleModel(expected);
    ProjectContent content = Parse(SampleText());
    EXPECT_EQ(content.MeshNames, expected.MeshNames);
    EXPECT_EQ(content.Meshes, expected.Meshes);
    EXPECT_EQ(content.Textures, expected.Textures);
    EXPECT_EQ(content.TextureLines, std::vector<int32_t>{51});
    // One LOD, one face and its four corners were numbered.
    EXPECT_EQ(content.Counters, (PickCounters{1001, 2001, 20004}));
    // And written again it is the same file.
    EXPECT_EQ(Format(StateOf(std::move(content))), SampleText());
}

// With no meshes and no textures the file is the version line and the two counts, each count
// written with a blank before and after it; nothing is numbered, so the counters stay at their
// defaults.
TEST(ProjectFile, EmptyModelIsThreeLines) {
    State state;
    EXPECT_EQ(Format(state), "v1.1\r\n 0 \r\n 0 \r\n");
    ProjectContent content = Parse("v1.1\r\n 0 \r\n 0 \r\n");
    EXPECT_TRUE(content.Meshes.empty());
    EXPECT_TRUE(content.Textures.empty());
    EXPECT_EQ(content.Counters, PickCounters{});
}

TEST(ProjectFile, NamesComeBackUnchanged) {
    State state;
    FillSampleModel(state);
    // Names that look like counts, tags or a version line, hold commas or blanks at either end, or
    // hold a CR anywhere: each stands on a line of its own, so the reader must take it whole.
    const std::vector<std::string> names = {
        "",     "a, b, c",    "  leading and trailing  ", "LOD 1", "FACE 2", " 12 ", "Ünïcödé ✈",
        "v1.1", "CR\rinside", "CR at the end\r",          "\r",    "\r\r"};
    for (const std::string& name : names) {
        state.Meshes.push_back(state.Meshes[0]);
        state.MeshNames.push_back(name);
    }
    state.Textures[0].FileName = " tex, with comma.bmp";
    for (Mesh& mesh : state.Meshes)
        mesh.LODs[0].Faces[0].TextureNames = {" tex, with comma.bmp", "BLANK", "a , b\r", " \r "};
    const std::string first = Format(state);
    ProjectContent content = Parse(first);
    EXPECT_EQ(content.MeshNames, state.MeshNames);
    EXPECT_EQ(content.Textures[0].FileName, " tex, with comma.bmp");
    EXPECT_EQ(content.Meshes.back().LODs[0].Faces[0].TextureNames, state.Meshes.back().LODs[0].Faces[0].TextureNames);
    EXPECT_EQ(Format(StateOf(std::move(content))), first);
}

// A generated model is written, read and written again; the second text must equal the first.
TEST(ProjectFile, GeneratedModelWriteReadWriteIsIdentical) {
    State state;
    ASSERT_EQ(GenerateProject(state, {.meshCount = 7, .faceCount = 3000, .textureCount = 9}), "");
    state.MeshNames[2] = "wing, left";
    state.MeshNames[3] = "  engine  ";
    const std::string first = Format(state);
    ProjectContent content = Parse(first);
    // content is copied here rather than moved, because its meshes and textures are compared
    // against the second read below.
    const std::string second = Format(StateOf(content));
    EXPECT_EQ(second, first);
    // Values of at most 7 significant digits come back exactly.
    ProjectContent again = Parse(second);
    EXPECT_EQ(again.Meshes, content.Meshes);
    EXPECT_EQ(again.Textures, content.Textures);
    ASSERT_EQ(content.Meshes.size(), 7u);
    EXPECT_EQ(content.Meshes[0].LODs.size(), 2u);
    EXPECT_EQ(content.Textures.size(), 9u);
}

// The value texts themselves are FormatValue's (value_text_test.cpp); here
// where they stand in the file and that they read back: a field line and a
// number line, for each sign, negative zero, exponents either way and a
// value rounded to seven digits.
TEST(ProjectFile, NumberForms) {
    struct Case {
        float value;
        const char* text;
    };
    // -0 is written as "0", a small value takes the exponent form "5E-05", and 12345678 rounds to
    // seven significant digits as "1.234568E+07".
    const Case cases[] = {
        {0.5f, "0.5"}, {-0.5f, "-0.5"}, {-0.0f, "0"}, {-3.0f, "-3"}, {0.00005f, "5E-05"}, {12345678.0f, "1.234568E+07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        State state;
        FillSampleModel(state);
        state.Meshes[0].HitzoneSpan = {c.value, 1, 2};
        state.Meshes[0].LODs[0].LODDistance = c.value;
        const std::string text = Format(state);
        const auto lines = Lines(text);
        EXPECT_EQ(lines[9], std::string(c.text) + ", 1, 2");
        // A number line: a blank before a value of zero or more, one after.
        const std::string numberLine = (std::signbit(c.value) && c.value != 0 ? "" : " ") + std::string(c.text) + " ";
        EXPECT_EQ(lines[21], numberLine);
        ProjectContent content = Parse(text);
        // Each read value must equal what the text itself parses to, so the rounded case compares
        // against 1.234568E+07 and not against 12345678.
        EXPECT_EQ(content.Meshes[0].HitzoneSpan.X, *ParseValue<float>(c.text));
        EXPECT_EQ(content.Meshes[0].LODs[0].LODDistance, *ParseValue<float>(c.text));
    }
    // Negative whole numbers stand without the leading blank.
    State state;
    FillSampleModel(state);
    state.Meshes[0].MeshType = -2;
    state.Meshes[0].TargetId = 2147483647;
    const auto lines = Lines(Format(state));
    EXPECT_EQ(lines[7], "-2 ");
    EXPECT_EQ(lines[13], " 2147483647 ");
}

// The LOD, FACE and EG tag lines are read past without being compared, so any text there, even an
// empty line, gives the same model.
TEST(ProjectFile, TagsAreNotChecked) {
    auto lines = Lines(SampleText());
    lines[19] = "LOD 7";     // LOD 1
    lines[22] = "whatever";  // FACE 1
    lines[42] = "";          // EG 1
    ProjectContent content = Parse(JoinCrlf(lines));
    State expected;
    FillSampleModel(expected);
    EXPECT_EQ(content.Meshes, expected.Meshes);
}

// With the start counters at {1005, 2040, 20160} the names go on in file order: LODs 1006, 1007,
// 1008; faces 2041 for mesh 1, 2042 for mesh 2's high LOD, 2043 and 2044 for its low LOD; 16
// corners from 20161 to 20176. The counters end at the last name given.
TEST(ProjectFile, NumberingGoesOnFromTheCounters) {
    State state;
    FillSampleModel(state);
    // Mesh 2 is a copy of mesh 1 given a low LOD, and that LOD gets a second face, so the file
    // holds 3 LODs, 4 faces and 16 corners.
    state.Meshes.push_back(state.Meshes[0]);  // a second mesh with a low LOD of two faces
    state.Meshes[1].LODs.push_back(state.Meshes[1].LODs[0]);
    state.Meshes[1].LODs[1].Faces.push_back(state.Meshes[1].LODs[1].Faces[0]);
    state.MeshNames.push_back("MESH 2");
    ProjectContent content = Parse(Format(state), {1005, 2040, 20160});
    const Mesh& first = content.Meshes[0];
    EXPECT_EQ(first.LODs[0].PickName, 1006);
    EXPECT_EQ(first.LODs[0].Faces[0].PickName, 2041);
    // A triangle's corner 3 gets a name of its own.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(first.LODs[0].Faces[0].Vertices[c].PickName, 20161 + c);
    const Mesh& second = content.Meshes[1];
    EXPECT_EQ(second.LODs[0].PickName, 1007);
    EXPECT_EQ(second.LODs[1].PickName, 1008);
    EXPECT_EQ(second.LODs[1].Faces[1].PickName, 2044);
    EXPECT_EQ(second.LODs[1].Faces[1].Vertices[3].PickName, 20176);
    EXPECT_EQ(content.Counters, (PickCounters{1008, 2044, 20176}));
    // State the file does not hold is set by the reader: every mesh is visible, and no LOD or face
    // is selected.
    for (const Mesh& mesh : content.Meshes) {
        EXPECT_EQ(mesh.Visible, 1);
        for (const MeshLOD& lod : mesh.LODs) {
            EXPECT_EQ(lod.Selected, 0);
            for (const Face& face : lod.Faces) {
                EXPECT_TRUE(face.IsTriangle());
                EXPECT_EQ(face.Selected, 0);
            }
        }
    }
}

// The same model must come from an LF-only file, a file missing its last CR LF, and a file in
// which just one line ends in LF alone.
TEST(ProjectFile, LineEndsOfEitherKindRead) {
    State expected;
    FillSampleModel(expected);
    const std::string lf(kSampleLf);
    std::string noFinalEnd = SampleText();
    noFinalEnd.resize(noFinalEnd.size() - 2);
    std::string mixed = SampleText();
    // Removing the CR before the mesh name line leaves a single LF there.
    mixed.erase(mixed.find("\r\nMESH"), 1);  // one LF-only line among CR LF ones
    for (const std::string& text : {lf, noFinalEnd, mixed}) {
        ProjectContent content = Parse(text);
        EXPECT_EQ(content.Meshes, expected.Meshes);
        EXPECT_EQ(content.MeshNames, expected.MeshNames);
        EXPECT_EQ(content.Textures, expected.Textures);
    }
}

// A CR that is not followed by LF belongs to its line: a file holding such
// lines opens, and saving writes it back as it was.
TEST(ProjectFile, NamesWithALoneCarriageReturnAreWrittenBack) {
    auto lines = Lines(SampleText());
    lines[3] = "MESH\r1";
    lines[40] = "\rBLANK";
    const std::string text = JoinCrlf(lines);
    ProjectContent content = Parse(text);
    EXPECT_EQ(content.MeshNames, std::vector<std::string>{"MESH\r1"});
    EXPECT_EQ(content.Meshes[0].LODs[0].Faces[0].TextureNames[2], "\rBLANK");
    EXPECT_EQ(Format(StateOf(std::move(content))), text);
}

// Whatever open accepts, save writes, and what save wrote reads back to the
// same file: odd number forms, names holding a CR, an older layout.
TEST(ProjectFile, WhateverOpenAcceptsSavesToAFixedPoint) {
    const auto withLines = [](std::string first, std::vector<std::pair<size_t, std::string>> changes) {
        auto lines = Lines(SampleText());
        lines[0] = std::move(first);
        for (auto& [index, text] : changes) lines[index] = std::move(text);
        return JoinCrlf(lines);
    };
    // The unversioned layout drops the version line and the 6-line texture block, then appends a
    // texture block in the older list form, with padded and signed numbers.
    auto unversioned = Lines(SampleText());
    unversioned.erase(unversioned.begin());
    unversioned.resize(unversioned.size() - 6);
    unversioned.insert(unversioned.end(), {"default.bmp", " 7 ", " 30 ", " 1 ", "+1, 02, 3", " 0 ", " 0 ", " 0 "});
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"number forms", withLines("v1.1", {{1, "+1"},
                                            {9, " +1e1 ,0020.50, -0 "},
                                            {21, "1.5E-7"},
                                            {23, "3.4028234E+38, -1e-40, 0.12345678901"},
                                            {27, "9.9999999e9, 8589934592"},
                                            {43, "0128, 255, 255, +255"},
                                            {53, " 2.5 "}})},
        {"names with CR", withLines("v1.1", {{3, "\rMESH\r"}, {39, "BLANK\r"}})},
        {"v1.00", withLines("v1.00", {{9, "1e1,20,0"}})},
        {"unversioned", JoinCrlf(unversioned)},
        {"LF only", std::string(kSampleLf)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        // Files not in the current layout are converted first, just as Open does, and then read
        // like any current file.
        if (FirstLine(text) != kProjectVersion) {
            ConvertedProject converted;
            const ProjectFileError error = ConvertProjectText(text, converted);
            ASSERT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
            text = converted.Text;
        }
        // The first save normalises what was read; saving what that save produced must give the
        // same text again.
        const std::string first = Format(StateOf(Parse(text)));
        ASSERT_NE(first, "");
        EXPECT_EQ(Format(StateOf(Parse(first))), first);
    }
}

// 40,000 faces go past a 16-bit count, so the counts are written and read as 32-bit numbers.
TEST(ProjectFile, CountsAreThirtyTwoBit) {
    // A LOD of more than 32,767 faces reads back.
    State state;
    FillSampleModel(state);
    std::vector<Face>& faces = state.Meshes[0].LODs[0].Faces;
    faces.resize(40000, faces[0]);
    ProjectContent content = Parse(Format(state));
    ASSERT_EQ(content.Meshes[0].LODs[0].FaceCount(), 40000);
    // With the default counters the faces are named 2001 to 42000, and the 160,000 corners carry
    // the corner counter to 20000 + 160000.
    EXPECT_EQ(content.Meshes[0].LODs[0].Faces[39999].PickName, 2000 + 40000);
    EXPECT_EQ(content.Counters.Vertex, 20000 + 4 * 40000);
}

TEST(ProjectFile, ShortestFormsRead) {
    // Every line as short as it can be, LF only, no LF after the last line:
    // the counts still fit the rest of the file.
    std::string text = "v1.1\n1\n1\n\n1\n1\n1\n0\n0\n";
    for (int i = 0; i < 4; ++i) text += "0,0,0\n";
    text += "0\n";
    for (int i = 0; i < 5; ++i) text += "0,0,0\n";
    text += "\n1\n0\n";  // LOD
    text += "\n";        // FACE
    for (int i = 0; i < 4; ++i) text += "0,0,0\n";
    for (int i = 0; i < 4; ++i) text += "0,0\n";
    for (int i = 0; i < 7; ++i) text += "0,0,0\n";
    text += "\n\n\n\n";              // texture names
    text += "\n0\n0,0,0\n";          // HP
    text += "\n0,0,0,0\n0,0,0,0\n";  // EG
    for (int i = 0; i < 5; ++i) text += "0,0,0\n";
    text += "a\n1\n0,0,0\n0\n0\n1\n0,0,0\n0\n0";  // texture
    ProjectContent content;
    const ProjectFileError error = ParseProjectFile(text, {}, content);
    ASSERT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
    EXPECT_EQ(content.Meshes[0].LODs[0].FaceCount(), 1);
    EXPECT_EQ(content.Meshes[0].HardpointCount(), 1);
    EXPECT_EQ(content.Meshes[0].EngineGlowCount(), 1);
    EXPECT_EQ(content.Textures[0].IlluminationCount(), 1);
    EXPECT_EQ(content.MeshNames[0], "");
}

// One malformed file: the line replaced in the sample, and the error line and part of the reason
// expected.
struct Broken {
    const char* what;
    int line;  // 1-based line to replace
    const char* replacement;
    int errorLine;
    const char* reason;  // a part of the reason
};

TEST(ProjectFile, MalformedFilesAreRefusedWithTheirLine) {
    // Counts are also checked against how many lines are left, so a huge count is refused on its
    // own line rather than read on until the file ends.
    const Broken cases[] = {
        {"mesh count not a number", 2, "x", 2, "the mesh count \"x\" is not a whole number"},
        {"texture count empty", 3, "", 3, "the texture count \"\" is not a whole number"},
        {"negative count", 21, " -1 ", 21, "the face count -1 is negative"},
        {"count beyond the file", 21, " 2000000000 ", 21, "more than the rest of the file can hold"},
        {"mesh count beyond the file", 2, " 99999 ", 2, "more than the rest of the file can hold"},
        {"no LOD", 5, " 0 ", 5, "the LOD count 0 is not 1 or 2"},
        {"three LODs", 5, " 3 ", 5, "the LOD count 3 is not 1 or 2"},
        {"type not whole", 8, "ten", 8, "the mesh type \"ten\" is not a whole number"},
        {"short list", 10, "10, 20", 10, "is not a list of 3 numbers"},
        {"long list", 24, "0, 0, 0, 0", 24, "is not a list of 3 numbers"},
        {"empty item", 25, "10,, 0", 25, "is not a list of 3 numbers"},
        {"comma decimal", 28, "0, 1,5", 28, "is not a list of 2 numbers"},
        {"distance not a number", 22, "far", 22, "the LOD distance \"far\" is not a number"},
        {"colour above 255", 44, "256, 255, 255, 255", 44, "is not a list of 4 values from 0 to 255"},
        {"negative colour", 53, "0, -1, 0", 53, "is not a list of 3 values from 0 to 255"},
        {"tolerance above 255", 54, " 300 ", 54, "the tolerance \" 300 \" is not a value from 0 to 255"},
        {"texture outside the folder", 51, "../default.bmp", 51, "is not a plain file name"},
        {"texture in a subfolder", 51, "sub/default.bmp", 51, "is not a plain file name"},
        {"texture with a backslash", 51, "sub\\default.bmp", 51, "is not a plain file name"},
        {"texture without a name", 51, "", 51, "is not a plain file name"},
        {"huge entry count", 52, " 40000 ", 52, "more than the rest of the file can hold"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        auto lines = Lines(SampleText());
        // c.line is 1-based, while the vector is indexed from 0.
        lines[static_cast<size_t>(c.line - 1)] = c.replacement;
        ProjectContent content;
        const ProjectFileError error = ParseProjectFile(JoinCrlf(lines), {}, content);
        ASSERT_TRUE(error.Failed());
        EXPECT_EQ(error.Line, c.errorLine);
        EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.Reason;
    }
}

TEST(ProjectFile, EveryTruncationIsRefused) {
    const std::string text = SampleText();
    // Searching from size - 3 skips the final CR LF and finds the one before the last line; 2 past
    // it is where the last line starts. Every cut before that point leaves at least one line
    // missing.
    const size_t lastLine = text.rfind("\r\n", text.size() - 3) + 2;  // where " 0 " starts
    for (size_t cut = 0; cut < lastLine; ++cut) {
        ProjectContent content;
        const ProjectFileError error = ParseProjectFile(std::string_view(text).substr(0, cut), {}, content);
        ASSERT_TRUE(error.Failed()) << "cut at " << cut;
        EXPECT_GT(error.Line, 0);
    }
    // Cut at the start of a line: the error is the line the file ends at, or
    // an earlier count that the rest of the file is too short for.
    const auto lines = Lines(text);
    // keep stops one short of the line count, so every head written this way lacks at least the
    // last line.
    for (size_t keep = 0; keep + 1 < lines.size(); ++keep) {
        SCOPED_TRACE(keep);
        std::vector<std::string> head(lines.begin(), lines.begin() + static_cast<long>(keep));
        ProjectContent content;
        const ProjectFileError error = ParseProjectFile(JoinCrlf(head), {}, content);
        ASSERT_TRUE(error.Failed());
        // A head that ends inside a block fails at the first line it lacks, line keep + 1;
        // otherwise a count read earlier is already larger than the remaining lines can hold.
        if (error.Reason.find("the file ends before") != std::string::npos) {
            EXPECT_EQ(error.Line, static_cast<int32_t>(keep + 1));
        } else {
            EXPECT_NE(error.Reason.find("more than the rest of the file can hold"), std::string::npos) << error.Reason;
            EXPECT_LE(error.Line, static_cast<int32_t>(keep));
        }
    }
}

TEST(ProjectFile, WriterRefusesWhatTheFileCannotHold) {
    struct Case {
        const char* what;
        void (*spoil)(State&);
        const char* reason;
    };
    // Each case spoils one part of the sample: a line break in a name, a texture file name with a
    // folder or a line break, a value that is not finite, or mesh names that do not match the mesh
    // count.
    const Case cases[] = {
        {"LF in a mesh name", [](State& s) { s.MeshNames[0] = "MESH\n1"; }, "The name of mesh 1 holds a line break"},
        {"LF in a face's texture name", [](State& s) { s.Meshes[0].LODs[0].Faces[0].TextureNames[3] = "a\nb"; },
         "names a texture with a line break"},
        {"texture file name with a folder", [](State& s) { s.Textures[0].FileName = "x/default.bmp"; },
         "is not a plain file name"},
        {"texture file name with a line break", [](State& s) { s.Textures[0].FileName = "a\r\nb"; },
         "is not a plain file name"},
        {"NaN", [](State& s) { s.Meshes[0].Pivot.Y = std::numeric_limits<float>::quiet_NaN(); }, "not a finite number"},
        {"infinite LOD distance",
         [](State& s) { s.Meshes[0].LODs[0].LODDistance = std::numeric_limits<float>::infinity(); },
         "not a finite number"},
        {"names and meshes apart", [](State& s) { s.MeshNames.push_back("extra"); }, "names for 1 meshes"},
    };
    const std::string folder = MakeTempFolder("mirvak_projwrite_");
    const std::string path = folder + "/ship.kvz";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state;
        FillSampleModel(state);
        c.spoil(state);
        // The text starts filled, so the check below shows that a refusal empties it instead of
        // leaving old or partial output there.
        std::string text = "left over";
        const std::string why = FormatProjectFile(state, text);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_EQ(text, "");
        // An existing file stays as it was, and nothing else appears.
        WriteText(path, "old file");
        // WriteProjectFile gives exactly the reason that FormatProjectFile gave.
        EXPECT_EQ(WriteProjectFile(state, folder, "ship.kvz"), why);
        // The refusal comes before any file is made: where none could be
        // made, it is still the reason given.
        EXPECT_EQ(WriteProjectFile(state, folder + "/gone", "ship.kvz"), why);
        EXPECT_EQ(ReadText(path), "old file");
        // Only ship.kvz is in the folder, so no temporary or partial file was left behind.
        EXPECT_EQ(FolderSnapshot(folder).size(), 1u);
    }
    std::filesystem::remove_all(folder);
}

// The larger model is written first, so the smaller one must replace the whole file, leaving no
// tail of the longer text and no extra file.
TEST(ProjectFile, WriteReplacesTheWholeFileOrNothing) {
    const std::string folder = MakeTempFolder("mirvak_projwrite_");
    const std::string path = folder + "/ship.kvz";
    State big;
    FillSampleModel(big);
    big.Meshes.push_back(big.Meshes[0]);
    big.MeshNames.push_back("MESH 2");
    ASSERT_EQ(WriteProjectFile(big, folder, "ship.kvz"), "");
    State small;
    FillSampleModel(small);
    ASSERT_EQ(WriteProjectFile(small, folder, "ship.kvz"), "");
    EXPECT_EQ(ReadText(path), SampleText());
    EXPECT_EQ(FolderSnapshot(folder).size(), 1u);

    // A folder that is gone, and a target that is a folder: nothing written.
    EXPECT_NE(WriteProjectFile(small, folder + "/gone", "ship.kvz"), "");
    // A folder with the project file's name cannot be replaced by the file; the snapshot shows it
    // as "<folder>" and ship.kvz unchanged.
    std::filesystem::create_directory(folder + "/dir.kvz");
    EXPECT_NE(WriteProjectFile(small, folder, "dir.kvz"), "");
    EXPECT_EQ(FolderSnapshot(folder),
              (std::map<std::string, std::string>{{"dir.kvz", "<folder>"}, {"ship.kvz", SampleText()}}));
    std::filesystem::remove_all(folder);
}

// A missing file fails before any line is read, so its message names the path but not a line.
TEST(ProjectFile, ReadingAFileThatIsNotThere) {
    StagedProject staged;
    const std::string why =
        StageProjectFile("/nonexistent/folder/ship.kvz", {}, BitmapsIn("/nonexistent/folder"), staged);
    EXPECT_TRUE(why.starts_with("Cannot open the project file \"/nonexistent/folder/ship.kvz\": ")) << why;
    EXPECT_EQ(why.find(": line "), std::string::npos) << why;
    // DescribeProjectError joins the verb, the quoted path, the line number and the reason, and
    // ends the message with a period.
    EXPECT_EQ(DescribeProjectError("Cannot open", "/x/a.kvz", {12, "the face count \"x\" is not a whole number"}),
              "Cannot open \"/x/a.kvz\": line 12: the face count \"x\" is not a whole number.");
}

}  // namespace
}  // namespace mirvak
