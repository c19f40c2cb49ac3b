// Helpers shared by the OPT import tests: project folders under a root of
// their own (so a test sees every file written next to them), the round-trip
// model, what an import of it must give, byte patches of built files, and a
// check of the model invariants an import keeps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/post_edit.h"
#include "model/rounding.h"
#include "model/staged_model.h"
#include "model/state.h"
#include "model_generator.h"
#include "opt/opt_geometry.h"
#include "opt/opt_reader.h"
#include "opt/opt_texture.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/project_file.h"
#include "util/file_io.h"

namespace mirvak::opt_import_test {

namespace fs = std::filesystem;

// A project folder `name` inside a temporary root folder.
struct ImportProject {
    explicit ImportProject(const std::string& name = "proj") {
        root = MakeTempFolder("mirvak_import_");
        folder = root + "/" + name;
        fs::create_directory(folder);
        ApplyStartValues(state, root);
        state.ProjectFolder = folder;
    }
    ~ImportProject() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    ImportProject(const ImportProject&) = delete;
    ImportProject& operator=(const ImportProject&) = delete;

    std::string root;
    std::string folder;
    State state;
};

// Every file under a folder: relative name -> size.
inline std::map<std::string, uintmax_t> FileList(const std::string& folder) {
    std::map<std::string, uintmax_t> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code sizeError;
        files[fs::relative(it->path(), folder).string()] = it->is_regular_file() ? it->file_size(sizeError) : 0;
    }
    return files;
}

inline void Put32(std::vector<uint8_t>& b, int64_t at, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) b.at(static_cast<size_t>(at + i)) = static_cast<uint8_t>(u >> (8 * i));
}
inline int32_t Get32(const std::vector<uint8_t>& b, int64_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(b.at(static_cast<size_t>(at + i))) << (8 * i);
    return static_cast<int32_t>(u);
}
inline void PutFloat(std::vector<uint8_t>& b, int64_t at, float value) {
    uint32_t u;
    std::memcpy(&u, &value, 4);
    Put32(b, at, static_cast<int32_t>(u));
}

// The round-trip model, written into state's project folder: five meshes
// (one with a single LOD, one hidden, one with an engine glow), triangles and
// quads, flight-group texture tuples (A B C D and A A B B), textures with
// transparency and with illumination entries, one texture no face uses, a
// triangle whose corner 3 carries its own U, V and normal, LOD distances
// below 512; bounds computed and every value rounded, as after a load.
inline void FillRoundTripModel(State& state) {
    ASSERT_EQ(
        GenerateProject(state, {.meshCount = 5, .faceCount = 150, .textureCount = 7, .textureSize = 8, .seed = 77},
                        {.folder = state.ProjectFolder}),
        "");
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + 2)] = static_cast<uint8_t>(i);
    ASSERT_EQ(WriteFileAtomically(state.ProjectFolder, "unused.bmp",
                                  EncodeTextureBitmap(4, 4, palette, std::vector<uint8_t>(16, 9))),
              "");
    Texture unused;
    unused.FileName = "unused.bmp";
    state.Textures.push_back(unused);

    const auto name = [&](int t) { return state.Textures[static_cast<size_t>(t)].FileName; };
    for (size_t m = 0; m < state.Meshes.size(); ++m) {
        Mesh& mesh = state.Meshes[m];
        for (size_t l = 0; l < mesh.LODs.size(); ++l)
            mesh.LODs[l].LODDistance = 12.5f + 97.25f * static_cast<float>(m) + 3.125f * static_cast<float>(l);
    }
    auto& faces = state.Meshes[1].LODs[0].Faces;
    for (size_t f = 0; f < 4; ++f) faces[f].TextureNames = {name(1), name(2), name(3), name(4)};
    faces[7].TextureNames = {name(5), name(5), name(6), name(6)};
    state.Meshes[2].LODs.resize(1);
    state.Meshes[3].Visible = 0;
    for (Face& face : state.Meshes[4].LODs[0].Faces) {
        if (!face.IsTriangle()) continue;
        face.Vertices[3].U = face.Vertices[0].U + 0.25f;
        face.Vertices[3].Normal = {0, 1, 0};
        break;
    }
    state.MeshNames = {"nose", "wing", "tail", "hidden", "body"};
    UpdateModelBounds(state);
    RoundModel(state.Meshes);
}

// Exports with a seeded texture-id source; returns the file's bytes.
inline std::vector<uint8_t> ExportBytes(State& state, OptGame game, uint64_t seed = 42) {
    OptWriteHooks hooks;
    hooks.NextRandom = SeededRandom(seed);
    EXPECT_EQ(ExportOpt(state, game, hooks), "");
    return ReadFileBytes(OptFilePath(state, game)).value_or(std::vector<uint8_t>{});
}

// What the import's tail (EndImport) does to the model with what the
// command staged, without the windows: the staged model appended, and the
// model marked as the first of an import's steps marks it. Nothing when
// nothing was imported.
inline AppendedRange AppendAsImported(State& state, OptImportResult& result) {
    if (!result.Imported) return {};
    const AppendedRange range = AppendStagedModel(state, std::move(result.Model));
    EXPECT_EQ(StepsFor(EditKind::Import).Mark, MarkStep::Always);
    state.ModelChanged = kUnsavedChanges;
    return range;
}

// The whole import as the command runs it, without the windows: the file
// staged, appended as the tail appends it, then the bounds and rounding
// passes of its post-edit steps.
inline OptImportResult ImportAndSettle(State& state, const std::string& path, const std::string& title) {
    OptImportResult result = StageOptImportFile(state, path, title);
    if (result.Imported) {
        AppendAsImported(state, result);
        UpdateModelBounds(state);
        RoundModel(state.Meshes);
    }
    return result;
}

// The texture indices the writer stores in full, in file order: textures
// first named by the faces, mesh by mesh, LOD by LOD, texture group by
// texture group, a group's four slots in order unless slots 1 to 3 are BLANK.
inline std::vector<int32_t> TexturesInFileOrder(const State& model) {
    std::map<std::string, int32_t> byName;
    for (int32_t t = 0; t < model.TextureCount(); ++t) byName[model.Textures[static_cast<size_t>(t)].FileName] = t;
    std::vector<int32_t> order;
    std::set<int32_t> seen;
    for (const Mesh& mesh : model.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const TextureGroup& group : CollectTextureGroups(lod)) {
                const bool blank = group.Names[1] == kBlankTexture && group.Names[2] == kBlankTexture &&
                                   group.Names[3] == kBlankTexture;
                for (size_t s = 0; s < (blank ? 1u : 4u); ++s) {
                    const int32_t t = byName.at(group.Names[s]);
                    if (seen.insert(t).second) order.push_back(t);
                }
            }
    return order;
}

// The model an import of the file written from `original` must give,
// appended to an empty project. What the format loses, and so what differs
// from the original:
//  - mesh names: "MESH 1", "MESH 2", ... ;
//  - Visible: every mesh comes back visible;
//  - selection flags cleared, pick names numbered anew in file order;
//  - the faces of each LOD grouped by their texture-name tuple;
//  - a triangle's corner 3 takes corner 0's U, V and normal (only three
//    corners are stored);
//  - LOD distances pass through the OPT distance value (1000 and above read
//    back as 1000, 0 and below as 0);
//  - texture names: prefix_TEXnnnnn.BMP after the texture's index in the
//    original; only textures a face uses come back, in file order;
//  - colours reduced to RGB565, illumination entries baked into the palette,
//    transparency and illumination entries gone;
//  - XvT files hold no engine glows.
inline State ExpectedImport(const State& original, const std::string& prefix, OptGame game) {
    State expected;
    expected.ResetPickCounters();
    const auto fileName = [&](const std::string& name) {
        if (name == kBlankTexture) return name;
        for (int32_t t = 0; t < original.TextureCount(); ++t)
            if (original.Textures[static_cast<size_t>(t)].FileName == name)
                return TextureBmpFileName(prefix, TextureLabel(t));
        return std::string("?");
    };
    for (size_t m = 0; m < original.Meshes.size(); ++m) {
        Mesh mesh = original.Meshes[m];
        mesh.Visible = 1;
        if (game == OptGame::XvT) mesh.EngineGlows.clear();
        for (MeshLOD& lod : mesh.LODs) {
            lod.PickName = expected.NextLODPickName();
            lod.Selected = 0;
            lod.LODDistance = RoundToFourDecimals(OptLodDistance(OptDistance(lod.LODDistance)));
            std::vector<Face> grouped;
            for (const TextureGroup& group : CollectTextureGroups(lod))
                for (int32_t f : group.Faces) grouped.push_back(lod.Faces[static_cast<size_t>(f)]);
            for (Face& face : grouped) {
                face.PickName = expected.NextFacePickName();
                face.Selected = 0;
                if (face.IsTriangle()) face.Vertices[3] = face.Vertices[0];
                for (FaceVertex& v : face.Vertices) {
                    v.PickName = ++expected.VertexPickCounter;
                    v.Selected = 0;
                }
                for (std::string& name : face.TextureNames) name = fileName(name);
            }
            lod.Faces = std::move(grouped);
        }
        expected.Meshes.push_back(std::move(mesh));
        expected.MeshNames.push_back("MESH " + std::to_string(m + 1));
    }
    UpdateModelBounds(expected);
    RoundModel(expected.Meshes);
    return expected;
}

// The picture the import must give for texture t of the original: its
// pixels, and palette 8 of the block the writer makes (illumination entries
// applied), read back from RGB565.
inline Bitmap ExpectedPicture(const State& original, int32_t t) {
    const Texture& texture = original.Textures[static_cast<size_t>(t)];
    const BitmapResult read = ReadTextureBitmap(original.ProjectFolder + "/" + texture.FileName);
    EXPECT_TRUE(read.bitmap) << read.error;
    if (!read.bitmap) return {};
    Bitmap picture = *read.bitmap;
    PaletteBlock block = MakePaletteBlock(picture.Palette);
    ApplyIllumination(block, texture.IlluminationEntries);
    std::array<uint8_t, 512> words{};
    for (int i = 0; i < 256; ++i) {
        const uint16_t w = block[static_cast<size_t>(7 * 256 + i)];
        words[static_cast<size_t>(2 * i)] = static_cast<uint8_t>(w);
        words[static_cast<size_t>(2 * i + 1)] = static_cast<uint8_t>(w >> 8);
    }
    picture.Palette = PaletteFromRgb565(words);
    return picture;
}

inline bool SamePicture(const Bitmap& a, const Bitmap& b) {
    return a.Width == b.Width && a.Height == b.Height && a.Palette == b.Palette && a.Pixels == b.Pixels;
}

// Where two meshes first differ, for messages; empty when equal.
inline std::string FirstDifference(const Mesh& a, const Mesh& b) {
    if (a == b) return {};
    if (a.LODCount() != b.LODCount()) return "LOD count";
    for (size_t l = 0; l < a.LODs.size(); ++l) {
        const MeshLOD& x = a.LODs[l];
        const MeshLOD& y = b.LODs[l];
        const std::string at = "LOD " + std::to_string(l);
        if (x.PickName != y.PickName || x.Selected != y.Selected) return at + " pick name or selection";
        if (!(x.LODDistance == y.LODDistance)) return at + " distance";
        if (!(x.BoundsMin == y.BoundsMin && x.BoundsMax == y.BoundsMax && x.Center == y.Center)) return at + " bounds";
        if (x.FaceCount() != y.FaceCount()) return at + " face count";
        for (size_t f = 0; f < x.Faces.size(); ++f) {
            const Face& p = x.Faces[f];
            const Face& q = y.Faces[f];
            const std::string face = at + " face " + std::to_string(f);
            if (p.TextureNames != q.TextureNames)
                return face + " texture names " + p.TextureNames[0] + " / " + q.TextureNames[0];
            for (size_t c = 0; c < 4; ++c)
                if (!(p.Vertices[c] == q.Vertices[c])) return face + " corner " + std::to_string(c);
            if (!(p == q)) return face + " normal, software vectors, bounds or pick name";
        }
    }
    if (a.Hardpoints != b.Hardpoints) return "hardpoints";
    if (a.EngineGlows != b.EngineGlows) return "engine glows";
    return "descriptor, transformation or visibility";
}

// What every import keeps: one name per mesh, 1 or 2 LODs per mesh, every
// face named by plain file names or BLANK, every texture a plain .BMP name
// whose bitmap bytes decode to its picture.
inline void ExpectConsistent(const StagedOptImport& staged, int32_t firstMesh = 0) {
    ASSERT_EQ(staged.Meshes.size(), staged.MeshNames.size());
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        EXPECT_EQ(staged.MeshNames[m], "MESH " + std::to_string(firstMesh + static_cast<int32_t>(m) + 1));
        const Mesh& mesh = staged.Meshes[m];
        EXPECT_GE(mesh.LODCount(), 1);
        EXPECT_LE(mesh.LODCount(), 2);
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                for (const std::string& name : face.TextureNames)
                    EXPECT_TRUE(name == kBlankTexture || (IsPlainFileName(name) && name.ends_with(".BMP"))) << name;
    }
    for (const OptImportTexture& texture : staged.Textures) {
        EXPECT_TRUE(IsPlainFileName(texture.FileName)) << texture.FileName;
        EXPECT_TRUE(texture.FileName.ends_with(".BMP"));
        ASSERT_TRUE(texture.Picture);
        const BitmapResult decoded = DecodeTextureBitmap(texture.BitmapBytes);
        ASSERT_TRUE(decoded.bitmap) << decoded.error;
        EXPECT_TRUE(SamePicture(*decoded.bitmap, *texture.Picture));
    }
}

// What a reader accepts, the program must be able to keep: the model saves
// as a project file and, when every face has its slot-0 texture, exports as
// an OPT file for both games.
inline void ExpectSavesAndExports(const State& state) {
    std::string text;
    EXPECT_EQ(FormatProjectFile(state, text), "");
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                if (face.TextureNames[0] == kBlankTexture) return;
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        OptWriteHooks hooks;
        hooks.NextRandom = SeededRandom(3);
        EXPECT_EQ(BuildOptFile(state, game, hooks).Error, "");
    }
}

}  // namespace mirvak::opt_import_test
