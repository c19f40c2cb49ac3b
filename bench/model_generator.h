// A deterministic generator of large models for benchmarks and tests: meshes
// with a high and a low LOD of quads and triangles, hardpoints, engine glows
// and 8-bit texture bitmaps written into a project folder; GenerateProject
// makes one the way the tests and benchmarks take it.
#pragma once

#include <cstdint>
#include <string>

#include "model/state.h"

namespace mirvak {

// splitmix64: the same sequence on every platform and compiler.
struct GeneratorRandom {
    uint64_t state;
    uint64_t Next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A value in [lo, hi) with six decimals.
    float Value(double lo, double hi) {
        const double unit = static_cast<double>(Next() % 1000000) / 1000000.0;
        return static_cast<float>(lo + (hi - lo) * unit);
    }
    int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint64_t>(n)); }
};

struct GeneratorOptions {
    int32_t meshCount = 50;
    int32_t faceCount = 100000;  // over all meshes and both LODs
    int32_t textureCount = 100;
    int32_t textureSize = 256;  // width and height of every bitmap
    uint64_t seed = 20261214;
};

// Fills state's model (meshes, names, textures) as a project open would:
// counters raised for every LOD, face and corner, every mesh visible, nothing
// selected, values with up to six decimals so the rounding pass has work.
// Bitmaps are written to projectFolder when it is not empty. Derived bounds
// are left for the bounds pass. Returns an empty string or the reason of a
// failed bitmap write.
std::string GenerateModel(State& state, const GeneratorOptions& options, const std::string& projectFolder);

// Where GenerateProject puts a generated model, and what it writes of it.
// (The strings' braces let a designated initializer leave them out without
// GCC's warning of a missing initializer.)
struct GeneratedProject {
    // The project folder, made (with the folders above it) when missing:
    // the bitmaps and the project file go into it. Empty: the model alone,
    // in memory, no bitmap written.
    std::string folder{};
    // The state first given the start values of the editor started in
    // folder (the current folder when there is none) with folder its
    // project folder, as open leaves them: the pick names count from their
    // bases. Without it the state is taken as it is, its counters too.
    bool startValues = false;
    // The project file written into folder once the model is made, by its
    // name; empty: none.
    std::string projectFile{};
    // A copy of the model an earlier call of the process made with reuse
    // from the same options, the same pick counters and bitmaps or none (the
    // bitmaps copied from a folder of its own into folder), when state holds
    // no model yet: the benchmarks that each take the generated model take
    // it once a process, and one that edits its copy leaves the next the
    // model it would have generated.
    bool reuse = false;
};

// The generated model as the tests and benchmarks make it: options' model
// generated into state (GenerateModel) as project says. Returns an empty
// string or the reason of the first step that failed.
std::string GenerateProject(State& state, const GeneratorOptions& options, const GeneratedProject& project = {});

// A fresh folder under the system's temporary folder.
std::string MakeTempFolder(const std::string& prefix);

}  // namespace mirvak
