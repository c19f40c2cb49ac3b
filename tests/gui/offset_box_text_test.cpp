// The offset boxes (mesh, face and vertex positions, U and V) move by 0 only
// while their text shows the value stored now. An older value typed back,
// and Enter, moves the selection back to it, as any typed value does.
#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

class OffsetBoxTextTest : public GeometryWindowTest {
protected:
    // Mesh 0 current at the high LOD; at the face and vertex levels its
    // face 0 selected and current, at the vertex level that face's corner 0
    // too.
    void Show(const std::string& level) {
        state().CurrentLOD = kHighLOD;
        Level(level);
        if (level != "mesh") F(0, 0, 0).Selected = -1;
        if (level == "vertex") F(0, 0, 0).Vertices[0].Selected = -1;
        SelectMeshes({0});
        if (level == "mesh") return;
        g().facelist->SetListIndex(0);
        h.refreshers->Refreshers::FaceScreens(0, 0, 0);
        if (level == "vertex") h.refreshers->Refreshers::VertexScreens(0, 0, 0, 0);
        Recorded().clear();
    }
};

// Each box shows its item's value; the item then moves (+5, U by +0.25)
// without the box being refreshed; Enter on the text the box still shows
// moves the item back to that value.
TEST_F(OffsetBoxTextTest, EnterOnATextShowingAnOlderValueMovesBackToIt) {
    struct Case {
        const char* level;
        bool texturePanel;
        std::function<ui::TextBox*()> box;
        std::function<float()> value;  // the current item's value the box shows
        double moved;                  // what the item moves by behind the box's back
    };
    const Case cases[] = {
        {"mesh", false, [&] { return g().Ymeshtext; }, [&] { return L(0, 0).Center.Y; }, 5},
        {"face", false, [&] { return g().Yfacetext; }, [&] { return F(0, 0, 0).Center.Y; }, 5},
        {"vertex", false, [&] { return g().Yvertextext; }, [&] { return F(0, 0, 0).Vertices[0].Position.Y; }, 5},
        {"vertex", true, [&] { return g().Ucoordtext; }, [&] { return F(0, 0, 0).Vertices[0].U; }, 0.25},
        {"vertex", true, [&] { return g().Vcoordtext; }, [&] { return F(0, 0, 0).Vertices[0].V; }, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.texturePanel ? " U/V" : ""));
        Load(ThreeMeshes());
        h.window->propbar->Press(c.texturePanel ? "subtexture" : "subgeometry");
        Show(c.level);
        ui::TextBox* box = c.box();
        const float shown = c.value();
        ASSERT_EQ(box->Text(), FormatValue(shown));

        // The item moves (the mesh with all its faces); the box is not
        // refreshed.
        for (Face& face : L(0, 0).Faces) {
            if (&face != &F(0, 0, 0) && std::string(c.level) != "mesh") continue;
            for (FaceVertex& corner : face.Vertices) {
                if (c.texturePanel)
                    corner.U += static_cast<float>(c.moved), corner.V += static_cast<float>(c.moved);
                else
                    corner.Position.Y += static_cast<float>(c.moved);
            }
        }
        h.controller->UpdateBounds();
        ASSERT_EQ(c.value(), static_cast<float>(shown + c.moved));
        ASSERT_EQ(box->Text(), FormatValue(shown));

        Focus(box);
        Key(box, Qt::Key_Return);
        EXPECT_EQ(c.value(), shown);
        EXPECT_EQ(box->Text(), FormatValue(shown));
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);
        Unfocus();
    }
}

// The mesh box shows 2.5; at the face level a face moves by +5 so that the
// mesh's centre becomes 5; back at the mesh level the box shows 5. Typing
// 2.5 and Enter moves the selected meshes by -2.5.
TEST_F(OffsetBoxTextTest, TheMeshBoxRetypedAfterAFaceMoveMovesTheMeshes) {
    // Mesh 0: two squares from y 0 to 5 (centre 2.5); mesh 2 selected too.
    std::vector<Mesh> meshes = ThreeMeshes();
    meshes[0].LODs[0].Faces = {Square(0, 0, 0, 5, 2001), Square(6, 0, 0, 5, 2002)};
    Load(meshes);
    Level("mesh");
    SelectMeshes({0, 2});
    ASSERT_EQ(g().Ymeshtext->Text(), "2.5");

    Level("face");
    F(0, 0, 0).Selected = -1;
    SelectMeshes({0, 2});
    g().facelist->SetListIndex(0);
    h.refreshers->Refreshers::FaceScreens(0, 0, 0);
    Focus(g().Yfacetext);
    Type(g().Yfacetext, "7.5");  // face 0's centre 2.5 -> 7.5
    Key(g().Yfacetext, Qt::Key_Return);
    Unfocus();
    ASSERT_EQ(L(0, 0).Center.Y, 5);

    Level("mesh");
    ASSERT_EQ(g().Ymeshtext->Text(), "5");  // the face panel's refresh showed the mesh as it is now
    const std::vector<Face> mesh0 = L(0, 0).Faces, mesh2 = L(2, 0).Faces;
    Focus(g().Ymeshtext);
    Type(g().Ymeshtext, "2.5");
    Key(g().Ymeshtext, Qt::Key_Return);
    for (int m : {0, 2}) {
        const std::vector<Face>& before = m == 0 ? mesh0 : mesh2;
        for (size_t f = 0; f < before.size(); ++f)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(L(m, 0).Faces[f].Vertices[static_cast<size_t>(k)].Position.Y,
                          before[f].Vertices[static_cast<size_t>(k)].Position.Y - 2.5f)
                    << "mesh " << m << " face " << f << " corner " << k;
    }
    EXPECT_EQ(L(0, 0).Center.Y, 2.5f);
    EXPECT_EQ(g().Ymeshtext->Text(), "2.5");
}

}  // namespace
}  // namespace mirvak
