// What the tests and benchmarks read of the process's memory
// (tests/support): its status fields as the program reads the system's
// files, and the least room a command asks for, found by trying rooms. A
// reader that read nothing would let the tests of the estimates skip
// themselves, and a search that stopped below the need would let an
// estimate pass short.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "support/least_room.h"
#include "support/peak_memory.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

constexpr uint64_t kStatusMiB = uint64_t{1} << 20;

// 16 MiB written while they are held: the resident size grows by them, in
// bytes (the file gives kB), and the peak holds at least that.
TEST(ProcessMemory, TheStatusFieldsFollowTheResidentSize) {
    const std::optional<uint64_t> before = testmemory::ResidentBytes();
    ASSERT_TRUE(before);
    std::vector<char> block(16 * kStatusMiB, 1);
    asm volatile("" : : "g"(block.data()) : "memory");  // written, not optimised away
    const std::optional<uint64_t> during = testmemory::StatusBytes("VmRSS:");
    ASSERT_TRUE(during);
    EXPECT_GE(*during, *before + 15 * kStatusMiB);
    EXPECT_GE(testmemory::StatusBytes("VmHWM:").value_or(0), *during);
    EXPECT_GE(testmemory::StatusBytes("VmSize:").value_or(0), *during);
    // A name is the whole name before the value.
    EXPECT_EQ(testmemory::StatusBytes("VmRSS"), std::nullopt);
    EXPECT_EQ(testmemory::StatusBytes("VmNothing:"), std::nullopt);
    EXPECT_EQ(SystemFileValue("/proc/self/no such file", "VmRSS:"), std::nullopt);
}

// The room found is never below the need and within the step above it,
// for needs below the first room tried, on a doubling's edge and far above.
TEST(ProcessMemory, TheLeastRoomHoldsTheNeedToWithinTheStep) {
    const struct {
        uint64_t need, step;
    } cases[] = {
        {0, uint64_t{256} << 10},
        {12345, uint64_t{256} << 10},
        {kStatusMiB, uint64_t{256} << 10},
        {kStatusMiB + 1, uint64_t{256} << 10},
        {300000000 + 12345, uint64_t{256} << 10},
        {300000000 + 12345, uint64_t{16} << 10},
        {(uint64_t{3} << 30) + 1, uint64_t{16} << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.need);
        const uint64_t room = testmemory::LeastRoom([&] { return MemoryShortfall(c.need).empty(); }, c.step);
        EXPECT_GE(room, c.need);
        EXPECT_LE(room, c.need + c.step);
    }
    EXPECT_EQ(testmemory::LeastRoom([] { return false; }), uint64_t{1} << 40);
}

}  // namespace
}  // namespace mirvak
