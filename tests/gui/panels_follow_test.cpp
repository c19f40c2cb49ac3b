// The panels show the model after the commands that rewrite a list below
// their own: the face panel after an edit at the mesh level, after the fixes
// of the face lists and after the calculators, the vertex lists and boxes
// after the tools that change corners, and the hardpoint and engine-glow
// windows after a new project. Read where the user sees it: the box texts,
// the rows and their current row, the enabled states.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>

#include "geometry_window_support.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint_window_support.h"
#include "model/bitmap_file.h"
#include "util/file_io.h"

namespace mirvak::geomtest {

class PanelsFollowTest : public GeometryWindowTest {
protected:
    QAction* Item(const std::string& name) { return guitest::MenuItem(*h.window, name); }

    // A mesh picked at the mesh level, then a face of it at the face level.
    void PickMeshAndFace(int meshRow, int faceRow) {
        Level("mesh");
        ClickRow(*g().meshlist, meshRow);
        Level("face");
        ClickRow(*g().facelist, faceRow);
        h.refreshers->calls.clear();
    }

    // Types into a box and presses Enter, as the user does.
    void Enter(ui::TextBox* box, const std::string& text) {
        Focus(box);
        Type(box, text);
        Key(box, Qt::Key_Return);
    }

    // The face facelist's current row names (at the high LOD).
    const Face* CurrentFace() {
        const int row = g().facelist->ListIndex();
        if (row < 0) return nullptr;
        const auto named = ParseListRow(g().facelist->List(row), RowKind::FaceRow);
        return named ? &F(named->Mesh, 0, named->Item) : nullptr;
    }

    // With faces selected, facelist has a current selected row and the face
    // panel shows that face, its buttons enabled.
    void ExpectTheCurrentFaceShown() {
        ASSERT_GT(g().facelist->SelCount(), 0);
        const int row = g().facelist->ListIndex();
        ASSERT_GE(row, 0) << "faces selected, no current face";
        EXPECT_TRUE(g().facelist->Selected(row));
        const Face* face = CurrentFace();
        ASSERT_NE(face, nullptr);
        for (ui::TextBox* box : {g().Xfacetext, g().Ifacenormtext, g().X1vectortext})
            EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        EXPECT_EQ(g().Xfacetext->Text(), FormatValue(face->Center.X));
        EXPECT_EQ(g().Yfacetext->Text(), FormatValue(face->Center.Y));
        EXPECT_EQ(g().Kfacenormtext->Text(), FormatValue(face->Normal.Z));
        EXPECT_EQ(g().X1vectortext->Text(), FormatValue(face->SoftwareVector1.X));
        for (QWidget* button : {static_cast<QWidget*>(g().facedeletebut), static_cast<QWidget*>(g().faceassignbut),
                                static_cast<QWidget*>(g().normalflipbut)})
            EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    }
};

// Mesh level, a mesh; face level, a face; mesh level, a new X typed; face
// level: the face stays current, its panel shows where it is now, and its
// own X box moves it.
TEST_F(PanelsFollowTest, AFaceStaysCurrentAndShownAfterItsMeshMoved) {
    PickMeshAndFace(1, 0);  // mesh 1, its quad at x 5 to 7
    ASSERT_EQ(g().Xfacetext->Text(), "6");
    Level("mesh");
    Enter(g().Xmeshtext, FormatValue(L(1, 0).Center.X + 2));
    ASSERT_EQ(F(1, 0, 0).Center.X, 8.0f);
    Level("face");

    EXPECT_EQ(g().facelist->ListIndex(), 0);
    EXPECT_EQ(SelectedRows(*g().facelist), (std::vector<int>{0}));
    EXPECT_EQ(g().Xfacetext->Text(), "8");
    EXPECT_TRUE(g().facedeletebut->isEnabled());

    Enter(g().Xfacetext, "3");
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(F(1, 0, 0).Center.X, 3.0f);
    EXPECT_EQ(g().Xfacetext->Text(), "3");
}

// The commands that write facelist anew, or show the face panel, with a
// face current and selected: afterwards, at the face level, a current face
// is shown. Hitzones writes facelist anew from the mesh panel; the face
// panel's commands after it show the face it left current.
TEST_F(PanelsFollowTest, TheCommandsThatRewriteTheFaceListKeepACurrentFaceShown) {
    const std::vector<std::vector<std::string>> cases = {
        {"quad2trimenu"},
        {"tri2quadmenu"},
        {"hitzonemenu"},
        {"hitzonemenu", "facenormalmenu"},
        {"hitzonemenu", "softwarevectorresmenu"},
    };
    for (const std::vector<std::string>& items : cases) {
        SCOPED_TRACE(items.back());
        Load(ThreeMeshes());
        PickMeshAndFace(1, 1);  // mesh 1, its quad at x 8
        for (const std::string& item : items) Item(item)->trigger();
        Level("face");
        ExpectTheCurrentFaceShown();
    }
}

// The tools that change corners: the eight vertex lists and the current
// corner's boxes show the corners as they are now. The quad at x 5 of mesh
// 1, its corner 2 current.
TEST_F(PanelsFollowTest, TheVertexListsAndBoxesShowTheCornersAfterTheToolsThatChangeThem) {
    struct Case {
        const char* item;
        ui::ListBox* frmgeometry::*list;
        std::vector<std::string> rows;  // of the list, for corners 1 to 4 of face 1 of mesh 2
        ui::TextBox* frmgeometry::*box;
        std::string boxText;  // corner 2
    };
    const Case cases[] = {
        // Corners reversed: the Y of corners 1 to 4 was 0, 0, 2, 2.
        {"vertexordermenu", &frmgeometry::Yvertexlist, {"2", "2", "0", "0"}, &frmgeometry::Yvertextext, "2"},
        // The face's normal (0, 0, 1) at every corner: K was 0.
        {"vertexnormalmenu", &frmgeometry::Kvertnormlist, {"1", "1", "1", "1"}, &frmgeometry::Kvertnormtext, "1"},
        // U, V of corners 1 to 4: 0,0 1,0 1,1 0,1; they were 0.5 each.
        {"texturecoordinatemenu", &frmgeometry::Ucoordlist, {"0", "1", "1", "0"}, &frmgeometry::Ucoordtext, "1"},
        {"texturecoordinatemenu", &frmgeometry::Vcoordlist, {"0", "0", "1", "1"}, &frmgeometry::Vcoordtext, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + (g().*c.list)->objectName().toStdString());
        std::vector<Mesh> meshes = ThreeMeshes();
        for (FaceVertex& corner : meshes[1].LODs[0].Faces[0].Vertices) corner.U = corner.V = 0.5f;
        Load(meshes);
        PickMeshAndFace(1, 0);
        Level("vertex");
        ClickRow(*g().Xvertexlist, 1);
        ASSERT_EQ(g().Xvertextext->Text(), "7");
        Item(c.item)->trigger();

        std::vector<std::string> rows;
        for (int k = 0; k < 4; ++k)
            rows.push_back("(M:2 F:1 V:" + std::to_string(k + 1) + ")  " + c.rows[static_cast<size_t>(k)]);
        EXPECT_EQ(guitest::Rows(*(g().*c.list)), rows);
        for (ui::ListBox* list : g().VertexLists()) EXPECT_EQ(list->ListIndex(), 1) << list->objectName().toStdString();
        EXPECT_EQ((g().*c.box)->Text(), c.boxText);
        EXPECT_TRUE((g().*c.box)->isEnabled());
    }
}

// The quad at x 5 of mesh 1 at the vertex level, its corner 4 (5, 2, 0)
// current and selected; Y typed so that the corner lands on corner 1
// (5, 0, 0), which makes the quad a triangle whose corner 4 is no row of
// the vertex lists: the face panel shows the triangle, the vertex lists its
// three corners, with corner 1, where corner 4 now is, current and shown.
TEST_F(PanelsFollowTest, ACornerTypedOntoTheFirstOfItsQuadLeavesTheTriangleShown) {
    enum class Apply { Enter, PageDown, Leave };
    struct Case {
        const char* name;
        const char* typed;
        Apply apply;
    };
    const Case cases[] = {
        {"Enter", "0", Apply::Enter},
        {"PageDown", "1", Apply::PageDown},
        {"leaving the box", "0", Apply::Leave},
        {"Enter, the rounding pass making the triangle", "0.00001", Apply::Enter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(ThreeMeshes());
        PickMeshAndFace(1, 0);
        Level("vertex");
        ClickRow(*g().Xvertexlist, 3);
        ASSERT_EQ(g().Yvertextext->Text(), "2");
        Focus(g().Yvertextext);
        Type(g().Yvertextext, c.typed);
        if (c.apply == Apply::Leave)
            Focus(g().Xvertexlist);
        else
            Key(g().Yvertextext, c.apply == Apply::Enter ? Qt::Key_Return : Qt::Key_PageDown);

        const Face& face = F(1, 0, 0);
        ASSERT_EQ(face.Vertices[3].Position, face.Vertices[0].Position);
        ASSERT_EQ(face.CornerCount(), 3);
        EXPECT_EQ(g().facelist->ListIndex(), 0);
        EXPECT_EQ(SelectedRows(*g().facelist), (std::vector<int>{0}));
        EXPECT_TRUE(g().Xfacetext->isEnabled());
        EXPECT_EQ(g().Xfacetext->Text(), FormatValue(face.Center.X));
        EXPECT_EQ(g().Yfacetext->Text(), FormatValue(face.Center.Y));
        EXPECT_EQ(guitest::Rows(*g().Yvertexlist),
                  (std::vector<std::string>{"(M:2 F:1 V:1)  0", "(M:2 F:1 V:2)  0", "(M:2 F:1 V:3)  2"}));
        for (ui::ListBox* list : g().VertexLists()) EXPECT_EQ(list->ListIndex(), 0) << list->objectName().toStdString();
        EXPECT_TRUE(g().Yvertextext->isEnabled());
        EXPECT_EQ(g().Xvertextext->Text(), "5");
        EXPECT_EQ(g().Yvertextext->Text(), "0");
    }
}

// Both faces of mesh 1 selected, the first current; at the vertex level a
// corner of the second face picked in the view. The face panel shows the
// face that facelist's current row names now, and Enter in its untouched X
// box at the face level moves nothing.
TEST_F(PanelsFollowTest, ACornerPickedInTheViewBringsItsFaceToTheFacePanel) {
    std::vector<Mesh> meshes = ThreeMeshes();
    int32_t cornerName = 20001;
    for (Mesh& mesh : meshes)
        for (Face& face : mesh.LODs[0].Faces)
            for (FaceVertex& corner : face.Vertices) corner.PickName = cornerName++;
    Load(meshes);
    PickMeshAndFace(1, 1);
    ClickRow(*g().facelist, 0, Qt::ShiftModifier);  // both faces, the quad at x 5 to 7 current
    ASSERT_EQ(SelectedRows(*g().facelist), (std::vector<int>{0, 1}));
    ASSERT_EQ(g().Xfacetext->Text(), "6");
    Level("vertex");

    h.Click(F(1, 0, 1).Vertices[2].Position);  // (10, 2, 0), of the quad at x 8 to 10
    ASSERT_EQ(F(1, 0, 1).Vertices[2].Selected, kTrue);
    EXPECT_EQ(g().facelist->ListIndex(), 1);
    EXPECT_EQ(g().Xfacetext->Text(), "9");
    EXPECT_EQ(g().Xvertextext->Text(), "10");
    EXPECT_EQ(g().meshlist->ListIndex(), 1);
    EXPECT_EQ(g().Xmeshtext->Text(), FormatValue(L(1, 0).Center.X));

    Level("face");
    EXPECT_EQ(g().Xfacetext->Text(), "9");
    Focus(g().Xfacetext);
    Key(g().Xfacetext, Qt::Key_Return);
    EXPECT_EQ(F(1, 0, 0).Center.X, 6.0f);
    EXPECT_EQ(F(1, 0, 1).Center.X, 9.0f);
}

}  // namespace mirvak::geomtest

namespace mirvak::hptest {

// The hardpoint and engine-glow windows each showing an item of the
// project; then File -> New, and an import into the new project.
class NewProjectPanelsTest : public ItemWindowTest {
protected:
    // Every control of the two windows that an item fills: blank and
    // disabled, over lists without rows.
    void ExpectBothWindowsBlank() {
        EXPECT_EQ(HP().hardpointlist->ListCount(), 0);
        for (ui::TextBox* box : {HP().Xhptext, HP().Yhptext, HP().Zhptext}) {
            EXPECT_EQ(box->Text(), "") << box->objectName().toStdString();
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        }
        EXPECT_EQ(HP().hardpointtypetext->ListIndex(), -1);
        for (QWidget* control : std::initializer_list<QWidget*>{HP().hardpointtypetext, HP().hpdeletebut,
                                                                HP().hpsetfacebut, HP().hpsetvertexbut})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        EXPECT_EQ(EG().engineglowlist->ListCount(), 0);
        for (ui::TextBox* box : {EG().Reginnertext, EG().Aegoutertext, EG().Xegtext, EG().Widthegtext,
                                 EG().Xegangletext, EG().Adensity1egtext}) {
            EXPECT_EQ(box->Text(), "") << box->objectName().toStdString();
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        }
        for (QWidget* control :
             std::initializer_list<QWidget*>{EG().egdeletebut, EG().egsetfacebut, EG().eginnerdisplay})
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }
};

TEST_F(NewProjectPanelsTest, NewBlanksTheHardpointAndEngineGlowWindowsAlsoAfterAnImport) {
    Open("hardpoint");
    ClickRow(*HP().hardpointlist, 1);
    ASSERT_EQ(HP().Xhptext->Text(), "-5");
    h.window->propbar->Press("engine glow");
    ClickRow(*EG().engineglowlist, 2);
    ASSERT_EQ(EG().Xegtext->Text(), "-3");
    ASSERT_TRUE(EG().egdeletebut->isEnabled());

    h.dialogs.QueueInputBox("fresh");
    h.window->Item("kvznewmenu")->trigger();
    ASSERT_EQ(h.state.MeshCount(), 0);
    ExpectBothWindowsBlank();

    // An OBJ import into the new project brings meshes, none selected; the
    // windows, shown again, stay blank.
    const std::string start = h.folder.path().toStdString();
    std::array<uint8_t, 1024> palette{};
    ASSERT_EQ(WriteFileAtomically(start, "default.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64))),
              "");
    ASSERT_EQ(WriteFileAtomically(start, "box.obj", std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n")), "");
    h.dialogs.QueueOpenFile(guitest::Choice(start + "/box.obj"));
    h.window->Item("objimportmenu")->trigger();
    ASSERT_EQ(h.state.MeshCount(), 1);
    for (const char* window : {"hardpoint", "engine glow"}) h.window->propbar->Press(window);
    ExpectBothWindowsBlank();
}

}  // namespace mirvak::hptest
