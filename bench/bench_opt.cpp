// The two OPT exports on the generated model (50 meshes, 100,000 faces over
// two LODs, 100 textures of 256 x 256): each must finish within a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_size.h"
#include "model_generator.h"
#include "opt/opt_writer.h"

namespace mirvak {
namespace {

// Generates the model and its files once into a temporary folder, keeping any generation error for
// the benchmarks to report; the folder is removed when the object is destroyed at exit.
struct GeneratedProject {
    GeneratedProject() {
        folder = MakeTempFolder("mirvak_bench_opt_");
        error = GenerateProject(state, BenchModel(), {.folder = folder, .startValues = true});
    }
    ~GeneratedProject() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::string error;
    State state;
};

// A function-local static, so the first benchmark that asks generates the project and all three
// share it.
GeneratedProject& Project() {
    static GeneratedProject project;
    return project;
}

void Export(benchmark::State& bs, OptGame game) {
    GeneratedProject& p = Project();
    if (!p.error.empty()) {
        bs.SkipWithError(p.error.c_str());
        return;
    }
    OptWriteHooks hooks;
    // A fixed seed gives every iteration the same random sequence, so the timed exports repeat
    // identical work.
    hooks.NextRandom = SeededRandom(1);
    for (auto _ : bs) {
        const std::string error = ExportOpt(p.state, game, hooks);
        if (!error.empty()) {
            bs.SkipWithError(error.c_str());
            return;
        }
    }
    // Read after the loop, so the file written by the last iteration is measured outside the
    // timing.
    bs.counters["bytes"] = static_cast<double>(std::filesystem::file_size(OptFilePath(p.state, game)));
}

void BM_OptExportXvT(benchmark::State& bs) { Export(bs, OptGame::XvT); }
void BM_OptExportXWA(benchmark::State& bs) { Export(bs, OptGame::XWA); }
BENCHMARK(BM_OptExportXvT)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptExportXWA)->Unit(benchmark::kMillisecond);

// The build alone, without the disk.
void BM_OptBuildXWA(benchmark::State& bs) {
    GeneratedProject& p = Project();
    OptWriteHooks hooks;
    hooks.NextRandom = SeededRandom(1);
    // DoNotOptimize on the byte count keeps the build from being discarded; nothing reaches the
    // disk.
    for (auto _ : bs) benchmark::DoNotOptimize(BuildOptFile(p.state, OptGame::XWA, hooks).Bytes.size());
}
BENCHMARK(BM_OptBuildXWA)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
