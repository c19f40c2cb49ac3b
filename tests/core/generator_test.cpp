/*
 * Checks the model generator, the texture bitmap encoder and the atomic file writer against fixed
 * numbers. The generator tests build models into temporary folders, compare meshes, names,
 * textures and pick counters between runs, and read the written bitmaps back. The bitmap test
 * reads header fields back as little-endian integers at their byte offsets. The file test checks
 * that a write either replaces the whole target or leaves the folder as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "model/pick_counters.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

TEST(ModelGenerator, MakesTheLargeModelDeterministically) {
    const std::string folder = MakeTempFolder("mirvak-gen-");
    ASSERT_FALSE(folder.empty());
    State a;
    ApplyStartValues(a, ".");
    // An empty returned string means success, here and in every later generator call.
    ASSERT_EQ(GenerateModel(a, GeneratorOptions{}, folder), "");

    EXPECT_EQ(a.MeshCount(), 50);
    EXPECT_EQ(a.MeshNames.size(), 50u);
    int64_t faces = 0, triangles = 0, hardpoints = 0, glows = 0;
    for (const Mesh& m : a.Meshes) {
        ASSERT_EQ(m.LODCount(), 2);
        for (const MeshLOD& lod : m.LODs)
            for (const Face& f : lod.Faces) {
                ++faces;
                triangles += f.IsTriangle();
            }
        hardpoints += m.HardpointCount();
        glows += m.EngineGlowCount();
    }
    // 100000 faces over 50 meshes of two LODs each; the triangle count must lie between 10000 and
    // 90000, so both triangles and quads appear in bulk.
    EXPECT_EQ(faces, 100000);
    EXPECT_GT(triangles, 10000);
    EXPECT_LT(triangles, faces - 10000);
    EXPECT_GT(hardpoints, 0);
    EXPECT_GT(glows, 0);
    // Pick names of the first LOD, face and vertex are 1001, 2001 and 20001 when generation starts
    // from the start values.
    EXPECT_EQ(a.Meshes[0].LODs[0].PickName, 1001);
    EXPECT_EQ(a.Meshes[0].LODs[0].Faces[0].PickName, 2001);
    EXPECT_EQ(a.Meshes[0].LODs[0].Faces[0].Vertices[0].PickName, 20001);

    ASSERT_EQ(a.TextureCount(), 100);
    for (const Texture& t : a.Textures) {
        const auto bytes = ReadFileBytes(folder + "/" + t.FileName);
        ASSERT_TRUE(bytes.has_value()) << t.FileName;
        // Each file is 1078 bytes of header and palette (54 plus a 1024-byte palette, as the
        // bitmap test shows) plus one byte per pixel: 1078 + 65536 = 66614.
        EXPECT_EQ(bytes->size(), 1078u + 256u * 256u);
    }

    State b;
    ApplyStartValues(b, ".");
    // A second state generated with an empty folder must give equal meshes and names, so the
    // geometry depends on neither the folder nor the earlier run; the result is not checked here.
    GenerateModel(b, GeneratorOptions{}, "");
    EXPECT_EQ(a.Meshes, b.Meshes);
    EXPECT_EQ(a.MeshNames, b.MeshNames);
    std::filesystem::remove_all(folder);
}

// A model asked for with reuse is the one generated without it, from the
// state's own pick counters, its bitmaps in the folder asked for, however
// an earlier copy was edited; a state already holding a model has the
// model generated after its own.
TEST(ModelGenerator, AReusedModelIsTheOneGenerated) {
    // Small options keep each of the three cases cheap: 3 meshes, 60 faces, 2 textures of size 8.
    const GeneratorOptions options{.meshCount = 3, .faceCount = 60, .textureCount = 2, .textureSize = 8};
    const std::string root = MakeTempFolder("mirvak-gen-reuse-");
    ASSERT_FALSE(root.empty());
    const auto startValues = [](State& state) { ApplyStartValues(state, "."); };
    // Moving the face counter by 100 makes a reuse that ignored the state's own counters give
    // different pick names.
    const auto countersMoved = [](State& state) {
        ApplyStartValues(state, ".");
        state.FacePickCounter += 100;
    };
    const auto holdingAModel = [&](State& state) {
        ApplyStartValues(state, ".");
        ASSERT_EQ(GenerateProject(state, options), "");
    };
    const struct {
        const char* what;
        std::function<void(State&)> start;
    } cases[] = {{"start values", startValues}, {"pick counters moved", countersMoved}, {"a model held", holdingAModel}};
    // Each generation gets its own numbered subfolder: per case, one for the expected model and
    // one for each of the two copies.
    int folders = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State expected;
        c.start(expected);
        const std::string generated = root + "/" + std::to_string(folders++);
        // The expected model is generated without reuse, into its own folder.
        ASSERT_EQ(GenerateProject(expected, options, {.folder = generated}), "");
        // Two copies per case, so the second reuse comes after the first copy's edits.
        for (int copy = 0; copy < 2; ++copy) {
            State state;
            c.start(state);
            const std::string folder = root + "/" + std::to_string(folders++);
            ASSERT_EQ(GenerateProject(state, options, {.folder = folder, .reuse = true}), "");
            EXPECT_EQ(state.Meshes, expected.Meshes);
            EXPECT_EQ(state.MeshNames, expected.MeshNames);
            EXPECT_EQ(state.Textures, expected.Textures);
            // The counters are compared with == inside EXPECT_TRUE, so a failure prints no values.
            EXPECT_TRUE(PickCounters::Of(state) == PickCounters::Of(expected));
            for (const Texture& texture : state.Textures)
                EXPECT_EQ(ReadFileBytes(folder + "/" + texture.FileName), ReadFileBytes(generated + "/" + texture.FileName))
                    << texture.FileName;
            // An edit of this copy, which the next must not see.
            state.Meshes.back().LODs[0].Faces[0].Vertices[0].Position.X += 1;
            // Renaming a texture in the returned state must not change the file name the next copy
            // gets.
            state.Textures[0].FileName = "edited.bmp";
        }
    }
    std::filesystem::remove_all(root);
}

TEST(TextureBitmap, HeaderPaletteAndUnpaddedPixels) {
    std::array<uint8_t, 1024> palette{};
    // Byte 4 is the first byte of palette entry 1; it must reappear at 54 + 4, right after the
    // 54-byte headers.
    palette[4] = 248;
    std::vector<uint8_t> pixels(64 * 32);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i);
    const auto bytes = EncodeTextureBitmap(64, 32, palette, pixels);
    // 54 bytes of headers, 1024 of palette and 64 × 32 = 2048 pixel bytes make 3126; rows of 64
    // bytes need no padding to a multiple of 4.
    ASSERT_EQ(bytes.size(), 3126u);
    // Reads a little-endian 32-bit field starting at the given offset.
    auto i32 = [&](size_t at) {
        return int32_t(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(i32(2), 3126);
    // Offset 10 holds where pixels start (1078), offset 14 the info header size, 18 and 22 width
    // and height, 28 the bit count and 30 the compression.
    EXPECT_EQ(i32(10), 1078);
    EXPECT_EQ(i32(14), 40);
    EXPECT_EQ(i32(18), 64);
    EXPECT_EQ(i32(22), 32);
    EXPECT_EQ(bytes[28], 8);
    EXPECT_EQ(i32(30), 0);
    EXPECT_EQ(bytes[54 + 4], 248);
    // The last 2048 bytes are the pixels in the order given, each byte its index modulo 256.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes.end() - 2048));
}

TEST(FileIO, AtomicWriteReplacesWholeFileOrNothing) {
    const std::string folder = MakeTempFolder("mirvak-io-");
    const std::string path = folder + "/a.txt";
    ASSERT_EQ(WriteFileAtomically(folder, "a.txt", std::string_view("a long first content")), "");
    // A shorter second content must leave no tail of the first.
    ASSERT_EQ(WriteFileAtomically(folder, "a.txt", std::string_view("short")), "");
    const auto back = ReadFileBytes(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(std::string(back->begin(), back->end()), "short");

    // A target that cannot be replaced leaves it as it was, and no temporary.
    std::filesystem::create_directory(folder + "/dir");
    // A directory in the target's place makes the write fail and stays a directory.
    EXPECT_NE(WriteFileAtomically(folder, "dir", std::string_view("x")), "");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/dir"));
    EXPECT_NE(WriteFileAtomically(folder + "/missing", "b.txt", std::string_view("x")), "");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++entries;
    // Only a.txt and dir remain: neither failed write left a temporary file behind.
    EXPECT_EQ(entries, 2);

    std::string error;
    EXPECT_FALSE(ReadFileBytes(folder + "/none", &error).has_value());
    // The read error text names the missing file.
    EXPECT_NE(error.find("none"), std::string::npos);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace mirvak
