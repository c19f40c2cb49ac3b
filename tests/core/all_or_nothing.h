// The tests that a command changes the model whole or not at all when
// memory runs out: the command run with each of its allocations failing in
// turn (support/allocation_failure.h), the model compared after each run
// with the model before it and the model the command makes when nothing
// fails (as model_snapshot.h takes it).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>

#include "core/model_snapshot.h"
#include "model/state.h"
#include "support/allocation_failure.h"

namespace mirvak::test {

// Runs `command` on what `setup` puts in place, first with no failure, then
// with each of its allocations failing in turn, and expects after every run
// what `snapshot` takes of it to be as `setup` left it or as the command
// leaves it without a failure, nothing between (a run that completed: as
// the command leaves it). The command must change what the snapshot takes.
// Returns the number of runs with a failure met.
template <class Snapshot>
size_t ExpectAllOrNothing(const std::function<void()>& setup, const std::function<void()>& command,
                          const std::function<Snapshot()>& snapshot) {
    setup();
    const Snapshot before = snapshot();
    command();
    const Snapshot after = snapshot();
    EXPECT_FALSE(before == after) << "the command changes nothing to compare";
    size_t failed = 0;
    testalloc::AtEveryAllocation(setup, command, [&](bool completed) {
        const Snapshot now = snapshot();
        if (!completed) ++failed;
        if (completed)
            EXPECT_TRUE(now == after) << "a run that completed, after " << failed << " failed runs";
        else
            EXPECT_TRUE(now == before || now == after) << "half done: the allocation " << failed << " failed";
    });
    return failed;
}

// The same for the model, as model_snapshot::SnapshotOf takes it.
inline size_t ExpectAllOrNothing(State& state, const std::function<State()>& model,
                                 const std::function<void()>& command) {
    return ExpectAllOrNothing<model_snapshot::ModelSnapshot>([&] { state = model(); }, command,
                                                             [&] { return model_snapshot::SnapshotOf(state); });
}

}  // namespace mirvak::test
