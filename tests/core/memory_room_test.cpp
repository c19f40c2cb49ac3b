// What the process can still get of memory, read from the system's files as
// they stand under a cgroup v2 or v1 limit, in a container, under an
// address-space limit, or with nothing readable; and the words of a
// refusal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_test_util.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

// The system's files as a test gives them.
SystemFileReader FakeSystem(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

const std::string kMeminfo = "MemTotal:       24681592 kB\nMemFree:        23000000 kB\nMemAvailable:    8388608 kB\n";
// A cgroup2 hierarchy at /sys/fs/cgroup, and the memory controller of v1 at
// /sys/fs/cgroup/memory, as /proc/self/mountinfo lists them.
const std::string kMounts =
    "24 30 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
    "29 24 0:26 / /sys/fs/cgroup rw,nosuid,nodev - cgroup2 cgroup2 rw,nsdelegate\n"
    "31 24 0:27 / /sys/fs/cgroup/memory rw,nosuid - cgroup cgroup rw,memory\n"
    "32 24 0:28 / /sys/fs/cgroup/cpu rw,nosuid - cgroup cgroup rw,cpu\n";

TEST(MemoryRoom, TheLeastOfWhatTheSystemTheGroupsAndTheAddressSpaceLeave) {
    const std::string v2 = "/sys/fs/cgroup/user.slice/app.scope";
    const std::string v1 = "/sys/fs/cgroup/memory/batch/job";
    const struct {
        const char* what;
        std::map<std::string, std::string> files;
        std::optional<uint64_t> addressSpace;
        std::optional<uint64_t> room;
    } cases[] = {
        {"MemAvailable alone", {{"/proc/meminfo", kMeminfo}}, std::nullopt, 8192 * kMiB},
        {"nothing readable", {}, std::nullopt, std::nullopt},
        {"v2 limit, its file cache reclaimable, inactive and active",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/proc/self/mountinfo", kMounts},
          {v2 + "/memory.max", "2147483648\n"},
          {v2 + "/memory.current", "1610612736\n"},
          {v2 + "/memory.stat", "anon 1000\nfile 900\ninactive_file 104857600\nactive_file 52428800\n"},
          {"/sys/fs/cgroup/user.slice/memory.max", "max\n"},
          {"/sys/fs/cgroup/user.slice/memory.current", "9999999999\n"}},
         std::nullopt,
         662 * kMiB},
        {"v2 limit nearly reached by a file's cache the kernel keeps active",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/proc/self/mountinfo", kMounts},
          {v2 + "/memory.max", "1073741824\n"},
          {v2 + "/memory.current", "1048576000\n"},
          {v2 + "/memory.stat", "anon 104857600\nfile 943718400\ninactive_file 0\nactive_file 943718400\n"}},
         std::nullopt,
         924 * kMiB},
        {"v2 cache figures beyond any use",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/proc/self/mountinfo", kMounts},
          {v2 + "/memory.max", "1073741824\n"},
          {v2 + "/memory.current", "1048576000\n"},
          {v2 + "/memory.stat", "inactive_file 18446744073709551615\nactive_file 18446744073709551615\n"}},
         std::nullopt,
         1024 * kMiB},
        {"v2 group above with less room",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/proc/self/mountinfo", kMounts},
          {v2 + "/memory.max", "max\n"},
          {v2 + "/memory.current", "100\n"},
          {"/sys/fs/cgroup/user.slice/memory.max", "1073741824\n"},
          {"/sys/fs/cgroup/user.slice/memory.current", "805306368\n"}},
         std::nullopt,
         256 * kMiB},
        {"v2 group using more than its limit",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/user.slice/app.scope\n"},
          {"/proc/self/mountinfo", kMounts},
          {v2 + "/memory.max", "1048576\n"},
          {v2 + "/memory.current", "2097152\n"}},
         std::nullopt,
         0},
        {"v1 memory controller, its largest count meaning no limit above",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "5:cpu,cpuacct:/\n4:memory:/batch/job\n0::/\n"},
          {"/proc/self/mountinfo", kMounts},
          {v1 + "/memory.limit_in_bytes", "3221225472\n"},
          {v1 + "/memory.usage_in_bytes", "1073741824\n"},
          {v1 + "/memory.stat",
           "cache 5\ninactive_file 7\nactive_file 9\ntotal_inactive_file 805306368\ntotal_active_file 268435456\n"},
          {"/sys/fs/cgroup/memory/batch/memory.limit_in_bytes", "9223372036854771712\n"},
          {"/sys/fs/cgroup/memory/batch/memory.usage_in_bytes", "1\n"},
          {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "9223372036854771712\n"}},
         std::nullopt,
         3072 * kMiB},
        {"a container: the mount's root is the process's own group",
         {{"/proc/meminfo", kMeminfo},
          {"/proc/self/cgroup", "0::/docker/abc\n"},
          {"/proc/self/mountinfo", "40 30 0:26 /docker/abc /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n"},
          {"/sys/fs/cgroup/memory.max", "536870912\n"},
          {"/sys/fs/cgroup/memory.current", "268435456\n"}},
         std::nullopt,
         256 * kMiB},
        {"an address-space limit less the process's size",
         {{"/proc/meminfo", kMeminfo}, {"/proc/self/statm", "0 0 0 0 0 0 0\n"}},
         uint64_t{100} * kMiB,
         100 * kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AvailableMemory(FakeSystem(c.files), c.addressSpace), c.room);
    }
}

// The process's own size counts against its address-space limit: the room
// this process has under a limit 64 MiB above what it takes now.
TEST(MemoryRoom, TheAddressSpaceLimitLessWhatTheProcessTakes) {
    const auto statm = [](const std::string& path) -> std::optional<std::string> {
        if (path != "/proc/self/statm") return std::nullopt;
        return "25600 100 10 1 0 50 0\n";  // 25600 pages
    };
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    EXPECT_EQ(AvailableMemory(statm, 25600 * page + 64 * kMiB), 64 * kMiB);
    EXPECT_EQ(AvailableMemory(statm, 100 * page), 0u);
    // The real files: some room, less than the limit.
    const std::optional<uint64_t> room = AvailableMemory();
    ASSERT_TRUE(room);
    EXPECT_GT(*room, 0u);
}

// 32 MiB of small blocks taken, their pages written, and let go of, with a
// block held after them (returned) so that the heap keeps them.
std::unique_ptr<char[]> LetGo32MiB() {
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 8192; ++i) {
        blocks.emplace_back(new char[4000]);
        std::fill_n(blocks.back().get(), 4000, char{1});
    }
    auto after = std::make_unique<char[]>(4000);
    blocks.clear();
    return after;
}

// What the heap holds free is given back to the system before the room is
// read short of what is wanted: the process's resident size falls by it,
// and the system counts it as free. With the room read as the system says
// (ScopedHeapFreeIgnored), or the room holding what is wanted, it stays
// with the heap. (It is never counted beside what the system says: under an
// address-space limit the room is the limit less the process's size, above.)
TEST(MemoryRoom, TheHeapsFreeMemoryIsGivenBackBeforeTheRoomIsCounted) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed itself";
    const auto resident = [] { return file_test::ResidentPages() * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)); };
    {
        const auto held = LetGo32MiB();
        const uint64_t before = resident();
        ASSERT_GE(HeapFreeForReuse(), 30 * kMiB);
        {
            ScopedHeapFreeIgnored asTheSystemSays;
            AvailableMemory();
        }
        AvailableMemory(0);  // the room holds what is wanted
        EXPECT_GE(resident() + 2 * kMiB, before) << "free memory given back with the room enough";
        AvailableMemory();
        EXPECT_LE(resident() + 28 * kMiB, before) << "free memory kept from the system";
    }
}

// The system as the reserve leaves it: MemAvailable `system` bytes for a
// process that holds no reserve, less the reserve while it is held.
SystemFileReader SystemBesideReserve(const uint64_t& system) {
    return [&system](const std::string& path) -> std::optional<std::string> {
        if (path != "/proc/meminfo") return std::nullopt;
        const uint64_t bytes = system - (MemoryReserveHeld() ? kMemoryReserve : 0);
        return "MemAvailable: " + std::to_string(bytes / 1024) + " kB\n";
    };
}

uint64_t ResidentBytes() { return file_test::ResidentPages() * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)); }

// The reserve is memory the process holds, resident: let go of (its pages
// returned) when a count finds the room short of its need with the reserve
// beside it, before the refusal is told, and taken back once a reading
// finds room for the need, the reserve and as much again. The room counted
// is the same held or not: what the system leaves while held, that less the
// reserve while let go of.
TEST(MemoryRoom, TheReserveIsHeldLetGoOfWhenARoomIsShortAndTakenBack) {
    constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
    uint64_t system = 100 * kMiB;
    const SystemFileReader read = SystemBesideReserve(system);
    const uint64_t before = ResidentBytes();
    ASSERT_TRUE(HoldMemoryReserve());
    EXPECT_TRUE(MemoryReserveHeld());
    EXPECT_GE(ResidentBytes(), before + kMemoryReserve - kMiB) << "the reserve's pages are the process's";
    // The figures in reserves (R): the room is what the system leaves less R.
    constexpr uint64_t R = kMemoryReserve;
    const struct {
        const char* what;
        uint64_t system;  // what a process without the reserve would find
        uint64_t wanted;
        uint64_t room;
        bool held;
    } steps[] = {
        {"held, a need with the reserve beside it", 100 * kMiB, 100 * kMiB - 2 * R, 100 * kMiB - R, true},
        {"a reading of no need", 100 * kMiB, 0, 100 * kMiB - R, true},
        {"a need that fits but not with the reserve: let go of", 100 * kMiB, 100 * kMiB - 2 * R + 1, 100 * kMiB - R,
         false},
        {"a reading of no need, the room thrice the reserve", 5 * R - kMiB, 0, 4 * R - kMiB, false},
        {"four times: taken back", 5 * R, 0, 4 * R, true},
        {"a need short of the room", 5 * R, 4 * R + kMiB, 4 * R, false},
        {"a need short of the reserve and as much beside it", 5 * R, 2 * R + 1, 4 * R, false},
        {"a need with them beside it: taken back", 5 * R, 2 * R, 4 * R, true},
        {"nothing left", R, 1, 0, false},
        {"a reading before its need is counted", 200 * kMiB, kMost, 200 * kMiB - R, false},
        {"a count that fits takes it back", 200 * kMiB, 10 * kMiB, 200 * kMiB - R, true},
        {"a reading before its need is counted lets it go", 200 * kMiB, kMost, 200 * kMiB - R, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        system = step.system;
        const uint64_t resident = ResidentBytes();
        const bool wasHeld = MemoryReserveHeld();
        EXPECT_EQ(AvailableMemory(read, std::nullopt, step.wanted), step.room);
        EXPECT_EQ(MemoryReserveHeld(), step.held);
        // Its pages go and come with it.
        if (wasHeld && !step.held) EXPECT_LE(ResidentBytes() + kMemoryReserve - kMiB, resident);
        if (!wasHeld && step.held) EXPECT_GE(ResidentBytes(), resident + kMemoryReserve - kMiB);
    }
    // A count against a room read before lets go of it as a reading does,
    // and takes it not back; so does one against the room a test gives,
    // which a reading with room takes it back at.
    system = 100 * kMiB;
    ASSERT_EQ(AvailableMemory(read, std::nullopt, 0), 100 * kMiB - R);
    ASSERT_TRUE(MemoryReserveHeld());
    EXPECT_EQ(MemoryShortfall(30 * kMiB, 40 * kMiB, false), "");
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_EQ(MemoryShortfall(10 * kMiB, 100 * kMiB - R, false), "");
    EXPECT_FALSE(MemoryReserveHeld());
    {
        ScopedAvailableMemory room(64 * kMiB);
        EXPECT_EQ(MemoryShortfall(5 * kMiB), "");
        EXPECT_TRUE(MemoryReserveHeld());
        ScopedAvailableMemory tight(3 * kMiB);
        EXPECT_NE(MemoryShortfall(5 * kMiB), "");
        EXPECT_FALSE(MemoryReserveHeld());
    }
    HoldMemoryReserve(false);
    EXPECT_FALSE(MemoryReserveHeld());
    EXPECT_EQ(AvailableMemory(read, std::nullopt, 0), 100 * kMiB - R) << "not held, the reserve is kept out";
    EXPECT_FALSE(MemoryReserveHeld());
}

// As the user's input arrives the reserve is let go of where the room beside
// it is less than the reserve (the input's own handling takes its memory
// before any count), and kept where the reserve's worth is beside it; let go
// of already, it is left to a reading to take back.
TEST(MemoryRoom, TheReserveIsLetGoOfAsInputArrivesWhereTheRoomIsShort) {
    constexpr uint64_t R = kMemoryReserve;
    const struct {
        const char* what;
        uint64_t room;
        bool heldBefore;
        bool heldAfter;
    } cases[] = {
        {"the reserve's worth beside it: kept", R, true, true},
        {"a byte less: let go of", R - 1, true, false},
        {"no room at all: let go of", 0, true, false},
        {"let go of, the room short still: not taken", R, false, false},
        {"let go of, four reserves beside it: left to a reading", 4 * R, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(HoldMemoryReserve(), true);
        if (!c.heldBefore) ReleaseMemoryReserve();
        ScopedAvailableMemory room(c.room);
        LetReserveGoWhereRoomIsShort();
        EXPECT_EQ(MemoryReserveHeld(), c.heldAfter);
    }
    {
        ASSERT_EQ(HoldMemoryReserve(), true);
        ScopedAvailableMemory unknown(std::nullopt);
        LetReserveGoWhereRoomIsShort();
        EXPECT_TRUE(MemoryReserveHeld()) << "nothing known of the room: nothing is let go of";
    }
    HoldMemoryReserve(false);
}

// As the program goes idle the reserve a count let go of is taken back where
// a reading of no need finds room for it (four reserves), and only while the
// program is to hold it.
TEST(MemoryRoom, TheReserveLetGoOfIsTakenBackWhereTheRoomAllows) {
    constexpr uint64_t R = kMemoryReserve;
    for (const auto& [room, held] : {std::pair{4 * R, true}, std::pair{4 * R - 1, false}}) {
        ASSERT_TRUE(HoldMemoryReserve());
        ReleaseMemoryReserve();
        ScopedAvailableMemory given(room);
        TakeReserveBackWhereRoomAllows();
        EXPECT_EQ(MemoryReserveHeld(), held) << room << " bytes of room";
    }
    HoldMemoryReserve(false);
    ScopedAvailableMemory given(100 * R);
    TakeReserveBackWhereRoomAllows();
    EXPECT_FALSE(MemoryReserveHeld()) << "a reserve the program does not hold is not taken";
}

// Under an address-space limit the reserve is part of the process's size:
// let go of, it leaves its address space to the system (no page of it kept
// mapped), and the room counted stays as it was. (The heap keeps its free
// memory: given back, its top would shrink the process's size too, by what
// the tests before this one left there.)
TEST(MemoryRoom, TheReserveLetGoOfLeavesItsAddressSpace) {
    const ScopedHeapFreeIgnored heapKept;
    const SystemFileReader statm = [](const std::string& path) -> std::optional<std::string> {
        if (path != "/proc/self/statm") return std::nullopt;
        return std::to_string(file_test::MemoryPages(0)) + " " + std::to_string(file_test::MemoryPages(1)) + "\n";
    };
    ASSERT_TRUE(HoldMemoryReserve());
    const uint64_t page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t limit = file_test::MemoryPages(0) * page + 200 * kMiB;
    const std::optional<uint64_t> held = AvailableMemory(statm, limit, 0);
    const std::optional<uint64_t> systemHeld = AvailableMemory(statm, limit);
    ASSERT_TRUE(held && systemHeld);
    EXPECT_EQ(AvailableMemory(statm, limit, std::numeric_limits<uint64_t>::max() - 1), held);
    EXPECT_FALSE(MemoryReserveHeld());
    const std::optional<uint64_t> systemFree = AvailableMemory(statm, limit);
    ASSERT_TRUE(systemFree);
    EXPECT_NEAR(static_cast<double>(*systemFree), static_cast<double>(*systemHeld + kMemoryReserve), kMiB);
    HoldMemoryReserve(false);
}

// Giving the heap's free memory back walks the whole heap: it is done only
// when the count of a need finds the room short, never for a reading of no
// need, and only when the program let go of memory since the heap last
// gave back: another short count right after gives nothing back again.
TEST(MemoryRoom, TheHeapGivesBackOnlyWhenANeedIsShortAndSomethingWasLetGoOf) {
    if (file_test::kUnderAddressSanitizer) GTEST_SKIP() << "the sanitizer's allocator keeps what is freed itself";
    HoldMemoryReserve(false);
    const uint64_t room = 48 * kMiB;
    const SystemFileReader read =
        FakeSystem({{"/proc/meminfo", "MemAvailable: " + std::to_string((room + kMemoryReserve) / 1024) + " kB\n"}});
    const auto held = LetGo32MiB();
    const uint64_t first = HeapGiveBacks();
    const struct {
        const char* what;
        bool letGoFirst;
        uint64_t wanted;
        uint64_t giveBacks;  // since the first
    } steps[] = {
        {"a reading of no need", false, 0, 0},
        {"a need that fits", false, room, 0},
        {"a need short of the room", false, room + 1, 1},
        {"short again, nothing let go of since", false, 100 * kMiB, 1},
        {"and again", false, 100 * kMiB, 1},
        {"memory let go of, a need that fits", true, 10 * kMiB, 1},
        {"then short", false, 100 * kMiB, 2},
        {"memory let go of, a count before its need", true, std::numeric_limits<uint64_t>::max(), 3},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const auto more = step.letGoFirst ? LetGo32MiB() : nullptr;
        EXPECT_EQ(AvailableMemory(read, std::nullopt, step.wanted), room);
        EXPECT_EQ(HeapGiveBacks() - first, step.giveBacks);
    }
}

TEST(MemoryRoom, TheRefusalNamesTheNeedAndTheRoom) {
    EXPECT_EQ(MemoryShortfall(100 * kMiB, 100 * kMiB, false), "");
    EXPECT_EQ(MemoryShortfall(100 * kMiB, std::nullopt, false), "");
    EXPECT_EQ(MemoryShortfall(100 * kMiB + 1, 100 * kMiB, false),
              "it needs about 101 MB of memory, and 100 MB are available");
    EXPECT_EQ(MemoryShortfall(7400 * kMiB + 5, 1843 * kMiB + kMiB - 1, true),
              "it needs more than 7400 MB of memory, and 1843 MB are available");
    {
        ScopedAvailableMemory tight(3 * kMiB);
        EXPECT_EQ(AvailableMemory(), 3 * kMiB);
        EXPECT_EQ(MemoryShortfall(5 * kMiB), "it needs about 5 MB of memory, and 3 MB are available");
        {
            ScopedAvailableMemory unknown(std::nullopt);
            EXPECT_EQ(MemoryShortfall(5 * kMiB), "");
        }
        EXPECT_EQ(AvailableMemory(), 3 * kMiB);
    }
    EXPECT_EQ(MemoryShortfall(1), "");
}

// A need in two parts: what a command keeps takes its room beside the
// whole reserve; the scratch of its work, which goes before the windows
// show its result, may use the windows' share of the reserve and leaves
// only the work's reserve. The refusal names what the larger part takes of
// the room.
TEST(MemoryRoom, AWorksScratchMayUseTheWindowsShareOfTheReserve) {
    constexpr uint64_t kShare = kMemoryReserve - kWorkReserve;
    static_assert(kWorkReserve < kMemoryReserve);
    const struct {
        const char* what;
        MemoryNeed need;
        uint64_t room;  // AvailableMemory(): the reserve left out
        std::string shortfall;
    } cases[] = {
        {"kept, fits", {.Work = 0, .Kept = 40 * kMiB}, 40 * kMiB, ""},
        {"kept, short",
         {.Work = 0, .Kept = 40 * kMiB + 1},
         40 * kMiB,
         "it needs about 41 MB of memory, and 40 MB are available"},
        {"work within the windows' share", {.Work = kShare, .Kept = 0}, 0, ""},
        {"work beyond it",
         {.Work = kShare + 10 * kMiB + 1, .Kept = 0},
         10 * kMiB,
         "it needs about 11 MB of memory, and 10 MB are available"},
        {"work beyond it, fits", {.Work = kShare + 10 * kMiB, .Kept = 0}, 10 * kMiB, ""},
        {"the kept part the larger",
         {.Work = kShare + 5 * kMiB, .Kept = 20 * kMiB},
         19 * kMiB,
         "it needs about 20 MB of memory, and 19 MB are available"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedAvailableMemory room(c.room);
        EXPECT_EQ(MemoryShortfall(c.need), c.shortfall);
    }
    EXPECT_EQ(RoomTaken({.Work = kShare + 100 * kMiB, .Kept = 0}), 100 * kMiB);
    EXPECT_EQ(RoomTaken({.Work = 10 * kMiB, .Kept = 3 * kMiB}), 3 * kMiB);
}

}  // namespace
}  // namespace mirvak
