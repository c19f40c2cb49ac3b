// Scroll bar, toolbar, picture box, buttons, combo box, units and the dialog
// interface.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <initializer_list>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "gui_test_util.h"
#include "support/allocation_failure.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"
#include "ui/toolbar.h"
#include "ui/units.h"

namespace mirvak::ui {
namespace {

TEST(HScrollBar, ChangeRunsOnADifferentValueOnly) {
    HScrollBar bar;
    bar.SetMin(0);
    bar.SetMax(255);
    bar.SetValue(10);
    std::vector<int> changes;
    bar.Change = [&] { changes.push_back(bar.Value()); };

    struct Case {
        int value;
        bool accepted;
        bool change;
    };
    const Case cases[] = {
        {20, true, true},     // different value: Change
        {20, true, false},    // same value: nothing
        {256, false, false},  // above Max: refused, not clamped
        {-1, false, false},   // below Min: refused
        {255, true, true},   {0, true, true},
    };
    int expected = 10;
    for (const Case& c : cases) {
        const size_t before = changes.size();
        EXPECT_EQ(bar.SetValue(c.value), c.accepted) << c.value;
        if (c.accepted) expected = c.value;
        EXPECT_EQ(bar.Value(), expected) << c.value;
        EXPECT_EQ(changes.size() - before, c.change ? 1u : 0u) << c.value;
    }
    // A handler sees the new value.
    EXPECT_EQ(changes, (std::vector<int>{20, 255, 0}));
}

TEST(HScrollBar, OneChangePerUserDragAndOnePerArrowClick) {
    HScrollBar bar;
    bar.SetMax(100);
    int changes = 0;
    bar.Change = [&] { ++changes; };
    bar.setSliderDown(true);
    for (int v : {5, 12, 30, 44}) bar.setSliderPosition(v);
    EXPECT_EQ(changes, 0);
    bar.setSliderDown(false);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(bar.Value(), 44);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(bar.Value(), 45);
    // A drag back to where it started changes nothing.
    bar.setSliderDown(true);
    bar.setSliderPosition(60);
    bar.setSliderPosition(45);
    bar.setSliderDown(false);
    EXPECT_EQ(changes, 2);
}

// The keys move the bar as its arrow buttons and the trough do: Left and
// Up towards Min, Right and Down towards Max, a page at a time, Home and
// End to the ends; each move runs Change once.
TEST(HScrollBar, TheKeysMoveItAsItsArrowsDo) {
    QWidget window;
    HScrollBar bar(&window);
    bar.setGeometry(0, 0, 200, 20);
    bar.SetMax(100);
    bar.SetValue(50);
    int changes = 0;
    bar.Change = [&] { ++changes; };
    ASSERT_TRUE(guitest::ShowActive(&window));
    guitest::Focus(&bar);
    const struct {
        int key, value;
    } keys[] = {{Qt::Key_Left, 49}, {Qt::Key_Up, 48},      {Qt::Key_Right, 49}, {Qt::Key_Down, 50},
                {Qt::Key_PageUp, 49}, {Qt::Key_PageDown, 50}, {Qt::Key_Home, 0},   {Qt::Key_End, 100}};
    int expectedChanges = 0;
    for (const auto& k : keys) {
        guitest::KeyToFocus(k.key);
        EXPECT_EQ(bar.Value(), k.value) << k.key;
        EXPECT_EQ(changes, ++expectedChanges) << k.key;
    }
    bar.SetValue(50);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);  // the left arrow button
    EXPECT_EQ(bar.Value(), 49);
}

// A Change that refuses the user's move takes it back: the bar stands where
// it stood, Change does not run again, and the next move starts from there.
// Outside such a Change nothing is taken back.
TEST(HScrollBar, AChangeTakesTheUsersMoveBack) {
    HScrollBar bar;
    bar.SetMax(100);
    bar.SetValue(40);
    int changes = 0;
    bar.Change = [&] {
        ++changes;
        bar.TakeBackUserMove();
    };
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_EQ(bar.value(), 40);
    EXPECT_EQ(changes, 1);
    bar.setSliderDown(true);
    bar.setSliderPosition(70);
    bar.setSliderDown(false);
    EXPECT_EQ(bar.Value(), 40);
    EXPECT_EQ(changes, 2);
    // Code's own setting is no user's move.
    bar.SetValue(60);
    EXPECT_EQ(bar.Value(), 60);
    bar.Change = nullptr;
    bar.TakeBackUserMove();
    EXPECT_EQ(bar.Value(), 60);
    bar.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar.TakeBackUserMove();
    EXPECT_EQ(bar.Value(), 61);
}

// A window with a text box, a bar, a button, the Visible box and the
// options FG off and FG on, in that tab order, one under another.
struct ControlsWindow {
    QWidget window;
    TextBox box{&window};
    HScrollBar bar{&window};
    CommandButton button{&window, "OK"};
    CheckBox check{&window, "Visible"};
    OptionButton off{&window, "FG off"};
    OptionButton on{&window, "FG on"};
    ControlsWindow() {
        window.resize(300, 220);
        int top = 10;
        for (QWidget* control : std::initializer_list<QWidget*>{&box, &bar, &button, &check, &off, &on}) {
            control->setGeometry(10, top, 120, 24);
            top += 30;
        }
        bar.SetMax(100);
        bar.SetValue(50);
    }
};

// The bar takes the focus as the other controls do: by Tab and Shift+Tab,
// and by a click, which gives it the focus before the click moves it.
TEST(HScrollBar, ItTakesTheFocusByTabAndByAClick) {
    ControlsWindow w;
    ASSERT_TRUE(guitest::ShowActive(&w.window));
    guitest::Focus(&w.box);
    guitest::KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &w.bar);
    guitest::KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &w.button);
    guitest::KeyToFocus(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &w.bar);

    guitest::Focus(&w.box);
    bool focusedFirst = false;
    w.bar.Change = [&] { focusedFirst = w.bar.hasFocus(); };
    guitest::ClickAt(&w.bar, guitest::ScrollBarPart(w.bar, QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(QApplication::focusWidget(), &w.bar);
    EXPECT_EQ(w.bar.Value(), 51);
    EXPECT_TRUE(focusedFirst);
}

// A Change that takes the user's move back ends the gesture that made it:
// an arrow or the trough held down repeats no more, also when the user lets
// Change run again before letting go (a message the handler opens takes
// the release on screen), and a held key's auto-repeats pass over until the
// key is let go; the next press moves the bar again.
TEST(HScrollBar, AMoveTakenBackEndsItsGesture) {
    ControlsWindow w;
    bool refuse = true;
    int changes = 0;
    w.bar.Change = [&] {
        ++changes;
        if (refuse) w.bar.TakeBackUserMove();
    };
    ASSERT_TRUE(guitest::ShowActive(&w.window));
    for (const QStyle::SubControl part : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddPage}) {
        SCOPED_TRACE(part);
        refuse = true;
        changes = 0;
        const QPoint at = guitest::ScrollBarPart(w.bar, part);
        guitest::SendMouse(&w.bar, QEvent::MouseButtonPress, at);
        guitest::RunEventsFor(300);
        refuse = false;
        guitest::RunEventsFor(600);  // past the repeat delay
        guitest::SendMouse(&w.bar, QEvent::MouseButtonRelease, at);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(w.bar.Value(), 50);
    }
    // Unrefused, the arrow held repeats.
    const QPoint arrow = guitest::ScrollBarPart(w.bar, QStyle::SC_ScrollBarAddLine);
    guitest::SendMouse(&w.bar, QEvent::MouseButtonPress, arrow);
    guitest::RunEventsFor(800);
    guitest::SendMouse(&w.bar, QEvent::MouseButtonRelease, arrow);
    EXPECT_GT(w.bar.Value(), 51);

    w.bar.SetValue(50);
    ASSERT_EQ(QApplication::focusWidget(), &w.bar);
    refuse = true;
    changes = 0;
    guitest::HoldKeyOnFocus(Qt::Key_Right, 3, true, false);
    refuse = false;
    guitest::HoldKeyOnFocus(Qt::Key_Right, 3, false, true);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.bar.Value(), 50);
    guitest::HoldKeyOnFocus(Qt::Key_Right, 2, true, true);
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(w.bar.Value(), 53);
}

// A press refused with a warning whose message took its release, as a
// message box does on screen: the wheel turned over the bar after it is a
// move of its own, and runs Change (the gesture before ended nothing of it).
TEST(HScrollBar, TheWheelAfterAGestureWhoseReleaseAMessageTookMovesIt) {
    ScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    ControlsWindow w;
    bool refuse = true;
    int changes = 0;
    w.bar.Change = [&] {
        ++changes;
        if (!refuse) return;
        Warn("refused", "bar");
        w.bar.TakeBackUserMove();
    };
    ASSERT_TRUE(guitest::ShowActive(&w.window));
    guitest::SendMouse(&w.bar, QEvent::MouseButtonPress, guitest::ScrollBarPart(w.bar, QStyle::SC_ScrollBarAddLine));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(w.bar.Value(), 50);
    refuse = false;
    const QPointF at(w.bar.width() / 2.0, w.bar.height() / 2.0);
    QWheelEvent wheel(at, w.bar.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w.bar, &wheel);
    EXPECT_EQ(changes, 2) << "the wheel's move ran no Change";
    EXPECT_NE(w.bar.Value(), 50);
    SetDialogs(nullptr);
}

// A want of memory inside the toolkit's handling of an event (here one of
// its signals, raised half way, lets it out) leaves each control answering
// the user after it: Space on a check box whose mouse release ran out
// clicks it; an option chosen by the user after code setting it ran out
// raises Click; a bar whose Change ran out takes back no later move of
// code's; a text box whose Validate ran out validates at the next focus
// move. (The application's last guard tells the want of memory.)
TEST(Controls, AWantOfMemoryInsideAnEventLeavesTheControlAnsweringTheUser) {
    ScriptedDialogs dialogs;
    SetDialogs(&dialogs);
    ControlsWindow w;
    CheckBox& check = w.check;
    OptionButton& off = w.off;
    OptionButton& on = w.on;
    HScrollBar& bar = w.bar;
    TextBox& a = w.box;
    ASSERT_TRUE(guitest::ShowActive(&w.window));
    bool runOut = true;
    const auto failOnce = [&runOut] {
        if (std::exchange(runOut, false)) throw std::bad_alloc();
    };

    int checkRuns = 0;
    OnMouseUpOrKey(check, [&] { ++checkRuns; });
    const QMetaObject::Connection released = QObject::connect(&check, &QAbstractButton::released, failOnce);
    guitest::Click(&check);
    QObject::disconnect(released);
    EXPECT_FALSE(runOut);
    guitest::Focus(&check);
    guitest::Key(&check, Qt::Key_Space);
    EXPECT_EQ(checkRuns, 1) << "Space ran nothing";

    runOut = true;
    const QMetaObject::Connection toggled = QObject::connect(&on, &QAbstractButton::toggled, failOnce);
    EXPECT_THROW(on.SetValue(true), std::bad_alloc);
    QObject::disconnect(toggled);
    off.SetValue(true);
    int onClicks = 0;
    on.Click = [&] { ++onClicks; };
    on.click();
    EXPECT_EQ(onClicks, 1) << "the user's choice raised no Click";

    runOut = true;
    bar.Change = failOnce;
    EXPECT_THROW(bar.triggerAction(QAbstractSlider::SliderSingleStepAdd), std::bad_alloc);
    bar.Change = nullptr;
    bar.SetValue(20);
    bar.TakeBackUserMove();
    EXPECT_EQ(bar.Value(), 20);

    runOut = true;
    int validates = 0;
    a.Validate = [&] {
        ++validates;
        failOnce();
        return true;
    };
    guitest::Focus(&a);
    guitest::KeyToFocus(Qt::Key_Tab);
    guitest::Focus(&a);
    guitest::KeyToFocus(Qt::Key_Tab);
    EXPECT_EQ(validates, 2);
    EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 2u);
    SetDialogs(nullptr);
}

class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        bar.AddButton("", "", Toolbar::ButtonStyle::Placeholder);                     // 1
        bar.AddButton("high", "High", Toolbar::ButtonStyle::ButtonGroup);             // 2
        bar.AddButton("low", "Low", Toolbar::ButtonStyle::ButtonGroup);               // 3
        bar.AddButton("", "", Toolbar::ButtonStyle::Separator);                       // 4
        bar.AddButton("mesh", "Mesh", Toolbar::ButtonStyle::ButtonGroup, {}, "geo");  // 5
        bar.AddButton("face", "Face", Toolbar::ButtonStyle::ButtonGroup, {}, "geo");  // 6
        bar.AddButton("norm", "Normals", Toolbar::ButtonStyle::Check);                // 7
        bar.AddButton("go", "Go");                                                    // 8
        bar.ButtonClick = [this](int i) {
            std::string state;
            for (int k = 1; k <= bar.ButtonCount(); ++k) state += bar.Value(k) ? '1' : '0';
            clicks.push_back(std::to_string(i) + ":" + state);
        };
    }
    Toolbar bar;
    std::vector<std::string> clicks;
};

TEST_F(ToolbarTest, PressDoesWhatAClickDoes) {
    EXPECT_EQ(bar.IndexOf("face"), 6);
    EXPECT_EQ(bar.IndexOf("none"), 0);
    EXPECT_EQ(bar.Tag(5), "geo");
    bar.SetValue("high", true);
    bar.SetValue(5, true);
    EXPECT_TRUE(clicks.empty());  // SetValue runs no handler

    bar.Press("low");  // clears "high" only: groups end at the separator
    bar.Press(6);      // clears "mesh"
    bar.Press(6);      // a pressed group button stays pressed
    bar.Press("norm");
    bar.Press("norm");
    bar.Press("go");
    // The handler sees the values already set.
    EXPECT_EQ(clicks, (std::vector<std::string>{"3:00101000", "6:00100100", "6:00100100", "7:00100110", "7:00100100",
                                                "8:00100100"}));
    // A user click goes the same way.
    clicks.clear();
    bar.ButtonWidget(2)->click();
    EXPECT_EQ(clicks, std::vector<std::string>{"2:01000100"});
    EXPECT_TRUE(bar.ButtonWidget(2)->isChecked());
    EXPECT_FALSE(bar.ButtonWidget(3)->isChecked());
}

TEST_F(ToolbarTest, VisibilityEnabledAndPlaceholderWidth) {
    bar.SetButtonVisible(6, false);
    bar.SetButtonEnabled(5, false);
    EXPECT_FALSE(bar.ButtonVisible(6));
    EXPECT_TRUE(bar.ButtonVisible(5));
    EXPECT_FALSE(bar.ButtonEnabled(5));
    // A hidden button keeps its enabled state, and shows it again.
    EXPECT_TRUE(bar.ButtonEnabled(6));
    bar.SetButtonEnabled(6, false);
    EXPECT_FALSE(bar.ButtonEnabled(6));
    bar.SetButtonEnabled(6, true);
    bar.SetButtonVisible(6, true);
    EXPECT_TRUE(bar.ButtonEnabled(6));
    bar.SetButtonWidthTwips(1, 1500);
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(bar.ButtonWidthTwips(1), 1500);
    EXPECT_GT(bar.ButtonWidthTwips(), 0);
}

TEST(PictureBox, PointIsVbColourAndMinusOneOutside) {
    PictureBox box;
    box.resize(20, 10);
    box.SetBackColor(RGB(128, 128, 128));
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    picture.setPixel(1, 1, qRgb(10, 20, 30));
    box.SetPicture(picture);

    struct Case {
        int x, y, colour;
    };
    const Case cases[] = {
        {1, 1, 10 + 20 * 256 + 30 * 65536},  // red in the low byte
        {0, 0, RGB(1, 2, 3)},
        {10, 5, RGB(128, 128, 128)},  // beyond the picture: the background
        {-1, 0, -1},
        {0, -1, -1},
        {20, 0, -1},  // outside the drawing area
        {0, 10, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(box.Point(c.x, c.y), c.colour) << c.x << "," << c.y;

    box.PSet(2, 2, RGB(255, 0, 255));
    EXPECT_EQ(box.Point(2, 2), 0xFF00FF);
    box.PSet(25, 2, RGB(255, 0, 255));  // outside: nothing
    box.Cls();
    EXPECT_EQ(box.Point(2, 2), RGB(1, 2, 3));
    EXPECT_EQ(box.ScaleWidth(), 20);

    box.SetBorder(true);
    EXPECT_LT(box.ScaleWidth(), 20);
    EXPECT_EQ(box.Point(1, 1), 10 + 20 * 256 + 30 * 65536);  // picture stays at the drawing origin
}

TEST(Buttons, CodeChangesRunNoClickUserChoicesDo) {
    QWidget container;
    CheckBox check(&container, "Visible");
    OptionButton red(&container, "Red");
    OptionButton blue(&container, "Blue");
    ComboBox combo(&container);
    int checkClicks = 0, redClicks = 0, blueClicks = 0, comboClicks = 0;
    check.Click = [&] { ++checkClicks; };
    red.Click = [&] { ++redClicks; };
    blue.Click = [&] { ++blueClicks; };
    combo.Click = [&] { ++comboClicks; };

    check.SetValue(1);
    EXPECT_EQ(check.Value(), 1);
    red.SetValue(true);
    blue.SetValue(true);
    EXPECT_FALSE(red.Value());
    combo.AddItem("0-None");
    combo.AddItem("1-Laser");
    combo.SetItemData(1, 7);
    EXPECT_EQ(combo.ListIndex(), -1);
    combo.SetListIndex(1);
    EXPECT_EQ(combo.Text(), "1-Laser");
    EXPECT_EQ(combo.ItemData(1), 7);
    EXPECT_EQ(checkClicks + redClicks + blueClicks + comboClicks, 0);

    check.click();  // the user
    EXPECT_EQ(check.Value(), 0);
    EXPECT_EQ(checkClicks, 1);
    red.click();
    EXPECT_TRUE(red.Value());
    EXPECT_FALSE(blue.Value());
    EXPECT_EQ(redClicks, 1);
    red.click();  // already chosen: no Click
    EXPECT_EQ(redClicks, 1);
    emit combo.activated(0);
    EXPECT_EQ(comboClicks, 1);
}

// ListPick comes only for a row picked from the opened list, after Click;
// the keys on the closed box move its row with Click alone, and a list
// closed with Escape picks nothing.
TEST(ComboBoxListPick, OnlyForARowPickedFromTheOpenedList) {
    QWidget window;
    window.resize(200, 100);
    ComboBox combo(&window);
    combo.setGeometry(10, 10, 150, 24);
    for (const char* row : {"0-None", "1-Laser", "2-Ion", "3-Torpedo"}) combo.AddItem(row);
    combo.SetListIndex(0);
    std::vector<std::string> events;
    combo.Click = [&] { events.push_back("Click " + combo.Text()); };
    combo.ListPick = [&] { events.push_back("ListPick " + combo.Text()); };
    ASSERT_TRUE(guitest::ShowActive(&window));
    guitest::Focus(&combo);

    guitest::Key(&combo, Qt::Key_Down);
    EXPECT_EQ(events, (std::vector<std::string>{"Click 1-Laser"}));
    ASSERT_TRUE(guitest::PickFromList(combo, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"Click 1-Laser", "Click 3-Torpedo", "ListPick 3-Torpedo"}));

    events.clear();
    combo.showPopup();
    QAbstractItemView& list = *combo.view();
    ASSERT_TRUE(guitest::WaitFor([&] { return list.isVisible(); }));
    guitest::Key(&list, Qt::Key_Escape);
    ASSERT_TRUE(guitest::WaitFor([&] { return !list.isVisible(); }));
    guitest::RunEventsFor(20);
    guitest::Key(&combo, Qt::Key_PageUp);
    EXPECT_EQ(events, (std::vector<std::string>{"Click 2-Ion"}));
}

// The user's click on the chosen option leaves it chosen, also when a frame
// on the same parent holds options of its own with one chosen; each group
// keeps its own choice.
TEST(Buttons, AClickOnTheChosenOptionLeavesItChosen) {
    QWidget container;
    OptionButton off(&container, "FG off");
    OptionButton on(&container, "FG on");
    Frame slotFrame(&container);
    OptionButton red(&slotFrame, "Red");
    OptionButton blue(&slotFrame, "Blue");
    off.SetValue(true);
    red.SetValue(true);
    int onClicks = 0;
    on.Click = [&] { ++onClicks; };
    for (int click = 0; click < 2; ++click) {
        on.click();
        EXPECT_TRUE(on.Value()) << click;
        EXPECT_FALSE(off.Value()) << click;
        EXPECT_TRUE(red.Value()) << click;
        EXPECT_FALSE(blue.Value()) << click;
    }
    EXPECT_EQ(onClicks, 1);
    blue.click();
    blue.click();
    EXPECT_TRUE(blue.Value());
    EXPECT_FALSE(red.Value());
    EXPECT_TRUE(on.Value());
}

// A handler bound by OnMouseUpOrKey runs once a click, whether the mouse
// (any button) or the keyboard (Space, an arrow key choosing the next
// option) clicks: after the button changed, never for code setting it.
TEST(Buttons, TheKeyboardsClickRunsWhatTheMousesDoes) {
    ControlsWindow w;
    QWidget& window = w.window;
    CheckBox& check = w.check;
    OptionButton& off = w.off;
    OptionButton& on = w.on;
    off.SetValue(true);
    std::vector<std::string> runs;
    OnMouseUpOrKey(check, [&] { runs.push_back("check " + std::to_string(check.Value())); });
    OnMouseUpOrKey(off, [&] { runs.push_back(std::string("off ") + (off.Value() ? "chosen" : "not chosen")); });
    OnMouseUpOrKey(on, [&] { runs.push_back(std::string("on ") + (on.Value() ? "chosen" : "not chosen")); });
    ASSERT_TRUE(guitest::ShowActive(&window));

    check.SetValue(1);
    on.SetValue(true);
    off.SetValue(true);
    EXPECT_TRUE(runs.empty());

    guitest::Focus(&check);
    guitest::Key(&check, Qt::Key_Space);
    guitest::Click(&check);
    guitest::Click(&check, Qt::RightButton);
    guitest::Focus(&off);
    guitest::Key(&off, Qt::Key_Down);
    guitest::Key(&on, Qt::Key_Space);
    guitest::ClickAt(&off, QPointF(8, 10));  // on its indicator
    EXPECT_EQ(runs, (std::vector<std::string>{"check 0", "check 1", "check 1", "on chosen", "on chosen",
                                              "off chosen"}));
}

// The direction boxes reset on a mouse release: MouseUp with the VB button,
// Shift mask and position in twips, after the box has handled the release.
TEST(TextBoxMouse, MouseUpAfterTheBoxHandledTheRelease) {
    TextBox box;
    box.resize(100, 24);
    box.SetText("30");
    std::vector<std::string> ups;
    box.MouseUp = [&](int button, int shift, float x, float y) {
        ups.push_back(std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(static_cast<int>(x)) +
                      " " + std::to_string(static_cast<int>(y)));
    };
    const QPointF at(4, 6);
    guitest::SendMouse(&box, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_TRUE(ups.empty());
    guitest::SendMouse(&box, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::ShiftModifier);
    EXPECT_EQ(ups, (std::vector<std::string>{"2 1 60 90"}));
    EXPECT_EQ(box.Text(), "30");
}

TEST(Units, TwipsAndColours) {
    struct Case {
        int twips, pixels;
    };
    for (const Case& c : {Case{0, 0}, Case{15, 1}, Case{7, 0}, Case{8, 1}, Case{6915, 461}, Case{-15, -1}})
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(PixelsToTwips(461), 6915);
    EXPECT_EQ(RGB(255, 0, 0), 255);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(ToVbColour(QColor(1, 2, 3)), 0x030201);
    EXPECT_EQ(FromVbColour(0x030201), QColor(1, 2, 3));
    EXPECT_EQ(VbKeyCode(Qt::Key_PageUp), 33);
    EXPECT_EQ(VbKeyCode(Qt::Key_Return), 13);
    EXPECT_EQ(VbKeyCode(Qt::Key_Down), 40);
    EXPECT_EQ(VbKeyCode(Qt::Key_A), 65);
    EXPECT_EQ(VbShift(Qt::ShiftModifier | Qt::AltModifier), 5);
    QWidget w;
    SetBackColor(&w, RGB(255, 255, 192));
    EXPECT_EQ(BackColor(&w), RGB(255, 255, 192));
}

TEST(Dialogs, ScriptedAnswersAndRecordsEveryPrompt) {
    ScriptedDialogs scripted;
    SetDialogs(&scripted);
    scripted.QueueMsgBox(vbNo);
    scripted.QueueInputBox(std::string("hull"));
    scripted.QueueInputBox(std::nullopt);
    scripted.QueueOpenFile(FileChoice{"/p/ship.kvz", "ship.kvz"});
    scripted.QueueColor(RGB(1, 2, 3));

    Dialogs& d = CurrentDialogs();
    EXPECT_EQ(d.MsgBox("Changes to model were not saved.  Quit?", vbYesNo, "Changes not saved"), vbNo);
    EXPECT_EQ(d.MsgBox("Done.", vbOKOnly | vbInformation), vbOK);  // unqueued: the first button
    EXPECT_EQ(d.MsgBox("Again?", vbYesNoCancel), vbYes);
    EXPECT_EQ(d.InputBox("Name:", "Rename", "old"), std::optional<std::string>("hull"));
    EXPECT_EQ(d.InputBox("Name:", "Rename", "old"), std::nullopt);
    FileDialogOptions open{"open .KVZ file", "KVZ file (*.kvz)|*.kvz", "*.kvz", "", ""};
    const auto chosen = d.OpenFile(open);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->FileTitle, "ship.kvz");
    EXPECT_EQ(d.OpenFile(open), std::nullopt);
    EXPECT_EQ(d.ChooseColor(), std::optional<int>(RGB(1, 2, 3)));
    d.ShowHelp("/start/mirvak.hlp");
    d.Beep();

    EXPECT_TRUE(scripted.AllAnswersUsed());
    EXPECT_EQ(scripted.MsgBoxPrompts(),
              (std::vector<std::string>{"Changes to model were not saved.  Quit?", "Done.", "Again?"}));
    const auto& h = scripted.History();
    ASSERT_EQ(h.size(), 10u);
    EXPECT_EQ(h[0].Title, "Changes not saved");
    EXPECT_EQ(h[0].Buttons, vbYesNo);
    EXPECT_EQ(h[3].Kind, "InputBox");
    EXPECT_EQ(h[3].Default, "old");
    EXPECT_EQ(h[5].Kind, "OpenFile");
    EXPECT_EQ(h[5].File.Filter, "KVZ file (*.kvz)|*.kvz");
    EXPECT_EQ(h[8].Kind, "ShowHelp");
    EXPECT_EQ(h[8].Prompt, "/start/mirvak.hlp");
    EXPECT_EQ(scripted.BeepCount(), 1);

    SetDialogs(nullptr);
    EXPECT_NE(&CurrentDialogs(), static_cast<Dialogs*>(&scripted));
}

// Words that must reach the user however little memory is left: each run
// with an allocation failing tells one box at most, the words composed or,
// when they ran out, the plain ones under the same title; only a heap that
// stays full leaves no box (the plain words go to the standard error).
// Every run counts a warning told.
TEST(Dialogs, AWarningWhateverMemoryFallsBackToItsPlainWords) {
    const std::string composed = "The option was not changed: " + std::string(60, 'x') + ".";
    const auto compose = [&composed] { return composed; };
    constexpr const char* kPlain = "Not changed.";
    for (const bool heapStaysFull : {false, true}) {
        SCOPED_TRACE(heapStaysFull ? "the heap stays full" : "one allocation fails");
        bool plainShown = false;
        bool noBox = false;
        for (size_t k = 0;; ++k) {
            ASSERT_LT(k, 100u);
            SCOPED_TRACE("allocation " + std::to_string(k));
            ScriptedDialogs scripted;
            SetDialogs(&scripted);
            const uint64_t told = WarningsTold();
            bool met = false;
            {
                const testalloc::ScopedFailure failure(k, heapStaysFull);
                Warn(compose, kPlain, "Options");
                met = testalloc::FailureMet();
            }
            SetDialogs(nullptr);
            EXPECT_GT(WarningsTold(), told);
            const std::vector<ScriptedDialogs::Shown>& shown = scripted.History();
            ASSERT_LE(shown.size(), 1u);
            if (!met) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].Prompt, composed);
                break;
            }
            if (shown.empty()) {
                noBox = true;
                continue;
            }
            EXPECT_EQ(shown[0].Title, "Options");
            EXPECT_EQ(shown[0].Buttons, vbOKOnly + vbExclamation);
            if (shown[0].Prompt == kPlain)
                plainShown = true;
            else
                EXPECT_EQ(shown[0].Prompt, composed);
        }
        EXPECT_EQ(noBox, heapStaysFull);
        if (!heapStaysFull) EXPECT_TRUE(plainShown);
    }
}

TEST(Dialogs, VbFilterBecomesQtFilter) {
    struct Case {
        const char* vb;
        const char* qt;
    };
    const Case cases[] = {
        {"KVZ file (*.kvz)|*.kvz", "KVZ file (*.kvz)"},
        {"OPT|*.opt", "OPT (*.opt)"},
        {"Bitmaps (*.bmp)|*.bmp|All|*.*", "Bitmaps (*.bmp);;All (*.*)"},
        {"Models|*.obj;*.dxf", "Models (*.obj *.dxf)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QtFilterFromVb(c.vb), c.qt) << c.vb;
}

}  // namespace
}  // namespace mirvak::ui
