// The fingerprints the view keeps its meshes' lists under: each field a
// list draws from changes the fingerprint of that list's kind, the fields no
// list reads change none; the texture names a mesh's faces draw with.
#include <gtest/gtest.h>

#include <functional>

#include "model_builders.h"
#include "view/scene_fingerprint.h"

namespace mirvak {
namespace {

using test::MakeFace;

// Both faces draw slot 0 with a.bmp and have every normal at (0, 0, 1), so each case below moves
// one field off a known value: a face Normal.Y of 1 or a corner Normal.Z of 0.5 is a real change.
std::vector<Face> TwoFaces() {
    Face quad = MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    Face triangle = MakeFace({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}});
    for (Face* face : {&quad, &triangle}) {
        face->TextureNames[0] = "a.bmp";
        face->Normal = {0, 0, 1};
        for (FaceVertex& corner : face->Vertices) corner.Normal = {0, 0, 1};
    }
    return {quad, triangle};
}

TEST(SceneFingerprint, EachDrawnFieldChangesItsKindAndNoOther) {
    // Bit flags, one for each fingerprint FingerprintFaces returns, so a case can expect several
    // at once; kAll, 63, is every one, since adding a face changes all six lists.
    enum Kind { kNone = 0, kShape = 1, kTexturing = 2, kNormals = 4, kNames = 8, kCentres = 16, kCorners = 32 };
    const int kAll = kShape | kTexturing | kNormals | kNames | kCentres | kCorners;
    struct Case {
        const char* field;
        int slot;
        std::function<void(std::vector<Face>&)> change;
        int changes;
    };
    const Case cases[] = {
        {"corner position", 0, [](auto& f) { f[1].Vertices[2].Position.X = 4; }, kShape},
        {"corner U", 0, [](auto& f) { f[0].Vertices[3].U = 0.5f; }, kTexturing},
        {"corner V", 0, [](auto& f) { f[0].Vertices[1].V = 0.5f; }, kTexturing},
        {"face normal", 0, [](auto& f) { f[0].Normal.Y = 1; }, kNormals},
        {"slot 0 name", 0, [](auto& f) { f[1].TextureNames[0] = "b.bmp"; }, kTexturing},
        {"slot 2 name, slots not all filled", 2, [](auto& f) { f[0].TextureNames[2] = "b.bmp"; }, kNone},
        {"slot 2 name drawn with slot 2", 2,
         [](auto& f) {
             // With all four slots named, slot 2 draws this face with c.bmp, so its texturing
             // fingerprint moves; naming slot 2 alone, in the case above, moved nothing.
             f[0].TextureNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
         },
         kTexturing},
        {"-0 for 0", 0, [](auto& f) { f[0].Vertices[0].Position.X = -0.0f; }, kShape},
        {"face selection name", 0, [](auto& f) { f[0].PickName = 2001; }, kNames},
        {"face selected", 0, [](auto& f) { f[1].Selected = -1; }, kNames},
        {"corner selection name", 0, [](auto& f) { f[0].Vertices[3].PickName = 20004; }, kCorners},
        {"corner selected", 0, [](auto& f) { f[1].Vertices[0].Selected = -1; }, kCorners},
        {"corner normal", 0, [](auto& f) { f[0].Vertices[2].Normal.Z = 0.5f; }, kCorners},
        {"face centre", 0, [](auto& f) { f[1].Center.Y = 0.5f; }, kCentres},
        {"software vector 1", 0, [](auto& f) { f[0].SoftwareVector1.Z = 1; }, kCentres},
        {"software vector 2", 0, [](auto& f) { f[1].SoftwareVector2.X = 1; }, kCentres},
        {"bounds", 0, [](auto& f) { f[0].BoundsMin.X = -1, f[1].BoundsMax.Z = 9; }, kNone},
        {"a face more", 0, [](auto& f) { f.push_back(f[0]); }, kAll},
        {"the faces swapped", 0, [](auto& f) { std::swap(f[0], f[1]); }, kShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        std::vector<Face> faces = TwoFaces();
        const FaceFingerprints before = FingerprintFaces(faces, c.slot);
        // Fingerprinting the same faces twice must agree, or every comparison below would report a
        // change.
        EXPECT_EQ(FingerprintFaces(faces, c.slot), before);
        c.change(faces);
        const FaceFingerprints after = FingerprintFaces(faces, c.slot);
        // Each fingerprint must differ exactly when its kind's bit is set in the case: a change
        // outside the expected kinds fails as surely as a missed one.
        EXPECT_EQ(after.Shape != before.Shape, (c.changes & kShape) != 0);
        EXPECT_EQ(after.Texturing != before.Texturing, (c.changes & kTexturing) != 0);
        EXPECT_EQ(after.Normals != before.Normals, (c.changes & kNormals) != 0);
        EXPECT_EQ(after.Names != before.Names, (c.changes & kNames) != 0);
        EXPECT_EQ(after.Centres != before.Centres, (c.changes & kCentres) != 0);
        EXPECT_EQ(after.Corners != before.Corners, (c.changes & kCorners) != 0);
    }
}

// Texts are taken with their lengths: the same bytes split differently
// give different fingerprints.
TEST(SceneFingerprint, TextsKeepTheirBounds) {
    auto of = [](std::string_view a, std::string_view b) {
        Fingerprinter f;
        f.Add(a);
        f.Add(b);
        return f.Value();
    };
    // Both pairs join to abc, so only the lengths taken with each text tell them apart; the second
    // line does the same with eight bytes and an empty text.
    EXPECT_NE(of("ab", "c"), of("a", "bc"));
    EXPECT_NE(of("abcdefgh", ""), of("abcdefg", "h"));
    EXPECT_EQ(of("abcdefghij", "k"), of("abcdefghij", "k"));
}

TEST(SceneFingerprint, TextureNamesByTheirLastFace) {
    std::vector<Face> faces;
    for (const char* name : {"a.bmp", "b.bmp", "b.bmp", "a.bmp", "c.bmp", "c.bmp"}) {
        faces.push_back(MakeFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
        faces.back().TextureNames[0] = name;
    }
    faces[1].TextureNames = {"b.bmp", "x.bmp", "y.bmp", "z.bmp"};
    TextureUse use = TextureUseOf(faces, 0);
    // Ordered by each name's last face, latest first: c.bmp is last at face 5, a.bmp at face 3,
    // b.bmp at face 2; a repeated name counts once.
    EXPECT_EQ(use.ByLastUse, (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp"}));
    // First is the name the first face draws with, not the latest used.
    EXPECT_EQ(use.First, "a.bmp");
    // Slot 3 draws the second face with its slot-3 name.
    use = TextureUseOf(faces, 3);
    // z.bmp, last drawn at face 1, comes after b.bmp, last drawn at face 2; the faces with no
    // slot-3 name still add their slot-0 names.
    EXPECT_EQ(use.ByLastUse, (std::vector<std::string>{"c.bmp", "a.bmp", "b.bmp", "z.bmp"}));
    // An empty list of faces gives no first name.
    EXPECT_FALSE(TextureUseOf({}, 0).First.has_value());
}

}  // namespace
}  // namespace mirvak
