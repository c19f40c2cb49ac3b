// How much work the benchmarks do. A benchmark program run as it is works at
// full size: the generated model of 100,000 faces with 100 bitmaps of
// 256 x 256, and the counts the benchmarks' names and comments give. With
// MIRVAK_BENCH_SMOKE=1 in the environment, as the test command's smoke run
// sets it, every such count is a twentieth, every bitmap side a quarter and
// what a benchmark repeats done once, so that the run shows in seconds that
// each benchmark runs and ends; its figures say nothing about speed. The mesh and texture counts stay (the
// benchmarks pick meshes and textures by their numbers).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model_generator.h"

namespace mirvak {

inline bool BenchSmokeRun() {
    static const bool smoke = [] {
        const char* value = std::getenv("MIRVAK_BENCH_SMOKE");
        return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
    }();
    return smoke;
}

// A count of faces, quads, rows or file lines: n, or n / 20 (at least 1) in
// a smoke run.
inline int32_t BenchCount(int32_t n) { return BenchSmokeRun() ? std::max<int32_t>(1, n / 20) : n; }

// How many times a benchmark repeats what it measures (the runs of a
// median, a step done over and over, its iterations): n, or at most
// `smoke` (one unless given) in a smoke run.
inline int BenchRepeats(int n, int smoke = 1) { return BenchSmokeRun() ? std::min(n, smoke) : n; }

// A bitmap's side: side, or a quarter of it (at least 8) in a smoke run.
inline int32_t BenchSide(int32_t side) { return BenchSmokeRun() ? std::max<int32_t>(8, side / 4) : side; }

// The generated model of the benchmarks: 50 meshes, 100,000 faces over two
// LODs, 100 bitmaps of 256 x 256 (scaled in a smoke run).
inline GeneratorOptions BenchModel(int32_t faceCount = GeneratorOptions{}.faceCount) {
    GeneratorOptions options;
    options.faceCount = BenchCount(faceCount);
    options.textureSize = BenchSide(options.textureSize);
    return options;
}

}  // namespace mirvak
