#include <benchmark/benchmark.h>

#include "model/rounding.h"
#include "model_generator.h"

namespace mirvak {
namespace {

void BM_RoundModel(benchmark::State& bs) {
    State state;
    ApplyStartValues(state, ".");
    GenerateModel(state, GeneratorOptions{}, "");
    RoundModel(state.Meshes);  // later passes see four-decimal values, as after every edit
    for (auto _ : bs) {
        RoundModel(state.Meshes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RoundModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
