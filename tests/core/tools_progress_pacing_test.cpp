// The pace of the "Processing" window's steps: about 30 a second while they
// show quickly, and spaced so that showing them takes at most a tenth of the
// run when each takes long (a large main window presented by software
// OpenGL); the last step always shows.
#include <gtest/gtest.h>

#include "tools/progress_pacing.h"

namespace mirvak {
namespace {

using std::chrono::milliseconds;

TEST(ProgressPacing, StepsWaitNineTimesTheirShowingAndAtLeastAThirtiethOfASecond) {
    struct Case {
        const char* what;
        milliseconds showing;  // how long the last step took to show
        milliseconds wait;     // from its end to the next step shown
    };
    const Case cases[] = {
        {"quick", milliseconds(1), milliseconds(33)},
        {"a ninth of the interval", milliseconds(3), milliseconds(33)},
        {"slow", milliseconds(20), milliseconds(180)},
        {"very slow", milliseconds(100), milliseconds(900)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgressPacing::Clock::time_point start{milliseconds(5000)};
        ProgressPacing pacing;
        EXPECT_TRUE(pacing.Due(start, false));  // nothing shown yet
        pacing.Shown(start, start + c.showing);
        const ProgressPacing::Clock::time_point end = start + c.showing;
        EXPECT_FALSE(pacing.Due(end + c.wait - milliseconds(1), false));
        EXPECT_TRUE(pacing.Due(end + c.wait, false));
        EXPECT_TRUE(pacing.Due(end, true));
    }
}

}  // namespace
}  // namespace mirvak
