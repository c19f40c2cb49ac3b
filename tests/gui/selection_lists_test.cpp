// The geometry window's selection lists driven by real clicks and keys:
// what each sequence leaves in the Selected flags, the rows, the current
// rows, and which refreshers and scene rebuilds follow. Selecting never
// marks the model changed.
#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

// One user action on a list.
struct Act {
    enum Kind { Click, RightClick, KeyPress, CtrlRelease } kind;
    int arg = 0;  // the row, or the Qt key
    // Which branch of Do runs. For Click and RightClick, arg is a row; for KeyPress, it is a Qt
    // key; CtrlRelease ignores it.
    Qt::KeyboardModifiers mods = Qt::NoModifier;
};
// Passing mods lets a case click with any modifier mix; CtrlClick and ShiftClick below fix one
// modifier each.
Act ClickOn(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {Act::Click, row, mods}; }
Act CtrlClick(int row) { return {Act::Click, row, Qt::ControlModifier}; }
Act ShiftClick(int row) { return {Act::Click, row, Qt::ShiftModifier}; }
// Right-clicks carry no modifier: Do sends NoModifier whatever mods holds.
Act RightClick(int row) { return {Act::RightClick, row}; }
Act KeyOn(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {Act::KeyPress, key, mods}; }
// Ctrl let go, as X11 reports it: the event carries the state before the
// release, which the event's modifiers() turns into no modifier at all.
Act ReleaseCtrl() { return {Act::CtrlRelease}; }

// Adds to the geometry window fixture a way to replay a list of actions on one list box and keep
// only the calls the last action made.
class SelectionListsTest : public GeometryWindowTest {
protected:
    // Turns one Act into the matching mouse or key event on the list. Clicks and keys go through
    // the fixture's ClickRow and Key.
    void Do(ui::ListBox& list, const Act& act) {
        switch (act.kind) {
        case Act::Click:
            ClickRow(list, act.arg, act.mods);
            break;
        case Act::RightClick:
            ClickRow(list, act.arg, Qt::NoModifier, Qt::RightButton);
            break;
        case Act::KeyPress:
            Key(&list, act.arg, act.mods);
            break;
        case Act::CtrlRelease: {
            // The release is built with ControlModifier set, as X11 sends it.
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
            // Checks the premise of the case. If modifiers() ever reported Control here, the
            // release would no longer be the one the ReleaseCtrl cases mean to send.
            EXPECT_EQ(release.modifiers(), Qt::NoModifier);
            // sendEvent delivers the event before it returns, so the list's handler has run and
            // recorded its calls by the time Do ends.
            QApplication::sendEvent(&list, &release);
            break;
        }
        }
    }
    // Runs the actions; the recorded calls are those of the last one.
    void Run(ui::ListBox& list, const std::vector<Act>& acts) {
        // Focus first, so that key presses and releases reach this list and not another widget.
        Focus(&list);
        for (const Act& act : acts) {
            // Clearing before each action is what leaves Recorded() holding only the last action's
            // calls. Earlier actions in a sequence count only through the state they leave.
            Recorded().clear();
            Do(list, act);
        }
    }
};

// ---------------------------------------------------------------- meshlist

TEST_F(SelectionListsTest, MeshListSequences) {
    // One sequence on the mesh list. In flags and selectedFaces, -1 means selected and 0 means
    // not.
    struct Case {
        const char* name;
        std::vector<int> before;  // meshes selected (and shown) at the LOD before; the first is current
        int lod;
        std::vector<Act> acts;
        std::vector<int> flags;  // MeshLOD.Selected of meshes 0, 1, 2 at the LOD after (1 for "no such LOD")
        std::vector<int> rows;   // selected rows after
        int current;
        std::vector<int> selectedFaces;  // selected faces at the LOD, meshes 0, 1, 2
        Calls calls;                     // of the last action
    };
    // The calls that blank the face and vertex panels for mesh 0 at LOD 0 with no face. The
    // right-click case expects these after the mesh refresh.
    const Calls blank0 = {"FaceScreens(0,0,-1)", "VertexScreens(0,0,-1,-1)"};
    // Builds a mesh-list expectation: the mesh refresher calls, then the face and vertex ones,
    // then CreateCall last. Every case here therefore expects a scene rebuild to end the action.
    auto with = [](Calls a, const Calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        a.push_back("CreateCall");
        return a;
    };
    // The face counts in selectedFaces follow from the setup below, where every face starts
    // selected. A plain click or arrow key clears them all (0, 0, 0), while Ctrl and Shift keep
    // them (2, 2, 1).
    const Case cases[] = {
        {"a plain click selects one mesh and clears every face selection at the LOD",
         {},
         0,
         {ClickOn(1)},
         {0, -1, 0},
         {1},
         1,
         {0, 0, 0},
         with({"MeshScreens(1,0)"}, {"FaceScreens(1,0,-1)", "VertexScreens(1,0,-1,-1)"})},
        {"Ctrl+click adds a mesh and keeps the faces",
         {0},
         0,
         {CtrlClick(2)},
         {-1, 0, -1},
         {0, 2},
         2,
         {2, 2, 1},
         with({"MeshScreens(2,0)"}, {})},
        {"Shift+click selects the range",
         {0},
         0,
         {ShiftClick(2)},
         {-1, -1, -1},
         {0, 1, 2},
         2,
         {2, 2, 1},
         with({"MeshScreens(2,0)"}, {})},
        {"Ctrl+click on the current row drops its faces, the highest selected row becomes current",
         {2, 0},
         0,
         {CtrlClick(1), CtrlClick(1)},
         {-1, 0, -1},
         {0, 2},
         2,
         {2, 0, 1},
         with({"MeshScreens(2,0)"}, {})},
        {"leaving one row by Ctrl+click keeps the other meshes' faces, also when Ctrl is let go",
         {0, 2},
         0,
         {CtrlClick(2), ReleaseCtrl()},
         {-1, 0, 0},
         {0},
         0,
         {2, 2, 0},
         with({"MeshScreens(0,0)"}, {})},
        {"Ctrl+click on the only selected row leaves nothing selected and blanks the panel",
         {0},
         0,
         {CtrlClick(0)},
         {0, 0, 0},
         {},
         -1,
         {0, 2, 1},
         with({"MeshScreens(-1,0)"}, {})},
        {"the arrow key moves the selection and clears the faces",
         {0},
         0,
         {KeyOn(Qt::Key_Down)},
         {0, -1, 0},
         {1},
         1,
         {0, 0, 0},
         with({"MeshScreens(1,0)"}, {"FaceScreens(1,0,-1)", "VertexScreens(1,0,-1,-1)"})},
        {"a right-click selects nothing but runs the step: the faces go",
         {0},
         0,
         {RightClick(2)},
         {-1, 0, 0},
         {0},
         0,
         {0, 0, 0},
         with({"MeshScreens(0,0)"}, blank0)},
        {"at the low LOD a mesh without one cannot be selected",
         {},
         1,
         {ClickOn(1)},
         {0, 1, 0},
         {},
         -1,
         {1, 1, 1},
         with({"MeshScreens(-1,1)"}, {})},
        {"at the low LOD a Shift range keeps the row of a mesh without one, unflagged",
         {0},
         1,
         {ShiftClick(2)},
         {-1, 1, -1},
         {0, 1, 2},
         2,
         {1, 1, 1},
         with({"MeshScreens(2,1)"}, {})},
    };
    // Each case reloads the model, so no case sees the selection another left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(ThreeMeshes());
        // Every face and corner selected, so that clearing shows.
        for (int m = 0; m < 3; ++m)
            for (int lod = 0; lod < M(m).LODCount(); ++lod) SetFaceFlags(m, lod, -1, true);
        // Maps the case's 0 or 1 to the high or the low LOD.
        state().CurrentLOD = c.lod == 0 ? kHighLOD : kLowLOD;
        std::vector<int> before = c.before;
        SelectMeshes(before, c.lod);
        // The first entry of before becomes the current row. With before empty, the list keeps
        // whatever current row the load left.
        if (!before.empty()) g().meshlist->SetListIndex(before.front());

        Run(*g().meshlist, c.acts);

        std::vector<int> flags;
        std::vector<int> faces;
        for (int m = 0; m < 3; ++m) {
            // A mesh without this LOD reports 1 in both vectors. For example, at the low LOD, mesh
            // 1 has none, so flags read {0, 1, 0} in the first low-LOD case.
            flags.push_back(c.lod < M(m).LODCount() ? L(m, c.lod).Selected : 1);
            int count = 0;
            if (c.lod < M(m).LODCount())
                for (int f : FaceFlags(m, c.lod)) count += f == -1;
            faces.push_back(c.lod < M(m).LODCount() ? count : 1);
        }
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(SelectedRows(*g().meshlist), c.rows);
        EXPECT_EQ(g().meshlist->ListIndex(), c.current);
        EXPECT_EQ(faces, c.selectedFaces);
        EXPECT_EQ(Recorded(), c.calls);
        // The other LOD is never touched.
        const int other = 1 - c.lod;
        // Only mesh 0 is checked here. It has both LODs, since its flags are read at either LOD
        // above, and every one of its faces there must still read -1.
        EXPECT_EQ(FaceFlags(0, other), std::vector<int>(L(0, other).Faces.size(), -1));
        // Selecting, even with faces cleared, must leave the unsaved mark as it was.
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(SelectionListsTest, MeshListShowsTheSelectedMeshesFacesAndDoesNothingWithoutACurrentRow) {
    // Meshes 0 and 1 end selected, with row 1 current.
    Run(*g().meshlist, {ClickOn(0), CtrlClick(1)});
    // The face list shows the faces of every selected mesh, not just the current one, labelled
    // from 1.
    EXPECT_EQ(guitest::Rows(*g().facelist), (std::vector<std::string>{"M:1 F:1", "M:1 F:2", "M:2 F:1", "M:2 F:2"}));
    EXPECT_EQ(g().Xmeshtext->Text(), "7.5");  // mesh 1's centre: x from 5 to 10

    // No current row: a key release changes nothing and refreshes nothing.
    g().meshlist->SetListIndex(-1);
    Recorded().clear();
    // Shift moves no selection, so only the key's handling with no current row is exercised.
    Key(g().meshlist, Qt::Key_Shift);
    EXPECT_TRUE(Recorded().empty());
    // The flags written by the two clicks above survive untouched.
    EXPECT_EQ(L(0, 0).Selected, -1);
    EXPECT_EQ(L(1, 0).Selected, -1);
}

// ---------------------------------------------------------------- facelist

TEST_F(SelectionListsTest, FaceListSequences) {
    // One sequence on the face list. Rows 0 and 1 are mesh 0's faces 0 and 1; rows 2 and 3 are
    // mesh 1's faces 0 and 1.
    struct Case {
        const char* name;
        std::vector<Act> acts;
        std::vector<int> faces;    // Face.Selected: mesh 0 faces 0 and 1, mesh 1 faces 0 and 1
        std::vector<int> corners;  // corner flags 0..3 of mesh 1 face 0
        int current;               // facelist's current row after
        int meshRow;               // meshlist's current row after
        Calls calls;
    };
    // In the first case, row 2 is mesh 1 face 0, so clicking it gives faces {0, 0, -1, 0} and
    // refreshes FaceScreens(1,0,0).
    const Case cases[] = {
        {"a plain click selects one face and clears the corners of every listed face",
         {ClickOn(2)},
         {0, 0, -1, 0},
         {0, 0, 0, 0},
         2,
         1,
         {"FaceScreens(1,0,0)", "VertexScreens(1,0,0,-1)", "CreateCall"}},
        {"Ctrl+click deselecting the current row clears its four corners; the highest selected row is shown",
         {CtrlClick(2)},
         {-1, -1, 0, -1},
         {0, 0, 0, 0},
         3,
         1,
         {"FaceScreens(1,0,1)", "CreateCall"}},
        {"Ctrl+click leaving one row keeps that face's corners",
         {CtrlClick(0), CtrlClick(1), CtrlClick(3)},
         {0, 0, -1, 0},
         {-1, -1, -1, -1},
         2,
         1,
         {"FaceScreens(1,0,0)", "CreateCall"}},
        {"letting Ctrl go after that counts as Ctrl held",
         {CtrlClick(0), CtrlClick(1), CtrlClick(3), ReleaseCtrl()},
         {0, 0, -1, 0},
         {-1, -1, -1, -1},
         2,
         1,
         {"FaceScreens(1,0,0)", "CreateCall"}},
        {"Shift+click selects a range and clears no corner",
         {ClickOn(1), ShiftClick(3)},
         {0, -1, -1, -1},
         {0, 0, 0, 0},
         3,
         1,
         {"FaceScreens(1,0,1)", "CreateCall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(ThreeMeshes());
        // Faces and, with true, their corners start selected, so any clearing is visible.
        for (int m = 0; m < 2; ++m) SetFaceFlags(m, 0, -1, true);
        Level("face");
        SelectMeshes({0, 1});
        // Guards the setup: all four listed faces must begin selected.
        ASSERT_EQ(SelectedRows(*g().facelist), (std::vector<int>{0, 1, 2, 3}));
        // Row 2 (mesh 1 face 0) is current, and its corners are the ones checked below.
        g().facelist->SetListIndex(2);

        Run(*g().facelist, c.acts);

        EXPECT_EQ(
            (std::vector<int>{F(0, 0, 0).Selected, F(0, 0, 1).Selected, F(1, 0, 0).Selected, F(1, 0, 1).Selected}),
            c.faces);
        EXPECT_EQ(CornerFlags(1, 0, 0), c.corners);
        EXPECT_EQ(g().facelist->ListIndex(), c.current);
        // The mesh list's current row stays 1 in every case; face clicks never move it.
        EXPECT_EQ(g().meshlist->ListIndex(), c.meshRow);
        EXPECT_EQ(Recorded(), c.calls);
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(SelectionListsTest, FaceListWithoutACurrentRowOnlyBlanksThePanels) {
    // State is not reloaded between the cases below, so each case starts where the last left off.
    Level("face");
    SelectMeshes({0});
    SetFaceFlags(0, 0, -1, true);
    // The premise of the test: the face list has no current row yet.
    ASSERT_EQ(g().facelist->ListIndex(), -1);

    struct Case {
        Act act;
        Calls calls;
    };
    // Both acts only blank the panels for mesh -1. Neither is followed by CreateCall.
    const Case cases[] = {
        {KeyOn(Qt::Key_Shift), {"FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}},  // no scene
        {RightClick(0), {"FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)"}},
    };
    for (const Case& c : cases) {
        Run(*g().facelist, {c.act});
        EXPECT_EQ(Recorded(), c.calls);
        // Both of mesh 0's faces keep the -1 flag set before the acts.
        EXPECT_EQ(FaceFlags(0, 0), (std::vector<int>{-1, -1}));  // no flag written
    }

    // A plain click then fills the vertex lists with the face's corners.
    Run(*g().facelist, {ClickOn(1)});
    EXPECT_EQ(guitest::Rows(*g().Xvertexlist),
              (std::vector<std::string>{"(M:1 F:2 V:1)  3", "(M:1 F:2 V:2)  5", "(M:1 F:2 V:3)  3"}));
    // The plain click cleared the corners that SetFaceFlags had set, so no vertex row starts
    // selected.
    EXPECT_TRUE(SelectedRows(*g().Xvertexlist).empty());
}

// ---------------------------------------------------------------- vertex lists

TEST_F(SelectionListsTest, VertexListSequencesInAnyOfTheEightLists) {
    // One sequence on a vertex list. Rows 0 to 3 are the quad's corners and rows 4 to 6 the
    // triangle's.
    struct Case {
        const char* name;
        std::vector<int> before;  // selected rows (and corners) before; the second is current
        std::vector<Act> acts;
        std::vector<int> rows;  // selected rows of all eight after
        int sourceCurrent;
        int othersCurrent;
        Calls calls;
    };
    // In the second case, row 2 is current. Ctrl+clicking it leaves rows 0 and 4, and row 4, the
    // triangle's corner 0, becomes current; hence VertexScreens(0,0,1,0).
    const Case cases[] = {
        {"a plain click selects one corner in all eight lists",
         {},
         {ClickOn(1)},
         {1},
         1,
         1,
         {"FaceScreens(0,0,0)", "VertexScreens(0,0,0,1)", "CreateCall"}},
        {"deselecting the current row moves it to the highest selected row, not the nearest",
         {0, 2, 4},
         {CtrlClick(2)},
         {0, 4},
         4,
         4,
         {"FaceScreens(0,0,1)", "VertexScreens(0,0,1,0)", "CreateCall"}},
        // The eight share one current row: none of them keeps the corner
        // whose boxes went blank.
        {"deselecting the only row leaves none of the eight lists a current row",
         {5, 5},
         {CtrlClick(5)},
         {},
         -1,
         -1,
         {"VertexScreens(-1,0,-1,-1)", "CreateCall"}},
        {"a right-click runs every step again with the same selection",
         {3, 3},
         {RightClick(6)},
         {3},
         3,
         3,
         {"FaceScreens(0,0,0)", "VertexScreens(0,0,0,3)", "CreateCall"}},
    };
    // The eight lists are expected to hold the same selection after every action.
    const std::array<ui::ListBox*, 8> lists = g().VertexLists();
    for (const Case& c : cases) {
        // Each case runs twice, from a different source list, to show the source does not matter.
        for (ui::ListBox* source : {lists[2], lists[7]}) {  // Zvertexlist, and Vcoordlist on the texture panel
            SCOPED_TRACE(std::string(c.name) + " in " + source->objectName().toStdString());
            Load(ThreeMeshes());
            Level("vertex");
            SelectMeshes({0});
            // With false, the faces are flagged but every corner is left at 0; the loop below
            // chooses which corners start selected.
            SetFaceFlags(0, 0, -1, false);
            // Corner rows: quad corners 0..3 (rows 0..3), triangle corners 0..2 (rows 4..6).
            for (size_t i = 0; i < c.before.size(); ++i) {
                const int row = c.before[i];
                // Maps a row to its face and corner: row 5 gives face 1, corner 1. A duplicate
                // entry, as in {5, 5}, just sets the same flag twice.
                F(0, 0, row < 4 ? 0 : 1).Vertices[static_cast<size_t>(row < 4 ? row : row - 4)].Selected = -1;
            }
            // The qualified call runs the base Refreshers code without virtual dispatch. It fills
            // the vertex lists with the quad's 4 rows and the triangle's 3.
            h.refreshers->Refreshers::FaceScreens(0, 0, 0);
            ASSERT_EQ(g().Xvertexlist->ListCount(), 7);
            // With two or more entries, the second becomes current, through the same row-to-corner
            // mapping.
            if (c.before.size() > 1)
                h.refreshers->Refreshers::VertexScreens(0, 0, c.before[1] < 4 ? 0 : 1,
                                                        c.before[1] < 4 ? c.before[1] : c.before[1] - 4);
            // facelist without a current row: the corner's face row becomes
            // current, and the face panel shows that face before the corner.
            g().facelist->SetListIndex(-1);
            // Drops the calls made during setup, so only the actions' calls are compared.
            Recorded().clear();

            Run(*source, c.acts);

            for (ui::ListBox* list : lists) {
                EXPECT_EQ(SelectedRows(*list), c.rows) << list->objectName().toStdString();
                // The source and the other seven lists may differ in their current row, so each is
                // checked against its own expected value.
                EXPECT_EQ(list->ListIndex(), list == source ? c.sourceCurrent : c.othersCurrent)
                    << list->objectName().toStdString();
            }
            std::vector<int> flags;
            for (int row = 0; row < 7; ++row)
                if (F(0, 0, row < 4 ? 0 : 1).Vertices[static_cast<size_t>(row < 4 ? row : row - 4)].Selected == -1)
                    flags.push_back(row);
            // The corner flags must match the rows exactly: -1 on selected rows, nothing else.
            EXPECT_EQ(flags, c.rows);
            // Vertices holds a fourth entry even for the triangle. No row maps to it, so no action
            // may write it.
            EXPECT_EQ(F(0, 0, 1).Vertices[3].Selected, 0);  // a triangle's corner 3 has no row
            EXPECT_EQ(Recorded(), c.calls);
            if (c.sourceCurrent >= 0) {
                // A current corner makes its face's row current in the face list, and the face
                // panel shows that face's centre.
                EXPECT_EQ(g().facelist->ListIndex(), c.sourceCurrent < 4 ? 0 : 1);  // the corner's face row
                EXPECT_EQ(g().Xfacetext->Text(), FormatValue(F(0, 0, c.sourceCurrent < 4 ? 0 : 1).Center.X));
                EXPECT_TRUE(g().Xvertextext->isEnabled());
            } else {
                // With no current corner, the face list gets no current row, and the vertex box is
                // emptied and disabled.
                EXPECT_EQ(g().facelist->ListIndex(), -1);
                EXPECT_FALSE(g().Xvertextext->isEnabled());
                EXPECT_EQ(g().Xvertextext->Text(), "");
            }
            EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
        }
    }
}

// Only the selection is copied to the other lists when the source has no current row.
TEST_F(SelectionListsTest, AVertexListWithoutACurrentRowOnlyMirrorsItsSelection) {
    Level("vertex");
    SelectMeshes({0});
    SetFaceFlags(0, 0, -1, false);
    h.refreshers->Refreshers::FaceScreens(0, 0, 0);
    ui::ListBox& source = *g().Kvertnormlist;
    // Selects row 2 without making it current.
    source.SetSelected(2, true);
    Recorded().clear();
    Focus(&source);
    // A key that moves nothing, so only the mirroring path runs.
    Key(&source, Qt::Key_Shift);
    for (ui::ListBox* list : g().VertexLists()) EXPECT_EQ(SelectedRows(*list), (std::vector<int>{2}));
    // Mirroring writes no corner flag: corner 2 stays 0.
    EXPECT_EQ(F(0, 0, 0).Vertices[2].Selected, 0);  // no flag written
    // Neither a refresher nor a scene rebuild runs.
    EXPECT_TRUE(Recorded().empty());
}

}  // namespace
}  // namespace mirvak
