/*
 * Builds a model from a seeded GeneratorRandom. Textures are made first, with their bitmaps
 * written only when a folder is given, and then the meshes, whose faces draw from the same
 * sequence, so the order of draws fixes the whole model for a seed. GenerateModelOnce keeps each
 * finished model in a process-wide list, keyed by options, by bitmaps or none, and by the pick
 * counters on entry, and copies it out with the counters the generation reached. GenerateProject
 * makes the folder, applies start values if asked, generates fresh or cached, then writes the
 * project file, stopping at the first error. MakeTempFolder gives each cached model a bitmap
 * folder of its own.
 */
#include "model_generator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/pick_counters.h"
#include "opt/texture_bitmap.h"
#include "project/project_file.h"
#include "util/file_io.h"

namespace mirvak {

namespace {

using Random = GeneratorRandom;

Vector3 RandomVector(Random& rng, double lo, double hi) {
    return {rng.Value(lo, hi), rng.Value(lo, hi), rng.Value(lo, hi)};
}

// Pads to at least three digits: 7 gives "gen_007.bmp", while 1234 gets no padding and gives
// "gen_1234.bmp".
std::string TextureFileName(int32_t i) {
    std::string digits = std::to_string(i);
    digits.insert(0, digits.size() < 3 ? 3 - digits.size() : 0, '0');
    return "gen_" + digits + ".bmp";
}

// Every corner takes a new vertex pick name, even corner 3 of a triangle. All four corners draw
// their random values before the triangle copy, so the sequence advances by the same amount for
// triangles and quads.
Face MakeFace(State& state, Random& rng, const Vector3& origin, bool triangle, const std::string& texture) {
    Face face;
    face.PickName = state.NextFacePickName();
    const float size = rng.Value(1.0, 4.0);
    const std::array<std::array<float, 2>, 4> square{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (int c = 0; c < 4; ++c) {
        FaceVertex& v = face.Vertices[c];
        v.PickName = ++state.VertexPickCounter;
        // A square of side size (1 to 4) in X and Y at origin, each corner's Z moved up to 0.5; U
        // and V stray up to 0.01 from the unit square, so the values carry six decimals.
        v.Position = {origin.X + square[c][0] * size, origin.Y + square[c][1] * size, origin.Z + rng.Value(-0.5, 0.5)};
        v.U = square[c][0] + rng.Value(-0.01, 0.01);
        v.V = square[c][1] + rng.Value(-0.01, 0.01);
        v.Normal = {rng.Value(-0.1, 0.1), rng.Value(-0.1, 0.1), 1.0f};
    }
    // A triangle repeats corner 0 as its fourth corner.
    if (triangle) {
        face.Vertices[3].Position = face.Vertices[0].Position;
        face.Vertices[3].U = face.Vertices[0].U;
        face.Vertices[3].V = face.Vertices[0].V;
        face.Vertices[3].Normal = face.Vertices[0].Normal;
    }
    // The face normal is always straight up, whatever the tilted corner normals drew.
    face.Normal = {0, 0, 1};
    face.SoftwareVector1 = {rng.Value(0, 0.1), 0, 0};
    face.SoftwareVector2 = {0, rng.Value(0, 0.1), 0};
    face.TextureNames = {texture, kBlankTexture, kBlankTexture, kBlankTexture};
    return face;
}

}  // namespace

std::string GenerateModel(State& state, const GeneratorOptions& options, const std::string& projectFolder) {
    Random rng{options.seed};

    // Texture records are pushed even with no folder; only the bitmap is skipped at the continue
    // below.
    for (int32_t t = 0; t < options.textureCount; ++t) {
        Texture texture;
        texture.FileName = TextureFileName(t);
        // t = 0 gets both kinds of entry, t = 3 only transparency, t = 4 only illumination.
        if (t % 3 == 0) texture.TransparencyEntries.push_back({255, 4, uint8_t(t), 0, 255});
        if (t % 4 == 0) texture.IlluminationEntries.push_back({12, 8, 255, uint8_t(t), 0});
        state.Textures.push_back(std::move(texture));
        if (projectFolder.empty()) continue;
        // 256 entries of four bytes; the fourth byte of each stays zero from value-initialisation.
        std::array<uint8_t, 1024> palette{};
        for (int i = 0; i < 256; ++i) {
            palette[4 * i + 0] = static_cast<uint8_t>((i * 7 + t) & 0xF8);
            palette[4 * i + 1] = static_cast<uint8_t>((i * 3) & 0xFC);
            palette[4 * i + 2] = static_cast<uint8_t>((255 - i) & 0xF8);
        }
        // Computed in size_t so a large textureSize cannot overflow int32_t.
        const size_t n = static_cast<size_t>(options.textureSize) * static_cast<size_t>(options.textureSize);
        std::vector<uint8_t> pixels(n);
        // Diagonal stripes: for t = 0, pixel 17 gets 17/16 + 17%16 = 2.
        for (size_t i = 0; i < n; ++i)
            pixels[i] = static_cast<uint8_t>((i / 16 + i % 16 + static_cast<size_t>(t)) & 0xFF);
        const auto bytes = EncodeTextureBitmap(options.textureSize, options.textureSize, palette, pixels);
        const std::string error = WriteFileAtomically(projectFolder, state.Textures.back().FileName, bytes);
        // On failure the textures made so far stay in state.
        if (!error.empty()) return error;
    }

    // Two thirds of each mesh's faces in the high LOD, the rest in the low.
    const int32_t perMesh = options.meshCount > 0 ? options.faceCount / options.meshCount : 0;
    // made counts faces already placed so the last mesh takes the remainder: 10 faces over 3
    // meshes gives 3, 3 and 4.
    int32_t made = 0;
    for (int32_t m = 0; m < options.meshCount; ++m) {
        const int32_t faces = m + 1 == options.meshCount ? options.faceCount - made : perMesh;
        // The high LOD gets the rounded-up two thirds: 2000 faces give 1334 high and 666 low; 4
        // give 3 and 1.
        const int32_t high = faces - faces / 3;
        Mesh mesh;
        // Meshes sit on a grid ten wide, 120 units apart.
        const Vector3 origin{static_cast<float>((m % 10) * 120), static_cast<float>((m / 10) * 120), rng.Value(-5, 5)};
        for (int lodIndex = 0; lodIndex < 2; ++lodIndex) {
            MeshLOD lod;
            lod.PickName = state.NextLODPickName();
            // The low LOD's distance is fixed at 1000, above any high LOD's draw of 100 to 999.
            lod.LODDistance = lodIndex == 0 ? rng.Value(100, 999) : 1000.0f;
            const int32_t count = lodIndex == 0 ? high : faces - high;
            const int32_t columns = 40;
            for (int32_t f = 0; f < count; ++f) {
                // Faces run in rows of 40, 2.5 apart.
                const Vector3 at{origin.X + static_cast<float>(f % columns) * 2.5f,
                                 origin.Y + static_cast<float>(f / columns) * 2.5f, origin.Z};
                // With no textures no draw is made here, so the sequence differs from a run that
                // has textures.
                const std::string& texture =
                    state.Textures.empty()
                        ? kBlankTexture
                        : state.Textures[static_cast<size_t>(rng.Below(state.TextureCount()))].FileName;
                // Every third face (f = 2, 5, 8, …) is a triangle.
                lod.Faces.push_back(MakeFace(state, rng, at, f % 3 == 2, texture));
            }
            mesh.LODs.push_back(std::move(lod));
        }
        made += faces;
        // MeshType cycles through 0 to 31 and ExplosionType through 0 to 10.
        mesh.MeshType = m % 32;
        mesh.ExplosionType = m % 11;
        mesh.HitzoneMin = RandomVector(rng, -10, 0);
        mesh.HitzoneMax = RandomVector(rng, 0, 10);
        mesh.TargetId = m;
        mesh.TargetPoint = RandomVector(rng, -1, 1);
        mesh.Pivot = RandomVector(rng, -1, 1);
        mesh.RotationAxis = RandomVector(rng, -1, 1);
        mesh.TranslationAxis = RandomVector(rng, -1, 1);
        mesh.ScaleAxis = RandomVector(rng, -1, 1);
        for (int h = 0; h < 4; ++h) mesh.Hardpoints.push_back({rng.Below(40), RandomVector(rng, -20, 20)});
        // Meshes 0, 5, 10, … get one engine glow each.
        if (m % 5 == 0) {
            EngineGlow eg;
            eg.InnerColor = {128, 255, 255, 255};
            eg.OuterColor = {255, 128, 128, 128};
            eg.Position = RandomVector(rng, -20, 20);
            eg.Width = rng.Value(1, 5);
            eg.Height = rng.Value(1, 5);
            eg.Length = 3.0f;
            eg.Direction2 = {0, 1, 0};
            eg.Direction3 = {0, 0, 1};
            eg.Direction1 = {1, 0, 0};
            mesh.EngineGlows.push_back(eg);
        }
        state.Meshes.push_back(std::move(mesh));
        // Names count from 1, so mesh index 0 is "MESH 1".
        state.MeshNames.push_back("MESH " + std::to_string(m + 1));
    }
    return {};
}

namespace {

// GenerateModel made once a process for each set of options, pick counters
// on entry and bitmaps or none: the first call generates the model (its
// bitmaps into a folder of its own) and keeps it, and every call copies it
// into state, the bitmaps into projectFolder, and sets the counters as the
// generation left them. A state that holds a model already has one
// generated after its own.
std::string GenerateModelOnce(State& state, const GeneratorOptions& options, const std::string& projectFolder) {
    if (!state.Meshes.empty() || !state.MeshNames.empty() || !state.Textures.empty())
        return GenerateModel(state, options, projectFolder);
    struct Made {
        GeneratorOptions options;
        bool bitmaps;
        PickCounters before, after;
        std::vector<Mesh> meshes;
        std::vector<std::string> names;
        std::vector<Texture> textures;
        std::string folder;
        // Runs when the static list is destroyed at process exit, or when an entry whose
        // generation failed is dropped.
        ~Made() {
            std::error_code ec;
            if (bitmaps) std::filesystem::remove_all(folder, ec);
        }
    };
    // Entries are held by unique_ptr so a Made never moves as the list grows.
    static std::vector<std::unique_ptr<Made>> made;
    // The entry counters are part of the key because GenerateModel raises the counters from them,
    // so other entry counters give other pick names.
    const PickCounters before = PickCounters::Of(state);
    const bool bitmaps = !projectFolder.empty();
    const auto same = [&](const Made& m) {
        const GeneratorOptions& o = m.options;
        return o.meshCount == options.meshCount && o.faceCount == options.faceCount &&
               o.textureCount == options.textureCount && o.textureSize == options.textureSize &&
               o.seed == options.seed && m.bitmaps == bitmaps && m.before == before;
    };
    auto found = std::find_if(made.begin(), made.end(), [&](const auto& m) { return same(*m); });
    if (found == made.end()) {
        auto m = std::make_unique<Made>();
        m->options = options;
        m->bitmaps = bitmaps;
        m->before = before;
        if (bitmaps) m->folder = MakeTempFolder("mirvak_bench_model_");
        State generated;
        // The generation starts from the caller's counters, so the cached model's pick names match
        // what state would have got.
        before.SetIn(generated);
        const std::string error = GenerateModel(generated, options, m->folder);
        // Returning here destroys m, which removes its folder, so no entry is kept.
        if (!error.empty()) return error;
        m->after = PickCounters::Of(generated);
        m->meshes = std::move(generated.Meshes);
        m->names = std::move(generated.MeshNames);
        m->textures = std::move(generated.Textures);
        made.push_back(std::move(m));
        found = made.end() - 1;
    }
    const Made& m = **found;
    // Copies, so a caller that edits its model leaves the cached one as generated.
    state.Meshes = m.meshes;
    state.MeshNames = m.names;
    state.Textures = m.textures;
    // state ends with the counters the generation left, as if it had generated the model itself.
    m.after.SetIn(state);
    if (bitmaps)
        for (const Texture& texture : state.Textures) {
            std::error_code ec;
            // Each texture's bitmap is copied, overwriting a file of that name; the first failure
            // returns its message.
            std::filesystem::copy_file(m.folder + "/" + texture.FileName, projectFolder + "/" + texture.FileName,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) return ec.message();
        }
    return {};
}

}  // namespace

std::string GenerateProject(State& state, const GeneratorOptions& options, const GeneratedProject& project) {
    if (!project.folder.empty()) {
        std::error_code ec;
        // Parent folders are made too; a folder that already exists is no error.
        std::filesystem::create_directories(project.folder, ec);
        if (ec) return project.folder + ": " + ec.message();
    }
    if (project.startValues) {
        // Start values read from the current folder when none is given, while ProjectFolder is set
        // to the folder as given, empty or not.
        ApplyStartValues(state, project.folder.empty() ? "." : project.folder);
        state.ProjectFolder = project.folder;
    }
    std::string error = project.reuse ? GenerateModelOnce(state, options, project.folder)
                                      : GenerateModel(state, options, project.folder);
    // The project file is written only once the model was made without error.
    if (error.empty() && !project.projectFile.empty())
        error = WriteProjectFile(state, project.folder, project.projectFile);
    return error;
}

std::string MakeTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's in place; on failure an empty string is returned.
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

}  // namespace mirvak
