// The texture window's two colour-entry pages in the running editor, driven
// by real clicks, keys, pointer moves and focus moves, each table run on
// both pages: the three colour lists acting as one, the bars and boxes with
// their nested Changes merged into one rebuild, the zoom and the colour on
// offer read from the bitmap, the pick, the priority mover, "Remove
// selected", every handler without a current texture, the keyed preview in
// the view, and the entries round-tripping through save and open.
//
// This file: the three colour lists acting as one and their nested Changes;
// the bars and boxes, the order and the removal are in
// tint_pages_editors_test.cpp, the zoom, the colour on offer and the pick in
// tint_pages_viewer_test.cpp, the texture choice, the handlers without a
// current texture, save and open and the keyed preview in
// tint_pages_texture_test.cpp.
#include "tint_pages_fixture.h"

namespace mirvak {
namespace {

using namespace tint_pages_test;

INSTANTIATE_TEST_SUITE_P(BothPages, TintPagesTest, ::testing::Values(&kTransparencyPage, &kIlluminationPage),
                         [](const auto& info) { return Name(*info.param); });

// ---------------------------------------------------------------- colour lists

struct ClickCase {
    const char* name;
    int list;  // 0 red, 1 green, 2 blue
    std::vector<std::pair<int, Qt::KeyboardModifiers>> clicks;
    Selection selected;
    int focus;
    std::vector<int> marked;
};
void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

using TintListClicks = TintPagesTable<ClickCase>;

// Whichever list the user clicks, the three end on its selection and one
// current row; the viewer marks the selected entries' pixels; the editors,
// the swatch and (transparency) the keyed view texture show the focused
// entry; each release rebuilds the scene once, the bars' nested Changes
// included, and no entry changes.
TEST_P(TintListClicks, ListsActAsOne) {
    for (const auto& [row, mods] : c().clicks) ClickRow(*C().colours[static_cast<size_t>(c().list)], row, mods);

    ExpectLists(c().selected, c().focus);
    EXPECT_EQ(Marked(), c().marked);
    EXPECT_EQ(Recorded(), Calls(c().clicks.size(), "CreateCall"));
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(other().Entries(S().Textures[0]), std::vector<TintEntry>{kOther});
    const ViewImage* key = KeyedImage();
    ASSERT_NE(key, nullptr);
    if (c().focus < 0) {
        EXPECT_EQ(Shown(), Blank());
        EXPECT_EQ(C().tintdisplay->BackColor(), 0x808080);
        EXPECT_EQ(ToolTip(), "");
        EXPECT_FALSE(key->KeyEnabled());
        return;
    }
    const TintEntry& e = kABCD[static_cast<size_t>(c().focus)];
    EXPECT_EQ(Shown(), ShowingEntry(e));
    EXPECT_EQ(C().tintdisplay->BackColor(), ui::RGB(e.Red, e.Green, e.Blue));
    EXPECT_EQ(ToolTip(), FormatValue(e.Red) + ", " + FormatValue(e.Green) + ", " + FormatValue(e.Blue));
    // Only the transparency page keys the view texture.
    EXPECT_EQ(key->KeyEnabled(), trans());
    if (trans()) {
        EXPECT_EQ(key->KeyColor(), e.Red * 65536 + e.Green * 256 + e.Blue);
        EXPECT_EQ(key->ToleranceRed(), e.Tolerance);
        EXPECT_EQ(key->ToleranceBlue(), e.Tolerance);
        // The view textures hold that key: focusing the entry again makes
        // none, another key or the file written anew does.
        const TextureUploads& uploads = TextureUploadsOf(h.View());
        const ColourKey held{true, key->KeyColor(), e.Tolerance};
        EXPECT_TRUE(uploads.Holds(h.View(), S().Textures[0], S().ProjectFolder, held));
        EXPECT_FALSE(uploads.Holds(h.View(), S().Textures[0], S().ProjectFolder,
                                   ColourKey{true, key->KeyColor(), static_cast<uint8_t>(e.Tolerance + 1)}));
        Write("four.bmp", FourByTwo());
        EXPECT_FALSE(uploads.Holds(h.View(), S().Textures[0], S().ProjectFolder, held));
    }
}

BOTH_PAGES(TintListClicks,
           ClickCase{"ClickOnBlueRow1", 2, {{1, Qt::NoModifier}}, {false, true, false, false}, 1, {1, 2, 3}},
           ClickCase{"ShiftClickGreen0To2",
                     1,
                     {{0, Qt::NoModifier}, {2, Qt::ShiftModifier}},
                     {true, true, true, false},
                     2,
                     {0, 1, 2, 3, 7}},
           ClickCase{
               "CtrlClickOffTheFocusedKeepsTheHighest",
               0,
               {{0, Qt::NoModifier}, {3, Qt::ControlModifier}, {2, Qt::ControlModifier}, {2, Qt::ControlModifier}},
               {true, false, false, true},
               3,
               {0}},
           ClickCase{"CtrlClickOffTheOnlyRow",
                     0,
                     {{2, Qt::NoModifier}, {2, Qt::ControlModifier}},
                     {false, false, false, false},
                     -1,
                     {}});

TEST_P(TintPagesTest, AnyKeyOrButtonReleaseRunsTheListHandler) {
    ClickRow(*C().colours[1], 2, Qt::NoModifier, Qt::RightButton);  // right button: selects nothing, runs all the same
    EXPECT_TRUE(Recorded().empty());                                // no current row yet: nothing
    ClickRow(*C().colours[1], 2);
    Reset();
    Key(C().colours[1], Qt::Key_Shift);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(Marked(), std::vector<int>{7});
    Reset();
    Key(C().colours[0], Qt::Key_Down);  // the red list moves on to row 3 and takes it alone
    ExpectLists({false, false, false, true}, 3);
    EXPECT_EQ(Shown(), ShowingEntry(kD));
    EXPECT_TRUE(Marked().empty());
}

// The marks go by the size the bitmap's header gives, read once for every
// change of the file, not on every click.
TEST_P(TintPagesTest, TheMarksReadTheBitmapsHeaderOncePerChangeOfItsFile) {
    SelectRows({1});
    uint64_t before = BytesReadFromFiles();
    SelectRows({0});
    SelectRows({1, 2});
    SelectRows({1});
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(BytesReadFromFiles() - before, 0u);

    // Now 2 x 2: only the first two pixels of the top row are looked at.
    std::vector<uint8_t> smaller = FourByTwo();
    smaller[18] = 2;
    smaller[22] = 2;
    Write("four.bmp", smaller);
    before = BytesReadFromFiles();
    SelectRows({0});
    SelectRows({1});
    EXPECT_EQ(Marked(), (std::vector<int>{1}));
    // Its header; and the transparency page's keyed view texture decodes it
    // once.
    EXPECT_EQ(BytesReadFromFiles() - before, 26u + (trans() ? smaller.size() : 0u));
}

struct NestedCase {
    const char* name;
    bool levelDiffers, toleranceDiffers;
};
void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

using TintNestedChange = TintPagesTable<NestedCase>;

// Focusing entry B moves the bars to B's values. A bar that already holds
// its value runs nothing; one that moves would have run its Change, which
// writes the same value back and marks the model: the merged handler sets
// ModelChanged then, changes no entry and rebuilds the scene once.
TEST_P(TintNestedChange, FocusingMarksOnlyWhenABarMoves) {
    const TintPageControls ctl = C();
    ctl.levelbar->SetValue(c().levelDiffers ? kA.Level : kB.Level);
    ctl.tolerancebar->SetValue(c().toleranceDiffers ? 7 : kB.Tolerance);
    Reset();
    ClickRow(*ctl.colours[0], 1);
    EXPECT_EQ(S().ModelChanged, c().levelDiffers || c().toleranceDiffers ? kUnsavedChanges : kNoUnsavedChanges);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(Shown(), ShowingEntry(kB));

    // With B selected, a bar given the value it holds runs nothing.
    Reset();
    ctl.levelbar->SetValue(kB.Level);
    ctl.tolerancebar->SetValue(kB.Tolerance);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

BOTH_PAGES(TintNestedChange, NestedCase{"BarsOnItsValues", false, false}, NestedCase{"LevelDiffers", true, false},
           NestedCase{"ToleranceDiffers", false, true}, NestedCase{"BothDiffer", true, true});

}  // namespace
}  // namespace mirvak
