// Text boxes, combo boxes and forms: Validate on a focus move inside one form
// (before the receiver's GotFocus, never re-entered, not on a switch to
// another window, not when a combo box opens its list; one that refuses
// lets the focus move on, and the press that moved it does nothing),
// KeyDown before the edit, and the forms' key preview with auto-repeat.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui_test_util.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "ui/units.h"

namespace mirvak::ui {
namespace {

using guitest::SendKey;
using guitest::WaitFor;

// One form with two text boxes A and B, a list box and a combo box C; every
// focus event is logged.
struct FocusForm {
    Form form;
    TextBox* a = new TextBox(&form);
    TextBox* b = new TextBox(&form);
    ListBox* list = new ListBox(&form);
    ComboBox* combo = new ComboBox(&form);
    std::vector<std::string> log;

    FocusForm() {
        form.resize(300, 200);
        a->setGeometry(10, 10, 100, 24);
        b->setGeometry(10, 40, 100, 24);
        list->setGeometry(10, 70, 100, 100);
        combo->setGeometry(150, 40, 100, 24);
        for (const char* row : {"0-None", "1-Laser", "2-Ion"}) combo->AddItem(row);
        Wire(a, "A");
        Wire(b, "B");
        combo->GotFocus = [this] { log.push_back("C.GotFocus"); };
        combo->Validate = [this] {
            log.push_back("C.Validate");
            return true;
        };
    }
    void Wire(TextBox* box, const std::string& name) {
        box->GotFocus = [this, name] { log.push_back(name + ".GotFocus"); };
        box->LostFocus = [this, name] { log.push_back(name + ".LostFocus"); };
        box->Validate = [this, name] {
            log.push_back(name + ".Validate");
            return true;
        };
    }
    void Start() {
        form.Show();
        guitest::ShowActive(&form);
        a->setFocus(Qt::OtherFocusReason);
        WaitFor([&] { return a->hasFocus(); });
        log.clear();
    }
};

TEST(TextBoxFocus, TabValidatesBeforeTheReceiverGetsFocus) {
    FocusForm f;
    f.Start();
    ASSERT_TRUE(f.a->hasFocus());
    SendKey(f.a, Qt::Key_Tab);
    ASSERT_TRUE(f.b->hasFocus());
    EXPECT_EQ(f.log, (std::vector<std::string>{"A.LostFocus", "A.Validate", "B.GotFocus"}));
}

// The type lists: a combo box gets the focus and validates as a text box
// does; opening and closing its list is no focus move.
TEST(TextBoxFocus, ComboBoxGetsFocusAndValidatesAsATextBox) {
    FocusForm f;
    f.Start();
    f.combo->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A.LostFocus", "A.Validate", "C.GotFocus"}));
    f.log.clear();
    f.combo->showPopup();
    ASSERT_TRUE(WaitFor([&] { return f.combo->view()->isVisible(); }));
    f.combo->hidePopup();
    ASSERT_TRUE(WaitFor([&] { return f.combo->hasFocus(); }));
    EXPECT_TRUE(f.log.empty()) << f.log.front();
    f.b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(f.log, (std::vector<std::string>{"C.Validate", "B.GotFocus"}));
}

TEST(TextBoxFocus, ClickIntoAnotherControlOfTheFormValidates) {
    FocusForm f;
    f.Start();
    f.list->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.log, (std::vector<std::string>{"A.LostFocus", "A.Validate"}));
    // Nothing stays pending: a later focus move from the list validates nothing.
    f.log.clear();
    f.b->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.log, (std::vector<std::string>{"B.GotFocus"}));

    // A focus that goes nowhere validates nothing later on.
    f.a->setFocus(Qt::MouseFocusReason);
    f.a->clearFocus();
    QApplication::processEvents();
    f.log.clear();
    f.b->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(f.log, (std::vector<std::string>{"B.GotFocus"}));
}

// A Validate that refuses (its value refused, and the user told why) never
// cancels the move: the focus goes on to the control that was taking it,
// with that control's GotFocus, as after a Validate that lets it go. But the
// press that moved it (a button's, a list's, one the list takes the focus by
// itself, a text box's) is not delivered, nor its release: the control acts
// at the user's next press. A Validate that lets the focus go lets the press
// act. Tab moves on as ever. A refused press whose release a message took
// leaves the user's next press its own.
TEST(TextBoxFocus, ARefusedValidateLetsTheFocusMoveOnAndThePressThatMovedItDoesNothing) {
    FocusForm f;
    CommandButton* button = new CommandButton(&f.form, "Go");
    button->setGeometry(150, 70, 100, 24);
    int clicks = 0;
    int listClicks = 0;
    int boxReleases = 0;
    button->Click = [&] { ++clicks; };
    f.list->AddItem("one");
    f.list->AddItem("two");
    f.list->Click = [&] { ++listClicks; };
    f.b->MouseUp = [&](int, int, float, float) { ++boxReleases; };
    bool refuse = true;
    f.a->Validate = [&] {
        f.log.push_back("A.Validate");
        return !refuse;
    };
    using Log = std::vector<std::string>;
    const struct {
        const char* what;
        std::function<void()> press;
        std::function<bool()> acted;
        QWidget* taker;
        Log log;  // after a refusal
    } presses[] = {
        {"a button clicked", [&] { guitest::SystemClick(button); }, [&] { return clicks == 1; }, button,
         Log{"A.LostFocus", "A.Validate"}},
        {"a list row clicked", [&] { guitest::SystemClickRow(*f.list, 1); },
         [&] { return listClicks == 1 && f.list->ListIndex() == 1; }, f.list, Log{"A.LostFocus", "A.Validate"}},
        {"a list row clicked, the list taking the focus itself", [&] { guitest::ClickRow(*f.list, 1); },
         [&] { return listClicks == 1 && f.list->ListIndex() == 1; }, f.list, Log{"A.LostFocus", "A.Validate"}},
        {"another text box clicked", [&] { guitest::SystemClick(f.b); }, [&] { return boxReleases == 1; }, f.b,
         Log{"A.LostFocus", "A.Validate", "B.GotFocus"}},
    };
    const auto start = [&] {
        f.Start();
        clicks = listClicks = boxReleases = 0;
        f.list->SetListIndex(0);
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.what);
        start();
        refuse = true;
        p.press();
        QApplication::processEvents();
        EXPECT_TRUE(p.taker->hasFocus());
        EXPECT_FALSE(p.acted());
        EXPECT_EQ(f.log, p.log);
        // The user's next press is delivered.
        f.log.clear();
        p.press();
        QApplication::processEvents();
        EXPECT_TRUE(p.acted());
        EXPECT_TRUE(f.log.empty());

        start();
        refuse = false;
        p.press();
        QApplication::processEvents();
        EXPECT_TRUE(p.taker->hasFocus());
        EXPECT_TRUE(p.acted());
        EXPECT_EQ(f.log, p.log);
    }

    // Tab: the focus on B, and no press is held back.
    start();
    refuse = true;
    SendKey(f.a, Qt::Key_Tab);
    EXPECT_TRUE(f.b->hasFocus());
    EXPECT_EQ(f.log, (Log{"A.LostFocus", "A.Validate", "B.GotFocus"}));
    guitest::SystemClick(button);
    EXPECT_EQ(clicks, 1);

    // The release of the refused press never comes (a message the Validate
    // opened took it): the next press is the user's, and acts.
    start();
    refuse = true;
    button->setFocus(Qt::MouseFocusReason);
    guitest::SendMouse(button, QEvent::MouseButtonPress, QPointF(5, 5));
    QApplication::processEvents();
    EXPECT_TRUE(button->hasFocus());
    EXPECT_FALSE(button->isDown());
    refuse = false;
    guitest::SystemClick(button);
    EXPECT_EQ(clicks, 1);
}

TEST(TextBoxFocus, SwitchToAnotherWindowDoesNotValidate) {
    FocusForm f;
    f.Start();
    Form other;
    TextBox* otherBox = new TextBox(&other);
    other.resize(200, 100);
    otherBox->setGeometry(5, 5, 100, 24);
    int otherGotFocus = 0;
    otherBox->GotFocus = [&] { ++otherGotFocus; };
    other.Show();
    guitest::ShowActive(&other);
    otherBox->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &other; }));
    QApplication::processEvents();
    for (const std::string& entry : f.log) EXPECT_NE(entry, "A.Validate");
    // Back in the first window: still no Validate of A.
    guitest::ShowActive(&f.form);
    QApplication::processEvents();
    for (const std::string& entry : f.log) EXPECT_NE(entry, "A.Validate");
}

TEST(TextBoxFocus, FocusMoveToAnotherMdiChildDoesNotValidate) {
    MdiHost host;
    host.resize(800, 600);
    Form* one = new Form();
    Form* two = new Form();
    TextBox* boxOne = new TextBox(one);
    TextBox* boxTwo = new TextBox(two);
    host.AddForm(one);
    host.AddForm(two);
    int validates = 0;
    boxOne->Validate = [&] {
        ++validates;
        return true;
    };
    guitest::ShowActive(&host);
    one->Show();
    two->Show();
    one->SetFocus();
    boxOne->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return boxOne->hasFocus(); }));
    boxTwo->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(boxTwo->hasFocus());
    EXPECT_EQ(validates, 0);
}

TEST(TextBoxFocus, ValidateIsNeverReentered) {
    FocusForm f;
    TextBox* c = new TextBox(&f.form);
    c->setGeometry(150, 10, 100, 24);
    f.Wire(c, "C");
    QWidget::setTabOrder(f.a, f.b);
    QWidget::setTabOrder(f.b, c);
    // A's Validate disables B, the box that is receiving the focus: the focus
    // moves on to C, B neither validates nor gets GotFocus.
    f.a->Validate = [&] {
        f.log.push_back("A.Validate");
        f.b->setEnabled(false);
        return true;
    };
    f.Start();
    SendKey(f.a, Qt::Key_Tab);
    EXPECT_TRUE(c->hasFocus());
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "A.Validate"), 1);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "B.Validate"), 0);
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "B.GotFocus"), 0);

    // A box that a handler disables while it has the focus (Enter applies,
    // the refresher disables) is not validated by the focus move that follows.
    f.log.clear();
    f.b->setEnabled(true);
    c->KeyDown = [&](int key, int) {
        if (key == vbKeyReturn) c->setEnabled(false);
    };
    SendKey(c, Qt::Key_Return);
    EXPECT_FALSE(c->hasFocus());
    EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "C.Validate"), 0);
}

TEST(TextBoxKeys, KeyDownRunsBeforeTheEditAndSetTextRunsNothing) {
    FocusForm f;
    f.Start();
    int handlers = 0;
    f.a->Change = [&] { ++handlers; };
    f.a->KeyDown = [&](int, int) { ++handlers; };
    f.a->SetText("1.5");
    EXPECT_EQ(handlers, 0);
    std::string textInKeyDown;
    int code = 0, shift = -1;
    f.a->KeyDown = [&](int k, int s) {
        textInKeyDown = f.a->Text();
        code = k;
        shift = s;
    };
    f.a->setCursorPosition(3);
    SendKey(f.a, Qt::Key_7, Qt::ShiftModifier, false, QEvent::KeyPress, QStringLiteral("7"));
    EXPECT_EQ(textInKeyDown, "1.5");
    EXPECT_EQ(f.a->Text(), "1.57");
    EXPECT_EQ(code, 55);
    EXPECT_EQ(shift, vbShiftMask);
    EXPECT_EQ(handlers, 1);  // Change for the typed character
}

TEST(KeyPreview, FormSeesKeysFirstAndAutoRepeatReleasesRaiseNoKeyUp) {
    FocusForm f;
    f.form.SetKeyPreview(true);
    int count = 0;
    std::vector<std::string> order;
    f.form.KeyDown = [&](int, int) {
        ++count;
        order.push_back("form");
    };
    f.form.KeyUp = [&](int, int) { count = 0; };
    int countSeenByBox = -1;
    f.a->KeyDown = [&](int, int) {
        countSeenByBox = count;
        order.push_back("box");
    };
    f.Start();
    // Holding PageUp: press, then auto-repeat release/press pairs.
    SendKey(f.a, Qt::Key_PageUp);
    for (int i = 0; i < 4; ++i) {
        SendKey(f.a, Qt::Key_PageUp, Qt::NoModifier, true, QEvent::KeyRelease);
        SendKey(f.a, Qt::Key_PageUp, Qt::NoModifier, true, QEvent::KeyPress);
    }
    EXPECT_EQ(count, 5);
    EXPECT_EQ(countSeenByBox, 5);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], "form");
    EXPECT_EQ(order[1], "box");
    SendKey(f.a, Qt::Key_PageUp, Qt::NoModifier, false, QEvent::KeyRelease);
    EXPECT_EQ(count, 0);

    // The list box of the form is previewed too; without preview nothing runs.
    f.list->setFocus(Qt::OtherFocusReason);
    SendKey(f.list, Qt::Key_Down);
    EXPECT_EQ(count, 1);
    f.form.SetKeyPreview(false);
    SendKey(f.list, Qt::Key_Down);
    EXPECT_EQ(count, 1);
}

TEST(FormMdi, HiddenUntilShownCloseBoxHidesActivateFollowsChildren) {
    MdiHost host;
    host.resize(900, 600);
    Form* one = new Form();
    Form* two = new Form();
    one->SetCaption("One");
    host.AddForm(one);
    host.AddForm(two);
    std::vector<std::string> log;
    one->Activate = [&] { log.push_back("one.Activate"); };
    one->Deactivate = [&] { log.push_back("one.Deactivate"); };
    two->Activate = [&] { log.push_back("two.Activate"); };
    two->Deactivate = [&] { log.push_back("two.Deactivate"); };
    guitest::ShowActive(&host);
    EXPECT_FALSE(one->Shown());
    EXPECT_FALSE(two->Shown());
    EXPECT_TRUE(log.empty());

    one->Show();
    EXPECT_TRUE(one->Shown());
    EXPECT_EQ(host.ActiveForm(), one);
    two->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"one.Activate", "one.Deactivate", "two.Activate"}));

    // The close box hides; the form lives on and shows again.
    QPointer<Form> alive = two;
    two->SubWindow()->close();
    QApplication::processEvents();
    ASSERT_TRUE(alive);
    EXPECT_FALSE(two->Shown());
    two->Show();
    EXPECT_TRUE(two->Shown());

    // Geometry in twips: outer rectangle, inner scale size.
    one->Move(0, 0, 6915, 9000);
    EXPECT_EQ(one->Width(), 6915 / 15 * 15);
    EXPECT_EQ(one->Left(), 0);
    EXPECT_LT(one->ScaleWidth(), one->Width());
    EXPECT_EQ(host.ScaleWidth(), PixelsToTwips(host.viewport()->width()));
}

TEST(FormMdi, ResizeRunsOnClientSizeChange) {
    MdiHost host;
    host.resize(600, 400);
    Form* form = new Form();
    host.AddForm(form);
    host.show();
    int resizes = 0;
    form->Resize = [&] { ++resizes; };
    form->Show();
    form->Move(0, 0, 3000, 3000);
    QApplication::processEvents();
    const int before = resizes;
    form->Move(0, 0, 4500, 3000);
    QApplication::processEvents();
    EXPECT_GT(resizes, before);
}

}  // namespace
}  // namespace mirvak::ui
