// How much more memory the process can get, read from the system, and the
// refusal of a command that would need more. A command that builds a large
// model (an import, open, merge) counts what it will build first and asks
// here before it takes the memory: under a memory limit the system ends a
// process that goes beyond it without a word (no allocation fails first),
// and the unsaved model would be lost.
//
// The files of /proc and /sys it reads report a size of 0, so it reads them
// itself, to their end, up to 4 MiB: the one file reader of the program
// besides util/file_io.h.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "util/paint_batch.h"

namespace mirvak {

// The text of a file of /proc or /sys, or nullopt when it cannot be read.
using SystemFileReader = std::function<std::optional<std::string>(const std::string& path)>;

// What a command leaves of the memory it finds for the program's own work
// beside it once it is done: the windows showing its result (their rows
// and controls painted anew), which its work may use while they show
// nothing new (RoomTaken), and beside them what the work's reserve keeps
// for a message (kWorkReserve). Not the view's part: each command counts
// the view's display lists of what it brings or changes and the graphics
// driver's working memory for the first frame that draws them, which
// follows what that frame draws (ShownBytes, RedrawBytes, and for a change
// of what the view shows SceneBuildBytes, from the table of
// model/view_lists.h: one batch of what the driver sorts at most). Beside
// those the reserve holds a repaint that nothing counts (the view painted
// again after a warning, a press in the state it sets, a window brought to
// the front): whatever it draws, a frame sorts one batch of the driver's at
// most (kPaintBatchBytes, util/paint_batch.h), and lets it go once drawn;
// with the driver's own beside the batch a first frame took up to 17.7 MB
// (bench/gui/bench_frame.cpp, BM_FrameAfter: the generated model of
// 100,000 faces, glibc's free memory given back first), a press in the
// memory walk's model 17 MB: the batch and four MiB beside it. Measured in
// the running editor: open of a project of 20 faces and one small bitmap
// took 15.2 MB with its first paint, the process's free memory given back
// first (bench/gui/bench_command_memory.cpp); a warning shown over the
// windows 0.5 MB.
inline constexpr uint64_t kMemoryReserve = kPaintBatchBytes + (uint64_t{4} << 20);

// The windows' share of the reserve: what a command's work may use of it
// while the windows show nothing new (RoomTaken).
inline constexpr uint64_t kWindowsReserve = uint64_t{8} << 20;

// What a command leaves while it works: the view draws no frame then (the
// windows paint only the "Processing" window and controls whose text
// changed), and a message may have to be shown if its work fails (a
// warning took 0.5 MB). The reserve less the windows' share.
inline constexpr uint64_t kWorkReserve = kMemoryReserve - kWindowsReserve;

// What the heap keeps free at its top before it gives it back to the system
// of itself (glibc's trim threshold): two batches of the paint. Where the
// context draws in software the paint waits for the driver between its
// batches (PaintBatchBytes), and the driver lets each batch's blocks go at
// the wait: given back at once, as glibc's own threshold of 128 KiB gives
// them, the next batch faulted the same pages in again, hundreds of times
// a frame (a textured turn of the generated model of 100,000 faces took 4
// to 10 s in place of 0.6; bench/gui/bench_frame_open.cpp). The driver's
// blocks of a batch span more than its written pages (a textured step
// writes some 38 KB of a block of 64 KiB), hence two. The pages the heap
// keeps are the process's until a count short of room gives them back
// (GiveHeapFreeBack, AvailableMemory): they are room as much as the
// system's free memory is.
inline constexpr uint64_t kHeapTopKept = 2 * kPaintBatchBytes;

// Sets the heap's thresholds as the program runs with them: kHeapTopKept
// kept at the top, and blocks of 128 KiB or more mapped on their own and
// given back when freed (glibc's starting threshold, held: it would
// otherwise rise as large blocks are freed, and what the heap keeps would
// depend on what ran before). At start-up (ui::Application), before the
// reserve is taken.
void SetHeapThresholds() noexcept;

// A command's need in two parts: what it holds at most while it works
// (scratch it lets go before the windows show its result, with what it
// keeps), and what it keeps once done, with what the windows take to show
// that. A need of one number is kept whole.
struct MemoryNeed {
    uint64_t Work = 0;
    uint64_t Kept = 0;
};

// The part of AvailableMemory() a need takes: its kept part, or its work
// less what of the reserve the work may use (the windows' share,
// kWindowsReserve), whichever is more.
uint64_t RoomTaken(const MemoryNeed& need);

// The bytes of memory the process can still get, the reserve kept out of
// them (HoldMemoryReserve, below): what the system leaves while the process
// holds the reserve (its pages are then the process's own use), that less
// kMemoryReserve while it does not. The system's part is the least of
//  - MemAvailable of /proc/meminfo (what the system can give without
//    swapping);
//  - for the process's memory control group and every group above it, its
//    limit less what it holds that cannot be reclaimed: cgroup v2
//    memory.max ("max": no limit) less memory.current, cgroup v1
//    memory.limit_in_bytes less memory.usage_in_bytes, each plus the file
//    cache of its memory.stat, inactive and active, which the kernel
//    reclaims before the group runs out;
//    the groups found through /proc/self/cgroup, their folders through the
//    mounts of /proc/self/mountinfo;
//  - the address-space limit (RLIMIT_AS), when there is one, less the
//    process's size (/proc/self/statm).
// nullopt when none of them can be read: nothing is then refused.
//
// A count of a need asks with it (`wanted`); a reading that asks for no
// need in particular asks 0 and gives nothing back, and one that counts its
// need once it has read the room asks the default. Short of `wanted`, what
// the program let go of since the heap last gave its free memory back is
// given back to the system first (GiveHeapFreeBack), and the room read
// again: the system then counts it as free, and it is room for whatever the
// need is, a new mapping among them (a file read whole, a texture, the
// driver's compiled code, one large block), which the heap's free pieces
// could not serve. Free memory is never counted beside what the system
// says: a free piece serves only a block it can hold, in the arena of the
// thread that asks, which the program cannot know of a need. Under an
// address-space limit the heap's free pages within it stay the process's
// size, and are not room.
//
// A need the room is still short of has the reserve let go of
// (ReleaseMemoryReserve): the refusal's warning, its box and the repaints
// after it take their memory from it. So has one that fits but leaves less
// than the reserve beside it, and a reading that counts its need after it
// (the default): what follows such a command uncounted (its work beside
// the windows' share of the reserve, RoomTaken; the windows painted again)
// takes its memory from the reserve. A later reading that finds room for
// the need, the reserve and as much again beside (one of no need: twice
// the reserve) takes it back. The room a reading gives is the same whether
// the reserve is held or not.
std::optional<uint64_t> AvailableMemory(uint64_t wanted = std::numeric_limits<uint64_t>::max());

// The same from the given files and address-space limit (nullopt: none),
// without the reserve: what the system leaves.
std::optional<uint64_t> AvailableMemory(const SystemFileReader& read, std::optional<uint64_t> addressSpaceLimit);

// AvailableMemory(wanted) with the system's files read through `read` and
// the given address-space limit: the reserve held, let go of and taken
// back, and the heap's free memory given back, as it does. Tests.
std::optional<uint64_t> AvailableMemory(const SystemFileReader& read, std::optional<uint64_t> addressSpaceLimit,
                                        uint64_t wanted);

// The reserve the program holds for a warning and the repaints after it
// (kMemoryReserve): pages of its own, each written once, so that the system
// counts them as the process's (resident, in its memory group's use, in its
// size), taken with nothing in the program using them. A want of memory
// does not leave room for a message unless something let go of memory
// first: the reserve is let go of (returned to the system whole, its
// address space with it) the moment a count finds the room short of a
// need, or the program meets a want of memory, before the user is told;
// the memory is then the system's to give to the warning, its box and
// the windows painted again. The program holds it from its start
// (HoldMemoryReserve): without, AvailableMemory() keeps kMemoryReserve out
// of what the system leaves, and nothing holds it.
//
// Takes the reserve, and holds it from now on (taken back after each
// release once a reading finds room for it). False when the system gave no
// memory for it: it is taken at a later reading. With false, lets go of it
// and holds none from now on (tests).
bool HoldMemoryReserve(bool hold = true);

// Lets go of the reserve, when held. Takes no memory; never fails.
void ReleaseMemoryReserve() noexcept;

// Lets go of the reserve, when held, where the room beside it is less than
// the reserve itself: read as the user's input arrives (ui::Application),
// before the toolkit takes any memory for it. Near the limit the input's own
// handling (the press shown, the windows painted) would otherwise take its
// pages before any count let the reserve go, from what the system can
// reclaim of the group's file cache alone, which may be next to nothing.
// Reads nothing while the reserve is let go of (a reading takes it back),
// gives nothing of the heap back; a want of memory in the reading lets it
// go.
void LetReserveGoWhereRoomIsShort() noexcept;

// Takes the reserve back where a reading of no need finds room for it
// (AvailableMemory(0)), when it was let go of and is to be held: read as the
// program goes idle after its work (ui::Application), so that a command
// that let it go of for what followed it uncounted leaves it held again for
// the user's next input, where the room allows. Reads nothing while it is
// held; a want of memory in the reading leaves it let go of.
void TakeReserveBackWhereRoomAllows() noexcept;

// Whether the reserve is held now.
bool MemoryReserveHeld() noexcept;

// Gives what the process's heap holds free back to the system (glibc's
// malloc_trim: the free pieces' whole pages of every arena, and the top of
// the heap), when it holds a MiB or more resident again since it last did:
// the process's resident size, and its memory control group's use, fall by
// them. Takes no memory; a walk of the allocator's free pieces and a call
// to the system for each, from a few milliseconds for a heap of hundreds of
// MB with tens of MB free to seconds for one of a million small pieces,
// done only when a need is short of the room. What it holds resident again
// is what the process's resident size grew by since, beyond what the
// heap's blocks in use grew by (the reserve not counted): what the program
// took and let go of. True when it gave back.
bool GiveHeapFreeBack();

// How often the heap gave its free memory back (GiveHeapFreeBack), and the
// time it took, all told: tests and benchmarks.
uint64_t HeapGiveBacks() noexcept;
double HeapGiveBackSeconds() noexcept;

// What the process's heap holds free for reuse: the memory the program let
// go of that the allocator keeps (glibc's mallinfo2: its free chunks, less
// the small ones of its fast bins, which serve only allocations of their
// size), every arena's. The system counts it as the process's (resident,
// and in its size and its group's use) until it is given back
// (GiveHeapFreeBack). Takes no memory. 0 where the allocator tells nothing.
uint64_t HeapFreeForReuse();

// While one lives, AvailableMemory() gives none of the heap's free memory
// back to the system before it reads the room: what a program that left it
// to the heap would count, which a run under a memory limit is compared
// with (bench/limit_sequence.sh).
class ScopedHeapFreeIgnored {
public:
    ScopedHeapFreeIgnored();
    ~ScopedHeapFreeIgnored();
    ScopedHeapFreeIgnored(const ScopedHeapFreeIgnored&) = delete;
    ScopedHeapFreeIgnored& operator=(const ScopedHeapFreeIgnored&) = delete;

private:
    bool old_;
};

// While one lives, AvailableMemory() gives `bytes` (nullopt: nothing known)
// in place of what the system says, the room with the reserve kept out of
// it: tests of a refusal. The reserve is let go of and taken back as that
// room finds.
class ScopedAvailableMemory {
public:
    explicit ScopedAvailableMemory(std::optional<uint64_t> bytes);
    ~ScopedAvailableMemory();
    ScopedAvailableMemory(const ScopedAvailableMemory&) = delete;
    ScopedAvailableMemory& operator=(const ScopedAvailableMemory&) = delete;

private:
    bool hadOverride_;
    std::optional<uint64_t> old_;
};

// Empty when `need` bytes fit what AvailableMemory() gives (or nothing is
// known); otherwise the reason, as "it needs about 7400 MB of memory, and
// 1843 MB are available" ("more than" in place of "about" when need is only
// what was counted so far). Megabytes of 2^20 bytes, the need rounded up
// (down after "more than"), the room down.
std::string MemoryShortfall(uint64_t need, bool atLeast = false);

// The same against a room already read. Short of it, or with less than the
// reserve beside it, the reserve is let go of (ReleaseMemoryReserve), as
// AvailableMemory lets it go.
std::string MemoryShortfall(uint64_t need, std::optional<uint64_t> room, bool atLeast);

// The same for a need in two parts, the megabytes those RoomTaken gives.
std::string MemoryShortfall(const MemoryNeed& need);

// The value of a "name value" or "name: value kB" line of a file of /proc or
// /sys (in bytes for one in kB), read as AvailableMemory reads its files:
// e.g. the process's peak resident size, "VmHWM:" of /proc/self/status.
// nullopt when the file or the line cannot be read.
std::optional<uint64_t> SystemFileValue(const std::string& path, std::string_view name);

}  // namespace mirvak
