// The position, rotation and scale boxes of the geometry window's mesh and
// face panels and the vertex position boxes, typed into and applied with
// real keys and focus moves: what moves, what the box shows afterwards,
// which refreshers and scene rebuilds follow, the mark, and what a missing
// current item or a bad text leaves.
#include <QEvent>

#include <algorithm>
#include <memory>

#include "geometry/transform.h"
#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

// Every corner position of the model, in order.
std::vector<Vector3> CornerPositions(const State& state) {
    std::vector<Vector3> corners;
    for (const Mesh& mesh : state.Meshes)
        for (const MeshLOD& level : mesh.LODs)
            for (const Face& face : level.Faces)
                for (const FaceVertex& corner : face.Vertices) corners.push_back(corner.Position);
    return corners;
}

const Calls kMeshSteps = {"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall"};

class TransformBoxesTest : public GeometryWindowTest {
protected:
    // The three levels as the user reaches them, each with its current item
    // shown in the panel:
    //  mesh:   meshes 0 and 2 selected at "high", mesh 0 current;
    //  face:   meshes 0 and 1 selected, faces (0, 1) and (1, 0) selected,
    //          (0, 1) current (facelist row 1);
    //  vertex: mesh 0 and both its faces selected, corner 1 of face 0 and
    //          corner 0 of the triangle selected, the first current.
    void Show(EditLevel level) {
        state().CurrentLOD = kHighLOD;
        switch (level) {
        case EditLevel::Mesh:
            Level("mesh");
            SelectMeshes({0, 2});
            break;
        case EditLevel::Face:
            Level("face");
            F(0, 0, 1).Selected = -1;
            F(1, 0, 0).Selected = -1;
            SelectMeshes({0, 1});
            g().facelist->SetListIndex(1);
            h.refreshers->Refreshers::FaceScreens(0, 0, 1);
            break;
        case EditLevel::Vertex:
            Level("vertex");
            SetFaceFlags(0, 0, -1, false);
            F(0, 0, 0).Vertices[1].Selected = -1;
            F(0, 0, 1).Vertices[0].Selected = -1;
            SelectMeshes({0});
            h.refreshers->Refreshers::FaceScreens(0, 0, 0);
            h.refreshers->Refreshers::VertexScreens(0, 0, 0, 1);
            break;
        }
        Recorded().clear();
    }

    // The X position box of a level and the steps that follow its Enter.
    ui::TextBox* XBox(EditLevel level) {
        return level == EditLevel::Mesh ? g().Xmeshtext : level == EditLevel::Face ? g().Xfacetext : g().Xvertextext;
    }
    static Calls EnterSteps(EditLevel level) {
        Calls calls;
        switch (level) {
        case EditLevel::Mesh:
            calls = kMeshSteps;
            break;
        case EditLevel::Face:
            calls = {"FaceScreens(0,0,1)", "CreateCall"};
            break;
        case EditLevel::Vertex:
            calls = {"FaceScreens(0,0,0)", "VertexScreens(0,0,0,1)", "CreateCall"};
            break;
        }
        return calls;
    }
    // The calls of a stepping key: the steps, and the view repainted once,
    // after the scene rebuild. The box's own repaint paints nothing of the
    // view (the bounds step's camera change has asked for a view repaint by
    // then, which would replay the old scene); when the window system lets
    // the box paint at once, it paints before the rebuild.
    void ExpectKeySteps(EditLevel level) {
        Calls steps;
        for (const std::string& call : Recorded()) {
            if (call == "Paint of the box") {
                EXPECT_EQ(std::count(steps.begin(), steps.end(), "CreateCall"), 0)
                    << ::testing::PrintToString(Recorded());
                continue;
            }
            steps.push_back(call);
        }
        Calls expected = EnterSteps(level);
        expected.push_back("Draw");
        EXPECT_EQ(steps, expected);
    }
    // Writes "Paint of the box" into the calls each time box paints.
    void RecordPaints(ui::TextBox* box) {
        painted_ = std::make_unique<PaintRecorder>(Recorded());
        box->installEventFilter(painted_.get());
    }

private:
    struct PaintRecorder : QObject {
        explicit PaintRecorder(Calls& calls) : calls(calls) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) calls.push_back("Paint of the box");
            return false;
        }
        Calls& calls;
    };
    std::unique_ptr<PaintRecorder> painted_;

protected:
    // The reference value of each level on X.
    float Reference(EditLevel level) {
        switch (level) {
        case EditLevel::Mesh:
            return L(0, 0).Center.X;
        case EditLevel::Face:
            return F(0, 0, 1).Center.X;
        case EditLevel::Vertex:
            break;
        }
        return F(0, 0, 0).Vertices[1].Position.X;
    }
};

const char* Name(EditLevel level) {
    return level == EditLevel::Mesh ? "mesh" : level == EditLevel::Face ? "face" : "vertex";
}

TEST_F(TransformBoxesTest, PositionBoxesMoveTheSelectionSoThatTheCurrentItemLandsOnTheTypedValue) {
    struct Case {
        EditLevel level;
        const char* typed;
        // X of: mesh 0 high quad corner 0, its triangle corner 0 and corner 3,
        // its quad corner 1, mesh 1 quad corner 0, mesh 2 quad corner 0,
        // mesh 0 low quad corner 0.
        std::vector<float> x;
        const char* shown;  // the box afterwards
    };
    const Case cases[] = {
        // Mesh 0 spans x 0 to 5: centre 2.5; mesh 2 moves with it, at "high" only.
        {EditLevel::Mesh, "12.5", {10, 13, 13, 12, 5, 21, 0}, "12.5"},
        // The triangle (x 3 to 5, centre 4) and mesh 1's first quad.
        {EditLevel::Face, "14", {0, 13, 13, 2, 15, 11, 0}, "14"},
        // Corner 1 of the quad (x 2) and the triangle's corner 0 with its corner 3.
        {EditLevel::Vertex, "12", {0, 13, 13, 12, 5, 11, 0}, "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.level));
        Load(ThreeMeshes());
        Show(c.level);
        ui::TextBox* box = XBox(c.level);
        Focus(box);
        Type(box, c.typed);
        RecordPaints(box);
        Recorded().clear();
        Key(box, Qt::Key_Return);

        EXPECT_EQ((std::vector<float>{F(0, 0, 0).Vertices[0].Position.X, F(0, 0, 1).Vertices[0].Position.X,
                                      F(0, 0, 1).Vertices[3].Position.X, F(0, 0, 0).Vertices[1].Position.X,
                                      F(1, 0, 0).Vertices[0].Position.X, F(2, 0, 0).Vertices[0].Position.X,
                                      F(0, 1, 0).Vertices[0].Position.X}),
                  c.x);
        EXPECT_EQ(box->Text(), c.shown);
        ExpectKeySteps(c.level);
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

TEST_F(TransformBoxesTest, APositionBoxAppliedAsItsRefresherWroteItMovesNothing) {
    // Far from the origin the boxes show 7 digits, fewer than the model
    // holds (12347.625 shows as 12347.62): applying that text would move by
    // the remainder.
    std::vector<Mesh> meshes = ThreeMeshes();
    for (Mesh& mesh : meshes)
        for (MeshLOD& level : mesh.LODs)
            for (Face& face : level.Faces)
                for (FaceVertex& corner : face.Vertices) corner.Position.X += 12345.125f;
    for (const EditLevel level : {EditLevel::Mesh, EditLevel::Face, EditLevel::Vertex}) {
        SCOPED_TRACE(Name(level));
        Load(meshes);
        Show(level);
        ui::TextBox* box = XBox(level);
        ASSERT_NE(ParseValue<double>(box->Text()), static_cast<double>(Reference(level))) << box->Text();
        const std::vector<Vector3> before = CornerPositions(state());

        Focus(box);
        RecordPaints(box);
        Recorded().clear();
        Key(box, Qt::Key_Return);  // Enter without typing
        EXPECT_EQ(CornerPositions(state()), before);
        ExpectKeySteps(level);
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);  // applied all the same

        state().ModelChanged = kNoUnsavedChanges;
        Unfocus();  // leaving it
        EXPECT_EQ(CornerPositions(state()), before);
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);

        // The same digits typed by the user are what the box showed: also
        // no move. Other digits move by their difference.
        Focus(box);
        const std::string shown = box->Text();
        Type(box, shown);
        Key(box, Qt::Key_Return);
        EXPECT_EQ(CornerPositions(state()), before);
        Type(box, FormatValue(ParseValue<double>(shown).value() + 1));
        Key(box, Qt::Key_Return);
        EXPECT_NE(CornerPositions(state()), before);
        Unfocus();
    }
}

TEST_F(TransformBoxesTest, PageUpStepsThePositionBoxFromItsTextAndMovesAtOnce) {
    Show(EditLevel::Mesh);
    Focus(g().Ymeshtext);
    RecordPaints(g().Ymeshtext);
    Recorded().clear();
    Key(g().Ymeshtext, Qt::Key_PageUp);  // centre y 1 -> 2
    EXPECT_EQ(F(0, 0, 0).Vertices[0].Position.Y, 1);
    EXPECT_EQ(F(2, 0, 0).Vertices[0].Position.Y, 1);
    EXPECT_EQ(F(1, 0, 0).Vertices[0].Position.Y, 0);
    EXPECT_EQ(g().Ymeshtext->Text(), "2");
    ExpectKeySteps(EditLevel::Mesh);
}

// The turns use 3.141592 for pi, as the stored models expect: a full turn
// leaves a trace, which the rounding keeps.
TEST_F(TransformBoxesTest, RotationBoxesTurnAboutTheOriginWithTheProgramsPi) {
    struct Case {
        EditLevel level;
        ui::TextBox* frmgeometry::*box;
        const char* degrees;
        Vector3 from, to;
    };
    const Case cases[] = {
        {EditLevel::Mesh, &frmgeometry::Xmeshangletext, "360", {0, 1000, 0}, {0, 1000, -0.0013f}},
        {EditLevel::Mesh, &frmgeometry::Xmeshangletext, "45", {0, 10, 0}, {0, 7.0711f, 7.0711f}},
        {EditLevel::Mesh, &frmgeometry::Zmeshangletext, "90", {10, 0, 0}, {0, -10, 0}},  // the Z box turns back
        {EditLevel::Face, &frmgeometry::Xfaceangletext, "180", {0, 100, 0}, {0, -100, 0.0001f}},
        {EditLevel::Face, &frmgeometry::Yfaceangletext, "90", {10, 0, 0}, {0, 0, -10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Name(c.level)) + " " + c.degrees);
        std::vector<Mesh> meshes = ThreeMeshes();
        // The corner to turn is corner 0 of the first face of each selected
        // mesh; the face level turns the triangle of mesh 0.
        for (Mesh& mesh : meshes) mesh.LODs[0].Faces[0].Vertices[0].Position = c.from;
        meshes[0].LODs[0].Faces[1].Vertices[0].Position = c.from;
        meshes[0].LODs[0].Faces[1].Vertices[3].Position = c.from;
        Load(meshes);
        Show(c.level);
        ui::TextBox* box = g().*c.box;
        Focus(box);
        Type(box, c.degrees);
        Recorded().clear();
        Key(box, Qt::Key_Return);

        const Face& turned = c.level == EditLevel::Mesh ? F(2, 0, 0) : F(0, 0, 1);
        EXPECT_EQ(turned.Vertices[0].Position, c.to);
        const Face& still = c.level == EditLevel::Mesh ? F(1, 0, 0) : F(0, 0, 0);
        EXPECT_EQ(still.Vertices[0].Position, c.from);  // not selected
        EXPECT_EQ(box->Text(), "0");
        // No repaint: the rotation boxes do not step.
        EXPECT_EQ(Recorded(), c.level == EditLevel::Mesh ? kMeshSteps : (Calls{"FaceScreens(0,0,1)", "CreateCall"}));
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);
    }
}

TEST_F(TransformBoxesTest, ScaleBoxesWorkAboutTheModelCentreOrTheFacesMeshCentre) {
    struct Case {
        EditLevel level;
        ui::TextBox* frmgeometry::*box;
        const char* percent;
        std::vector<float> x;  // mesh 0 quad corner 1, triangle corner 1, mesh 2 quad corner 0
    };
    const Case cases[] = {
        // The model spans x 0 to 13: centre 6.5.
        {EditLevel::Mesh, &frmgeometry::Xmeshsizetext, "50", {4.25f, 5.75f, 8.75f}},
        // The triangle about mesh 0's centre, 2.5.
        {EditLevel::Face, &frmgeometry::Xfacesizetext, "200", {2, 7.5f, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.level));
        Load(ThreeMeshes());
        Show(c.level);
        ui::TextBox* box = g().*c.box;
        Focus(box);
        Type(box, c.percent);
        Key(box, Qt::Key_Return);
        EXPECT_EQ((std::vector<float>{F(0, 0, 0).Vertices[1].Position.X, F(0, 0, 1).Vertices[1].Position.X,
                                      F(2, 0, 0).Vertices[0].Position.X}),
                  c.x);
        EXPECT_EQ(box->Text(), "100");
    }
}

TEST_F(TransformBoxesTest, WithoutAUsableCurrentItemOrANumberNothingChanges) {
    const std::string noNumber = "\"1,5\" is not a number this box can hold.";
    struct Case {
        const char* name;
        EditLevel level;
        std::function<void(frmgeometry&, State&)> spoil;  // takes the current item away
        ui::TextBox* frmgeometry::*box;
        const char* typed;
        std::string message;  // empty: no message
    };
    const Case cases[] = {
        {"no current mesh", EditLevel::Mesh, [](frmgeometry& g, State&) { g.meshlist->SetListIndex(-1); },
         &frmgeometry::Xmeshtext, "3", "There is no current mesh at this level of detail. Nothing was changed."},
        {"a current mesh without the low LOD", EditLevel::Mesh,
         [](frmgeometry& g, State& state) {
             state.CurrentLOD = kLowLOD;
             g.meshlist->SetListIndex(1);
         },
         &frmgeometry::Xmeshangletext, "30", "There is no current mesh at this level of detail. Nothing was changed."},
        {"no current face row", EditLevel::Face, [](frmgeometry& g, State&) { g.facelist->SetListIndex(-1); },
         &frmgeometry::Xfacesizetext, "50", "There is no current face. Nothing was changed."},
        {"no face rows at all", EditLevel::Face, [](frmgeometry& g, State&) { g.facelist->Clear(); },
         &frmgeometry::Xfacetext, "3", ""},
        {"no current vertex row", EditLevel::Vertex,
         [](frmgeometry& g, State&) {
             for (ui::ListBox* list : g.VertexLists()) list->SetListIndex(-1);
         },
         &frmgeometry::Yvertextext, "3", "There is no current vertex. Nothing was changed."},
        {"a text that is no number", EditLevel::Face, [](frmgeometry&, State&) {}, &frmgeometry::Yfacetext, "1,5",
         noNumber},
        {"a scale beyond a Single", EditLevel::Mesh, [](frmgeometry&, State&) {}, &frmgeometry::Xmeshsizetext, "1e40",
         "A new value would lie beyond the range of a Single. Nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(ThreeMeshes());
        Show(c.level);
        c.spoil(g(), state());
        ui::TextBox* box = g().*c.box;
        box->setEnabled(true);  // as a refresher may leave it
        const std::vector<Vector3> before = CornerPositions(state());
        const size_t messages = h.dialogs.MsgBoxPrompts().size();
        Focus(box);
        Type(box, c.typed);
        RecordPaints(box);
        Recorded().clear();
        Key(box, Qt::Key_Return);
        Unfocus();  // and leaving it: refused or not, the focus moves on
        EXPECT_FALSE(box->hasFocus());

        EXPECT_EQ(CornerPositions(state()), before);
        EXPECT_TRUE(Recorded().empty());
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
        const std::vector<std::string> prompts = h.dialogs.MsgBoxPrompts();
        if (c.message.empty()) {
            EXPECT_EQ(prompts.size(), messages);
        } else {
            ASSERT_EQ(prompts.size(), messages + 2);  // Enter, then leaving
            EXPECT_EQ(prompts.back(), c.message);
        }
    }
}

}  // namespace
}  // namespace mirvak
