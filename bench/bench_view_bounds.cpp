#include <benchmark/benchmark.h>

#include "bench_size.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model_generator.h"

namespace mirvak {
namespace {

// The bounds pass over the generated model (100,000 faces over two LODs),
// as every geometry edit runs it.
void BM_BoundsPass(benchmark::State& bs) {
    State state;
    GenerateProject(state, BenchModel(), {.startValues = true});
    RoundModel(state.Meshes);
    for (auto _ : bs) {
        benchmark::DoNotOptimize(UpdateModelBounds(state));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BoundsPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
