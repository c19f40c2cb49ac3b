// The test programs' operator new and delete: malloc and free, with the
// failure that allocation_failure.h arms.
#include "allocation_failure.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <malloc.h>
#include <pthread.h>
#include <unistd.h>
#include <unwind.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include <gtest/gtest.h>

// The allocator's own code, which the walk up the stack of Reach::ProgramCode
// passes over: a section of its own, whose bounds the linker gives.
#define TESTALLOC_OWN_CODE __attribute__((section("testalloc_own_code"), noinline))
extern "C" const char __start_testalloc_own_code[];
extern "C" const char __stop_testalloc_own_code[];

namespace testalloc {
namespace {

// Per thread: the view's and the toolkit's own threads, and the driver's,
// never fail.
thread_local bool armed = false;
thread_local bool full = false;  // every allocation fails once the first has
thread_local bool met = false;
thread_local std::size_t left = 0;
thread_local Reach reach = Reach::Anywhere;
thread_local std::size_t count = 0;
// NoteProgramAllocations: the places of the allocations the program meets,
// in a buffer of their own (a vector would allocate inside the allocation).
constexpr std::size_t kMostNoted = 1 << 16;
thread_local bool noting = false;
thread_local Reach notingReach = Reach::ProgramCode;
thread_local std::size_t notedCount = 0;
std::size_t noted[kMostNoted];
// The bytes held, as blocks were taken and given back on this thread since
// the last ResetPeak, and the most of them.
thread_local std::ptrdiff_t held = 0;
thread_local std::ptrdiff_t peak = 0;

// The failures made, each with the thread it was made on and the stack it
// was made from, in a buffer of their own (FailuresMade).
constexpr std::size_t kMostRecorded = 256;
constexpr std::size_t kRecordedDepth = 64;
struct Recorded {
    long thread = 0;
    std::size_t depth = 0;
    uintptr_t stack[kRecordedDepth] = {};
};
Recorded recorded[kMostRecorded];
std::atomic<std::size_t> recordedCount{0};

// The watch over the thread under test from FailAfter to the end of its
// test (Watchdog): its allocations so far, and whether one is watched.
std::atomic<std::size_t> watchedAllocations{0};
std::atomic<bool> watching{false};
thread_local bool watchedHere = false;

long ThisThread() { return static_cast<long>(::gettid()); }

std::ptrdiff_t BlockBytes(void* p) { return static_cast<std::ptrdiff_t>(malloc_usable_size(p) + sizeof(std::size_t)); }

void Free(void* p) {
    if (!p) return;
    held -= BlockBytes(p);
    std::free(p);
}

// The libraries whose frames run their cleanups as an exception passes
// them, by the start of their file name.
bool CleansUp(const char* file) {
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    for (const char* library : {"libstdc++.", "libgcc_s.", "libc.", "libm.", "libQt6Core."})
        if (std::strncmp(name, library, std::strlen(library)) == 0) return true;
    return false;
}

// The toolkit's libraries and plugins, by their file name.
bool IsToolkit(const char* file) {
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    return std::strncmp(name, "libQt6", 6) == 0 || std::strstr(file, "/qt6/plugins/") != nullptr;
}

// The GL driver's libraries, by their file name: the GL and GLX dispatch,
// Mesa's drivers and LLVM, which compiles their shaders.
bool IsDriver(const char* file) {
    const char* slash = std::strrchr(file, '/');
    const char* name = slash ? slash + 1 : file;
    for (const char* library : {"libGL", "libEGL", "libglapi", "libgallium", "libLLVM", "libvulkan"})
        if (std::strncmp(name, library, std::strlen(library)) == 0) return true;
    return std::strstr(name, "_dri.") != nullptr || std::strstr(file, "/dri/") != nullptr;
}

// The code of the loaded files, what each is to a passing exception; made
// when a failure is armed (dladdr, which searches symbol tables, is too slow
// for every allocation). Code no file holds (the shaders the driver
// compiled) is the driver's.
enum class CodeKind : uint8_t { Program, CleansUp, Toolkit, Driver, Other };
struct CodeRange {
    uintptr_t begin = 0, end = 0;
    CodeKind kind = CodeKind::Other;
};
constexpr std::size_t kMostRanges = 1024;
CodeRange codeRanges[kMostRanges];
std::size_t codeRangeCount = 0;
// Whether a file of the driver's is loaded: then every stack a failure
// would land on is searched for its frames.
bool driverLoaded = false;

int NoteCode(dl_phdr_info* info, std::size_t, void* programBase) {
    const bool program = reinterpret_cast<void*>(info->dlpi_addr) == programBase;
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const CodeKind kind = program           ? CodeKind::Program
                          : CleansUp(name)  ? CodeKind::CleansUp
                          : IsToolkit(name) ? CodeKind::Toolkit
                          : IsDriver(name)  ? CodeKind::Driver
                                            : CodeKind::Other;
    if (kind == CodeKind::Driver) driverLoaded = true;
    for (int i = 0; i < info->dlpi_phnum && codeRangeCount < kMostRanges; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        codeRanges[codeRangeCount++] = {begin, begin + segment.p_memsz, kind};
    }
    return 0;
}

// Whether the toolkit's code at an address paints (ToolkitPainting), as
// found before: an address, its answer in the low bit. The walks up the
// stack pass the same few frames of the toolkit allocation after
// allocation, and dladdr takes long over their symbols. Emptied when the
// loaded files change.
constexpr std::size_t kPaintingSlots = 1 << 12;
uintptr_t paintingFound[kPaintingSlots];

// The count of files loaded and unloaded when the code was last noted.
unsigned long long loadsNoted = 0, unloadsNoted = 0;
bool codeNoted = false;

int LoadCounts(dl_phdr_info* info, std::size_t size, void*) {
    if (size < offsetof(dl_phdr_info, dlpi_subs) + sizeof(info->dlpi_subs)) return -1;
    loadsNoted = info->dlpi_adds;
    unloadsNoted = info->dlpi_subs;
    return 1;  // the counts are the same in every entry
}

void NoteLoadedCode() {
    // The code noted stays while no file has been loaded or unloaded since.
    const unsigned long long loads = loadsNoted, unloads = unloadsNoted;
    if (dl_iterate_phdr(LoadCounts, nullptr) == 1 && codeNoted && loads == loadsNoted && unloads == unloadsNoted)
        return;
    Dl_info self{};
    if (dladdr(reinterpret_cast<const void*>(&CleansUp), &self) == 0) return;
    codeRangeCount = 0;
    driverLoaded = false;
    dl_iterate_phdr(NoteCode, self.dli_fbase);
    std::memset(paintingFound, 0, sizeof paintingFound);
    codeNoted = true;
}

// Code no file holds (the GL driver's compiled shaders, or a file loaded
// since the code was noted) is taken for the driver's.
CodeKind KindOf(uintptr_t at) {
    for (std::size_t i = 0; i < codeRangeCount; ++i)
        if (at >= codeRanges[i].begin && at < codeRanges[i].end) return codeRanges[i].kind;
    return CodeKind::Driver;
}

// Whether the toolkit's code at `at` paints (a widget's paint, a style's
// drawing, a painter): an exception passing it leaves the painter active
// on the window's backing store for good, and the window never paints
// again, which no program can mend. By the name of its function.
TESTALLOC_OWN_CODE bool NamedPainting(uintptr_t at) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(at), &info) == 0 || !info.dli_sname) return false;
    for (const char* mark : {"paintEvent", "drawWidget", "paintAndFlush", "QPainter", "draw", "Paint"})
        if (std::strstr(info.dli_sname, mark)) return true;
    return false;
}

TESTALLOC_OWN_CODE bool ToolkitPainting(uintptr_t at) {
    // A slot holds the address shifted up by one bit and the answer in the
    // low bit; 0 marks it free. Past a few taken slots the name is looked
    // up each time.
    const uintptr_t key = at << 1;
    std::size_t slot = (at ^ (at >> 12)) % kPaintingSlots;
    for (std::size_t probe = 0; probe < 8; ++probe, slot = (slot + 1) % kPaintingSlots) {
        const uintptr_t found = paintingFound[slot];
        if (found == 0) {
            const bool painting = NamedPainting(at);
            paintingFound[slot] = key | (painting ? 1 : 0);
            return painting;
        }
        if ((found & ~uintptr_t{1}) == key) return (found & 1) != 0;
    }
    return NamedPainting(at);
}

// The walk up the stack from an allocation: whether the toolkit's frames
// may be passed, whether the program's code was reached first, and whether
// the stack holds a frame of the driver's. Past the program's first frame,
// or for a failure of Reach::Anywhere, the walk goes on to the stack's end
// looking for the driver's frames alone: a failure there would pass the
// driver's code, which cleans up nothing and leaves its locks held (its
// threads wait on them for good), even when it called the program's code
// (a template of the standard library the program instantiated, bound in
// its place).
struct Walk {
    bool anywhere = false;
    bool passToolkit = false;
    bool programFirst = false;
    bool driver = false;
};

TESTALLOC_OWN_CODE _Unwind_Reason_Code WalkStep(_Unwind_Context* context, void* arg) {
    Walk& walk = *static_cast<Walk*>(arg);
    const uintptr_t ip = _Unwind_GetIP(context);
    if (ip == 0) return _URC_END_OF_STACK;
    const auto* at = reinterpret_cast<const char*>(ip - 1);
    if (at >= __start_testalloc_own_code && at < __stop_testalloc_own_code) return _URC_NO_REASON;
    const CodeKind kind = KindOf(ip - 1);
    if (kind == CodeKind::Driver) {
        walk.driver = true;
        return _URC_END_OF_STACK;
    }
    if (walk.anywhere || walk.programFirst) return _URC_NO_REASON;
    switch (kind) {
    case CodeKind::Program:
        walk.programFirst = true;
        return _URC_NO_REASON;
    case CodeKind::CleansUp:
        return _URC_NO_REASON;
    case CodeKind::Toolkit:
        return walk.passToolkit && !ToolkitPainting(ip - 1) ? _URC_NO_REASON : _URC_END_OF_STACK;
    case CodeKind::Driver:
    case CodeKind::Other:
        break;
    }
    return _URC_END_OF_STACK;
}

// Whether an allocation here may fail as `where` lets it: never with a
// frame of the driver's on the stack; for Reach::Anywhere else always, for
// the others when a std::bad_alloc thrown here meets the program's code
// before any frame that `where` does not let it pass.
TESTALLOC_OWN_CODE bool MayFailHere(Reach where) {
    NoteLoadedCode();
    Walk walk;
    walk.anywhere = where == Reach::Anywhere;
    if (walk.anywhere && !driverLoaded) return true;
    walk.passToolkit = where == Reach::ProgramOrToolkitCode;
    _Unwind_Backtrace(WalkStep, &walk);
    return !walk.driver && (walk.anywhere || walk.programFirst);
}

// The stack of a failure made, its return addresses innermost first.
struct StackCopy {
    Recorded* into;
};

TESTALLOC_OWN_CODE _Unwind_Reason_Code CopyStep(_Unwind_Context* context, void* arg) {
    Recorded& record = *static_cast<StackCopy*>(arg)->into;
    const uintptr_t ip = _Unwind_GetIP(context);
    if (ip == 0 || record.depth == kRecordedDepth) return _URC_END_OF_STACK;
    const auto* at = reinterpret_cast<const char*>(ip - 1);
    if (at < __start_testalloc_own_code || at >= __stop_testalloc_own_code) record.stack[record.depth++] = ip;
    return _URC_NO_REASON;
}

TESTALLOC_OWN_CODE void RecordFailure() {
    const std::size_t k = recordedCount.load(std::memory_order_relaxed);
    if (k >= kMostRecorded) return;
    Recorded& record = recorded[k];
    record.thread = ThisThread();
    record.depth = 0;
    StackCopy copy{&record};
    _Unwind_Backtrace(CopyStep, &copy);
    recordedCount.store(k + 1, std::memory_order_release);
}

// The watch over the thread under test: a failure that leaves a lock held
// (in a library that does not clean up as the exception passes) stops it
// for good, waiting on that lock, there or in a later call of that library
// (a paint after the failure was disarmed). A thread watched that allocates
// nothing for this long is taken to be stuck so: the watchdog names the test
// and the last failure made, and ends the process, so that the test command
// goes on with the tests after it.
constexpr unsigned kStuckSeconds = 120;

void TellStuck() {
    const auto say = [](const char* text) { (void)!::write(2, text, std::strlen(text)); };
    say("\nallocation_failure: the thread under test allocated nothing for 120 s since its test "
        "armed a failure; stuck, it seems, on a lock a failure left held.\n");
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        say("The test: ");
        say(test->test_suite_name());
        say(".");
        say(test->name());
        say("\n");
    }
    const std::size_t n = recordedCount.load(std::memory_order_acquire);
    if (n > 0) {
        say("The last failure made, from:\n");
        const Recorded& last = recorded[n - 1];
        void* stack[kRecordedDepth];
        for (std::size_t i = 0; i < last.depth; ++i) stack[i] = reinterpret_cast<void*>(last.stack[i]);
        ::backtrace_symbols_fd(stack, static_cast<int>(last.depth), 2);
    }
}

void* Watchdog(void*) {
    std::size_t seen = 0;
    unsigned still = 0;
    for (;;) {
        ::sleep(1);
        const std::size_t now = watchedAllocations.load(std::memory_order_relaxed);
        if (!watching.load(std::memory_order_acquire) || now != seen) {
            seen = now;
            still = 0;
            continue;
        }
        if (++still < kStuckSeconds) continue;
        TellStuck();
        std::abort();
    }
    return nullptr;
}

void StartWatchdog() {
    static pthread_once_t once = PTHREAD_ONCE_INIT;
    pthread_once(&once, [] {
        pthread_t thread;
        if (pthread_create(&thread, nullptr, Watchdog, nullptr) == 0) pthread_detach(thread);
    });
}

// Ends the watch with the test, on the thread that runs the tests.
class EndOfTestWatch : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        watchedHere = false;
        watching.store(false, std::memory_order_release);
    }
};

[[maybe_unused]] const bool watchEndsWithTheTest = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTestWatch);
    return true;
}();

TESTALLOC_OWN_CODE void* Allocate(std::size_t size, std::size_t alignment) {
    ++count;
    if (watchedHere) watchedAllocations.fetch_add(1, std::memory_order_relaxed);
    if (noting && notedCount < kMostNoted && MayFailHere(notingReach)) noted[notedCount++] = count - 1;
    if (armed && left == 0 && !MayFailHere(reach)) {
        // Passed on to the next allocation.
    } else if (armed) {
        if (left == 0) {
            armed = full;  // one failure per arming, unless the heap stays full: the handlers of it may allocate
            met = true;
            RecordFailure();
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

void FailAfter(std::size_t succeeding, bool heapStaysFull, Reach where) {
    armed = false;
    StartWatchdog();
    NoteLoadedCode();
    watchedHere = true;
    watching.store(true, std::memory_order_release);
    armed = true;
    reach = where;
    full = heapStaysFull;
    met = false;
    left = succeeding;
    count = 0;
}

void Disarm() { armed = false; }

void NoteProgramAllocations(Reach where) {
    NoteLoadedCode();
    notingReach = where;
    notedCount = 0;
    noting = true;
}

std::vector<std::size_t> ProgramAllocations() {
    noting = false;
    if (notedCount == kMostNoted) ADD_FAILURE() << "more allocations the program meets than can be noted";
    return std::vector<std::size_t>(noted, noted + notedCount);
}

std::vector<FailureMade> FailuresMade() {
    const std::size_t n = recordedCount.load(std::memory_order_acquire);
    std::vector<FailureMade> made(n);
    for (std::size_t k = 0; k < n; ++k) {
        made[k].thread = recorded[k].thread;
        for (std::size_t i = 0; i < recorded[k].depth; ++i)
            made[k].stack.push_back(reinterpret_cast<const void*>(recorded[k].stack[i]));
    }
    return made;
}

void ForgetFailuresMade() { recordedCount.store(0, std::memory_order_release); }

void ResetPeak() { held = peak = 0; }

std::size_t PeakBytes() { return static_cast<std::size_t>(peak); }

bool FailureMet() { return met; }

std::size_t AllocationCount() { return count; }

void ResetCount() { count = 0; }

std::size_t AtEveryAllocation(const std::function<void()>& setup, const std::function<void()>& command,
                              const std::function<void(bool completed)>& check, std::size_t limit, bool heapStaysFull) {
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
TESTALLOC_OWN_CODE void* operator new(std::size_t size) { return testalloc::Allocate(size, 0); }
TESTALLOC_OWN_CODE void* operator new[](std::size_t size) { return testalloc::Allocate(size, 0); }
TESTALLOC_OWN_CODE void* operator new(std::size_t size, std::align_val_t alignment) {
    return testalloc::Allocate(size, static_cast<std::size_t>(alignment));
}
TESTALLOC_OWN_CODE void* operator new[](std::size_t size, std::align_val_t alignment) {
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
