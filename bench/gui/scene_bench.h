// What the view benchmarks share: the editor with the generated model
// opened (refresher_bench.h), one mesh selected, the view repainted at once,
// and the edits whose first repaint they time. Needs a GL context: run under
// xvfb-run.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/gui/post_edit.h"
#include "geometry/transform.h"
#include "refresher_bench.h"

namespace mirvak {

using BenchClock = std::chrono::steady_clock;

inline double Seconds(BenchClock::time_point from, BenchClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The middle of a run's figures (the upper of the two middle ones), 0 of none.
inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The render mode a view benchmark runs in (its argument "texture").
enum Mode { kWire = 0, kTexture = 1 };

struct SceneBench : RefresherBench {
    using RefresherBench::RefresherBench;

    // Mesh 0 alone selected and current at the high LOD.
    void SelectOnly(int32_t mesh) {
        frmgeometry& g = *window->geometryWindow;
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            state.Meshes[static_cast<size_t>(m)].LODs[0].Selected = m == mesh ? -1 : 0;
            g.meshlist->SetSelected(m, m == mesh);
        }
        g.meshlist->SetListIndex(mesh);
    }

    // The view repainted now and the drawing finished.
    void Repaint() {
        View().Redraw();
        ViewControl::CurrentScope scope(View());
        glFinish();
    }
};

// Mesh 0 (one of 50) moved along X by its position box, then the post-edit
// sequence of a position box left by the focus: bounds with the zoom kept,
// rounding, the mesh refreshers, the scene rebuild. Back and forth.
struct MeshMoveEdit {
    float delta = 1;
    void operator()(SceneBench& bench) {
        static const PostEditSteps steps = StepsFor(EditKind::TransformBox, EditTrigger::Other, RefreshLevel::Mesh);
        const double centre = bench.state.Meshes[0].LODs[0].Center.X;
        MoveSelection(bench.state, {EditLevel::Mesh, 0, 0}, Axis::X, centre + delta);
        delta = -delta;
        EndEdit(*bench.window, steps, {}, bench.window->geometryWindow->Xmeshtext);
    }
};

// A click on row 1 of meshlist, then on row 0, and so on: the list's rows as
// the click leaves them, then the list's MouseUp handler (the flags from the
// list, the list's selection, the mesh refresher, the face and vertex panels
// blanked, the rebuild).
struct MeshListClick {
    int32_t next = 1;
    void operator()(SceneBench& bench) {
        ui::ListBox& meshlist = *bench.window->geometryWindow->meshlist;
        std::vector<bool> rows(static_cast<size_t>(meshlist.ListCount()), false);
        rows[static_cast<size_t>(next)] = true;
        meshlist.SetSelection(rows);
        meshlist.SetListIndex(next);
        meshlist.MouseUp(1, 0, 0, 0);
        next = 1 - next;
    }
    // Whether the last click's row is the one mesh selected.
    bool SelectedLast(const SceneBench& bench) const {
        int selected = 0;
        for (const Mesh& mesh : bench.state.Meshes) selected += mesh.LODs[0].Selected == -1 ? 1 : 0;
        return selected == 1 && bench.state.Meshes[static_cast<size_t>(1 - next)].LODs[0].Selected == -1;
    }
};

// Times path() per iteration (manual time) and reports the repaint after it
// as first_repaint_ms.
template <class Path>
void TimeWithFirstRepaint(benchmark::State& bs, SceneBench& bench, Path&& path) {
    double repaint = 0;
    for (auto _ : bs) {
        const BenchClock::time_point start = BenchClock::now();
        path();
        const BenchClock::time_point done = BenchClock::now();
        bench.Repaint();
        repaint += Seconds(done, BenchClock::now());
        bs.SetIterationTime(Seconds(start, done));
    }
    bs.counters["first_repaint_ms"] = benchmark::Counter(repaint * 1000, benchmark::Counter::kAvgIterations);
}

}  // namespace mirvak
