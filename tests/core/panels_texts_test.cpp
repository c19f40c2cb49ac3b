/*
 * Checks FlightGroupsOn and FollowTexture against the four texture names of a face, one SlotCase
 * per run. In these cases, a name equal to "BLANK" turns flight groups off; "blank", "Blank" and
 * "BLANK " do not.
 */
#include <gtest/gtest.h>

#include "panels/panel_texts.h"

namespace mirvak {
namespace {

struct SlotCase {
    std::array<const char*, 4> names;
    int32_t slot;
    bool fgOn;
    const char* followed;  // nullptr: no valid slot
    bool picture;
};

class FlightGroupSlots : public ::testing::TestWithParam<SlotCase> {};

TEST_P(FlightGroupSlots, DecideTheOptionAndTheFollowedName) {
    const SlotCase& c = GetParam();
    Face face;
    for (size_t i = 0; i < 4; ++i) face.TextureNames[i] = c.names[i];
    EXPECT_EQ(FlightGroupsOn(face), c.fgOn);
    // A slot outside 0..3 gives no value. A "BLANK" slot falls back to slot 0's name, with
    // ShowPicture false.
    const auto followed = FollowTexture(face, c.slot);
    if (!c.followed) {
        EXPECT_FALSE(followed.has_value());
        return;
    }
    ASSERT_TRUE(followed.has_value());
    EXPECT_EQ(followed->Name, c.followed);
    EXPECT_EQ(followed->ShowPicture, c.picture);
}

INSTANTIATE_TEST_SUITE_P(PanelTexts, FlightGroupSlots,
                         ::testing::Values(SlotCase{{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}, 2, true, "c.bmp", true},
                                           SlotCase{{"a.bmp", "b.bmp", "BLANK", "d.bmp"}, 1, false, "b.bmp", true},
                                           SlotCase{{"a.bmp", "b.bmp", "BLANK", "d.bmp"}, 2, false, "a.bmp", false},
                                           SlotCase{{"a.bmp", "blank", "Blank", "BLANK "}, 0, true, "a.bmp", true},
                                           SlotCase{{"BLANK", "BLANK", "BLANK", "BLANK"}, 0, false, "BLANK", false},
                                           SlotCase{{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}, 4, true, nullptr, false},
                                           SlotCase{{"a.bmp", "b.bmp", "c.bmp", "d.bmp"}, -1, true, nullptr, false}));

}  // namespace
}  // namespace mirvak
