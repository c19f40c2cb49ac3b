// The OPT import of the XWA file exported from the generated model (50
// meshes, 100,000 faces over two LODs, 100 textures of 256 x 256): the whole
// import with its 100 bitmap writes, bounds and rounding must stay under
// 0.5 s and within 5x of reading the file into memory. The parse alone is
// measured too.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_size.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model/staged_model.h"
#include "model_generator.h"
#include "opt/opt_reader.h"
#include "opt/opt_writer.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

struct ImportSource {
    ImportSource() {
        folder = MakeTempFolder("mirvak_bench_import_");
        target = MakeTempFolder("mirvak_bench_import_target_");
        State state;
        error = GenerateProject(state, BenchModel(), {.folder = folder, .startValues = true});
        if (!error.empty()) return;
        UpdateModelBounds(state);
        OptWriteHooks hooks;
        hooks.NextRandom = SeededRandom(1);
        error = ExportOpt(state, OptGame::XWA, hooks);
        path = OptFilePath(state, OptGame::XWA);
        title = std::filesystem::path(path).filename().string();
        if (error.empty()) bytes = ReadFileBytes(path, &error).value_or(std::vector<uint8_t>{});
    }
    ~ImportSource() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::remove_all(target, ignored);
    }
    std::string folder, target, path, title, error;
    std::vector<uint8_t> bytes;
};

ImportSource& Source() {
    static ImportSource source;
    return source;
}

bool SourceReady(benchmark::State& bs) {
    if (Source().error.empty()) return true;
    bs.SkipWithError(Source().error.c_str());
    return false;
}

// The yardstick: the file read into memory.
void BM_OptFileRead(benchmark::State& bs) {
    if (!SourceReady(bs)) return;
    for (auto _ : bs) benchmark::DoNotOptimize(ReadFileBytes(Source().path)->size());
    bs.counters["bytes"] = static_cast<double>(Source().bytes.size());
}
BENCHMARK(BM_OptFileRead)->Unit(benchmark::kMillisecond);

// The import as the command runs it: read, every pass, the bitmaps written
// into the project folder, the records appended, bounds and rounding. The
// model is thrown away outside the timing.
void BM_OptImportXWA(benchmark::State& bs) {
    if (!SourceReady(bs)) return;
    int32_t faces = 0;
    for (auto _ : bs) {
        bs.PauseTiming();
        auto state = std::make_unique<State>();
        ApplyStartValues(*state, Source().target);
        state->ProjectFolder = Source().target;
        bs.ResumeTiming();
        OptImportResult result = StageOptImportFile(*state, Source().path, Source().title);
        const AppendedRange range = result.Imported ? AppendStagedModel(*state, std::move(result.Model)) : AppendedRange{};
        UpdateModelBounds(*state);
        RoundModel(state->Meshes);
        bs.PauseTiming();
        if (!result.Imported || !result.Problems.empty() || range.TextureCount != 100) {
            bs.SkipWithError("the import did not read the whole file");
            return;
        }
        faces = 0;
        for (const Mesh& mesh : state->Meshes)
            for (const MeshLOD& lod : mesh.LODs) faces += lod.FaceCount();
        state.reset();
        bs.ResumeTiming();
    }
    bs.counters["faces"] = faces;
}
BENCHMARK(BM_OptImportXWA)->Unit(benchmark::kMillisecond)->UseRealTime();

// The passes alone, on the bytes in memory, without the disk.
void BM_OptReadPassesXWA(benchmark::State& bs) {
    if (!SourceReady(bs)) return;
    const std::vector<uint8_t>& bytes = Source().bytes;
    for (auto _ : bs) {
        auto staged =
            std::make_unique<StagedOptImport>(ReadOptFile(bytes.data(), bytes.size(), "bench", 0, PickCounters{}));
        bs.PauseTiming();
        if (staged->Meshes.size() != 50) bs.SkipWithError("the file was not read whole");
        staged.reset();
        bs.ResumeTiming();
    }
}
BENCHMARK(BM_OptReadPassesXWA)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
