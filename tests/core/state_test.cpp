/*
 * Checks values State derives from its fields: the level-of-detail index a mode text picks, the
 * key step that grows with held repeats and the project folder's last component; then a Face's
 * triangle rule and a TintEntry's colour match.
 */
#include <gtest/gtest.h>

#include "model/state.h"

namespace mirvak {
namespace {

TEST(State, CurrentLODIndexIsOneOnlyForLow) {
    State s;
    struct Case {
        CurrentLODValue mode;
        int index;
    };
    const Case cases[] = {{"high", 0}, {"low", 1}, {"", 0}};
    for (const auto& [mode, index] : cases) {
        s.CurrentLOD = mode;
        EXPECT_EQ(CurrentLODIndex(s), index) << mode;
    }
}

TEST(State, KeyStepGrowsTenfoldEveryFiftyKeys) {
    State s;
    // The step is ten to the power of the whole fifties of repeats: 250 repeats give 10^5.
    const std::pair<int32_t, double> cases[] = {{0, 1}, {1, 1}, {49, 1}, {50, 10}, {99, 10}, {100, 100}, {250, 100000}};
    for (const auto& [count, step] : cases) {
        s.KeyRepeatCount = count;
        EXPECT_EQ(KeyStep(s), step) << count;
    }
}

TEST(State, ProjectFolderNameIsTheLastComponent) {
    State s;
    s.ProjectFolder = "/home/user/ships/tie";
    EXPECT_EQ(s.ProjectFolderName(), "tie");
    s.ProjectFolder = "/home/user/ships/tie/";
    EXPECT_EQ(s.ProjectFolderName(), "tie");
    s.ProjectFolder = "/home/user/my\\ship";  // a backslash is part of a name here
    EXPECT_EQ(s.ProjectFolderName(), "my\\ship");
    s.ProjectFolder = "";
    EXPECT_EQ(s.ProjectFolderName(), "");
}

TEST(Records, TriangleRuleAndColourMatching) {
    Face f;
    f.Vertices[0].Position = {1, 2, 3};
    // A face counts as a triangle only when its fourth corner equals its first exactly; 0.0001 off
    // leaves it four corners.
    f.Vertices[3].Position = {1, 2, 3.0001f};
    EXPECT_FALSE(f.IsTriangle());
    EXPECT_EQ(f.CornerCount(), 4);
    f.Vertices[3].Position = {1, 2, 3};
    EXPECT_TRUE(f.IsTriangle());
    EXPECT_EQ(f.CornerCount(), 3);

    // The cases sit at the edges of the match: 240 is accepted where 239 is not.
    TintEntry e{255, 10, 250, 0, 128};
    EXPECT_TRUE(e.Matches(240, 0, 128));
    EXPECT_TRUE(e.Matches(255, 10, 138));
    EXPECT_FALSE(e.Matches(239, 0, 128));
    EXPECT_FALSE(e.Matches(4, 0, 128));  // no wrap past 255
    EXPECT_FALSE(e.Matches(250, 11, 128));
}

}  // namespace
}  // namespace mirvak
