// Every command that changes records, with each of its allocations failing
// in turn: the model is as it was or as the command makes it, never half
// changed (a face that is its first triangle only, a texture slot emptied, a
// texture gone that a face still names, a mesh without its faces).
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "all_or_nothing.h"
#include "geometry/assign.h"
#include "geometry/panel_edits.h"
#include "geometry/removal.h"
#include "geometry/texture_assignment.h"
#include "geometry/texture_mapping.h"
#include "geometry/transform.h"
#include "hardpoint/engine_glow_edit.h"
#include "hardpoint/hardpoint_edit.h"
#include "hardpoint/item_rows.h"
#include "hitzone/hitzone_axis.h"
#include "hitzone/mesh_values.h"
#include "model/bounds.h"
#include "texture/tint_page.h"
#include "tools/calculators.h"
#include "tools/quad_triangle.h"
#include "tools/software_vectors.h"
#include "tools/vertex_order.h"
#include "util/memory_room.h"

namespace mirvak {
namespace {

const std::string kHullTexture = "MYSHIP_TEX00001.BMP";  // longer than a string holds in itself
const std::string kWingTexture = "MYSHIP_TEX00002.BMP";
const std::string kTailTexture = "MYSHIP_TEX00003.BMP";

Face ShipFace(std::vector<Vector3> corners, const std::string& texture, int32_t pick, bool selected) {
    Face face;
    if (corners.size() == 3) corners.push_back(corners[0]);
    for (size_t c = 0; c < 4; ++c) {
        FaceVertex& corner = face.Vertices[c];
        corner.Position = corners[c];
        corner.PickName = pick * 10 + static_cast<int32_t>(c);
        corner.U = static_cast<float>(c & 1);
        corner.V = static_cast<float>(c >> 1);
        corner.Normal = {0, 0, 1};
        corner.Selected = c == 1 ? kTrue : kFalse;
    }
    face.PickName = pick;
    face.Selected = selected ? kTrue : kFalse;
    face.Normal = {0, 0, 1};
    face.TextureNames = {texture, texture, kTailTexture, kBlankTexture};
    return face;
}

// Three meshes with names and texture names longer than a string holds in
// itself, as an OPT import gives them:
//  - "HULL OF THE LONG SHIP", selected at both LODs: at the high LOD a
//    selected quad, a quad with two coinciding corners and a triangle; at
//    the low LOD a pair of triangles that Tri2Quad joins, selected, and one
//    more triangle; hardpoints and engine glows;
//  - "WING OF THE LONG SHIP", selected at its one LOD, every face selected;
//  - "TAIL OF THE LONG SHIP", not selected: a quad, and another pair of
//    triangles that Tri2Quad joins.
// Textures for the three names and one that no face names; bounds computed.
State LongShip() {
    State state;
    state.FacePickCounter = 500;
    state.LODPickCounter = 50;
    Mesh hull;
    hull.LODs.resize(2);
    hull.LODs[0].Selected = hull.LODs[1].Selected = kTrue;
    hull.LODs[0].PickName = 11;
    hull.LODs[1].PickName = 12;
    hull.LODs[0].Faces = {ShipFace({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, kHullTexture, 101, true),
                          ShipFace({{3, 0, 0}, {3, 0, 0}, {4, 1, 0}, {3, 1, 0}}, kHullTexture, 102, false),
                          ShipFace({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, kWingTexture, 103, false)};
    hull.LODs[1].Faces = {ShipFace({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, kHullTexture, 104, true),
                          ShipFace({{2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, kHullTexture, 105, false),
                          ShipFace({{5, 5, 5}, {6, 5, 5}, {5, 6, 5}}, kWingTexture, 106, false)};
    for (int k = 0; k < 3; ++k) {
        Hardpoint hardpoint;
        hardpoint.HardpointType = k + 1;
        hardpoint.Position = {static_cast<float>(k), 0, 0};
        hull.Hardpoints.push_back(hardpoint);
        EngineGlow glow;
        glow.Position = {static_cast<float>(k), 1, 0};
        glow.Direction1 = {1, 0, 0};
        glow.Direction2 = {0, 1, 0};
        glow.Direction3 = {0, 0, 1};
        hull.EngineGlows.push_back(glow);
    }
    Mesh wing;
    wing.LODs.resize(1);
    wing.LODs[0].Selected = kTrue;
    wing.LODs[0].PickName = 13;
    wing.LODs[0].Faces = {ShipFace({{0, 5, 0}, {2, 5, 0}, {2, 7, 0}, {0, 7, 0}}, kWingTexture, 107, true),
                          ShipFace({{0, 5, 1}, {1, 5, 1}, {0, 6, 1}}, kHullTexture, 108, true)};
    wing.Hardpoints = {Hardpoint{7, {9, 9, 9}}};
    Mesh tail;
    tail.LODs.resize(1);
    tail.LODs[0].PickName = 14;
    tail.LODs[0].Faces = {ShipFace({{0, 9, 0}, {2, 9, 0}, {2, 11, 0}, {0, 11, 0}}, kTailTexture, 109, false),
                          ShipFace({{4, 9, 0}, {6, 9, 0}, {4, 11, 0}}, kTailTexture, 110, false),
                          ShipFace({{6, 9, 0}, {6, 11, 0}, {4, 11, 0}}, kTailTexture, 111, false)};
    state.Meshes = {hull, wing, tail};
    state.MeshNames = {"HULL OF THE LONG SHIP", "WING OF THE LONG SHIP", "TAIL OF THE LONG SHIP"};
    for (const std::string& name : {kHullTexture, kWingTexture, kTailTexture, std::string("UNUSED_TEXTURE_000.BMP")}) {
        Texture texture;
        texture.FileName = name;
        // As many entries as a word of a page's selection flags holds: a
        // new entry's flags take memory.
        for (uint8_t k = 0; k < 64; ++k) texture.TransparencyEntries.push_back(TintEntry{255, 0, k, 2, 3});
        state.Textures.push_back(texture);
    }
    state.SelectionLevel = "face";
    state.CurrentLOD = "high";
    UpdateModelBounds(state);
    return state;
}

// The Processing window's captions, one per corner: each a new string
// longer than a string holds in itself.
struct CaptionProgress : VertexNormalProgress {
    explicit CaptionProgress(const State& model) : state(model) {}
    void Start(int64_t) override {}
    void Corner(int64_t, int32_t mesh, int32_t lod, int32_t face, int32_t corner) override {
        caption = VertexNormalCaption(state, mesh, lod, face, corner);
    }
    const State& state;
    std::string caption;
};

CurrentItem ItemOf(int32_t mesh, int32_t item) {
    CurrentItem out;
    out.Mesh = mesh;
    out.Item = item;
    return out;
}

struct CommandCase {
    const char* name;
    std::function<void(State&)> run;
    std::function<void(State&)> before = nullptr;  // what the case changes in the model first
};

void ExpectEachAllOrNothing(const std::vector<CommandCase>& cases) {
    // Whatever the machine has to spare: the tools count their need first.
    ScopedAvailableMemory plenty(uint64_t{1} << 40);
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        State state;
        test::ExpectAllOrNothing(
            state,
            [&] {
                State model = LongShip();
                if (c.before) c.before(model);
                return model;
            },
            [&] { c.run(state); });
    }
}

TEST(AllOrNothing, TheModelTools) {
    ExpectEachAllOrNothing({
        {"Quad2Tri", [](State& s) { SplitQuads(s); }},
        {"Tri2Quad", [](State& s) { MergeTrianglePairs(s); }},
        {"Vertex Normals",
         [](State& s) {
             CaptionProgress progress(s);
             CalculateVertexNormals(s, 0, &progress);
         },
         [](State& s) {
             s.Meshes[0].LODs[0].Faces[2].Normal = {1, 0, 0};
         }},
        {"Face Normals", [](State& s) { CalculateFaceNormals(s, 0); }},
        {"Texture Coordinates", [](State& s) { CalculateTextureCoords(s, 0); }},
        {"Hitzones", [](State& s) { CalculateHitzones(s, 0); }},
        {"Transformations", [](State& s) { CalculateTransformations(s, 0); }},
        {"Software Vectors (resolution)", [](State& s) { ClearSoftwareVectors(s); },
         [](State& s) {
             s.Meshes[1].LODs[0].Faces[0].SoftwareVector1 = {1, 2, 3};
         }},
        {"Software Vectors (compatibility)", [](State& s) { CalculateSoftwareVector1(s); }},
        {"Vertex Order", [](State& s) { ReverseVertexOrder(s); }},
        {"Coincident Vertices", [](State& s) { CollapseCoincidentVertices(s); }},
    });
}

// Assign to Mesh at a selection level and LOD, with the rows its dialog
// was filled with before the OK (filled with the model, outside the
// failures).
CommandCase AssignCase(const char* name, AssignPanel panel, SelectionLevelValue level, CurrentLODValue lod,
                       int32_t row) {
    auto fill = std::make_shared<MeshChoiceFill>();
    return {name, [fill, row](State& s) { AssignToMesh(s, *fill, row); },
            [fill, panel, level, lod](State& s) {
                s.SelectionLevel = level;
                s.CurrentLOD = lod;
                *fill = FillMeshChoice(s, panel);
            }};
}

TEST(AllOrNothing, TheGeometryAndHitzoneEdits) {
    const std::string longName = "A NEW NAME FOR THE LONG HULL";
    ExpectEachAllOrNothing({
        {"mesh Delete, high LOD", [](State& s) { DeleteSelectedMeshes(s, 0); }},
        {"mesh Delete, low LOD", [](State& s) { DeleteSelectedMeshes(s, 1); }},
        {"face Delete, high LOD", [](State& s) { DeleteSelectedFaces(s, 0); }},
        {"face Delete, low LOD", [](State& s) { DeleteSelectedFaces(s, 1); }},
        // The tail, not selected, takes the others.
        AssignCase("Assign to Mesh, meshes merged", AssignPanel::Mesh, kMeshLevel, kHighLOD, 4),
        AssignCase("Assign to Mesh, meshes made a low LOD", AssignPanel::Mesh, kMeshLevel, kHighLOD, 5),
        AssignCase("Assign to Mesh, low LODs merged", AssignPanel::Mesh, kMeshLevel, kLowLOD, 2),
        AssignCase("Assign to Mesh, faces", AssignPanel::Face, kFaceLevel, kHighLOD, 2),
        AssignCase("Assign to Mesh, low LOD faces", AssignPanel::Face, kFaceLevel, kLowLOD, 2),
        {"texture assignment", [](State& s) { AssignTexture(s, 0, 0, "A_NEW_TEXTURE_0001.BMP", nullptr); }},
        {"texture assignment, flight-group slot", [](State& s) { AssignTexture(s, 0, 2, kHullTexture, nullptr); }},
        {"FG off", [](State& s) { ClearFlightGroupVariants(s, 0); }},
        {"Rename", [longName](State& s) { RenameMesh(s, 0, longName); }},
        {"Flip Normal", [](State& s) { FlipSelectedNormals(s, 0); }},
        // The value boxes and texture tools check every value before they
        // write one, and take the selection's list before either.
        {"face position box",
         [](State& s) {
             MoveSelection(s, {EditLevel::Face, 0, 0, 0, -1}, Axis::X, 12.5);
         }},
        {"mesh rotation box",
         [](State& s) {
             TurnSelection(s, {EditLevel::Mesh, 0, 0, -1, -1}, Axis::Z, 90);
         }},
        {"texture Multiply", [](State& s) { ApplyCoordinateTool(SelectedFaceList(s, 0), CoordinateTool::Multiply); }},
        {"texture stitch", [](State& s) { Stitch(SelectedFaceList(s, 0), StitchPlane::TopBottom); }},
        {"target point box", [](State& s) { ApplyMeshVectorBox(s, 0, MeshVector::TargetPoint, Axis::X, 12.5f); }},
        {"hitzone box",
         [](State& s) {
             EditHitzoneAxis(s, 0, Axis::Y, MeshVector::HitzoneCenter,
                             {"12.5", "3.25", "MINIMUM TEXT THAT IS LONG", "7"});
         }},
        {"target id", [](State& s) { ApplyTargetId(s, 0, 7); }},
        {"explosion type", [](State& s) { ApplyMeshCodeRow(s, 0, MeshCode::ExplosionType, 3); }},
    });
}

TEST(AllOrNothing, TheHardpointAndEngineGlowEdits) {
    const std::vector<CurrentItem> items = {ItemOf(0, 2), ItemOf(1, 0), ItemOf(0, 0), ItemOf(0, 2)};
    ExpectEachAllOrNothing({
        {"Add HP", [](State& s) { AddHardpoint(s, 1, 0); }},
        {"hardpoint Delete", [items](State& s) { RemoveItems(s, items, RowKind::HardpointRow); }},
        {"Add glow", [](State& s) { AddEngineGlow(s, 0, 0); }},
        {"engine glow Delete", [items](State& s) { RemoveItems(s, items, RowKind::EngineGlowRow); }},
        {"engine glow turn",
         [](State& s) {
             TurnEngineGlows(s, {ItemOf(0, 1), ItemOf(0, 2)}, TurnAnglesOf(90, 0, 0));
         }},
    });
}

// The texture pages change an entry list and the page's rows together.
TEST(AllOrNothing, TheTexturePagesWrites) {
    struct PageCase {
        const char* name;
        std::function<void(State&, TintPage&)> run;
    };
    const PageCase cases[] = {
        {"a colour picked", [](State& s, TintPage& p) { PickColour(s, kTransparencyPage, p); }},
        {"Remove selected", [](State& s, TintPage& p) { RemoveSelected(s, kTransparencyPage, p); }},
        {"the level box", [](State& s, TintPage& p) { ApplyBox(s, kTransparencyPage, p, TintValue::Level, "17"); }},
        {"an entry moved", [](State& s, TintPage& p) { MoveFocusedEntry(s, kTransparencyPage, p, TintMove::Down); }},
    };
    struct PageSnapshot {
        model_snapshot::ModelSnapshot model;
        std::array<TintList, 3> lists;
        bool operator==(const PageSnapshot&) const = default;
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        State state;
        TintPage page;
        test::ExpectAllOrNothing<PageSnapshot>(
            [&] {
                state = LongShip();
                page = TintPage{};
                page.Texture = 1;
                for (TintList& list : page.Lists) {
                    list.Selected.assign(64, false);
                    list.Selected[0] = list.Selected[5] = true;
                    list.Focused = 0;
                }
                page.Offer = OfferAt(nullptr, -1, -1, 0x102030);
                page.Offer.ToolTip = "48, 32, 16";
            },
            [&] { c.run(state, page); },
            [&] {
                return PageSnapshot{model_snapshot::SnapshotOf(state), page.Lists};
            });
    }
}

}  // namespace
}  // namespace mirvak
