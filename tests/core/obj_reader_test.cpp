// The OBJ reader on small files: which meshes and faces a file gives (groups,
// no group, polygons of three to eight corners, negative indices, comments,
// tabs, every line end, a byte-order mark), what each corner takes from its
// token, the pick names and mesh names, and every refusal with its line.
#include <gtest/gtest.h>

#include <cmath>

#include "mesh_import_fixture.h"
#include "tools/obj_reader.h"

namespace mirvak {
namespace {

using mesh_import_test::ExpectRefusals;
using mesh_import_test::Shape;
using mesh_import_test::WithLineEnds;

// n vertices, vertex k at (k, 0, 0).
std::string Vertices(int n) {
    std::string out;
    for (int k = 1; k <= n; ++k) out += "v " + std::to_string(k) + " 0 0\n";
    return out;
}

StagedMeshImport Read(std::string_view text, int32_t firstMesh = 0, PickCounters start = {}) {
    StagedMeshImport staged;
    const MeshFileError error = ReadObjFile(text, firstMesh, start, staged);
    EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason << "\n" << text;
    return staged;
}

TEST(ObjReader, MeshesAndFacesOfSmallFiles) {
    const std::string v8 = Vertices(8);
    const struct {
        const char* what;
        std::string text;
        std::string shape;
    } cases[] = {
        {"one group", v8 + "g hull\nf 1 2 3\nf 1 2 3 4\n", "MESH 1: [1 2 3 1] [1 2 3 4]"},
        {"two groups, indices over the whole file", v8 + "g a\nf 1 2 3\ng a\nf 4 5 6 7\n",
         "MESH 1: [1 2 3 1]; MESH 2: [4 5 6 7]"},
        {"a group without faces keeps its mesh", "g a\n" + v8 + "g b\nf 1 2 3\ng c\n",
         "MESH 1:; MESH 2: [1 2 3 1]; MESH 3:"},
        {"no group (o, usemtl, s, mtllib)",
         "mtllib cube.mtl\no Cube\n" + v8 + "usemtl Material\ns off\nf 1 2 3\nf 2 3 4\n",
         "MESH 1: [1 2 3 1] [2 3 4 2]"},
        {"faces before the first group get a mesh of their own", v8 + "f 1 2 3\ng x\nf 4 5 6\n",
         "MESH 1: [1 2 3 1]; MESH 2: [4 5 6 4]"},
        {"negative indices count back from the last vertex read", v8 + "f -1 -2 -3\nv 9 0 0\nf -1 -9 1\n",
         "MESH 1: [8 7 6 8] [9 1 1 9]"},
        {"negative fourth corner", v8 + "f 1 2 3 -1\n", "MESH 1: [1 2 3 8]"},
        {"pentagon: a quad and a triangle", v8 + "f 1 2 3 4 5\n", "MESH 1: [1 2 3 4] [1 4 5 1]"},
        {"hexagon: two quads", v8 + "f 1 2 3 4 5 6\n", "MESH 1: [1 2 3 4] [1 4 5 6]"},
        {"heptagon", v8 + "f 1 2 3 4 5 6 7\n", "MESH 1: [1 2 3 4] [1 4 5 6] [1 6 7 1]"},
        {"octagon", v8 + "f 1 2 3 4 5 6 7 8\n", "MESH 1: [1 2 3 4] [1 4 5 6] [1 6 7 8]"},
        {"a fourth token starting with 0 or + is no corner", v8 + "f 1 2 3 0\nf 1 2 3 +4\n",
         "MESH 1: [1 2 3 1] [1 2 3 1]"},
        {"comments, also after values and holding statements",
         "# f 1 2 3\n" + v8 + "v 9 0 0 # v 10 0 0\n#f 1 2 3\nf 1 2 -1 # 4\n", "MESH 1: [1 2 9 1]"},
        {"tabs separate tokens", "v\t1\t0\t0\nv 2\t0 0\n\tv 3 0 0\nf\t1\t2\t3\n", "MESH 1: [1 2 3 1]"},
        {"statements across lines and several on one line", "v 1\n0 0 v 2 0\n0\nv 3 0 0 f 1\n2 3\n",
         "MESH 1: [1 2 3 1]"},
        {"no line end after the last token", v8 + "f 1 2 3 8", "MESH 1: [1 2 3 8]"},
        {"a token EOF is passed over", v8 + "EOF\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"a byte-order mark", "\xEF\xBB\xBFv 1 0 0\nv 2 0 0\nv 3 0 0\nf 1 2 3\n", "MESH 1: [1 2 3 1]"},
        {"upper-case statements and unknown ones are passed over", v8 + "V 9 9 9\nG x\nF 1 2 3\nl 1 2\nf 1 2 3\n",
         "MESH 1: [1 2 3 1]"},
        {"extra numbers on v and vt", "v 1 0 0 1\nv 2 0 0 1\nv 3 0 0 1\nvt 0 0 0\nf 1/1 2/1 3/1\n",
         "MESH 1: [1 2 3 1]"},
        {"only vertices: no mesh", v8, ""},
        {"empty file", "", ""},
    };
    for (const auto& c : cases) {
        for (std::string_view end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.what) + (end == "\n" ? " (LF)" : end == "\r" ? " (CR)" : " (CR LF)"));
            EXPECT_EQ(Shape(Read(WithLineEnds(c.text, end))), c.shape);
        }
    }
}

TEST(ObjReader, CornersTakeTexCoordsAndNegatedNormalsFromTheirOwnToken) {
    const std::string text =
        "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 10 11 12\n"
        "vt 0.25 0.75\nvt 1.5 -2\nvn 0 0 1\nvn 0.5 -0.5 0\n"
        "g a\n"
        "f 1 2 3\n"                    // v
        "f 1/1 2/2 3/1\n"              // v/t
        "f 1//1 2//2 3//1\n"           // v//n
        "f 1/2/2 2/1/1 3/2/2 4/1/1\n"  // v/t/n, a quad
        "f 1/1/1 2 3\n"                // only the first corner names any
        "f 1/0/0 2/-1/-1 3/-2/-2\n";   // 0 names none, negative counts back
    const StagedMeshImport staged = Read(text);
    ASSERT_EQ(staged.Meshes.size(), 1u);
    const auto& faces = staged.Meshes[0].LODs[0].Faces;
    ASSERT_EQ(faces.size(), 6u);

    struct Corner {
        float u, v;
        Vector3 normal;
    };
    const Corner none{0, 0, {0, 0, 0}};
    const Corner t1n1{0.25f, 0.75f, {-0.0f, -0.0f, -1}};
    const Corner t2n2{1.5f, -2, {-0.5f, 0.5f, -0.0f}};
    const Corner t1{0.25f, 0.75f, {}}, t2{1.5f, -2, {}};
    const Corner n1{0, 0, {-0.0f, -0.0f, -1}}, n2{0, 0, {-0.5f, 0.5f, -0.0f}};
    const Corner expected[6][4] = {
        {none, none, none, none}, {t1, t2, t1, none},       {n1, n2, n1, none},
        {t2n2, t1n1, t2n2, t1n1}, {t1n1, none, none, none}, {none, t2n2, t1n1, none},
    };
    for (size_t f = 0; f < 6; ++f) {
        for (size_t k = 0; k < 4; ++k) {
            SCOPED_TRACE("face " + std::to_string(f) + " corner " + std::to_string(k));
            const FaceVertex& corner = faces[f].Vertices[k];
            EXPECT_EQ(corner.U, expected[f][k].u);
            EXPECT_EQ(corner.V, expected[f][k].v);
            EXPECT_EQ(corner.Normal, expected[f][k].normal);
        }
    }
    // Positions as written; a triangle's corner 3 stands on corner 0.
    EXPECT_EQ(faces[3].Vertices[3].Position, (Vector3{10, 11, 12}));
    EXPECT_EQ(faces[0].Vertices[3].Position, (Vector3{1, 2, 3}));
    EXPECT_TRUE(faces[0].IsTriangle());
    EXPECT_FALSE(faces[3].IsTriangle());
    EXPECT_TRUE(staged.HasTextureCoordinates);
    EXPECT_FALSE(Read(Vertices(3) + "vn 0 0 1\nf 1//1 2//1 3//1\n").HasTextureCoordinates);
}

TEST(ObjReader, NamesAndRecordsGoOnFromTheModel) {
    // Three meshes in the model: the first new one is MESH 4.
    const std::string text = Vertices(6) + "f 1 2 3\ng x\nf 1 2 3 4 5 6\ng y\n";
    const StagedMeshImport staged = Read(text, 3, PickCounters{1010, 2020, 20200});
    ASSERT_EQ(staged.Meshes.size(), 3u);
    EXPECT_EQ(staged.MeshNames, (std::vector<std::string>{"MESH 4", "MESH 5", "MESH 6"}));
    int32_t face = 2020, vertex = 20200;
    for (size_t m = 0; m < 3; ++m) {
        const Mesh& mesh = staged.Meshes[m];
        EXPECT_EQ(mesh.Visible, 1);
        ASSERT_EQ(mesh.LODCount(), 1);
        EXPECT_EQ(mesh.LODs[0].PickName, 1011 + static_cast<int32_t>(m));
        EXPECT_EQ(mesh.LODs[0].LODDistance, 1000.0f);
        EXPECT_EQ(mesh.Hardpoints.size() + mesh.EngineGlows.size(), 0u);
        for (const Face& f : mesh.LODs[0].Faces) {
            EXPECT_EQ(f.PickName, ++face);
            EXPECT_EQ(f.TextureNames, (std::array<std::string, 4>{"default.bmp", "BLANK", "BLANK", "BLANK"}));
            EXPECT_EQ(f.Normal, Vector3{});
            EXPECT_EQ(f.Selected, 0);
            for (const FaceVertex& corner : f.Vertices) EXPECT_EQ(corner.PickName, ++vertex);
        }
    }
    EXPECT_EQ(face, 2023);
    EXPECT_EQ(staged.Counters, (PickCounters{1013, 2023, 20212}));
}

TEST(ObjReader, RefusalsNameTheLine) {
    const std::string v3 = Vertices(3);  // lines 1 to 3
    ExpectRefusals(
        {
            {"v 1 0\n", 1, "the file ends inside a \"v\" statement"},
            {"v 1 x 0\n", 1, "\"x\" is not a number"},
            {"v 1 2\nf 1 2 3\n", 2, "\"f\" is not a number"},
            {"v 1 1e39 0\n", 1, "\"1e39\" is beyond the range of a Single"},
            {"vt 0.5\n", 1, "the file ends inside a \"vt\" statement"},
            {"vn 0 0 nan\n", 1, "\"nan\" is not a number"},
            {"f 1 2 3\n", 1, "the corner \"1\" names vertex 1, but 0 vertices are read by then"},
            {v3 + "f 1 2 4\n", 4, "the corner \"4\" names vertex 4, but 3 vertices are read by then"},
            {v3 + "f 1 2\n3\nf 0 1 2\n", 6, "the corner \"0\" names vertex 0; vertices count from 1"},
            {v3 + "f 1 2 -4\n", 4, "the corner \"-4\" names vertex -4, but 3 vertices are read by then"},
            {v3 + "f /1/1 2 3\n", 4, "the corner \"/1/1\" names no vertex"},
            {v3 + "vt 0 0\nf 1/2 2 3\n", 5,
             "the corner \"1/2\" names texture coordinate 2, but 1 texture coordinate is"},
            {v3 + "f 1 2/-1 3\n", 4, "the corner \"2/-1\" names texture coordinate -1, but 0 texture coordinates are"},
            {v3 + "vn 0 0 1\nf 1 2 3//2\n", 5, "the corner \"3//2\" names normal 2, but 1 normal is read by then"},
            {v3 + "f 1/a 2 3\n", 4, "the corner \"1/a\" holds \"a\", which is not a number"},
            {v3 + "f 1 2 3 -x\n", 4, "the corner \"-x\" holds \"-x\", which is not a number"},
            {v3 + "f 1 2\n", 4, "the file ends inside a face; a face needs at least three corners"},
            {v3 + "f 1 2\ng x\n", 5, "a face needs at least three corners, and \"g\" is not one"},
            {v3 + "f 1 2 # 3\n", 4, "the file ends inside a face"},
        },
        [](const std::string& text, StagedMeshImport& staged) { return ReadObjFile(text, 0, {}, staged); });
}

TEST(ObjReader, RefusedWhenThePickNamesRunOut) {
    StagedMeshImport staged;
    const MeshFileError error = ReadObjFile(Vertices(3) + "f 1 2 3\ng x\n", 0, {0, 0, INT32_MAX - 3}, staged);
    EXPECT_EQ(error.Line, 4);
    EXPECT_EQ(error.Reason, kPickNamesRunOut);
    EXPECT_FALSE(ReadObjFile(Vertices(3) + "f 1 2 3\n", 0, {0, 0, INT32_MAX - 4}, staged).Failed());
}

}  // namespace
}  // namespace mirvak
