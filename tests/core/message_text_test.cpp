// Paths in messages: a very long one keeps its start and its end (the file
// name) with "..." between, cut only between UTF-8 letters; the messages of
// the file reads and writes show it so. A long text from a file keeps its
// start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/bitmap_file.h"
#include "model_generator.h"
#include "project/project_load.h"
#include "util/file_clash.h"
#include "util/file_io.h"
#include "util/message_text.h"

namespace mirvak {
namespace {

std::string Times(const std::string& text, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += text;
    return out;
}

TEST(QuotedPath, AVeryLongPathIsShortenedInTheMiddle) {
    const std::string d150 = std::string(150, 'd');
    const struct {
        const char* what;
        std::string path;
        std::string quoted;
    } cases[] = {
        {"short", "/a/b.kvz", "\"/a/b.kvz\""},
        {"empty", "", "\"\""},
        {"160 bytes, the longest shown whole", "/" + d150 + "/ship.kvz", "\"/" + d150 + "/ship.kvz\""},
        {"161 bytes: the first 60 and the last 97", "/" + d150 + "d/ship.kvz",
         "\"/" + std::string(59, 'd') + "..." + std::string(88, 'd') + "/ship.kvz\""},
        {"a two-byte letter across the start's end", std::string(59, 'a') + "\u00e9" + std::string(150, 'b'),
         "\"" + std::string(59, 'a') + "..." + std::string(97, 'b') + "\""},
        {"a two-byte letter ending at the start's end", std::string(58, 'a') + "\u00e9" + std::string(150, 'b'),
         "\"" + std::string(58, 'a') + "\u00e9..." + std::string(97, 'b') + "\""},
        {"a three-byte letter across the end's start", std::string(150, 'a') + "\u20ac" + std::string(91, 'b') + ".bmp",
         "\"" + std::string(60, 'a') + "..." + std::string(91, 'b') + ".bmp\""},
        {"a three-byte letter starting the end", std::string(150, 'a') + "\u20ac" + std::string(90, 'b') + ".bmp",
         "\"" + std::string(60, 'a') + "...\u20ac" + std::string(90, 'b') + ".bmp\""},
        {"four-byte letters only", Times("\U0001F680", 50),
         "\"" + Times("\U0001F680", 15) + "..." + Times("\U0001F680", 24) + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuotedPath(c.path), c.quoted);
    }
}

// A text from a file keeps its first 60 bytes, cut between letters.
TEST(QuotedText, ALongTextKeepsItsStart) {
    const struct {
        const char* what;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"short", "1.5e", "\"1.5e\""},
        {"empty", "", "\"\""},
        {"60 bytes, the longest shown whole", std::string(60, 'x'), "\"" + std::string(60, 'x') + "\""},
        {"61 bytes: the first 60", std::string(60, 'x') + "y", "\"" + std::string(60, 'x') + "...\""},
        {"a two-byte letter across the cut", std::string(59, 'a') + "\u00e9b", "\"" + std::string(59, 'a') + "...\""},
        {"a three-byte letter ending at the cut", std::string(57, 'a') + "\u20acb",
         "\"" + std::string(57, 'a') + "\u20ac...\""},
        {"four-byte letters only", Times("\U0001F680", 20), "\"" + Times("\U0001F680", 15) + "...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Quoted(c.text), c.quoted);
    }
}

// What cannot be read as text shows escaped, byte by byte: control bytes and
// bytes that are no part of a well-formed UTF-8 letter (a binary file's);
// letters of every length stay as they are.
TEST(QuotedText, WhatIsNotTextShowsEscaped) {
    const struct {
        const char* what;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"a PNG file's start", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "\"\\x89PNG\\x0D\\x0A\\x1A\\x0A\\x00\\x00\""},
        {"tab and delete", "a\tb\x7f", "\"a\\x09b\\x7F\""},
        {"letters of two, three and four bytes", "\u00e9\u20ac\U0001F680", "\"\u00e9\u20ac\U0001F680\""},
        {"a letter cut short", "a\xE2\x82", "\"a\\xE2\\x82\""},
        {"a lone continuation byte", "\x80z", "\"\\x80z\""},
        {"overlong, surrogate and beyond U+10FFFF", "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80",
         "\"\\xC0\\xAF\\xED\\xA0\\x80\\xF4\\x90\\x80\\x80\""},
        {"a long binary text: its first 60 bytes", std::string(70, '\xFF'), "\"" + Times("\\xFF", 60) + "...\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Quoted(c.text), c.quoted);
    }
}

// What the reads and writes say of a path of 4000 bytes.
// A reason written to follow a colon starts a sentence of its own with a
// capital; anything else stays as it is.
TEST(SentenceStart, OnlyAFirstSmallLetterBecomesACapital) {
    const struct {
        const char* text;
        const char* sentence;
    } cases[] = {
        {"it needs more", "It needs more"},
        {"a", "A"},
        {"z", "Z"},
        {"It is", "It is"},
        {"", ""},
        {"1 face", "1 face"},
        {"\"x\" is", "\"x\" is"},
        {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
    };
    for (const auto& c : cases) EXPECT_EQ(SentenceStart(c.text), c.sentence) << c.text;
}

TEST(QuotedPath, FileMessagesShowAVeryLongPathShortened) {
    const std::string folder = "/nonexistent/" + std::string(3980, 'f');
    const std::string shown = "\"/nonexistent/" + std::string(47, 'f') + "..." + std::string(88, 'f') + "/ship.kvz\"";
    std::string why;
    EXPECT_FALSE(ReadFileBytes(folder + "/ship.kvz", &why));
    EXPECT_EQ(why, "Cannot open " + shown + ": No such file or directory");
    EXPECT_EQ(WriteFileAtomically(folder, "ship.kvz", "x"),
              "Cannot create a file beside " + shown + ": No such file or directory");
    // A new project's folder work says it so too.
    const std::string shownFolder = "\"/nonexistent/" + std::string(47, 'f') + "..." + std::string(97, 'f') + "\"";
    EXPECT_EQ(CreateProjectFolder(folder), "Cannot create the folder " + shownFolder + ": No such file or directory");
}

// A bitmap that declares more than a texture bitmap holds, in a folder of a
// long name: its refusal names it shortened too.
TEST(QuotedPath, ABitmapRefusalShowsAVeryLongPathShortened) {
    const std::string top = MakeTempFolder("mirvak_quoted_");
    ASSERT_FALSE(top.empty());
    const std::string folder = top + "/" + std::string(200, 'g');
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::vector<uint8_t> wide = EncodeTextureBitmap(2, 2, {}, {0, 1, 2, 3});
    wide[18] = 0x40;  // 40000 (0x9C40) pixels wide
    wide[19] = 0x9C;
    ASSERT_EQ(WriteFileAtomically(folder, "wide.bmp", wide), "");
    std::string why;
    EXPECT_FALSE(ReadBitmapFileToCopy(folder + "/wide.bmp", &why));
    EXPECT_EQ(why, QuotedPath(folder + "/wide.bmp") +
                       " is too large for a texture bitmap: its header declares 40000 x 2 pixels, more than the 32768 "
                       "x 32768 a texture bitmap can hold");
    EXPECT_NE(why.find("...g"), std::string::npos) << why;
    std::filesystem::remove_all(top);
}

// Names from files in a message each keep their start.
TEST(QuotedText, NamesInAMessageEachKeepTheirStart) {
    const std::string longName = std::string(70, 'n') + ".bmp";
    EXPECT_EQ(QuotedNames({"a.bmp", longName}), "\"a.bmp\" and \"" + std::string(60, 'n') + "...\"");
}

}  // namespace
}  // namespace mirvak
