// The texture window's colour-entry pages, both of them: the bars and the
// boxes writing the focused entry, the priority mover and "Remove selected"
// (fixture: tint_pages_fixture.h).
#include <QStyle>

#include "tint_pages_fixture.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace tint_pages_test;

// ---------------------------------------------------------------- bars and boxes

TEST_P(TintPagesTest, MovingABarWritesTheFocusedEntry) {
    SelectRows({1, 2});  // C focused, B and C selected
    Reset();
    C().levelbar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(Entries()[2].Level, kC.Level - 1);
    EXPECT_EQ(C().leveltext->Text(), FormatValue(kC.Level - 1));
    EXPECT_EQ(C().leveldisplay->BackColor(), page.LevelSwatch(kC.Level - 1));
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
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
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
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
    EXPECT_EQ(S().ModelChanged, applies ? kUnsavedChanges : kNoUnsavedChanges);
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
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
}

// ---------------------------------------------------------------- refused for room

struct RefusedCase {
    const char* name;
    // The user's change, driven by real keys and clicks, with B focused.
    std::function<void(TintPageControls)> change;
    TintEntry applied;  // what B becomes when the change runs
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

using TintRefused = TintPagesTable<RefusedCase>;

// B focused (level 9, tolerance 30). With no room for what the view would
// show, a change by a bar's arrow key, a box's text or a click on another
// row is refused with one warning: the entries stay as they were, and the
// bars, the boxes, the swatch and the lists show the model's B, as they do
// once the same change is made with room; made then, it changes B from
// what the model holds. (The view shows no face of the texture, and a new
// level or brightness keys no view texture anew: the change is counted, and
// refused, for the lists an earlier change left to its build.)
TEST_P(TintRefused, BarsAndBoxesShowTheModelAfterARefusal) {
    ClickRow(*C().colours[0], 1);
    ASSERT_EQ(Shown(), ShowingEntry(kB));
    h.controller->SceneLeftToNextBuild();
    {
        ScopedAvailableMemory none(0);
        c().change(C());
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(Shown(), ShowingEntry(kB));
    ExpectLists({false, true, false, false}, 1);

    c().change(C());
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries()[1], c().applied);
    if (c().applied == kB) {
        ExpectLists({false, false, true, false}, 2);  // the click on C
        EXPECT_EQ(Shown(), ShowingEntry(kC));
    } else {
        EXPECT_EQ(Shown(), ShowingEntry(c().applied));
    }
}

// A click on a bar's thumb, which gives it the focus and moves nothing.
void ClickThumb(ui::HScrollBar& bar) {
    guitest::ClickAt(&bar, guitest::ScrollBarPart(bar, QStyle::SC_ScrollBarSlider));
    ASSERT_TRUE(bar.hasFocus());
}

BOTH_PAGES(TintRefused,
           RefusedCase{"LevelBarLeftArrow",
                       [](TintPageControls c) {
                           ClickThumb(*c.levelbar);
                           guitest::KeyToFocus(Qt::Key_Left);
                       },
                       WithLevel(kB, 8)},
           RefusedCase{"ToleranceBarRightArrow",
                       [](TintPageControls c) {
                           ClickThumb(*c.tolerancebar);
                           guitest::KeyToFocus(Qt::Key_Right);
                       },
                       WithTolerance(kB, 31)},
           RefusedCase{"LevelBoxByEnter",
                       [](TintPageControls c) {
                           Focus(c.leveltext);
                           c.leveltext->SetText("12");
                           Key(c.leveltext, Qt::Key_Return);
                       },
                       WithLevel(kB, 12)},
           RefusedCase{"ToleranceBoxByLeaving",
                       [](TintPageControls c) {
                           Focus(c.tolerancetext);
                           c.tolerancetext->SetText("40");
                           // Refused or not, the focus moves on.
                           Focus(c.colours[2]);
                       },
                       WithTolerance(kB, 40)},
           RefusedCase{"ClickOnRowC", [](TintPageControls c) { ClickRow(*c.colours[0], 2); }, kB});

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
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);  // so a quit asks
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
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

// The priority mover's Up held down (past the toolkit's repeat delay), by
// the mouse or by Space with the focus on it (Tab reaches it), moves the
// focused entry up once a repeat, needing no room (it compiles no list): at
// no room D goes from the last row to the first, telling nothing. A warning
// told while it is held (the handler's own, or the want of memory the last
// guard tells after a run that met one) ends the press: nothing moves after
// it, while the button is still held or when it is let go; the next press
// moves again.
TEST_P(TintPagesTest, ThePriorityMoverHeldDownStopsAtAWarning) {
    QToolButton* up = C().prioritymover->UpButton();
    const QPointF middle(up->width() / 2.0, up->height() / 2.0);
    for (const bool bySpace : {false, true}) {
        SCOPED_TRACE(bySpace ? "Space" : "the mouse");
        const auto hold = [&] {
            if (bySpace) {
                guitest::Focus(up);
                guitest::SendKey(up, Qt::Key_Space);
                guitest::RunEventsFor(750);
                guitest::SendKey(up, Qt::Key_Space, Qt::NoModifier, false, QEvent::KeyRelease);
            } else {
                guitest::SendMouse(up, QEvent::MouseButtonPress, middle);
                guitest::RunEventsFor(750);
                guitest::SendMouse(up, QEvent::MouseButtonRelease, middle);
            }
            guitest::RunEventsFor(200);
        };
        FocusAfresh(3);
        {
            ScopedAvailableMemory none(0);
            hold();
        }
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
        EXPECT_EQ(Entries(), (std::vector<TintEntry>{kD, kA, kB, kC}));

        const std::function<void()> move = C().prioritymover->UpClick;
        for (const bool wantOfMemory : {false, true}) {
            SCOPED_TRACE(wantOfMemory ? "a want of memory" : "a warning");
            FocusAfresh(3);
            int runs = 0;
            C().prioritymover->UpClick = SecondRunTells(move, wantOfMemory, runs);
            hold();
            EXPECT_EQ(runs, 2);
            EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
            const std::vector<TintEntry> moved =
                wantOfMemory ? std::vector<TintEntry>{kA, kB, kD, kC} : std::vector<TintEntry>{kA, kD, kB, kC};
            EXPECT_EQ(Entries(), moved);
            // D focused again (the windows shown again after a want of memory
            // focus no entry), and clicked up once more.
            const int d = wantOfMemory ? 2 : 1;
            ClickRow(*C().colours[0], d);
            guitest::Click(up);
            EXPECT_EQ(runs, 3);
            EXPECT_EQ(Entries()[static_cast<size_t>(d - 1)], kD) << "the next press moved nothing";
        }
        C().prioritymover->UpClick = move;
    }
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
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});
    EXPECT_EQ(other().Entries(S().Textures[0]), std::vector<TintEntry>{kOther});

    // The mover finds no focused entry; another removal nothing selected.
    Reset();
    C().prioritymover->DownButton()->click();
    C().prioritymover->UpButton()->click();
    EXPECT_EQ(Entries(), c().after);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    C().removecolor->click();
    EXPECT_EQ(Recorded(), Calls{"CreateCall"});  // only the scene
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

BOTH_PAGES(TintRemove, RemoveCase{"First", {0}, {kB, kC, kD}}, RemoveCase{"Middle", {1}, {kA, kC, kD}},
           RemoveCase{"Last", {3}, {kA, kB, kC}}, RemoveCase{"AAndC", {2, 0}, {kB, kD}},
           RemoveCase{"All", {0, 1, 2, 3}, {}});

}  // namespace
}  // namespace mirvak
