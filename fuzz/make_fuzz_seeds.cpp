// Writes the seed corpus of the fuzz targets with our own writers:
//   make_fuzz_seeds <folder>
// fills <folder>/opt (XvT and XWA files of small models), <folder>/project
// (project files of the same models, also in the older "v1.00" layout),
// <folder>/obj and <folder>/dxf (their OBJ and DXF texts, LF and CR LF, DXF
// in the R12 and 2000 layouts), <folder>/bitmap (texture bitmaps,
// unpadded and padded) and <folder>/options (options files). The models are
// made here, so the seeds are the same on every machine (the XWA texture ids
// come from a seeded generator).
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options_file.h"
#include "mesh_file_text.h"
#include "model/bounds.h"
#include "model/rounding.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "opt/texture_bitmap.h"
#include "project/project_file.h"
#include "util/file_io.h"

namespace {

using namespace mirvak;
namespace fs = std::filesystem;

bool WriteSeed(const fs::path& path, const std::vector<uint8_t>& bytes) {
    const std::string error = WriteFileAtomically(path.parent_path().string(), path.filename().string(), bytes);
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return error.empty();
}

bool WriteSeedText(const fs::path& path, const std::string& text) {
    return WriteSeed(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A small model in its own project folder: meshes with one and two LODs,
// triangles and quads, hardpoints, an engine glow, textures with
// transparency and illumination entries, and a flight-group face.
bool SmallModel(State& state, const std::string& folder, int meshes, int textures, uint64_t seed) {
    GeneratorOptions options;
    options.meshCount = meshes;
    options.faceCount = meshes * 6;
    options.textureCount = textures;
    options.textureSize = 4;
    options.seed = seed;
    state.ProjectFolder = folder;
    if (!GenerateModel(state, options, folder).empty()) return false;
    if (textures >= 4) {
        Face& face = state.Meshes[0].LODs[0].Faces[0];
        for (int k = 0; k < 4; ++k)
            face.TextureNames[static_cast<size_t>(k)] = state.Textures[static_cast<size_t>(k)].FileName;
    }
    if (meshes > 1) state.Meshes[1].LODs.resize(1);
    UpdateModelBounds(state);
    RoundModel(state.Meshes);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    const fs::path out = argv[1];
    for (const char* kind : {"opt", "project", "bitmap", "obj", "dxf", "options"}) fs::create_directories(out / kind);
    const fs::path work = out / "models";
    fs::create_directories(work);

    struct Model {
        const char* name;
        int meshes, textures;
    };
    int n = 0;
    for (const Model& m : {Model{"one", 1, 1}, Model{"two", 2, 4}, Model{"three", 3, 5}, Model{"empty", 0, 0}}) {
        const std::string folder = (work / m.name).string();
        fs::create_directories(folder);
        State state;
        if (!SmallModel(state, folder, m.meshes, m.textures, 11 + static_cast<uint64_t>(n++))) return 1;
        for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
            OptWriteHooks hooks;
            hooks.NextRandom = SeededRandom(1);
            const OptBuildResult built = BuildOptFile(state, game, hooks);
            if (!built.Error.empty()) {
                std::fprintf(stderr, "%s\n", built.Error.c_str());
                return 1;
            }
            if (!WriteSeed(out / "opt" / (std::string(m.name) + (game == OptGame::XvT ? "_xvt.opt" : "_xwa.opt")),
                     built.Bytes))
                return 1;
        }
        std::string text;
        if (!FormatProjectFile(state, text).empty()) return 1;
        if (!WriteSeed(out / "project" / (std::string(m.name) + ".kvz"), std::vector<uint8_t>(text.begin(), text.end())))
            return 1;
        // The same in the older "v1.00" layout, which is converted on reading.
        const std::string older = "v1.00" + text.substr(text.find("\r\n"));
        if (!WriteSeed(out / "project" / (std::string(m.name) + "_v100.kvz"),
                 std::vector<uint8_t>(older.begin(), older.end())))
            return 1;
        for (const auto& [end, suffix] : {std::pair{"\n", "_lf"}, std::pair{"\r\n", "_crlf"}}) {
            const std::string name = std::string(m.name) + suffix;
            if (!WriteSeedText(out / "obj" / (name + ".obj"), ModelObjText(state, end))) return 1;
            if (!WriteSeedText(out / "dxf" / (name + "_r12.dxf"), ModelDxfText(state, DxfLayout::R12, end))) return 1;
            if (!WriteSeedText(out / "dxf" / (name + "_2000.dxf"), ModelDxfText(state, DxfLayout::R2000, end))) return 1;
        }
    }

    // What generated models do not hold: no group, comments, tabs, negative
    // indices, a polygon of five corners; other DXF entities, lone CR line
    // ends, a triangle given four corners.
    if (!WriteSeedText(
            out / "obj" / "features.obj",
            "# comment f 1 2 3\r\nmtllib m.mtl\no Cube\nv 0 0 0\nv 1 0 0\nv\t1 1 0\nv 0 1 0 1\nv 2 2 2\n"
            "vt 0 0\nvt 1 1 0\nvn 0 0 1\ns off\nf 1/1/1 2/2/1 3/1/1 4/2/1 -1/-1/-1\ng y\nf -1//1 -2//1 -3//1 # end"))
        return 1;
    // Polygons of more than four corners: convex, concave (an L on lines
    // continued by a backslash, CR LF after one), a corner repeated, a
    // square with a square hole joined to it by a cut, a bow-tie and one
    // without area; a backslash at the file's end.
    if (!WriteSeedText(out / "obj" / "polygons.obj",
                 "v 0 0 0\nv 2 0 0\nv 2 1 0\nv 1 1 0\nv 1 2 0\nv 0 2 0\nv 3 2 1\nv 3 0 1\n"
                 "v 0 0 2\nv 4 0 2\nv 4 4 2\nv 0 4 2\nv 1 1 2\nv 3 1 2\nv 3 3 2\nv 1 3 2\n"
                 "g convex\nf 1 2 8 7 6\nf 1 2 2 3 6\n"
                 "g concave\nf 1 2 3 \\\n4 5 \\ \r\n6\nf 6 5 4 3 2 1 1\n"
                 "g holed\nf 9 13 16 15 14 13 9 10 11 12\n"
                 "g crossed\nf 1 2 3 5 4 6\nf 1 2 8 2 1\nf 1 1 1 1 1 \\"))
        return 1;
    if (!WriteSeedText(out / "dxf" / "features.dxf",
                 "  0\rSECTION\r  2\rENTITIES\r  0\rLINE\r  8\rA\r 10\r0\r  0\r3DFACE\r 13\r1\r 23\r1\r 33\r0\r"
                 " 10\r0\r 20\r0\r 30\r0\r 11\r1\r 21\r0\r 31\r0\r 12\r1\r 22\r1\r 32\r0\r 70\r1\r  0\rENDSEC\r"
                 "  0\rEOF\r"))
        return 1;

    // Bitmaps: as the program writes them (unpadded, one with a width that
    // is no multiple of 4), and one with padded rows as other tools write.
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + i % 3)] = static_cast<uint8_t>(i);
    const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    if (!WriteSeed(out / "bitmap" / "square.bmp", EncodeTextureBitmap(4, 4, palette, pixels))) return 1;
    if (!WriteSeed(out / "bitmap" / "narrow.bmp", EncodeTextureBitmap(3, 2, palette, {1, 2, 3, 4, 5, 6}))) return 1;
    // 3 x 2 with each row padded to 4 bytes.
    if (!WriteSeed(out / "bitmap" / "padded.bmp", EncodeTextureBitmap(3, 2, palette, {1, 2, 3, 0, 4, 5, 6, 0}))) return 1;

    // Options files: the built-in options as written; the other drawing
    // options with colours outside 0..255; the same with LF line ends and a
    // byte-order mark; colours that stop early, before [DRAWING].
    Options options = DefaultOptions();
    if (!WriteSeedText(out / "options" / "default.dat", OptionsFileText(options))) return 1;
    options.Faces = FaceDrawing::FrontFaces;
    options.AntialiasingOn = false;
    options.Colors[0] = {300, -5, 1000};
    options.Colors[11] = {0, 0, 1};
    const std::string other = OptionsFileText(options);
    if (!WriteSeedText(out / "options" / "other.dat", other)) return 1;
    std::string lf = "\xEF\xBB\xBF";
    for (const char c : other)
        if (c != '\r') lf += c;
    if (!WriteSeedText(out / "options" / "lf_bom.dat", lf)) return 1;
    if (!WriteSeedText(out / "options" / "short.dat", "[COLORS]\r\n1, 2, 3\r\n4 5\t6\r\n7, x, 9\r\n[DRAWING]\r\n 2 \r\n"))
        return 1;

    std::error_code ignored;
    fs::remove_all(work, ignored);
    return 0;
}
