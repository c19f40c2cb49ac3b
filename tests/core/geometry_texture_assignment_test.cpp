// Giving a bitmap to the selected faces in a flight-group slot: which slots
// change, which texture records go (last use) and stay (shared uses, the
// same name again), the record appended for a new bitmap, the bitmap read
// and checked before anything changes, and "FG off".
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "geometry/texture_assignment.h"
#include "geometry_fixture.h"
#include "model/bitmap_file.h"
#include "model_generator.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

using namespace geometry_test;
using Names = std::vector<std::string>;

// Mesh 0, selected at the high LOD: face 0 (selected) slots B, -, -, -;
// face 1 (selected) B, Y, -, -; face 2 (not selected) A. Its low LOD holds
// one face with C. Mesh 1, not selected: one face with C.
// Textures: A, B, C, Y ("-" is "BLANK").
State SlotModel() {
    State state;
    Face f0 = Quad(0, 0, 0, "B.bmp");
    f0.Selected = kTrue;
    Face f1 = Quad(1, 0, 0, "B.bmp");
    f1.Selected = kTrue;
    f1.TextureNames[1] = "Y.bmp";
    // The kTrue given with the first level is the LOD selection flag that the table test reads
    // back from Meshes[0].LODs[0].Selected and that its "no selected face" case clears; mesh 0's
    // second level is its low LOD.
    AddMesh(state, "one", MeshOf({Level({f0, f1, Quad(2, 0, 0, "A.bmp")}, kTrue), Level({Quad(0, 0, 0, "C.bmp")})}));
    AddMesh(state, "two", MeshOf({Level({Quad(5, 0, 0, "C.bmp")})}));
    // The records sit in the order A, B, C, Y, at indices 0 to 3. RemovedTextures reports these
    // positions, which is why B's release shows as {1} and Y's as {3}.
    AddTextures(state, {"A.bmp", "B.bmp", "C.bmp", "Y.bmp"});
    return state;
}

// Only faces 0 and 1 of mesh 0's first LOD are read, in that order, because those are the two
// selected faces; face 2 is checked on its own.
Names SlotOfSelected(const State& state, int slot) {
    return {FaceOf(state, 0, 0, 0).TextureNames[static_cast<size_t>(slot)],
            FaceOf(state, 0, 0, 1).TextureNames[static_cast<size_t>(slot)]};
}

// A 1 x 1 bitmap holding one pixel of 0. Each call makes a new object, so the appended-record test
// keeps the pointer it passes and compares against that exact one.
std::shared_ptr<const Bitmap> Picture() {
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->Width = 1;
    bitmap->Height = 1;
    bitmap->Pixels = {0};
    return bitmap;
}

TEST(TextureAssignment, ReleasesTheLastUseOnlyAndAppendsANewBitmapOnce) {
    // removed holds indices into the texture list as it was before the call. textures is the whole
    // list of file names afterwards, with any new record expected at its end.
    struct Case {
        const char* what;
        std::function<void(State&)> prepare;
        int slot;
        std::string name;
        Names textures;
        std::vector<int32_t> removed;
        bool appended;
    };
    // Leaves the model exactly as SlotModel builds it.
    const auto none = [](State&) {};
    const Case cases[] = {
        {"last use of B: B goes, D comes", none, 0, "D.bmp", {"A.bmp", "C.bmp", "Y.bmp", "D.bmp"}, {1}, true},
        {"a bitmap that has a record already", none, 0, "A.bmp", {"A.bmp", "C.bmp", "Y.bmp"}, {1}, false},
        {"slot 1: Y's last use", none, 1, "D.bmp", {"A.bmp", "B.bmp", "C.bmp", "D.bmp"}, {3}, true},
        {"slot 2: only BLANK released", none, 2, "D.bmp", {"A.bmp", "B.bmp", "C.bmp", "Y.bmp", "D.bmp"}, {}, true},
        {"slot 3: only BLANK released", none, 3, "D.bmp", {"A.bmp", "B.bmp", "C.bmp", "Y.bmp", "D.bmp"}, {}, true},
        {"names differing in case are two bitmaps", none, 0, "b.bmp", {"A.bmp", "C.bmp", "Y.bmp", "b.bmp"}, {1}, true},
        {"B also in another slot of a selected face",
         [](State& s) { FaceOf(s, 0, 0, 0).TextureNames[3] = "B.bmp"; },
         0,
         "D.bmp",
         {"A.bmp", "B.bmp", "C.bmp", "Y.bmp", "D.bmp"},
         {},
         true},
        {"B also at the other LOD",
         [](State& s) { FaceOf(s, 0, 1, 0).TextureNames[0] = "B.bmp"; },
         0,
         "D.bmp",
         {"A.bmp", "B.bmp", "C.bmp", "Y.bmp", "D.bmp"},
         {},
         true},
        {"B also in an unselected mesh",
         [](State& s) { FaceOf(s, 1, 0, 0).TextureNames[2] = "B.bmp"; },
         0,
         "D.bmp",
         {"A.bmp", "B.bmp", "C.bmp", "Y.bmp", "D.bmp"},
         {},
         true},
        {"a slot naming no record",
         [](State& s) { FaceOf(s, 0, 0, 0).TextureNames[2] = "gone.bmp"; },
         2,
         "A.bmp",
         {"A.bmp", "B.bmp", "C.bmp", "Y.bmp"},
         {},
         false},
        {"no selected face",
         [](State& s) { s.Meshes[0].LODs[0].Selected = kFalse; },
         0,
         "D.bmp",
         {"A.bmp", "B.bmp", "C.bmp", "Y.bmp"},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State state = SlotModel();
        c.prepare(state);
        // Read after prepare, because one case clears the selection. With nothing selected, the
        // slot is expected to keep its old names instead of taking the new name twice.
        const bool selected = state.Meshes[0].LODs[0].Selected == kTrue;
        const Names before = SlotOfSelected(state, c.slot);
        // A full copy taken before both calls, so every later comparison shows only what
        // AssignTexture changed.
        const State untouched = state;

        // ReachOfAssignment runs first, on the unchanged state. Its prediction is then held
        // against what AssignTexture actually did.
        const AssignmentReach reach = ReachOfAssignment(state, 0, c.slot, c.name);
        const TextureAssignment done = AssignTexture(state, 0, c.slot, c.name, Picture());

        // What was read before it told what it changed.
        EXPECT_EQ(reach.Appends, done.Appended);
        // reach.Meshes must be {0} exactly when mesh 0 came out different. For "a slot naming no
        // record", both selected faces take A in slot 2, so mesh 0 changes and {0} is expected
        // even though no record goes or comes.
        EXPECT_EQ(reach.Meshes,
                  (state.Meshes[0] == untouched.Meshes[0] ? std::vector<int32_t>{} : std::vector<int32_t>{0}));
        // Traced for the first case: B is named only in slot 0 of the two selected faces, so
        // giving them D frees record 1. That leaves A, C, Y, and D is added behind them.
        EXPECT_EQ(TextureNames(state), c.textures);
        EXPECT_EQ(done.RemovedTextures, c.removed);
        EXPECT_EQ(done.Appended, c.appended);
        EXPECT_EQ(SlotOfSelected(state, c.slot), (selected ? Names{c.name, c.name} : before));
        // Nothing else of any face changes.
        for (int slot = 0; slot < kFlightGroupSlotCount; ++slot) {
            if (slot == c.slot) continue;
            EXPECT_EQ(SlotOfSelected(state, slot), SlotOfSelected(untouched, slot));
        }
        // Mesh 1, mesh 0's low LOD and the unselected face 2 lie outside the selection and must
        // compare equal to the copy.
        EXPECT_EQ(state.Meshes[1], untouched.Meshes[1]);
        EXPECT_EQ(state.Meshes[0].LODs[1], untouched.Meshes[0].LODs[1]);
        EXPECT_EQ(FaceOf(state, 0, 0, 2), FaceOf(untouched, 0, 0, 2));
    }
}

TEST(TextureAssignment, TheNameASlotHoldsAlreadyKeepsItsRecordAndEntries) {
    State state = SlotModel();
    // Entries and a keyed view texture are set on B's record, so a record that was rebuilt or
    // replaced, rather than kept, would show in the comparison.
    state.Textures[1].TransparencyEntries = {TintEntry{10, 2, 1, 2, 3}};
    state.Textures[1].IlluminationEntries = {TintEntry{8, 0, 4, 5, 6}};
    state.Textures[1].KeyedViewTexture = 7;
    // B's only use is slot 0 of the one selected face.
    FaceOf(state, 0, 0, 1).Selected = kFalse;
    FaceOf(state, 0, 0, 1).TextureNames[0] = "A.bmp";
    const std::vector<Texture> before = state.Textures;

    // Face 0 already holds B in slot 0, so no mesh would change and nothing would be appended.
    const AssignmentReach reach = ReachOfAssignment(state, 0, 0, "B.bmp");
    EXPECT_TRUE(reach.Meshes.empty());
    EXPECT_FALSE(reach.Appends);
    const TextureAssignment done = AssignTexture(state, 0, 0, "B.bmp", Picture());
    // The record list, entries included, must be unchanged, because the name being removed and the
    // name being given are the same record.
    EXPECT_EQ(state.Textures, before);
    EXPECT_FALSE(done.Appended);
    EXPECT_TRUE(done.RemovedTextures.empty());

    // One face already holds the name, the other gives up Y in slot 1.
    FaceOf(state, 0, 0, 1).Selected = kTrue;
    FaceOf(state, 0, 0, 0).TextureNames[1] = "B.bmp";
    AssignTexture(state, 0, 1, "B.bmp", Picture());
    EXPECT_EQ(TextureNames(state), (Names{"A.bmp", "B.bmp", "C.bmp"}));
    // B's record stays at index 1 and keeps the entries set above.
    EXPECT_EQ(state.Textures[1].TransparencyEntries, before[1].TransparencyEntries);
}

TEST(TextureAssignment, TheAppendedRecordHasThePictureAndNothingElse) {
    State state = SlotModel();
    const auto picture = Picture();
    // D has no record in SlotModel, so it is appended and becomes the last entry.
    AssignTexture(state, 0, 0, "D.bmp", picture);
    const Texture& added = state.Textures.back();
    EXPECT_EQ(added.FileName, "D.bmp");
    // Pointer equality: the record holds the very bitmap that was passed in.
    EXPECT_EQ(added.Picture, picture);
    EXPECT_TRUE(added.TransparencyEntries.empty());
    EXPECT_TRUE(added.IlluminationEntries.empty());
    EXPECT_EQ(added.KeyedViewTexture, 0u);
    EXPECT_EQ(added.PlainViewTexture, 0u);
}

TEST(TextureAssignment, TheLowLODTakesTheNameOnlyInMeshesSelectedThere) {
    State state = SlotModel();
    // Both the low LOD and its only face are marked selected. The second argument of AssignTexture
    // then picks LOD 1.
    state.Meshes[0].LODs[1].Selected = kTrue;
    FaceOf(state, 0, 1, 0).Selected = kTrue;
    AssignTexture(state, 1, 0, "A.bmp", Picture());
    EXPECT_EQ(FaceOf(state, 0, 1, 0).TextureNames[0], "A.bmp");
    // The high LOD's selected faces keep B in slot 0, so only the chosen LOD is written.
    EXPECT_EQ(SlotOfSelected(state, 0), (Names{"B.bmp", "B.bmp"}));
    // C is still named by mesh 1.
    EXPECT_EQ(TextureNames(state), (Names{"A.bmp", "B.bmp", "C.bmp", "Y.bmp"}));
}

TEST(TextureAssignment, FlightGroupsOffBlanksSlotsOneToThreeAndReleasesNothing) {
    State state = SlotModel();
    // All three faces of mesh 0's first LOD, face 2 included, first get four non-blank names.
    for (int f = 0; f < 3; ++f) FaceOf(state, 0, 0, f).TextureNames = {"A.bmp", "Y.bmp", "B.bmp", "C.bmp"};
    const State before = state;
    // Only faces 0 and 1 are selected, so only they are expected to lose slots 1 to 3; slot 0
    // stays as it was.
    ClearFlightGroupVariants(state, 0);
    for (int f = 0; f < 2; ++f)
        EXPECT_EQ(FaceOf(state, 0, 0, f).TextureNames,
                  (std::array<std::string, 4>{"A.bmp", kBlankTexture, kBlankTexture, kBlankTexture}));
    // Face 2, which is not selected, keeps all four names.
    EXPECT_EQ(FaceOf(state, 0, 0, 2), FaceOf(before, 0, 0, 2));
    EXPECT_EQ(state.Textures, before.Textures);  // Y's last uses went, its record stays
}

// The bitmap files a double click may meet.
class ChosenBitmapFiles : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, which TearDown removes whole.
    void SetUp() override { folder = MakeTempFolder("mirvak_chosen_bitmap_"); }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        // An empty string from WriteFileAtomically means the write worked; otherwise ASSERT stops
        // the test.
        ASSERT_EQ(WriteFileAtomically(folder, name, bytes), "");
    }
    // A 2 x 2 bitmap with pixel values 1 to 4 and an empty third argument to the encoder. Every
    // bad file below starts from these bytes.
    static std::vector<uint8_t> Good() { return EncodeTextureBitmap(2, 2, {}, {1, 2, 3, 4}); }
    std::string folder;
    // One cache serves every read within a test.
    BitmapCache bitmaps;
};

TEST_F(ChosenBitmapFiles, AreReadFirstAndRefusedWithTheReason) {
    Write("good.bmp", Good());
    std::vector<uint8_t> deep = Good();
    deep[28] = 24;  // bits per pixel
    Write("deep.bmp", deep);
    std::vector<uint8_t> cut = Good();
    // Dropping the last two bytes leaves the pixel data shorter than the header's dimensions call
    // for.
    cut.resize(cut.size() - 2);
    Write("cut.bmp", cut);
    Write("a\\b.bmp", Good());  // a legal name here, but not one a project can hold
    std::vector<uint8_t> wide = Good();
    // The width field is little-endian. The two bytes above it stay zero from the original width
    // of 2, so the field reads 0x00009C40.
    wide[18] = 0x40;  // 40000 (0x9C40) pixels wide
    wide[19] = 0x9C;
    Write("wide.bmp", wide);

    struct Case {
        std::string name;
        std::string refusal;  // empty: read
    };
    const Case cases[] = {
        {"good.bmp", ""},
        {"missing.bmp", "The bitmap \"missing.bmp\" cannot be given to faces: Cannot open \"" + folder +
                            "/missing.bmp\": No such file or directory. Nothing was changed."},
        {"deep.bmp",
         "The bitmap \"deep.bmp\" cannot be given to faces: not an 8-bit (256-colour) bitmap: 24 bits per pixel. "
         "Nothing was changed."},
        {"cut.bmp",
         "The bitmap \"cut.bmp\" cannot be given to faces: the file is too short for its pixels. Nothing was "
         "changed."},
        {"wide.bmp",
         "The bitmap \"wide.bmp\" cannot be given to faces: its header declares 40000 x 2 pixels, more than the "
         "32768 x 32768 a texture bitmap can hold. Nothing was changed."},
        {"a\\b.bmp",
         "\"a\\b.bmp\" cannot be given to faces: a texture must be named by a plain file name in the project "
         "folder. Nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChosenBitmap read = ReadChosenBitmap(bitmaps, folder, c.name);
        EXPECT_EQ(read.Refusal, c.refusal);
        // A picture comes back exactly when there is no refusal, so a refused file never yields a
        // bitmap.
        EXPECT_EQ(read.Picture != nullptr, c.refusal.empty());
    }
    // A folder given with a trailing separator still finds the file, and the pixels read back
    // match the four given to the encoder.
    const ChosenBitmap good = ReadChosenBitmap(bitmaps, folder + "/", "good.bmp");
    ASSERT_TRUE(good.Picture);
    EXPECT_EQ(good.Picture->Pixels, (std::vector<uint8_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace mirvak
