// What the user waits for at the face level on the generated model (50
// meshes, 100,000 faces over two LODs, 100 bitmaps of 256 x 256) with every
// mesh selected and normals shown, in wire and in texture mode: each
// whole-model command of the Calculate and Fix menus through its menu item,
// the level buttons, a click on a facelist row and the wire/texture toggle,
// each from the input to the view's first repaint after it (handler_ms and
// repaint_ms of the time; handler_paints the view's paints within the
// handler, progress_steps the "Processing" window's steps shown).
//
// Each is held against the work it must do (work_ms): a whole scene rebuild
// and repaint at the mesh level (every list compiled), the face level's
// marks drawn from plain arrays (the centre points and normal lines of every
// face in one draw each), and the handler's own steps with their refreshers
// but without the scene rebuild (own_ms). Targets: x_work at most 2 and
// about 0.5 s in all (in texture mode the mesh level's work alone takes
// longer: the generated faces change texture from one to the next). BM_FaceLevelMemory reports the process's resident
// memory at the mesh level, at the face level and after a few commands
// there; target: x_mesh (the larger of the two against the first) at most
// 1.5. Resident memory counts what earlier benchmarks of the process left
// behind: run it in a process of its own (--benchmark_filter).
// Needs a GL context: run under xvfb-run.
#include <benchmark/benchmark.h>
#include <QAction>
#include <QProgressBar>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/gui/frmstatusbar.h"
#include "bench_size.h"
#include "geometry/gui/frmgeometry.h"
#include "handler_bench.h"
#include "model/list_rows.h"
#include "model/pick_counters.h"
#include "scene_bench.h"
#include "support/peak_memory.h"
#include "ui/controls.h"

namespace mirvak {
namespace {

using Clock = BenchClock;

// The process's resident memory in megabytes of 2^20 bytes.
double ResidentMegabytes() {
    return static_cast<double>(testmemory::StatusBytes("VmRSS:").value_or(0)) / (1024.0 * 1024.0);
}

// The generated model in the editor in the mode asked for, every mesh
// selected at the high LOD with facelist listing their faces, normals shown,
// the level asked for pressed and the view repainted.
struct FaceLevelBench : SceneBench {
    explicit FaceLevelBench(int64_t mode, const char* level = "face") {
        window->dispbar->Press(mode == kTexture ? "texture" : "wireframe");
        window->dispbar->Press("norm");
        refreshers->MeshScreens(0, 0);
        Press(level);
        const auto draw = View().Draw;
        View().Draw = [this, draw] {
            ++paints;
            draw();
        };
        QObject::connect(window->statusbarWindow->progressbar, &QProgressBar::valueChanged, [this] { ++steps; });
    }

    // A display toolbar button pressed and the view repainted.
    void Press(const char* key) {
        window->dispbar->Press(key);
        Repaint();
    }

    // The model as it is now, to be put back by Restore.
    void Keep() {
        kept = state.Meshes;
        counters = PickCounters::Of(state);
    }
    // The model kept, its lists' rows and the scene as they were; the view
    // repainted.
    void Restore() {
        state.Meshes = kept;
        counters.SetIn(state);
        refreshers->MeshScreens(0, 0);
        controller->CreateCall();
        Repaint();
    }

    std::vector<Mesh> kept;
    PickCounters counters;
    int64_t paints = 0;  // the view's paints
    int64_t steps = 0;   // the "Processing" window's steps shown
};

// Times input() and the first repaint after it; reports both apart.
// paints: the view's paints and the "Processing" window's steps of the
// handler counted.
template <class Input>
void TimeToRepaint(benchmark::State& bs, FaceLevelBench& bench, Input&& input, double& handler, double& repaint,
                   std::array<int64_t, 2>& paints) {
    const int64_t before = bench.paints, steps = bench.steps;
    const Clock::time_point start = Clock::now();
    input();
    const Clock::time_point done = Clock::now();
    paints[0] += bench.paints - before;
    paints[1] += bench.steps - steps;
    bench.Repaint();
    const Clock::time_point shown = Clock::now();
    handler += Seconds(start, done);
    repaint += Seconds(done, shown);
    bs.SetIterationTime(Seconds(start, shown));
}

// The face level's marks of the selected meshes as plain arrays: each
// face's centre point (wire mode) in its selection colour, and its normal
// line from corner 0 for NormalLength units.
struct PlainMarks {
    std::vector<float> points, pointColours, lines;

    PlainMarks(const State& state, bool wire) {
        const ColorTriple& secondary = state.Colors[SecondarySelectWireColor];
        for (const Mesh& mesh : state.Meshes) {
            if (mesh.LODs[0].Selected != -1) continue;
            for (const Face& face : mesh.LODs[0].Faces) {
                if (wire) {
                    points.insert(points.end(), {face.Center.X, face.Center.Y, face.Center.Z});
                    const bool selected = face.Selected == -1;
                    pointColours.insert(pointColours.end(),
                                        {selected ? secondary.R / 255.0f : 1.0f, selected ? secondary.G / 255.0f : 1.0f,
                                         selected ? secondary.B / 255.0f : 1.0f});
                }
                const Vector3& p = face.Vertices[0].Position;
                const Vector3& n = face.Normal;
                const double len = std::sqrt(static_cast<double>(n.X) * n.X + static_cast<double>(n.Y) * n.Y +
                                             static_cast<double>(n.Z) * n.Z);
                const double q = len / state.NormalLength;
                if (q == 0 || !std::isfinite(q)) continue;
                lines.insert(lines.end(), {p.X, p.Y, p.Z, static_cast<float>(p.X + n.X / q),
                                           static_cast<float>(p.Y + n.Y / q), static_cast<float>(p.Z + n.Z / q)});
            }
        }
    }

    void Draw(const ColorTriple& normal) const {
        glEnableClientState(GL_VERTEX_ARRAY);
        if (!points.empty()) {
            glEnableClientState(GL_COLOR_ARRAY);
            glVertexPointer(3, GL_FLOAT, 0, points.data());
            glColorPointer(3, GL_FLOAT, 0, pointColours.data());
            glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points.size() / 3));
            glDisableClientState(GL_COLOR_ARRAY);
        }
        glLineWidth(1.05f);
        glColor3ub(static_cast<GLubyte>(normal.R), static_cast<GLubyte>(normal.G), static_cast<GLubyte>(normal.B));
        glVertexPointer(3, GL_FLOAT, 0, lines.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() / 3));
        glLineWidth(1);
        glColor4f(1, 1, 1, 1);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
};

// The work every whole-model command must do at the face level besides its
// own, in milliseconds (the median of three), measured once per mode and
// process: the whole scene rebuilt and repainted at the mesh level, and the
// face level's marks drawn from plain arrays.
double SceneWork(int64_t mode) {
    static double work[2] = {-1, -1};
    double& known = work[mode == kTexture ? 1 : 0];
    if (known >= 0) return known;
    FaceLevelBench bench(mode, "mesh");
    std::vector<double> rebuilds, marks;
    for (int k = 0; k < BenchRepeats(3); ++k) {
        bench.controller->DropSceneLists();
        const Clock::time_point start = Clock::now();
        bench.controller->CreateCall();
        bench.Repaint();
        rebuilds.push_back(Seconds(start, Clock::now()) * 1000);
    }
    const PlainMarks plain(bench.state, mode == kWire);
    ViewControl::CurrentScope scope(bench.View());
    for (int k = 0; k < BenchRepeats(3); ++k) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        const Clock::time_point start = Clock::now();
        plain.Draw(bench.state.Colors[NormalColor]);
        glFinish();
        marks.push_back(Seconds(start, Clock::now()) * 1000);
    }
    known = Median(rebuilds) + Median(marks);
    return known;
}

// The counters of a benchmark of an input: its parts, its own work and the
// ratio of its time to the work it must do.
void ReportWork(benchmark::State& bs, int64_t mode, double ownMs, double handler, double repaint,
                const std::array<int64_t, 2>& paints) {
    const double n = static_cast<double>(bs.iterations());
    bs.counters["handler_paints"] = static_cast<double>(paints[0]) / n;
    if (paints[1] > 0) bs.counters["progress_steps"] = static_cast<double>(paints[1]) / n;
    const double total = (handler + repaint) * 1000 / n;
    const double work = SceneWork(mode) + ownMs;
    bs.counters["handler_ms"] = handler * 1000 / n;
    bs.counters["repaint_ms"] = repaint * 1000 / n;
    bs.counters["own_ms"] = ownMs;
    bs.counters["work_ms"] = work;
    bs.counters["x_work"] = total / work;
}

// A model command through its menu item, on the model as generated (put
// back before each run, not timed), so that each run has its work to do.
void BM_FaceLevelCommand(benchmark::State& bs, const std::string& name) {
    const int64_t mode = bs.range(0);
    SceneWork(mode);
    FaceLevelBench bench(mode);
    QAction* item = ui::MenuItemNamed(*bench.window, name);
    if (!item || !item->isEnabled()) return bs.SkipWithError("no such menu item");
    bench.Keep();
    // Its own steps and refreshers, without the scene rebuild.
    std::vector<double> own;
    for (int k = 0; k < BenchRepeats(3); ++k) {
        bench.Restore();
        const Clock::time_point start = Clock::now();
        RunPart(*bench.window, HandlerPart::Refreshers, [&] { item->trigger(); });
        own.push_back(Seconds(start, Clock::now()) * 1000);
    }
    double handler = 0, repaint = 0;
    std::array<int64_t, 2> paints{};
    for (auto _ : bs) {
        bench.Restore();
        TimeToRepaint(
            bs, bench, [&] { item->trigger(); }, handler, repaint, paints);
    }
    ReportWork(bs, mode, Median(own), handler, repaint, paints);
}

void Modes(benchmark::internal::Benchmark* b) {
    b->ArgName("texture")
        ->Arg(kWire)
        ->Arg(kTexture)
        ->UseManualTime()
        ->Iterations(BenchRepeats(3))
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_FaceLevelCommand, face_normals, std::string("facenormalmenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, vertex_normals, std::string("vertexnormalmenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, hitzones, std::string("hitzonemenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, transformations, std::string("rotationmenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, texture_coordinates, std::string("texturecoordinatemenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, software_vectors, std::string("softwarevectorresmenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, vertex_order, std::string("vertexordermenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, quad2tri, std::string("quad2trimenu"))->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelCommand, tri2quad, std::string("tri2quadmenu"))->Apply(Modes);

// A level button pressed from another level (put back before each run, not
// timed): face from mesh, mesh from face, vertex from face.
void BM_FaceLevelButton(benchmark::State& bs, const char* from, const char* to) {
    const int64_t mode = bs.range(0);
    SceneWork(mode);
    FaceLevelBench bench(mode, from);
    // The button's own steps and refreshers.
    std::vector<double> own;
    for (int k = 0; k < BenchRepeats(3); ++k) {
        bench.Press(from);
        const Clock::time_point start = Clock::now();
        RunPart(*bench.window, HandlerPart::Refreshers, [&] { bench.window->dispbar->Press(to); });
        own.push_back(Seconds(start, Clock::now()) * 1000);
    }
    double handler = 0, repaint = 0;
    std::array<int64_t, 2> paints{};
    for (auto _ : bs) {
        bench.Press(from);
        TimeToRepaint(
            bs, bench, [&] { bench.window->dispbar->Press(to); }, handler, repaint, paints);
    }
    ReportWork(bs, mode, Median(own), handler, repaint, paints);
}
BENCHMARK_CAPTURE(BM_FaceLevelButton, face_from_mesh, "mesh", "face")->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelButton, mesh_from_face, "face", "mesh")->Apply(Modes);
BENCHMARK_CAPTURE(BM_FaceLevelButton, vertex_from_face, "face", "vertex")->Apply(Modes);

// A click on a facelist row: a face of mesh 0, then one of mesh 25, and so
// on, through the list's MouseUp handler.
void BM_FaceLevelRowClick(benchmark::State& bs) {
    const int64_t mode = bs.range(0);
    SceneWork(mode);
    FaceLevelBench bench(mode);
    ui::ListBox& facelist = *bench.window->geometryWindow->facelist;
    int rows[2] = {0, -1};
    for (int r = 0; r < facelist.ListCount() && rows[1] < 0; ++r) {
        const std::optional<ListRow> row = ParseListRow(facelist.Rows()[static_cast<size_t>(r)], RowKind::FaceRow);
        if (row && row->Mesh == 25) rows[1] = r;
    }
    if (rows[1] < 0) return bs.SkipWithError("no face of mesh 25 listed");
    int next = 0;
    auto click = [&] {
        std::vector<bool> selected(static_cast<size_t>(facelist.ListCount()), false);
        selected[static_cast<size_t>(rows[next])] = true;
        facelist.SetSelection(selected);
        facelist.SetListIndex(rows[next]);
        facelist.MouseUp(1, 0, 0, 0);
        next = 1 - next;
    };
    std::vector<double> own;
    for (int k = 0; k < BenchRepeats(3); ++k) {
        const Clock::time_point start = Clock::now();
        RunPart(*bench.window, HandlerPart::Refreshers, click);
        own.push_back(Seconds(start, Clock::now()) * 1000);
    }
    bench.controller->CreateCall();
    bench.Repaint();
    double handler = 0, repaint = 0;
    std::array<int64_t, 2> paints{};
    for (auto _ : bs) TimeToRepaint(bs, bench, click, handler, repaint, paints);
    ReportWork(bs, mode, Median(own), handler, repaint, paints);
}
BENCHMARK(BM_FaceLevelRowClick)->Apply(Modes);

// The render mode toggled at the face level: texture from wire
// (texture 1), wire from texture (texture 0), put back before each run (not
// timed).
void BM_FaceLevelRenderToggle(benchmark::State& bs) {
    const int64_t mode = bs.range(0);
    const char* to = mode == kTexture ? "texture" : "wireframe";
    const char* from = mode == kTexture ? "wireframe" : "texture";
    SceneWork(mode);
    FaceLevelBench bench(mode);
    std::vector<double> own;
    for (int k = 0; k < BenchRepeats(3); ++k) {
        bench.Press(from);
        const Clock::time_point start = Clock::now();
        RunPart(*bench.window, HandlerPart::Refreshers, [&] { bench.window->dispbar->Press(to); });
        own.push_back(Seconds(start, Clock::now()) * 1000);
    }
    double handler = 0, repaint = 0;
    std::array<int64_t, 2> paints{};
    for (auto _ : bs) {
        bench.Press(from);
        TimeToRepaint(
            bs, bench, [&] { bench.window->dispbar->Press(to); }, handler, repaint, paints);
    }
    ReportWork(bs, mode, Median(own), handler, repaint, paints);
}
BENCHMARK(BM_FaceLevelRenderToggle)->Apply(Modes);

// A LOD button pressed at the face level with every face of every mesh
// selected at the high LOD (the list's rows all selected, as Shift+End in
// facelist leaves them): the low LOD from the high, the high from the low,
// in turn. With room for the most, the press counts neither the scene nor
// the rows its refreshers write.
void BM_LODButton(benchmark::State& bs) {
    const int64_t mode = bs.range(0);
    SceneWork(mode);
    FaceLevelBench bench(mode);
    ui::ListBox& facelist = *bench.window->geometryWindow->facelist;
    facelist.SetSelection(std::vector<bool>(static_cast<size_t>(facelist.ListCount()), true));
    facelist.SetListIndex(0);
    facelist.MouseUp(1, 0, 0, 0);
    bench.Repaint();
    const char* keys[2] = {"low level", "high level"};
    int next = 0;
    double handler = 0, repaint = 0;
    std::array<int64_t, 2> paints{};
    for (auto _ : bs) {
        TimeToRepaint(
            bs, bench, [&] { bench.window->dispbar->Press(keys[next]); }, handler, repaint, paints);
        next = 1 - next;
    }
    ReportWork(bs, mode, 0, handler, repaint, paints);
}
BENCHMARK(BM_LODButton)->Apply(Modes);

// The resident memory at the mesh level, at the face level, and after Face
// Normals, Texture Coordinates and Vertex Order twice there.
void BM_FaceLevelMemory(benchmark::State& bs) {
    const int64_t mode = bs.range(0);
    for (auto _ : bs) {
        FaceLevelBench bench(mode, "mesh");
        const double mesh = ResidentMegabytes();
        bench.Press("face");
        const double face = ResidentMegabytes();
        for (const char* name : {"facenormalmenu", "texturecoordinatemenu", "vertexordermenu", "vertexordermenu"}) {
            ui::MenuItemNamed(*bench.window, name)->trigger();
            bench.Repaint();
        }
        const double after = ResidentMegabytes();
        bs.counters["mesh_mb"] = mesh;
        bs.counters["face_mb"] = face;
        bs.counters["after_mb"] = after;
        bs.counters["x_mesh"] = std::max(face, after) / mesh;
        bs.SetIterationTime(1);
    }
}
BENCHMARK(BM_FaceLevelMemory)
    ->ArgName("texture")
    ->Arg(kWire)
    ->Arg(kTexture)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
