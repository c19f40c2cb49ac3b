// Picking: clicks at the projected positions of meshes, faces and corners
// select them as the view shows them; overlays and the second texture pass
// select nothing; the hit records are read as the view's depths mean them.
#include <gtest/gtest.h>
#include <QImage>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hitzone/gui/frmtransformation.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

class ViewPickTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetColours();
        viewtest::AntialiasingOff(*h.window);
    }

    // Remembers the hit records of the next replays.
    void CaptureRecords() {
        std::function<void(const std::vector<int32_t>&)> pass = h.View().Pick;
        h.View().Pick = [this, pass](const std::vector<int32_t>& items) {
            records = items;
            pass(items);
        };
    }

    // Whether the names of a hit record name a record of the model: a kind
    // the pick knows, then the record's name.
    static bool NamesARecord(const std::vector<int32_t>& names) {
        return names.size() >= 2 && names[0] >= static_cast<int32_t>(PickKind::Mesh) &&
               names[0] <= static_cast<int32_t>(PickKind::Corner);
    }

    // The names of the hit records, record by record.
    std::vector<std::vector<int32_t>> RecordNames() const {
        std::vector<std::vector<int32_t>> names;
        for (size_t at = 0; at + 3 <= records.size();) {
            const size_t n = static_cast<uint32_t>(records[at]);
            names.emplace_back(records.begin() + static_cast<std::ptrdiff_t>(at + 3),
                               records.begin() + static_cast<std::ptrdiff_t>(std::min(records.size(), at + 3 + n)));
            at += 3 + n;
        }
        return names;
    }

    void Shift(bool held) {
        if (held)
            h.controller->KeyDown(16, 1);
        else
            h.controller->KeyUp(16, 0);
    }

    std::vector<int> SelectedRows(const ui::ListBox& list) {
        std::vector<int> rows;
        for (int r = 0; r < list.ListCount(); ++r)
            if (list.Selected(r)) rows.push_back(r);
        return rows;
    }

    ViewHarness h;
    std::vector<int32_t> records;
};

// Two faces over each other: the click selects the one the view shows, in
// either order of depth. The faces lie on both sides of the middle of the
// depth range, where a signed reading of the depths would pick the hidden one.
TEST_F(ViewPickTest, OverlappingFacesSelectTheOneInFront) {
    h.state.RenderMode = "texture";
    for (float upper : {1.0f, -1.0f}) {
        SCOPED_TRACE(upper);
        Mesh a = MeshOf({Square(-3, -3, upper, 6, 2001), Square(-8, 6, 0, 1, 2003)}, 1001);
        Mesh b = MeshOf({Square(-3, -3, -upper, 6, 2002), Square(7, -8, 0, 1, 2004)}, 1002);
        a.LODs[0].Selected = -1;
        b.LODs[0].Selected = -1;
        h.Load({a, b});
        h.Geometry().meshlist->SetListIndex(0);
        h.controller->CreateCall();
        // Mesh 1 draws in the primary colour, mesh 2 in the secondary one.
        const QRgb seen = h.PixelAt(h.Grab(), {0, 0, 0});
        ASSERT_TRUE(seen == qRgb(255, 0, 0) || seen == qRgb(0, 255, 0)) << ColourText(seen);
        const int shown = seen == qRgb(255, 0, 0) ? 0 : 1;
        EXPECT_EQ(shown, upper > 0 ? 0 : 1);  // the view shows the face of greater Z from above

        h.Click({0, 0, 0});
        EXPECT_EQ(h.Geometry().meshlist->ListIndex(), shown);
        EXPECT_EQ(h.state.Meshes[static_cast<size_t>(shown)].LODs[0].Selected, -1);
        EXPECT_EQ(h.state.Meshes[static_cast<size_t>(1 - shown)].LODs[0].Selected, 0);
        EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), std::vector<int>{shown});
    }
}

// The second texture pass and the overlays are recorded under no name: a
// click through them names only what the first pass and the marks drew.
TEST_F(ViewPickTest, SecondPassAndOverlaysCarryNoName) {
    CaptureRecords();
    h.state.RenderMode = "texture";
    Mesh a = MeshOf({Square(-7, -3, 0, 6, 2001)}, 1001);
    Mesh b = MeshOf({Square(1, -3, 0, 6, 2002)}, 1002);
    h.Load({a, b});
    h.Click({-4, 0, 0});
    const int32_t meshKind = static_cast<int32_t>(PickKind::Mesh);
    for (const auto& names : RecordNames())
        if (NamesARecord(names)) {
            EXPECT_EQ(names, (std::vector<int32_t>{meshKind, 1001}));
        }
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);

    // The hitzone box of the current mesh, away from every face: a click on
    // its edge changes no selection.
    h.state.RenderMode = "wire";
    h.state.ToolWindow = "hitzone";
    h.state.Meshes[0].HitzoneMin = {-6, 4, -1};
    h.state.Meshes[0].HitzoneMax = {6, 6, 1};
    h.state.Meshes[0].HitzoneSpan = {12, 2, 2};
    h.controller->CreateCall();
    h.refreshers->calls.clear();
    h.Click({0, 6, 0});
    ASSERT_FALSE(RecordNames().empty());
    for (const auto& names : RecordNames()) EXPECT_FALSE(NamesARecord(names));
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, -1);
    EXPECT_EQ(h.state.Meshes[1].LODs[0].Selected, 0);
    EXPECT_TRUE(h.refreshers->calls.empty());
}

TEST_F(ViewPickTest, MeshClicksReplaceOrWithShiftAdd) {
    Mesh a = MeshOf({Square(-7, -3, 0, 6, 2001)}, 1001);
    Mesh b = MeshOf({Square(1, -3, 0, 6, 2002)}, 1002);
    a.LODs[0].Faces[0].Selected = -1;
    a.LODs[0].Faces[0].Vertices[1].Selected = -1;
    h.Load({a, b});
    const Vector3 centreA = h.state.Meshes[0].LODs[0].Center;
    const Vector3 centreB = h.state.Meshes[1].LODs[0].Center;

    h.Click(centreA);
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), std::vector<int>{0});
    // Without Shift the faces and corners of the level lose their selection.
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Selected, 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Vertices[1].Selected, 0);
    EXPECT_EQ(h.refreshers->calls,
              (std::vector<std::string>{"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "MeshScreens(0,0)",
                                        "FaceScreens(0,0,-1)", "VertexScreens(0,0,-1,-1)"}));

    // Clicking it again keeps it selected and current.
    h.Click(centreA);
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, -1);

    Shift(true);
    h.refreshers->calls.clear();
    h.Click(centreB);
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 1);
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), (std::vector<int>{0, 1}));
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, -1);
    EXPECT_EQ(h.refreshers->calls,
              (std::vector<std::string>{"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "MeshScreens(1,0)"}));

    Shift(false);
    h.Click(centreB);
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), std::vector<int>{1});
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, 0);

    // In wire mode an edge of a face carries its mesh's name.
    h.Click({-4, -3, 0});
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), std::vector<int>{0});
}

TEST_F(ViewPickTest, FaceClicksSelectFacesOfSelectedMeshes) {
    h.state.RenderMode = "texture";
    h.state.SelectionLevel = "face";
    Mesh a = MeshOf({Square(-7, -7, 0, 6, 2001), Square(1, -7, 0, 6, 2002)}, 1001);
    Mesh b = MeshOf({Square(-3, 1, 0, 6, 2003)}, 1002);
    a.LODs[0].Selected = -1;
    a.LODs[0].Faces[0].Selected = -1;
    a.LODs[0].Faces[0].Vertices[2].Selected = -1;
    h.Load({a, b});
    h.Geometry().facelist->SetRows({"M:1 F:1", "M:1 F:2"});
    h.Geometry().facelist->SetSelected(0, true);

    h.Click({3, -5, 0});  // face 2 of mesh 1
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[1].Selected, -1);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Selected, 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Vertices[2].Selected, 0);
    EXPECT_EQ(h.Geometry().facelist->ListIndex(), 1);
    EXPECT_EQ(SelectedRows(*h.Geometry().facelist), std::vector<int>{1});
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.refreshers->calls, (std::vector<std::string>{"FaceScreens(0,0,1)", "VertexScreens(0,0,1,-1)"}));

    // With Shift, face 1 joins the selection.
    Shift(true);
    h.refreshers->calls.clear();
    h.Click({-4, -5, 0});
    EXPECT_EQ(SelectedRows(*h.Geometry().facelist), (std::vector<int>{0, 1}));
    EXPECT_EQ(h.Geometry().facelist->ListIndex(), 0);
    EXPECT_EQ(h.refreshers->calls, std::vector<std::string>{"FaceScreens(0,0,0)"});

    // A face of a mesh that is not selected: nothing is selected; without
    // Shift the faces of the level are cleared and the face panel blanked.
    Shift(false);
    h.refreshers->calls.clear();
    h.Click({0, 4, 0});
    EXPECT_EQ(h.state.Meshes[1].LODs[0].Faces[0].Selected, 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Selected, 0);
    EXPECT_TRUE(SelectedRows(*h.Geometry().facelist).empty());
    EXPECT_EQ(h.refreshers->calls,
              (std::vector<std::string>{"FaceScreens(1,0,-1)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}));
}

TEST_F(ViewPickTest, CornerClicksSelectCornersOfSelectedFaces) {
    h.state.SelectionLevel = "vertex";
    Mesh a = MeshOf({Square(-6, -6, 0, 12, 2001)}, 1001);
    a.LODs[0].Selected = -1;
    a.LODs[0].Faces[0].Selected = -1;
    for (int k = 0; k < 4; ++k) a.LODs[0].Faces[0].Vertices[static_cast<size_t>(k)].PickName = 20001 + k;
    a.LODs[0].Faces[0].Vertices[0].Selected = -1;
    h.Load({a});
    h.Geometry().facelist->SetRows({"M:1 F:1"});
    frmgeometry& g = h.Geometry();
    ui::ListBox* lists[8] = {g.Xvertexlist,   g.Yvertexlist,   g.Zvertexlist, g.Ivertnormlist,
                             g.Jvertnormlist, g.Kvertnormlist, g.Ucoordlist,  g.Vcoordlist};
    for (ui::ListBox* list : lists)
        list->SetRows({"(M:1 F:1 V:1)  0", "(M:1 F:1 V:2)  0", "(M:1 F:1 V:3)  0", "(M:1 F:1 V:4)  0"});

    h.Click(h.state.Meshes[0].LODs[0].Faces[0].Vertices[2].Position);
    const Face& face = h.state.Meshes[0].LODs[0].Faces[0];
    EXPECT_EQ(face.Vertices[2].Selected, -1);
    EXPECT_EQ(face.Vertices[0].Selected, 0);
    for (ui::ListBox* list : lists) {
        EXPECT_EQ(list->ListIndex(), 2);
        EXPECT_EQ(SelectedRows(*list), std::vector<int>{2});
    }
    // facelist had no current row: the corner's face row becomes current and
    // the face panel shows that face before the corner.
    EXPECT_EQ(g.facelist->ListIndex(), 0);
    EXPECT_EQ(h.refreshers->calls, (std::vector<std::string>{"FaceScreens(0,0,0)", "VertexScreens(0,0,0,2)"}));

    // Empty space at the vertex level clears the corners, keeps the face.
    h.refreshers->calls.clear();
    h.ClickAt({2, 2});
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Vertices[2].Selected, 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Faces[0].Selected, -1);
    for (ui::ListBox* list : lists) {
        EXPECT_EQ(list->ListIndex(), -1);
        EXPECT_TRUE(SelectedRows(*list).empty());
    }
    EXPECT_EQ(h.refreshers->calls, (std::vector<std::string>{"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)",
                                                             "VertexScreens(-1,0,-1,-1)"}));
}

// A click on empty space clears the current level, Shift held or not.
TEST_F(ViewPickTest, EmptySpaceClearsTheCurrentLevel) {
    struct Case {
        SelectionLevelValue level;
        bool shift;
        int16_t meshSelected, faceSelected;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"mesh",
         false,
         0,
         0,
         {"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "MeshScreens(-1,0)", "FaceScreens(-1,0,-1)",
          "VertexScreens(-1,0,-1,-1)"}},
        {"face",
         true,
         -1,
         0,
         {"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}},
        {"vertex", false, -1, -1, {"HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "VertexScreens(-1,0,-1,-1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        h.state.SelectionLevel = c.level;
        Mesh a = MeshOf({Square(-2, -2, 0, 4, 2001)}, 1001);
        a.LODs[0].Selected = -1;
        a.LODs[0].Faces[0].Selected = -1;
        a.LODs[0].Faces[0].Vertices[3].Selected = -1;
        h.Load({a, MeshOf({Square(6, 6, 0, 1, 2002)}, 1002)});
        h.Geometry().meshlist->SetListIndex(0);
        h.Geometry().facelist->SetRows({"M:1 F:1"});
        h.Geometry().facelist->SetListIndex(0);
        h.Geometry().facelist->SetSelected(0, true);
        Shift(c.shift);
        h.refreshers->calls.clear();
        h.ClickAt({3, 3});
        const Face& face = h.state.Meshes[0].LODs[0].Faces[0];
        EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, c.meshSelected);
        EXPECT_EQ(face.Selected, c.faceSelected);
        EXPECT_EQ(face.Vertices[3].Selected, 0);
        EXPECT_EQ(h.Geometry().meshlist->ListIndex(), c.meshSelected == -1 ? 0 : -1);
        EXPECT_EQ(h.Geometry().facelist->ListIndex(), c.faceSelected == -1 ? 0 : -1);
        EXPECT_EQ(h.refreshers->calls, c.calls);
        Shift(false);
    }
}

// The walk over the hit records, with records made by hand.
TEST_F(ViewPickTest, HitRecordsChooseTheSmallestDepth) {
    struct Case {
        const char* what;
        std::vector<int32_t> items;
        int current;  // the current row of meshlist afterwards
    };
    const int32_t far = 0x60000000, nearer = 0x20000000;
    const int32_t upper = static_cast<int32_t>(0x90000000u);  // 2^31 and more
    const int32_t mesh = static_cast<int32_t>(PickKind::Mesh), face = static_cast<int32_t>(PickKind::Face);
    const Case cases[] = {
        {"smallest depth wins", {2, far, far, mesh, 1001, 2, nearer, nearer, mesh, 1002}, 1},
        {"a tie keeps the first", {2, far, far, mesh, 1002, 2, far, far, mesh, 1001}, 1},
        {"nameless records never win",
         {1, nearer, nearer, -1, 2, nearer, nearer, 0, -1, 2, far, far, mesh, 1001},
         0},
        // A face named as mesh 2's LOD is: no face has that name.
        {"the kind says what a name names", {2, nearer, nearer, face, 1002, 2, far, far, mesh, 1001}, -1},
        {"depths read unsigned", {2, upper, upper, mesh, 1001, 2, far, far, mesh, 1002}, 1},
    };
    h.Load({MeshOf({Square(-7, -3, 0, 6, 2001)}, 1001), MeshOf({Square(1, -3, 0, 6, 2002)}, 1002)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.Geometry().meshlist->SetListIndex(-1);
        h.controller->Pick(c.items);
        EXPECT_EQ(h.Geometry().meshlist->ListIndex(), c.current);
    }

    // Records of a kind the scene does not load select nothing, but the
    // scene is built.
    h.window->transformationWindow->rotanimaxis->SetValue(1);
    for (int32_t kind : {0, 4, -1}) {
        SCOPED_TRACE(kind);
        h.Geometry().meshlist->SetListIndex(-1);
        h.refreshers->calls.clear();
        const int16_t angle = h.state.PreviewAngle;
        h.controller->Pick({2, far, far, kind, 1001});
        EXPECT_EQ(h.Geometry().meshlist->ListIndex(), -1);
        EXPECT_TRUE(h.refreshers->calls.empty());
        EXPECT_EQ(h.state.PreviewAngle, (angle + 5) % 360);
    }
}

// At the low level meshes without a low LOD take no part.
TEST_F(ViewPickTest, LowLevelPassesOverMeshesWithoutALowLOD) {
    h.state.CurrentLOD = "low";
    Mesh two = MeshOf({Square(-7, -3, 0, 6, 2001)}, 1001);
    MeshLOD low;
    low.PickName = 1003;
    low.LODDistance = 1000;
    low.Faces = {Square(-7, -3, 0, 6, 2003)};
    two.LODs.push_back(low);
    Mesh one = MeshOf({Square(1, -3, 0, 6, 2002)}, 1002);
    one.LODs[0].Selected = -1;
    h.Load({two, one});
    h.Click(h.state.Meshes[0].LODs[1].Center);
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.state.Meshes[0].LODs[1].Selected, -1);
    EXPECT_EQ(h.state.Meshes[0].LODs[0].Selected, 0);
    EXPECT_EQ(h.state.Meshes[1].LODs[0].Selected, -1);  // not walked at "low"
}

// The LOD buttons show the selection held at the chosen LOD and refresh the
// panels for the first selected rows.
TEST_F(ViewPickTest, LODButtonsShowTheSelectionOfTheirLevel) {
    auto twoLevels = [](float x, int32_t name) {
        Mesh mesh = MeshOf({Square(x, -3, 0, 4, name + 1000)}, name);
        MeshLOD low;
        low.PickName = name + 100;
        low.LODDistance = 1000;
        low.Faces = {Square(x, -3, 0, 4, name + 1100)};
        mesh.LODs.push_back(low);
        return mesh;
    };
    Mesh a = twoLevels(-7, 1001), b = twoLevels(-2, 1002);
    Mesh single = MeshOf({Square(3, -3, 0, 4, 2003)}, 1003);
    a.LODs[0].Selected = -1;
    b.LODs[1].Selected = -1;
    single.LODs[0].Selected = -1;
    h.Load({a, b, single});
    h.Geometry().facelist->SetRows({"M:2 F:1"});
    h.Geometry().facelist->SetSelected(0, true);
    h.window->dispbar->Press("low level");
    EXPECT_EQ(h.state.CurrentLOD.Text(), "low");
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), std::vector<int>{1});
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 1);
    EXPECT_EQ(h.Geometry().facelist->ListIndex(), 0);
    EXPECT_EQ(h.refreshers->calls,
              (std::vector<std::string>{"MeshScreens(1,1)", "FaceScreens(1,1,0)", "VertexScreens(-1,1,-1,-1)"}));

    h.refreshers->calls.clear();
    h.Geometry().facelist->SetAllSelected(false);
    h.window->dispbar->Press("high level");
    EXPECT_EQ(SelectedRows(*h.Geometry().meshlist), (std::vector<int>{0, 2}));
    EXPECT_EQ(h.Geometry().meshlist->ListIndex(), 0);
    EXPECT_EQ(h.refreshers->calls,
              (std::vector<std::string>{"MeshScreens(0,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}));
}

}  // namespace
}  // namespace mirvak
