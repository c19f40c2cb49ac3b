// The most memory a piece of work takes, as the system counts it: the
// process's peak resident size while it ran over what it held before, for
// the tests and benchmarks that a command's estimate of its memory fits
// what it takes. Freed memory is given back to the system first
// (malloc_trim), so that the work's pages count as it takes them, and the
// peak is reset just before it starts (/proc/self/clear_refs). The
// allocator's threshold for blocks of their own is held at its starting
// value, as a fresh process has it: it rises as earlier work frees large
// blocks, and the same work then keeps more pages (the freed blocks of a
// growing list stay in the heap), so that the peak would depend on what ran
// before in the process. Not under AddressSanitizer, whose allocator keeps
// what is freed.
#pragma once

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "util/memory_room.h"

namespace testmemory {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:", "VmSize:"),
// read as the program reads the system's files (SystemFileValue); nullopt
// when it cannot be read.
inline std::optional<uint64_t> StatusBytes(std::string_view field) {
    return mirvak::SystemFileValue("/proc/self/status", field);
}

// The process's resident size now, with the freed memory given back to the
// system first; nullopt when it cannot be read.
inline std::optional<uint64_t> ResidentBytes() {
    ::malloc_trim(0);
    return StatusBytes("VmRSS:");
}

// What the process's heap holds in use: every arena's blocks and the blocks
// mapped on their own.
inline uint64_t HeapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The peak resident size (VmHWM) set back to the resident size now; false
// when the system does not allow it.
inline bool ResetPeakResident() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return written;
}

// The peak of the process's resident size while work ran, over its size
// before (0 when the work let go of more than it took, and its peak is its
// start); nullopt when the system does not tell it, or when the program's
// reserve (HoldMemoryReserve) is held at the start or the end: a work that
// reads the room lets it go, and up to its worth of what the work takes
// would fall below the start; one that takes it back counts it as its own.
inline std::optional<uint64_t> PeakBytesOf(const std::function<void()>& work) {
    if (mirvak::MemoryReserveHeld()) return std::nullopt;
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::malloc_trim(0);
    if (!ResetPeakResident()) return std::nullopt;
    const std::optional<uint64_t> before = StatusBytes("VmRSS:");
    work();
    const std::optional<uint64_t> peak = StatusBytes("VmHWM:");
    if (!before || !peak || mirvak::MemoryReserveHeld()) return std::nullopt;
    return *peak > *before ? *peak - *before : 0;
}

}  // namespace testmemory
