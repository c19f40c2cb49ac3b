// The scene built from the meshes' kept lists against the whole scene
// compiled as one list (CXXX::WholeModelBuild): through a run of changes
// (render modes, selection levels and selections, current items, an edit,
// hidden meshes, LOD switch and LOD-distance crossing, flight-group slot,
// texture records, the opacity preview, each tool window's overlay with the
// preview running, colours, drawing options, a mesh removed) the view shows
// the same pixels and clicks anywhere hit the same names at the same depths;
// only the lists of what changed are compiled again; after the view's
// context is made anew the scene is built again and still matches.
#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/list_rows.h"
#include "model/pick_names.h"
#include "post_edit_faults.h"
#include "support/allocation_failure.h"
#include "texture/gui/frmtexture.h"
#include "ui/controls.h"
#include "util/memory_room.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// What the view shows, and the hit records of a click at each probe point.
struct ViewResult {
    QImage image;
    std::vector<std::vector<int32_t>> hits;
};

// The ship, with a low LOD for the hull and the wings (the fin has none), a
// face whose texture name matches no record at the start of the fin, and a
// wing face with a name in every flight-group slot.
std::vector<Mesh> ShipWithLODs() {
    std::vector<Mesh> meshes = Ship();
    int32_t faceName = 2100, cornerName = 21000;
    for (size_t m = 0; m < 2; ++m) {
        MeshLOD low = meshes[m].LODs[0];
        low.PickName = 1004 + static_cast<int32_t>(m);
        low.Faces.resize(2);
        for (Face& face : low.Faces) {
            face.PickName = ++faceName;
            for (FaceVertex& corner : face.Vertices) {
                corner.PickName = ++cornerName;
                corner.Position.Z += 1.5f;
            }
        }
        meshes[m].LODs.push_back(low);
    }
    meshes[2].LODs[0].Faces[0].TextureNames[0] = "gone.bmp";
    meshes[1].LODs[0].Faces[0].TextureNames = {"wing.bmp", "stern.bmp", "hull.bmp", "stern.bmp"};
    for (Face& face : meshes[0].LODs[0].Faces) {
        face.SoftwareVector1 = {6, 0, 0};
        face.SoftwareVector2 = {0, 6, 0};
    }
    return meshes;
}

class ViewSceneListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetColours();
        ShipTextures(h);
        h.window->renderWindow->viewbar->Press("perspective");
        h.Load(ShipWithLODs());
        frmengineglow& glows = *h.window->engineglowWindow;
        glows.engineglowlist->SetRows({"M:1 EG:1", "M:1 EG:2"});
        glows.engineglowlist->SetSelected(1, true);
        SelectMeshes({0, 1}, 0);
    }

    // The meshes selected at the current LOD (flags and meshlist rows) and
    // the current row.
    void SelectMeshes(std::vector<int> meshes, int current) {
        const size_t lod = static_cast<size_t>(CurrentLODIndex(h.state));
        for (size_t m = 0; m < h.state.Meshes.size(); ++m) {
            const bool on = std::find(meshes.begin(), meshes.end(), static_cast<int>(m)) != meshes.end();
            if (h.state.Meshes[m].LODCount() > static_cast<int>(lod))
                h.state.Meshes[m].LODs[lod].Selected = on ? -1 : 0;
            h.Geometry().meshlist->SetSelected(static_cast<int>(m), on);
        }
        h.Geometry().meshlist->SetListIndex(current);
    }

    // Faces of mesh m selected at the high LOD, facelist listing every face
    // of m with the given current row.
    void SelectFaces(int m, std::vector<int> faces, int current) {
        std::vector<std::string> rows;
        auto& all = h.state.Meshes[static_cast<size_t>(m)].LODs[0].Faces;
        for (size_t f = 0; f < all.size(); ++f) {
            all[f].Selected = std::find(faces.begin(), faces.end(), static_cast<int>(f)) != faces.end() ? -1 : 0;
            rows.push_back(MakeListRow(RowKind::FaceRow, m, static_cast<int32_t>(f)));
        }
        h.Geometry().facelist->SetRows(rows);
        h.Geometry().facelist->SetListIndex(current);
    }

    // Corners of face f of mesh m selected, Xvertexlist listing the face's
    // corners with the given current row.
    void SelectCorners(int m, int f, std::vector<int> corners, int current) {
        Face& face = h.state.Meshes[static_cast<size_t>(m)].LODs[0].Faces[static_cast<size_t>(f)];
        std::vector<std::string> rows;
        for (int k = 0; k < 4; ++k) {
            face.Vertices[static_cast<size_t>(k)].Selected =
                std::find(corners.begin(), corners.end(), k) != corners.end() ? -1 : 0;
            rows.push_back(MakeListRow(RowKind::VertexRow, m, f, k, 0));
        }
        h.Geometry().Xvertexlist->SetRows(rows);
        h.Geometry().Xvertexlist->SetListIndex(current);
    }

    // Where the clicks go: every corner and face centre of the LOD drawn,
    // every mesh centre and hardpoint, and a grid over the view.
    std::vector<QPointF> Probes() {
        std::vector<QPointF> at;
        const int lod = CurrentLODIndex(h.state);
        for (const Mesh& mesh : h.state.Meshes) {
            for (const Hardpoint& hardpoint : mesh.Hardpoints) at.push_back(h.Project(hardpoint.Position));
            if (mesh.LODCount() <= lod) continue;
            const MeshLOD& level = mesh.LODs[static_cast<size_t>(lod)];
            at.push_back(h.Project(level.Center));
            for (const Face& face : level.Faces) {
                at.push_back(h.Project(face.Center));
                for (const FaceVertex& corner : face.Vertices) at.push_back(h.Project(corner.Position));
            }
        }
        const int w = h.View().width(), ht = h.View().height();
        for (int gy = 1; gy < 8; ++gy)
            for (int gx = 1; gx < 8; ++gx) at.emplace_back(w * gx / 8.0, ht * gy / 8.0);
        return at;
    }

    // The scene built one way, shown and clicked at every probe point (the
    // hit records only; the selection stays as it is).
    ViewResult Build(bool whole) {
        h.controller->WholeModelBuild = whole;
        h.controller->CreateCall();
        ViewResult result;
        result.image = h.Grab();
        const auto pick = h.View().Pick;
        std::vector<int32_t> records;
        h.View().Pick = [&records](const std::vector<int32_t>& items) { records = items; };
        for (const QPointF& p : Probes()) {
            records.clear();
            h.View().PickAt(static_cast<float>(p.x()), static_cast<float>(p.y()));
            result.hits.push_back(records);
        }
        h.View().Pick = pick;
        h.controller->WholeModelBuild = false;
        return result;
    }

    // The kept lists' scene, then the whole build from the same preview
    // step, compared; returns the whole build's result.
    ViewResult ExpectSameAsWholeBuild() {
        const int16_t angle = h.state.PreviewAngle, step = h.state.PreviewStep, scale = h.state.PreviewScale;
        const ViewResult kept = Build(false);
        h.state.PreviewAngle = angle;
        h.state.PreviewStep = step;
        h.state.PreviewScale = scale;
        const ViewResult whole = Build(true);
        ExpectSameImage(kept.image, whole.image);
        EXPECT_EQ(kept.hits.size(), whole.hits.size());
        for (size_t p = 0; p < kept.hits.size() && p < whole.hits.size(); ++p)
            EXPECT_EQ(kept.hits[p], whole.hits[p]) << "probe " << p;
        EXPECT_TRUE(h.ClearGLErrors().empty());
        return whole;
    }

    static void ExpectSameImage(const QImage& a, const QImage& b) {
        ASSERT_EQ(a.size(), b.size());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && differing++ == 0) first = {x, y};
        EXPECT_EQ(differing, 0) << "first at " << first.x() << "," << first.y() << ": " << ColourText(a.pixel(first))
                                << " against " << ColourText(b.pixel(first));
    }

    ViewHarness h;
};

TEST_F(ViewSceneListsTest, EveryChangeShowsAndPicksAsTheWholeBuild) {
    frmtexture& texture = *h.window->textureWindow;
    frmtransformation& transformation = *h.window->transformationWindow;
    struct Step {
        const char* change;
        std::function<void()> apply;
    };
    // Each step changes what the view shows or hits, on top of the steps
    // before it.
    const Step steps[] = {
        {"wire, mesh level, two meshes selected", [] {}},
        {"texture mode", [&] { h.state.RenderMode = "texture"; }},
        {"another current mesh", [&] { h.Geometry().meshlist->SetListIndex(1); }},
        {"another mesh selection", [&] { SelectMeshes({2}, 2); }},
        {"face level",
         [&] {
             h.state.SelectionLevel = "face";
             SelectMeshes({0, 1}, 0);
             SelectFaces(0, {0, 2, 5}, 2);
         }},
        {"another face selection, the same current face",
         [&] {
             SelectFaces(0, {1, 2, 3}, 2);
         }},
        {"another current face", [&] { h.Geometry().facelist->SetListIndex(3); }},
        {"other selection colours",
         [&] {
             h.state.Colors[PrimarySelectTexColor] = {255, 255, 0};
             h.state.Colors[SecondarySelectTexColor] = {0, 0, 255};
         }},
        {"face level in wire mode", [&] { h.state.RenderMode = "wire"; }},
        {"software vectors on the texture panel",
         [&] {
             h.state.GeometryPanel = "texture";
             SelectFaces(0, {0, 2}, 0);
         }},
        {"normals hidden", [&] { h.state.NormalsMode = "hide"; }},
        {"vertex level",
         [&] {
             h.state.NormalsMode = "show";
             h.state.SelectionLevel = "vertex";
             SelectCorners(0, 0, {1, 2}, 1);
         }},
        {"another current corner", [&] { h.Geometry().Xvertexlist->SetListIndex(2); }},
        {"another corner selection, the same current corner",
         [&] {
             SelectCorners(0, 0, {0, 2}, 2);
         }},
        {"a corner moved", [&] { h.state.Meshes[0].LODs[0].Faces[0].Vertices[2].Position.Z += 3; }},
        {"vertex level in texture mode", [&] { h.state.RenderMode = "texture"; }},
        {"mesh level again, a mesh hidden",
         [&] {
             h.state.SelectionLevel = "mesh";
             h.state.Meshes[0].Visible = 0;
         }},
        {"flight-group slot 2",
         [&] {
             h.state.Meshes[0].Visible = 1;
             h.state.FlightGroupSlot = 2;
         }},
        {"the opacity preview's level", [&] { h.state.Textures[0].TransparencyEntries[0].Level = 200; }},
        {"the wing keyed and chosen",
         [&] {
             UploadKeyed(h.View(), h.state.Textures[1], StripePicture(qRgb(60, 70, 140), qRgb(200, 200, 210)),
                         200 * 65536 + 200 * 256 + 210);
             h.state.Textures[1].TransparencyEntries = {{40, 8, 200, 200, 210}};
             texture.trans.texturelist->SetListIndex(1);
         }},
        {"no entry focused", [&] { texture.trans.colours[0]->SetListIndex(-1); }},
        {"a texture record renamed", [&] { h.state.Textures[1].FileName = "wings.bmp"; }},
        {"low LOD", [&] { h.state.CurrentLOD = "low"; }},
        {"high LOD, beyond the wings' LOD distance",
         [&] {
             h.state.CurrentLOD = "high";
             h.state.Meshes[1].LODs[0].LODDistance = static_cast<float>(h.state.ViewHalfExtent / 20.51282 / 1000);
             h.controller->Zoom(1.5);
         }},
        {"hitzone overlay",
         [&] {
             h.controller->Zoom(1 / 1.5);
             h.state.ToolWindow = "hitzone";
             SelectMeshes({0, 1}, 0);
         }},
        {"transformation overlay with the preview running",
         [&] {
             h.state.ToolWindow = "rotation";
             transformation.rotanimaxis->SetValue(1);
             transformation.rotanimaim->SetValue(1);
             transformation.rotanimdegree->SetValue(1);
             h.state.PreviewScale = 3;
         }},
        {"hardpoint overlay", [&] { h.state.ToolWindow = "hardpoint"; }},
        {"engine-glow overlay", [&] { h.state.ToolWindow = "engine glow"; }},
        {"other colours",
         [&] {
             h.state.ToolWindow = "geometry";
             h.state.Colors[PrimarySelectTexColor] = {255, 0, 255};
             h.state.Colors[SecondarySelectTexColor] = {0, 255, 255};
         }},
        {"front faces in wire mode, no smoothing",
         [&] {
             h.state.RenderMode = "wire";
             viewtest::PutDrawingInEffect(*h.window, FaceDrawing::FrontFaces, false);
         }},
        {"a mesh removed",
         [&] {
             h.state.RenderMode = "texture";
             h.state.Meshes.erase(h.state.Meshes.begin());
             h.state.MeshNames.erase(h.state.MeshNames.begin());
             h.Geometry().meshlist->SetRows(h.state.MeshNames);
             SelectMeshes({0}, 0);
         }},
    };
    ViewResult before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const ViewResult whole = ExpectSameAsWholeBuild();
        // The step is seen: a comparison of two equal views would prove
        // nothing about it.
        EXPECT_TRUE(whole.image != before.image || whole.hits != before.hits);
        before = whole;
    }
}

// A rebuild compiles the lists of the meshes whose drawing changed and no
// other; the lists of a mesh that goes are freed.
TEST_F(ViewSceneListsTest, OnlyTheChangedMeshsListsAreCompiledAgain) {
    h.state.RenderMode = "texture";
    h.controller->CreateCall();
    auto compiledBy = [&](const std::function<void()>& change) {
        const int64_t before = h.controller->SceneListsMade();
        change();
        h.controller->CreateCall();
        return h.controller->SceneListsMade() - before;
    };
    EXPECT_EQ(compiledBy([] {}), 0);
    // Both passes of the moved mesh.
    EXPECT_EQ(compiledBy([&] { h.state.Meshes[2].LODs[0].Faces[1].Vertices[0].Position.X += 1; }), 2);
    // The mesh level takes its selection colours outside the meshes' lists.
    EXPECT_EQ(compiledBy([&] { SelectMeshes({2}, 2); }), 0);
    // At the face level: the first pass and the marks of the mesh whose face
    // selection changed.
    h.state.SelectionLevel = "face";
    SelectMeshes({0}, 0);
    h.controller->CreateCall();
    EXPECT_EQ(compiledBy([&] { SelectFaces(0, {4}, 4); }), 2);
    // A texture record renamed: the passes of the one mesh whose faces name
    // it.
    EXPECT_EQ(compiledBy([&] { h.state.Textures[2].FileName = "sterns.bmp"; }), 2);
    // A mesh removed: its first pass and marks are freed; the meshes after
    // it keep their lists at their new places.
    const size_t kept = h.controller->SceneListsKept();
    EXPECT_EQ(compiledBy([&] {
                  h.state.Meshes.erase(h.state.Meshes.begin());
                  h.state.MeshNames.erase(h.state.MeshNames.begin());
                  h.Geometry().meshlist->SetRows(h.state.MeshNames);
                  h.Geometry().facelist->Clear();
              }),
              0);
    EXPECT_EQ(h.controller->SceneListsKept(), kept - 3);
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

// A build given its room as one that compiles no kept list (the count
// found none) is told as a fault ("mirvak.scene") when it compiles a list:
// nothing counted it (the corners moved behind the view's back between the
// count and the build; no change without the scene step moves one). A
// change without the scene step that changes what a kept list draws (the
// fin hidden) leaves its list to the next build: the scene is then counted
// with it, refused short of room with one warning and nothing compiled,
// built with it given room (the preview's frames meanwhile build nothing);
// the next build spends the mark whatever its path (the whole build's too).
// An edit that changes no list, or changed nothing, leaves none.
TEST_F(ViewSceneListsTest, ABuildThatCompilesAListNothingCountedIsTold) {
    h.controller->CreateCall();
    guitest::PostEditFaultLog faults;
    const auto move = [this] { h.state.Meshes[2].LODs[0].Faces[1].Vertices[0].Position.X += 1; };
    const auto finShown = [this](bool shown) { h.state.Meshes[2].Visible = shown ? 1 : 0; };
    // The room of the scene of the state as it is with `memory` available
    // (none: as much as it can take), and the build in it, `meanwhile` made
    // between the two: whether the room was found to compile no list, none
    // where refused. Short of the most (a byte), the count finds whether the
    // build compiles a list.
    const auto build = [this](
                           std::optional<uint64_t> memory,
                           const std::function<void()>& meanwhile = [] {}) -> std::optional<bool> {
        std::optional<SceneRoom> room;
        {
            std::optional<ScopedAvailableMemory> available;
            if (memory) available.emplace(*memory);
            room = h.controller->RoomForScene({.Modes = ViewModes::Of(h.state)});
        }
        if (!room) return std::nullopt;
        meanwhile();
        h.controller->CreateCall(*room);
        return room->CompilesNoList();
    };
    const auto endEdit = [this](bool changed) {
        EditOutcome outcome;
        outcome.Change = changed ? EditChange::Model : EditChange::Nothing;
        EndEdit(*h.window, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint),
                outcome);
    };
    EXPECT_EQ(build(1), true);
    EXPECT_TRUE(faults.Take().empty()) << "nothing compiled";
    EXPECT_EQ(build(1, move), true);
    EXPECT_EQ(faults.Take().size(), 1u) << "a list nothing counted";
    // Left by an edit that changed what a list draws without the scene step.
    finShown(false);
    endEdit(true);
    const int64_t made = h.controller->SceneListsMade();
    // The preview's frames build nothing meanwhile: each would compile them.
    frmtransformation& transformation = *h.window->transformationWindow;
    h.state.ToolWindow = "rotation";
    transformation.rotanimaxis->SetValue(1);
    const int16_t angle = h.state.PreviewAngle;
    h.Grab();
    EXPECT_EQ(h.state.PreviewAngle, angle);
    EXPECT_EQ(h.controller->SceneListsMade(), made);
    transformation.rotanimaxis->SetValue(0);
    h.state.ToolWindow = "geometry";
    h.dialogs.ClearHistory();
    EXPECT_EQ(build(0), std::nullopt);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(h.controller->SceneListsMade(), made) << "compiled where refused";
    EXPECT_EQ(build(std::nullopt), false);
    EXPECT_GT(h.controller->SceneListsMade(), made);
    EXPECT_TRUE(faults.Take().empty());
    EXPECT_EQ(build(1, move), true);
    EXPECT_EQ(faults.Take().size(), 1u) << "the mark was spent";
    // Spent by the whole build.
    finShown(true);
    endEdit(true);
    h.controller->WholeModelBuild = true;
    h.controller->CreateCall();
    h.controller->WholeModelBuild = false;
    EXPECT_FALSE(h.controller->ListsLeftToNextBuild()) << "the whole build spent the mark";
    // The kept lists settled again by a build of them.
    EXPECT_EQ(build(std::nullopt), false);
    EXPECT_TRUE(faults.Take().empty());
    // An edit that changes no list, or changed nothing, leaves nothing.
    for (const bool changed : {true, false}) {
        endEdit(changed);
        EXPECT_EQ(build(1, move), true);
        EXPECT_EQ(faults.Take().size(), 1u) << "an edit that changed no list left a mark";
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
}

// A build after a command that counted the view in its own estimate
// (Counted: corners moved, drawn anew in place of their lists) compiles the
// lists an earlier change left to it too (the fin hidden without the scene
// step): it is counted then as a change of what the view shows, the
// command's lists with those left. Short of room the move stands, nothing is
// compiled, one warning says the view was not changed and the lists stay
// left; with room the next such build compiles them all, given its room as
// Shown. A build given its room as Counted while nothing was left, that
// compiles lists an earlier change left since, is told as a fault
// ("mirvak.scene"); one that compiles only its command's lists is not.
TEST_F(ViewSceneListsTest, ACountedBuildCountsTheListsAnEarlierChangeLeft) {
    h.controller->CreateCall();
    guitest::PostEditFaultLog faults;
    FaceVertex& corner = h.state.Meshes[2].LODs[0].Faces[1].Vertices[0];
    const auto moveCommand = [&] {
        corner.Position.X += 1;
        EndEdit(*h.window, FixedSteps(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::Mesh), {});
    };
    h.state.Meshes[2].Visible = 0;
    EndEdit(*h.window, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Hardpoint), {});
    ASSERT_TRUE(h.controller->ListsLeftToNextBuild());
    const int64_t made = h.controller->SceneListsMade();
    const float x = corner.Position.X;
    h.dialogs.ClearHistory();
    {
        ScopedAvailableMemory none(0);
        moveCommand();
    }
    ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts()[0].rfind("The view was not changed. It needs about ", 0), 0u);
    EXPECT_EQ(corner.Position.X, x + 1) << "the move stands";
    EXPECT_EQ(h.controller->SceneListsMade(), made) << "compiled where refused";
    EXPECT_TRUE(h.controller->ListsLeftToNextBuild());
    moveCommand();
    EXPECT_GT(h.controller->SceneListsMade(), made);
    EXPECT_FALSE(h.controller->ListsLeftToNextBuild());
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_TRUE(faults.Take().empty());

    // A room given as Counted, the build in it.
    const auto countedBuild = [this](const std::function<void()>& meanwhile) {
        const std::optional<SceneRoom> room = h.controller->RoomForScene({.What = SceneAsk::Build::Counted});
        ASSERT_TRUE(room);
        EXPECT_EQ(room->What(), SceneAsk::Build::Counted);
        meanwhile();
        h.controller->CreateCall(*room);
    };
    countedBuild([&] { corner.Position.X += 1; });
    EXPECT_TRUE(faults.Take().empty()) << "the command's own lists";
    countedBuild([this] {
        h.state.Meshes[2].Visible = 1;
        h.controller->SceneChangedWithoutBuild();
    });
    EXPECT_EQ(faults.Take().size(), 1u) << "lists an earlier change left, which nothing counted";

    // Open and new drop every list, and what was left with them: their
    // build is the command's alone.
    h.state.Meshes[2].Visible = 0;
    h.controller->SceneChangedWithoutBuild();
    ASSERT_TRUE(h.controller->ListsLeftToNextBuild());
    {
        ScopedAvailableMemory none(0);
        const PostEditSteps open = FixedSteps(EditKind::ProjectOpen);
        BeginEdit(h.state, open);
        EditOutcome outcome;
        outcome.Rows = [] {};
        EndEdit(*h.window, open, outcome);
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_FALSE(h.controller->ListsLeftToNextBuild());
    EXPECT_TRUE(faults.Take().empty());
}

// A list is compiled again only when what it draws changed, through the
// calculators of the Calculate menu at the face level: the faces' normals
// and texture coordinates, which a face drawn as lines without texturing
// does not show, compile no wire-mode list, and the marks follow the normals
// only while they are shown. A toggle of the render mode and back finds the
// lists it left and compiles none.
TEST_F(ViewSceneListsTest, AListIsCompiledAgainOnlyForWhatItDraws) {
    h.state.SelectionLevel = kFaceLevel;  // meshes 0 and 1 selected, of 3
    SelectFaces(0, {0, 2}, 0);
    auto run = [&](const char* item) { ui::MenuItemNamed(*h.window, item)->trigger(); };
    // Every command once, so that the rounding pass they end with has
    // nothing left to change.
    for (const char* item : {"facenormalmenu", "texturecoordinatemenu"}) run(item);
    auto spoilNormals = [&] {
        for (Mesh& mesh : h.state.Meshes)
            for (Face& face : mesh.LODs[0].Faces) face.Normal = {0.25f, 0.5f, 0.75f};
    };
    auto spoilCoordinates = [&] {
        for (Mesh& mesh : h.state.Meshes)
            for (Face& face : mesh.LODs[0].Faces)
                for (FaceVertex& corner : face.Vertices) corner.U = 0.125f, corner.V = 0.375f;
    };
    struct Case {
        const char* what;
        std::function<void()> before;  // not counted
        std::function<void()> change;
        int64_t compiled;
    };
    const Case cases[] = {
        {"face normals in wire mode: the two meshes' marks", spoilNormals, [&] { run("facenormalmenu"); }, 2},
        {"face normals in wire mode, normals hidden",
         [&] {
             h.window->dispbar->Press("no norm");
             spoilNormals();
         },
         [&] { run("facenormalmenu"); }, 0},
        {"texture coordinates in wire mode", spoilCoordinates, [&] { run("texturecoordinatemenu"); }, 0},
        {"face normals in texture mode: both passes of the three meshes",
         [&] {
             h.window->dispbar->Press("texture");
             spoilNormals();
         },
         [&] { run("facenormalmenu"); }, 6},
        {"texture coordinates in texture mode, normals shown: both passes of the three meshes",
         [&] {
             h.window->dispbar->Press("norm");
             spoilCoordinates();
         },
         [&] { run("texturecoordinatemenu"); }, 6},
        {"wire mode again, then texture mode", [&] { h.window->dispbar->Press("wireframe"); },
         [&] { h.window->dispbar->Press("texture"); }, 0},
        {"and wire mode", [] {}, [&] { h.window->dispbar->Press("wireframe"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        h.controller->CreateCall();
        const int64_t before = h.controller->SceneListsMade();
        c.change();
        EXPECT_EQ(h.controller->SceneListsMade() - before, c.compiled);
    }
    // The lists kept still show the scene as the whole build does.
    ExpectSameAsWholeBuild();
    h.state.RenderMode = kTextureRender;
    ExpectSameAsWholeBuild();
}

// A redraw after a command that changes the faces of every mesh lets each
// mesh's old lists go before it compiles the new ones: at no point does the
// view hold more lists than before the command (a redraw of the same size
// takes no more memory than the lists it replaces; the lists of the other
// render mode, kept for a toggle back, stay), and it draws as the whole
// build. The old lists were held until every new one was compiled: twice
// as many at the peak, where the graphics driver could run out of memory
// inside the build.
TEST_F(ViewSceneListsTest, ARedrawLetsTheOldListsOfAChangedMeshGoBeforeItCompilesItsNewOnes) {
    h.state.SelectionLevel = kFaceLevel;  // meshes 0 and 1 selected, of 3
    SelectFaces(0, {0, 2}, 0);
    const struct {
        const char* what;
        const char* mode;  // the display toolbar's button
        const char* item;
    } cases[] = {
        {"Vertex Order in wire mode", "wireframe", "vertexordermenu"},
        {"Vertex Order in texture mode", "texture", "vertexordermenu"},
        {"Quad2Tri in texture mode", "texture", "quad2trimenu"},
        {"Tri2Quad in wire mode", "wireframe", "tri2quadmenu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        h.window->dispbar->Press(c.mode);
        h.controller->CreateCall();
        const size_t kept = h.controller->SceneListsKept();
        const int64_t made = h.controller->SceneListsMade();
        h.controller->TakeSceneListsAtPeak();
        ui::MenuItemNamed(*h.window, c.item)->trigger();
        EXPECT_GE(h.controller->SceneListsMade() - made, 3);
        EXPECT_LE(h.controller->TakeSceneListsAtPeak(), kept);
        EXPECT_TRUE(h.ClearGLErrors().empty());
    }
    ExpectSameAsWholeBuild();
}

// At the face level each selected mesh's marks are drawn as one run of
// centre points in their selection colours, then one run of normal lines in
// the normal colour (read back in feedback mode).
TEST_F(ViewSceneListsTest, AMeshsMarksAreARunOfPointsThenARunOfLines) {
    h.state.SelectionLevel = kFaceLevel;
    SelectMeshes({0}, 0);
    SelectFaces(0, {2, 5}, 5);
    h.controller->CreateCall();
    ViewControl::CurrentScope scope(h.View());
    // A camera that sees the whole ship (the view sets its own at each
    // paint).
    glViewport(0, 0, 100, 100);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-40, 40, -40, 40, -40, 40);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glCallList(CXXX::kSceneList);
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);
    // The primitives in the order drawn: 'p' a point, 'n' a line in the
    // normal colour; the points' colours.
    const ColorTriple normal = h.state.Colors[NormalColor];
    auto is = [](const GLfloat* colour, const ColorTriple& c) {
        return std::lround(colour[0] * 255) == c.R && std::lround(colour[1] * 255) == c.G &&
               std::lround(colour[2] * 255) == c.B;
    };
    std::string order;
    std::vector<const GLfloat*> points;
    for (GLint at = 0; at < used;) {
        const GLint token = static_cast<GLint>(buffer[static_cast<size_t>(at)]);
        const GLfloat* vertex = &buffer[static_cast<size_t>(at) + 1];
        if (token == GL_POINT_TOKEN) {
            order += 'p';
            points.push_back(vertex + 3);
            at += 1 + 7;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            if (is(vertex + 3, normal)) order += 'n';
            at += 1 + 2 * 7;
        } else if (token == GL_POLYGON_TOKEN) {
            at += 2 + static_cast<GLint>(vertex[0]) * 7;
        } else {
            at += 1;  // a pass-through or bitmap token: none are drawn
        }
    }
    const size_t faces = h.state.Meshes[0].LODs[0].Faces.size();
    EXPECT_EQ(order, std::string(faces, 'p') + std::string(faces, 'n'));
    ASSERT_EQ(points.size(), faces);
    for (size_t f = 0; f < faces; ++f)
        EXPECT_TRUE(is(points[f], f == 5   ? h.state.Colors[PrimarySelectWireColor]
                                  : f == 2 ? h.state.Colors[SecondarySelectWireColor]
                                           : ColorTriple{255, 255, 255}))
            << "face " << f;
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

// The drawing lists carry no selection names: a pick replays pick lists of
// their own, compiled beside the drawing lists of the meshes whose faces can
// meet the pick volume when a pick first needs them, and hits as the whole
// build does.
TEST_F(ViewSceneListsTest, APickCompilesThePickListsOfTheMeshesItCanHit) {
    h.window->renderWindow->viewbar->Press("top");
    h.Load({MeshOf({Square(-9, -9, 0, 3, 2001)}, 1001), MeshOf({Square(6, 6, 0, 3, 2002)}, 1002),
            MeshOf({Square(6, -9, 0, 3, 2003)}, 1003)});
    SelectMeshes({}, -1);
    h.controller->CreateCall();
    h.Grab();
    const int64_t drawing = h.controller->SceneListsMade();

    // List 3 replayed in selection mode: every hit is under the name on the
    // stack before it.
    {
        ViewControl::CurrentScope scope(h.View());
        std::vector<GLuint> buffer(4096);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(77);
        glCallList(CXXX::kSceneList);
        const GLint hits = glRenderMode(GL_RENDER);
        EXPECT_GT(hits, 0);
        for (GLint k = 0, at = 0; k < hits; ++k, at += 3 + static_cast<GLint>(buffer[static_cast<size_t>(at)])) {
            ASSERT_EQ(buffer[static_cast<size_t>(at)], 1u);
            EXPECT_EQ(buffer[static_cast<size_t>(at) + 3], 77u);
        }
    }

    struct Click {
        const char* where;
        Vector3 at;
        PickedName name;
        int64_t pickLists;  // compiled by the click
    };
    const Click clicks[] = {
        {"the second square", {7.5f, 7.5f, 0}, {PickKind::Mesh, 1002}, 1},
        {"the second square again", {7.5f, 7.5f, 0}, {PickKind::Mesh, 1002}, 0},
        {"the first square", {-7.5f, -7.5f, 0}, {PickKind::Mesh, 1001}, 1},
        {"between the squares", {0, 0, 0}, {}, 0},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.where);
        const int64_t before = h.controller->PickListsMade();
        const QPointF at = h.Project(click.at);
        const PickHit hit = h.controller->HitAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
        EXPECT_EQ(hit.Name, click.name);
        EXPECT_EQ(h.controller->PickListsMade() - before, click.pickLists);
    }
    EXPECT_EQ(h.controller->SceneListsMade(), drawing);
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

// At the face level a pick compiles the pick lists of the faces and marks
// of the meshes it can hit alone, every mesh being selected, and hits what
// the whole build hits.
TEST_F(ViewSceneListsTest, AtTheFaceLevelAPickCompilesTheMarksOfTheMeshesItCanHit) {
    h.window->renderWindow->viewbar->Press("top");
    h.Load({MeshOf({Square(-9, -9, 0, 3, 2001)}, 1001), MeshOf({Square(6, 6, 0, 3, 2002)}, 1002),
            MeshOf({Square(6, -9, 0, 3, 2003)}, 1003)});
    h.state.SelectionLevel = kFaceLevel;
    SelectMeshes({0, 1, 2}, 0);
    h.controller->CreateCall();
    h.Grab();
    struct Click {
        const char* where;
        Vector3 at;
        PickedName name;
        int64_t pickLists;  // compiled by the click
    };
    const Click clicks[] = {
        {"the second square's centre", {7.5f, 7.5f, 0}, {PickKind::Face, 2002}, 2},
        {"the first square's centre", {-7.5f, -7.5f, 0}, {PickKind::Face, 2001}, 2},
        {"between the squares", {0, 0, 0}, {}, 0},
        {"the first square's centre again", {-7.5f, -7.5f, 0}, {PickKind::Face, 2001}, 0},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.where);
        const int64_t before = h.controller->PickListsMade();
        const QPointF at = h.Project(click.at);
        const PickHit hit = h.controller->HitAt(static_cast<float>(at.x()), static_cast<float>(at.y()));
        EXPECT_EQ(hit.Name, click.name);
        EXPECT_EQ(h.controller->PickListsMade() - before, click.pickLists);
    }
    ExpectSameAsWholeBuild();
}

// A want of memory while a mesh's lists are compiled (its marks gathered
// into runs, its faces batched) or while a click compiles its pick lists:
// the half list is let go and ended, so that the next build draws and picks
// as a whole one, with no OpenGL error. A list left open took every later
// command of the build into it, and the half list was found again by its
// key.
TEST_F(ViewSceneListsTest, AWantOfMemoryWhileAListIsCompiledLeavesNoHalfList) {
    h.window->renderWindow->viewbar->Press("top");
    h.Load({MeshOf({Square(-9, -9, 0, 3, 2001)}, 1001), MeshOf({Square(6, 6, 0, 3, 2002)}, 1002)});
    h.state.SelectionLevel = kFaceLevel;
    SelectMeshes({0, 1}, 0);
    const QPointF at = h.Project({7.5f, 7.5f, 0});
    const auto hit = [&] { return h.controller->HitAt(static_cast<float>(at.x()), static_cast<float>(at.y())).Name; };
    h.controller->DropSceneLists();
    h.controller->CreateCall();
    const QImage whole = h.Grab();
    ASSERT_EQ(hit(), (PickedName{PickKind::Face, 2002}));
    size_t failed = 0;
    testalloc::AtEveryAllocation([&] { h.controller->DropSceneLists(); },
                                 [&] {
                                     h.controller->CreateCall();
                                     hit();
                                 },
                                 [&](bool completed) {
                                     failed += completed ? 0 : 1;
                                     h.controller->CreateCall();
                                     ExpectSameImage(h.Grab(), whole);
                                     EXPECT_EQ(hit(), (PickedName{PickKind::Face, 2002}));
                                     const auto errors = h.ClearGLErrors();
                                     EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
                                 });
    EXPECT_GT(failed, 5u);
}

// A view context made anew (the view moved to another window and back)
// takes the lists with the old one: the scene is built again in the new
// context and matches the whole build there.
TEST_F(ViewSceneListsTest, ANewContextBuildsTheSceneAgain) {
    h.state.RenderMode = "texture";
    h.state.SelectionLevel = "face";
    SelectFaces(0, {0, 2}, 0);
    ExpectSameAsWholeBuild();

    ViewControl& view = h.View();
    QWidget* home = view.parentWidget();
    const QRect place = view.geometry();
    const uint64_t serial = view.ContextSerial();
    QWidget elsewhere;
    elsewhere.resize(view.size());
    elsewhere.show();
    view.setParent(&elsewhere);
    view.show();
    view.grabFramebuffer();
    view.setParent(home);
    view.setGeometry(place);
    view.show();
    h.Grab();
    EXPECT_GT(view.ContextSerial(), serial);
    ExpectSameAsWholeBuild();
}

}  // namespace
}  // namespace mirvak
