// The OPT import on small files put together byte by byte as the games ship
// them, not written by our writer: textures stored in one mesh and named by
// reference from others, a face group without a texture of its own, more
// than two LODs, a texture stored twice, damaged names and values that are
// not numbers. Each imports as far as it can, every face slot names a
// texture record or BLANK, and the model saves and exports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "opt_hand_built.h"
#include "opt_import_fixture.h"

namespace mirvak {
namespace {

using namespace opt_import_test;
using opt_hand_built::HandBuiltOpt;

using FaceNames = std::array<std::string, 4>;

const FaceNames& NamesOf(const State& state, size_t mesh, size_t lod = 0) {
    return state.Meshes.at(mesh).LODs.at(lod).Faces.at(0).TextureNames;
}

std::vector<std::string> RecordNames(const State& state) {
    std::vector<std::string> names;
    for (const Texture& texture : state.Textures) names.push_back(texture.FileName);
    return names;
}

// Every face slot names a record of the model or BLANK, and the model saves
// and exports.
void ExpectKeepable(const State& state) {
    const std::vector<std::string> records = RecordNames(state);
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& lod : mesh.LODs)
            for (const Face& face : lod.Faces)
                for (const std::string& name : face.TextureNames)
                    EXPECT_TRUE(name == kBlankTexture || std::count(records.begin(), records.end(), name) > 0) << name;
    ExpectSavesAndExports(state);
}

// A triangle mesh's lists: three vertices (moved by `x`), their texture
// coordinates and normals.
struct MeshLists {
    int32_t vertices, texCoords, normals;
};
MeshLists TriangleLists(HandBuiltOpt& opt, float x) {
    return {opt.VertexList({{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}), opt.TexCoordList({{0, 0}, {1, 0}, {0, 1}}),
            opt.NormalList({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}})};
}
const std::vector<std::array<int32_t, 4>> kTriangle = {{0, 1, 2, -1}};

class ShippedOpt : public ::testing::Test {
protected:
    // Imports the file as "ship.opt" into an empty project.
    OptImportResult Import(const std::vector<uint8_t>& bytes) {
        EXPECT_EQ(WriteFileAtomically(p.root, "ship.opt", bytes), "");
        return ImportAndSettle(p.state, p.root + "/ship.opt", "ship.opt");
    }
    std::vector<uint8_t> Pixels(uint8_t first) { return {first, 1, 2, 3}; }
    ImportProject p;
};

// Mesh 2's face group has no texture child: its faces take the texture
// mesh 1 ended with, stored there in full.
TEST_F(ShippedOpt, FaceGroupWithoutATextureTakesTheOneBefore) {
    HandBuiltOpt opt(2);
    const int32_t palettes = opt.Palettes(5);
    const MeshLists one = TriangleLists(opt, 0);
    const int32_t hull = opt.Texture("Hull", 2, 2, Pixels(9), palettes);
    opt.Mesh(0, one.vertices, one.texCoords, one.normals,
             opt.Lods({opt.Group(0, {hull, opt.Faces(kTriangle)})}, {0.0f}));
    const MeshLists two = TriangleLists(opt, 5);
    opt.Mesh(1, two.vertices, two.texCoords, two.normals, opt.Lods({opt.Group(0, {opt.Faces(kTriangle)})}, {0.0f}));

    const OptImportResult result = Import(opt.Bytes());
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(OptImportMessage(result, "ship.opt"), "");
    EXPECT_EQ(RecordNames(p.state), std::vector<std::string>{"ship_Hull.BMP"});
    const FaceNames hullOnly = {"ship_Hull.BMP", "BLANK", "BLANK", "BLANK"};
    EXPECT_EQ(NamesOf(p.state, 0), hullOnly);
    EXPECT_EQ(NamesOf(p.state, 1), hullOnly);
    EXPECT_EQ(p.state.Meshes[1].LODs[0].Faces[0].Vertices[1].Position, (Vector3{6, 0, 0}));
    ExpectKeepable(p.state);
}

// A texture stored in full only in the third LOD of mesh 1, named by
// reference in its first two LODs and in mesh 2: it is read and written,
// though only two LODs of mesh 1 are kept.
TEST_F(ShippedOpt, TextureStoredOnlyInTheThirdLod) {
    HandBuiltOpt opt(2);
    const int32_t palettes = opt.Palettes(1);
    const MeshLists one = TriangleLists(opt, 0);
    std::vector<int32_t> faceGroups;
    for (int lod = 0; lod < 2; ++lod)
        faceGroups.push_back(opt.Group(0, {opt.TextureReference("Deck"), opt.Faces(kTriangle)}));
    const int32_t deck = opt.Texture("Deck", 2, 2, Pixels(4), palettes);
    faceGroups.push_back(opt.Group(0, {deck, opt.Faces(kTriangle)}));
    opt.Mesh(0, one.vertices, one.texCoords, one.normals, opt.Lods(faceGroups, {0.0f, 0.5f, 0.75f}));
    const MeshLists two = TriangleLists(opt, 5);
    opt.Mesh(1, two.vertices, two.texCoords, two.normals,
             opt.Lods({opt.Group(0, {opt.TextureReference("Deck"), opt.Faces(kTriangle)})}, {0.0f}));

    const OptImportResult result = Import(opt.Bytes());
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(result.Problems,
              std::vector<std::string>{"Mesh 1 has 3 levels of detail; only the first two were read."});
    EXPECT_EQ(RecordNames(p.state), std::vector<std::string>{"ship_Deck.BMP"});
    ASSERT_EQ(p.state.Meshes[0].LODCount(), 2);
    const FaceNames deckOnly = {"ship_Deck.BMP", "BLANK", "BLANK", "BLANK"};
    EXPECT_EQ(NamesOf(p.state, 0, 0), deckOnly);
    EXPECT_EQ(NamesOf(p.state, 0, 1), deckOnly);
    EXPECT_EQ(NamesOf(p.state, 1), deckOnly);
    const BitmapResult written = ReadTextureBitmap(p.folder + "/ship_Deck.BMP");
    ASSERT_TRUE(written.bitmap) << written.error;
    EXPECT_EQ(written.bitmap->Pixels, Pixels(4));
    ExpectKeepable(p.state);
}

// The same name stored in full in two meshes, with different pixels: one
// bitmap (the later one), a record per node, both showing it, no failure.
TEST_F(ShippedOpt, TextureStoredTwiceUnderOneName) {
    HandBuiltOpt opt(2);
    const int32_t palettes = opt.Palettes(2);
    for (int32_t m = 0; m < 2; ++m) {
        const MeshLists lists = TriangleLists(opt, static_cast<float>(m));
        const int32_t glass = opt.Texture("Glass", 2, 2, Pixels(static_cast<uint8_t>(10 + m)), palettes);
        opt.Mesh(m, lists.vertices, lists.texCoords, lists.normals,
                 opt.Lods({opt.Group(0, {glass, opt.Faces(kTriangle)})}, {0.0f}));
    }
    const OptImportResult result = Import(opt.Bytes());
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(OptImportMessage(result, "ship.opt"), "");
    EXPECT_EQ(RecordNames(p.state), (std::vector<std::string>{"ship_Glass.BMP", "ship_Glass.BMP"}));
    EXPECT_EQ(p.state.TextureCount(), 2);
    EXPECT_EQ(FileList(p.folder), (std::map<std::string, uintmax_t>{{"ship_Glass.BMP", 1078 + 4}}));
    EXPECT_EQ(ReadTextureBitmap(p.folder + "/ship_Glass.BMP").bitmap->Pixels, Pixels(11));
    for (const Texture& texture : p.state.Textures) EXPECT_EQ(texture.Picture->Pixels, Pixels(11));
    ExpectKeepable(p.state);
}

// A reference whose name was damaged, and a texture whose node cannot be
// read (a child count of 2): their faces show no texture, and the message
// counts them.
TEST_F(ShippedOpt, FacesOfTexturesNotReadShowNone) {
    HandBuiltOpt opt(3);
    const int32_t palettes = opt.Palettes(3);
    const MeshLists one = TriangleLists(opt, 0);
    const int32_t hull = opt.Texture("Hull", 2, 2, Pixels(1), palettes);
    opt.Mesh(0, one.vertices, one.texCoords, one.normals,
             opt.Lods({opt.Group(0, {hull, opt.Faces(kTriangle)})}, {0.0f}));
    const MeshLists two = TriangleLists(opt, 1);
    opt.Mesh(1, two.vertices, two.texCoords, two.normals,
             opt.Lods({opt.Group(0, {opt.TextureReference("Hu\x01l"), opt.Faces(kTriangle)})}, {0.0f}));
    const MeshLists three = TriangleLists(opt, 2);
    const int32_t odd = opt.Texture("Odd", 2, 2, Pixels(2), palettes);
    std::vector<uint8_t> bytes;
    opt.Mesh(2, three.vertices, three.texCoords, three.normals,
             opt.Lods({opt.Group(0, {odd, opt.Faces({{0, 1, 2, -1}, {2, 1, 0, -1}})})}, {0.0f}));
    bytes = opt.Bytes();
    bytes[static_cast<size_t>(odd - 100 + 8)] = 2;  // the texture node's child count

    const OptImportResult result = Import(bytes);
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(result.Problems, std::vector<std::string>{"3 faces lost their texture: the file holds no texture of "
                                                        "that name that could be read."});
    EXPECT_EQ(RecordNames(p.state), std::vector<std::string>{"ship_Hull.BMP"});
    EXPECT_EQ(NamesOf(p.state, 0)[0], "ship_Hull.BMP");
    EXPECT_EQ(NamesOf(p.state, 1), (FaceNames{"BLANK", "BLANK", "BLANK", "BLANK"}));
    EXPECT_EQ(p.state.Meshes[2].LODs[0].Faces[1].TextureNames[0], "BLANK");
    ExpectKeepable(p.state);
}

// Values that are not finite numbers (one flipped byte is enough to make
// one): read as 0, and said so; the model saves and exports.
TEST_F(ShippedOpt, NonFiniteValuesAreReadAsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    HandBuiltOpt opt(1);
    const int32_t palettes = opt.Palettes(4);
    const int32_t vertices = opt.VertexList({{0, 0, 0}, {1, nan, 0}, {0, 1, 0}, {inf, inf, inf}});  // 3 not used
    const int32_t texCoords = opt.TexCoordList({{0, 0}, {1, 0}, {inf, 1}});
    const int32_t normals = opt.NormalList({{0, 0, -inf}, {0, 0, 1}, {0, 0, 1}});
    const int32_t hull = opt.Texture("Hull", 2, 2, Pixels(1), palettes);
    const int32_t lods = opt.Lods({opt.Group(0, {hull, opt.Faces(kTriangle)})}, {nan});
    opt.Mesh(0, vertices, texCoords, normals, lods,
             {opt.Transform({0, 0, inf}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), opt.Hardpoint(3, {nan, 2, 3})});

    const OptImportResult result = Import(opt.Bytes());
    ASSERT_TRUE(result.Imported);
    EXPECT_EQ(result.Problems,
              std::vector<std::string>{"The file holds 6 values that are not finite numbers; they were read as 0 (1 "
                                       "in the corner positions, 1 in the texture coordinates, 2 in the vertex "
                                       "normals, 1 in the transformations and 1 in the hardpoints)."});
    const Mesh& mesh = p.state.Meshes.at(0);
    const Face& face = mesh.LODs.at(0).Faces.at(0);
    EXPECT_EQ(face.Vertices[1].Position, (Vector3{1, 0, 0}));
    EXPECT_EQ(face.Vertices[2].U, 0.0f);
    EXPECT_EQ(face.Vertices[0].Normal, Vector3{});
    EXPECT_EQ(face.Vertices[3].Normal, Vector3{});
    EXPECT_EQ(mesh.Pivot, Vector3{});
    EXPECT_EQ(mesh.Hardpoints.at(0).Position, (Vector3{0, 2, 3}));
    EXPECT_EQ(mesh.LODs[0].LODDistance, 1000.0f);  // a distance value that is no number means "far"
    ExpectKeepable(p.state);
}

}  // namespace
}  // namespace mirvak
