/*
 * Tests for the turn, move and scale edits at the mesh, face and vertex levels, for which meshes
 * count as selected, and for the two refusals. The fixtures OneCorner, MeshPair and FacePair build
 * a State, and each test compares the edited copy with one taken before the edit. A move reads a
 * reference from the current item (the centre of a mesh's or face's LOD, or a corner's position)
 * and shifts the whole selection by the typed value less that reference. A refused edit
 * (NoCurrentItem or BeyondSingle) leaves every mesh as it was.
 */
#include <gtest/gtest.h>

#include <cfloat>

#include "geometry/transform.h"
#include "geometry_fixture.h"
#include "model/bounds.h"
#include "model/rounding.h"

namespace mirvak {
namespace {

using namespace geometry_test;

// One mesh whose single face (a triangle) has corners 0 and 3 at p and
// corner 1 one unit further in X, selected at the high LOD with its face
// and corners.
State OneCorner(const Vector3& p) {
    State state;
    // Quad only gives the face its shape here; the loop below overwrites every corner position
    // with p.
    Face face = Quad(p.X, p.Y, p.Z);
    for (FaceVertex& corner : face.Vertices) {
        corner.Position = p;
        corner.Selected = kTrue;
    }
    // Only corner 1 moves off p, so the turn test can check both corner 0 and corner 3 against one
    // expected point.
    face.Vertices[1].Position.X += 1;
    face.Selected = kTrue;
    AddMesh(state, "A", MeshOf({Level({face}, kTrue)}));
    // Without this bounds pass the state would carry no centres, and the move and scale tests read
    // those centres as their references.
    UpdateModelBounds(state);
    return state;
}

// The turn tests of the rotation boxes: degrees become radians through the
// quotient 3.141592 / 180, so whole turns fall a little short; the results
// are read after the rounding pass the edit ends with.
TEST(GeometryTurn, RotationBoxesTurnAboutTheOriginWithTheProgramsPi) {
    struct Case {
        EditLevel level;
        Axis axis;
        double degrees;
        Vector3 from;
        Vector3 to;
    };
    // Z turns the other way from X and Y: (1, 0, 0) about X keeps X, (1, 0, 0) about Y ends at (0,
    // 0, -1), and about Z it ends at (0, -1, 0). For 360 degrees the angle is 6.283184 rad, about
    // 1.3e-6 short of a full turn, so Z becomes 1000 * sin = -0.0013.
    const Case cases[] = {
        {EditLevel::Mesh, Axis::X, 360, {0, 1000, 0}, {0, 1000, -0.0013f}},
        {EditLevel::Mesh, Axis::X, 45, {0, 10, 0}, {0, 7.0711f, 7.0711f}},
        {EditLevel::Mesh, Axis::X, 90, {1, 2, 3}, {1, -3, 2}},
        {EditLevel::Mesh, Axis::Y, 90, {1, 0, 0}, {0, 0, -1}},
        {EditLevel::Mesh, Axis::Z, 90, {1, 0, 0}, {0, -1, 0}},
        {EditLevel::Face, Axis::X, 180, {0, 100, 0}, {0, -100, 0.0001f}},
        {EditLevel::Face, Axis::X, 30, {0, 10, 0}, {0, 8.6603f, 5}},
        {EditLevel::Face, Axis::Y, 90, {0, 0, 1}, {1, 0, 0}},
        {EditLevel::Face, Axis::Z, 90, {1, 0, 0}, {0, -1, 0}},
        {EditLevel::Face, Axis::X, -90, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        State state = OneCorner(c.from);
        // The fields are level, LOD, mesh, face and corner; a turn uses no corner, so the corner
        // is -1.
        const EditTarget target{c.level, 0, 0, 0, -1};
        ASSERT_EQ(TurnSelection(state, target, c.axis, c.degrees), EditResult::Applied);
        // The turned floats are compared exactly, so they must pass through the model's rounding
        // first, which is what brings 10 * cos 45 degrees to 7.0711.
        RoundModel(state.Meshes);
        const Face& face = FaceOf(state, 0, 0, 0);
        EXPECT_EQ(face.Vertices[0].Position, c.to) << c.degrees << " degrees";
        EXPECT_EQ(face.Vertices[3].Position, c.to) << "every corner slot turns";
    }
}

TEST(GeometryTurn, NormalsTurnLikePositionsAndTheMeshTakesItsHardpointsAtTheHighLevelOnly) {
    State state = OneCorner({1, 0, 0});
    Mesh& mesh = state.Meshes[0];
    mesh.LODs[0].Faces[0].Normal = {0.6f, 0, 0.8f};
    mesh.LODs[0].Faces[0].Vertices[2].Normal = {0.6f, 0, 0.8f};
    mesh.LODs.push_back(Level({Quad(5)}, kTrue));
    mesh.Hardpoints.push_back({7, {0, 10, 0}});
    EngineGlow glow;
    glow.Position = {0, 0, 10};
    glow.Direction1 = {0, 1, 0};
    glow.Width = 3;
    mesh.EngineGlows.push_back(glow);
    mesh.HitzoneMax = {1, 2, 3};
    mesh.Pivot = {0, 4, 0};
    const Mesh before = mesh;

    // Turning by 90 about X takes (y, z) to (-z, y): the normal (0.6, 0, 0.8) becomes (0.6, -0.8,
    // 0), the hardpoint (0, 10, 0) becomes (0, 0, 10), and the glow at (0, 0, 10) becomes (0, -10,
    // 0).
    ASSERT_EQ(TurnSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, 90), EditResult::Applied);
    RoundModel(state.Meshes);
    const Mesh& after = state.Meshes[0];
    EXPECT_EQ(after.LODs[0].Faces[0].Normal, (Vector3{0.6f, -0.8f, 0}));
    EXPECT_EQ(after.LODs[0].Faces[0].Vertices[2].Normal, (Vector3{0.6f, -0.8f, 0}));
    EXPECT_EQ(after.Hardpoints[0].Position, (Vector3{0, 0, 10}));
    EXPECT_EQ(after.EngineGlows[0].Position, (Vector3{0, -10, 0}));
    // Only positions turn: the glow's direction, the hitzone, the pivot and the low LOD keep their
    // values.
    EXPECT_EQ(after.EngineGlows[0].Direction1, before.EngineGlows[0].Direction1);
    EXPECT_EQ(after.HitzoneMax, before.HitzoneMax);
    EXPECT_EQ(after.Pivot, before.Pivot);
    EXPECT_EQ(after.LODs[1], before.LODs[1]);

    // At the low level only the low LOD turns.
    const Mesh high = after;
    // LOD 1 turns about Z, so its corner 0 ends at (0, -5, 0), while the high LOD, the hardpoints
    // and the glows stay as the first turn left them.
    ASSERT_EQ(TurnSelection(state, {EditLevel::Mesh, 1, 0}, Axis::Z, 90), EditResult::Applied);
    RoundModel(state.Meshes);
    EXPECT_EQ(state.Meshes[0].LODs[1].Faces[0].Vertices[0].Position, (Vector3{0, -5, 0}));
    EXPECT_EQ(state.Meshes[0].LODs[0], high.LODs[0]);
    EXPECT_EQ(state.Meshes[0].Hardpoints, high.Hardpoints);
    EXPECT_EQ(state.Meshes[0].EngineGlows, high.EngineGlows);
}

// Two meshes: 0 selected at both LODs with hardpoints, a glow and a
// hitzone; 1 not selected. The high LOD of mesh 0 has its centre at
// (10.5, 0.5, 0) after the bounds pass.
State MeshPair() {
    State state;
    // Both LODs of this mesh are marked selected, so the edit level's LOD alone decides which
    // corners move.
    Mesh moving = MeshOf({Level({Quad(10), Triangle(10)}, kTrue), Level({Quad(20)}, kTrue)});
    moving.Hardpoints.push_back({1, {1, 2, 3}});
    EngineGlow glow;
    glow.Position = {4, 5, 6};
    glow.Width = 4;
    glow.Height = 6;
    glow.Length = 3;
    moving.EngineGlows.push_back(glow);
    moving.HitzoneMin = {0, 0, 0};
    moving.HitzoneMax = {40, 2, 2};
    moving.HitzoneSpan = {40, 2, 2};
    moving.HitzoneCenter = {20, 1, 1};
    moving.TargetPoint = {1, 1, 1};
    moving.Pivot = {2, 2, 2};
    AddMesh(state, "moving", moving);
    // The mesh's only LOD is not marked selected; it serves as the unselected current mesh and
    // must never move.
    AddMesh(state, "still", MeshOf({Level({Quad(-30)})}));
    UpdateModelBounds(state);
    return state;
}

TEST(GeometryMove, MeshPositionCarriesTheMeshsPointsAtTheHighLevelOnly) {
    State state = MeshPair();
    const State before = state;
    // Typed 15.5 against a centre X of 10.5: every value moves by 5.
    ASSERT_EQ(MoveSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, 15.5), EditResult::Applied);
    const Mesh& mesh = state.Meshes[0];
    // Corner 1 of the quad starts at X 11 and takes the offset of 5.
    EXPECT_EQ(mesh.LODs[0].Faces[0].Vertices[1].Position, (Vector3{16, 0, 0}));
    // The triangle stays a triangle after the move, so its repeated corner moves together with
    // corner 0.
    EXPECT_TRUE(mesh.LODs[0].Faces[1].IsTriangle());
    EXPECT_EQ(mesh.Hardpoints[0].Position, (Vector3{6, 2, 3}));
    EXPECT_EQ(mesh.EngineGlows[0].Position, (Vector3{9, 5, 6}));
    EXPECT_EQ(mesh.HitzoneMin, (Vector3{5, 0, 0}));
    EXPECT_EQ(mesh.HitzoneMax, (Vector3{45, 2, 2}));
    EXPECT_EQ(mesh.HitzoneSpan, (Vector3{40, 2, 2}));
    EXPECT_EQ(mesh.HitzoneCenter, (Vector3{25, 1, 1}));
    EXPECT_EQ(mesh.TargetPoint, (Vector3{6, 1, 1}));
    // At the high LOD a move shifts the target point and the pivot as well as the points; a scale,
    // further down, leaves both of them alone.
    EXPECT_EQ(mesh.Pivot, (Vector3{7, 2, 2}));
    EXPECT_EQ(mesh.LODs[1].Faces, before.Meshes[0].LODs[1].Faces);
    EXPECT_EQ(state.Meshes[1], before.Meshes[1]);

    // At the low level only the low LOD's corners move (its centre X is 20.5).
    State low = MeshPair();
    // The reference here is the low LOD's centre X of 20.5, so the offset is 1, and corner 0 goes
    // from 20 to 21.
    ASSERT_EQ(MoveSelection(low, {EditLevel::Mesh, 1, 0}, Axis::X, 21.5), EditResult::Applied);
    EXPECT_EQ(low.Meshes[0].LODs[1].Faces[0].Vertices[0].Position, (Vector3{21, 0, 0}));
    Mesh expected = before.Meshes[0];
    expected.LODs[1] = low.Meshes[0].LODs[1];
    // At the low LOD nothing but the low LOD's faces changes: the hardpoints, glows and hitzone
    // keep their values.
    EXPECT_EQ(low.Meshes[0], expected);
}

TEST(GeometryMove, AnUnselectedCurrentMeshGivesTheReferenceAndStays) {
    State state = MeshPair();
    const Mesh still = state.Meshes[1];
    // Current mesh 1 (centre X -29.5), typed -28.5: the selected mesh moves 1.
    ASSERT_EQ(MoveSelection(state, {EditLevel::Mesh, 0, 1}, Axis::X, -28.5), EditResult::Applied);
    // Corner 0 of mesh 0 starts at X 10; the offset is -28.5 - (-29.5) = 1.
    EXPECT_EQ(state.Meshes[0].LODs[0].Faces[0].Vertices[0].Position.X, 11);
    EXPECT_EQ(state.Meshes[1], still);
}

TEST(GeometryScale, MeshScaleWorksAboutTheModelCentreWithHitzoneAndGlowSizes) {
    State state = MeshPair();
    // This overrides the centre the bounds pass set, so the scale works about X 10.
    state.ModelCenter = {10, 0, 0};
    const State before = state;
    ASSERT_EQ(ScaleSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, 50), EditResult::Applied);
    const Mesh& mesh = state.Meshes[0];
    // Each value becomes centre + (value - centre) * percent / 100: corner X 11 gives 10 + 1 * 0.5
    // = 10.5, the hardpoint's X 1 gives 5.5, and the glow's X 4 gives 7.
    EXPECT_EQ(mesh.LODs[0].Faces[0].Vertices[1].Position, (Vector3{10.5f, 0, 0}));
    EXPECT_EQ(mesh.Hardpoints[0].Position, (Vector3{5.5f, 2, 3}));
    EXPECT_EQ(mesh.EngineGlows[0].Position.X, 7);
    // The X box halves the glow's width from 4 to 2 and leaves its height and length alone.
    EXPECT_EQ(mesh.EngineGlows[0].Width, 2);
    EXPECT_EQ(mesh.EngineGlows[0].Height, 6);
    EXPECT_EQ(mesh.EngineGlows[0].Length, 3);
    EXPECT_EQ(mesh.HitzoneMin.X, 5);
    EXPECT_EQ(mesh.HitzoneMax.X, 25);
    EXPECT_EQ(mesh.HitzoneSpan.X, 20);
    EXPECT_EQ(mesh.HitzoneCenter.X, 15);  // kept at minimum + span / 2
    // A scale leaves the target point, the pivot and the low LOD untouched.
    EXPECT_EQ(mesh.TargetPoint, before.Meshes[0].TargetPoint);
    EXPECT_EQ(mesh.Pivot, before.Meshes[0].Pivot);
    EXPECT_EQ(mesh.LODs[1], before.Meshes[0].LODs[1]);

    // The Y box scales the glow's height; the Z box no glow size.
    ASSERT_EQ(ScaleSelection(state, {EditLevel::Mesh, 0, 0}, Axis::Y, 200), EditResult::Applied);
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].Height, 12);
    ASSERT_EQ(ScaleSelection(state, {EditLevel::Mesh, 0, 0}, Axis::Z, 200), EditResult::Applied);
    // At 200 percent the length would have doubled to 6 if the Z box reached it; it stays at 3.
    EXPECT_EQ(state.Meshes[0].EngineGlows[0].Length, 3);

    // At the low level: only the low LOD's corners.
    State low = MeshPair();
    low.ModelCenter = {20, 0, 0};
    ASSERT_EQ(ScaleSelection(low, {EditLevel::Mesh, 1, 0}, Axis::X, 300), EditResult::Applied);
    // Corner 1 at X 21 about the centre X 20 at 300 percent gives 20 + 1 * 3 = 23.
    EXPECT_EQ(low.Meshes[0].LODs[1].Faces[0].Vertices[1].Position.X, 23);
    Mesh expected = before.Meshes[0];
    expected.LODs[1] = low.Meshes[0].LODs[1];
    EXPECT_EQ(low.Meshes[0], expected);
}

// Faces of two meshes, each selected at the high LOD: mesh 0 with faces at
// X 0 (selected) and X 4 (not), mesh 1 with one face at X 10 (selected).
State FacePair() {
    State state;
    Face a = Quad(0, 0, 0);
    a.Selected = kTrue;
    Face c = Triangle(10, 0, 0);
    c.Selected = kTrue;
    AddMesh(state, "A", MeshOf({Level({a, Quad(4)}, kTrue), Level({Quad(50)}, kTrue)}));
    AddMesh(state, "B", MeshOf({Level({c}, kTrue)}));
    // The face is flagged but its mesh's LOD is not selected, so no face edit may touch it.
    Face unselectedMesh = Quad(20);
    unselectedMesh.Selected = kTrue;
    AddMesh(state, "C", MeshOf({Level({unselectedMesh})}));
    UpdateModelBounds(state);
    return state;
}

TEST(GeometryMove, FaceBoxesMoveTheSelectedFacesOfTheSelectedMeshes) {
    struct Case {
        int32_t currentMesh, currentFace;
        double typed;
        float expectedOffset;
    };
    // The current face's centre X: 0.5 (face 0 of A, selected), 4.5 (face
    // 1 of A, not selected).
    const Case cases[] = {{0, 0, 5.5, 5}, {0, 1, 5.5, 1}};
    for (const Case& c : cases) {
        State state = FacePair();
        const State before = state;
        // The target is face level at LOD 0, with the current mesh and face taken from the case;
        // the reference face need not be selected.
        ASSERT_EQ(MoveSelection(state, {EditLevel::Face, 0, c.currentMesh, c.currentFace}, Axis::X, c.typed),
                  EditResult::Applied);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(FaceOf(state, 0, 0, 0).Vertices[k].Position.X,
                      FaceOf(before, 0, 0, 0).Vertices[k].Position.X + c.expectedOffset);
            EXPECT_EQ(FaceOf(state, 1, 0, 0).Vertices[k].Position.X,
                      FaceOf(before, 1, 0, 0).Vertices[k].Position.X + c.expectedOffset);
        }
        EXPECT_TRUE(FaceOf(state, 1, 0, 0).IsTriangle());
        // The unselected face of A, the low LOD and mesh C all stay unchanged even though C's face
        // carries a selected flag.
        EXPECT_EQ(FaceOf(state, 0, 0, 1), FaceOf(before, 0, 0, 1));
        EXPECT_EQ(state.Meshes[0].LODs[1], before.Meshes[0].LODs[1]);
        EXPECT_EQ(state.Meshes[2], before.Meshes[2]);
    }
}

TEST(GeometryScale, FaceScaleWorksAboutTheLODCentreOfEachFacesOwnMesh) {
    State state = FacePair();
    // Mesh A's high LOD spans X 0 to 5 (centre 2.5), mesh B's X 10 to 11.
    ASSERT_EQ(ScaleSelection(state, {EditLevel::Face, 0, 0, 0}, Axis::X, 200), EditResult::Applied);
    // Each mesh scales about its own LOD centre: at 200 percent A's corner at X 0 gives 2.5 + (0 -
    // 2.5) * 2 = -2.5, and B's corners at 10 and 11 about 10.5 give 9.5 and 11.5.
    EXPECT_EQ(FaceOf(state, 0, 0, 0).Vertices[0].Position.X, -2.5f);
    EXPECT_EQ(FaceOf(state, 0, 0, 0).Vertices[1].Position.X, -0.5f);
    EXPECT_EQ(FaceOf(state, 1, 0, 0).Vertices[0].Position.X, 9.5f);
    EXPECT_EQ(FaceOf(state, 1, 0, 0).Vertices[1].Position.X, 11.5f);
    EXPECT_TRUE(FaceOf(state, 1, 0, 0).IsTriangle());
    EXPECT_EQ(FaceOf(state, 0, 0, 1).Vertices[0].Position.X, 4);
    // A scale along X leaves this face's normal at (0, 0, 1).
    EXPECT_EQ(FaceOf(state, 0, 0, 0).Normal, (Vector3{0, 0, 1}));
}

TEST(GeometryMove, VertexBoxesMoveTheSelectedCornersWithTheTriangleRule) {
    struct Case {
        const char* shape;
        bool triangle;
        std::vector<int> selected;  // corners whose flag is set
        bool faceSelected;
        std::array<float, 4> expected;  // X of corners 0..3 after typing 3 against corner 0 of the reference quad
    };
    // The reference is corner 0 of a separate, unselected quad at X 1: the
    // offset is 2. The edited face's corners start at X 0, 1, 1, 0 (quad) or
    // 0, 1, 1, 0 with corner 3 on corner 0 (triangle).
    const Case cases[] = {
        {"quad, corners 0 and 2", false, {0, 2}, true, {2, 1, 3, 0}},
        {"quad, corner 3 alone", false, {3}, true, {0, 1, 1, 2}},
        {"triangle, corner 0", true, {0}, true, {2, 1, 1, 2}},
        {"triangle, corners 1 and 2", true, {1, 2}, true, {0, 3, 3, 0}},
        {"triangle, corner 3's own flag", true, {3}, true, {0, 1, 1, 0}},
        {"corners of an unselected face", false, {0, 1, 2, 3}, false, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        State state;
        Face face = c.triangle ? Triangle(0) : Quad(0);
        face.Selected = c.faceSelected ? kTrue : kFalse;
        // Corner flags are set only for the listed slots; on a triangle, slot 3 shares corner 0's
        // position.
        for (int k : c.selected) face.Vertices[static_cast<size_t>(k)].Selected = kTrue;
        AddMesh(state, "A", MeshOf({Level({face, Quad(1)}, kTrue)}));
        // Face 1, the plain quad at X 1, is the current face; corner 0 is its reference, so typing
        // 3 gives an offset of 2.
        ASSERT_EQ(MoveSelection(state, {EditLevel::Vertex, 0, 0, 1, 0}, Axis::X, 3), EditResult::Applied) << c.shape;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(FaceOf(state, 0, 0, 0).Vertices[k].Position.X, c.expected[k]) << c.shape << ", corner " << k;
        EXPECT_EQ(FaceOf(state, 0, 0, 1).Vertices[0].Position.X, 1) << "the unselected reference stays";
    }
}

// The meshes of a level's selection are those whose faces at the LOD a move
// at that level changes, read before it moves anything.
TEST(GeometryEdits, TheMeshesOfTheSelectionAreThoseWhoseFacesAMoveChanges) {
    const auto cornerPair = [] {
        State state = FacePair();
        FaceOf(state, 0, 0, 1).Selected = kTrue;
        FaceOf(state, 0, 0, 1).Vertices[2].Selected = kTrue;
        return state;
    };
    const struct {
        const char* what;
        std::function<State()> model;
        EditLevel level;
        int32_t lod;
        std::vector<int32_t> meshes;
    } cases[] = {
        {"a mesh selected at the high LOD", MeshPair, EditLevel::Mesh, 0, {0}},
        {"and at the low LOD", MeshPair, EditLevel::Mesh, 1, {0}},
        {"selected faces of two selected meshes", FacePair, EditLevel::Face, 0, {0, 1}},
        {"no selected face at the low LOD", FacePair, EditLevel::Face, 1, {}},
        {"a selected corner of a selected face", cornerPair, EditLevel::Vertex, 0, {0}},
        {"no selected corner", FacePair, EditLevel::Vertex, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        State state = c.model();
        const State before = state;
        // The selection is read before the move changes anything, then checked against which
        // meshes' faces actually changed.
        EXPECT_EQ(MeshesOfTheSelection(state, c.level, c.lod), c.meshes);
        const EditTarget target{c.level, c.lod, 0, 0, 0};
        // Typing the current item's own Y plus 1 moves the selection by exactly 1, so any selected
        // face is sure to differ.
        const std::optional<float> value = CurrentItemValue(state, target, Axis::Y);
        ASSERT_TRUE(value);
        // The move returns Applied even when the selection is empty and nothing moves.
        ASSERT_EQ(MoveSelection(state, target, Axis::Y, static_cast<double>(*value) + 1), EditResult::Applied);
        std::vector<int32_t> moved;
        for (int32_t m = 0; m < state.MeshCount(); ++m) {
            const auto at = static_cast<size_t>(m);
            const auto lod = static_cast<size_t>(c.lod);
            // Meshes B and C have no LOD 1, so they are skipped when the case is at the low LOD.
            if (lod < before.Meshes[at].LODs.size() &&
                state.Meshes[at].LODs[lod].Faces != before.Meshes[at].LODs[lod].Faces)
                moved.push_back(m);
        }
        EXPECT_EQ(moved, c.meshes);
    }
}

TEST(GeometryEdits, WithoutAUsableCurrentItemOrWithAResultBeyondASingleNothingChanges) {
    State state = MeshPair();
    MeshLOD& high = state.Meshes[0].LODs[0];
    high.Faces[0].Selected = kTrue;
    for (FaceVertex& corner : high.Faces[0].Vertices) corner.Selected = kTrue;
    const State before = state;

    struct Case {
        const char* what;
        EditTarget target;
    };
    const Case noItem[] = {
        {"no current mesh", {EditLevel::Mesh, 0, -1}},
        {"mesh without a low LOD", {EditLevel::Mesh, 1, 1}},
        {"mesh past the end", {EditLevel::Mesh, 0, 2}},
        {"no current face", {EditLevel::Face, 0, 0, -1}},
        {"face past the end", {EditLevel::Face, 0, 0, 2}},
        {"face of a LOD the mesh lacks", {EditLevel::Face, 1, 1, 0}},
        {"no current corner", {EditLevel::Vertex, 0, 0, 0, -1}},
        {"corner slot 4", {EditLevel::Vertex, 0, 0, 0, 4}},
    };
    for (const Case& c : noItem) {
        EXPECT_EQ(MoveSelection(state, c.target, Axis::X, 1), EditResult::NoCurrentItem) << c.what;
        // Turn and scale are tried only at the mesh and face levels.
        if (c.target.Level != EditLevel::Vertex) {
            EXPECT_EQ(TurnSelection(state, c.target, Axis::X, 90), EditResult::NoCurrentItem) << c.what;
            EXPECT_EQ(ScaleSelection(state, c.target, Axis::X, 50), EditResult::NoCurrentItem) << c.what;
        }
        EXPECT_FALSE(EditRefusalText(EditResult::NoCurrentItem, c.target.Level).empty());
    }
    // A turn at the vertex level is refused even with a valid current corner.
    EXPECT_EQ(TurnSelection(state, {EditLevel::Vertex, 0, 0, 0, 0}, Axis::X, 90), EditResult::NoCurrentItem);

    // The last value of the walk (the pivot, after every corner and the
    // hitzone) is the one that would not fit.
    state.Meshes[0].Pivot.X = FLT_MAX;
    const State extreme = state;
    // The pivot's X of FLT_MAX plus an offset near 1e32 no longer fits a float, so the edit is
    // refused, and no value already reached in the walk is kept.
    EXPECT_EQ(MoveSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, 1e32), EditResult::BeyondSingle);
    EXPECT_EQ(state.Meshes, extreme.Meshes);
    state = before;
    const struct {
        const char* what;
        EditResult result;
    } beyond[] = {
        {"mesh move", MoveSelection(state, {EditLevel::Mesh, 0, 0}, Axis::Y, 1e39)},
        {"face move", MoveSelection(state, {EditLevel::Face, 0, 0, 0}, Axis::Y, -1e39)},
        {"vertex move", MoveSelection(state, {EditLevel::Vertex, 0, 0, 0, 0}, Axis::Y, 4e38)},
        {"mesh scale", ScaleSelection(state, {EditLevel::Mesh, 0, 0}, Axis::X, 1e42)},
        {"face scale", ScaleSelection(state, {EditLevel::Face, 0, 0, 0}, Axis::X, -1e42)},
    };
    for (const auto& c : beyond) {
        EXPECT_EQ(c.result, EditResult::BeyondSingle) << c.what;
        EXPECT_EQ(state.Meshes, before.Meshes) << c.what;
    }
    // Turning by 45 about X gives this corner a Z of 3e38 * (sin + cos) = 4.24e38, above FLT_MAX,
    // so the turn is refused.
    state.Meshes[0].LODs[0].Faces[0].Vertices[2].Position = {0, 3e38f, 3e38f};
    const State large = state;
    EXPECT_EQ(TurnSelection(state, {EditLevel::Face, 0, 0, 0}, Axis::X, 45), EditResult::BeyondSingle);
    EXPECT_EQ(state.Meshes, large.Meshes);
    EXPECT_FALSE(EditRefusalText(EditResult::BeyondSingle, EditLevel::Face).empty());
}

}  // namespace
}  // namespace mirvak
