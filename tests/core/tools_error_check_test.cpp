// Info > Error Check and Face Count: the report texts, exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/list_rows.h"
#include "model_builders.h"
#include "tools/error_check.h"

namespace mirvak {
namespace {

using test::AddMesh;
using test::MakeFace;
using test::MakeMesh;

// The size Check's lookup gives any texture the test lists no size for; 64 x 64 is a power of 2
// between 8 and 256, so it adds no size line.
const TextureSize kGoodSize{64, 64};

// The unit square in z = 0, wound so its normal is (0, 0, -1), stored so,
// with its LOD's centre behind it: passes every face test.
Face GoodFace() {
    Face face = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    face.Normal = {0, 0, -1};
    // The clockwise test reads this centre against its LOD's centre;
    // ClockwiseWhenThreeQuartersFaceInwards moves it to z = 5 to turn one face inwards.
    face.Center = {0.5f, 0.5f, 0};
    // A nonzero SoftwareVector1 keeps the face from counting towards the software-mode line, which
    // SoftwareModeLineOnceAndLast shows a face with no nonzero software vector brings on.
    face.SoftwareVector1 = {1, 0, 0};
    return face;
}

// Every LOD gets bounds that match the unit square and the hitzone span equals BoundsMax, so
// neither the hitzone test nor the clockwise test reports the mesh.
Mesh GoodMesh(std::vector<std::vector<Face>> lods) {
    Mesh mesh = MakeMesh(std::move(lods));
    for (MeshLOD& lod : mesh.LODs) {
        lod.BoundsMin = {0, 0, 0};
        lod.BoundsMax = {1, 1, 0};
        // A face counts as inwards when its LOD centre lies on the side its normal points to: here
        // (0.5, 0.5, 2) minus the face centre (0.5, 0.5, 0) is (0, 0, 2), whose dot product with
        // (0, 0, -1) is -2, so the face points outwards.
        lod.Center = {0.5f, 0.5f, 2};
    }
    // HitzoneSpan.X is checked against the high LOD's BoundsMax.X to one decimal; 1 against 1
    // passes.
    mesh.HitzoneSpan = {1, 1, 0};
    return mesh;
}

// Each mesh holds one LOD of one GoodFace; 45 meshes still pass, and 46 bring the too-many-meshes
// line.
State GoodModel(int meshes = 1) {
    State state;
    for (int m = 0; m < meshes; ++m) AddMesh(state, GoodMesh({{GoodFace()}}));
    return state;
}

// An index inside sizes gets its entry, and any other index gets kGoodSize (past the end, or
// negative, which the cast to size_t makes huge), so a test lists sizes only up to the textures it
// makes bad.
ErrorCheckReport Check(const State& state, std::vector<TextureSize> sizes = {},
                       int32_t maxLength = kErrorListMaxLength) {
    return CheckModel(
        state,
        [&](int32_t t) { return static_cast<size_t>(t) < sizes.size() ? sizes[static_cast<size_t>(t)] : kGoodSize; },
        maxLength);
}

// Each texture gets only a file name; the report labels textures by index (TEX00000 for the
// first), not by that name.
void AddTextures(State& state, int count) {
    for (int t = 0; t < count; ++t) {
        Texture texture;
        texture.FileName = "t" + std::to_string(t) + ".bmp";
        state.Textures.push_back(texture);
    }
}

TEST(ErrorCheck, NoModelAndNoErrors) {
    State empty;
    EXPECT_EQ(Check(empty).Text, "* No model is loaded.");
    EXPECT_FALSE(Check(empty).Beep);
    // Even 150 textures with too-small sizes leave only the no-model text, so nothing else is
    // checked without a mesh; Beep is false there, true for a clean model and false again when
    // errors are listed.
    AddTextures(empty, 150);
    EXPECT_EQ(Check(empty, {{4, 4}, {4, 4}}).Text, "* No model is loaded.");

    // 45 meshes and 100 textures sit at the limits without a line, and 256 x 8 and 8 x 256 sit on
    // the size bounds.
    State good = GoodModel(45);
    AddTextures(good, 100);
    const ErrorCheckReport report = Check(good, {{256, 8}, {8, 256}});
    EXPECT_EQ(report.Text, "* No errors found :-)");
    EXPECT_TRUE(report.Beep);

    // Meshes without faces are no error either.
    State noFaces;
    // One LOD with no faces.
    AddMesh(noFaces, GoodMesh({{}}));
    EXPECT_EQ(Check(noFaces).Text, "* No errors found :-)");
}

TEST(ErrorCheck, AWholeReportInOrder) {
    State state = GoodModel(46);
    state.MeshNames[0] = "Hull";
    state.MeshNames[1] = "Wing";
    // 1.06 rounds to 1.1 against BoundsMax.X 1.0, so only Hull gets the hitzone line.
    state.Meshes[0].HitzoneSpan.X = 1.06f;
    Face reversed = GoodFace();
    reversed.Normal = {0, 0, 1};
    Face placeholder = GoodFace();
    placeholder.TextureNames[3] = "default.bmp";
    Face both = reversed;
    both.TextureNames = {"default.bmp", "default.bmp", "default.bmp", "default.bmp"};
    Face noVectors = GoodFace();
    noVectors.SoftwareVector1 = {};
    // Faces and LODs are numbered from 1 in the report, so reversed is Face 2 of LOD 1.
    state.Meshes[0].LODs[0].Faces = {GoodFace(), reversed};
    // Wing's LOD 2 holds both at Face 3, which gives two lines, the normal line before the
    // default.bmp line; the third mesh's face without vectors adds only to the software-mode line.
    state.Meshes[1] = GoodMesh({{placeholder, noVectors}, {GoodFace(), GoodFace(), both}});
    state.Meshes[2].LODs[0].Faces[0] = noVectors;
    // 101 textures is one over the limit that 100 meets.
    AddTextures(state, 101);
    std::vector<TextureSize> sizes(101, kGoodSize);
    // One bad texture for each size line: index 0 too narrow, 12 not a power of 2, 100 too wide.
    sizes[0] = {4, 64};
    sizes[12] = {48, 64};
    sizes[100] = {512, 64};

    // The lines come in a fixed order: the mesh count, then each mesh's hitzone line before its
    // face lines in LOD and face order, then texture sizes by index, the texture count, and last a
    // single software-mode line however many faces lack vectors.
    const ErrorCheckReport report = Check(state, sizes);
    EXPECT_FALSE(report.Beep);
    EXPECT_EQ(report.Text,
              "* There are too many meshes in the model.\r\n"
              "* Hull has wrong hitzone dimensions.\r\n"
              "* Hull, LOD 1, Face 2 normal does not correspond to orientation of face.\r\n"
              "* Wing, LOD 1, Face 1 uses default.bmp\r\n"
              "* Wing, LOD 2, Face 3 normal does not correspond to orientation of face.\r\n"
              "* Wing, LOD 2, Face 3 uses default.bmp\r\n"
              "* TEX00000 contains dimension(s) that is less than 8 pixels in size.\r\n"
              "* TEX00012 contains dimension(s) that is not a power of 2.\r\n"
              "* TEX00100 contains dimension(s) that is greater than 256 pixels in size.\r\n"
              "* There are too many textures in the model.\r\n"
              "* This model will not work in software mode.\r\n");
}

TEST(ErrorCheck, HitzoneSpanAgainstTheHighLODToOneDecimal) {
    struct Case {
        float span;
        float boundsMax;
        bool line;
    };
    // Both values are rounded to one decimal with ties to even: 10.25 scaled gives 102.5, which
    // rounds to 102, equal to 10.2 but not to 10.3; 10.06 becomes 10.1 against 10.0, while 10.04
    // becomes 10.0.
    const Case cases[] = {
        {10.06f, 10.0f, true}, {10.04f, 10.0f, false}, {10.25f, 10.2f, false},  // 102.5 rounds to even
        {10.25f, 10.3f, true}, {0, 10.0f, true},
    };
    for (const Case& c : cases) {
        State state = GoodModel();
        state.Meshes[0].HitzoneSpan = {c.span, 1, 0};
        state.Meshes[0].LODs[0].BoundsMax.X = c.boundsMax;
        const bool line = Check(state).Text.find("has wrong hitzone dimensions.") != std::string::npos;
        EXPECT_EQ(line, c.line) << c.span << " against " << c.boundsMax;
    }
}

TEST(ErrorCheck, StoredNormalAgainstTheCornerOrder) {
    struct Case {
        Vector3 stored;
        bool line;
    };
    // The line is left out only when the stored normal's dot product with the normal from the
    // corners is positive, so a zero or perpendicular stored normal gets it; the last two cases
    // straddle the rounding, with -0.00004 rounding to zero and -0.00006 not.
    const Case cases[] = {
        {{0, 0, -1}, false},           {{0, 0, 1}, true}, {{0, 0, 0}, true}, {{1, 0, 0}, true},
        {{0.3f, 0, -0.00004f}, true},  // the dot product of the rounded values is 0
        {{0.3f, 0, -0.00006f}, false},
    };
    for (const Case& c : cases) {
        State state = GoodModel();
        state.Meshes[0].LODs[0].Faces[0].Normal = c.stored;
        const bool line = Check(state).Text.find("normal does not correspond") != std::string::npos;
        EXPECT_EQ(line, c.line) << c.stored.X << " " << c.stored.Y << " " << c.stored.Z;
    }
    // A degenerate face always gets the line.
    State state = GoodModel();
    // The first two corners coincide, so the corners give no normal to compare with.
    state.Meshes[0].LODs[0].Faces[0] = MakeFace({{0, 0, 0}, {0, 0, 0}, {1, 1, 0}});
    // Set so the software-mode line stays out; the expected text also shows that an unnamed mesh
    // is labelled MESH 1.
    state.Meshes[0].LODs[0].Faces[0].SoftwareVector1 = {1, 0, 0};
    EXPECT_EQ(Check(state).Text, "* MESH 1, LOD 1, Face 1 normal does not correspond to orientation of face.\r\n");
}

TEST(ErrorCheck, ClockwiseWhenThreeQuartersFaceInwards) {
    // The square's normal is (0, 0, -1): it faces inwards when its LOD's
    // centre lies below it on Z.
    struct Case {
        Vector3 lodCenter;
        bool inverted;
    };
    // The last case moves the centre only along X and Y, where the normal is 0, so the dot product
    // is 0 and the face does not count as inwards: the test is strict.
    const Case cases[] = {
        {{0.5f, 0.5f, -2}, true},
        {{0.5f, 0.5f, 2}, false},
        {{3, -3, 0}, false},  // differs only on axes where the normal is 0
    };
    for (const Case& c : cases) {
        State state = GoodModel();
        state.Meshes[0].LODs[0].Center = c.lodCenter;
        const bool line = Check(state).Text.find("clockwise order") != std::string::npos;
        EXPECT_EQ(line, c.inverted) << c.lodCenter.X << " " << c.lodCenter.Y << " " << c.lodCenter.Z;
    }

    // Of four faces over both LODs of two meshes, three inverted give the
    // line (0.75 counts), two do not.
    for (int invertedCount : {3, 2}) {
        State state;
        AddMesh(state, GoodMesh({{GoodFace()}, {GoodFace()}}));
        AddMesh(state, GoodMesh({{GoodFace(), GoodFace()}}));
        // lods[0] and lods[1] are both LODs of the first mesh; lowering their centres to z = -2
        // turns its two faces inwards, two of four.
        MeshLOD* lods[] = {&state.Meshes[0].LODs[1], &state.Meshes[0].LODs[0], &state.Meshes[1].LODs[0]};
        lods[0]->Center.Z = -2;
        lods[1]->Center.Z = -2;
        // Raising this face's centre to z = 5, above its LOD centre at z = 2, turns a third face
        // inwards.
        if (invertedCount == 3) state.Meshes[1].LODs[0].Faces[1].Center.Z = 5;
        const std::string text = Check(state).Text;
        // When the clockwise line is given, it stands alone in the text, with no per-face lines.
        EXPECT_EQ(text == "* The faces in this model appear to be in clockwise order.\r\n", invertedCount == 3) << text;
        EXPECT_EQ(text == "* No errors found :-)", invertedCount == 2) << text;
    }
}

TEST(ErrorCheck, PlaceholderTexture) {
    struct Case {
        std::vector<std::string> names;
        int lines;
    };
    // Only the exact, case-sensitive name default.bmp counts, in any of the four slots; a trailing
    // space or a capital letter does not, and a face naming it in every slot still gets one line.
    const Case cases[] = {
        {{"BLANK", "BLANK", "BLANK", "default.bmp"}, 1},
        {{"Default.bmp", "BLANK", "BLANK", "BLANK"}, 0},
        {{"default.bmp", "default.bmp", "default.bmp", "default.bmp"}, 1},
        {{"default.bmp ", "BLANK", "BLANK", "BLANK"}, 0},
    };
    for (const Case& c : cases) {
        State state = GoodModel();
        for (int k = 0; k < 4; ++k) state.Meshes[0].LODs[0].Faces[0].TextureNames[k] = c.names[static_cast<size_t>(k)];
        const std::string text = Check(state).Text;
        EXPECT_EQ(text, c.lines ? "* MESH 1, LOD 1, Face 1 uses default.bmp\r\n" : "* No errors found :-)");
    }
}

TEST(ErrorCheck, TextureSizes) {
    struct Case {
        TextureSize size;
        const char* ending;  // nullptr: no line
    };
    const char* less = " contains dimension(s) that is less than 8 pixels in size.";
    const char* greater = " contains dimension(s) that is greater than 256 pixels in size.";
    const char* power = " contains dimension(s) that is not a power of 2.";
    // Each texture gets at most one line, with less than 8 tested first, then greater than 256,
    // then power of 2: 4 x 512 and 8 x 7 report less, 257 x 8 reports greater, and zero and
    // negative sizes count as less.
    const Case cases[] = {
        {{4, 64}, less},     {{4, 512}, less},      {{512, 64}, greater}, {{48, 64}, power},
        {{256, 8}, nullptr}, {{0, 0}, less},        {{8, 7}, less},       {{257, 8}, greater},
        {{8, 12}, power},    {{128, 128}, nullptr}, {{-8, 64}, less},     {{64, 96}, power},
    };
    for (const Case& c : cases) {
        State state = GoodModel();
        // Only the thirteenth texture, index 12, gets the case's size, so its line names TEX00012.
        AddTextures(state, 13);
        std::vector<TextureSize> sizes(12, kGoodSize);
        sizes.push_back(c.size);
        const std::string text = Check(state, sizes).Text;
        EXPECT_EQ(text, c.ending ? "* TEX00012" + std::string(c.ending) + "\r\n" : "* No errors found :-)")
            << c.size.Width << " x " << c.size.Height;
    }
    // Without a way to read the sizes, every texture counts as 0 x 0.
    State state = GoodModel();
    AddTextures(state, 1);
    // With a null lookup every texture counts as 0 x 0.
    EXPECT_EQ(CheckModel(state, nullptr).Text, "* " + TextureLabel(0) + less + "\r\n");
}

TEST(ErrorCheck, SoftwareModeLineOnceAndLast) {
    State state = GoodModel();
    Face zero = GoodFace();
    zero.SoftwareVector1 = {};
    Face single = GoodFace();
    single.SoftwareVector1 = {};
    single.SoftwareVector2 = {0, 0, 0.5f};
    // Two faces with neither vector set still give one software-mode line, placed after the
    // texture count line.
    state.Meshes[0].LODs[0].Faces = {zero, single, zero};
    AddTextures(state, 101);
    EXPECT_EQ(Check(state).Text,
              "* There are too many textures in the model.\r\n"
              "* This model will not work in software mode.\r\n");
    // One nonzero software vector, here SoftwareVector2, is enough.
    state.Meshes[0].LODs[0].Faces = {single};
    state.Textures.clear();
    EXPECT_EQ(Check(state).Text, "* No errors found :-)");
}

TEST(ErrorCheck, ALongReportIsCutAtALineEnd) {
    // 2000 faces with a wrong normal, 3 bad textures, the closing lines.
    State state;
    // Each face gets a normal line, giving 2000 findings, and also lacks software vectors.
    std::vector<Face> faces(2000, GoodFace());
    for (Face& face : faces) {
        face.Normal = {0, 0, 1};
        face.SoftwareVector1 = {};
    }
    AddMesh(state, GoodMesh({faces}), "Fuselage");
    AddTextures(state, 3);
    const std::vector<TextureSize> sizes(3, TextureSize{4, 4});
    // A limit of 2^30 keeps the report whole, as the reference for the cut versions.
    const std::string whole = Check(state, sizes, 1 << 30).Text;
    const std::string closing =
        "* TEX00000 contains dimension(s) that is less than 8 pixels in size.\r\n"
        "* TEX00001 contains dimension(s) that is less than 8 pixels in size.\r\n"
        "* TEX00002 contains dimension(s) that is less than 8 pixels in size.\r\n"
        "* This model will not work in software mode.\r\n";
    ASSERT_EQ(whole.substr(whole.size() - closing.size()), closing);
    const std::string faceLine = "* Fuselage, LOD 1, Face 1 normal does not correspond to orientation of face.\r\n";
    ASSERT_EQ(whole.substr(0, faceLine.size()), faceLine);

    // Within the limit, the text may fall short of it by less than one face line plus 200
    // characters, room the note takes; the texture and software lines are always kept at the end.
    for (int32_t limit : {5000, 6000, 65535}) {
        const std::string text = Check(state, sizes, limit).Text;
        EXPECT_LE(text.size(), static_cast<size_t>(limit));
        EXPECT_GT(text.size(), static_cast<size_t>(limit) - faceLine.size() - 200);
        ASSERT_EQ(text.substr(text.size() - closing.size()), closing);
        // The face lines shown are the first ones, whole, then the note.
        const size_t note = text.find("* ", text.rfind("orientation of face.\r\n"));
        const std::string shown = text.substr(0, note);
        EXPECT_EQ(whole.substr(0, shown.size()), shown);
        const size_t lines = static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n'));
        EXPECT_EQ(text.substr(note, text.size() - note - closing.size()),
                  "* " + std::to_string(2000 - lines) + " more findings are not shown.\r\n");
    }
    // All of it fits: no note.
    EXPECT_EQ(Check(state, sizes, static_cast<int32_t>(whole.size())).Text, whole);
    // Only the closing lines fit: every face line is left out.
    EXPECT_EQ(Check(state, sizes, static_cast<int32_t>(closing.size() + 45)).Text,
              "* 2000 more findings are not shown.\r\n" + closing);
}

TEST(FaceCount, TrianglesQuadsAndTotal) {
    State empty;
    // The counts are joined by '\n', with no trailing newline.
    EXPECT_EQ(FaceCountText(empty), "Tris: 0\nQuads: 0\nTotal: 0");

    const Face triangle = MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    const Face zQuad = MakeFace({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    // The fourth corner differs from the first by a single float step, and that is enough for the
    // face to count as a quad.
    const Face stepQuad = MakeFace({{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, std::nextafter(1.0f, 2.0f)}});
    State state;
    AddMesh(state, MakeMesh({{triangle, zQuad}, {stepQuad, triangle}}));
    // A hidden mesh's faces are still counted, in both of its LODs.
    state.Meshes[0].Visible = 0;
    EXPECT_EQ(FaceCountText(state), "Tris: 2\nQuads: 2\nTotal: 4");

    State many;
    AddMesh(many, MakeMesh({{zQuad}}));
    // 32770 triangles, above 32767, are counted in full.
    many.Meshes[0].LODs[0].Faces.assign(32770, triangle);
    EXPECT_EQ(FaceCountText(many), "Tris: 32770\nQuads: 0\nTotal: 32770");
}

}  // namespace
}  // namespace mirvak
