#include <benchmark/benchmark.h>

#include "bench_size.h"
#include "geometry/texture_mapping.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model_generator.h"

namespace mirvak {
namespace {

// The generated model (100,000 faces over two LODs) with 10,000 faces of the
// high LOD selected, spread over all meshes, and their bounds current.
struct SelectedModel {
    State state;
    SelectedModel() {
        GenerateProject(state, BenchModel(), {.startValues = true});
        RoundModel(state.Meshes);
        UpdateModelBounds(state);
        const int32_t perMesh = BenchCount(10000) / state.MeshCount();
        for (Mesh& mesh : state.Meshes) {
            mesh.LODs[0].Selected = kTrue;
            for (int32_t f = 0; f < perMesh; ++f) mesh.LODs[0].Faces[static_cast<size_t>(f)].Selected = kTrue;
        }
    }
    // The selected faces in walk order, as the handler collects them.
    std::vector<Face*> Faces() { return SelectedFaceList(state, 0); }
};

// One click of a texture-coordinate button or a stitch on 10,000 selected
// faces: collecting the faces, the edit and the rounding pass over the whole
// model.
void BM_TextureMappingClick(benchmark::State& bs, int which) {
    SelectedModel model;
    int32_t count = 0;
    for (auto _ : bs) {
        const std::vector<Face*> faces = model.Faces();
        count = static_cast<int32_t>(faces.size());
        MappingOutcome outcome;
        if (which == 0) outcome = ApplyCoordinateTool(faces, CoordinateTool::HorizontalFlip);
        if (which == 1) outcome = ApplyCoordinateTool(faces, CoordinateTool::ClockwiseTurn);
        if (which == 2) outcome = Stitch(faces, StitchPlane::TopBottom);
        if (!outcome.Done()) bs.SkipWithError(outcome.Refusal.c_str());
        RoundModel(model.state.Meshes);
        benchmark::ClobberMemory();
    }
    bs.counters["faces"] = count;
}
BENCHMARK_CAPTURE(BM_TextureMappingClick, Flip, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureMappingClick, Turn, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureMappingClick, Stitch, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
