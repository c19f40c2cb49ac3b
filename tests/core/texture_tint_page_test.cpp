// The colour-entry page controller of the texture window, run for both
// pages: the list synchronisation, the bars and boxes, the colour on offer
// and the pick, the priority mover and the removal, what each operation
// marks, and that nothing changes without a current texture.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "project/project_file.h"
#include "texture/mark_pixels.h"
#include "texture/tint_page.h"
#include "texture_test_util.h"

namespace mirvak {
namespace {

using texture_test::Colour;

// Entries A, B, C, D of texture 1 (texture 0 has none), with levels inside
// both pages' ranges.
const TintEntry kA{4, 10, 200, 100, 50};
// B has level 9, inside both pages' level ranges, and tolerance 0. The bar, box and focus tests
// below use B as the focused entry.
const TintEntry kB{9, 0, 1, 2, 3};
const TintEntry kC{16, 32, 255, 0, 128};
const TintEntry kD{1, 255, 0, 0, 0};

// Texture 0 has no entries on this page. Texture 1 has A, B, C, D on this page and D, C on the
// other page, so tests can check that the other page's list is left alone.
State MakeState(const TintPageDescription& page) {
    State state;
    state.Textures.resize(2);
    state.Textures[0].FileName = "empty.bmp";
    state.Textures[1].FileName = "four.bmp";
    // The value Entries returns is assigned through here, which fills this page's list on texture
    // 1 in place.
    page.Entries(state.Textures[1]) = {kA, kB, kC, kD};
    // The other page's entries, which no operation of this page may touch.
    const TintPageDescription& other = page.Kind == TintPageKind::Transparency ? kIlluminationPage : kTransparencyPage;
    other.Entries(state.Textures[1]) = {kD, kC};
    return state;
}

// The page as the refresher leaves it for texture t: one unselected row per
// entry, no current row, the editors blank.
TintPage Shown(const State& state, const TintPageDescription& page, int32_t t) {
    TintPage pageState;
    pageState.Texture = t;
    const size_t n = page.Entries(state.Textures[static_cast<size_t>(t)]).size();
    // Each of the three lists starts with one false flag per entry of the texture.
    for (TintList& list : pageState.Lists) list.Selected.assign(n, false);
    pageState.Editors = BlankEditors(page);
    return pageState;
}

// Clears every flag and then sets the given rows, so each row must be below the list's size. A
// focus of -1 stands for no current row.
void Select(TintList& list, std::initializer_list<int> rows, int focus) {
    list.Selected.assign(list.Selected.size(), false);
    for (int r : rows) list.Selected[static_cast<size_t>(r)] = true;
    list.Focused = focus;
}

// The page focused on `focus` with `rows` selected in all three lists, as
// the list handler leaves it.
TintPage Focused(State& state, const TintPageDescription& page, std::initializer_list<int> rows, int focus) {
    // Only list 0 is set directly. Syncing from source 0 then copies its selection and current row
    // into the other two lists and fills the editors from the focused entry.
    TintPage pageState = Shown(state, page, 1);
    Select(pageState.Lists[0], rows, focus);
    SyncTintLists(state, page, pageState, 0);
    return pageState;
}

// Returns a copy, so a result taken before an operation stays a snapshot to compare with
// afterwards.
std::vector<TintEntry> EntriesOf(const State& state, const TintPageDescription& page, int t = 1) {
    return page.Entries(state.Textures[static_cast<size_t>(t)]);
}

class TintPageTest : public ::testing::TestWithParam<const TintPageDescription*> {
protected:
    // Each TEST_P on this fixture runs once with the transparency page and once with the
    // illumination page.
    const TintPageDescription& page = *GetParam();
    bool trans = page.Kind == TintPageKind::Transparency;
};

INSTANTIATE_TEST_SUITE_P(BothPages, TintPageTest, ::testing::Values(&kTransparencyPage, &kIlluminationPage),
                         [](const auto& info) {
                             return info.param->Kind == TintPageKind::Transparency ? "Transparency" : "Illumination";
                         });

// "Trans" or "Illum" and the case's name, for the tables run on both pages.
template <class Case>
std::string PageAndCase(const ::testing::TestParamInfo<std::tuple<const TintPageDescription*, Case>>& info) {
    // Case names repeat across the two pages, so the prefix keeps the generated test names unique.
    return std::string(std::get<0>(info.param)->Kind == TintPageKind::Transparency ? "Trans" : "Illum") +
           std::get<1>(info.param).name;
}

TEST(TintPageDescription, TheTwoPages) {
    EXPECT_EQ(kTransparencyPage.LevelMin, 0);
    EXPECT_EQ(kTransparencyPage.LevelMax, 255);
    EXPECT_EQ(kTransparencyPage.NewEntryLevel, 255);
    EXPECT_EQ(kTransparencyPage.BlankLevel, 255);
    EXPECT_TRUE(kTransparencyPage.KeyedTexture);
    EXPECT_EQ(kIlluminationPage.LevelMin, 1);
    EXPECT_EQ(kIlluminationPage.LevelMax, 16);
    EXPECT_EQ(kIlluminationPage.NewEntryLevel, 8);
    EXPECT_EQ(kIlluminationPage.BlankLevel, 8);
    EXPECT_FALSE(kIlluminationPage.KeyedTexture);

    struct SwatchCase {
        const TintPageDescription* page;
        int32_t level;
        int grey;
    };
    // The expected greys fit 255 minus the level on transparency (128 gives 127) and 17 × (level −
    // 1) on illumination (8 gives 119, 12 gives 187), limited to 0..255 at both ends.
    for (const SwatchCase& c : {SwatchCase{&kTransparencyPage, 0, 255}, SwatchCase{&kTransparencyPage, 128, 127},
                                SwatchCase{&kTransparencyPage, 255, 0}, SwatchCase{&kIlluminationPage, 1, 0},
                                SwatchCase{&kIlluminationPage, 8, 119}, SwatchCase{&kIlluminationPage, 12, 187},
                                SwatchCase{&kIlluminationPage, 16, 255},
                                // Levels a project file may hold beyond the bar's range stay a grey.
                                SwatchCase{&kIlluminationPage, 0, 0}, SwatchCase{&kIlluminationPage, 200, 255}})
        EXPECT_EQ(c.page->LevelSwatch(c.level), Colour(c.grey, c.grey, c.grey)) << c.level;
    EXPECT_EQ(kTransparencyPage.BlankLevelSwatch(), Colour(0, 0, 0));
    // 0x777777 is grey 119, the same swatch as level 8, which is the illumination page's
    // BlankLevel.
    EXPECT_EQ(kIlluminationPage.BlankLevelSwatch(), 0x777777);
}

// ---------------------------------------------------------------- lists

TEST_P(TintPageTest, ListReleaseWithoutRowsOrCurrentRowDoesNothing) {
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    pageState.Lists[1].Selected[2] = true;  // rows but no current row
    const TintPage before = pageState;
    // A selection with no current row (Focused -1) gives no effects, and nothing is copied into
    // the other lists.
    EXPECT_EQ(SyncTintLists(state, page, pageState, 1), TintPageEffects{});
    EXPECT_EQ(pageState.Lists, before.Lists);

    // Texture 0 has no entries here, so its lists are empty and a sync from list 0 has nothing to
    // act on.
    TintPage empty = Shown(state, page, 0);
    EXPECT_EQ(SyncTintLists(state, page, empty, 0), TintPageEffects{});
}

struct SyncCase {
    const char* name;
    int source;
    std::vector<int> selected;  // in the source list
    int focus;                  // the source's current row
    // The current row every list should end on, or -1 for none.
    int expectFocus;
};

class TintSync : public ::testing::TestWithParam<std::tuple<const TintPageDescription*, SyncCase>> {};

// Whichever list the user acted in, the three end on its selection and one
// current row, and the editors, swatch and key show that row's entry.
TEST_P(TintSync, ListsFollowTheSource) {
    const TintPageDescription& page = *std::get<0>(GetParam());
    const SyncCase& c = std::get<1>(GetParam());
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    TintList& source = pageState.Lists[static_cast<size_t>(c.source)];
    for (int r : c.selected) source.Selected[static_cast<size_t>(r)] = true;
    source.Focused = c.focus;
    const std::vector<bool> selection = source.Selected;

    const TintPageEffects fx = SyncTintLists(state, page, pageState, c.source);
    for (const TintList& list : pageState.Lists) {
        EXPECT_EQ(list.Selected, selection);
        EXPECT_EQ(list.Focused, c.expectFocus);
    }
    // Every sync that acts asks for the marks to be redrawn and the scene rebuilt, even one that
    // ends with no current row.
    EXPECT_EQ(fx.Marks, MarksStep::Redraw);
    EXPECT_TRUE(fx.Scene);
    // Syncing only shows entries: the stored list stays A, B, C, D.
    EXPECT_EQ(EntriesOf(state, page), (std::vector<TintEntry>{kA, kB, kC, kD}));
    // With no current row the editors return to blank, nothing is on offer, and a keyed page drops
    // its key without marking the model.
    if (c.expectFocus < 0) {
        EXPECT_EQ(pageState.Editors, BlankEditors(page));
        EXPECT_EQ(pageState.Offer, ColourOffer{});
        EXPECT_EQ(fx.Keyed, page.KeyedTexture ? KeyedTextureStep::Unkeyed : KeyedTextureStep::None);
        EXPECT_FALSE(fx.ModelChanged);
        return;
    }
    const TintEntry e = EntriesOf(state, page)[static_cast<size_t>(c.expectFocus)];
    EXPECT_TRUE(pageState.Editors.Enabled);
    EXPECT_EQ(pageState.Editors.LevelBar, e.Level);
    EXPECT_EQ(pageState.Editors.LevelText, std::to_string(e.Level));
    EXPECT_EQ(pageState.Editors.LevelSwatch, page.LevelSwatch(e.Level));
    EXPECT_EQ(pageState.Editors.ToleranceBar, e.Tolerance);
    EXPECT_EQ(pageState.Editors.ToleranceText, std::to_string(e.Tolerance));
    EXPECT_EQ(pageState.Offer.Colour, Colour(e.Red, e.Green, e.Blue));
    EXPECT_EQ(pageState.Offer.ToolTip,
              std::to_string(e.Red) + ", " + std::to_string(e.Green) + ", " + std::to_string(e.Blue));
    if (page.KeyedTexture) {
        EXPECT_EQ(fx.Keyed, KeyedTextureStep::Keyed);
        // The key packs red high and blue low, the reverse of Colour's layout. Entry A (200, 100,
        // 50) gives 200*65536 + 100*256 + 50 = 13132850.
        EXPECT_EQ(fx.KeyColour, e.Red * 65536 + e.Green * 256 + e.Blue);
        EXPECT_EQ(fx.KeyTolerance, e.Tolerance);
    } else {
        EXPECT_EQ(fx.Keyed, KeyedTextureStep::None);
    }
    // The bars moved away from the blank values, so their Change marked the model.
    EXPECT_TRUE(fx.ModelChanged);
}

// In CtrlClickOffFocusedKeepsHighest, row 2 was current but is no longer selected, so the focus
// moves to the highest selected row, 3. In CtrlClickOffTheOnlyRow nothing stays selected, so no
// row is current even though Focused was 1.
INSTANTIATE_TEST_SUITE_P(BothPages, TintSync,
                         ::testing::Combine(::testing::Values(&kTransparencyPage, &kIlluminationPage),
                                            ::testing::Values(SyncCase{"ClickOnBlueRow2", 2, {2}, 2, 2},
                                                              SyncCase{"ShiftClickGreen0To3", 1, {0, 1, 2, 3}, 3, 3},
                                                              SyncCase{
                                                                  "CtrlClickOffFocusedKeepsHighest", 0, {0, 3}, 2, 3},
                                                              SyncCase{"CtrlClickOffTheOnlyRow", 2, {}, 1, -1})),
                         PageAndCase<SyncCase>);

TEST_P(TintPageTest, FocusingMarksTheModelOnlyWhenABarMoves) {
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    // Bars already on entry B's values: nothing runs that would mark.
    pageState.Editors.LevelBar = kB.Level;
    pageState.Editors.ToleranceBar = kB.Tolerance;
    Select(pageState.Lists[0], {1}, 1);
    // No bar moves, so ModelChanged stays false even though the editors are refilled from B.
    EXPECT_FALSE(SyncTintLists(state, page, pageState, 0).ModelChanged);
    // Only the tolerance differs.
    pageState.Editors.ToleranceBar = 7;
    // The previous sync left the tolerance bar on B's 0. Setting it to 7 means the sync must move
    // it back, and that move counts as a change.
    EXPECT_TRUE(SyncTintLists(state, page, pageState, 0).ModelChanged);
    // Only the level differs.
    pageState.Editors.LevelBar = kA.Level;
    // Only the level bar is off B's value now. The entries stay A, B, C, D, so the change reported
    // comes from moving the bars and not from writing an entry.
    EXPECT_TRUE(SyncTintLists(state, page, pageState, 0).ModelChanged);
    EXPECT_EQ(EntriesOf(state, page), (std::vector<TintEntry>{kA, kB, kC, kD}));
}

TEST(TintPage, BrightnessFromAFileOutsideTheBarIsShownAndKept) {
    State state = MakeState(kIlluminationPage);
    // Level 20 is above the illumination bar's maximum of 16.
    state.Textures[1].IlluminationEntries[1].Level = 20;
    TintPage pageState = Shown(state, kIlluminationPage, 1);
    // The tolerance bar already matches B, so only the level bar could move. It refuses 20 and
    // stays on blank 8, which leaves nothing to report.
    pageState.Editors.ToleranceBar = kB.Tolerance;
    Select(pageState.Lists[0], {1}, 1);
    const TintPageEffects fx = SyncTintLists(state, kIlluminationPage, pageState, 0);
    EXPECT_EQ(pageState.Editors.LevelBar, 8);  // the bar refuses 20
    EXPECT_EQ(pageState.Editors.LevelText, "20");
    EXPECT_FALSE(fx.ModelChanged);
    EXPECT_EQ(state.Textures[1].IlluminationEntries[1].Level, 20);
    // Leaving the box with the stored value applies nothing and shows the bar's value.
    const TintPageEffects left =
        ApplyBox(state, kIlluminationPage, pageState, TintValue::Level, pageState.Editors.LevelText);
    EXPECT_FALSE(left.ModelChanged);
    EXPECT_EQ(pageState.Editors.LevelText, "8");
    EXPECT_EQ(state.Textures[1].IlluminationEntries[1].Level, 20);
}

// ---------------------------------------------------------------- bars and boxes

TEST_P(TintPageTest, BarWritesTheFocusedEntryOnlyWhileARowIsSelected) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {1}, 1);
    // With B focused and selected, moving the tolerance bar writes it into B and echoes it in the
    // box. On a keyed page the value is also passed on as the key tolerance.
    const TintPageEffects fx = ChangeBar(state, page, pageState, TintValue::Tolerance, 40);
    EXPECT_EQ(EntriesOf(state, page)[1].Tolerance, 40);
    EXPECT_EQ(pageState.Editors.ToleranceText, "40");
    EXPECT_TRUE(fx.ModelChanged);
    EXPECT_TRUE(fx.Scene);
    EXPECT_EQ(fx.Marks, MarksStep::Redraw);
    if (page.KeyedTexture) {
        EXPECT_EQ(fx.KeyTolerance, 40);
    }

    // LevelMax is 255 on transparency and 16 on illumination, the top of each bar's range.
    const int32_t level = page.LevelMax;
    ChangeBar(state, page, pageState, TintValue::Level, level);
    EXPECT_EQ(EntriesOf(state, page)[1].Level, level);
    EXPECT_EQ(pageState.Editors.LevelText, std::to_string(level));
    EXPECT_EQ(pageState.Editors.LevelSwatch, page.LevelSwatch(level));

    // The focused row unselected while another is: the focused entry takes it.
    Select(pageState.Lists[0], {3}, 1);
    ChangeBar(state, page, pageState, TintValue::Tolerance, 5);
    EXPECT_EQ(EntriesOf(state, page)[1].Tolerance, 5);
    EXPECT_EQ(EntriesOf(state, page)[3].Tolerance, kD.Tolerance);

    // Nothing selected: only the bar moves.
    Select(pageState.Lists[0], {}, 1);
    const std::vector<TintEntry> before = EntriesOf(state, page);
    const std::string text = pageState.Editors.ToleranceText;
    // With nothing selected the bar still takes 99, but the call reports no effects, writes no
    // entry and leaves the box's old text.
    EXPECT_EQ(ChangeBar(state, page, pageState, TintValue::Tolerance, 99), TintPageEffects{});
    EXPECT_EQ(EntriesOf(state, page), before);
    EXPECT_EQ(pageState.Editors.ToleranceText, text);
    EXPECT_EQ(pageState.Editors.ToleranceBar, 99);
}

struct BoxCase {
    const char* text;
    // Whether the text is accepted and written into B.
    bool applies;
    int32_t value;         // the tolerance stored when it applies
    const char* boxAfter;  // the box's text afterwards
};

class TintBox : public ::testing::TestWithParam<std::tuple<const TintPageDescription*, BoxCase>> {};

// The tolerance bar stands at 8, the focused entry B's tolerance at 0.
TEST_P(TintBox, ToleranceBoxText) {
    const TintPageDescription& page = *std::get<0>(GetParam());
    const BoxCase& c = std::get<1>(GetParam());
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {1}, 1);
    pageState.Editors.ToleranceBar = 8;
    // Accepted fractions round halves to the even neighbour: 6.5 gives 6, 7.5 gives 8, 9.5 gives
    // 10. When the result equals the bar's 8, the bar does not move and the box keeps "7.5".
    // Otherwise the bar's change rewrites the box.
    const TintPageEffects fx = ApplyBox(state, page, pageState, TintValue::Tolerance, c.text);
    EXPECT_EQ(fx.ModelChanged, c.applies);
    EXPECT_EQ(fx.Scene, c.applies);
    EXPECT_EQ(EntriesOf(state, page)[1].Tolerance, c.applies ? c.value : kB.Tolerance);
    EXPECT_EQ(pageState.Editors.ToleranceBar, c.applies ? c.value : 8);
    EXPECT_EQ(pageState.Editors.ToleranceText, c.boxAfter);
}

// Tolerances run 0..255. Empty, non-numeric, negative and out-of-range texts are refused, and the
// box shows the bar's 8 again.
INSTANTIATE_TEST_SUITE_P(
    BothPages, TintBox,
    ::testing::Combine(::testing::Values(&kTransparencyPage, &kIlluminationPage),
                       ::testing::Values(BoxCase{"40", true, 40, "40"},
                                         BoxCase{"7.5", true, 8, "7.5"},  // 8 is the bar's value: kept as typed
                                         BoxCase{"6.5", true, 6, "6"}, BoxCase{"9.5", true, 10, "10"},
                                         BoxCase{"255", true, 255, "255"}, BoxCase{"", false, 0, "8"},
                                         BoxCase{"abc", false, 0, "8"}, BoxCase{"-1", false, 0, "8"},
                                         BoxCase{"256", false, 0, "8"}, BoxCase{"99999", false, 0, "8"})));

TEST_P(TintPageTest, LevelBoxRefusesWhatTheBarCannotHold) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {1}, 1);
    // The sync put the level bar on B's level, 9, which is inside both pages' ranges.
    const int32_t bar = pageState.Editors.LevelBar;
    for (const std::string& text :
         {std::to_string(page.LevelMin - 1), std::to_string(page.LevelMax + 1), std::string("x")}) {
        const TintPageEffects fx = ApplyBox(state, page, pageState, TintValue::Level, text);
        EXPECT_FALSE(fx.ModelChanged) << text;
        EXPECT_EQ(pageState.Editors.LevelText, std::to_string(bar));
        EXPECT_EQ(EntriesOf(state, page)[1].Level, kB.Level);
    }
    // The value the bar already holds, typed differently: applied once, text as typed.
    const TintPageEffects same = ApplyBox(state, page, pageState, TintValue::Level, "0" + std::to_string(bar));
    EXPECT_TRUE(same.ModelChanged);
    EXPECT_EQ(pageState.Editors.LevelText, "0" + std::to_string(bar));
    EXPECT_EQ(pageState.Editors.LevelSwatch, page.LevelSwatch(bar));
}

TEST(TintPage, BrightnessDesignTextZeroAppliesNothing) {
    State state = MakeState(kIlluminationPage);
    TintPage pageState = Focused(state, kIlluminationPage, {1}, 1);
    // On illumination, 0 is below LevelMin 1, so the box is refused and shows B's level 9 again.
    EXPECT_FALSE(ApplyBox(state, kIlluminationPage, pageState, TintValue::Level, "0").ModelChanged);
    EXPECT_EQ(pageState.Editors.LevelText, std::to_string(kB.Level));
}

TEST_P(TintPageTest, BoxAppliesToTheFocusedEntryWhateverIsSelected) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {2}, 2);
    Select(pageState.Lists[0], {}, 2);  // focused, nothing selected
    const TintPageEffects fx = ApplyBox(state, page, pageState, TintValue::Tolerance, "77");
    EXPECT_TRUE(fx.ModelChanged);
    EXPECT_EQ(EntriesOf(state, page)[2].Tolerance, 77);
    EXPECT_EQ(pageState.Editors.ToleranceText, "77");  // as typed: the bar's Change found nothing selected

    // No focused entry: the bar moves, nothing is written.
    Select(pageState.Lists[0], {2}, -1);
    const TintPageEffects none = ApplyBox(state, page, pageState, TintValue::Tolerance, "11");
    EXPECT_FALSE(none.ModelChanged);
    // The bar still takes 11 even though no entry receives it.
    EXPECT_EQ(pageState.Editors.ToleranceBar, 11);
    EXPECT_EQ(EntriesOf(state, page)[2].Tolerance, 77);
}

// ---------------------------------------------------------------- offer and pick

Bitmap FourByThree() {
    Bitmap bitmap;
    bitmap.Width = 4;
    bitmap.Height = 3;
    bitmap.Pixels.assign(12, 0);
    // Palette entry 7 is (red 10, green 20, blue 30), stored blue first.
    bitmap.Palette[28] = 30;
    bitmap.Palette[29] = 20;
    bitmap.Palette[30] = 10;
    // Column 3 of the top row (the last row of the file).
    bitmap.Pixels[2 * 4 + 3] = 7;
    return bitmap;
}

TEST(TintOffer, ColourComesFromTheBitmapInsideItOnly) {
    const Bitmap bitmap = FourByThree();
    struct Case {
        double x, y;
        bool offered;
    };
    // A fraction inside a pixel counts as that pixel: (3.9, 0.5) is still (3, 0). 4 and 3 are one
    // past the width and height. Anything below 0, even -0.5, as well as NaN and 1e300, is off the
    // bitmap.
    for (const Case& c :
         {Case{3, 0, true}, Case{3.9, 0.5, true}, Case{0, 0, true}, Case{4, 0, false}, Case{3, 3, false},
          Case{-1, 0, false}, Case{0, -0.5, false}, Case{NAN, 0, false}, Case{1e300, 1e300, false}}) {
        // The viewer shows the mark there: the offer still takes the bitmap's colour.
        const ColourOffer offer = OfferAt(&bitmap, c.x, c.y, kMarkColour);
        EXPECT_EQ(offer.Offered(), c.offered) << c.x << ", " << c.y;
        if (!c.offered) {
            // When nothing is offered, the offer keeps the colour passed in from the viewer.
            EXPECT_EQ(offer.Colour, kMarkColour);
        }
    }
    const ColourOffer at = OfferAt(&bitmap, 3, 0, 0xFF00FF);
    EXPECT_EQ(at.Colour, Colour(10, 20, 30));
    EXPECT_EQ(at.ToolTip, "10, 20, 30");
    // Pixel (2, 2) uses palette index 0, which was never set and is expected as 0, 0, 0.
    EXPECT_EQ(OfferAt(&bitmap, 2, 2, 0xFF00FF).ToolTip, "0, 0, 0");

    // The placeholder of an unreadable bitmap offers nothing; outside the
    // viewer (no colour read) the swatch goes grey.
    EXPECT_FALSE(OfferAt(nullptr, 1, 1, 0x123456).Offered());
    EXPECT_EQ(OfferAt(nullptr, 1, 1, -1).Colour, kBlankTintSwatch);
}

TEST_P(TintPageTest, PickAddsTheBitmapColourNotTheMark) {
    State state = MakeState(page);
    // Texture 0 has no entries on this page, so the picks below start from an empty list.
    state.Textures[0].Picture = std::make_shared<Bitmap>(FourByThree());
    TintPage pageState = Shown(state, page, 0);
    // Over pixel (3, 0) the offer takes the bitmap's (10, 20, 30), not the 0xFF00FF the viewer
    // reports.
    MoveOverViewer(state, page, pageState, 3, 0, 0xFF00FF);
    ASSERT_TRUE(pageState.Offer.Offered());
    TintPageEffects fx = PickColour(state, page, pageState);
    fx = PickColour(state, page, pageState);  // twice without moving: two equal entries
    // A picked entry gets the page's NewEntryLevel and tolerance 0.
    const TintEntry added{page.NewEntryLevel, 0, 10, 20, 30};
    EXPECT_EQ(EntriesOf(state, page, 0), (std::vector<TintEntry>{added, added}));
    // New rows arrive unselected in every list.
    for (const TintList& list : pageState.Lists) EXPECT_EQ(list.Selected, (std::vector<bool>{false, false}));
    EXPECT_TRUE(fx.Rows);
    // TextureChecked is 1 whenever the texture is left with entries. The removal test expects 0
    // once every entry is gone.
    EXPECT_EQ(fx.TextureChecked, 1);
    EXPECT_TRUE(fx.ModelChanged);  // adding marks the model, so a quit asks
    EXPECT_FALSE(fx.Scene);
    // Lists[2] is the blue column, as the sync case names show: both new rows read 30.
    EXPECT_EQ(TintPageRows(state, page, pageState)[2], (std::vector<std::string>{"30", "30"}));

    // Past the image, and over a texture shown as the placeholder, nothing is on offer.
    MoveOverViewer(state, page, pageState, 4, 0, 0x808080);
    EXPECT_EQ(PickColour(state, page, pageState), TintPageEffects{});
    state.Textures[0].Picture = nullptr;
    MoveOverViewer(state, page, pageState, 1, 1, 0x808080);
    EXPECT_EQ(PickColour(state, page, pageState), TintPageEffects{});
    // Neither refused pick added a row.
    EXPECT_EQ(EntriesOf(state, page, 0).size(), 2u);
}

TEST_P(TintPageTest, PickCopiesTheFocusedEntrysColourOnOffer) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {2}, 2);
    PickColour(state, page, pageState);
    // Syncing to C put C's colour on offer, and the pick appends a copy of it at the end of the
    // list.
    EXPECT_EQ(EntriesOf(state, page).back(), (TintEntry{page.NewEntryLevel, 0, kC.Red, kC.Green, kC.Blue}));
    EXPECT_EQ(pageState.Lists[0].Focused, 2);  // no selection or focus changes
}

// ---------------------------------------------------------------- order

struct MoveCase {
    const char* name;
    TintMove move;
    std::vector<int> selected;
    int focus;
    std::vector<TintEntry> after;  // empty: nothing moves
    std::vector<bool> selectedAfter;
    // The current row expected in every list afterwards.
    int focusAfter;
};

class TintMoveTest : public ::testing::TestWithParam<std::tuple<const TintPageDescription*, MoveCase>> {};

TEST_P(TintMoveTest, MovesTheFocusedEntry) {
    const TintPageDescription& page = *std::get<0>(GetParam());
    const MoveCase& c = std::get<1>(GetParam());
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    // All three lists get the same flags and current row, as a sync would leave them.
    for (TintList& list : pageState.Lists) {
        for (int r : c.selected) list.Selected[static_cast<size_t>(r)] = true;
        list.Focused = c.focus;
    }
    const std::vector<TintEntry> before = EntriesOf(state, page);
    const TintPageEffects fx = MoveFocusedEntry(state, page, pageState, c.move);
    if (c.after.empty()) {
        EXPECT_EQ(fx, TintPageEffects{});
        EXPECT_EQ(EntriesOf(state, page), before);
        return;
    }
    EXPECT_EQ(EntriesOf(state, page), c.after);
    for (const TintList& list : pageState.Lists) {
        EXPECT_EQ(list.Selected, c.selectedAfter);
        EXPECT_EQ(list.Focused, c.focusAfter);
    }
    EXPECT_TRUE(fx.Rows);
    EXPECT_TRUE(fx.ModelChanged);  // reordering marks the model, so a quit asks
    // A reorder leaves the marks alone and does not rebuild the scene.
    EXPECT_EQ(fx.Marks, MarksStep::None);
    EXPECT_FALSE(fx.Scene);
}

// Selection flags travel with their entries, and the focus follows the moved entry. In
// DownFromFirst, A goes to row 1 still selected. In OnlyTheFocusedMoves, C at row 2 swaps with B,
// and rows 0 and 3 keep their flags.
INSTANTIATE_TEST_SUITE_P(
    BothPages, TintMoveTest,
    ::testing::Combine(
        ::testing::Values(&kTransparencyPage, &kIlluminationPage),
        ::testing::Values(
            MoveCase{"UpAtFirst", TintMove::Up, {0}, 0, {}, {}, 0},
            MoveCase{"DownAtLast", TintMove::Down, {3}, 3, {}, {}, 0},
            MoveCase{"NoFocus", TintMove::Down, {1}, -1, {}, {}, 0},
            MoveCase{"DownFromFirst", TintMove::Down, {0}, 0, {kB, kA, kC, kD}, {false, true, false, false}, 1},
            MoveCase{"UpFromLast", TintMove::Up, {}, 3, {kA, kB, kD, kC}, {false, false, false, false}, 2},
            // B focused and selected, C not: C keeps its own flag on its new row.
            MoveCase{"PassesAnUnselected", TintMove::Down, {1}, 1, {kA, kC, kB, kD}, {false, false, true, false}, 2},
            MoveCase{
                "OnlyTheFocusedMoves", TintMove::Up, {0, 2, 3}, 2, {kA, kC, kB, kD}, {true, true, false, true}, 1})),
    PageAndCase<MoveCase>);

TEST_P(TintPageTest, FourDownClicksCarryTheFirstEntryToTheEnd) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {0}, 0);
    int moved = 0;
    // The fourth click finds A on the last row and moves nothing, so three of the four clicks
    // report a change.
    for (int i = 0; i < 4; ++i) moved += MoveFocusedEntry(state, page, pageState, TintMove::Down).ModelChanged;
    EXPECT_EQ(moved, 3);
    EXPECT_EQ(EntriesOf(state, page), (std::vector<TintEntry>{kB, kC, kD, kA}));
    // The focus followed A to row 3 in every list.
    EXPECT_EQ(pageState.Lists[2].Focused, 3);
}

// ---------------------------------------------------------------- removal

struct RemoveCase {
    const char* name;
    std::vector<int> selected;
    std::vector<TintEntry> after;
};

class TintRemove : public ::testing::TestWithParam<std::tuple<const TintPageDescription*, RemoveCase>> {};

TEST_P(TintRemove, RemovesTheSelectedAndResetsTheFocus) {
    const TintPageDescription& page = *std::get<0>(GetParam());
    const RemoveCase& c = std::get<1>(GetParam());
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    for (TintList& list : pageState.Lists) {
        for (int r : c.selected) list.Selected[static_cast<size_t>(r)] = true;
        // The last selected row is made the current row.
        list.Focused = c.selected.back();
    }
    pageState.Editors.Enabled = true;
    // The editors are enabled and an offer is set beforehand, so the test can see that removal
    // resets both.
    pageState.Offer = ColourOffer{1, "1, 0, 0"};

    const TintPageEffects fx = RemoveSelected(state, page, pageState);
    EXPECT_EQ(EntriesOf(state, page), c.after);
    for (const TintList& list : pageState.Lists) {
        EXPECT_EQ(list.Selected, std::vector<bool>(c.after.size(), false));
        EXPECT_EQ(list.Focused, -1);  // never past the end
    }
    EXPECT_EQ(pageState.Editors, BlankEditors(page));
    EXPECT_EQ(pageState.Offer, ColourOffer{});
    // Removal clears the marks instead of redrawing them.
    EXPECT_EQ(fx.Marks, MarksStep::Clear);
    EXPECT_EQ(fx.Keyed, page.KeyedTexture ? KeyedTextureStep::Unkeyed : KeyedTextureStep::None);
    // Removing every entry leaves the texture with TextureChecked 0.
    EXPECT_EQ(fx.TextureChecked, c.after.empty() ? 0 : 1);
    EXPECT_TRUE(fx.Rows);
    EXPECT_TRUE(fx.Scene);
    EXPECT_TRUE(fx.ModelChanged);
    // The other page's entries stay.
    const TintPageDescription& other = page.Kind == TintPageKind::Transparency ? kIlluminationPage : kTransparencyPage;
    EXPECT_EQ(EntriesOf(state, other), (std::vector<TintEntry>{kD, kC}));
}

INSTANTIATE_TEST_SUITE_P(BothPages, TintRemove,
                         ::testing::Combine(::testing::Values(&kTransparencyPage, &kIlluminationPage),
                                            ::testing::Values(RemoveCase{"First", {0}, {kB, kC, kD}},
                                                              RemoveCase{"Middle", {1}, {kA, kC, kD}},
                                                              RemoveCase{"Last", {3}, {kA, kB, kC}},
                                                              RemoveCase{"AAndC", {0, 2}, {kB, kD}},
                                                              RemoveCase{"Adjacent", {1, 2}, {kA, kD}},
                                                              RemoveCase{"All", {0, 1, 2, 3}, {}})),
                         PageAndCase<RemoveCase>);

TEST_P(TintPageTest, RemoveWithNothingSelectedOnlyRebuildsTheScene) {
    State state = MakeState(page);
    TintPage pageState = Shown(state, page, 1);
    pageState.Lists[0].Focused = 2;
    pageState.Lists[1].Selected[1] = true;  // the green list's selection decides nothing
    TintPageEffects expected;
    expected.Scene = true;
    // Only Scene is set: list 0 has no selection, so nothing is removed and the current row stays
    // 2.
    EXPECT_EQ(RemoveSelected(state, page, pageState), expected);
    EXPECT_EQ(EntriesOf(state, page).size(), 4u);
    EXPECT_EQ(pageState.Lists[0].Focused, 2);
}

// ---------------------------------------------------------------- no current texture

// Every operation of the page, on a page whose texture list names no
// texture or whose colour lists do not match the texture's entries.
TEST_P(TintPageTest, NothingChangesWithoutACurrentTexture) {
    State state = MakeState(page);
    state.Textures[0].Picture = std::make_shared<Bitmap>(FourByThree());
    // Rows 1 and 2 are selected with 2 current, so each operation would have something to act on
    // if the page were valid.
    TintPage shown = Focused(state, page, {1, 2}, 2);
    shown.Offer = ColourOffer{5, "5, 0, 0"};

    TintPage noTexture = shown;
    // -1 names no texture, and 2 is one past the two textures of MakeState.
    noTexture.Texture = -1;
    TintPage pastTheEnd = shown;
    pastTheEnd.Texture = 2;
    TintPage mismatched = shown;
    // One extra flag makes every list five long against four entries, which counts as not
    // matching.
    for (TintList& list : mismatched.Lists) list.Selected.push_back(true);

    for (const TintPage& start : {noTexture, pastTheEnd, mismatched}) {
        const State before = state;
        // Each operation gets its own copy of the start page. It must report no model, scene, key
        // or mark step, and leave both the textures and the lists as they were.
        auto check = [&](const char* what, auto&& op) {
            TintPage pageState = start;
            const TintPageEffects fx = op(pageState);
            EXPECT_FALSE(fx.ModelChanged) << what;
            EXPECT_FALSE(fx.Scene) << what;
            EXPECT_EQ(fx.Keyed, KeyedTextureStep::None) << what;
            EXPECT_EQ(fx.Marks, MarksStep::None) << what;
            EXPECT_EQ(state.Textures, before.Textures) << what;
            EXPECT_EQ(pageState.Lists, start.Lists) << what;
        };
        for (int source = 0; source < 3; ++source)
            check("sync", [&](TintPage& v) { return SyncTintLists(state, page, v, source); });
        check("level bar", [&](TintPage& v) { return ChangeBar(state, page, v, TintValue::Level, page.LevelMin); });
        check("tolerance bar", [&](TintPage& v) { return ChangeBar(state, page, v, TintValue::Tolerance, 3); });
        check("level box", [&](TintPage& v) { return ApplyBox(state, page, v, TintValue::Level, "1"); });
        check("tolerance box", [&](TintPage& v) { return ApplyBox(state, page, v, TintValue::Tolerance, "3"); });
        check("pick", [&](TintPage& v) { return PickColour(state, page, v); });
        check("up", [&](TintPage& v) { return MoveFocusedEntry(state, page, v, TintMove::Up); });
        check("down", [&](TintPage& v) { return MoveFocusedEntry(state, page, v, TintMove::Down); });
        check("remove", [&](TintPage& v) { return RemoveSelected(state, page, v); });
    }
    // Moving over the viewer with no texture offers nothing.
    TintPage pageState = noTexture;
    MoveOverViewer(state, page, pageState, 1, 1, 0x102030);
    EXPECT_FALSE(pageState.Offer.Offered());
    // The offer keeps the colour passed in from the viewer.
    EXPECT_EQ(pageState.Offer.Colour, 0x102030);
}

// ---------------------------------------------------------------- the steps that end each operation

TEST(TintPage, PostEditStepsFollowTheEffects) {
    struct Case {
        bool scene, modelChanged;
        EditKind kind;
        MarkStep mark;
    };
    // Scene and ModelChanged choose one of four edit kinds. A changed model maps to
    // MarkStep::Always, and none of the four kinds rounds, resets, bounds, refreshes or repaints.
    for (const Case& c : {Case{false, false, EditKind::ControlsOnly, MarkStep::Untouched},
                          Case{true, false, EditKind::TexturePreview, MarkStep::Untouched},
                          Case{false, true, EditKind::TextureEntries, MarkStep::Always},
                          Case{true, true, EditKind::TextureValue, MarkStep::Always}}) {
        TintPageEffects fx;
        fx.Scene = c.scene;
        fx.ModelChanged = c.modelChanged;
        EXPECT_EQ(TintPageEditKind(fx), c.kind) << c.scene << c.modelChanged;
        const PostEditSteps steps = StepsFor(TintPageEditKind(fx));
        EXPECT_EQ(steps.Scene, c.scene);
        EXPECT_EQ(steps.Mark, c.mark);
        EXPECT_FALSE(steps.Round);
        EXPECT_EQ(steps.Reset, ResetStep::None);
        EXPECT_EQ(steps.Bounds, BoundsStep::None);
        EXPECT_EQ(steps.Refresh, RefreshLevel::None);
        EXPECT_FALSE(steps.RepaintBox);
        EXPECT_FALSE(steps.RepaintView);
    }
}

// A level or tolerance value ends through one route, from its bar or its
// box: when it applied, with the steps of EditKind::TextureValue (scene and
// mark); otherwise with no step at all, so it asked for no scene either.
TEST_P(TintPageTest, BarsAndBoxesEndAsATextureValueOrNotAtAll) {
    // The steps that every applied bar or box change must match.
    const PostEditSteps value = StepsFor(EditKind::TextureValue);
    struct Situation {
        const char* name;
        std::function<TintPage(State&)> make;
    };
    const Situation situations[] = {
        {"focused and selected",
         [&](State& s) {
             return Focused(s, page, {1, 2}, 1);
         }},
        {"focused, nothing selected",
         [&](State& s) {
             TintPage pageState = Focused(s, page, {1}, 1);
             pageState.Lists[0].Selected.assign(pageState.Lists[0].Selected.size(), false);
             return pageState;
         }},
        {"no focused entry", [&](State& s) { return Shown(s, page, 1); }},
        {"no current texture",
         [&](State& s) {
             TintPage pageState = Shown(s, page, 1);
             pageState.Texture = -1;
             return pageState;
         }},
    };
    for (const Situation& situation : situations)
        for (TintValue which : {TintValue::Level, TintValue::Tolerance}) {
            std::vector<std::pair<std::string, std::function<TintPageEffects(State&, TintPage&)>>> operations;
            // LevelMax + 1 and -1 are outside the level range, and 9 is inside both pages' ranges.
            for (int32_t v : {page.LevelMin, 9, page.LevelMax, page.LevelMax + 1, -1})
                operations.push_back({"bar " + std::to_string(v), [&, v](State& s, TintPage& pageState) {
                                          return ChangeBar(s, page, pageState, which, v);
                                      }});
            for (const char* text : {"1", "9", "16", "300", "-1", "2.5", "x", ""})
                operations.push_back({std::string("box ") + text, [&, text](State& s, TintPage& pageState) {
                                          return ApplyBox(s, page, pageState, which, text);
                                      }});
            for (const auto& [name, operation] : operations) {
                SCOPED_TRACE(std::string(situation.name) + (which == TintValue::Level ? ", level, " : ", tolerance, ") +
                             name);
                State state = MakeState(page);
                TintPage pageState = situation.make(state);
                const TintPageEffects fx = operation(state, pageState);
                // An operation that applied nothing must not ask for a scene either.
                if (!fx.ModelChanged) {
                    EXPECT_FALSE(fx.Scene);
                    continue;
                }
                // A change with ModelChanged but no Scene would map to TextureEntries, whose Scene
                // step differs from TextureValue's. So these checks also require every applied
                // value to ask for the scene.
                const PostEditSteps steps = StepsFor(TintPageEditKind(fx));
                EXPECT_EQ(steps.Bounds, value.Bounds);
                EXPECT_EQ(steps.Round, value.Round);
                EXPECT_EQ(steps.Refresh, value.Refresh);
                EXPECT_EQ(steps.RepaintBox, value.RepaintBox);
                EXPECT_EQ(steps.Scene, value.Scene);
                EXPECT_EQ(steps.RepaintView, value.RepaintView);
                EXPECT_EQ(steps.Mark, value.Mark);
            }
        }
}

// What the pages make is what the project file keeps, in order.
TEST_P(TintPageTest, EntriesAndOrderSurviveSaveAndOpen) {
    State state = MakeState(page);
    TintPage pageState = Focused(state, page, {0}, 0);
    // A moves below B and the focus follows it to row 1.
    MoveFocusedEntry(state, page, pageState, TintMove::Down);
    // Set directly, as if read while moving over the viewer.
    pageState.Offer = ColourOffer{Colour(7, 8, 9), "7, 8, 9"};
    PickColour(state, page, pageState);
    // The pick appended the new entry at the end without moving the focus, so the tolerance 200
    // goes to A on row 1.
    ApplyBox(state, page, pageState, TintValue::Tolerance, "200");

    std::string text;
    // An empty string from FormatProjectFile is taken as success.
    ASSERT_EQ(FormatProjectFile(state, text), "");
    ProjectContent content;
    ASSERT_FALSE(ParseProjectFile(text, {}, content).Failed());
    // Both pages' lists must come back unchanged, including the other page's D and C.
    EXPECT_EQ(content.Textures[1].TransparencyEntries, state.Textures[1].TransparencyEntries);
    EXPECT_EQ(content.Textures[1].IlluminationEntries, state.Textures[1].IlluminationEntries);
    EXPECT_EQ(page.Entries(content.Textures[1]),
              (std::vector<TintEntry>{
                  kB, {kA.Level, 200, kA.Red, kA.Green, kA.Blue}, kC, kD, {page.NewEntryLevel, 0, 7, 8, 9}}));
}

}  // namespace
}  // namespace mirvak
