/*
 * Checks how a value box reacts to keys and to losing focus. ValueBoxKeyDown turns a key, the
 * box's text and a step size into an action: apply, refuse, or apply with new text.
 * ValueBoxAppliesOnLeave decides from the kind and two texts whether leaving the box applies.
 */
#include <gtest/gtest.h>

#include "model/value_box.h"

namespace mirvak {
namespace {

// Judging by use, the first field lets Page Up and Page Down step the value. The second divides
// the step: kUV with step 1 moves 0.3 to 0.29. The third limits applying on leave to changed text.
const ValueBoxKind kStepping{true, 1, false};
const ValueBoxKind kUV{true, 100, false};
const ValueBoxKind kPlain{false, 1, false};
const ValueBoxKind kChangeOnlyStepping{true, 1, true};

TEST(ValueBox, KeysThatApplyAndWhatTheyWrite) {
    struct Case {
        ValueBoxKind kind;
        int key;
        const char* text;
        double step;
        bool apply;
        const char* newText;  // nullptr: text left alone
    };
    // Page Up adds the step and Page Down subtracts it. The result is written with no trailing
    // zeros: "1.50" plus 1 gives "2.5".
    const Case cases[] = {
        {kStepping, kKeyEnter, "12", 1, true, nullptr},
        {kPlain, kKeyEnter, "abc", 1, true, nullptr},  // Enter applies whatever is there
        {kStepping, kKeyPageUp, "1.50", 1, true, "2.5"},
        {kStepping, kKeyPageDown, "1.50", 1, true, "0.5"},
        {kStepping, kKeyPageUp, "-0.5", 10, true, "9.5"},
        {kStepping, kKeyPageUp, "7", 100, true, "107"},
        {kUV, kKeyPageDown, "0.3", 1, true, "0.29"},
        {kUV, kKeyPageUp, "0.3", 10, true, "0.4"},
        {kPlain, kKeyPageUp, "1", 1, false, nullptr},  // plain boxes do not step
        {kStepping, 65, "1", 1, false, nullptr},       // other keys reach the box
    };
    for (const Case& c : cases) {
        const auto a = ValueBoxKeyDown(c.kind, c.key, c.text, c.step);
        EXPECT_EQ(a.Apply, c.apply) << c.text << " key " << c.key;
        EXPECT_FALSE(a.Refused);
        if (c.newText) {
            ASSERT_TRUE(a.NewText.has_value()) << c.text;
            EXPECT_EQ(*a.NewText, c.newText);
        } else {
            EXPECT_FALSE(a.NewText.has_value()) << c.text;
        }
    }
}

TEST(ValueBox, StepsRefuseTextThatIsNoNumber) {
    // Stepping refuses empty text, a decimal comma, letters and a value beyond the double range.
    for (const char* text : {"", "1,5", "abc", "1e400"}) {
        const auto a = ValueBoxKeyDown(kStepping, kKeyPageUp, text, 1);
        EXPECT_TRUE(a.Refused) << text;
        EXPECT_FALSE(a.Apply) << text;
        EXPECT_FALSE(a.NewText.has_value()) << text;
    }
    // 1e308 plus 1e308 overflows the double range, so the step is refused.
    EXPECT_TRUE(ValueBoxKeyDown(kStepping, kKeyPageUp, "1e308", 1e308).Refused);
}

TEST(ValueBox, LeavingAppliesUnlessAChangeOnlyBoxIsUnchanged) {
    EXPECT_TRUE(ValueBoxAppliesOnLeave(kStepping, "5", "5"));
    EXPECT_TRUE(ValueBoxAppliesOnLeave(kPlain, "5", "4"));
    EXPECT_FALSE(ValueBoxAppliesOnLeave(kChangeOnlyStepping, "5", "5"));
    // The texts compare as strings, so "5.0" and "5" count as a change.
    EXPECT_TRUE(ValueBoxAppliesOnLeave(kChangeOnlyStepping, "5.0", "5"));
}

}  // namespace
}  // namespace mirvak
