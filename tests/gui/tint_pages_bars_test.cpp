// The texture window's level and tolerance bars driven as the user drives
// them, on both pages: the focus by Tab and by a click, the keys through the
// widget with the focus, an arrow and the trough held down past the
// toolkit's repeat delay; and one warning for a gesture refused for room
// (fixture: tint_pages_fixture.h).
#include <QImage>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "tint_pages_fixture.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace tint_pages_test;
using guitest::HoldKeyOnFocus;
using guitest::KeyToFocus;
using guitest::ScrollBarPart;

// Longer than the toolkit's delay before a held arrow or trough repeats
// (500 ms), and then some repeats (one each 50 ms).
constexpr int kHeldMs = 750;

// The controls a walk by Tab from the texture list passes, in their order
// on the page, back to the texture list; the priority mover's buttons named
// by the mover and "up" or "down".
std::vector<std::string> TabStops(const TintPageControls& c) {
    std::vector<std::string> names;
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             c.tolerancetext, c.tolerancebar, c.prioritymover->UpButton(), c.prioritymover->DownButton(),
             c.colours[0], c.colours[1], c.colours[2], c.leveltext, c.levelbar, c.removecolor, c.texturelist})
        names.push_back(w->objectName().toStdString());
    names[2] = c.prioritymover->objectName().toStdString() + " up";
    names[3] = c.prioritymover->objectName().toStdString() + " down";
    return names;
}

std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return "";
    if (const auto* mover = qobject_cast<const ui::UpDown*>(focus->parentWidget()))
        return mover->objectName().toStdString() + (focus == mover->UpButton() ? " up" : " down");
    return focus->objectName().toStdString();
}

// B focused (level 9, tolerance 30). The bars take the focus as the other
// controls of the page do: Tab from the texture list walks the tolerance
// box and bar, the priority mover's buttons, the colour lists, the level
// box and bar and "Remove selected", and comes back to the texture list,
// never onto the page behind (which lies at the same place, shown);
// Shift+Tab walks back; a click on a bar's thumb gives it the focus and
// moves nothing; then Left and Right move it as its arrows do.
TEST_P(TintPagesTest, TheBarsTakeTheFocusByTabAndByAClickAndTheKeysMoveThem) {
    const TintPageControls behind = h.window->textureWindow->Page(other().Kind);
    ASSERT_TRUE(behind.texturelist->isVisible());
    for (const bool back : {false, true}) {
        // B focused again: a key let go in the texture list chooses the
        // texture anew, focusing no entry.
        ClickRow(*C().colours[0], 1);
        Focus(C().texturelist);
        std::vector<std::string> walked;
        for (size_t i = 0; i < TabStops(C()).size(); ++i) {
            KeyToFocus(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
            walked.push_back(FocusName());
        }
        std::vector<std::string> stops = TabStops(C());
        if (back) {
            std::reverse(stops.begin(), stops.end());
            std::rotate(stops.begin(), stops.begin() + 1, stops.end());
        }
        EXPECT_EQ(walked, stops);
    }
    EXPECT_EQ(Entries(), kABCD);
    ClickRow(*C().colours[0], 1);

    ui::HScrollBar& tolerance = *C().tolerancebar;
    guitest::ClickAt(&tolerance, ScrollBarPart(tolerance, QStyle::SC_ScrollBarSlider));
    EXPECT_EQ(QApplication::focusWidget(), &tolerance);
    EXPECT_EQ(Entries(), kABCD);
    Reset();
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Right);
    KeyToFocus(Qt::Key_Left);
    EXPECT_EQ(Entries()[1], WithTolerance(kB, 31));
    EXPECT_EQ(Shown(), ShowingEntry(WithTolerance(kB, 31)));
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
}

// A bar with the focus draws it on its thumb, however the focus came (Tab,
// a click), and draws as before once the focus has gone; the bar itself
// stays drawn alike.
TEST_P(TintPagesTest, AFocusedBarShowsItsFocusOnItsThumb) {
    ClickRow(*C().colours[0], 1);
    for (ui::HScrollBar* bar : {C().tolerancebar, C().levelbar}) {
        SCOPED_TRACE(bar->objectName().toStdString());
        const QRect thumb = guitest::ScrollBarPartRect(*bar, QStyle::SC_ScrollBarSlider);
        Focus(C().texturelist);
        const QImage unfocused = bar->grab().toImage();
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
            ASSERT_TRUE(guitest::FocusAndWait(bar, reason));
            const QImage focused = bar->grab().toImage();
            ASSERT_EQ(focused.size(), unfocused.size());
            // Where the two differ lies inside the thumb.
            QRect differ;
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    if (focused.pixel(x, y) != unfocused.pixel(x, y)) differ |= QRect(x, y, 1, 1);
            EXPECT_FALSE(differ.isEmpty()) << "a focused bar draws as an unfocused one";
            EXPECT_TRUE(thumb.contains(differ)) << "thumb " << thumb.x() << "," << thumb.y() << " "
                                                << thumb.width() << "x" << thumb.height() << "; changed "
                                                << differ.x() << "," << differ.y() << " " << differ.width() << "x"
                                                << differ.height();
            Focus(C().texturelist);
            EXPECT_EQ(bar->grab().toImage(), unfocused);
        }
    }
}

struct GestureCase {
    const char* name;
    // Where the gesture starts from, reached with room.
    std::function<void(TintPageControls)> reach;
    // The gesture: begun (where it is refused when there is no room), then
    // finished (after the room is back, when it was refused).
    std::function<void(TintPageControls)> begin;
    std::function<void(TintPageControls)> finish;
    // Whether B is what the gesture makes of it with room.
    std::function<bool(const TintEntry&)> applied;
};
void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.name; }

using TintBarGestures = TintPagesTable<GestureCase>;

// B focused. With no room for what the view would show, a gesture on a bar
// is refused with one warning however long it goes on: the arrow or the
// trough held down repeats no more, a held key's repeats pass over; the
// entries stay as they were and the bars, the boxes and the swatch show the
// model's B. Nothing more comes of the gesture once the room is back, while
// it is still held and when it is let go. With room the same gesture
// changes B as its kind of input does, the keyboard as the mouse.
TEST_P(TintBarGestures, OneGestureRefusedIsOneWarningAndChangesNothingLater) {
    ClickRow(*C().colours[0], 1);
    c().reach(C());
    Reset();
    // The view shows no face of the texture, and a new level or brightness
    // keys no view texture anew: the change is counted, and refused, for the
    // lists an earlier change left to its build.
    h.controller->SceneLeftToNextBuild();
    {
        ScopedAvailableMemory none(0);
        c().begin(C());
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(Shown(), ShowingEntry(kB));
    c().finish(C());
    guitest::RunEventsFor(200);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(Entries(), kABCD);
    EXPECT_EQ(Shown(), ShowingEntry(kB));
    ExpectLists({false, true, false, false}, 1);
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);

    c().begin(C());
    c().finish(C());
    const TintEntry b = Entries()[1];
    EXPECT_TRUE(c().applied(b)) << "level " << int{b.Level} << ", tolerance " << int{b.Tolerance};
    EXPECT_EQ(Shown(), ShowingEntry(b));
    guitest::RunEventsFor(200);
    EXPECT_EQ(Entries()[1], b) << "the bar moved after the gesture";
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
}

// A press on a part of a bar, and its release (after kHeldMs).
auto PressOn(ui::HScrollBar* TintPageControls::*bar, QStyle::SubControl part) {
    return [bar, part](TintPageControls c) {
        guitest::SendMouse(c.*bar, QEvent::MouseButtonPress, ScrollBarPart(*(c.*bar), part));
    };
}
auto HeldAndLetGo(ui::HScrollBar* TintPageControls::*bar, QStyle::SubControl part) {
    return [bar, part](TintPageControls c) {
        guitest::RunEventsFor(kHeldMs);
        guitest::SendMouse(c.*bar, QEvent::MouseButtonRelease, ScrollBarPart(*(c.*bar), part));
    };
}
// Tab from the colour list to the level bar, through the level box.
void TabToTheLevelBar(TintPageControls c) {
    Focus(c.colours[2]);
    KeyToFocus(Qt::Key_Tab);
    KeyToFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), c.levelbar);
}
// Tab from the texture list to the tolerance bar, through the tolerance box.
void TabToTheToleranceBar(TintPageControls c) {
    Focus(c.texturelist);
    KeyToFocus(Qt::Key_Tab);
    KeyToFocus(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), c.tolerancebar);
}
void Nothing(TintPageControls) {}

BOTH_PAGES(
    TintBarGestures,
    GestureCase{"LevelLeftArrowHeld", Nothing, PressOn(&TintPageControls::levelbar, QStyle::SC_ScrollBarSubLine),
                HeldAndLetGo(&TintPageControls::levelbar, QStyle::SC_ScrollBarSubLine),
                [](const TintEntry& b) { return b.Level < kB.Level - 1 && b.Tolerance == kB.Tolerance; }},
    GestureCase{"ToleranceTroughHeld", Nothing,
                PressOn(&TintPageControls::tolerancebar, QStyle::SC_ScrollBarAddPage),
                HeldAndLetGo(&TintPageControls::tolerancebar, QStyle::SC_ScrollBarAddPage),
                [](const TintEntry& b) { return b.Tolerance > kB.Tolerance + 1 && b.Level == kB.Level; }},
    GestureCase{"LevelRightKeyHeld", TabToTheLevelBar,
                [](TintPageControls) { HoldKeyOnFocus(Qt::Key_Right, 2, true, false); },
                [](TintPageControls) { HoldKeyOnFocus(Qt::Key_Right, 2, false, true); },
                [](const TintEntry& b) { return b == WithLevel(kB, kB.Level + 5); }},
    GestureCase{"ToleranceLeftKeyOnce", TabToTheToleranceBar, [](TintPageControls) { KeyToFocus(Qt::Key_Left); },
                Nothing, [](const TintEntry& b) { return b == WithTolerance(kB, kB.Tolerance - 1); }},
    GestureCase{"ToleranceHomeKey", TabToTheToleranceBar, [](TintPageControls) { KeyToFocus(Qt::Key_Home); },
                Nothing, [](const TintEntry& b) { return b == WithTolerance(kB, 0); }},
    GestureCase{"LevelPageUpKey", TabToTheLevelBar, [](TintPageControls) { KeyToFocus(Qt::Key_PageUp); }, Nothing,
                [](const TintEntry& b) { return b == WithLevel(kB, kB.Level - 1); }});

// B focused. A warning told while a gesture on the level bar goes on (its
// Change's own, or the want of memory the last guard tells after a Change
// that met one) ends the gesture, as a refusal does: the arrow held down
// repeats no more, a held key's repeats pass over; B changes no more after
// it, while held or when let go.
TEST_P(TintPagesTest, AWarningToldDuringABarsGestureEndsIt) {
    const struct {
        const char* what;
        std::function<void()> begin, finish;
    } gestures[] = {
        {"the left arrow held",
         [this] {
             guitest::SendMouse(C().levelbar, QEvent::MouseButtonPress,
                                ScrollBarPart(*C().levelbar, QStyle::SC_ScrollBarSubLine));
         },
         [this] {
             guitest::RunEventsFor(kHeldMs);
             guitest::SendMouse(C().levelbar, QEvent::MouseButtonRelease,
                                ScrollBarPart(*C().levelbar, QStyle::SC_ScrollBarSubLine));
         }},
        {"Left held",
         [this] {
             Focus(C().levelbar);
             HoldKeyOnFocus(Qt::Key_Left, 1, true, false);
         },
         [] { HoldKeyOnFocus(Qt::Key_Left, 4, false, true); }},
    };
    const std::function<void()> change = C().levelbar->Change;
    for (const auto& g : gestures) {
        for (const bool wantOfMemory : {false, true}) {
            SCOPED_TRACE(std::string(g.what) + (wantOfMemory ? ", a want of memory" : ", a warning"));
            FocusAfresh(1);
            int runs = 0;
            C().levelbar->Change = SecondRunTells(change, wantOfMemory, runs);
            g.begin();
            g.finish();
            guitest::RunEventsFor(200);
            EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
            EXPECT_EQ(Entries()[1], WithLevel(kB, kB.Level - (wantOfMemory ? 1 : 2)));
            // (After a want of memory the windows are shown again from the
            // model, the page's bars set as code sets them.)
            if (wantOfMemory) continue;
            EXPECT_EQ(runs, 2);
            EXPECT_EQ(C().levelbar->Value(), kB.Level - 2);
        }
    }
}

struct PressCase {
    const char* name;
    // The press (or key) that moves the focus out of the level box.
    std::function<void(TintPageControls)> press;
    // The entries once it acted, from B as the box left it, and the control
    // it gave the focus.
    std::function<std::vector<TintEntry>(const TintEntry& b)> acted;
    std::function<QWidget*(TintPageControls)> taker;
};
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

using TintPressAfterRefusal = TintPagesTable<PressCase>;

// B focused, "12" typed into the level box and not applied. With no room,
// a press on another control (the level bar's arrow, "Remove selected", a
// colour list's row) or Tab refuses the typed value with one warning, and
// that is all: the focus moves on to that control, the box shows B's level
// again, and the press does nothing (the bar neither moves nor repeats,
// nothing is removed, the lists stay on B), nor does anything come of it
// later. On the level bar the Right key is then an action of its own, one
// warning more. With room the same press again acts on B as the model holds
// it; with room from the start the press applies the typed 12 and acts.
TEST_P(TintPressAfterRefusal, OneWarningTheFocusMovesOnAndThePressDoesNothing) {
    const auto typeTwelve = [this] {
        Focus(C().leveltext);
        C().leveltext->selectAll();
        for (const char* typed : {"1", "2"}) guitest::TypeText(C().leveltext, QString::fromLatin1(typed));
        ASSERT_EQ(C().leveltext->Text(), "12");
    };
    const auto expectB = [this] {
        EXPECT_EQ(Entries(), kABCD);
        EXPECT_EQ(Shown(), ShowingEntry(kB));
        ExpectLists({false, true, false, false}, 1);
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    };
    ClickRow(*C().colours[0], 1);
    typeTwelve();
    Reset();
    h.controller->SceneLeftToNextBuild();  // as for the gestures above
    {
        ScopedAvailableMemory none(0);
        c().press(C());
        guitest::RunEventsFor(200);
        EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
        EXPECT_EQ(QApplication::focusWidget(), c().taker(C()));
        expectB();
        if (c().taker(C()) == C().levelbar) {
            KeyToFocus(Qt::Key_Right);
            EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 2u);
            expectB();
        }
    }
    h.dialogs.ClearHistory();
    c().press(C());
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(Entries(), c().acted(kB));

    FocusAfresh(1);
    typeTwelve();
    c().press(C());
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(Entries(), c().acted(WithLevel(kB, 12)));
    EXPECT_EQ(QApplication::focusWidget(), c().taker(C()));
}

std::vector<TintEntry> WithB(const TintEntry& b) { return {kA, b, kC, kD}; }

BOTH_PAGES(TintPressAfterRefusal,
           PressCase{"LevelBarArrow",
                     [](TintPageControls c) {
                         guitest::SystemClickAt(c.levelbar, ScrollBarPart(*c.levelbar, QStyle::SC_ScrollBarSubLine));
                     },
                     [](const TintEntry& b) { return WithB(WithLevel(b, b.Level - 1)); },
                     [](TintPageControls c) -> QWidget* { return c.levelbar; }},
           PressCase{"RemoveSelected", [](TintPageControls c) { guitest::SystemClick(c.removecolor); },
                     [](const TintEntry&) {
                         return std::vector<TintEntry>{kA, kC, kD};
                     },
                     [](TintPageControls c) -> QWidget* { return c.removecolor; }},
           PressCase{"RowC", [](TintPageControls c) { guitest::SystemClickRow(*c.colours[0], 2); }, WithB,
                     [](TintPageControls c) -> QWidget* { return c.colours[0]; }},
           PressCase{"Tab", [](TintPageControls) { KeyToFocus(Qt::Key_Tab); }, WithB,
                     [](TintPageControls c) -> QWidget* { return c.levelbar; }});

}  // namespace
}  // namespace mirvak
