// The DXF reader on small files: the layouts that R12 and 2000-or-later
// writers use, corner groups in any order with other groups among and after
// them, other entities passed over and counted, layers as meshes in file
// order, every line end, and every refusal with its line.
#include <gtest/gtest.h>

#include <numeric>

#include "mesh_import_fixture.h"
#include "tools/dxf_reader.h"

namespace mirvak {
namespace {

using mesh_import_test::ExpectRefusals;
using mesh_import_test::Shape;
using mesh_import_test::WithLineEnds;

// The file read, and read again with its faces reserved to the counts taken
// before: the counts cover what it staged, and the second read stages the
// same.
StagedMeshImport ReadDxf(std::string_view text, PickCounters start = {}) {
    StagedMeshImport staged;
    const MeshFileError error = ReadDxfFile(text, start, staged);
    EXPECT_FALSE(error.Failed()) << "line " << error.Line << ": " << error.Reason;
    const MeshFileCounts counts = CountDxfFile(text);
    StagedMeshImport reserved;
    EXPECT_FALSE(ReadDxfFile(text, start, reserved, &counts).Failed());
    mesh_import_test::ExpectCountsCover(counts, staged, reserved);
    return staged;
}

// A 3DFACE in the R12 layout on layer, corners with X = x0.., Y and Z 0,
// three or four corners.
std::string R12Face(const std::string& layer, int x0, int corners) {
    std::string out = "  0\n3DFACE\n  8\n" + layer + "\n";
    for (int k = 0; k < corners; ++k) {
        const std::string d = std::to_string(k);
        out += " 1" + d + "\n" + std::to_string(x0 + k) + "\n 2" + d + "\n0.0\n 3" + d + "\n0.0\n";
    }
    return out;
}

std::string Entities(const std::string& body) {
    return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
}

// The layout of AutoCAD 2000 and later: handle 5, owner 330, subclass
// markers 100, colour 62 (here 10, a value line that reads like a code),
// corners in their usual order and the edge flags 70 after them.
std::string R2000Face(const std::string& layer, int x0, int corners) {
    std::string out =
        "  0\n3DFACE\n  5\n2F\n330\n1F\n100\nAcDbEntity\n  8\n" + layer + "\n 62\n    10\n100\nAcDbFace\n";
    for (int k = 0; k < corners; ++k) {
        const std::string d = std::to_string(k);
        out += " 1" + d + "\n" + std::to_string(x0 + k) + ".0\n 2" + d + "\n1.5\n 3" + d + "\n-2.0\n";
    }
    return out + " 70\n     0\n";
}

TEST(DxfReader, FacesAndLayersOfSmallFiles) {
    const std::string header =
        "999\nwritten by hand\n  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n" +
        R12Face("BLOCK", 90, 3) + "  0\nENDBLK\n  0\nENDSEC\n";
    const struct {
        const char* what;
        std::string text;
        std::string shape;
    } cases[] = {
        {"R12, interleaved layers", Entities(R12Face("A", 1, 3) + R12Face("B", 5, 4) + R12Face("A", 11, 4)),
         "A: [1 2 3 1] [11 12 13 14]; B: [5 6 7 8]"},
        {"2000 and later, behind header and blocks",
         header + Entities(R2000Face("Hull", 1, 4) + R2000Face("Wing", 5, 3) + R2000Face("Hull", 8, 3)),
         "Hull: [1 2 3 4] [8 9 10 8]; Wing: [5 6 7 5]"},
        {"corners in any order, other groups among them",
         Entities("0\n3DFACE\n13\n4\n8\nL\n12\n3\n11\n2\n10\n1\n999\ncomment\n23\n0\n22\n0\n21\n0\n20\n0\n33\n0\n"
                  "32\n0\n31\n0\n30\n0\n70\n1\n"),
         "L: [1 2 3 4]"},
        {"codes with blanks around them, values padded",
         Entities("  0  \n3DFACE  \n 8\nL\n 10 \n  1.0  \n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n 12\n 3\n 22\n0\n"
                  " 32\n0\n"),
         "L: [1 2 3 1]"},
        {"a fourth corner repeating the third stays a quad",
         Entities(R12Face("L", 1, 3) + " 13\n3\n 23\n0.0\n 33\n0.0\n"), "L: [1 2 3 3]"},
        {"no layer group: layer 0",
         Entities("  0\n3DFACE\n 10\n1\n 20\n0\n 30\n0\n 11\n2\n 21\n0\n 31\n0\n 12\n3\n"
                  " 22\n0\n 32\n0\n"),
         "0: [1 2 3 1]"},
        {"layer names as written: a trailing blank is another layer",
         Entities(R12Face("A", 1, 3) + R12Face("A ", 4, 3) + R12Face("a", 7, 3)),
         "A: [1 2 3 1]; A : [4 5 6 4]; a: [7 8 9 7]"},
        {"other entities are passed over",
         Entities(
             "  0\nLINE\n  8\nA\n 10\n1\n 20\n1\n 30\n1\n 11\n2\n 21\n2\n 31\n2\n" + R12Face("A", 1, 3) +
             "  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0\n  0\nVERTEX\n 10\n0\n  0\nSEQEND\n  0\nCIRCLE\n 40\n2\n" +
             R12Face("A", 4, 3) + "  0\nLINE\n  8\nA\n"),
         "A: [1 2 3 1] [4 5 6 4]"},
        {"an empty section", Entities(""), ""},
        {"a byte-order mark", "\xEF\xBB\xBF" + Entities(R12Face("A", 1, 3)), "A: [1 2 3 1]"},
        {"no line end after the last line", "  0\nSECTION\n  2\nENTITIES\n" + R12Face("A", 1, 3) + "  0\nENDSEC",
         "A: [1 2 3 1]"},
    };
    for (const auto& c : cases) {
        for (std::string_view end : {"\n", "\r\n", "\r"}) {
            SCOPED_TRACE(std::string(c.what) + (end == "\n" ? " (LF)" : end == "\r" ? " (CR)" : " (CR LF)"));
            EXPECT_EQ(Shape(ReadDxf(WithLineEnds(c.text, end))), c.shape);
        }
    }
}

// What the count before the read gives: the 3DFACE entities of each layer
// in order of first appearance, their coordinates unread, the types passed
// over, each once, and what the layers' and types' names too long for a
// string to hold in itself take apart (48 bytes for the two of 22 here);
// a file the read refuses is counted as far as its groups go.
TEST(DxfReader, CountedBeforeTheRead) {
    const struct {
        const char* what;
        std::string text;
        std::vector<int64_t> faces;
        int64_t passedOverKinds, nameBytes;
    } cases[] = {
        {"layers", Entities(R12Face("A", 1, 3) + R12Face("BB", 5, 4) + R12Face("A", 11, 4)), {2, 1}, 0, 0},
        {"faces of blocks are not counted",
         "  0\nSECTION\n  2\nBLOCKS\n" + R12Face("X", 1, 3) + "  0\nENDSEC\n" + Entities(R12Face("A", 1, 3)),
         {1},
         0,
         0},
        {"coordinates not read", Entities("  0\n3DFACE\n  8\nL\n 10\nnot a number\n"), {1}, 0, 0},
        {"types passed over",
         Entities("  0\nLINE\n  0\nCIRCLE\n  8\nA\n  0\nLINE\n" + R12Face("a layer of a long name", 1, 3) +
                  "  0\n A_SOLID_OF_A_LONG_NAME \n"),
         {1},
         3,
         48 + 48},
        {"no ENTITIES section", "  0\nEOF\n", {}, 0, 0},
        {"a code that is no number ends the count",
         Entities(R12Face("A", 1, 3) + "  0\nLINE\nx\ny\n" + R12Face("B", 1, 3)),
         {1},
         1,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MeshFileCounts counts = CountDxfFile(c.text);
        EXPECT_EQ(counts.FacesPerMesh, c.faces);
        EXPECT_EQ(counts.Faces, std::accumulate(c.faces.begin(), c.faces.end(), int64_t{0}));
        EXPECT_EQ(counts.PassedOverKinds, c.passedOverKinds);
        EXPECT_EQ(counts.NameBytes, c.nameBytes);
    }
}

TEST(DxfReader, CornersAsWrittenAndPickNamesInFileOrder) {
    const StagedMeshImport staged =
        ReadDxf(Entities(R2000Face("A", 1, 3) + R2000Face("B", 4, 4) + R2000Face("A", 8, 4)), PickCounters{5, 50, 500});
    ASSERT_EQ(staged.Meshes.size(), 2u);
    EXPECT_EQ(staged.MeshNames, (std::vector<std::string>{"A", "B"}));
    const Face& a1 = staged.Meshes[0].LODs[0].Faces[0];
    const Face& b1 = staged.Meshes[1].LODs[0].Faces[0];
    const Face& a2 = staged.Meshes[0].LODs[0].Faces[1];
    // Faces and corners named in file order across the layers.
    EXPECT_EQ(a1.PickName, 51);
    EXPECT_EQ(b1.PickName, 52);
    EXPECT_EQ(a2.PickName, 53);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(a1.Vertices[static_cast<size_t>(k)].PickName, 501 + k);
        EXPECT_EQ(b1.Vertices[static_cast<size_t>(k)].PickName, 505 + k);
        EXPECT_EQ(a2.Vertices[static_cast<size_t>(k)].PickName, 509 + k);
    }
    EXPECT_EQ(staged.Meshes[0].LODs[0].PickName, 6);
    EXPECT_EQ(staged.Meshes[1].LODs[0].PickName, 7);
    EXPECT_EQ(staged.Counters, (PickCounters{7, 53, 512}));
    // No change of axes; nothing but the position is set.
    EXPECT_EQ(b1.Vertices[2].Position, (Vector3{6, 1.5f, -2}));
    EXPECT_EQ(a1.Vertices[3].Position, (Vector3{1, 1.5f, -2}));
    for (const FaceVertex& corner : b1.Vertices) {
        EXPECT_EQ(corner.U, 0);
        EXPECT_EQ(corner.V, 0);
        EXPECT_EQ(corner.Normal, Vector3{});
    }
    EXPECT_EQ(b1.TextureNames, (std::array<std::string, 4>{"default.bmp", "BLANK", "BLANK", "BLANK"}));
    EXPECT_EQ(staged.Meshes[1].LODs[0].LODDistance, 1000.0f);
    EXPECT_FALSE(staged.HasTextureCoordinates);
    EXPECT_TRUE(staged.PassedOver.empty());
}

TEST(DxfReader, PassedOverEntitiesAreCountedInOrderOfFirstAppearance) {
    const StagedMeshImport staged = ReadDxf(
        Entities("  0\nLINE\n  8\nA\n  0\nCIRCLE\n  0\nLINE\n" + R12Face("A", 1, 3) + "  0\nTEXT\n  0\nLINE\n"));
    ASSERT_EQ(staged.PassedOver.size(), 3u);
    EXPECT_EQ(staged.PassedOver[0].Kind, "LINE");
    EXPECT_EQ(staged.PassedOver[0].Count, 3);
    EXPECT_EQ(staged.PassedOver[1].Kind, "CIRCLE");
    EXPECT_EQ(staged.PassedOver[2].Kind, "TEXT");
    EXPECT_EQ(PassedOverMessage(staged),
              "Only 3DFACE entities are imported. Passed over: 3 LINE, 1 CIRCLE and 1 TEXT.");
    EXPECT_EQ(PassedOverMessage(ReadDxf(Entities(R12Face("A", 1, 3)))), "");
}

TEST(DxfReader, RefusalsNameTheLine) {
    const std::string start = "  0\nSECTION\n  2\nENTITIES\n";  // lines 1 to 4
    const std::string face = R12Face("A", 1, 3);                // 22 lines
    ExpectRefusals(
        {
            {"AutoCAD Binary DXF\r\n\x1a", 0, "it is a binary DXF file"},
            {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 1, "\"\\x89PNG\" is not a group code"},
            {"\x01\x02\xFF\xFE\n", 1, "\"\\x01\\x02\\xFF\\xFE\" is not a group code"},
            {"  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", 0, "the file has no ENTITIES section"},
            {"", 0, "the file has no ENTITIES section"},
            {start + face, 26, "the file ends inside the ENTITIES section"},
            {start + face + "  0\nEOF\n", 28, "the file ends inside the ENTITIES section"},
            {start + face + "  0\n", 27, "the file ends inside the ENTITIES section"},
            {start + "  0\nLINE\n", 6, "the file ends inside the ENTITIES section"},
            {start + "  0\n3DFACE\nx\nA\n", 7, "\"x\" is not a group code"},
            {start + "  0\n3DFACE\n1.5\nA\n", 7, "\"1.5\" is not a group code"},
            {"\n0\nSECTION\n", 1, "\"\" is not a group code"},
            {start + "  0\n3DFACE\n 10\n1\n 20\n1\n 30\n1\n 11\n1\n 21\n1\n 12\n1\n 22\n1\n 32\n1\n  0\nENDSEC\n", 6,
             "the 3DFACE has no group 31"},
            {start + "  0\n3DFACE\n 10\n1\n  0\nENDSEC\n", 6, "the 3DFACE has no group 20"},
            {start + face + " 13\n1\n 23\n1\n  0\nENDSEC\n", 6, "the 3DFACE has no group 33"},
            {start + "  0\n3DFACE\n 20\n1\n 10\nx1\n", 10, "the value \"x1\" of group 10 is not a number"},
            {start + "  0\n3DFACE\n 30\n\n", 8, "the value \"\" of group 30 is not a number"},
            {start + "  0\n3DFACE\n 21\n-4e38\n", 8, "the value \"-4e38\" of group 21 is beyond the range of a Single"},
        },
        [](const std::string& text, StagedMeshImport& staged) { return ReadDxfFile(text, {}, staged); });
}

}  // namespace
}  // namespace mirvak
