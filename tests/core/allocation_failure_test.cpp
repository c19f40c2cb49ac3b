// The tests' allocation failures: the n-th allocation fails, once, and a
// command is run with each of its allocations failing in turn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/allocation_failure.h"

namespace {

TEST(AllocationFailure, TheArmedAllocationFailsOnceAndTheOthersSucceed) {
    std::vector<std::unique_ptr<int>> made;
    {
        testalloc::ScopedFailure failure(3);
        made.push_back(std::make_unique<int>(1));
        made.reserve(4);
        EXPECT_THROW(made.push_back(std::make_unique<int>(3)), std::bad_alloc);
        EXPECT_TRUE(testalloc::FailureMet());
        EXPECT_NO_THROW(made.push_back(std::make_unique<int>(4)));
    }
    EXPECT_EQ(made.size(), 2u);
}

// A heap that stays full: every allocation from the armed one on fails, the
// handlers' too, until the failure is disarmed.
TEST(AllocationFailure, AFullHeapFailsEveryAllocationUntilDisarmed) {
    std::vector<std::unique_ptr<int>> made;
    made.reserve(4);
    {
        testalloc::ScopedFailure failure(1, true);
        made.push_back(std::make_unique<int>(1));
        EXPECT_THROW(made.push_back(std::make_unique<int>(2)), std::bad_alloc);
        EXPECT_THROW(made.push_back(std::make_unique<int>(3)), std::bad_alloc);
        EXPECT_TRUE(testalloc::FailureMet());
    }
    EXPECT_NO_THROW(made.push_back(std::make_unique<int>(4)));
    EXPECT_EQ(made.size(), 2u);
}

TEST(AllocationFailure, EveryAllocationOfACommandFailsInTurnUntilItRunsWhole) {
    std::vector<std::string> list;
    std::vector<bool> completedRuns;
    const size_t runs = testalloc::AtEveryAllocation(
        [&] { list.clear(); list.shrink_to_fit(); },
        [&] {
            list.reserve(2);
            list.emplace_back(40, 'a');  // longer than the short-string buffer: an allocation of its own
            list.emplace_back(40, 'b');
        },
        [&](bool completed) { completedRuns.push_back(completed); });
    EXPECT_EQ(runs, 4u);
    EXPECT_EQ(completedRuns, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(list.size(), 2u);
}

}  // namespace
