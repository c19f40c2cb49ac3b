// Allocation failures on demand, for the tests that a command is all or
// nothing when memory runs out: the test program's operator new fails the
// n-th allocation of the thread that armed it, as the system's would (a
// std::bad_alloc), and counts the allocations made meanwhile. Never one of
// another thread's, nor one made with a frame of the GL driver's on the
// stack (its libraries, LLVM, the shaders it compiled), whatever the
// reach: the driver cleans up nothing as the exception passes it and its
// locks stay held, its threads waiting on them for good; the failure moves
// on to the next allocation. A thread that armed a failure and then, before
// its test ends, allocates nothing for two minutes is taken to be stuck so:
// the process is ended, naming the test and the last failure made, and the
// test command goes on with the tests after it.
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
#include <vector>

namespace testalloc {

// Where an armed failure lands.
enum class Reach {
    // On the allocation counted (outside the driver).
    Anywhere,
    // On the first allocation, from the one counted on, whose failure the
    // test program's own code meets first: the exception passes only the
    // standard library and Qt's core library (which clean up as it passes)
    // before it reaches a frame of the program. Qt's GUI and widget
    // libraries and the GL driver are built without exception tables: an
    // exception passing them runs none of their cleanups (a painter left
    // active on its paint device, a repaint half done), so no program can
    // meet a want of memory in there. An allocation made from such a frame
    // succeeds, and the failure moves on to the next one. For the runs of a
    // command through the event loop, paints included.
    ProgramCode,
    // Also where the toolkit's own code meets it first: the exception
    // passes the toolkit's libraries (Qt's, its plugins') and those that
    // clean up before it reaches a frame of the program, and leaves what
    // the toolkit was doing half done. Never inside the GL driver or
    // another library (their locks would stay held), nor inside the
    // toolkit's painting (a painter left active keeps its window from ever
    // painting again, which no program can mend); the failure moves on as
    // for ProgramCode.
    ProgramOrToolkitCode,
};

// From now on, on this thread, the allocation after `succeeding` more fails
// (0: the next one), or the first after it that `reach` lets fail. Every
// allocation counts, whatever its size. With heapStaysFull every
// allocation after it fails too (where `reach` lets it), until Disarm: a
// heap that is full and stays so, where even the handlers of the failure
// find no memory.
void FailAfter(std::size_t succeeding, bool heapStaysFull = false, Reach reach = Reach::Anywhere);
// No failure armed any more.
void Disarm();
// Whether the armed failure was met since it was armed.
bool FailureMet();
// Allocations made on this thread since the last FailAfter or ResetCount.
std::size_t AllocationCount();
void ResetCount();

// The allocations a failure of Reach::ProgramCode (or of `where`) can land
// on, by their place among those AllocationCount counts (0: the first after
// FailAfter or ResetCount): from NoteProgramAllocations on, each allocation
// of this thread looks its stack up (slow: for a command's one clean run),
// until ProgramAllocations hands them over and stops. A failure armed at
// such a place lands there when the run allocates as that one did, or on
// the next the program meets.
void NoteProgramAllocations(Reach where = Reach::ProgramCode);
std::vector<std::size_t> ProgramAllocations();

// A failure made: the thread it was made on (its system id, gettid) and the
// return addresses of the stack it was made from, innermost first, those of
// the harness left out (at most 64).
struct FailureMade {
    long thread = 0;
    std::vector<const void*> stack;
};
// The failures made since the last ForgetFailuresMade (the first 256).
std::vector<FailureMade> FailuresMade();
void ForgetFailuresMade();

// The most bytes this thread's allocations held at once since the last
// ResetPeak, above what they held then (blocks taken before and given back
// meanwhile count down): the heap a command takes at its peak, each block
// with the allocator's share (its usable size and its header).
void ResetPeak();
std::size_t PeakBytes();

// Disarms when it goes out of scope, whatever happened in between.
class ScopedFailure {
public:
    explicit ScopedFailure(std::size_t succeeding, bool heapStaysFull = false, Reach reach = Reach::Anywhere) {
        FailAfter(succeeding, heapStaysFull, reach);
    }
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

// Runs `input` once noting the allocations of the program's own code it
// makes, then again with one of them failing at a time, at most `most` of
// them spread over the run: `before` runs ahead of each failing run,
// `settle` after each run with nothing armed (the events the input left),
// and `met(place)` after each that met its failure. Returns how many met
// theirs; none when the input allocated nothing of the program's.
inline int AtProgramAllocationsOf(const std::function<void()>& input, const std::function<void()>& settle,
                                  std::size_t most, const std::function<void()>& before,
                                  const std::function<void(std::size_t place)>& met) {
    ResetCount();
    NoteProgramAllocations();
    input();
    const std::vector<std::size_t> places = ProgramAllocations();
    settle();
    const std::size_t step = places.size() / most > 0 ? places.size() / most : 1;
    int failures = 0;
    for (std::size_t i = 0; i < places.size(); i += step) {
        before();
        FailAfter(places[i], false, Reach::ProgramCode);
        input();
        Disarm();
        settle();
        if (!FailureMet()) continue;
        ++failures;
        met(places[i]);
    }
    return failures;
}

}  // namespace testalloc
