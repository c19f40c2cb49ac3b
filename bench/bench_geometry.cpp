// The geometry window's core steps on the generated model (50 meshes,
// 100,000 faces over two LODs, 100 textures): the list selection steps, the
// move, turn and scale with the bounds pass and the rounding they end with,
// "Assign to Mesh", and the mesh and face deletes with their texture
// releases. The refreshers and the scene rebuild that the handlers run
// afterwards are measured by the window benchmarks (bench/gui).
//
// Targets: a selection step for all meshes, 10,000 faces or all corners of
// 10,000 faces under 20 ms; a mesh move, or a move, turn or scale of 10,000
// faces, with bounds pass and rounding under 25 ms; assigning 50,000 faces,
// and deleting a mesh holding the only uses of 50 textures, under 50 ms;
// deleting 50,000 faces with their texture releases, the clean-up, the
// texture rows, the bounds pass and the rounding under 50 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_size.h"
#include "geometry/assign.h"
#include "geometry/list_selection.h"
#include "geometry/removal.h"
#include "geometry/transform.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model/selection_walk.h"
#include "model_generator.h"
#include "panels/panel_rows.h"
#include "texture/texture_list_rows.h"

namespace mirvak {
namespace {

// The generated model after a load: rounded, bounds computed, "high" and
// "mesh" in force.
const State& BaseModel() {
    static const State base = [] {
        State state;
        GenerateProject(state, BenchModel(), {.startValues = true});
        RoundModel(state.Meshes);
        UpdateModelBounds(state);
        return state;
    }();
    return base;
}

void SelectAllMeshes(State& state, int32_t lod) {
    for (Mesh& mesh : state.Meshes)
        if (MeshLOD* level = LevelOf(mesh, lod)) level->Selected = kTrue;
}

// Selects the first n faces of the high LOD, mesh by mesh from `firstMesh`,
// with their corners; returns the mesh and face of the first.
std::pair<int32_t, int32_t> SelectFaces(State& state, int32_t n, int32_t firstMesh = 0) {
    std::pair<int32_t, int32_t> first{-1, -1};
    for (size_t m = static_cast<size_t>(firstMesh); m < state.Meshes.size() && n > 0; ++m) {
        state.Meshes[m].LODs[0].Selected = kTrue;
        auto& faces = state.Meshes[m].LODs[0].Faces;
        for (size_t f = 0; f < faces.size() && n > 0; ++f, --n) {
            faces[f].Selected = kTrue;
            for (FaceVertex& corner : faces[f].Vertices) corner.Selected = kTrue;
            if (first.first < 0) first = {static_cast<int32_t>(m), static_cast<int32_t>(f)};
        }
    }
    return first;
}

void BoundsAndRounding(State& state) {
    const double zoom = state.ViewHalfExtent;
    UpdateModelBounds(state);
    state.ViewHalfExtent = zoom;
    RoundModel(state.Meshes);
}

// ---------------------------------------------------------------- selection

// meshlist with every row selected by a Shift+click range, or one row by a
// plain click (which clears the face and corner flags of every mesh).
void BM_MeshListSelect(benchmark::State& bs, bool single) {
    State state = BaseModel();
    const ListSelection clicked{std::vector<bool>(static_cast<size_t>(state.MeshCount()), !single), 0};
    ListSelection list = clicked;
    if (single) list.Selected[0] = true;
    const ListSelection start = list;
    for (auto _ : bs) {
        list = start;
        benchmark::DoNotOptimize(MeshListSelect(state, 0, list, single ? 0 : 1));
    }
}
BENCHMARK_CAPTURE(BM_MeshListSelect, all_meshes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MeshListSelect, one_mesh, true)->Unit(benchmark::kMillisecond);

// facelist of all 50 meshes (66,667 rows) with 10,000 rows selected by a
// Shift+click range.
void BM_FaceListSelect10000(benchmark::State& bs) {
    State state = BaseModel();
    SelectAllMeshes(state, 0);
    const ListFill fill = FaceListRows(state, 0);
    const int32_t selected = BenchCount(10000);
    ListSelection start{std::vector<bool>(fill.Rows.size(), false), selected - 1};
    for (size_t i = 0; i < static_cast<size_t>(selected); ++i) start.Selected[i] = true;
    ListSelection list;
    for (auto _ : bs) {
        list = start;
        benchmark::DoNotOptimize(FaceListSelect(state, 0, list, fill.Rows, 1, false));
    }
    bs.counters["rows"] = static_cast<double>(fill.Rows.size());
}
BENCHMARK(BM_FaceListSelect10000)->Unit(benchmark::kMillisecond);

// The vertex lists with every corner of 10,000 selected faces, all selected
// (Ctrl+A), the current row the last one; facelist of all 50 meshes.
void BM_VertexListSelect10000Faces(benchmark::State& bs) {
    State state = BaseModel();
    SelectAllMeshes(state, 0);
    SelectFaces(state, BenchCount(10000));
    const ListFill faces = FaceListRows(state, 0);
    const VertexListFill corners = VertexListRows(state, 0);
    const std::vector<std::string>& rows = corners.Rows[0];
    const ListSelection start{std::vector<bool>(rows.size(), true), static_cast<int32_t>(rows.size()) - 1};
    ListSelection list;
    for (auto _ : bs) {
        list = start;
        benchmark::DoNotOptimize(VertexListSelect(state, 0, list, rows, faces.Rows, 0));
    }
    bs.counters["rows"] = static_cast<double>(rows.size());
}
BENCHMARK(BM_VertexListSelect10000Faces)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- move, turn, scale

// Every mesh selected at the high LOD moves by 1 and back, with the bounds
// pass (zoom kept) and the rounding.
void BM_MeshMove(benchmark::State& bs) {
    State state = BaseModel();
    SelectAllMeshes(state, 0);
    double step = 1;
    for (auto _ : bs) {
        const double centre = state.Meshes[0].LODs[0].Center.X;
        MoveSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, centre + step);
        BoundsAndRounding(state);
        step = -step;
    }
}
BENCHMARK(BM_MeshMove)->Unit(benchmark::kMillisecond);

enum class FaceEdit { Move, Turn, Scale };

// 10,000 selected faces moved, turned or scaled (there and back), with the
// bounds pass and the rounding.
void BM_FaceEdit10000(benchmark::State& bs, FaceEdit edit) {
    State state = BaseModel();
    const auto [m, f] = SelectFaces(state, BenchCount(10000));
    const EditTarget target{EditLevel::Face, 0, m, f};
    double sign = 1;
    for (auto _ : bs) {
        switch (edit) {
        case FaceEdit::Move:
            MoveSelection(state, target, Axis::Y, state.Meshes[0].LODs[0].Faces[0].Center.Y + sign);
            break;
        case FaceEdit::Turn:
            TurnSelection(state, target, Axis::Z, 10 * sign);
            break;
        case FaceEdit::Scale:
            ScaleSelection(state, target, Axis::X, sign > 0 ? 200 : 50);
            break;
        }
        BoundsAndRounding(state);
        sign = -sign;
    }
}
BENCHMARK_CAPTURE(BM_FaceEdit10000, move, FaceEdit::Move)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FaceEdit10000, turn, FaceEdit::Turn)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FaceEdit10000, scale, FaceEdit::Scale)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- assign, delete

// Runs `work` on a fresh copy of `model` each iteration; the copy is not
// timed.
template <class Work>
void OnFreshCopies(benchmark::State& bs, const State& model, Work&& work) {
    for (auto _ : bs) {
        bs.PauseTiming();
        State state = model;
        bs.ResumeTiming();
        work(state);
        bs.PauseTiming();
        state = State{};  // the release of the copy is not timed either
        bs.ResumeTiming();
    }
}

// 50,000 faces of meshes 1 to 49 into mesh 0 at the face level, with the
// clean-up; "with_bounds" adds the bounds pass and the rounding. The target
// LOD grows by 18 MB of face records; on this virtual machine the first
// touch of that fresh memory (page faults, kernel time) costs most of the
// time. "room_ready" gives the target LOD its room (touched) before the
// clock runs, which leaves the assignment's own moves and clean-up.
enum class AssignRun { OwnWork, WithBounds, RoomReady };
void BM_AssignFaces50000(benchmark::State& bs, AssignRun run) {
    State model = BaseModel();
    model.SelectionLevel = "face";
    SelectFaces(model, BenchCount(50000), 1);
    const MeshChoiceFill fill = FillMeshChoice(model, AssignPanel::Face);
    for (auto _ : bs) {
        bs.PauseTiming();
        State state = model;
        if (run == AssignRun::RoomReady) {
            std::vector<Face>& faces = state.Meshes[0].LODs[0].Faces;
            const size_t own = faces.size();
            faces.resize(own + static_cast<size_t>(BenchCount(50000)));
            faces.resize(own);
        }
        bs.ResumeTiming();
        const AssignOutcome outcome = AssignToMesh(state, fill, 0);
        if (run == AssignRun::WithBounds) BoundsAndRounding(state);
        benchmark::DoNotOptimize(outcome.Changed);
        bs.PauseTiming();
        state = State{};
        bs.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_AssignFaces50000, own_work, AssignRun::OwnWork)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssignFaces50000, with_bounds, AssignRun::WithBounds)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AssignFaces50000, room_ready, AssignRun::RoomReady)->Unit(benchmark::kMillisecond);

// Mesh 0 (about 2,000 faces over both LODs) holds the only uses of 50
// textures of its own and is deleted at the high LOD.
void BM_MeshDeleteReleasing50Textures(benchmark::State& bs) {
    State model = BaseModel();
    const int32_t first = model.TextureCount();
    for (int32_t t = 0; t < 50; ++t) {
        Texture texture;
        texture.FileName = "own_" + std::to_string(t) + ".bmp";
        model.Textures.push_back(texture);
    }
    int32_t k = 0;
    for (MeshLOD& level : model.Meshes[0].LODs)
        for (Face& face : level.Faces)
            face.TextureNames[0] = model.Textures[static_cast<size_t>(first + k++ % 50)].FileName;
    model.Meshes[0].LODs[0].Selected = kTrue;
    OnFreshCopies(bs, model, [&](State& state) {
        const RemovalOutcome outcome = DeleteSelectedMeshes(state, 0);
        const TextureListFill rows =
            TextureListRows(state.TextureCount(), std::vector<bool>(150, false), outcome.RemovedTextures, 0);
        benchmark::DoNotOptimize(rows.Rows.data());
        if (state.TextureCount() != 100) bs.SkipWithError("the 50 textures did not go");
    });
}
BENCHMARK(BM_MeshDeleteReleasing50Textures)->Unit(benchmark::kMillisecond);

// 50,000 faces of the high LODs deleted (the first meshes emptied and
// removed by the clean-up), with releases, the clean-up, the texture rows,
// the bounds pass and the rounding.
void BM_FaceDelete50000(benchmark::State& bs) {
    State model = BaseModel();
    SelectFaces(model, BenchCount(50000));
    const std::vector<bool> checked(static_cast<size_t>(model.TextureCount()), false);
    OnFreshCopies(bs, model, [&](State& state) {
        const RemovalOutcome outcome = DeleteSelectedFaces(state, 0);
        const TextureListFill rows = TextureListRows(state.TextureCount(), checked, outcome.RemovedTextures, 0);
        benchmark::DoNotOptimize(rows.Rows.data());
        BoundsAndRounding(state);
    });
}
BENCHMARK(BM_FaceDelete50000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
