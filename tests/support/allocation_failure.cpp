// The test programs' operator new and delete: malloc and free, with the
// failure that allocation_failure.h arms.
#include "allocation_failure.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

namespace testalloc {
namespace {

// Per thread: the view's and the toolkit's own threads never fail.
thread_local bool armed = false;
thread_local bool full = false;  // every allocation fails once the first has
thread_local bool met = false;
thread_local std::size_t left = 0;
thread_local std::size_t count = 0;
// The bytes held, as blocks were taken and given back on this thread since
// the last ResetPeak, and the most of them.
thread_local std::ptrdiff_t held = 0;
thread_local std::ptrdiff_t peak = 0;

std::ptrdiff_t BlockBytes(void* p) { return static_cast<std::ptrdiff_t>(malloc_usable_size(p) + sizeof(std::size_t)); }

void Free(void* p) {
    if (!p) return;
    held -= BlockBytes(p);
    std::free(p);
}

void* Allocate(std::size_t size, std::size_t alignment) {
    ++count;
    if (armed) {
        if (left == 0) {
            armed = full;  // one failure per arming, unless the heap stays full: the handlers of it may allocate
            met = true;
            throw std::bad_alloc();
        }
        --left;
    }
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else {
        const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
        p = std::aligned_alloc(alignment, rounded);
    }
    if (!p) throw std::bad_alloc();
    held += BlockBytes(p);
    if (held > peak) peak = held;
    return p;
}

}  // namespace

void FailAfter(std::size_t succeeding, bool heapStaysFull) {
    armed = true;
    full = heapStaysFull;
    met = false;
    left = succeeding;
    count = 0;
}

void Disarm() { armed = false; }

void ResetPeak() { held = peak = 0; }

std::size_t PeakBytes() { return static_cast<std::size_t>(peak); }

bool FailureMet() { return met; }

std::size_t AllocationCount() { return count; }

void ResetCount() { count = 0; }

std::size_t AtEveryAllocation(const std::function<void()>& setup, const std::function<void()>& command,
                              const std::function<void(bool completed)>& check, std::size_t limit,
                              bool heapStaysFull) {
    for (std::size_t k = 0; k < limit; ++k) {
        setup();
        bool completed = true;
        {
            ScopedFailure failure(k, heapStaysFull);
            try {
                command();
            } catch (const std::bad_alloc&) {
                completed = false;
            }
            const bool met = FailureMet();
            Disarm();
            check(completed);
            if (!met) return k + 1;
        }
    }
    ADD_FAILURE() << "the command still allocates after " << limit << " failed allocations";
    return limit;
}

}  // namespace testalloc

// Replacing these four replaces every form: the array, nothrow and sized
// forms of the standard library call them.
void* operator new(std::size_t size) { return testalloc::Allocate(size, 0); }
void* operator new[](std::size_t size) { return testalloc::Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return testalloc::Allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return testalloc::Allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* p) noexcept { testalloc::Free(p); }
void operator delete[](void* p) noexcept { testalloc::Free(p); }
void operator delete(void* p, std::size_t) noexcept { testalloc::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { testalloc::Free(p); }
void operator delete(void* p, std::align_val_t) noexcept { testalloc::Free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { testalloc::Free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { testalloc::Free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { testalloc::Free(p); }
