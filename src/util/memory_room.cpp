#include "util/memory_room.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <limits>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace mirvak {

namespace {

// What the tests put in place of the system's answer.
bool overridden = false;
std::optional<uint64_t> overrideBytes;
bool heapFreeIgnored = false;

// The reserve while held (HoldMemoryReserve), and whether the program
// holds one at all.
void* reserveBlock = nullptr;
bool reserveKept = false;

// The process's resident size less what its heap's blocks in use hold
// (the reserve not counted), right after the heap last gave its free
// memory back (0 before): what the process's resident size grew beyond
// the blocks in use since then is mostly free memory of the heap that it
// holds resident again, what the program took and let go of.
int64_t residentBesideBlocksAfterGiveBack = 0;
uint64_t heapGiveBacks = 0;
std::chrono::steady_clock::duration heapGiveBackTime{};

// Files of /proc and /sys tell no size: read to their end, up to a bound.
std::optional<std::string> ReadSystemFile(const std::string& path) {
    constexpr size_t kMost = size_t{4} << 20;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || text.size() + static_cast<size_t>(n) > kMost) {
            ::close(fd);
            if (n < 0) return std::nullopt;
            return text;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

std::optional<uint64_t> Number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// fn(part) for each part of text between separators, in order (a text
// ending in a separator ends in an empty part); takes no memory, as a count
// of the room a click asks for reads these files each time.
template <class Fn>
void ForEachPart(std::string_view text, char separator, Fn&& fn) {
    for (;;) {
        const size_t at = text.find(separator);
        fn(text.substr(0, at));
        if (at == std::string_view::npos) return;
        text.remove_prefix(at + 1);
    }
}

// The first kMost parts of a line, held without memory.
struct Parts {
    static constexpr size_t kMost = 64;
    std::array<std::string_view, kMost> part{};
    size_t count = 0;
    const std::string_view* begin() const { return part.data(); }
    const std::string_view* end() const { return part.data() + count; }
    size_t size() const { return count; }
    const std::string_view& operator[](size_t i) const { return part[i]; }
};

Parts Split(std::string_view text, char separator) {
    Parts parts;
    ForEachPart(text, separator, [&parts](std::string_view part) {
        if (parts.count < Parts::kMost) parts.part[parts.count++] = part;
    });
    return parts;
}

// The value of a "name value" or "name: value kB" line of a file.
std::optional<uint64_t> Field(std::string_view text, std::string_view name) {
    std::optional<uint64_t> value;
    bool found = false;
    ForEachPart(text, '\n', [&](std::string_view line) {
        if (found || !line.starts_with(name) || line.size() == name.size()) return;
        line.remove_prefix(name.size());
        if (line.front() != ' ' && line.front() != '\t') return;
        found = true;
        if (line.ends_with(" kB")) {
            line.remove_suffix(3);
            const auto kb = Number(line);
            if (kb) value = *kb * 1024;
            return;
        }
        value = Number(line);
    });
    return value;
}

void Lower(std::optional<uint64_t>& least, uint64_t room) { least = least ? std::min(*least, room) : room; }

// One memory control group hierarchy the process is in: where its groups'
// folders stand and the process's group in it.
struct GroupFolder {
    bool V2 = false;
    std::string Folder;  // the process's group
    std::string Top;     // the hierarchy's mount point, where the walk up ends
};

// The mounts of the memory hierarchies (cgroup2, or cgroup with the memory
// controller), each with the group its root is.
std::vector<GroupFolder> MemoryGroups(const SystemFileReader& read) {
    std::vector<GroupFolder> groups;
    const auto cgroup = read("/proc/self/cgroup");
    const auto mounts = read("/proc/self/mountinfo");
    if (!cgroup || !mounts) return groups;
    std::string v2Path, v1Path;
    bool hasV1 = false, hasV2 = false;
    ForEachPart(*cgroup, '\n', [&](std::string_view line) {
        const Parts fields = Split(line, ':');
        if (fields.size() < 3) return;
        // The path may hold ":" itself.
        const std::string_view path = line.substr(fields[0].size() + fields[1].size() + 2);
        if (fields[0] == "0" && fields[1].empty()) {
            v2Path = path;
            hasV2 = true;
        }
        ForEachPart(fields[1], ',', [&](std::string_view controller) {
            if (controller != "memory") return;
            v1Path = path;
            hasV1 = true;
        });
    });
    ForEachPart(*mounts, '\n', [&](std::string_view line) {
        const Parts fields = Split(line, ' ');
        const auto dash = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || dash == fields.end() || fields.end() - dash < 4) return;
        const std::string_view root = fields[3], mountPoint = fields[4], type = dash[1];
        bool v2 = false;
        if (type == "cgroup2" && hasV2) {
            v2 = true;
        } else if (type == "cgroup" && hasV1) {
            const Parts options = Split(dash[3], ',');
            if (std::find(options.begin(), options.end(), "memory") == options.end()) return;
        } else {
            return;
        }
        std::string_view path = v2 ? v2Path : v1Path;
        // The group lies below the mount's root, or the mount shows another part.
        if (root != "/") {
            if (!path.starts_with(root) || (path.size() > root.size() && path[root.size()] != '/')) return;
            path.remove_prefix(root.size());
        }
        GroupFolder group;
        group.V2 = v2;
        group.Top = std::string(mountPoint);
        group.Folder = group.Top + (path == "/" ? "" : std::string(path));
        groups.push_back(std::move(group));
    });
    return groups;
}

// What a group and those above it leave: limit less use, use less the file
// cache, active and inactive, which the kernel reclaims before it lets the
// group run out; nothing for a group without a limit.
std::optional<uint64_t> GroupRoom(const SystemFileReader& read, const GroupFolder& group) {
    std::optional<uint64_t> least;
    std::string folder = group.Folder;
    for (;;) {
        // No limit: "max" (v2), the largest page-aligned count (v1), or no
        // file at all (the root group).
        constexpr uint64_t kNone = uint64_t{1} << 60;
        const auto limitText = read(folder + (group.V2 ? "/memory.max" : "/memory.limit_in_bytes"));
        const uint64_t limit = limitText ? Number(*limitText).value_or(kNone) : kNone;
        const auto usedText = read(folder + (group.V2 ? "/memory.current" : "/memory.usage_in_bytes"));
        const std::optional<uint64_t> used = usedText ? Number(*usedText) : std::nullopt;
        if (limit < kNone && used) {
            const auto stat = read(folder + "/memory.stat");
            uint64_t cache = 0;
            if (stat) {
                constexpr uint64_t kMost = std::numeric_limits<uint64_t>::max();
                const uint64_t inactive = Field(*stat, group.V2 ? "inactive_file" : "total_inactive_file").value_or(0);
                const uint64_t active = Field(*stat, group.V2 ? "active_file" : "total_active_file").value_or(0);
                cache = active > kMost - inactive ? kMost : inactive + active;
            }
            const uint64_t held = *used > cache ? *used - cache : 0;
            Lower(least, limit > held ? limit - held : 0);
        }
        // Up to the group above, ending with the hierarchy's root group.
        const size_t cut = folder.find_last_of('/');
        if (folder.size() <= group.Top.size() || cut == std::string::npos || cut < group.Top.size()) break;
        folder.erase(cut);
    }
    return least;
}

// Read without memory: a trim is asked for where memory is short.
int64_t ResidentBesideBlocks() {
    char text[256];
    ssize_t n = -1;
    if (const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC); fd >= 0) {
        do n = ::read(fd, text, sizeof text);
        while (n < 0 && errno == EINTR);
        ::close(fd);
    }
    const Parts fields = Split(std::string_view(text, n > 0 ? static_cast<size_t>(n) : 0), ' ');
    const std::optional<uint64_t> pages = fields.size() > 1 ? Number(fields[1]) : std::nullopt;
    int64_t resident = static_cast<int64_t>(pages.value_or(0) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE)));
    if (reserveBlock) resident -= static_cast<int64_t>(kMemoryReserve);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 heap = ::mallinfo2();
    resident -= static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
    return resident;
}

// Maps the reserve and writes each of its pages: a mapping the process has
// not written is no memory yet, of the system's or of its group's count.
// The system fills the mapping as it makes it (MAP_POPULATE, a writable
// private mapping: pages of the process's own), in one call instead of a
// fault per page, which costs five times as long on a virtual machine; the
// writes after it then only make sure of each page. False when the system
// gives no address space for it.
bool TakeReserve() {
    if (reserveBlock) return true;
    void* block =
        ::mmap(nullptr, kMemoryReserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (block == MAP_FAILED) return false;
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    auto* bytes = static_cast<volatile unsigned char*>(block);
    for (size_t at = 0; at < kMemoryReserve; at += page) bytes[at] = 1;
    reserveBlock = block;
    return true;
}

// The room a reading of the system gives: the reserve, while not held,
// kept out of what the system leaves; while held it is in the process's
// use already.
std::optional<uint64_t> RoomBesideReserve(std::optional<uint64_t> system) {
    if (!system || reserveBlock) return system;
    return *system > kMemoryReserve ? *system - kMemoryReserve : 0;
}

// After a reading of `room` for a need of `wanted` bytes (0: none; the
// most: one counted once the room is read, which may take all of it): the
// reserve let go of when the need leaves less than the reserve beside it,
// the room short of it or not, and taken back when the room holds the need
// (a reading of no need: twice the reserve), the reserve and as much again.
// A need that fits but takes of what the reserve would leave (an open, an
// import, a command's work beside the windows' share) has the memory of the
// reserve for what follows it uncounted, as a refused one has for its
// warning; a room that only just holds the reserve again does not take it
// back, so that the next count near the limit does not let it go again.
// Whether `need` leaves less than the reserve beside it in `room`.
bool LeavesLessThanTheReserve(uint64_t room, uint64_t need) {
    return room < kMemoryReserve || need > room - kMemoryReserve;
}

void KeepReserve(std::optional<uint64_t> room, uint64_t wanted) {
    if (!room) return;
    if (wanted > 0 && LeavesLessThanTheReserve(*room, wanted)) {
        ReleaseMemoryReserve();
        return;
    }
    const uint64_t beside = wanted > 0 ? wanted : 2 * kMemoryReserve;
    if (reserveKept && !reserveBlock && *room >= beside + 2 * kMemoryReserve) TakeReserve();
}

}  // namespace

std::optional<uint64_t> AvailableMemory(const SystemFileReader& read, std::optional<uint64_t> addressSpaceLimit) {
    std::optional<uint64_t> least;
    if (const auto meminfo = read("/proc/meminfo"))
        if (const auto available = Field(*meminfo, "MemAvailable:")) Lower(least, *available);
    for (const GroupFolder& group : MemoryGroups(read))
        if (const auto room = GroupRoom(read, group)) Lower(least, *room);
    if (addressSpaceLimit) {
        const auto statm = read("/proc/self/statm");
        const auto pages = statm ? Number(Split(*statm, ' ')[0]) : std::nullopt;
        const auto size = pages.value_or(0) * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
        Lower(least, *addressSpaceLimit > size ? *addressSpaceLimit - size : 0);
    }
    return least;
}

void SetHeapThresholds() noexcept {
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeapTopKept));
#endif
}

uint64_t HeapFreeForReuse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    const struct mallinfo2 heap = ::mallinfo2();
    return heap.fordblks > heap.fsmblks ? heap.fordblks - heap.fsmblks : 0;
#else
    return 0;
#endif
}

bool GiveHeapFreeBack() {
#if defined(__GLIBC__)
    // A trim walks every free piece of the heap and asks the system to take
    // back each one's pages, those given back before as well: without
    // anything let go of since, it would give back nothing at that cost.
    // The heap's free memory itself does not tell: it holds what was given
    // back as well, resident again or not.
    constexpr int64_t kWorthIt = int64_t{1} << 20;
    if (ResidentBesideBlocks() < residentBesideBlocksAfterGiveBack + kWorthIt) return false;
    const auto start = std::chrono::steady_clock::now();
    ::malloc_trim(0);
    heapGiveBackTime += std::chrono::steady_clock::now() - start;
    ++heapGiveBacks;
    residentBesideBlocksAfterGiveBack = ResidentBesideBlocks();
    return true;
#else
    return false;
#endif
}

uint64_t HeapGiveBacks() noexcept { return heapGiveBacks; }

double HeapGiveBackSeconds() noexcept { return std::chrono::duration<double>(heapGiveBackTime).count(); }

bool HoldMemoryReserve(bool hold) {
    reserveKept = hold;
    if (hold) return TakeReserve();
    ReleaseMemoryReserve();
    return false;
}

void ReleaseMemoryReserve() noexcept {
    if (!reserveBlock) return;
    ::munmap(reserveBlock, kMemoryReserve);
    reserveBlock = nullptr;
}

bool MemoryReserveHeld() noexcept { return reserveBlock != nullptr; }

void TakeReserveBackWhereRoomAllows() noexcept {
    if (!reserveKept || reserveBlock) return;
    try {
        AvailableMemory(0);
    } catch (const std::bad_alloc&) {
        // Taken back at a later reading.
    }
}

void LetReserveGoWhereRoomIsShort() noexcept {
    if (!reserveBlock) return;
    try {
        const std::optional<uint64_t> room = AvailableMemory(0);
        if (room && *room < kMemoryReserve) ReleaseMemoryReserve();
    } catch (const std::bad_alloc&) {
        // No memory to read the room with: short of it.
        ReleaseMemoryReserve();
    }
}

std::optional<uint64_t> AvailableMemory(const SystemFileReader& read, std::optional<uint64_t> addressSpaceLimit,
                                        uint64_t wanted) {
    std::optional<uint64_t> room = RoomBesideReserve(AvailableMemory(read, addressSpaceLimit));
    if (room && *room < wanted && !heapFreeIgnored && GiveHeapFreeBack())
        room = RoomBesideReserve(AvailableMemory(read, addressSpaceLimit));
    KeepReserve(room, wanted);
    return room;
}

std::optional<uint64_t> AvailableMemory(uint64_t wanted) {
    if (overridden) {
        KeepReserve(overrideBytes, wanted);
        return overrideBytes;
    }
    rlimit limit{};
    std::optional<uint64_t> addressSpace;
    if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) addressSpace = limit.rlim_cur;
    return AvailableMemory(ReadSystemFile, addressSpace, wanted);
}

ScopedHeapFreeIgnored::ScopedHeapFreeIgnored() : old_(std::exchange(heapFreeIgnored, true)) {}

ScopedHeapFreeIgnored::~ScopedHeapFreeIgnored() { heapFreeIgnored = old_; }

ScopedAvailableMemory::ScopedAvailableMemory(std::optional<uint64_t> bytes)
    : hadOverride_(overridden), old_(overrideBytes) {
    overridden = true;
    overrideBytes = bytes;
}

ScopedAvailableMemory::~ScopedAvailableMemory() {
    overridden = hadOverride_;
    overrideBytes = old_;
}

std::string MemoryShortfall(uint64_t need, bool atLeast) {
    return MemoryShortfall(need, AvailableMemory(need), atLeast);
}

uint64_t RoomTaken(const MemoryNeed& need) {
    return std::max(need.Kept, need.Work > kWindowsReserve ? need.Work - kWindowsReserve : 0);
}

std::string MemoryShortfall(const MemoryNeed& need) { return MemoryShortfall(RoomTaken(need)); }

std::string MemoryShortfall(uint64_t need, std::optional<uint64_t> room, bool atLeast) {
    // A room read before: let go of as a reading lets it go, taken back only
    // by a reading.
    if (room && LeavesLessThanTheReserve(*room, need)) ReleaseMemoryReserve();
    if (!room || need <= *room) return {};
    constexpr uint64_t kMB = uint64_t{1} << 20;
    const auto text = [](uint64_t value) {
        char digits[24];
        return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    return std::string("it needs ") + (atLeast ? "more than " : "about ") +
           text(atLeast ? need / kMB : (need + kMB - 1) / kMB) + " MB of memory, and " + text(*room / kMB) +
           " MB are available";
}

std::optional<uint64_t> SystemFileValue(const std::string& path, std::string_view name) {
    const std::optional<std::string> text = ReadSystemFile(path);
    return text ? Field(*text, name) : std::nullopt;
}

}  // namespace mirvak
