// A frame of the view on the generated model (50 meshes, 100,000 faces over
// two LODs, 100 bitmaps of 256 x 256) with software OpenGL, at a view of
// 892 x 892 pixels (its size on a screen of 1280 x 1024) and of 1600 x 1200:
// the paint's time (a repaint of the kept scene, the drawing finished), the
// waits for the driver it made (waits), and the graphics driver's working
// memory: the first frame's peak (first_MB: the process's resident peak over
// its size before, its free memory given back first, the scene built and the
// driver having drawn one mesh of it), and what the heap holds more after the
// timed frames than before the first (kept_MB: the driver lets each batch go
// once drawn).
//
// Scenes: the face level as wire with every face selected and the normals
// shown (67,000 faces, 200,000 points and line ends of marks, some 215 MiB
// sorted: the largest wire frame of the model), and the mesh level textured
// (133,000 faces in two passes, the texture changing at almost every face).
//
// BM_FrameStepMemory measures apart what the driver holds of a textured
// step, per change of texture and per face (the figures of
// model/view_lists.h).
//
// Targets: the first frame's peak within one batch of the paint
// (PaintBatchBytes, model/view_lists.h, where the measurements that chose it
// are), kept_MB near 0. Needs a GL context: run under xvfb-run on a screen
// of 1600 x 1200 at least.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <vector>

#include "bench_size.h"
#include "scene_bench.h"
#include "support/peak_memory.h"

namespace mirvak {
namespace {

using Clock = BenchClock;

enum FrameScene { kWireFaceLevel = 0, kTexturedMeshLevel = 1 };

using testmemory::HeapInUse;

// BM_Frame's scenes on the generated model of 100,000 faces in a view of
// width x height pixels, the scene's modes pressed, every mesh shown.
struct FrameSceneBench {
    FrameSceneBench(bool wire, int width, int height) : editor(0) {
        editor.LoadModel(100000, false);
        for (Mesh& mesh : editor.state.Meshes)
            for (Face& face : mesh.LODs[0].Faces) face.Selected = wire ? -1 : 0;
        editor.View().setFixedSize(width, height);
        frmmirvak& w = *editor.window;
        w.dispbar->Press(wire ? "wireframe" : "texture");
        w.dispbar->Press("norm");
        w.dispbar->Press(wire ? "face" : "mesh");
    }
    // The first `shown` meshes shown, the others hidden.
    void Show(size_t shown) {
        std::vector<Mesh>& meshes = editor.state.Meshes;
        for (size_t m = 0; m < meshes.size(); ++m) meshes[m].Visible = m < shown ? 1 : 0;
        editor.controller->SceneLeftToNextBuild();
        editor.controller->CreateCall();
    }
    void ShowAll() { Show(editor.state.Meshes.size()); }
    SceneBench editor;
};

void BM_Frame(benchmark::State& bs) {
    const bool wire = bs.range(0) == kWireFaceLevel;
    const int width = static_cast<int>(bs.range(1)), height = width == 892 ? 892 : 1200;
    FrameSceneBench scene(wire, width, height);
    SceneBench& editor = scene.editor;
    // Mesh 0 alone shown and every face selected, in the scene's modes.
    scene.Show(1);
    editor.Repaint();
    // The first frame of the whole scene.
    scene.ShowAll();
    ::malloc_trim(0);
    const uint64_t heapBefore = HeapInUse();
    testmemory::ResetPeakResident();
    const uint64_t before = testmemory::StatusBytes("VmRSS:").value_or(0);
    editor.Repaint();
    const uint64_t peak = testmemory::StatusBytes("VmHWM:").value_or(before);
    for (auto _ : bs) {
        const Clock::time_point start = Clock::now();
        editor.Repaint();
        bs.SetIterationTime(Seconds(start, Clock::now()));
    }
    ::malloc_trim(0);
    const uint64_t heapAfter = HeapInUse();
    bs.counters["first_MB"] = static_cast<double>(peak - before) / 1e6;
    bs.counters["kept_MB"] = static_cast<double>(heapAfter > heapBefore ? heapAfter - heapBefore : 0) / 1e6;
    bs.counters["waits"] = editor.controller->WaitsInLastPaint();
    bs.counters["view_px"] = editor.View().width() * editor.View().height();
}
BENCHMARK(BM_Frame)
    ->ArgNames({"textured", "width"})
    ->ArgsProduct({{kWireFaceLevel, kTexturedMeshLevel}, {892, 1600}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What the software driver keeps of a textured step, measured rather than
// estimated: a list of `faces` small textured quads (8 x 8 pixels each, in a
// grid over the view, as the generated model's faces are drawn), the
// texture changed before every `run` faces, called once with the drawing
// finished after it. The process's resident peak over its size before
// (first_MB: what the driver sorted and held of that one batch, its free
// memory given back first), and its resident size after the call before
// the wait (sorted_MB: what it sorted, nothing drawn yet). The figures per
// face and per change of texture come from two sizes of each. culled: every
// face turned away and culled, as a textured scene culls the faces that
// turn their back to the view.
// BM_FrameStepMemory/faces:N/run:R/culled:C.
void BM_FrameStepMemory(benchmark::State& bs) {
    const int faces = static_cast<int>(bs.range(0)), run = static_cast<int>(bs.range(1));
    SceneBench editor(0);
    editor.View().setFixedSize(892, 892);
    editor.Repaint();
    ViewControl::CurrentScope scope(editor.View());
    constexpr int kTextures = 100, kSide = 256, kCell = 8;
    std::vector<GLuint> textures(kTextures);
    glGenTextures(kTextures, textures.data());
    std::vector<uint8_t> pixels(size_t{kSide} * kSide * 4, 0x80);
    for (GLuint t : textures) {
        glBindTexture(GL_TEXTURE_2D, t);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    const int across = 880 / kCell;
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (int f = 0; f < faces; ++f) {
        if (f % run == 0) {
            if (f > 0) glEnd();
            glBindTexture(GL_TEXTURE_2D, textures[static_cast<size_t>((f / run) % kTextures)]);
            glBegin(GL_TRIANGLES);
        }
        const float x = static_cast<float>((f % across) * kCell), y = static_cast<float>((f / across) % across * kCell);
        const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
        for (const auto& c : corners) {
            glTexCoord2f(c[0], c[1]);
            glVertex2f(x + c[0] * (kCell - 1), y + c[1] * (kCell - 1));
        }
    }
    if (faces > 0) glEnd();
    glEndList();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 892, 0, 892, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (bs.range(2) != 0) {
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // A frame of it first: the driver's programs for its drawing made.
    glCallList(list);
    glFinish();
    double first = 0, sorted = 0;
    for (auto _ : bs) {
        // A frame of one face first: the driver lets go of the batch it
        // kept of the call before as it sorts this one into its place.
        glBegin(GL_TRIANGLES);
        glVertex2f(0, 0), glVertex2f(4, 0), glVertex2f(4, 4);
        glEnd();
        glFinish();
        ::malloc_trim(0);
        testmemory::ResetPeakResident();
        const uint64_t before = testmemory::StatusBytes("VmRSS:").value_or(0);
        const Clock::time_point start = Clock::now();
        glCallList(list);
        const uint64_t called = testmemory::StatusBytes("VmRSS:").value_or(before);
        glFinish();
        bs.SetIterationTime(Seconds(start, Clock::now()));
        const uint64_t peak = testmemory::StatusBytes("VmHWM:").value_or(before);
        first += static_cast<double>(peak - before) / 1e6;
        sorted += static_cast<double>(called > before ? called - before : 0) / 1e6;
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glDeleteLists(list, 1);
    glDeleteTextures(kTextures, textures.data());
    bs.counters["first_MB"] = benchmark::Counter(first, benchmark::Counter::kAvgIterations);
    bs.counters["sorted_MB"] = benchmark::Counter(sorted, benchmark::Counter::kAvgIterations);
    bs.counters["changes"] = (faces + run - 1) / run;
}
BENCHMARK(BM_FrameStepMemory)
    ->ArgNames({"faces", "run", "culled"})
    ->Args({200, 1, 0})
    ->Args({400, 1, 0})
    ->Args({400, 1, 1})
    ->Args({10000, 10000, 0})
    ->Args({20000, 20000, 0})
    ->Args({20000, 100, 0})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak

namespace mirvak {
namespace {
// The first frame of BM_Frame's scenes, in a view of `side` x `side`
// pixels, after a frame of `before` of its 50 meshes, glibc's free memory
// given back between them: whether the driver keeps working memory from one
// frame to the next, or takes less in a small view, that a count of the
// next frame could leave out. first_MB: the process's resident peak over
// its size before. Neither: the first frame of either scene takes about a
// batch (PaintBatchBytes; 10 to 17.7 MB, with 2 and 8 drawing threads)
// after a frame of none of its meshes as after a frame of all of them, in
// a view of 152 pixels as of 892. BM_FrameAfter/textured:T/before:N/side:S.
void BM_FrameAfter(benchmark::State& bs) {
    const size_t before = static_cast<size_t>(bs.range(1));
    const int side = static_cast<int>(bs.range(2));
    FrameSceneBench scene(bs.range(0) == 0, side, side);
    SceneBench& editor = scene.editor;
    scene.ShowAll();
    editor.Repaint();
    for (auto _ : bs) {
        scene.Show(before);
        editor.Repaint();
        editor.Repaint();
        scene.ShowAll();
        ::malloc_trim(0);
        testmemory::ResetPeakResident();
        const uint64_t rss = testmemory::StatusBytes("VmRSS:").value_or(0);
        editor.Repaint();
        const uint64_t peak = testmemory::StatusBytes("VmHWM:").value_or(rss);
        bs.counters["first_MB"] = static_cast<double>(peak - rss) / 1e6;
    }
}
BENCHMARK(BM_FrameAfter)
    ->ArgNames({"textured", "before", "side"})
    ->ArgsProduct({{0, 1}, {0, 1, 10, 50}, {152, 892}})
    ->Iterations(BenchRepeats(3))
    ->Unit(benchmark::kMillisecond);
}  // namespace
}  // namespace mirvak
