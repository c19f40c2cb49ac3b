// The frames a user waits for after the editor's own open of a project on
// disk: the generated project (50 meshes, 100,000 faces over two LODs, 100
// bitmaps of 256 x 256, each face a bitmap at random) written into a folder
// and opened by "open .KVZ", its file chosen in the dialog, the main window
// shown and active; then, in one run, camera turns (the Left key in the
// view) textured and as wire, and Texture pressed on and off, each to the
// view painted and the driver done. The figures: each one's milliseconds
// (the medians of the run), the textured turn against the wire turn
// (x_wire) and Texture on against Texture off (x_off); the minor page
// faults of a textured and of a wire turn (faults_textured, faults_wire:
// pages the process took from the system anew while it painted); the
// paint's waits for the driver in a textured frame (waits); and the first
// textured frame's peak after the heap gave its free memory back
// (first_MB: the process's resident peak over its size before).
//
// The heap and the windows are the editor's own after an open, not a model
// put into the state: a frame that gives the driver's batches back to the
// system at each wait and faults them in again at the next shows here as
// faults_textured in the hundreds of thousands, and a textured turn of
// seconds. The benchmark reports an error when a turn after the first
// faults in more than one batch's pages (PaintBatchBytes): a frame keeps
// its memory from one batch to the next.
//
// Targets: x_wire at most 4 (2 the aim), x_off at most 5; faults_textured
// near 0; first_MB within one batch and the driver's own (FrameBytes, the
// reserve). Needs a GL context: run under xvfb-run on a screen of 1280 x
// 1024.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bench_size.h"
#include "gui_test_util.h"
#include "scene_bench.h"
#include "support/peak_memory.h"
#include "util/memory_room.h"
#include "util/paint_batch.h"

namespace mirvak {
namespace {

int64_t MinorPageFaults() {
    struct rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The project written once a process, in a folder of its name.
const std::string& FrameProjectOnDisk(std::string& why) {
    static std::string path;
    if (!path.empty()) return path;
    const std::string folder = MakeTempFolder("mirvak_bench_frame_open_") + "/ship";
    State model;
    why = GenerateProject(model, BenchModel(), {.folder = folder, .startValues = true, .projectFile = "ship.kvz"});
    if (why.empty()) path = folder + "/ship.kvz";
    return path;
}

struct FrameOpenedEditor {
    RefresherBench editor{0};

    frmmirvak& W() { return *editor.window; }

    void Settle() { editor.Settle(); }
    bool Open(const std::string& path) {
        guitest::ShowActive(&W());
        editor.dialogs.QueueOpenFile(guitest::Choice(path));
        W().RunCommand("kvzopenmenu");
        Settle();
        return editor.dialogs.MsgBoxPrompts().empty() && editor.state.MeshCount() > 0;
    }
    void Display(const char* key) { guitest::Click(W().dispbar->ButtonWidget(W().dispbar->IndexOf(key))); }
    void Turn() { guitest::Key(W().renderWindow->focustaker, Qt::Key_Left); }

    // Milliseconds and minor faults of `input` to the view painted.
    template <class Input>
    std::pair<double, int64_t> Timed(Input&& input) {
        const int64_t faults = MinorPageFaults();
        const BenchClock::time_point start = BenchClock::now();
        input();
        Settle();
        return {Seconds(start, BenchClock::now()) * 1000, MinorPageFaults() - faults};
    }
};

void BM_FrameAfterOpen(benchmark::State& bs) {
    std::string why;
    const std::string& path = FrameProjectOnDisk(why);
    if (path.empty()) return bs.SkipWithError(why.c_str());
    // The heap's thresholds as the editor starts with them: the generation
    // of the project frees large blocks, which raise glibc's own in this
    // process as nothing in the editor's start raises them.
    SetHeapThresholds();
    FrameOpenedEditor e;
    if (!e.Open(path)) return bs.SkipWithError("the project did not open");
    // The view's keys go to the box a click in the view focuses.
    guitest::FocusAndWait(e.W().renderWindow->focustaker);
    e.Settle();
    // A first textured frame and a first wire one: the driver's programs
    // for both kinds made.
    e.Timed([&] { e.Display("texture"); });
    e.Timed([&] { e.Turn(); });
    e.Timed([&] { e.Display("wireframe"); });
    e.Timed([&] { e.Turn(); });

    std::vector<double> wire, textured, on, off;
    std::vector<double> texturedFaults, wireFaults;
    double waits = 0;
    for (auto _ : bs) {
        const auto [wireMs, wireFault] = e.Timed([&] { e.Turn(); });
        const auto [onMs, onFault] = e.Timed([&] { e.Display("texture"); });
        const auto [turnMs, turnFault] = e.Timed([&] { e.Turn(); });
        waits = e.editor.controller->WaitsInLastPaint();
        const auto [offMs, offFault] = e.Timed([&] { e.Display("wireframe"); });
        bs.SetIterationTime(turnMs / 1000);
        wire.push_back(wireMs), textured.push_back(turnMs), on.push_back(onMs), off.push_back(offMs);
        texturedFaults.push_back(static_cast<double>(turnFault));
        wireFaults.push_back(static_cast<double>(wireFault));
    }
    // The first textured frame of the kept scene, the heap's free memory
    // given back before it.
    e.Timed([&] { e.Display("texture"); });
    ::malloc_trim(0);
    testmemory::ResetPeakResident();
    const uint64_t before = testmemory::StatusBytes("VmRSS:").value_or(0);
    e.Timed([&] { e.Turn(); });
    const uint64_t peak = testmemory::StatusBytes("VmHWM:").value_or(before);
    e.Timed([&] { e.Display("wireframe"); });

    bs.counters["wire_ms"] = Median(wire);
    bs.counters["textured_ms"] = Median(textured);
    bs.counters["on_ms"] = Median(on);
    bs.counters["off_ms"] = Median(off);
    bs.counters["x_wire"] = Median(textured) / std::max(Median(wire), 1e-3);
    bs.counters["x_off"] = Median(on) / std::max(Median(off), 1e-3);
    bs.counters["faults_textured"] = Median(texturedFaults);
    bs.counters["faults_wire"] = Median(wireFaults);
    bs.counters["waits"] = waits;
    bs.counters["first_MB"] = static_cast<double>(peak > before ? peak - before : 0) / 1e6;
    const double batchPages = static_cast<double>(kPaintBatchBytes) / static_cast<double>(::sysconf(_SC_PAGESIZE));
    if (Median(texturedFaults) > batchPages) {
        const auto whole = [](double v) { return std::to_string(static_cast<int64_t>(v + 0.5)); };
        const std::string said = "a textured turn faulted in " + whole(Median(texturedFaults)) +
                                 " pages, more than a batch's, in " + whole(Median(textured)) + " ms (a wire turn " +
                                 whole(Median(wire)) + " ms, Texture on " + whole(Median(on)) + " ms, off " +
                                 whole(Median(off)) + " ms, " + whole(waits) +
                                 " waits): the driver's memory was given back between the paint's steps";
        bs.SkipWithError(said.c_str());
    }
}
BENCHMARK(BM_FrameAfterOpen)->Iterations(BenchRepeats(5))->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
