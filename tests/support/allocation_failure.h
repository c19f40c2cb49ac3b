// Allocation failures on demand, for the tests that a command is all or
// nothing when memory runs out: the test program's operator new fails the
// n-th allocation of the thread that armed it, as the system's would (a
// std::bad_alloc), and counts the allocations made meanwhile.
//
//     testalloc::AtEveryAllocation(
//         [&] { state = Before(); },                       // the model before
//         [&] { QuadsToTriangles(state); },                // the command
//         [&](bool completed) { ... state is Before() or After() ... });
//
// runs the command once with the first allocation failing, once with the
// second, and so on, until it completes without meeting the failure.
#pragma once

#include <cstddef>
#include <functional>
#include <new>

namespace testalloc {

// From now on, on this thread, the allocation after `succeeding` more fails
// (0: the next one). Every allocation counts, whatever its size. With
// heapStaysFull every allocation after it fails too, until Disarm: a heap
// that is full and stays so, where even the handlers of the failure find no
// memory.
void FailAfter(std::size_t succeeding, bool heapStaysFull = false);
// No failure armed any more.
void Disarm();
// Whether the armed failure was met since it was armed.
bool FailureMet();
// Allocations made on this thread since the last FailAfter or ResetCount.
std::size_t AllocationCount();
void ResetCount();

// The most bytes this thread's allocations held at once since the last
// ResetPeak, above what they held then (blocks taken before and given back
// meanwhile count down): the heap a command takes at its peak, each block
// with the allocator's share (its usable size and its header).
void ResetPeak();
std::size_t PeakBytes();

// Disarms when it goes out of scope, whatever happened in between.
class ScopedFailure {
public:
    explicit ScopedFailure(std::size_t succeeding, bool heapStaysFull = false) { FailAfter(succeeding, heapStaysFull); }
    ~ScopedFailure() { Disarm(); }
    ScopedFailure(const ScopedFailure&) = delete;
    ScopedFailure& operator=(const ScopedFailure&) = delete;
};

// Runs `command` once per allocation it makes, failing that allocation:
// `setup` puts the model before each run (outside the failure), `command`
// runs with the k-th allocation failing (k = 0, 1, ...), and `check` gets
// whether the run completed. A std::bad_alloc that leaves `command` counts
// as not completed; `check` then finds the model as it was or wholly
// changed. Stops after the first run that meets no failure, or after
// `limit` runs (which the test then fails: the command allocates more than
// the test expected); heapStaysFull as FailAfter takes it. Returns the
// number of runs.
std::size_t AtEveryAllocation(const std::function<void()>& setup, const std::function<void()>& command,
                              const std::function<void(bool completed)>& check, std::size_t limit = 100000,
                              bool heapStaysFull = false);

}  // namespace testalloc
