// Project files on the generated 100,000-face project: writing and reading
// the file against merely reading its bytes and splitting its lines, and the
// memory an open takes against the model it builds.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench_size.h"
#include "model_generator.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "support/peak_memory.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

// One generated project on disk, made once for every benchmark here.
struct ProjectOnDisk {
    State state;
    std::string folder;
    std::string path;
    size_t fileSize = 0;

    ProjectOnDisk() {
        folder = MakeTempFolder("mirvak_bench_project_");
        GenerateProject(state, BenchModel(), {.folder = folder, .startValues = true, .projectFile = "bench.kvz"});
        path = folder + "/" + "bench.kvz";
        fileSize = static_cast<size_t>(std::filesystem::file_size(path));
    }
    ~ProjectOnDisk() { std::filesystem::remove_all(folder); }
};

ProjectOnDisk& TheProject() {
    static ProjectOnDisk project;
    return project;
}

BitmapLocator InFolder(const std::string& folder) {
    return [folder](const std::string& name) { return folder + "/" + name; };
}

size_t StringBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; }

// The heap the model's records and pictures take.
size_t ModelBytes(const ProjectContent& content) {
    size_t bytes = content.Meshes.capacity() * sizeof(Mesh) + content.Textures.capacity() * sizeof(Texture);
    for (const std::string& name : content.MeshNames) bytes += sizeof(std::string) + StringBytes(name);
    for (const Mesh& mesh : content.Meshes) {
        bytes += mesh.LODs.capacity() * sizeof(MeshLOD) + mesh.Hardpoints.capacity() * sizeof(Hardpoint) +
                 mesh.EngineGlows.capacity() * sizeof(EngineGlow);
        for (const MeshLOD& lod : mesh.LODs) {
            bytes += lod.Faces.capacity() * sizeof(Face);
            for (const Face& face : lod.Faces)
                for (const std::string& name : face.TextureNames) bytes += StringBytes(name);
        }
    }
    const Bitmap* last = nullptr;
    for (const Texture& texture : content.Textures) {
        bytes += StringBytes(texture.FileName) +
                 (texture.TransparencyEntries.capacity() + texture.IlluminationEntries.capacity()) * sizeof(TintEntry);
        if (texture.Picture && texture.Picture.get() != last)
            bytes += sizeof(Bitmap) + texture.Picture->Pixels.capacity();
        last = texture.Picture.get();
    }
    return bytes;
}

// Peak memory of one open over the memory of the model it builds. Runs once,
// first: freed memory goes back to the system and the peak resident size is
// reset just before the load. (Not testmemory::PeakBytesOf, which fixes the
// allocator's threshold for blocks of their own for the rest of the process,
// and with it the times of the benchmarks after this one.)
void BM_ProjectOpenMemory(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    for (auto _ : bs) {
        bs.PauseTiming();
        ::malloc_trim(0);
        testmemory::ResetPeakResident();
        const std::optional<uint64_t> before = testmemory::StatusBytes("VmRSS:");
        bs.ResumeTiming();
        StagedProject staged;
        StageProjectFile(p.path, {}, InFolder(p.folder), staged);
        bs.PauseTiming();
        const std::optional<uint64_t> peak = testmemory::StatusBytes("VmHWM:");
        if (!before || !peak) {
            bs.SkipWithError("the system does not tell the process's peak memory");
            return;
        }
        const double model = static_cast<double>(ModelBytes(staged.Content)) / 1e6;
        bs.counters["model_MB"] = model;
        bs.counters["open_peak_MB"] = static_cast<double>(*peak - *before) / 1e6;
        bs.counters["peak_over_model"] = static_cast<double>(*peak - *before) / 1e6 / model;
        bs.ResumeTiming();
    }
}
BENCHMARK(BM_ProjectOpenMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reading the file's bytes and splitting its lines: what every reader must
// do; Line is a view into the bytes, or a string of its own per line.
template <class Line>
void ReadBytesAndSplitLines(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    for (auto _ : bs) {
        const auto bytes = ReadFileBytes(p.path);
        std::vector<Line> lines;
        const char* s = reinterpret_cast<const char*>(bytes->data());
        const char* end = s + bytes->size();
        while (s < end) {
            const char* lf = static_cast<const char*>(std::memchr(s, '\n', static_cast<size_t>(end - s)));
            if (!lf) lf = end;
            lines.emplace_back(s, static_cast<size_t>(lf - s));
            s = lf + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    bs.counters["file_MB"] = static_cast<double>(p.fileSize) / 1e6;
}
void BM_ProjectReadBytesAndSplitLines(benchmark::State& bs) { ReadBytesAndSplitLines<std::string_view>(bs); }
BENCHMARK(BM_ProjectReadBytesAndSplitLines)->Unit(benchmark::kMillisecond);
void BM_ProjectReadBytesAndSplitLinesIntoStrings(benchmark::State& bs) { ReadBytesAndSplitLines<std::string>(bs); }
BENCHMARK(BM_ProjectReadBytesAndSplitLinesIntoStrings)->Unit(benchmark::kMillisecond);

// The text of the file, in memory.
void BM_ProjectFormat(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    std::string text;
    for (auto _ : bs) {
        FormatProjectFile(p.state, text);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ProjectFormat)->Unit(benchmark::kMillisecond);

// The save: the text written through a temporary file, flushed and renamed.
void BM_ProjectSave(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    const std::string path = p.folder + "/saved.kvz";
    for (auto _ : bs) {
        const std::string why = WriteProjectFile(p.state, p.folder, "saved.kvz");
        if (!why.empty()) bs.SkipWithError(why.c_str());
    }
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond);

// Reading the file into records, without bitmaps: the file's bytes and
// their parse, as open reads them.
void BM_ProjectRead(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    for (auto _ : bs) {
        ProjectContent content;
        const auto bytes = ReadFileBytes(p.path);
        const ProjectFileError error =
            bytes ? ParseProjectFile(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), {},
                                     content)
                  : ProjectFileError{0, "cannot read"};
        if (error.Failed()) bs.SkipWithError(error.Reason.c_str());
        benchmark::DoNotOptimize(content.Meshes.data());
    }
}
BENCHMARK(BM_ProjectRead)->Unit(benchmark::kMillisecond);

// The open's whole staged load: file, records and every bitmap.
void BM_ProjectOpen(benchmark::State& bs) {
    ProjectOnDisk& p = TheProject();
    for (auto _ : bs) {
        StagedProject staged;
        const std::string why = StageProjectFile(p.path, {}, InFolder(p.folder), staged);
        if (!why.empty()) bs.SkipWithError(why.c_str());
        benchmark::DoNotOptimize(staged.Content.Meshes.data());
    }
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
