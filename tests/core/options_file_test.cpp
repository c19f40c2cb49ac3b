/*
 * Tests writing, reading and parsing the options file. OptionsFileText gives the exact bytes,
 * ParseOptions reads text tolerantly, and ReadOptions/WriteOptions work on "options.dat" in a
 * start folder. Tests that touch disk use a TempFolder of their own, so each one starts empty and
 * is removed afterwards. Reader cases compare every colour against DefaultColors unless the case
 * names it. The write tests check that a failed write leaves the earlier file whole and no second
 * file in the folder, whether it fails on a size limit or on an allocation failure.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/options_file.h"
#include "core/file_test_util.h"
#include "core/project_test_util.h"
#include "support/allocation_failure.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using project_test::ReadText;

// Makes a unique folder under the system temp directory and removes it, with its contents, when
// destroyed. path() stays empty if the folder could not be made, so every test asserts on it
// first.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "mirvak-options-XXXXXX").string();
        // mkdtemp rewrites the six X's inside the buffer itself, so pattern holds the real folder
        // name only when the call succeeds.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps remove_all from throwing out of a destructor.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Appends end after every line, the last included: {"a", "b"} gives "a\r\nb\r\n", and an empty
// vector gives "".
std::string Join(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
    std::string text;
    for (const auto& line : lines) text += line + end;
    return text;
}

// Twelve colour lines i+1, i+2, i+3 for colour i: easy to check, all in range.
std::vector<std::string> NumberedColorLines() {
    std::vector<std::string> lines;
    // For example, colour 3 gives the line "31, 32, 33".
    for (int i = 0; i < kColorCount; ++i)
        lines.push_back(std::to_string(i * 10 + 1) + ", " + std::to_string(i * 10 + 2) + ", " +
                        std::to_string(i * 10 + 3));
    return lines;
}

// The triple that line i of NumberedColorLines must parse to.
ColorTriple Numbered(int i) {
    return ColorTriple{static_cast<int16_t>(i * 10 + 1), static_cast<int16_t>(i * 10 + 2),
                       static_cast<int16_t>(i * 10 + 3)};
}

std::string Fmt(const ColorTriple& c) {
    // Used only in failure messages, to show the whole triple at once.
    return "(" + std::to_string(c.R) + ", " + std::to_string(c.G) + ", " + std::to_string(c.B) + ")";
}

// Each default colour must lie in 0..255, have at least one component of 128 or more, and not be
// pure white. All colours must also differ from one another.
TEST(OptionsFile, DefaultsAreDistinctVisibleAndInDesignState) {
    const Options defaults = DefaultOptions();
    EXPECT_EQ(defaults.Faces, FaceDrawing::AllFaces);
    EXPECT_TRUE(defaults.AntialiasingOn);
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < kColorCount; ++i) {
        const ColorTriple c = defaults.Colors[i];
        EXPECT_EQ(c, DefaultColors()[i]);
        for (int v : {c.R, c.G, c.B}) {
            EXPECT_GE(v, 0) << "colour " << i;
            EXPECT_LE(v, 255) << "colour " << i;
        }
        EXPECT_GE(std::max({c.R, c.G, c.B}), 128) << "colour " << i << " is too dark to see";
        EXPECT_FALSE(c.R == 255 && c.G == 255 && c.B == 255) << "colour " << i << " is the unselected white";
        seen.insert({c.R, c.G, c.B});
    }
    // A repeated colour would collapse into one set entry and make the set smaller than
    // kColorCount.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kColorCount));
}

TEST(OptionsFile, WritesTheExactSixteenLines) {
    Options options;
    for (int i = 0; i < kColorCount; ++i) options.Colors[i] = Numbered(i);
    // By the expected text, these two land on the eighth and twelfth colour lines. The values are
    // written bare, with no padding for one-digit numbers.
    options.Colors[HitzoneMeshColor] = {255, 0, 7};
    options.Colors[RotationDegreeColor] = {0, 0, 0};

    struct Case {
        FaceDrawing faces;
        bool antialiasing;
        const char* drawingLines;
    };
    // From the table, each drawing value is written with a blank on both sides. Faces is 1 for all
    // faces and 2 for front faces; antialiasing is 1 when on and 2 when off.
    const Case cases[] = {
        {FaceDrawing::AllFaces, true, " 1 \r\n 1 \r\n"},
        {FaceDrawing::FrontFaces, true, " 2 \r\n 1 \r\n"},
        {FaceDrawing::AllFaces, false, " 1 \r\n 2 \r\n"},
        {FaceDrawing::FrontFaces, false, " 2 \r\n 2 \r\n"},
    };
    for (const Case& c : cases) {
        options.Faces = c.faces;
        options.AntialiasingOn = c.antialiasing;
        const std::string expected =
            "[COLORS]\r\n"
            "1, 2, 3\r\n11, 12, 13\r\n21, 22, 23\r\n31, 32, 33\r\n41, 42, 43\r\n51, 52, 53\r\n"
            "61, 62, 63\r\n255, 0, 7\r\n81, 82, 83\r\n91, 92, 93\r\n101, 102, 103\r\n0, 0, 0\r\n"
            "[DRAWING]\r\n" +
            std::string(c.drawingLines);
        EXPECT_EQ(OptionsFileText(options), expected);
    }
}

// Covers all four face and antialiasing combinations. Each one goes through WriteOptions, the raw
// file and ReadOptions.
TEST(OptionsFile, RoundTripThroughTheFile) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());

    Options options = DefaultOptions();
    options.Colors[PrimarySelectTexColor] = {1, 0, 0};
    options.Colors[NormalColor] = {255, 255, 255};
    options.Colors[SoftVector2Color] = {17, 200, 99};
    options.Colors[HitzoneMeshColor] = {300, -5, 1000};  // outside 0..255: written as it stands
    for (const FaceDrawing faces : {FaceDrawing::AllFaces, FaceDrawing::FrontFaces}) {
        for (const bool antialiasing : {true, false}) {
            options.Faces = faces;
            options.AntialiasingOn = antialiasing;
            // An empty result is success; anything else is the text of the failure.
            ASSERT_EQ(WriteOptions(folder.path(), options), "");
            const std::string written = ReadText(folder.path() + "/options.dat");
            EXPECT_EQ(written, OptionsFileText(options));

            const Options back = ReadOptions(folder.path());
            // Components outside 0..255, such as 300 and -5, survive the read unchanged.
            EXPECT_EQ(back.Colors, options.Colors);
            EXPECT_EQ(back.Faces, faces);
            EXPECT_EQ(back.AntialiasingOn, antialiasing);
            // Writing what was read gives the same bytes again.
            EXPECT_EQ(OptionsFileText(back), written);
        }
    }
}

TEST(OptionsFile, MissingFileGivesDefaultsAndWritesNothing) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const Options options = ReadOptions(folder.path());
    EXPECT_EQ(options.Colors, DefaultColors());
    EXPECT_EQ(options.Faces, FaceDrawing::AllFaces);
    EXPECT_TRUE(options.AntialiasingOn);
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(folder.path() + "/options.dat"));

    // A start folder that does not exist at all reads the same.
    EXPECT_EQ(ReadOptions(folder.path() + "/no such folder").Colors, DefaultColors());
}

// A file larger than an options file can sensibly be is not read at all:
// the built-in options, as for a file that cannot be read.
TEST(OptionsFile, OversizedFileGivesDefaults) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    Options options = DefaultOptions();
    options.Faces = FaceDrawing::FrontFaces;
    const std::string text = OptionsFileText(options);
    // A file of exactly kOptionsFileMaxBytes bytes is still read; one byte more is refused. The
    // file is padded with blanks to the size under test.
    for (const size_t size : {size_t{kOptionsFileMaxBytes}, size_t{kOptionsFileMaxBytes} + 1}) {
        SCOPED_TRACE(size);
        // The lines after [DRAWING]'s two values are passed over.
        ASSERT_EQ(WriteFileAtomically(folder.path(), "options.dat", text + std::string(size - text.size(), ' ')), "");
        // FrontFaces marks a file that was read, since the default is AllFaces.
        EXPECT_EQ(ReadOptions(folder.path()).Faces,
                  size <= kOptionsFileMaxBytes ? FaceDrawing::FrontFaces : FaceDrawing::AllFaces);
    }
}

// Each case gives the raw text, the colours that must be read, and the expected drawing values;
// every colour not named must keep its DefaultColors value.
TEST(OptionsFile, ReaderTolerance) {
    struct Case {
        const char* name;
        std::string text;
        std::map<int, ColorTriple> colors;  // colours read; the others keep the built-in values
        FaceDrawing faces;
        bool antialiasing;
    };
    const auto numbered = NumberedColorLines();
    std::map<int, ColorTriple> all;
    for (int i = 0; i < kColorCount; ++i) all[i] = Numbered(i);
    // Builds a file from the lines before the colours, a "[COLORS]" line, the colour lines and the
    // lines after, each ended by end.
    auto file = [&](const std::vector<std::string>& before, const std::vector<std::string>& colourLines,
                    const std::vector<std::string>& after, const std::string& end = "\r\n") {
        std::vector<std::string> lines = before;
        lines.push_back("[COLORS]");
        lines.insert(lines.end(), colourLines.begin(), colourLines.end());
        lines.insert(lines.end(), after.begin(), after.end());
        return Join(lines, end);
    };
    std::string oneLine;
    // All 36 numbers, separated by commas without blanks: "1,2,3,11,12,13,...".
    for (int i = 0; i < kColorCount; ++i)
        oneLine += (i ? "," : "") + std::to_string(i * 10 + 1) + "," + std::to_string(i * 10 + 2) + "," +
                   std::to_string(i * 10 + 3);
    std::vector<std::string> fourPerLine;
    // Nine lines of four numbers make 36, so colours break across lines. For k = 1, n runs 4..7
    // and the line is "12 13 21 22".
    for (int k = 0; k < 9; ++k) {
        std::string line;
        for (int j = 0; j < 4; ++j) {
            const int n = k * 4 + j;  // the n-th number: colour n / 3, component n % 3
            line += (j ? " " : "") + std::to_string((n / 3) * 10 + n % 3 + 1);
        }
        fourPerLine.push_back(line);
    }
    // Only colours 0 to 2, for the short-file case.
    std::vector<std::string> first3(numbered.begin(), numbered.begin() + 3);
    const auto A = FaceDrawing::AllFaces;
    const auto F = FaceDrawing::FrontFaces;

    const std::vector<Case> cases = {
        {"empty file", "", {}, A, true},
        {"written form, front faces, no antialiasing", file({}, numbered, {"[DRAWING]", " 2 ", " 2 "}), all, F, false},
        {"LF line ends", file({}, numbered, {"[DRAWING]", " 2 ", " 2 "}, "\n"), all, F, false},
        {"CR line ends", file({}, numbered, {"[DRAWING]", " 2 ", " 2 "}, "\r"), all, F, false},
        {"no line end after the last value",
         Join([&] {
             // Built by hand because Join would end the final "2" with a line end; that last value
             // is appended bare instead.
             auto l = numbered;
             l.insert(l.begin(), "[COLORS]");
             l.push_back("[DRAWING]");
             l.push_back("2");
             return l;
         }()) +
             "2",
         all, F, false},
        {"lines before [COLORS] are skipped",
         file({"junk", "1, 2, 3", "[DRAWING]", "2"}, numbered, {"[DRAWING]", "1", "2"}), all, A, false},
        {"all 36 numbers on one line", file({}, {oneLine}, {"[DRAWING]", "2", "1"}), all, F, true},
        {"four numbers per line", file({}, fourPerLine, {"[DRAWING]", "1", "1"}), all, A, true},
        {"both drawing values on one line", file({}, numbered, {"[DRAWING]", " 2, 2 "}), all, F, false},
        {"lines between the colours and [DRAWING] are skipped",
         file({},
              [&] {
                  auto l = numbered;
                  // The two numbers past the 36th belong to no colour and are not read as one.
                  l.back() += ", 99, 98";
                  return l;
              }(),
              {"garbage", "7, 7, 7", "[DRAWING]", "2", "2"}),
         all, F, false},
        {"extra lines after the drawing values",
         file({}, numbered, {"[DRAWING]", "2", "2", "2", "junk", "[COLORS]", "9, 9, 9"}), all, F, false},
        {"faces and antialiasing 0 and 7 keep the design state", file({}, numbered, {"[DRAWING]", "0", "7"}), all, A,
         true},
        {"2.0 and 2.4 read as 2", file({}, numbered, {"[DRAWING]", "2.0", "2.4"}), all, F, false},
        {"values outside 0..255 are kept, fractions rounded",
         file({},
              [&] {
                  auto l = numbered;
                  // By the expected map below, ties round to the even neighbour: 12.5 becomes 12
                  // and 255.5 becomes 256. A value of -0.4 becomes 0.
                  l[0] = "300, -5, 12.5";
                  l[7] = "32767, -0.4, 255.5";
                  return l;
              }(),
              {"[DRAWING]", "1", "1"}),
         [&] {
             auto m = all;
             m[0] = {300, -5, 12};
             m[7] = {32767, 0, 256};
             return m;
         }(),
         A, true},
        {"a number beyond the colour field ends the colours",
         file({},
              [&] {
                  auto l = numbered;
                  // 1E9 does not fit the colour field, so colour 2 and every colour after it keep
                  // the built-in values. [DRAWING] is still read as 2 and 2.
                  l[2] = "21, 1E9, 23";
                  return l;
              }(),
              {"[DRAWING]", "2", "2"}),
         {{0, Numbered(0)}, {1, Numbered(1)}},
         F,
         false},
        {"lower-case section names are not found",
         Join({"[colors]"}) + Join(numbered) + Join({"[drawing]", "2", "2"}),
         {},
         A,
         true},
        {"a blank after [COLORS] is not the section line",
         Join({"[COLORS] "}) + Join(numbered) + Join({"[DRAWING]", "2", "2"}),
         {},
         A,
         true},
        {"a UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF" + file({}, numbered, {"[DRAWING]", "2", "2"}), all, F,
         false},
        {"short file: colours end at [DRAWING]",
         file({}, first3, {"[DRAWING]", "2", "2"}),
         {{0, Numbered(0)}, {1, Numbered(1)}, {2, Numbered(2)}},
         F,
         false},
        {"short file: a half colour is not taken", file({}, {"1, 2, 3, 11, 12"}, {}), {{0, Numbered(0)}}, A, true},
        {"garbage ends the colours; [DRAWING] is still found",
         file({}, {"1, 2, 3", "11, 12, x", "21, 22, 23"}, {"[DRAWING]", "2", "2"}),
         {{0, Numbered(0)}},
         F,
         false},
        {"a garbage line ends the colours",
         file({}, {"1, 2, 3", "hello", "11, 12, 13"}, {"[DRAWING]", "1", "2"}),
         {{0, Numbered(0)}},
         A,
         false},
        {"a decimal comma splits a number into two fields",
         file({}, {"1, 2, 3", "1,5 2 3"}, {"[DRAWING]", "2", "2"}),
         {{0, Numbered(0)}, {1, {1, 5, 2}}},
         F,
         false},
        {"missing [DRAWING] keeps the design state", file({}, numbered, {"2", "2"}), all, A, true},
        {"garbage faces value ends the reading", file({}, numbered, {"[DRAWING]", "x", "2"}), all, A, true},
        {"garbage antialiasing value keeps it on", file({}, numbered, {"[DRAWING]", "2", "off"}), all, F, true},
        {"file ends after [DRAWING]", file({}, numbered, {"[DRAWING]"}), all, A, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Options got = ParseOptions(c.text);
        for (int i = 0; i < kColorCount; ++i) {
            const auto it = c.colors.find(i);
            // Colours the case does not name must equal the built-in value.
            const ColorTriple want = it != c.colors.end() ? it->second : DefaultColors()[i];
            EXPECT_EQ(got.Colors[i], want)
                << "colour " << i << ": got " << Fmt(got.Colors[i]) << ", want " << Fmt(want);
        }
        EXPECT_EQ(got.Faces, c.faces);
        EXPECT_EQ(got.AntialiasingOn, c.antialiasing);
    }
}

// The comment line, "extra" and "tail" are not kept when the file is rewritten. Faces 7 is out of
// range and stays AllFaces, written " 1 ", while antialiasing 2 is written " 2 ".
TEST(OptionsFile, RewriteDropsForeignLines) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/options.dat";
    ASSERT_EQ(WriteFileAtomically(folder.path(), "options.dat",
                                  Join({"; my notes", "[COLORS]"}) + Join(NumberedColorLines()) +
                                      Join({"extra", "[DRAWING]", "7", "2", "tail"})),
              "");
    const Options read = ReadOptions(folder.path());
    ASSERT_EQ(WriteOptions(folder.path(), read), "");
    const std::string text = ReadText(path);
    EXPECT_EQ(text, OptionsFileText(read));
    size_t lines = 0;
    // Counts CRLF pairs; starting the next search at p + 2 steps past the pair just found.
    for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
    EXPECT_EQ(lines, 16u);
    EXPECT_TRUE(text.ends_with("[DRAWING]\r\n 1 \r\n 2 \r\n"));
}

TEST(OptionsFile, FailedWriteLeavesTheOldFile) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/options.dat";
    const Options old = DefaultOptions();
    ASSERT_EQ(WriteOptions(folder.path(), old), "");
    const std::string before = ReadText(path);

    // A full disk, so the write fails whoever runs the test.
    Options changed = old;
    changed.Colors[NormalColor] = {1, 2, 3};
    changed.Faces = FaceDrawing::FrontFaces;
    {
        // The limit holds only inside this block, so the checks after it read and write normally.
        file_test::FileSizeLimit fullDisk(10);
        EXPECT_NE(WriteOptions(folder.path(), changed), "") << "the blocked write did not fail";
    }
    EXPECT_EQ(ReadText(path), before);
    EXPECT_EQ(ReadOptions(folder.path()).Colors, old.Colors);
    // Exactly one entry means no temporary file was left beside options.dat.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // A start folder that does not exist: the write fails and creates nothing.
    EXPECT_NE(WriteOptions(folder.path() + "/gone", changed), "");
    // A failed write must not create the missing folder.
    EXPECT_FALSE(fs::exists(folder.path() + "/gone"));
}

// A want of memory anywhere in making or writing the text is a refusal in
// words of its own, never an exception, and leaves the old file whole and
// nothing beside it; a write that put the file in place is never refused.
TEST(OptionsFile, AWantOfMemoryIsARefusalAndLeavesTheOldFile) {
    TempFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const std::string path = folder.path() + "/options.dat";
    const Options old = DefaultOptions();
    Options changed = old;
    changed.Colors[NormalColor] = {1, 2, 3};
    changed.Faces = FaceDrawing::FrontFaces;
    changed.AntialiasingOn = false;
    const std::string oldText = OptionsFileText(old);
    const std::string newText = OptionsFileText(changed);

    OptionsFileRefusal refusal;
    size_t refused = 0;
    // The first lambda puts the old options back in place before each run, the second is the write
    // under test, and the third checks each outcome. The returned count must be exactly one more
    // than the refusals: the single run in which the write went through.
    const size_t runs = testalloc::AtEveryAllocation(
        [&] {
            refusal = OptionsFileRefusal();
            // ASSERT is allowed here because the lambda returns void.
            ASSERT_EQ(WriteOptions(folder.path(), old), "");
        },
        [&] { refusal = WriteOptions(folder.path(), changed); },
        [&](bool completed) {
            EXPECT_TRUE(completed) << "a want of memory left the write";
            const std::string text = ReadText(path);
            // An empty refusal means the write succeeded, so the file must already hold the new
            // text.
            if (refusal.empty()) {
                EXPECT_EQ(text, newText);
            } else {
                ++refused;
                EXPECT_TRUE(refusal.IsWantOfMemory()) << refusal.Text();
                // Every refusal must be this one value, not some other error text.
                EXPECT_EQ(refusal, kOptionsFileNoMemory);
                EXPECT_EQ(text, oldText);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
        });
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(refused + 1, runs);
    // The last run is the one that succeeded, so the file ends holding changed.
    EXPECT_EQ(ReadOptions(folder.path()), changed);
}

}  // namespace
}  // namespace mirvak
