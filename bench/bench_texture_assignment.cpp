// The texture list's double click on the generated model (100,000 faces over
// two LODs, 100 bitmaps of 256 x 256) with 20,000 faces of the high LOD
// selected, spread over all meshes: the chosen bitmap read and checked, then
// the slots filled with the old names released by their use counts.
//
// Target: under 30 ms. Each timed click gives the selected faces the bitmap
// they did not hold, so it releases 20,000 slots, removes the record whose
// last use goes and appends one for the new bitmap.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_size.h"
#include "geometry/texture_assignment.h"
#include "model_generator.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

struct AssignmentModel {
    State state;
    std::string folder = MakeTempFolder("mirvak_bench_assignment_");
    BitmapCache bitmaps;  // as the window keeps them: each file read once
    std::string error;

    AssignmentModel() {
        error = GenerateProject(state, BenchModel(), {.folder = folder, .startValues = true});
        const int32_t perMesh = BenchCount(20000) / state.MeshCount();
        for (Mesh& mesh : state.Meshes) {
            mesh.LODs[0].Selected = kTrue;
            for (int32_t f = 0; f < perMesh; ++f) mesh.LODs[0].Faces[static_cast<size_t>(f)].Selected = kTrue;
        }
        for (const char* name : {"paint_a.bmp", "paint_b.bmp"})
            std::filesystem::copy_file(folder + "/" + state.Textures[0].FileName, folder + "/" + name);
    }
    ~AssignmentModel() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // One double click: what the handler does before its refreshers.
    TextureAssignment Click(const std::string& name) {
        const ChosenBitmap chosen = ReadChosenBitmap(bitmaps, folder, name);
        return AssignTexture(state, 0, 0, name, chosen.Picture);
    }
};

void BM_TextureAssignment20000(benchmark::State& bs) {
    AssignmentModel model;
    if (!model.error.empty()) return bs.SkipWithError(model.error.c_str());
    model.Click("paint_a.bmp");  // from here on each click replaces the other bitmap
    bool toB = true;
    int64_t removed = 0;
    for (auto _ : bs) {
        const TextureAssignment done = model.Click(toB ? "paint_b.bmp" : "paint_a.bmp");
        removed += static_cast<int64_t>(done.RemovedTextures.size());
        if (!done.Appended) bs.SkipWithError("no record was appended");
        toB = !toB;
    }
    if (removed != static_cast<int64_t>(bs.iterations())) bs.SkipWithError("the replaced bitmap kept its record");
    bs.counters["textures"] = model.state.TextureCount();
}
BENCHMARK(BM_TextureAssignment20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mirvak
