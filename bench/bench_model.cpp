#include <benchmark/benchmark.h>

#include "bench_size.h"
#include "model/finite_values.h"
#include "model/rounding.h"
#include "model_generator.h"

namespace mirvak {
namespace {

void BM_RoundModel(benchmark::State& bs) {
    State state;
    GenerateProject(state, BenchModel(), {.startValues = true});
    RoundModel(state.Meshes);  // later passes see four-decimal values, as after every edit
    for (auto _ : bs) {
        RoundModel(state.Meshes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RoundModel)->Unit(benchmark::kMillisecond);

// The look for a value that is not a finite number, which save and both
// exports run before they write: every value finite, so all are looked at.
void BM_FindNonFiniteValue(benchmark::State& bs) {
    State state;
    GenerateProject(state, BenchModel(), {.startValues = true});
    for (auto _ : bs) benchmark::DoNotOptimize(FindNonFiniteValue(state));
}
BENCHMARK(BM_FindNonFiniteValue)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
