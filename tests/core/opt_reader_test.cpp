// The OPT reader on files our writers build, patched where a test needs a
// file the writers never make: the safe texture file names, the per-mesh
// vertex list and texture, texture switches, LOD counts, mesh records, and
// hostile files (not an OPT, every truncation, flipped bytes, names with
// "/" and "..", nodes referenced over and over) that never read outside the
// file, never write outside the project folder and keep the model whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "model/heap_bytes.h"
#include "opt_file_view.h"
#include "opt_import_fixture.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

using namespace opt_import_test;
using opt_test::Corner;
using opt_test::NodeView;
using opt_test::OptFileView;
using opt_test::Quad;
using opt_test::Triangle;

// ---------------------------------------------------------------- names

TEST(OptImportNames, ImportPrefixIsTheTitleWithoutItsLastFourCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"wing.opt", "wing"},
        {"ship(xwa).opt", "ship(xwa)"},
        {"abcd", ""},
        {"abc", "abc"},  // shorter than 4: the whole title
        {"", ""},
        {"\xC3\xBC"
         "ber.opt",
         "\xC3\xBC"
         "ber"},  // a UTF-8 letter is one character
        {"ab\xC3\xBC.OPT", "ab\xC3\xBC"},
        {"x\xC3\xBC"
         "abc",
         "x"},
        {"a/b.opt", "a%2Fb"},
        {"C:\\ships\\x.opt", "C%3A%5Cships%5Cx"},
        {"..\x01.opt", "..%01"},
        {"a*b?.opt", "a%2Ab%3F"},
        {"100%.opt", "100%"},
    };
    for (const auto& [title, prefix] : cases) EXPECT_EQ(ImportPrefix(title), prefix) << title;
}

TEST(OptImportNames, TextureFileNamesArePlainAndDistinct) {
    const std::pair<std::string, std::string> cases[] = {
        {"TEX00003", "wing_TEX00003.BMP"},
        {std::string("Hull\0\0\0\0", 8), "wing_Hull.BMP"},
        {std::string("AB\0CDEFG", 8), "wing_AB.BMP"},
        {"", "wing_.BMP"},
        {"../../ab", "wing_..%2F..%2Fab.BMP"},
        {"..", "wing_...BMP"},
        {"/etc/pwd", "wing_%2Fetc%2Fpwd.BMP"},
        {"C:\\win", "wing_C:%5Cwin.BMP"},
        {"a%2F", "wing_a%252F.BMP"},
        {"a/", "wing_a%2F.BMP"},
        // Characters of the platform's encoding stand as they are, bytes
        // that are no part of one are escaped.
        {"\x01\x7F\xFF\xC3\xA9", "wing_%01%7F%FF\xC3\xA9.BMP"},
        {"\xC3\xA9\xC3", "wing_\xC3\xA9%C3.BMP"},
        {"\xE2\x9C\x88\xED\xA0\x80", "wing_\xE2\x9C\x88%ED%A0%80.BMP"},  // a surrogate is no character
        {"\xC0\xAF", "wing_%C0%AF.BMP"},                                 // nor an overlong "/"
        {"Fg B", "wing_Fg B.BMP"},
        {"a*b?<|>:", "wing_a*b?<|>:.BMP"},
    };
    std::set<std::string> seen;
    for (const auto& [raw, name] : cases) {
        const std::string got = ImportTextureFileName("wing", raw);
        EXPECT_EQ(got, name);
        EXPECT_TRUE(IsPlainFileName(got)) << got;
        EXPECT_TRUE(seen.insert(got).second) << got;
    }
    // A prefix from a hostile title is escaped the same way.
    EXPECT_TRUE(IsPlainFileName(ImportTextureFileName(ImportPrefix("../x/y.opt"), "../z")));
}

TEST(OptImportNames, LodDistanceOfOptValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {
        {1.0f, 0.0f},
        {2.0f, 0.0f},
        {0.0f, 1000.0f},
        {-0.5f, 1000.0f},
        {nan, 1000.0f},
        {1e-45f, 1000.0f},  // beyond the Single range
        {0.5f, static_cast<float>(std::pow(0.5, -1.0848093) * 0.000028537)},
    };
    for (const auto& [value, distance] : cases) EXPECT_EQ(OptLodDistance(value), distance) << value;
}

// ---------------------------------------------------------------- small files

// Two meshes, four 4 x 4 textures (a with a transparency entry, so XWA
// gives it an alpha node; all with one palette): mesh 1 with a triangle in a and a quad in b at its
// high LOD and a triangle in a at its low LOD, a hardpoint and an engine
// glow; mesh 2 with a flight-group triangle c, d, a, b.
struct SmallFile {
    explicit SmallFile(OptGame game = OptGame::XWA) : project("small") {
        State& s = project.state;
        // One palette for all four, so the file holds one palette block.
        std::array<uint8_t, 1024> palette{};
        for (int i = 0; i < 256; ++i) palette[static_cast<size_t>(4 * i + i % 3)] = static_cast<uint8_t>(i);
        for (int t = 0; t < 4; ++t) {
            const std::string name = std::string(1, static_cast<char>('a' + t)) + ".bmp";
            std::vector<uint8_t> pixels(16);
            for (size_t i = 0; i < 16; ++i) pixels[i] = static_cast<uint8_t>(i * 3 + t);
            EXPECT_EQ(WriteFileAtomically(project.folder, name, EncodeTextureBitmap(4, 4, palette, pixels)), "");
            Texture texture;
            texture.FileName = name;
            s.Textures.push_back(texture);
        }
        s.Textures[0].TransparencyEntries.push_back({0, 0, 0, 0, 0});
        Mesh first = opt_test::OneLodMesh(
            {Triangle(Corner(0, 0, 0, 0, 0), Corner(1, 0, 0, 1, 0), Corner(0, 1, 0, 0, 1), "a.bmp"),
             Quad(Corner(0, 0, 1), Corner(1, 0, 1), Corner(1, 1, 1, 1, 1), Corner(0, 1, 1, 0, 1), "b.bmp")});
        first.LODs[0].LODDistance = 100;
        MeshLOD low;
        low.LODDistance = 1000;
        low.Faces.push_back(Triangle(Corner(0, 0, 0), Corner(2, 0, 0), Corner(0, 2, 0), "a.bmp"));
        first.LODs.push_back(low);
        first.Hardpoints.push_back({7, {1, 2, 3}});
        EngineGlow glow;
        glow.InnerColor = {1, 2, 3, 4};
        glow.Width = 5;
        first.EngineGlows.push_back(glow);
        first.MeshType = 3;
        first.Pivot = {1, 1, 1};
        Mesh second = opt_test::OneLodMesh({Triangle(Corner(5, 5, 5), Corner(6, 5, 5), Corner(5, 6, 5), "c.bmp")});
        second.LODs[0].Faces[0].TextureNames = {"c.bmp", "d.bmp", "a.bmp", "b.bmp"};
        second.MeshType = 9;
        second.HitzoneSpan = {4, 5, 6};
        s.Meshes = {first, second};
        s.MeshNames = {"one", "two"};
        UpdateModelBounds(s);
        bytes = ExportBytes(s, game);
    }

    OptFileView View() const { return OptFileView(bytes); }
    // Mesh m's top node and, for XWA, its geometry group's LOD group.
    NodeView Top(int m) const { return View().Mesh(m); }
    NodeView LodGroup(int m) const {
        const NodeView top = Top(m);
        const int glows = static_cast<int>(project.state.Meshes[static_cast<size_t>(m)].EngineGlows.size());
        return View().Child(View().Child(top, glows + 5), 3);
    }
    // Entry k of the table that follows a LOD face group's header.
    int64_t FaceGroupEntry(int m, int lod, int k) const {
        const NodeView group = View().Child(LodGroup(m), lod);
        return group.Offset + 24 + 4 * k;
    }
    NodeView FaceGroupChild(int m, int lod, int k) const {
        return View().Node(Get32(bytes, FaceGroupEntry(m, lod, k)));
    }
    int64_t TopEntry(int m, int k) const { return View().At(Top(m).ChildTable) + 4 * k; }

    // The file read; the count taken before an import covers what it gave
    // (the memory it was let have), whatever the file holds.
    StagedOptImport Read(const std::vector<uint8_t>& b, int32_t firstMesh = 0) const {
        StagedOptImport staged = ReadOptFile(b.data(), b.size(), "p", firstMesh, PickCounters{});
        const StagedCounts counts = CountOptFile(b.data(), b.size(), "p");
        int64_t faces = 0;
        for (const Mesh& mesh : staged.Meshes)
            for (const MeshLOD& lod : mesh.LODs) faces += lod.FaceCount();
        EXPECT_LE(faces, counts.Faces);
        EXPECT_LE(static_cast<int64_t>(staged.Meshes.size()), counts.Meshes);
        EXPECT_EQ(static_cast<int64_t>(staged.Textures.size()), counts.Textures);
        return staged;
    }

    ImportProject project;
    std::vector<uint8_t> bytes;
};

TEST(OptReader, SmallFileReadsWhole) {
    for (const OptGame game : {OptGame::XvT, OptGame::XWA}) {
        SmallFile f(game);
        const StagedOptImport staged = f.Read(f.bytes);
        ExpectConsistent(staged);
        EXPECT_TRUE(staged.Problems.empty()) << staged.Problems.front();
        ASSERT_EQ(staged.Meshes.size(), 2u);
        EXPECT_EQ(staged.FileMeshCount, 2);
        EXPECT_EQ(staged.Meshes[0].LODCount(), 2);
        EXPECT_EQ(staged.Meshes[0].LODs[0].LODDistance, OptLodDistance(OptDistance(100)));
        EXPECT_EQ(staged.Meshes[0].LODs[1].LODDistance, 1000.0f);
        EXPECT_EQ(staged.Meshes[0].Hardpoints, f.project.state.Meshes[0].Hardpoints);
        EXPECT_EQ(staged.Meshes[0].EngineGlowCount(), game == OptGame::XWA ? 1 : 0);
        EXPECT_EQ(staged.Meshes[1].LODs[0].Faces[0].TextureNames,
                  (std::array<std::string, 4>{"p_TEX00002.BMP", "p_TEX00003.BMP", "p_TEX00000.BMP", "p_TEX00001.BMP"}));
        std::vector<std::string> names;
        for (const OptImportTexture& t : staged.Textures) names.push_back(t.FileName);
        EXPECT_EQ(names,
                  (std::vector<std::string>{"p_TEX00000.BMP", "p_TEX00001.BMP", "p_TEX00002.BMP", "p_TEX00003.BMP"}));
        // Pick names go on from the counters: 3 LODs, 4 faces, 16 corners.
        EXPECT_EQ(staged.Counters, (PickCounters{1003, 2004, 20016}));
        EXPECT_EQ(staged.Meshes[1].LODs[0].Faces[0].Vertices[3].PickName, 20016);
    }
}

// A mesh without a vertex list of its own must not take another mesh's
// corner positions: the mesh pass stops at its first face, and the mesh
// keeps the LOD it was reading, without faces.
TEST(OptReader, EachMeshUsesItsOwnVertexListOnly) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    Put32(b, f.TopEntry(1, 0), 0);
    const StagedOptImport staged = f.Read(b);
    ExpectConsistent(staged);
    ASSERT_EQ(staged.Meshes.size(), 2u);
    EXPECT_EQ(staged.Meshes[0], f.Read(f.bytes).Meshes[0]);
    ASSERT_EQ(staged.Meshes[1].LODCount(), 1);
    EXPECT_EQ(staged.Meshes[1].LODs[0].FaceCount(), 0);
    EXPECT_EQ(staged.Meshes[1].MeshType, 9);  // the later passes still fill it
    EXPECT_EQ(staged.Problems, std::vector<std::string>{"Reading the meshes stopped at mesh 2, LOD 1: face 1 names "
                                                        "vertex 0 of a vertex list of 0."});
}

// A face group without a texture child takes slot 0 from the last texture
// child met before it, in the mesh before if need be (mesh 1's low LOD
// ends with texture a).
TEST(OptReader, SlotZeroCarriesOverFromTheMeshBefore) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    ASSERT_EQ(f.FaceGroupChild(1, 0, 0).Type, TextureSwitchNode);
    Put32(b, f.FaceGroupEntry(1, 0, 0), 0);
    const StagedOptImport staged = f.Read(b);
    ExpectConsistent(staged);
    EXPECT_TRUE(staged.Problems.empty());
    ASSERT_EQ(staged.Meshes.size(), 2u);
    EXPECT_EQ(staged.Meshes[1].LODs[0].Faces[0].TextureNames,
              (std::array<std::string, 4>{"p_TEX00000.BMP", "BLANK", "BLANK", "BLANK"}));
    EXPECT_EQ(staged.Textures.size(), 2u);  // c and d stood only in the switch
}

// The flight-group switch of mesh 2 (entries c, d, a, b; a and b are
// references) read with other child and data counts.
TEST(OptReader, TextureSwitchForms) {
    struct Case {
        const char* what;
        int32_t childCount;
        int32_t dataCount;
        std::array<std::string, 4> names;
        std::vector<std::string> textures;  // after a and b of mesh 1
        bool lost = false;                  // the face names a texture the file does not hold
    };
    const Case cases[] = {
        {"as written",
         4,
         1,
         {"p_TEX00002.BMP", "p_TEX00003.BMP", "p_TEX00000.BMP", "p_TEX00001.BMP"},
         {"p_TEX00002.BMP", "p_TEX00003.BMP"}},
        // Slots 2 and 3 would name the empty texture name: no texture.
        {"two entries",
         2,
         1,
         {"p_TEX00002.BMP", "p_TEX00003.BMP", "BLANK", "BLANK"},
         {"p_TEX00002.BMP", "p_TEX00003.BMP"},
         true},
        {"one entry", 1, 1, {"p_TEX00002.BMP", "BLANK", "BLANK", "BLANK"}, {"p_TEX00002.BMP"}},
        {"six entries, four read",
         6,
         1,
         {"p_TEX00002.BMP", "p_TEX00003.BMP", "p_TEX00000.BMP", "p_TEX00001.BMP"},
         {"p_TEX00002.BMP", "p_TEX00003.BMP"}},
        {"data count 0",
         4,
         0,
         {"p_TEX00002.BMP", "p_TEX00003.BMP", "p_TEX00000.BMP", "p_TEX00001.BMP"},
         {"p_TEX00002.BMP", "p_TEX00003.BMP"}},
        {"data count 2: not read, slot 0 carries over", 4, 2, {"p_TEX00000.BMP", "BLANK", "BLANK", "BLANK"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SmallFile f;
        std::vector<uint8_t> b = f.bytes;
        const NodeView sw = f.FaceGroupChild(1, 0, 0);
        Put32(b, sw.Offset + 8, c.childCount);
        Put32(b, sw.Offset + 16, c.dataCount);
        const StagedOptImport staged = f.Read(b);
        ExpectConsistent(staged);
        EXPECT_EQ(staged.Problems, c.lost ? std::vector<std::string>{"1 face lost its texture: the file holds no "
                                                                     "texture of that name that could be read."}
                                          : std::vector<std::string>{});
        ASSERT_EQ(staged.Meshes.size(), 2u);
        EXPECT_EQ(staged.Meshes[1].LODs[0].Faces[0].TextureNames, c.names);
        std::vector<std::string> textures;
        for (size_t t = 2; t < staged.Textures.size(); ++t) textures.push_back(staged.Textures[t].FileName);
        EXPECT_EQ(textures, c.textures);
        // The texture read from a one-entry switch is the same picture.
        if (c.childCount == 1) {
            const StagedOptImport whole = f.Read(f.bytes);
            EXPECT_TRUE(SamePicture(*staged.Textures[2].Picture, *whole.Textures[2].Picture));
        }
    }
}

TEST(OptReader, LodCounts) {
    {
        // No LOD: the mesh is left out, the next one takes its place. The
        // textures a and b stood in the mesh left out: the flight-group face
        // of the next one loses them.
        SmallFile f;
        std::vector<uint8_t> b = f.bytes;
        Put32(b, f.LodGroup(0).Offset + 8, 0);
        const StagedOptImport staged = f.Read(b, 4);
        ExpectConsistent(staged, 4);
        ASSERT_EQ(staged.Meshes.size(), 1u);
        EXPECT_EQ(staged.MeshNames[0], "MESH 5");
        EXPECT_EQ(staged.Meshes[0].MeshType, 9);
        EXPECT_EQ(staged.Meshes[0].LODs[0].Faces[0].TextureNames,
                  (std::array<std::string, 4>{"p_TEX00002.BMP", "p_TEX00003.BMP", "BLANK", "BLANK"}));
        EXPECT_EQ(staged.Problems,
                  (std::vector<std::string>{
                      "Mesh 1 has no level of detail that could be read and was left out.",
                      "1 face lost its texture: the file holds no texture of that name that could be read."}));
    }
    {
        // Three, the third entry of the table not a node (it is the first
        // distance): the first two are read, and the passes that look at
        // every LOD for textures stop there.
        SmallFile f;
        std::vector<uint8_t> b = f.bytes;
        Put32(b, f.LodGroup(0).Offset + 8, 3);
        const StagedOptImport staged = f.Read(b);
        ExpectConsistent(staged);
        ASSERT_EQ(staged.Meshes.size(), 2u);
        EXPECT_EQ(staged.Meshes[0], f.Read(f.bytes).Meshes[0]);
        EXPECT_EQ(staged.Problems,
                  (std::vector<std::string>{"Reading the textures and face textures stopped at mesh 1, LOD 3: a "
                                            "pointer leads outside the file.",
                                            "Mesh 1 has 3 levels of detail; only the first two were read."}));
    }
}

TEST(OptReader, EngineGlowColoursStandBlueFirst) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    const NodeView glow = f.View().Child(f.Top(0), 4);
    ASSERT_EQ(glow.Type, EngineGlowNode);
    for (int i = 0; i < 8; ++i) b[static_cast<size_t>(glow.Offset + 28 + i)] = static_cast<uint8_t>(10 * (i + 1));
    PutFloat(b, glow.Offset + 84, -2.5f);
    const StagedOptImport staged = f.Read(b);
    ASSERT_EQ(staged.Meshes.size(), 2u);
    const EngineGlow& g = staged.Meshes[0].EngineGlows.at(0);
    EXPECT_EQ(g.InnerColor, (RGBA{30, 20, 10, 40}));
    EXPECT_EQ(g.OuterColor, (RGBA{70, 60, 50, 80}));
    EXPECT_EQ(g.Width, 5.0f);
    EXPECT_EQ(g.Direction1, (Vector3{-2.5f, 0, 0}));
}

// Mesh 1's transformation entry pointed at mesh 2's descriptor: mesh 1 has
// two descriptors (the second stands) and no transformation (zeros).
TEST(OptReader, LastDescriptorStandsAndMissingRecordsAreZero) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    const int32_t descriptor2 = Get32(b, f.TopEntry(1, 3));
    ASSERT_EQ(f.View().Node(descriptor2).Type, MeshDescriptorNode);
    ASSERT_EQ(f.View().Child(f.Top(0), 5).Type, TransformNode);
    Put32(b, f.TopEntry(0, 5), descriptor2);
    const StagedOptImport staged = f.Read(b);
    ASSERT_EQ(staged.Meshes.size(), 2u);
    const Mesh& m = staged.Meshes[0];
    EXPECT_EQ(m.MeshType, 9);
    EXPECT_EQ(m.HitzoneSpan, (Vector3{4, 5, 6}));
    EXPECT_EQ(m.Pivot, Vector3{});
    EXPECT_EQ(m.ScaleAxis, Vector3{});
    EXPECT_EQ(staged.Meshes[1].MeshType, 9);
}

// Faces the face-texture pass did not reach are BLANK, not empty.
TEST(OptReader, FacesWithoutReadTexturesAreBlank) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    const NodeView sw = f.FaceGroupChild(1, 0, 0);
    Put32(b, sw.Offset + 8, 1);
    Put32(b, sw.Offset + 24, 0x7FFFFFF0);  // its one entry points outside the file
    const StagedOptImport staged = f.Read(b);
    ExpectConsistent(staged);
    ASSERT_EQ(staged.Meshes.size(), 2u);
    EXPECT_EQ(staged.Meshes[1].LODs[0].Faces[0].TextureNames,
              (std::array<std::string, 4>{"BLANK", "BLANK", "BLANK", "BLANK"}));
    EXPECT_EQ(staged.Meshes[0].LODs[0].Faces[0].TextureNames[0], "p_TEX00000.BMP");
    EXPECT_EQ(staged.Textures.size(), 2u);
    // Two passes stopping at one place for one reason: one sentence.
    EXPECT_EQ(staged.Problems, std::vector<std::string>{"Reading the textures and face textures stopped at mesh 2, "
                                                        "LOD 1: a pointer leads outside the file."});
}

// The second face data node of mesh 1's high LOD lies outside the file: the
// mesh pass keeps the face of the first, and the count taken before the
// read (Read checks it) has counted it.
TEST(OptReader, TheCountCoversFacesReadBeforeAPassStops) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    const NodeView group = f.View().Child(f.LodGroup(0), 0);
    int faceData = 0;
    for (int k = 0; k < group.ChildCount && faceData < 2; ++k) {
        if (Get32(b, f.FaceGroupEntry(0, 0, k)) == 0 || f.FaceGroupChild(0, 0, k).Type != FaceDataNode) continue;
        if (++faceData == 2) Put32(b, f.FaceGroupEntry(0, 0, k), INT32_MAX - 16);
    }
    ASSERT_EQ(faceData, 2);
    const StagedOptImport staged = f.Read(b);
    ASSERT_FALSE(staged.Meshes.empty());
    EXPECT_EQ(staged.Meshes[0].LODs[0].FaceCount(), 1);
}

TEST(OptReader, TextureWhoseSizeDoesNotMatchItsPixelsEndsTheTexturePass) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    const NodeView a = f.FaceGroupChild(0, 0, 0);
    ASSERT_EQ(a.Type, TextureNode);
    ASSERT_EQ(a.ChildCount, 1);  // XWA with alpha: data at + 37
    Put32(b, a.Offset + 37 + 16, 8);
    const StagedOptImport staged = f.Read(b);
    ExpectConsistent(staged);
    EXPECT_TRUE(staged.Textures.empty());
    ASSERT_EQ(staged.Meshes.size(), 2u);
    // No texture was read, so no face keeps one.
    EXPECT_EQ(staged.Problems,
              (std::vector<std::string>{"Reading the textures stopped at mesh 1, LOD 1: the texture "
                                        "\"p_TEX00000.BMP\" holds 16 pixels, not 8 x 4.",
                                        "4 faces lost their texture: the file holds no texture of that name that "
                                        "could be read."}));
    for (const Mesh& mesh : staged.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces) EXPECT_EQ(face.TextureNames[0], "BLANK");
}

// ---------------------------------------------------------------- hostile files

TEST(OptReaderHostile, NotAnOptFile) {
    SmallFile f;
    std::vector<uint8_t> noMeshes(f.bytes.begin(), f.bytes.begin() + 22);
    Put32(noMeshes, 14, 0);
    std::vector<uint8_t> negative = noMeshes;
    Put32(negative, 14, -1);
    std::vector<uint8_t> tooMany = f.bytes;
    Put32(tooMany, 14, 100000000);
    std::vector<uint8_t> badBase = f.bytes;
    Put32(badBase, 8, INT32_MIN);
    std::vector<uint8_t> oneMesh(64, 0);
    oneMesh[14] = 1;
    const std::string text = "v1.1\r\n 1 \r\n 0 \r\nMESH 1\r\n";
    std::array<uint8_t, 1024> palette{};
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
        std::string problem;
    } cases[] = {
        {"empty", {}, "The file is not an OPT file: it is shorter than an OPT file's header."},
        {"21 bytes", std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + 21),
         "The file is not an OPT file: it is shorter than an OPT file's header."},
        {"zeros", std::vector<uint8_t>(64, 0), "The file holds no mesh."},
        {"zeros but a mesh count", oneMesh,
         "The file is not an OPT file: a node that is needed is missing (its pointer is 0)."},
        {"text", std::vector<uint8_t>(text.begin(), text.end()),
         "The file is not an OPT file: a pointer leads outside the file."},
        {"bitmap", EncodeTextureBitmap(4, 4, palette, std::vector<uint8_t>(16)),
         "The file is not an OPT file: a pointer leads outside the file."},
        {"no meshes", noMeshes, "The file holds no mesh."},
        {"negative mesh count", negative, "The file is not an OPT file: its mesh count is negative."},
        {"mesh table past the end", tooMany, "The file is not an OPT file: the file ends inside the mesh table."},
        {"pointer base", badBase, "The file is not an OPT file: a pointer leads outside the file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StagedOptImport staged = f.Read(c.bytes);
        EXPECT_TRUE(staged.Meshes.empty());
        EXPECT_TRUE(staged.Textures.empty());
        EXPECT_EQ(staged.Problems, std::vector<std::string>{c.problem});

        // The import leaves the program exactly as it was.
        ImportProject p;
        FillRoundTripModel(p.state);
        p.state.ModelChanged = kNoUnsavedChanges;
        const State before = p.state;
        const auto files = FileList(p.root);
        OptImportResult result = StageOptImport(p.state, c.bytes, "bad.opt");
        AppendAsImported(p.state, result);
        EXPECT_FALSE(result.Imported);
        EXPECT_EQ(OptImportMessage(result, "bad.opt"),
                  "Nothing was imported from \"bad.opt\". No mesh could be read from it.\n\n" + c.problem);
        EXPECT_TRUE(p.state.Meshes == before.Meshes);
        EXPECT_EQ(p.state.MeshNames, before.MeshNames);
        EXPECT_TRUE(p.state.Textures == before.Textures);
        EXPECT_EQ(PickCounters::Of(p.state), PickCounters::Of(before));
        EXPECT_EQ(p.state.ModelChanged, kNoUnsavedChanges);
        EXPECT_EQ(FileList(p.root), files);
    }
}

// The two passes over every input below run in parts, each over a range of
// the inputs of one game's file, so that test processes running side by
// side share them; the parts together read exactly the inputs of one pass.
constexpr int kInputParts = 8;

struct InputPart {
    OptGame game;
    int part;
};

// Part p of the inputs 0 to n - 1: [first, end).
std::pair<size_t, size_t> PartRange(size_t n, int part) {
    return {n * static_cast<size_t>(part) / kInputParts, n * static_cast<size_t>(part + 1) / kInputParts};
}

class OptReaderHostile : public ::testing::TestWithParam<InputPart> {};

INSTANTIATE_TEST_SUITE_P(InputParts, OptReaderHostile, ::testing::ValuesIn([] {
                             std::vector<InputPart> parts;
                             for (const OptGame game : {OptGame::XvT, OptGame::XWA})
                                 for (int part = 0; part < kInputParts; ++part) parts.push_back({game, part});
                             return parts;
                         }()),
                         [](const ::testing::TestParamInfo<InputPart>& info) {
                             return std::string(info.param.game == OptGame::XvT ? "XvT" : "XWA") + "_part" +
                                    std::to_string(info.param.part + 1) + "of" + std::to_string(kInputParts);
                         });

// Every length from 0 to the whole file: never a read outside, never an
// inconsistent model; the meshes read never shrink as the file grows past
// them, and the whole file reads without a problem. A part starts from the
// meshes read at the length before its first.
TEST_P(OptReaderHostile, EveryTruncation) {
    SmallFile f(GetParam().game);
    auto cut = [&f](size_t length) {
        return std::vector<uint8_t>(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(length));
    };
    const auto [first, end] = PartRange(f.bytes.size() + 1, GetParam().part);
    size_t lastMeshes = first == 0 ? 0 : f.Read(cut(first - 1)).Meshes.size();
    for (size_t length = first; length < end; ++length) {
        const StagedOptImport staged = f.Read(cut(length));
        ExpectConsistent(staged);
        EXPECT_EQ(staged.Problems.empty(), length == f.bytes.size()) << length;
        if (staged.Meshes.size() < lastMeshes) ADD_FAILURE() << "fewer meshes at " << length;
        lastMeshes = staged.Meshes.size();
        if (HasFailure()) return;
    }
    if (end == f.bytes.size() + 1) {
        EXPECT_EQ(lastMeshes, 2u);
    }
}

// Some truncations imported for real: only bitmaps, only in the project
// folder, each texture record with its bitmap.
TEST(OptReaderHostile, TruncatedImportsWriteOnlyIntoTheProject) {
    SmallFile f;
    for (size_t length = 0; length <= f.bytes.size(); length += 397) {
        SCOPED_TRACE(length);
        ImportProject p;
        const std::vector<uint8_t> cut(f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(length));
        OptImportResult result = StageOptImport(p.state, cut, "cut.opt");
        AppendAsImported(p.state, result);
        EXPECT_EQ(result.Imported, !p.state.Meshes.empty());
        std::map<std::string, uintmax_t> files = FileList(p.root);
        EXPECT_EQ(files.erase("proj"), 1u);
        for (const Texture& t : p.state.Textures) EXPECT_EQ(files.erase("proj/" + t.FileName), 1u) << t.FileName;
        EXPECT_TRUE(files.empty()) << files.begin()->first;
        EXPECT_EQ(p.state.MeshNames.size(), p.state.Meshes.size());
    }
}

// One byte changed at every position: whatever it does to the file, the
// reader stays inside it and the model stays whole. A part changes its range
// of the positions and runs its range of the rounds below.
TEST_P(OptReaderHostile, FlippedBytes) {
    SmallFile f(GetParam().game);
    std::vector<uint8_t> b = f.bytes;
    const uint8_t masks[] = {0xFF, 0x01, 0x80, 0x7F, 0x10};
    const auto [first, end] = PartRange(b.size(), GetParam().part);
    for (size_t i = first; i < end; ++i) {
        b[i] ^= masks[i % 5];
        ExpectConsistent(f.Read(b));
        b[i] = f.bytes[i];
        if (HasFailure()) {
            ADD_FAILURE() << "at byte " << i;
            return;
        }
    }
    // And a thousand files per game with several bytes replaced at once,
    // from one seeded sequence (eight numbers a round).
    SeededRandom random(5);
    const auto [firstRound, endRound] = PartRange(1000, GetParam().part);
    for (size_t skipped = 0; skipped < 8 * firstRound; ++skipped) random();
    for (size_t round = firstRound; round < endRound; ++round) {
        std::vector<uint8_t> c = f.bytes;
        for (int k = 0; k < 4; ++k) {
            const auto at = static_cast<size_t>(random() * static_cast<float>(c.size())) % c.size();
            c[at] = static_cast<uint8_t>(random() * 256.0f);
        }
        ExpectConsistent(f.Read(c));
        if (HasFailure()) return;
    }
}

std::vector<uint8_t> Renamed(std::vector<uint8_t> b, const std::string& from, const std::string& to) {
    EXPECT_EQ(from.size(), 8u);
    EXPECT_EQ(to.size(), 8u);
    for (size_t i = 0; i + 8 <= b.size(); ++i)
        if (std::equal(from.begin(), from.end(), b.begin() + static_cast<std::ptrdiff_t>(i)))
            std::copy(to.begin(), to.end(), b.begin() + static_cast<std::ptrdiff_t>(i));
    return b;
}

// Texture names with separators, "..", drive letters and control bytes, and
// a title with a separator: the bitmaps land in the project folder under
// plain names, and the faces name exactly those.
TEST(OptReaderHostile, NamesWithSeparatorsAndDots) {
    SmallFile f;
    std::vector<uint8_t> b = f.bytes;
    b = Renamed(b, "TEX00000", "../../ab");
    b = Renamed(b, "TEX00001", "/etc/pwd");
    b = Renamed(b, "TEX00002", std::string("..\x01\x7F%2F.", 8));
    b = Renamed(b, "TEX00003", std::string("C:\\..\0\0\0", 8));
    for (const std::string title : {"evil.opt", "../up.opt"}) {
        SCOPED_TRACE(title);
        ImportProject p;
        OptImportResult result = StageOptImport(p.state, b, title);
        AppendAsImported(p.state, result);
        ASSERT_TRUE(result.Imported);
        EXPECT_TRUE(result.Problems.empty());
        const std::string prefix = title == "evil.opt" ? "evil" : "..%2Fup";
        std::vector<std::string> names;
        for (const Texture& t : p.state.Textures) names.push_back(t.FileName);
        EXPECT_EQ(names, (std::vector<std::string>{prefix + "_..%2F..%2Fab.BMP", prefix + "_%2Fetc%2Fpwd.BMP",
                                                   prefix + "_..%01%7F%252F..BMP", prefix + "_C:%5C...BMP"}));
        std::map<std::string, uintmax_t> files = FileList(p.root);
        EXPECT_EQ(files.erase("proj"), 1u);
        for (const std::string& name : names) EXPECT_EQ(files.erase("proj/" + name), 1u) << name;
        EXPECT_TRUE(files.empty()) << files.begin()->first;
        EXPECT_EQ(p.state.Meshes[1].LODs[0].Faces[0].TextureNames,
                  (std::array<std::string, 4>{names[2], names[3], names[0], names[1]}));
        EXPECT_EQ(p.state.Meshes[0].LODs[0].Faces[1].TextureNames[0], names[1]);
    }
}

// Nodes referenced over and over: a LOD face group whose hundred face-data
// entries all point at one node of 500 faces. The pass stops once it has
// read more than the file's size can justify, long before the records fill
// the memory.
TEST(OptReaderHostile, NodesReferencedOverAndOverStopEarly) {
    ImportProject p;
    std::array<uint8_t, 1024> palette{};
    std::vector<Face> faces;
    for (int t = 0; t < 100; ++t) {
        const std::string name = "t" + std::to_string(t) + ".bmp";
        ASSERT_EQ(WriteFileAtomically(p.folder, name, EncodeTextureBitmap(2, 2, palette, {1, 2, 3, 4})), "");
        Texture texture;
        texture.FileName = name;
        p.state.Textures.push_back(texture);
        const int count = t == 0 ? 500 : 1;
        for (int k = 0; k < count; ++k)
            faces.push_back(Triangle(Corner(float(k), 0, 0), Corner(float(k), 1, 0), Corner(float(k), 0, 1), name));
    }
    p.state.Meshes.push_back(opt_test::OneLodMesh(faces));
    p.state.MeshNames.push_back("big");
    std::vector<uint8_t> b = ExportBytes(p.state, OptGame::XWA);
    const OptFileView view(b);
    const NodeView group = view.Child(view.Child(view.Child(view.Mesh(0), 5), 3), 0);
    ASSERT_EQ(group.ChildCount, 200);
    const int32_t big = Get32(b, group.Offset + 24 + 4);
    ASSERT_EQ(view.Node(big).DataCount, 500);
    for (int k = 1; k < 200; k += 2) Put32(b, group.Offset + 24 + 4 * k, big);

    const StagedOptImport staged = ReadOptFile(b.data(), b.size(), "p", 0, PickCounters{});
    ExpectConsistent(staged);
    ASSERT_EQ(staged.Meshes.size(), 1u);
    const int64_t faceCount = staged.Meshes[0].LODs[0].FaceCount();
    EXPECT_LE(faceCount * 64, static_cast<int64_t>(b.size()) * 3 / 2 + 4096);
    EXPECT_GE(faceCount, 500);
    ASSERT_FALSE(staged.Problems.empty());
    EXPECT_EQ(staged.Problems[0],
              "Reading the meshes stopped at mesh 1, LOD 1: the file refers to the same data more "
              "often than its size allows.");
}

// ---------------------------------------------------------------- into the model

TEST(OptImport, AfterTwoMeshesTheNewOnesAreMesh3Onward) {
    SmallFile f;
    ImportProject p;
    FillRoundTripModel(p.state);
    p.state.Meshes.resize(2);
    p.state.MeshNames = {"nose", "wing"};
    p.state.ModelChanged = kNoUnsavedChanges;
    const std::vector<Mesh> before = p.state.Meshes;
    const PickCounters counters = PickCounters::Of(p.state);
    const int32_t textures = p.state.TextureCount();

    OptImportResult result = StageOptImport(p.state, f.bytes, "small.opt");
    const AppendedRange range = AppendAsImported(p.state, result);
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(OptImportMessage(result, "small.opt"), "");
    EXPECT_EQ(p.state.MeshNames, (std::vector<std::string>{"nose", "wing", "MESH 3", "MESH 4"}));
    EXPECT_EQ(range.FirstMesh, 2);
    EXPECT_EQ(range.MeshCount, 2);
    EXPECT_EQ(range.FirstTexture, textures);
    EXPECT_EQ(range.TextureCount, 4);
    EXPECT_EQ(p.state.ModelChanged, kUnsavedChanges);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), p.state.Meshes.begin()));
    EXPECT_EQ(p.state.Meshes[2].LODs[0].PickName, counters.LOD + 1);
    EXPECT_EQ(p.state.Meshes[2].LODs[0].Faces[0].PickName, counters.Face + 1);
    EXPECT_EQ(p.state.Meshes[2].LODs[0].Faces[0].Vertices[0].PickName, counters.Vertex + 1);
    EXPECT_EQ(PickCounters::Of(p.state), (PickCounters{counters.LOD + 3, counters.Face + 4, counters.Vertex + 16}));
    EXPECT_EQ(p.state.Textures[static_cast<size_t>(textures)].FileName, "small_TEX00000.BMP");

    // The same file again: appended again, bitmaps written again.
    OptImportResult again = StageOptImport(p.state, f.bytes, "small.opt");
    ASSERT_TRUE(again.Imported);
    AppendAsImported(p.state, again);
    EXPECT_EQ(p.state.MeshNames.back(), "MESH 6");
    EXPECT_EQ(p.state.TextureCount(), textures + 8);
}

// A bitmap that cannot be written: the meshes come in, the textures from
// there on get no record, and the message says so.
TEST(OptImport, BitmapsThatCannotBeWrittenGetNoRecord) {
    SmallFile f;
    ImportProject p;
    p.state.ProjectFolder = p.folder + "/gone";
    OptImportResult result = StageOptImport(p.state, f.bytes, "small.opt");
    AppendAsImported(p.state, result);
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(p.state.MeshCount(), 2);
    EXPECT_EQ(p.state.TextureCount(), 0);
    // No face names a texture without a record.
    for (const Mesh& mesh : p.state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                EXPECT_EQ(face.TextureNames, (std::array<std::string, 4>{"BLANK", "BLANK", "BLANK", "BLANK"}));
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_TRUE(result.Problems[0].starts_with("The bitmap \"small_TEX00000.BMP\" could not be written (Cannot create"))
        << result.Problems[0];
    EXPECT_TRUE(result.Problems[0].ends_with(
        "); it and the 3 textures after it were left out, and 4 faces lost their texture."))
        << result.Problems[0];
    EXPECT_EQ(OptImportMessage(result, "small.opt"),
              "\"small.opt\" was imported, but not all of it could be read.\n\n" + result.Problems[0]);
    EXPECT_EQ(FileList(p.root), (std::map<std::string, uintmax_t>{{"proj", 0}}));
}

// The second of four bitmaps cannot be put in place (a folder has its
// name): the first stays written and gets its record, the others are left
// out, and no temporary file stays behind.
TEST(OptImport, BitmapWriteStopsAtTheFirstFailure) {
    SmallFile f;
    ImportProject p;
    fs::create_directory(p.folder + "/small_TEX00001.BMP");
    OptImportResult result = StageOptImport(p.state, f.bytes, "small.opt");
    AppendAsImported(p.state, result);
    ASSERT_TRUE(result.Imported);
    ASSERT_EQ(p.state.TextureCount(), 1);
    EXPECT_EQ(p.state.Textures[0].FileName, "small_TEX00000.BMP");
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_TRUE(
        result.Problems[0].starts_with("The bitmap \"small_TEX00001.BMP\" could not be written (Cannot replace"))
        << result.Problems[0];
    EXPECT_TRUE(result.Problems[0].ends_with(
        "); it and the 2 textures after it were left out, and 2 faces lost their texture."))
        << result.Problems[0];
    EXPECT_EQ(p.state.Meshes[0].LODs[0].Faces[0].TextureNames[0], "small_TEX00000.BMP");
    EXPECT_EQ(p.state.Meshes[0].LODs[0].Faces[1].TextureNames[0], "BLANK");
    EXPECT_EQ(p.state.Meshes[1].LODs[0].Faces[0].TextureNames,
              (std::array<std::string, 4>{"BLANK", "BLANK", "small_TEX00000.BMP", "BLANK"}));
    const auto files = FileList(p.folder);
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(files.count("small_TEX00000.BMP"), 1u);
    EXPECT_EQ(files.count("small_TEX00001.BMP"), 1u);
    EXPECT_EQ(ReadFileBytes(p.folder + "/small_TEX00000.BMP"), f.Read(f.bytes).Textures[0].BitmapBytes);
}

// The file with the 16 pixels of texture t (index i * 3 + t) changed, so
// that its bitmap differs and nothing else does.
std::vector<uint8_t> WithOtherPixels(std::vector<uint8_t> bytes, const std::vector<int>& textures) {
    for (const int t : textures) {
        std::vector<uint8_t> pixels(16);
        for (size_t i = 0; i < 16; ++i) pixels[i] = static_cast<uint8_t>(i * 3 + static_cast<size_t>(t));
        const auto at = std::search(bytes.begin(), bytes.end(), pixels.begin(), pixels.end());
        EXPECT_NE(at, bytes.end()) << t;
        if (at != bytes.end()) at[5] = 99;
    }
    return bytes;
}

// Another file of the same title names its bitmaps as the first did. Where
// one would replace a bitmap that a texture of the model uses with other
// bytes, nothing is imported and no file changes; the same bytes are taken
// as they are, a file no record names is written over as before, and
// another title brings bitmaps of its own.
TEST(OptImport, AnotherFileOfTheSameTitleKeepsTheBitmapsTheModelUses) {
    SmallFile f;
    const std::string tail = " Rename the OPT file (its name begins the names of its bitmaps) and import it again.";
    const struct {
        std::vector<int> changed;  // textures whose pixels the second file changes
        std::string failure;
    } cases[] = {
        {{2},
         "Its texture would be written to \"small_TEX00002.BMP\", which a texture of the model uses, and the project "
         "folder holds another picture under that name." +
             tail},
        {{0, 3},
         "Its textures would be written to \"small_TEX00000.BMP\" and \"small_TEX00003.BMP\", which textures of the "
         "model use, and the project folder holds other pictures under those names." +
             tail},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failure);
        ImportProject p;
        OptImportResult first = StageOptImport(p.state, f.bytes, "small.opt");
        AppendAsImported(p.state, first);
        ASSERT_EQ(p.state.TextureCount(), 4);
        p.state.ModelChanged = kNoUnsavedChanges;
        std::map<std::string, std::optional<std::vector<uint8_t>>> bitmaps;
        for (const auto& [name, size] : FileList(p.folder)) bitmaps[name] = ReadFileBytes(p.folder + "/" + name);
        const std::vector<Mesh> meshes = p.state.Meshes;
        const std::vector<Texture> textures = p.state.Textures;

        const std::vector<uint8_t> second = WithOtherPixels(f.bytes, c.changed);
        OptImportResult result = StageOptImport(p.state, second, "small.opt");
        AppendAsImported(p.state, result);
        std::map<std::string, std::optional<std::vector<uint8_t>>> after;
        for (const auto& [name, size] : FileList(p.folder)) after[name] = ReadFileBytes(p.folder + "/" + name);
        EXPECT_EQ(after, bitmaps);
        if (!c.failure.empty()) {
            EXPECT_FALSE(result.Imported);
            // Both files are small.opt: the refusal names this one by its
            // path, a long one shortened in the middle.
            const std::string path = "/ships/" + std::string(150, 'd') + "/second/small.opt";
            EXPECT_EQ(OptImportMessage(result, "small.opt", path),
                      "Nothing was imported from \"" + path.substr(0, 60) + "..." + path.substr(path.size() - 97) +
                          "\". " + c.failure);
            EXPECT_EQ(OptImportMessage(result, "small.opt", "/ships/second/small.opt"),
                      "Nothing was imported from \"/ships/second/small.opt\". " + c.failure);
            EXPECT_EQ(p.state.Meshes, meshes);
            EXPECT_EQ(p.state.Textures, textures);
            EXPECT_EQ(p.state.ModelChanged, kNoUnsavedChanges);

            // Under another title it comes in beside the first.
            OptImportResult renamed = StageOptImport(p.state, second, "small2.opt");
            AppendAsImported(p.state, renamed);
            EXPECT_TRUE(renamed.Imported);
            EXPECT_EQ(p.state.Textures[4].FileName, "small2_TEX00000.BMP");
            EXPECT_EQ(ReadFileBytes(p.folder + "/small_TEX00000.BMP"), bitmaps["small_TEX00000.BMP"]);
        } else {
            EXPECT_TRUE(result.Imported);
            EXPECT_EQ(p.state.TextureCount(), 8);
        }
    }

    // Bitmaps of those names that no record uses are written over.
    ImportProject p;
    ASSERT_EQ(WriteFileAtomically(p.folder, "small_TEX00002.BMP", std::string("left over")), "");
    OptImportResult result = StageOptImport(p.state, WithOtherPixels(f.bytes, {2}), "small.opt");
    EXPECT_TRUE(result.Imported);
    for (const OptImportTexture& texture : f.Read(WithOtherPixels(f.bytes, {2})).Textures) {
        if (texture.FileName == "p_TEX00002.BMP") {
            EXPECT_EQ(ReadFileBytes(p.folder + "/small_TEX00002.BMP"), texture.BitmapBytes);
        }
    }
}

// A bitmap of the model's that holds the import's picture with a few bytes
// after its last row (as another tool may have written it) holds the same
// picture: the same file imported again is no clash.
TEST(OptImport, ABitmapWithBytesAfterItsRowsHoldsTheSamePicture) {
    SmallFile f;
    ImportProject p;
    OptImportResult first = StageOptImport(p.state, f.bytes, "small.opt");
    AppendAsImported(p.state, first);
    ASSERT_EQ(p.state.TextureCount(), 4);
    const std::string path = p.folder + "/small_TEX00002.BMP";
    std::optional<std::vector<uint8_t>> bitmap = ReadFileBytes(path);
    ASSERT_TRUE(bitmap);
    std::vector<uint8_t> tailed = *bitmap;
    tailed.insert(tailed.end(), {0, 0});
    ASSERT_EQ(WriteFileAtomically(p.folder, "small_TEX00002.BMP", tailed), "");
    OptImportResult again = StageOptImport(p.state, f.bytes, "small.opt");
    EXPECT_EQ(OptImportMessage(again, "small.opt"), "");
    EXPECT_TRUE(again.Imported);
    EXPECT_EQ(ReadFileBytes(path), bitmap);
}

// The model a file would bring is counted before it is read (faces,
// meshes, textures with their pixels): a file whose model needs more memory
// than the process can get is refused, naming both (the file's bytes in
// the need), and no bitmap is written; one too large to be read is counted
// a page at a time, before it is read, and refused naming the same need.
// What the count gives fits exactly.
TEST(OptImport, AModelLargerThanTheMemoryIsRefusedBeforeItIsBuilt) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    SmallFile f;
    const StagedCounts counts = CountOptFile(f.bytes.data(), f.bytes.size(), ImportPrefix("small.opt"));
    EXPECT_EQ(counts.Meshes, 2);
    EXPECT_EQ(counts.Faces, 4);
    EXPECT_EQ(counts.LongNames, 4);  // "small_TEX00000.BMP" and the like
    EXPECT_EQ(counts.Textures, 4);
    const uint64_t need = HeapBytes(f.bytes.size()) + StagedModelBytesBeyondFile(counts, f.bytes.size());
    ImportProject p;
    ASSERT_EQ(WriteFileAtomically(p.root, "small.opt", f.bytes), "");
    const std::string needs = "Nothing was imported from \"small.opt\". It needs about " +
                              std::to_string((need + kMiB - 1) / kMiB) + " MB of memory, and ";
    const struct {
        uint64_t room;
        std::string message;  // empty: imported
    } cases[] = {
        {need - 1, needs + std::to_string((need - 1) / kMiB) + " MB are available."},
        {f.bytes.size() - 1, needs + std::to_string((f.bytes.size() - 1) / kMiB) + " MB are available."},
        {need, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.room);
        ScopedAvailableMemory room(c.room);
        const auto files = FileList(p.folder);
        OptImportResult result = StageOptImportFile(p.state, p.root + "/small.opt", "small.opt");
        EXPECT_EQ(OptImportMessage(result, "small.opt"), c.message);
        EXPECT_EQ(result.Imported, c.message.empty());
        if (!c.message.empty()) {
            EXPECT_EQ(FileList(p.folder), files);
        }
    }
}

TEST(OptImport, NoProjectOpen) {
    SmallFile f;
    State state;
    OptImportResult result = StageOptImport(state, f.bytes, "small.opt");
    AppendAsImported(state, result);
    EXPECT_FALSE(result.Imported);
    EXPECT_TRUE(state.Meshes.empty());
    EXPECT_EQ(state.ModelChanged, kNoUnsavedChanges);
}

TEST(OptImport, FileThatCannotBeRead) {
    ImportProject p;
    OptImportResult result = StageOptImportFile(p.state, p.root + "/missing.opt", "missing.opt");
    AppendAsImported(p.state, result);
    EXPECT_FALSE(result.Imported);
    EXPECT_TRUE(
        OptImportMessage(result, "missing.opt").starts_with("Nothing was imported from \"missing.opt\". Cannot open"));
    EXPECT_EQ(p.state.ModelChanged, kNoUnsavedChanges);
}

}  // namespace
}  // namespace mirvak
