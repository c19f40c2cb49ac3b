// The most memory a piece of work takes, as the system counts it: the
// process's peak resident size while it ran over what it held before, for
// the tests that a command's estimate of its memory fits what it takes.
// Freed memory is given back to the system first (malloc_trim), so that
// the work's pages count as it takes them, and the peak is reset just
// before it starts (/proc/self/clear_refs). The allocator's threshold for
// blocks of their own is held at its starting value, as a fresh process
// has it: it rises as earlier work frees large blocks, and the same work
// then keeps more pages (the freed blocks of a growing list stay in the
// heap), so that the peak would depend on what ran before in the process.
// Not under AddressSanitizer, whose allocator keeps what is freed.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace testmemory {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:"); nullopt when
// it cannot be read.
inline std::optional<uint64_t> StatusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return uint64_t{std::stoull(line.substr(n + 1))} * 1024;
    return std::nullopt;
}

// The process's resident size now, with the freed memory given back to the
// system first; nullopt when it cannot be read.
inline std::optional<uint64_t> ResidentBytes() {
    ::malloc_trim(0);
    return StatusBytes("VmRSS:");
}

// The peak of the process's resident size while work ran, over its size
// before; nullopt when the system does not tell it.
inline std::optional<uint64_t> PeakBytesOf(const std::function<void()>& work) {
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::malloc_trim(0);
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5" << std::flush)) return std::nullopt;
    }
    const std::optional<uint64_t> before = StatusBytes("VmRSS:");
    work();
    const std::optional<uint64_t> peak = StatusBytes("VmHWM:");
    if (!before || !peak || *peak < *before) return std::nullopt;
    return *peak - *before;
}

}  // namespace testmemory
