// The Calculate, Fix and Info tools on the generated model (100,000 faces
// over 50 meshes and two LODs), bounded and rounded as after opening it.
#include <benchmark/benchmark.h>

#include "bench_size.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "tools/calculators.h"
#include "tools/error_check.h"
#include "tools/quad_triangle.h"
#include "tools/software_vectors.h"
#include "tools/vertex_order.h"

namespace mirvak {
namespace {

State OpenedModel() {
    State state;
    GenerateProject(state, BenchModel(), {.startValues = true});
    UpdateModelBounds(state);
    RoundModel(state.Meshes);
    return state;
}

// The generated model with every face a quad, split into 200,000 triangles.
State SplitModel() {
    State state = OpenedModel();
    for (Mesh& mesh : state.Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces)
                if (face.IsTriangle()) face.Vertices[3].Position.Y += 1.0f;
    SplitQuads(state);
    return state;
}

// A model tool that changes the model in place, run again and again on it.
template <class Tool>
void RunInPlace(benchmark::State& bs, Tool tool) {
    State state = OpenedModel();
    for (auto _ : bs) {
        benchmark::DoNotOptimize(tool(state));
        benchmark::ClobberMemory();
    }
}

void BM_FaceNormals(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return CalculateFaceNormals(s, 0); });
}
BENCHMARK(BM_FaceNormals)->Unit(benchmark::kMillisecond);

// With a progress receiver that looks at each corner, as the window does
// before deciding whether to show it.
struct CountingProgress : VertexNormalProgress {
    int64_t last = 0;
    void Start(int64_t max) override { benchmark::DoNotOptimize(max); }
    void Corner(int64_t value, int32_t, int32_t, int32_t, int32_t) override { last = value; }
};

void BM_VertexNormals(benchmark::State& bs) {
    CountingProgress progress;
    RunInPlace(bs, [&](State& s) { return CalculateVertexNormals(s, 0, &progress); });
}
BENCHMARK(BM_VertexNormals)->Unit(benchmark::kMillisecond);

// The same on 200,000 triangles whose corners are shared in pairs.
void BM_VertexNormalsSharedCorners(benchmark::State& bs) {
    State state = SplitModel();
    CountingProgress progress;
    for (auto _ : bs) {
        benchmark::DoNotOptimize(CalculateVertexNormals(state, 0, &progress));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_VertexNormalsSharedCorners)->Unit(benchmark::kMillisecond);

void BM_TextureCoords(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return CalculateTextureCoords(s, 0); });
}
BENCHMARK(BM_TextureCoords)->Unit(benchmark::kMillisecond);

void BM_HitzonesAndTransformations(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return CalculateHitzones(s, 0) && CalculateTransformations(s, 0); });
}
BENCHMARK(BM_HitzonesAndTransformations)->Unit(benchmark::kMillisecond);

void BM_VertexOrder(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return ReverseVertexOrder(s); });
}
BENCHMARK(BM_VertexOrder)->Unit(benchmark::kMillisecond);

void BM_CoincidentVertices(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return CollapseCoincidentVertices(s); });
}
BENCHMARK(BM_CoincidentVertices)->Unit(benchmark::kMillisecond);

void BM_SoftwareVectorsReset(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return ClearSoftwareVectors(s); });
}
BENCHMARK(BM_SoftwareVectorsReset)->Unit(benchmark::kMillisecond);

void BM_SoftwareVector1(benchmark::State& bs) {
    RunInPlace(bs, [](State& s) { return CalculateSoftwareVector1(s); });
}
BENCHMARK(BM_SoftwareVector1)->Unit(benchmark::kMillisecond);

void BM_ErrorCheck(benchmark::State& bs) {
    const State state = OpenedModel();
    const int32_t side = BenchModel().textureSize;
    const TextureSizeOf sizes = [side](int32_t) { return TextureSize{side, side}; };
    for (auto _ : bs) {
        const ErrorCheckReport report = CheckModel(state, sizes);
        benchmark::DoNotOptimize(report.Text.data());
    }
}
BENCHMARK(BM_ErrorCheck)->Unit(benchmark::kMillisecond);

void BM_FaceCount(benchmark::State& bs) {
    const State state = OpenedModel();
    for (auto _ : bs) {
        const std::string text = FaceCountText(state);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FaceCount)->Unit(benchmark::kMillisecond);

// Tools that change the face lists: each run starts from a fresh copy.
template <class Tool>
void RunOnCopies(benchmark::State& bs, const State& original, Tool tool) {
    for (auto _ : bs) {
        bs.PauseTiming();
        State state = original;
        bs.ResumeTiming();
        benchmark::DoNotOptimize(tool(state));
        benchmark::ClobberMemory();
        bs.PauseTiming();
        state = State();
        bs.ResumeTiming();
    }
}

void BM_Quad2Tri(benchmark::State& bs) {
    RunOnCopies(bs, OpenedModel(), [](State& s) { return SplitQuads(s); });
}
BENCHMARK(BM_Quad2Tri)->Unit(benchmark::kMillisecond);

void BM_Tri2Quad(benchmark::State& bs) {
    RunOnCopies(bs, SplitModel(), [](State& s) { return MergeTrianglePairs(s); });
}
BENCHMARK(BM_Tri2Quad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
