#include <gtest/gtest.h>
#include <QApplication>

#include "app/gui/value_box.h"
#include "gui_test_util.h"
#include "ui/dialogs.h"
#include "ui/form.h"

namespace mirvak {
namespace {

using guitest::Focus;
using guitest::PressKey;
using guitest::ReleaseKey;

// A form with a stepping box, a change-only box and a plain one; each apply
// is recorded with the text it applies. An apply refuses texts above 100,
// as a field with a range does.
class ValueBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetDialogs(&dialogs);
        form.SetKeyPreview(true);
        form.KeyDown = [this](int, int) { ++state.KeyRepeatCount; };
        form.KeyUp = [this](int, int) { state.KeyRepeatCount = 0; };
        stepping = new ui::TextBox(&form);
        changeOnly = new ui::TextBox(&form);
        plain = new ui::TextBox(&form);
        stepping->move(0, 0);
        changeOnly->move(0, 30);
        plain->move(0, 60);
        BindValueBox(stepping, state, {true, 1, false}, Recorder("step"));
        BindValueBox(changeOnly, state, {true, 100, true}, Recorder("change"));
        BindValueBox(plain, state, {false, 1, false}, Recorder("plain"));
        form.resize(200, 120);
        ASSERT_TRUE(guitest::ShowActive(&form));
    }
    void TearDown() override { ui::SetDialogs(nullptr); }

    ApplyValueBox Recorder(std::string name) {
        return [this, name](bool fromKey, const std::string& text, const std::function<void()>& showText) {
            if (ParseValue<double>(text).value_or(0) > 100) return true;
            applied.push_back(name + (fromKey ? " key " : " leave ") + text);
            showText();
            return true;
        };
    }

    State state;
    ui::ScriptedDialogs dialogs;
    ui::Form form;
    ui::TextBox* stepping = nullptr;
    ui::TextBox* changeOnly = nullptr;
    ui::TextBox* plain = nullptr;
    std::vector<std::string> applied;
};

TEST_F(ValueBoxTest, EnterAndPageKeysApplyWithTheSteppedText) {
    Focus(stepping);
    stepping->SetText("1.50");
    PressKey(stepping, Qt::Key_PageUp);
    PressKey(stepping, Qt::Key_Return);
    ReleaseKey(stepping, Qt::Key_Return);
    PressKey(stepping, Qt::Key_PageDown);
    EXPECT_EQ(applied, (std::vector<std::string>{"step key 2.5", "step key 2.5", "step key 1.5"}));
    EXPECT_EQ(stepping->Text(), "1.5");

    Focus(changeOnly);  // leaving the stepping box applies it once more
    EXPECT_EQ(applied.back(), "step leave 1.5");
    applied.clear();
    changeOnly->SetText("0.3");
    PressKey(changeOnly, Qt::Key_PageDown);  // U and V boxes step by a hundredth
    EXPECT_EQ(applied, (std::vector<std::string>{"change key 0.29"}));

    Focus(plain);
    applied.clear();
    plain->SetText("4");
    PressKey(plain, Qt::Key_PageUp);  // plain boxes do not step
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(plain->Text(), "4");
}

TEST_F(ValueBoxTest, HeldPageUpStepsByTenAfterFiftyKeys) {
    Focus(stepping);
    stepping->SetText("0");
    for (int i = 0; i < 49; ++i) PressKey(stepping, Qt::Key_PageUp, i > 0);
    EXPECT_EQ(stepping->Text(), "49");
    PressKey(stepping, Qt::Key_PageUp, true);  // the 50th KeyDown steps by 10
    EXPECT_EQ(stepping->Text(), "59");
    ReleaseKey(stepping, Qt::Key_PageUp);
    PressKey(stepping, Qt::Key_PageUp);
    EXPECT_EQ(stepping->Text(), "60");
}

TEST_F(ValueBoxTest, StepOnTextThatIsNoNumberBeepsAndAppliesNothing) {
    Focus(stepping);
    stepping->SetText("1,5");
    PressKey(stepping, Qt::Key_PageUp);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(stepping->Text(), "1,5");
    EXPECT_EQ(dialogs.BeepCount(), 1);
}

// The stepped text reaches the box only when the apply made its edit.
TEST_F(ValueBoxTest, AStepTheApplyRefusesLeavesTheTextAsItWas) {
    Focus(stepping);
    stepping->SetText("99.5");
    PressKey(stepping, Qt::Key_PageUp);  // 100.5: refused
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(stepping->Text(), "99.5");
    ReleaseKey(stepping, Qt::Key_PageUp);
    PressKey(stepping, Qt::Key_PageDown);
    EXPECT_EQ(applied, (std::vector<std::string>{"step key 98.5"}));
    EXPECT_EQ(stepping->Text(), "98.5");
    ReleaseKey(stepping, Qt::Key_PageDown);
    stepping->SetText("250");
    PressKey(stepping, Qt::Key_Return);  // refused as typed: the text stays
    EXPECT_EQ(stepping->Text(), "250");
    EXPECT_EQ(applied, (std::vector<std::string>{"step key 98.5"}));
}

TEST_F(ValueBoxTest, LeavingAppliesExceptAnUnchangedChangeOnlyBox) {
    stepping->SetText("3");
    changeOnly->SetText("7");
    Focus(stepping);
    Focus(changeOnly);  // stepping applies on leaving, even unchanged
    EXPECT_EQ(state.FocusText, "7");
    Focus(plain);  // changeOnly unchanged: nothing
    EXPECT_EQ(applied, (std::vector<std::string>{"step leave 3"}));

    Focus(changeOnly);
    changeOnly->SetText("8");
    Focus(stepping);
    EXPECT_EQ(applied.back(), "change leave 8");
}

}  // namespace
}  // namespace mirvak
