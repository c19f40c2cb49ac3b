// The texture window's two colour-entry pages in the running editor, driven
// by real clicks, keys, pointer moves and focus moves, each table run on
// both pages: the three colour lists acting as one, the bars and boxes with
// their nested Changes merged into one rebuild, the zoom and the colour on
// offer read from the bitmap, the pick, the priority mover, "Remove
// selected", every handler without a current texture, the keyed preview in
// the view, and the entries round-tripping through save and open.
#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <filesystem>

#include "gui_test_util.h"
#include "model/bitmap_file.h"
#include "model/list_rows.h"
#include "panels/gui/texture_uploads.h"
#include "project/gui/project_commands.h"
#include "texture/gui/frmtexture.h"
#include "texture/mark_pixels.h"
#include "ui/controls.h"
#include "ui/picture_box.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using Calls = std::vector<std::string>;
using Selection = std::vector<bool>;

// four.bmp, 4 x 2: the pixel p = 4 y + x (y from the top) is
// RGB(30 p, 100, 250 - 30 p).
int FourColour(int p) { return ui::RGB(30 * p, 100, 250 - 30 * p); }

std::vector<uint8_t> FourByTwo() {
    std::array<uint8_t, 1024> palette{};
    for (int p = 0; p < 8; ++p) {
        palette[4 * p] = static_cast<uint8_t>(250 - 30 * p);
        palette[4 * p + 1] = 100;
        palette[4 * p + 2] = static_cast<uint8_t>(30 * p);
    }
    std::vector<uint8_t> pixels;
    for (int y = 1; y >= 0; --y)  // bottom row first
        for (int x = 0; x < 4; ++x) pixels.push_back(static_cast<uint8_t>(4 * y + x));
    return EncodeTextureBitmap(4, 2, palette, pixels);
}

// redblue.bmp, 8 x 8: the left half red, the right half blue.
std::vector<uint8_t> RedBlue() {
    std::array<uint8_t, 1024> palette{};
    palette[2] = 255;  // index 0: red
    palette[4] = 255;  // index 1: blue
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pixels.push_back(x < 4 ? 0 : 1);
    return EncodeTextureBitmap(8, 8, palette, pixels);
}

// The entries of four.bmp on the page under test, with levels that both
// pages' bars can hold: A matches pixel 0, B pixels 1 to 3, C pixel 7, D none.
const TintEntry kA{4, 0, 0, 100, 250};
const TintEntry kB{9, 30, 60, 100, 190};
const TintEntry kC{16, 0, 210, 100, 40};
const TintEntry kD{1, 0, 1, 2, 3};
// The other page's entry, which the page under test never touches.
const TintEntry kOther{8, 5, 9, 9, 9};

const std::vector<TintEntry> kABCD{kA, kB, kC, kD};

std::string Name(const TintPageDescription& page) {
    return page.Kind == TintPageKind::Transparency ? "Transparency" : "Illumination";
}

// The editor with four.bmp (texture 0: A, B, C, D on the page under test)
// and redblue.bmp (texture 1: no entries) in its project folder, the texture
// window in front on the page under test, texture 0 chosen.
class TintPageFixture : public ::testing::Test {
protected:
    explicit TintPageFixture(const TintPageDescription& page) : page(page) {}

    void SetUp() override {
        h.controller->fillTextureWindow = true;
        S().ProjectFolder = h.folder.path().toStdString();
        Write("four.bmp", FourByTwo());
        Write("redblue.bmp", RedBlue());
        AddTexture("four.bmp", kABCD);
        AddTexture("redblue.bmp", {});
        h.window->propbar->Press("texture");
        h.window->propbar->Press(trans() ? "subtransparency" : "subillumination");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        ClickRow(*C().texturelist, 0);
        ASSERT_EQ(C().colours[0]->ListCount(), 4);
        h.RecordScenesAndDraws();
        Reset();
    }

    State& S() { return h.state; }
    bool trans() const { return page.Kind == TintPageKind::Transparency; }
    const TintPageDescription& other() const { return trans() ? kIlluminationPage : kTransparencyPage; }
    TintPageControls C() { return h.window->textureWindow->Page(page.Kind); }
    std::vector<TintEntry>& Entries(int t = 0) { return page.Entries(S().Textures[static_cast<size_t>(t)]); }

    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        ASSERT_EQ(WriteFileAtomically(S().ProjectFolder, name, bytes), "");
    }
    // A record as a load makes it, with a row in both texture lists.
    void AddTexture(const std::string& name, std::vector<TintEntry> entries) {
        Texture texture;
        texture.FileName = name;
        texture.Picture = ReadTextureBitmap(S().ProjectFolder + "/" + name).bitmap;
        page.Entries(texture) = std::move(entries);
        other().Entries(texture) = {kOther};
        S().Textures.push_back(std::move(texture));
        for (const TintPageDescription* p : {&kTransparencyPage, &kIlluminationPage})
            h.window->textureWindow->Page(p->Kind).texturelist->AddItem(TextureLabel(S().TextureCount() - 1));
    }

    // What the handlers recorded (refreshers and scene rebuilds; the view's
    // paints left out), then forgotten, and the model clean again.
    Calls Recorded() {
        Calls calls;
        for (const std::string& call : h.controller->calls)
            if (call != "Draw") calls.push_back(call);
        return calls;
    }
    void Reset() {
        h.controller->calls.clear();
        S().ModelChanged = 0;
    }

    // ---------------------------------------------------------------- input

    static void Mouse(QWidget* target, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::KeyboardModifiers mods = Qt::NoModifier) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, target->mapToGlobal(at), button, held, mods);
        QApplication::sendEvent(target, &event);
    }
    void ClickRow(ui::ListBox& list, int row, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  Qt::MouseButton button = Qt::LeftButton) {
        list.scrollTo(list.model()->index(row, 0));
        const QPoint at = list.visualRect(list.model()->index(row, 0)).center();
        Mouse(list.viewport(), QEvent::MouseButtonPress, at, button, mods);
        Mouse(list.viewport(), QEvent::MouseButtonRelease, at, button, mods);
    }
    // Rows selected with a click on the first and ctrl-clicks on the others,
    // in the red list.
    void SelectRows(std::initializer_list<int> rows) {
        bool first = true;
        for (int row : rows) {
            ClickRow(*C().colours[0], row, first ? Qt::NoModifier : Qt::ControlModifier);
            first = false;
        }
    }
    static void Key(QWidget* target, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    // The pointer over viewer pixel (x, y) (the viewer has no border).
    void MoveTo(double x, double y) { Mouse(C().viewer, QEvent::MouseMove, QPointF(x + 0.25, y + 0.25), Qt::NoButton); }
    void ClickViewer(double x, double y) {
        const QPointF at(x + 0.25, y + 0.25);
        Mouse(C().viewer, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(C().viewer, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    void Focus(QWidget* w) { ASSERT_TRUE(guitest::FocusAndWait(w)); }

    // ---------------------------------------------------------------- reading

    struct ListState {
        Selection selected;
        int focus;
        bool operator==(const ListState&) const = default;
    };
    static ListState StateOf(const ui::ListBox& list) {
        ListState s{{}, list.ListIndex()};
        for (int i = 0; i < list.ListCount(); ++i) s.selected.push_back(list.Selected(i));
        return s;
    }
    // The three colour lists all on one selection and current row.
    void ExpectLists(const Selection& selected, int focus) {
        for (ui::ListBox* list : C().colours) EXPECT_EQ(StateOf(*list), (ListState{selected, focus}));
    }
    std::array<std::vector<std::string>, 3> RowsShown() {
        std::array<std::vector<std::string>, 3> rows;
        for (size_t l = 0; l < 3; ++l) rows[l] = guitest::Rows(*C().colours[l]);
        return rows;
    }
    // The pixels of four.bmp that the viewer shows marked.
    std::vector<int> Marked() {
        std::vector<int> marked;
        for (int p = 0; p < 8; ++p)
            if (C().viewer->Point(p % 4, p / 4) == kMarkColour) marked.push_back(p);
        return marked;
    }
    // The editors as the page shows them.
    struct Editors {
        bool enabled;
        int levelBar;
        std::string levelText;
        int levelSwatch, toleranceBar;
        std::string toleranceText;
        bool operator==(const Editors&) const = default;
    };
    Editors Shown() {
        const TintPageControls c = C();
        return {c.levelbar->isEnabled(),     c.levelbar->Value(),     c.leveltext->Text(),
                c.leveldisplay->BackColor(), c.tolerancebar->Value(), c.tolerancetext->Text()};
    }
    Editors ShowingEntry(const TintEntry& e) {
        return {true, e.Level, FormatValue(e.Level), page.LevelSwatch(e.Level), e.Tolerance, FormatValue(e.Tolerance)};
    }
    Editors Blank() {
        const TintEditors b = BlankEditors(page);
        return {false, b.LevelBar, "", b.LevelSwatch, 0, ""};
    }
    std::string ToolTip() { return C().tintdisplay->toolTip().toStdString(); }
    const ViewImage* KeyedImage(int t = 0) {
        const ViewTexture* texture = h.View().Texture(S().Textures[static_cast<size_t>(t)].KeyedViewTexture);
        return texture ? &texture->Image() : nullptr;
    }

    const TintPageDescription& page;
    ViewHarness h;
};

class TintPagesTest : public TintPageFixture, public ::testing::WithParamInterface<const TintPageDescription*> {
protected:
    TintPagesTest() : TintPageFixture(*GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(BothPages, TintPagesTest, ::testing::Values(&kTransparencyPage, &kIlluminationPage),
                         [](const auto& info) { return Name(*info.param); });

// A table run on both pages: the page first, then the case's name.
template <class Case>
class TintPagesTable : public TintPageFixture,
                       public ::testing::WithParamInterface<std::tuple<const TintPageDescription*, Case>> {
protected:
    TintPagesTable() : TintPageFixture(*std::get<0>(this->GetParam())) {}
    const Case& c() const { return std::get<1>(this->GetParam()); }
};

struct PageAndCase {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<const TintPageDescription*, Case>>& info) const {
        return Name(*std::get<0>(info.param)) + std::get<1>(info.param).name;
    }
};

#define BOTH_PAGES(Suite, ...)                                                                                         \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        BothPages, Suite,                                                                                              \
        ::testing::Combine(::testing::Values(&kTransparencyPage, &kIlluminationPage), ::testing::Values(__VA_ARGS__)), \
        PageAndCase())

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
    EXPECT_EQ(S().ModelChanged, c().levelDiffers || c().toleranceDiffers ? -1 : 0);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(Shown(), ShowingEntry(kB));

    // With B selected, a bar given the value it holds runs nothing.
    Reset();
    ctl.levelbar->SetValue(kB.Level);
    ctl.tolerancebar->SetValue(kB.Tolerance);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(S().ModelChanged, 0);
}

BOTH_PAGES(TintNestedChange, NestedCase{"BarsOnItsValues", false, false}, NestedCase{"LevelDiffers", true, false},
           NestedCase{"ToleranceDiffers", false, true}, NestedCase{"BothDiffer", true, true});

// ---------------------------------------------------------------- bars and boxes

TEST_P(TintPagesTest, MovingABarWritesTheFocusedEntry) {
    SelectRows({1, 2});  // C focused, B and C selected
    Reset();
    C().levelbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Entries()[2].Level, kC.Level - 1);
    EXPECT_EQ(C().leveltext->Text(), FormatValue(kC.Level - 1));
    EXPECT_EQ(C().leveldisplay->BackColor(), page.LevelSwatch(kC.Level - 1));
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(S().ModelChanged, -1);
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3, 7}));

    Reset();
    C().tolerancebar->triggerAction(QAbstractSlider::SliderPageStepAdd);  // the large change is 1 too
    EXPECT_EQ(Entries()[2].Tolerance, 1);
    EXPECT_EQ(Entries()[1], kB);
    EXPECT_EQ(C().tolerancetext->Text(), "1");
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3, 7}));
    if (trans()) {
        EXPECT_EQ(KeyedImage()->ToleranceGreen(), 1);
    }

    // Nothing selected: only the bar moves.
    ClickRow(*C().colours[0], 2, Qt::ControlModifier);
    ClickRow(*C().colours[0], 1, Qt::ControlModifier);
    Reset();
    const std::vector<TintEntry> before = Entries();
    C().tolerancebar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Entries(), before);
    EXPECT_TRUE(Recorded().empty());
    EXPECT_EQ(S().ModelChanged, 0);
    EXPECT_EQ(C().tolerancetext->Text(), "");
}

struct BoxCase {
    const char* name;
    bool level;  // the level box, else the tolerance box
    const char* text;
    bool byEnter;  // else by leaving the box
    int stored;    // -1: nothing applied
    const char* boxAfter;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

using TintBoxes = TintPagesTable<BoxCase>;

// B is focused (level 9, tolerance 30). A box applies its text on Enter and
// whenever the focus leaves it. Text that is no whole number in the bar's
// range applies nothing, tells nothing and shows the bar's value again.
TEST_P(TintBoxes, BoxText) {
    ClickRow(*C().colours[0], 1);
    ui::TextBox* box = c().level ? C().leveltext : C().tolerancetext;
    const ui::HScrollBar* bar = c().level ? C().levelbar : C().tolerancebar;
    const int barBefore = bar->Value();
    Focus(box);
    Reset();
    box->SetText(c().text);
    if (c().byEnter)
        Key(box, Qt::Key_Return);
    else
        Focus(C().colours[0]);

    const bool applies = c().stored >= 0;
    TintEntry expected = kB;
    if (applies) (c().level ? expected.Level : expected.Tolerance) = static_cast<uint8_t>(c().stored);
    EXPECT_EQ(Entries()[1], expected);
    EXPECT_EQ(bar->Value(), applies ? c().stored : barBefore);
    EXPECT_EQ(box->Text(), c().boxAfter);
    EXPECT_EQ(S().ModelChanged, applies ? -1 : 0);
    EXPECT_EQ(Recorded(), applies ? Calls{"CreateCall"} : Calls{});
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    if (c().level && applies) {
        EXPECT_EQ(C().leveldisplay->BackColor(), page.LevelSwatch(c().stored));
    }
    if (trans() && !c().level && applies) {
        EXPECT_EQ(KeyedImage()->ToleranceRed(), c().stored);
    }
}

BOTH_PAGES(TintBoxes, BoxCase{"Level12ByEnter", true, "12", true, 12, "12"},
           BoxCase{"Level12ByLeaving", true, "12", false, 12, "12"},
           BoxCase{"Level9AsTypedKeepsTheText", true, "09", true, 9, "09"},
           BoxCase{"LevelHalfRoundsToEven", true, "10.5", true, 10, "10"},
           BoxCase{"LevelTooHigh", true, "256", true, -1, "9"}, BoxCase{"Tolerance40", false, "40", true, 40, "40"},
           BoxCase{"ToleranceSeven5", false, "7.5", false, 8, "8"},
           BoxCase{"ToleranceUnchangedStillApplies", false, "30", false, 30, "30"},
           BoxCase{"ToleranceNotANumber", false, "abc", true, -1, "30"},
           BoxCase{"ToleranceEmptyOnLeaving", false, "", false, -1, "30"},
           BoxCase{"ToleranceTooHigh", false, "256", false, -1, "30"},
           BoxCase{"ToleranceNegative", false, "-1", true, -1, "30"},
           BoxCase{"ToleranceComma", false, "3,5", true, -1, "30"});

// "17" lies within the opacity bar's range: on the transparency page it
// applies.
TEST_P(TintPagesTest, LevelBoxRangeIsTheBars) {
    ClickRow(*C().colours[0], 1);
    C().leveltext->SetText("17");
    Reset();
    Key(C().leveltext, Qt::Key_Return);
    EXPECT_EQ(Entries()[1].Level, trans() ? 17 : kB.Level);
    EXPECT_EQ(C().leveltext->Text(), trans() ? "17" : "9");
    C().leveltext->SetText(FormatValue(page.LevelMin - 1));
    Key(C().leveltext, Qt::Key_Return);
    EXPECT_EQ(Entries()[1].Level, trans() ? 17 : kB.Level);
    EXPECT_EQ(C().leveltext->Text(), trans() ? "17" : "9");
}

// A box applies to the focused entry whatever is selected, also when no row
// is (the bar's own Change then does nothing).
TEST_P(TintPagesTest, BoxAppliesToTheFocusedEntryWhateverIsSelected) {
    SelectRows({1, 3, 2});
    ClickRow(*C().colours[0], 2, Qt::ControlModifier);  // C deselected: D focused
    ExpectLists({false, true, false, true}, 3);
    C().colours[0]->SetAllSelected(false);  // D left focused, nothing selected, as the list can hold it
    C().tolerancetext->SetText("12");
    Reset();
    Key(C().tolerancetext, Qt::Key_Return);
    EXPECT_EQ(Entries()[3].Tolerance, 12);
    EXPECT_EQ(Entries()[1], kB);
    EXPECT_EQ(S().ModelChanged, -1);
}

// ---------------------------------------------------------------- order

TEST_P(TintPagesTest, ThePriorityMoverMovesTheFocusedEntryAndMarksTheModel) {
    ClickRow(*C().colours[0], 1);  // B focused and selected
    Reset();
    QToolButton* down = C().prioritymover->DownButton();
    QToolButton* up = C().prioritymover->UpButton();
    down->click();
    EXPECT_EQ(Entries(), (std::vector<TintEntry>{kA, kC, kB, kD}));
    EXPECT_EQ(RowsShown()[0], (std::vector<std::string>{"0", "210", "60", "1"}));
    EXPECT_EQ(RowsShown()[2], (std::vector<std::string>{"250", "40", "190", "3"}));
    ExpectLists({false, false, true, false}, 2);
    EXPECT_EQ(S().ModelChanged, -1);  // so a quit asks
    EXPECT_TRUE(Recorded().empty());  // nothing to redraw: the same entries are focused and selected
    EXPECT_EQ(Marked(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Shown(), ShowingEntry(kB));

    Reset();
    up->click();
    up->click();
    EXPECT_EQ(Entries(), (std::vector<TintEntry>{kB, kA, kC, kD}));
    ExpectLists({true, false, false, false}, 0);
    Reset();
    up->click();  // first already
    EXPECT_EQ(Entries(), (std::vector<TintEntry>{kB, kA, kC, kD}));
    EXPECT_EQ(S().ModelChanged, 0);
}

// ---------------------------------------------------------------- removal

struct RemoveCase {
    const char* name;
    std::vector<int> selected;  // clicked in this order, the last one focused
    std::vector<TintEntry> after;
};
void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

using TintRemove = TintPagesTable<RemoveCase>;

// The selected entries go with their rows; no list keeps a current row, so
// nothing later reads a row past the end; the editors and the swatch blank,
// the marks and (transparency) the colour key go, the texture's row tells
// whether entries remain, and the model is marked.
TEST_P(TintRemove, RemovesTheSelectedAndResetsTheFocus) {
    bool first = true;
    for (int row : c().selected) {
        ClickRow(*C().colours[0], row, first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
    MoveTo(1, 0);  // a colour on offer
    ASSERT_FALSE(ToolTip().empty());
    Reset();
    C().removecolor->click();

    EXPECT_EQ(Entries(), c().after);
    EXPECT_EQ(C().colours[2]->ListCount(), static_cast<int>(c().after.size()));
    ExpectLists(Selection(c().after.size(), false), -1);
    EXPECT_EQ(Shown(), Blank());
    EXPECT_EQ(ToolTip(), "");
    EXPECT_EQ(C().tintdisplay->BackColor(), 0x808080);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(C().texturelist->Checked(0), !c().after.empty());
    EXPECT_FALSE(KeyedImage()->KeyEnabled());
    EXPECT_EQ(S().ModelChanged, -1);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(other().Entries(S().Textures[0]), std::vector<TintEntry>{kOther});

    // The mover finds no focused entry; another removal nothing selected.
    Reset();
    C().prioritymover->DownButton()->click();
    C().prioritymover->UpButton()->click();
    EXPECT_EQ(Entries(), c().after);
    EXPECT_EQ(S().ModelChanged, 0);
    C().removecolor->click();
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});  // only the scene
    EXPECT_EQ(S().ModelChanged, 0);
}

BOTH_PAGES(TintRemove, RemoveCase{"First", {0}, {kB, kC, kD}}, RemoveCase{"Middle", {1}, {kA, kC, kD}},
           RemoveCase{"Last", {3}, {kA, kB, kC}}, RemoveCase{"AAndC", {2, 0}, {kB, kD}},
           RemoveCase{"All", {0, 1, 2, 3}, {}});

// ---------------------------------------------------------------- zoom, colour on offer, pick

TEST_P(TintPagesTest, ZoomShowsTheViewerAroundThePointerUnderTheOverlay) {
    ui::PictureBox& zoom = *C().tintzoom;
    const ui::PictureBox& viewer = *C().viewer;
    ASSERT_EQ(zoom.ScaleWidth(), 68);
    ASSERT_EQ(zoom.ScaleHeight(), 68);
    SelectRows({0});  // pixel 0 marked
    Reset();
    MoveTo(2, 1);
    // Neighbour (dx, dy) owns the block from 4 (dx + 8), 4 (dy + 8).
    auto block = [&](int dx, int dy, int px = 0, int py = 0) {
        return zoom.Point(4 * (dx + 8) + px, 4 * (dy + 8) + py);
    };
    EXPECT_EQ(block(0, 0), FourColour(6));
    EXPECT_EQ(block(0, 0, 1, 3), FourColour(6));
    EXPECT_EQ(block(0, 0, 2, 2), 0);                        // the arrow's tip
    EXPECT_EQ(block(-2, -1), kMarkColour);                  // the mark shows in the zoom
    EXPECT_EQ(block(1, -1, 3, 0), FourColour(3));           // beside the arrow
    EXPECT_EQ(block(2, 0), viewer.Point(4, 1));             // the viewer's grey beyond the bitmap
    EXPECT_EQ(block(-8, -8), 0x808080);                     // outside the viewer: left grey
    EXPECT_EQ(zoom.Point(38, 42), ui::RGB(255, 255, 255));  // inside the arrow
    EXPECT_EQ(zoom.Point(34, 66), 0);                       // its left edge
    // Moving on draws the whole zoom again.
    MoveTo(3, 0);
    EXPECT_EQ(block(0, 0), FourColour(3));
    EXPECT_EQ(block(-1, 1), FourColour(6));
    EXPECT_TRUE(Recorded().empty());  // pointer moves run no step
    EXPECT_EQ(S().ModelChanged, 0);
}

struct OfferCase {
    const char* name;
    double x, y;
    bool offered;
};
void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }

using TintOffer = TintPagesTable<OfferCase>;

// The colour on offer is the bitmap's at the pixel under the pointer, never
// the mark the viewer shows there, and only over the bitmap: 0 <= x < W and
// 0 <= y < H. A click appends it as a new last entry and marks the model.
TEST_P(TintOffer, TheOfferComesFromTheBitmap) {
    SelectRows({0, 2});  // pixels 0 and 7 marked, C focused
    MoveTo(c().x, c().y);
    const int x = static_cast<int>(std::floor(c().x)), y = static_cast<int>(std::floor(c().y));
    if (!c().offered) {
        EXPECT_EQ(ToolTip(), "");
        const int shown = C().viewer->Point(x, y);
        EXPECT_EQ(C().tintdisplay->BackColor(), shown < 0 ? 0x808080 : shown);
        Reset();
        ClickViewer(c().x, c().y);
        EXPECT_EQ(Entries(), kABCD);
        EXPECT_EQ(S().ModelChanged, 0);
        EXPECT_EQ(C().colours[0]->ListCount(), 4);
        return;
    }
    const int p = 4 * y + x;
    const int colour = FourColour(p);
    EXPECT_EQ(C().tintdisplay->BackColor(), colour);
    EXPECT_EQ(ToolTip(), FormatValue(30 * p) + ", 100, " + FormatValue(250 - 30 * p));

    Reset();
    ClickViewer(c().x, c().y);
    ClickViewer(c().x, c().y);  // twice: two equal entries
    const TintEntry added{page.NewEntryLevel, 0, static_cast<uint8_t>(30 * p), 100, static_cast<uint8_t>(250 - 30 * p)};
    std::vector<TintEntry> expected = kABCD;
    expected.insert(expected.end(), {added, added});
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(RowsShown()[1], (std::vector<std::string>{"100", "100", "100", "2", "100", "100"}));
    ExpectLists({true, false, true, false, false, false}, 2);  // no selection or focus changes
    EXPECT_EQ(S().ModelChanged, -1);                           // so a quit asks
    EXPECT_TRUE(Recorded().empty());
    EXPECT_TRUE(C().texturelist->Checked(0));
    EXPECT_EQ(Marked(), (std::vector<int>{0, 7}));
}

BOTH_PAGES(TintOffer, OfferCase{"MarkedPixel0", 0, 0, true}, OfferCase{"MarkedPixel7", 3, 1, true},
           OfferCase{"Pixel5", 1, 1, true}, OfferCase{"ColumnW", 4, 0, false}, OfferCase{"RowH", 0, 2, false},
           OfferCase{"LeftOfTheViewer", -1, 0, false}, OfferCase{"AboveTheViewer", 2, -3, false},
           OfferCase{"FarOutside", 5000, 5000, false});

TEST_P(TintPagesTest, PickOnATextureWithoutEntriesTicksItsRow) {
    ClickRow(*C().texturelist, 1);
    EXPECT_FALSE(C().texturelist->Checked(1));
    MoveTo(6, 2);
    Reset();
    ClickViewer(6, 2);
    EXPECT_EQ(Entries(1), (std::vector<TintEntry>{{page.NewEntryLevel, 0, 0, 0, 255}}));
    EXPECT_TRUE(C().texturelist->Checked(1));
    EXPECT_EQ(RowsShown()[2], std::vector<std::string>{"255"});
    EXPECT_EQ(S().ModelChanged, -1);
    EXPECT_EQ(Entries(0), kABCD);
}

// A texture whose bitmap cannot be read shows the placeholder: nothing of
// it is on offer.
TEST_P(TintPagesTest, ThePlaceholderOffersNothing) {
    AddTexture("missing.bmp", {});
    ClickRow(*C().texturelist, 2);
    ASSERT_EQ(C().viewer->Point(1, 1), kPlaceholderColour);
    MoveTo(1, 1);
    EXPECT_EQ(ToolTip(), "");
    Reset();
    ClickViewer(1, 1);
    EXPECT_TRUE(Entries(2).empty());
    EXPECT_EQ(S().ModelChanged, 0);
}

// ---------------------------------------------------------------- texture choice

TEST_P(TintPagesTest, ChoosingATextureFillsThePagesWithoutMarking) {
    SelectRows({1});
    Reset();
    ClickRow(*C().texturelist, 1);
    EXPECT_EQ(Recorded(), Calls{"TextureScreens(1)"});
    EXPECT_EQ(C().colours[0]->ListCount(), 0);
    EXPECT_EQ(S().ModelChanged, 0);
    Reset();
    Key(C().texturelist, Qt::Key_Up);
    EXPECT_EQ(Recorded(), Calls{"TextureScreens(0)"});
    EXPECT_EQ(RowsShown()[0], (std::vector<std::string>{"0", "60", "210", "1"}));
    ExpectLists(Selection(4, false), -1);
}

// ---------------------------------------------------------------- no current texture

// Every handler of the page, with the colour lists still holding rows, a
// selection and a current row, and a colour on offer, while the texture
// list has no current row, and while the lists hold a row more than the
// texture has entries: nothing in the model changes, nothing is marked and
// no scene is rebuilt.
TEST_P(TintPagesTest, EveryHandlerWithoutACurrentTexture) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "no texture row" : "more rows than entries");
        ClickRow(*C().texturelist, 0);
        SelectRows({1, 2});
        MoveTo(1, 0);
        ASSERT_FALSE(ToolTip().empty());
        if (variant == 0) {
            C().texturelist->SetListIndex(-1);
        } else {
            for (ui::ListBox* list : C().colours) list->AddItem("7");
        }
        C().leveltext->setEnabled(true);
        C().tolerancetext->setEnabled(true);
        const std::vector<Texture> before = S().Textures;
        Reset();

        ClickRow(*C().colours[0], 1);
        ClickRow(*C().colours[2], 2, Qt::ControlModifier);
        Key(C().colours[1], Qt::Key_Down);
        C().levelbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        C().tolerancebar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        for (ui::TextBox* box : {C().leveltext, C().tolerancetext}) {
            Focus(box);
            box->SetText("5");
            Key(box, Qt::Key_Return);
            Focus(C().colours[0]);
        }
        ClickViewer(1, 0);
        C().prioritymover->DownButton()->click();
        C().prioritymover->UpButton()->click();
        C().removecolor->click();

        EXPECT_EQ(S().Textures, before);
        EXPECT_EQ(S().ModelChanged, 0);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

// ---------------------------------------------------------------- save and open

// Entries made, reordered and edited on the page, saved, opened again: the
// same entries in the same order on both pages, shown by the page.
TEST_P(TintPagesTest, EntriesAndTheirOrderRoundTripThroughSaveAndOpen) {
    MoveTo(3, 1);
    ClickViewer(3, 1);  // E: pixel 7's colour
    ClickRow(*C().colours[0], 0);
    C().prioritymover->DownButton()->click();  // B, A, C, D, E
    ClickRow(*C().colours[0], 4);
    C().prioritymover->UpButton()->click();  // B, A, C, E, D
    C().tolerancetext->SetText("77");
    Key(C().tolerancetext, Qt::Key_Return);  // E's tolerance
    SelectRows({0});
    C().removecolor->click();  // A, C, E, D
    const TintEntry e{page.NewEntryLevel, 77, 210, 100, 40};
    ASSERT_EQ(Entries(), (std::vector<TintEntry>{kA, kC, e, kD}));
    const std::vector<Texture> made = S().Textures;

    savekvzmenu_Click(*h.window);
    ASSERT_EQ(S().ModelChanged, 0);
    const std::string path = S().ProjectFolder + "/" + S().ProjectFolderName() + ".kvz";
    S().Textures.clear();
    h.dialogs.QueueOpenFile(ui::FileChoice{path, S().ProjectFolderName() + ".kvz"});
    kvzopenmenu_Click(*h.window);
    ASSERT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    ASSERT_EQ(S().TextureCount(), 2);
    for (size_t t = 0; t < 2; ++t) {
        EXPECT_EQ(S().Textures[t].TransparencyEntries, made[t].TransparencyEntries);
        EXPECT_EQ(S().Textures[t].IlluminationEntries, made[t].IlluminationEntries);
    }
    ClickRow(*C().texturelist, 0);
    EXPECT_EQ(RowsShown()[0], (std::vector<std::string>{"0", "210", "210", "1"}));
    ClickRow(*C().colours[0], 2);
    EXPECT_EQ(C().tolerancetext->Text(), "77");
}

// ---------------------------------------------------------------- illumination only

class IlluminationPageTest : public TintPageFixture {
protected:
    IlluminationPageTest() : TintPageFixture(kIlluminationPage) {}
};

// A brightness from a project file that the bar cannot hold: shown in the
// box, the bar left where it is, nothing marked, and the entry keeps it,
// also when the box is left.
TEST_F(IlluminationPageTest, ABrightnessOutsideTheBarIsShownAndKept) {
    Entries()[1].Level = 20;
    Reset();
    ClickRow(*C().colours[0], 1);
    EXPECT_EQ(C().leveltext->Text(), "20");
    EXPECT_EQ(C().levelbar->Value(), 8);
    EXPECT_EQ(S().ModelChanged, -1);  // the tolerance bar moved (0 to 30)
    Focus(C().leveltext);
    Reset();
    Focus(C().colours[0]);
    EXPECT_EQ(Entries()[1].Level, 20);
    EXPECT_EQ(C().leveltext->Text(), "8");
    EXPECT_EQ(S().ModelChanged, 0);
    EXPECT_TRUE(Recorded().empty());
}

// The brightness box's design text "0" is below the bar: it applies nothing.
TEST_F(IlluminationPageTest, TheDesignTextZeroAppliesNothing) {
    ClickRow(*C().colours[0], 1);
    C().leveltext->SetText("0");
    Reset();
    Key(C().leveltext, Qt::Key_Return);
    EXPECT_EQ(Entries()[1], kB);
    EXPECT_EQ(C().leveltext->Text(), "9");
    EXPECT_EQ(S().ModelChanged, 0);
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
}

// ---------------------------------------------------------------- the keyed preview

class TransparencyPageTest : public TintPageFixture {
protected:
    TransparencyPageTest() : TintPageFixture(kTransparencyPage) {}
};

// The transparency page keys the current texture's view texture on the
// focused entry: in texture mode the key colour shows at the entry's
// opacity. The view textures keep their handles and OpenGL names.
TEST_F(TransparencyPageTest, TheViewPreviewsTheFocusedEntry) {
    Entries(1) = {{0, 0, 255, 0, 0}};
    S().RenderMode = "texture";
    Face face = Square(-4, -4, 0, 8, 2001);
    face.TextureNames[0] = "redblue.bmp";
    h.Load({MeshOf({face}, 1001)});
    const Vector3 redPoint{-2, 0, 0}, bluePoint{2, 0, 0};
    ClickRow(*C().texturelist, 1);
    h.Grab();
    const uint32_t keyedHandle = S().Textures[1].KeyedViewTexture;
    const uint32_t keyedName = h.View().Texture(keyedHandle)->GLName();
    ASSERT_NE(keyedName, 0u);
    auto red = [&] { return qRed(h.PixelAt(h.Grab(), redPoint)); };
    EXPECT_EQ(red(), 255);

    ClickRow(*C().colours[0], 0);  // opacity 0: the red half is see-through
    EXPECT_NEAR(red(), 0, 2);
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), bluePoint)), ColourText(qRgb(0, 0, 255)));

    ui::HScrollBar& opacity = *C().levelbar;  // dragged to 128
    opacity.setSliderDown(true);
    opacity.setSliderPosition(128);
    opacity.setSliderDown(false);
    EXPECT_EQ(Entries(1)[0].Level, 128);
    EXPECT_NEAR(red(), 128, 2);

    C().removecolor->click();  // the key goes: opaque again
    EXPECT_EQ(red(), 255);
    EXPECT_EQ(S().Textures[1].KeyedViewTexture, keyedHandle);
    EXPECT_EQ(h.View().Texture(keyedHandle)->GLName(), keyedName);
}

// A bitmap that has gone since the texture was chosen: the keyed view
// texture falls back to the placeholder with the key set, keeps its handle,
// and the user is told once.
TEST_F(TransparencyPageTest, AMissingBitmapKeysThePlaceholder) {
    const uint32_t keyed = S().Textures[0].KeyedViewTexture, plain = S().Textures[0].PlainViewTexture;
    std::filesystem::remove(S().ProjectFolder + "/four.bmp");
    ClickRow(*C().colours[0], 1);
    ClickRow(*C().colours[0], 2);
    EXPECT_EQ(S().Textures[0].KeyedViewTexture, keyed);
    EXPECT_EQ(S().Textures[0].PlainViewTexture, plain);
    const ViewTexture* texture = h.View().Texture(keyed);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Pixels().size(), QSize(64, 64));
    EXPECT_TRUE(texture->Image().KeyEnabled());
    EXPECT_EQ(texture->Image().KeyColor(), 210 * 65536 + 100 * 256 + 40);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries(), kABCD);
}

}  // namespace
}  // namespace mirvak
