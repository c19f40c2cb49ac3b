// The commands of the geometry window's mesh and face panels pressed as the
// user presses them: Delete of either panel (the textures that go, the
// texture lists and meshlist following the model), Flip Normal, the rename
// by a double-click, and the "Assign to Mesh" dialog with every kind of OK
// and its refusals; the mark only when something changed, and the view
// drawing what is left.
#include "geometry_window_support.h"
#include "ui/dialogs.h"

namespace mirvak {
namespace {

using namespace geomtest;

// The textures of the three meshes, by slot 0 unless said:
//   mesh 0: quad "a.bmp", triangle "b.bmp", low quad "c.bmp";
//   mesh 1: quad "b.bmp", quad with "d.bmp" in slot 1;
//   mesh 2: quad "a.bmp", low triangle "d.bmp".
std::vector<Mesh> TexturedMeshes() {
    // Each name goes onto a face that ThreeMeshes already built; "d.bmp" sits in slot 1 of mesh
    // 1's second face, so a texture still counts as used when only a later slot names it, and
    // deleting mesh 2 keeps "d.bmp".
    std::vector<Mesh> meshes = ThreeMeshes();
    meshes[0].LODs[0].Faces[0].TextureNames[0] = "a.bmp";
    meshes[0].LODs[0].Faces[1].TextureNames[0] = "b.bmp";
    meshes[0].LODs[1].Faces[0].TextureNames[0] = "c.bmp";
    meshes[1].LODs[0].Faces[0].TextureNames[0] = "b.bmp";
    meshes[1].LODs[0].Faces[1].TextureNames[1] = "d.bmp";
    meshes[2].LODs[0].Faces[0].TextureNames[0] = "a.bmp";
    meshes[2].LODs[1].Faces[0].TextureNames[0] = "d.bmp";
    return meshes;
}

// The rows carry only an index, so after a delete the texture lists are expected to read labels 0
// to count-1, whichever textures were removed.
std::vector<std::string> Labels(int count) {
    std::vector<std::string> labels;
    for (int i = 0; i < count; ++i) labels.push_back(TextureLabel(i));
    return labels;
}

class GeometryCommandsTest : public GeometryWindowTest {
protected:
    void SetUp() override {
        GeometryWindowTest::SetUp();
        // Only recorded: the texture window would read bitmaps that this
        // model does not have.
        h.refreshers->fill = false;
        // Every test starts from the textured model; the table tests call LoadTextured again for
        // each case so that no case inherits another's deletions.
        LoadTextured();
    }

    // The textured meshes with the textures a to d; both texture lists hold
    // a row per texture, rows 1 and 3 checked, the transparency list's
    // current row 2 and the illumination list's 3.
    void LoadTextured(std::vector<Mesh> meshes = TexturedMeshes()) {
        // Load replaces the meshes first; the texture list is rebuilt afterwards so its order a,
        // b, c, d matches the row indices that Labels produces.
        Load(std::move(meshes));
        // Cleared so that the list holds exactly these four textures and no leftovers from Load.
        state().Textures.clear();
        for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "d.bmp"}) {
            Texture texture;
            texture.FileName = name;
            state().Textures.push_back(texture);
        }
        frmtexture& t = *h.window->textureWindow;
        // Both lists get the same rows and checks, with rows 1 and 3 ("b.bmp" and "d.bmp")
        // checked. When "c.bmp" at index 2 goes, the checks {false, true, false, true} become
        // {false, true, true}.
        for (ui::ListBox* list : {t.trans.texturelist, t.illum.texturelist}) {
            list->SetRows(Labels(4));
            list->SetChecked(1, true);
            list->SetChecked(3, true);
        }
        // The two lists get different current rows so one delete shows both outcomes. Removing
        // "c.bmp" leaves row 2 in range, so it stays current and now names "d.bmp", while row 3 no
        // longer exists and becomes -1.
        t.trans.texturelist->SetListIndex(2);
        t.illum.texturelist->SetListIndex(3);
    }

    // The calls the handler made: the refreshers and the scene rebuild (the
    // view's own paints, which a click may bring about, left out).
    Calls Handled() { return h.refreshers->CallsWithoutDraws(); }

    // The file names are returned in state order, so comparisons check both which textures went
    // and that the rest kept their order.
    std::vector<std::string> TextureNames() {
        std::vector<std::string> names;
        for (const Texture& texture : state().Textures) names.push_back(texture.FileName);
        return names;
    }
    ui::ListBox& Trans() { return *h.window->textureWindow->trans.texturelist; }
    ui::ListBox& Illum() { return *h.window->textureWindow->illum.texturelist; }
    frmmeshchoice& Dialog() { return *h.window->meshchoiceWindow; }

    // Selects faces by (mesh, face) at a LOD and lists them as the face
    // level shows them, with the first current.
    void SelectFaces(const std::vector<std::pair<int, int>>& faces, int lod = 0) {
        std::vector<int> meshes;
        for (const auto& [m, f] : faces) {
            // -1 marks a face as selected and 0 clears it; the tests below rely on this when they
            // unselect a listed face.
            F(m, lod, f).Selected = -1;
            // Each mesh is recorded once, however many of its faces are given.
            if (std::find(meshes.begin(), meshes.end(), m) == meshes.end()) meshes.push_back(m);
        }
        // Sorted so SelectMeshes gets ascending indices whatever order the faces came in; {(1,0),
        // (0,0), (0,1)} gives {0, 1}.
        std::sort(meshes.begin(), meshes.end());
        SelectMeshes(meshes, lod);
        // The qualified call runs Refreshers' own MeshScreens rather than any override. It fills
        // the face list for the first face's mesh at this LOD.
        h.refreshers->Refreshers::MeshScreens(faces.front().first, lod);
        // The first given face's row is found by its text and made current. If no row matches, the
        // current row is left as it was.
        const std::string first = MakeListRow(RowKind::FaceRow, faces.front().first, faces.front().second);
        for (int r = 0; r < g().facelist->ListCount(); ++r)
            if (g().facelist->List(r) == first) g().facelist->SetListIndex(r);
        // Cleared so that Handled later reports only what the pressed command did, not the setup's
        // refreshes.
        Recorded().clear();
    }
};

// ---------------------------------------------------------------- delete

TEST_F(GeometryCommandsTest, MeshDeleteTakesTheSelectionAndTheTexturesOnlyItNamed) {
    // One row per delete scenario; transChecked is checked against both texture lists, since both
    // started with the same checks.
    struct Case {
        const char* name;
        int lod;
        std::vector<int> selected;  // meshes selected at the LOD
        std::vector<std::string> rows;
        std::vector<std::string> textures;
        std::vector<bool> transChecked;
        int transCurrent;  // keeps its position, -1 when that row went
        int illumCurrent;
        std::vector<int> lodCounts;
        int16_t modelChanged;
    };
    // Texture outcomes follow from TexturedMeshes. Deleting mesh 0 drops only "c.bmp", which only
    // its low LOD names. Deleting meshes 0 and 2 drops "a.bmp" once and "c.bmp". Deleting mesh 2's
    // low LOD keeps "d.bmp" because mesh 1 names it.
    const Case cases[] = {
        {"one mesh: its low LOD's only texture goes",
         0,
         {0},
         {"MESH 2", "MESH 3"},
         {"a.bmp", "b.bmp", "d.bmp"},
         {false, true, true},
         2,
         -1,
         {1, 2},
         kUnsavedChanges},
        {"two meshes: a texture both named goes once",
         0,
         {0, 2},
         {"MESH 2"},
         {"b.bmp", "d.bmp"},
         {true, true},
         -1,
         -1,
         {1},
         kUnsavedChanges},
        {"a low LOD: the mesh stays with its high LOD",
         1,
         {0},
         {"MESH 1", "MESH 2", "MESH 3"},
         {"a.bmp", "b.bmp", "d.bmp"},
         {false, true, true},
         2,
         -1,
         {1, 1, 2},
         kUnsavedChanges},
        {"a low LOD whose texture the high LOD of another mesh names",
         1,
         {2},
         {"MESH 1", "MESH 2", "MESH 3"},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         {false, true, false, true},
         2,
         3,
         {2, 1, 1},
         kUnsavedChanges},
        {"nothing selected: nothing goes, the model stays unchanged",
         0,
         {},
         {"MESH 1", "MESH 2", "MESH 3"},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         {false, true, false, true},
         2,
         3,
         {2, 1, 2},
         kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTextured();
        // The LOD index of the case is turned into the state's LOD value; 0 is the high LOD.
        state().CurrentLOD = c.lod == 0 ? kHighLOD : kLowLOD;
        SelectMeshes(c.selected, c.lod);
        // The button is enabled directly, so the case does not depend on how the panel would
        // enable it for this selection.
        g().meshdeletebut->setEnabled(true);
        Press(g().meshdeletebut);

        // The mesh list, the state's names and the absence of a current row must all agree after
        // the delete.
        EXPECT_EQ(guitest::Rows(*g().meshlist), c.rows);
        EXPECT_EQ(state().MeshNames, c.rows);
        EXPECT_EQ(g().meshlist->ListIndex(), -1);
        EXPECT_EQ(TextureNames(), c.textures);
        const int count = static_cast<int>(c.textures.size());
        // Both lists must lose the same rows and keep the same checks.
        for (ui::ListBox* list : {&Trans(), &Illum()}) {
            EXPECT_EQ(guitest::Rows(*list), Labels(count));
            EXPECT_EQ(guitest::Checks(*list), c.transChecked);
        }
        EXPECT_EQ(Trans().ListIndex(), c.transCurrent);
        EXPECT_EQ(Illum().ListIndex(), c.illumCurrent);
        std::vector<int> lodCounts;
        for (const Mesh& mesh : state().Meshes) lodCounts.push_back(mesh.LODCount());
        EXPECT_EQ(lodCounts, c.lodCounts);
        // Every case, even the one with nothing selected, expects the same refresh sequence.
        // TextureScreens gets the transparency list's current row, and the mesh, face and vertex
        // panels are blanked at the case's LOD.
        EXPECT_EQ(Handled(), (Calls{"TextureScreens(" + std::to_string(c.transCurrent) + ")",
                                    "MeshScreens(-1," + std::to_string(c.lod) + ")",
                                    "FaceScreens(-1," + std::to_string(c.lod) + ",-1)",
                                    "VertexScreens(-1," + std::to_string(c.lod) + ",-1,-1)", "CreateCall"}));
        // Only a delete that removed something marks the model as unsaved.
        EXPECT_EQ(state().ModelChanged, c.modelChanged);
    }
}

TEST_F(GeometryCommandsTest, FaceDeleteCleansUpAndTheRowsMirrorTheFlags) {
    struct Case {
        const char* name;
        int lod;
        std::vector<std::pair<int, int>> faces;  // listed (mesh, face); the first current
        bool selected;                           // the faces are selected, not only listed
        std::vector<std::string> rows;
        std::vector<int> selectedRows;  // meshlist rows shown selected
        std::vector<std::string> textures;
        std::vector<int> faceCounts;  // high LOD faces per mesh left
        Calls calls;
        int16_t modelChanged;
    };
    // In the first case, mesh 1 shifts to row 0 and stays selected, which is why MeshScreens gets
    // 0 and row 0 shows as selected.
    const Case cases[] = {
        // Mesh 0 loses its high LOD's faces and goes; "c.bmp", named only by
        // its low LOD, stays. "b.bmp" lost its last use. Mesh 1 stays
        // selected and its row shows it.
        {"every face of a mesh",
         0,
         {{1, 0}, {0, 0}, {0, 1}},
         true,
         {"MESH 2", "MESH 3"},
         {0},
         {"a.bmp", "c.bmp", "d.bmp"},
         {1, 1},
         {"TextureScreens(2)", "MeshScreens(0,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"},
         kUnsavedChanges},
        {"one face at the low LOD empties it: the mesh keeps its high LOD",
         1,
         {{0, 0}},
         true,
         {"MESH 1", "MESH 2", "MESH 3"},
         {},
         {"a.bmp", "b.bmp", "d.bmp"},
         {2, 2, 1},
         {"TextureScreens(2)", "MeshScreens(-1,1)", "FaceScreens(-1,1,-1)", "VertexScreens(-1,1,-1,-1)", "CreateCall"},
         kUnsavedChanges},
        {"a listed face that is not selected: nothing goes",
         0,
         {{2, 0}},
         false,
         {"MESH 1", "MESH 2", "MESH 3"},
         {2},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         {2, 2, 1},
         {"TextureScreens(2)", "MeshScreens(2,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"},
         kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTextured();
        // The face panel's delete acts on faces, so the face level is chosen before the faces are
        // selected.
        Level("face");
        state().CurrentLOD = c.lod == 0 ? kHighLOD : kLowLOD;
        SelectFaces(c.faces, c.lod);
        // This clears the selection on the single listed face; it stays listed and current, but
        // the delete has nothing to act on.
        if (!c.selected) F(c.faces[0].first, c.lod, c.faces[0].second).Selected = 0;
        g().facedeletebut->setEnabled(true);
        Press(g().facedeletebut);

        EXPECT_EQ(guitest::Rows(*g().meshlist), c.rows);
        EXPECT_EQ(SelectedRows(*g().meshlist), c.selectedRows);
        EXPECT_EQ(TextureNames(), c.textures);
        // Only the transparency list's rows are compared here; the mesh-delete test already covers
        // both lists together.
        EXPECT_EQ(guitest::Rows(Trans()), Labels(static_cast<int>(c.textures.size())));
        std::vector<int> faceCounts;
        // Only LOD 0 is counted, which shows that a low-LOD delete leaves the high LOD's faces
        // alone.
        for (const Mesh& mesh : state().Meshes) faceCounts.push_back(mesh.LODs[0].FaceCount());
        EXPECT_EQ(faceCounts, c.faceCounts);
        EXPECT_EQ(Handled(), c.calls);
        EXPECT_EQ(state().ModelChanged, c.modelChanged);
    }
}

// ---------------------------------------------------------------- flip

TEST_F(GeometryCommandsTest, FlipNormalReversesTheSelectedFacesAndShowsTheCurrentOneIfAny) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> faces;  // listed
        bool selected;                           // and selected
        int currentRow;                          // facelist row made current; -1 none
        std::vector<float> normalZ;              // faces (0, 0), (0, 1), (1, 0)
        Calls calls;
        int16_t modelChanged;
    };
    // In the first case both listed faces flip. In the second, row -1 leaves no face current, so
    // FaceScreens gets -1 even though the flip happened. In the third, no face is selected, so
    // nothing flips and the current face is shown again.
    const Case cases[] = {
        {"two faces", {{0, 1}, {1, 0}}, true, 1, {1, -1, -1}, {"FaceScreens(0,0,1)", "CreateCall"}, kUnsavedChanges},
        {"without a current row the flip stays and the panel goes blank",
         {{0, 1}},
         true,
         -1,
         {1, -1, 1},
         {"FaceScreens(-1,0,-1)", "CreateCall"},
         kUnsavedChanges},
        {"nothing selected: the current face is shown again, nothing marked",
         {{0, 1}},
         false,
         0,
         {1, 1, 1},
         {"FaceScreens(0,0,0)", "CreateCall"},
         kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTextured();
        Level("face");
        SelectFaces(c.faces);
        // Only the third case takes this branch, and it lists (0, 1) alone, so clearing that face
        // leaves nothing selected.
        if (!c.selected) F(0, 0, 1).Selected = 0;
        // This replaces the current row that SelectFaces chose; -1 leaves no face current.
        g().facelist->SetListIndex(c.currentRow);
        g().normalflipbut->setEnabled(true);
        Press(g().normalflipbut);
        // Face (0, 0) is never selected in any case, so its Z stays 1 and shows that the flip
        // touches only selected faces.
        EXPECT_EQ((std::vector<float>{F(0, 0, 0).Normal.Z, F(0, 0, 1).Normal.Z, F(1, 0, 0).Normal.Z}), c.normalZ);
        EXPECT_EQ(Handled(), c.calls);
        EXPECT_EQ(state().ModelChanged, c.modelChanged);
    }
}

// ---------------------------------------------------------------- rename

TEST_F(GeometryCommandsTest, ADoubleClickRenamesTheCurrentMeshAtTheHighLODOnly) {
    struct Case {
        CurrentLODValue lod;
        std::optional<std::string> answer;
        std::string name;  // of mesh 1 afterwards
        bool asked;
        std::string message;
        int16_t modelChanged;
    };
    // Mesh 1 is named "MESH 2". A space or a name another mesh already has is accepted. An empty
    // answer or a cancel keeps the name and marks nothing. A name with a line break is refused
    // with a message. At the low LOD no prompt appears at all.
    const Case cases[] = {
        {kHighLOD, "Hull", "Hull", true, "", kUnsavedChanges},
        {kHighLOD, " ", " ", true, "", kUnsavedChanges},
        {kHighLOD, "MESH 1", "MESH 1", true, "", kUnsavedChanges},  // a name another mesh has
        {kHighLOD, "", "MESH 2", true, "", kNoUnsavedChanges},
        {kHighLOD, std::nullopt, "MESH 2", true, "", kNoUnsavedChanges},
        {kHighLOD, "Hull\nCockpit", "MESH 2", true, "A mesh name must stay on one line: the name was not changed.",
         kNoUnsavedChanges},
        {kLowLOD, "Hull", "MESH 2", false, "", kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("(cancel)"));
        LoadTextured();
        state().CurrentLOD = c.lod;
        // The history is cleared so that only this double-click's dialogs are compared.
        h.dialogs.ClearHistory();
        // An answer is queued only when a prompt is expected, so the low-LOD case would show up as
        // an extra InputBox entry if the rename asked anyway.
        if (c.asked) h.dialogs.QueueInputBox(c.answer);
        DoubleClickRow(*g().meshlist, 1);

        EXPECT_EQ(state().MeshNames[1], c.name);
        EXPECT_EQ(g().meshlist->List(1), c.name);
        EXPECT_EQ(state().ModelChanged, c.modelChanged);
        std::vector<std::string> shown;
        // Each dialog is recorded as kind and prompt, so both the order and the wording of what
        // the user saw are checked.
        for (const auto& entry : h.dialogs.History()) shown.push_back(entry.Kind + ":" + entry.Prompt);
        std::vector<std::string> expected;
        if (c.asked) expected.push_back("InputBox:Rename mesh to:");
        if (!c.message.empty()) expected.push_back("MsgBox:" + c.message);
        EXPECT_EQ(shown, expected);
    }
}

// ---------------------------------------------------------------- Assign to Mesh

TEST_F(GeometryCommandsTest, TheAssignButtonsFillTheDialogWithoutAChoice) {
    struct Case {
        const char* level;
        CurrentLODValue lod;
        std::vector<std::string> rows;
    };
    // At the mesh level with the high LOD, the dialog lists both LODs of every mesh. With the low
    // LOD, or at the face level, it lists only the current LOD's row for each mesh.
    const Case cases[] = {
        {"mesh",
         kHighLOD,
         {"MESH 1: HIGH LOD", "MESH 1: LOW LOD", "MESH 2: HIGH LOD", "MESH 2: LOW LOD", "MESH 3: HIGH LOD",
          "MESH 3: LOW LOD"}},
        {"mesh", kLowLOD, {"MESH 1: LOW LOD", "MESH 2: LOW LOD", "MESH 3: LOW LOD"}},
        {"face", kHighLOD, {"MESH 1: HIGH LOD", "MESH 2: HIGH LOD", "MESH 3: HIGH LOD"}},
        {"face", kLowLOD, {"MESH 1: LOW LOD", "MESH 2: LOW LOD", "MESH 3: LOW LOD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::string(c.lod.Text()));
        // Hidden first, so that Shown() afterwards proves this press opened the dialog.
        Dialog().Hide();
        Level(c.level);
        state().CurrentLOD = c.lod;
        ui::CommandButton* button = std::string(c.level) == "mesh" ? g().meshassignbut : g().faceassignbut;
        button->setEnabled(true);
        Press(button);
        EXPECT_TRUE(Dialog().Shown());
        std::vector<std::string> rows;
        for (int i = 0; i < Dialog().meshlist->ListCount(); ++i) rows.push_back(Dialog().meshlist->List(i));
        EXPECT_EQ(rows, c.rows);
        // The dialog opens with no row chosen, and filling it marks nothing as changed.
        EXPECT_EQ(Dialog().meshlist->ListIndex(), -1);
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(GeometryCommandsTest, AssignOKForEveryKindOfAssignment) {
    struct Case {
        const char* name;
        const char* level;
        CurrentLODValue lod;
        std::vector<std::pair<int, int>> faces;  // face level: selected faces, the first current
        std::vector<int> meshes;                 // mesh level: selected meshes, the first current
        int row;
        // The pick names implied by the cases are: mesh 0 high 2001 and 2002, low 2003; mesh 1
        // high 2004 and 2005; mesh 2 high 2006, low 2007. The -1 separates the two LODs.
        std::vector<std::vector<int>> pickNames;  // per mesh left: its high LOD's faces, then -1, its low LOD's
        std::vector<std::string> rows;
        std::vector<int> selectedRows;
        std::vector<std::string> textures;
        Calls calls;
    };
    const Calls blankHigh = {"MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"};
    const Calls blankLow = {"MeshScreens(-1,1)", "FaceScreens(-1,1,-1)", "VertexScreens(-1,1,-1,-1)", "CreateCall"};
    // Dialog rows at the high LOD alternate high and low per mesh, so row 0 is "MESH 1: HIGH LOD"
    // and row 5 is "MESH 3: LOW LOD". At the low LOD, row 1 is "MESH 2: LOW LOD".
    const Case cases[] = {
        {"merge into the high LOD of a mesh that is not selected",
         "mesh",
         kHighLOD,
         {},
         {1, 2},
         0,
         {{2001, 2002, 2004, 2005, 2006, -1, 2003, 2007}},
         {"MESH 1"},
         {},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         blankHigh},
        {"the sources become a low LOD: their own low faces and textures go",
         "mesh",
         kHighLOD,
         {},
         {0, 1},
         5,
         {{2006, -1, 2007, 2001, 2002, 2004, 2005}},
         {"MESH 3"},
         {},
         {"a.bmp", "b.bmp", "d.bmp"},
         // c.bmp went: the texture window shows what its current row names now.
         {"TextureScreens(2)", "MeshScreens(-1,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"}},
        {"at the low LOD the low faces merge; the sources keep their high LOD",
         "mesh",
         kLowLOD,
         {},
         {0},
         1,
         {{2001, 2002}, {2004, 2005, -1, 2003}, {2006, -1, 2007}},
         {"MESH 1", "MESH 2", "MESH 3"},
         {},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         blankLow},
        {"selected faces move; the meshes stay selected and current",
         "face",
         kHighLOD,
         {{0, 1}, {1, 0}},
         {},
         2,
         {{2001, -1, 2003}, {2005}, {2006, 2002, 2004, -1, 2007}},
         {"MESH 1", "MESH 2", "MESH 3"},
         {0, 1},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         {"MeshScreens(0,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"}},
        {"a source emptied of its faces goes; the rows after it mirror their flags",
         "face",
         kHighLOD,
         {{1, 0}, {0, 0}, {0, 1}},
         {},
         2,
         {{2005}, {2006, 2001, 2002, 2004, -1, 2007}},
         {"MESH 2", "MESH 3"},
         {0},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         {"MeshScreens(0,0)", "FaceScreens(-1,0,-1)", "VertexScreens(-1,0,-1,-1)", "CreateCall"}},
        {"faces into the low LOD of a mesh that has none make one",
         "face",
         kLowLOD,
         {{0, 0}},
         {},
         1,
         {{2001, 2002}, {2004, 2005, -1, 2003}, {2006, -1, 2007}},
         {"MESH 1", "MESH 2", "MESH 3"},
         {},
         {"a.bmp", "b.bmp", "c.bmp", "d.bmp"},
         blankLow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTextured();
        Level(c.level);
        state().CurrentLOD = c.lod;
        // Converts the LOD value to the index used by the selection helpers and by LODs.
        const int lod = c.lod == kLowLOD ? 1 : 0;
        if (!c.faces.empty()) {
            SelectFaces(c.faces, lod);
        } else {
            SelectMeshes(c.meshes, lod);
            // In the mesh-level cases the first selected mesh is made current.
            g().meshlist->SetListIndex(c.meshes.front());
        }
        ui::CommandButton* button = c.faces.empty() ? g().meshassignbut : g().faceassignbut;
        button->setEnabled(true);
        Press(button);
        // This chooses the target row in the dialog that the press just filled.
        Dialog().meshlist->SetListIndex(c.row);
        // Cleared after the fill so that Handled reports only what OK did.
        Recorded().clear();
        Press(Dialog().OKButton);

        std::vector<std::vector<int>> pickNames;
        for (const Mesh& mesh : state().Meshes) {
            std::vector<int> names;
            for (size_t l = 0; l < mesh.LODs.size(); ++l) {
                // The -1 is pushed before the low LOD's faces, so a mesh with a single LOD shows
                // no separator.
                if (l == 1) names.push_back(-1);
                for (const Face& face : mesh.LODs[l].Faces) names.push_back(face.PickName);
            }
            pickNames.push_back(names);
        }
        EXPECT_EQ(pickNames, c.pickNames);
        EXPECT_EQ(guitest::Rows(*g().meshlist), c.rows);
        EXPECT_EQ(SelectedRows(*g().meshlist), c.selectedRows);
        EXPECT_EQ(TextureNames(), c.textures);
        EXPECT_EQ(guitest::Rows(Trans()), Labels(static_cast<int>(c.textures.size())));
        EXPECT_EQ(Handled(), c.calls);
        // Every kind of successful assignment marks the model as unsaved and closes the dialog.
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);
        EXPECT_FALSE(Dialog().Shown());
    }
}

TEST_F(GeometryCommandsTest, AssignOKThatCannotActLeavesTheModelAndTheDialog) {
    const std::string changed =
        "The meshes, the selection level or the level of detail changed after this list was filled. Press Assign "
        "again to choose the target. Nothing was changed.";
    struct Case {
        const char* name;
        const char* level;  // at the fill
        int row;
        std::function<void(State&)> between;  // what happens between the fill and the OK
        std::string message;                  // empty: nothing is said
    };
    // Without a chosen row, or at the vertex level, OK does nothing and says nothing. Any change
    // between the fill and OK to the level, the LOD or the meshes brings up the same "changed"
    // message.
    const Case cases[] = {
        {"no row chosen", "mesh", -1, [](State&) {}, ""},
        {"the vertex level", "mesh", 0, [](State& state) { state.SelectionLevel = kVertexLevel; }, ""},
        {"the level changed after the fill", "mesh", 2, [](State& state) { state.SelectionLevel = kFaceLevel; },
         changed},
        {"the LOD changed after the fill (row 3 would name mesh 3 at the low LOD)", "mesh", 3,
         [](State& state) { state.CurrentLOD = kLowLOD; }, changed},
        {"a mesh went after the fill", "face", 1,
         [](State& state) {
             // Removing the last mesh and its name changes the meshes after the fill. Row 1 still
             // exists, yet the message is still expected.
             state.Meshes.pop_back();
             state.MeshNames.pop_back();
         },
         changed},
        {"faces into the low LOD of a mesh without high LOD faces", "mesh", 7, [](State&) {},
         "The faces cannot go into the low LOD of \"MESH 4\": its high LOD has no faces, so the mesh would be "
         "removed with them. Nothing was changed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Mesh> meshes = TexturedMeshes();
        // This adds a fourth mesh without faces, "MESH 4", whose low-LOD row is row 7 at the mesh
        // level.
        meshes.push_back(MeshOf({}, 1006));  // a mesh without faces
        LoadTextured(meshes);
        Level(c.level);
        state().CurrentLOD = kHighLOD;
        // A face of mesh 1 is selected so the face-level fill has a selection to work with.
        F(1, 0, 1).Selected = -1;
        SelectMeshes({0, 1});
        g().meshlist->SetListIndex(0);
        ui::CommandButton* button = std::string(c.level) == "mesh" ? g().meshassignbut : g().faceassignbut;
        button->setEnabled(true);
        Press(button);
        Dialog().meshlist->SetListIndex(c.row);
        // The disturbance runs after the dialog is filled and its row chosen, just before OK.
        c.between(state());
        // The view shows what changed, as the change's own steps would show it.
        h.controller->CreateCall();
        // The meshes are copied before OK so that any change OK makes would show as a difference.
        const std::vector<Mesh> before = state().Meshes;
        h.dialogs.ClearHistory();
        Recorded().clear();
        Press(Dialog().OKButton);

        // A refused OK leaves the meshes and the four textures as they were, makes no refresh
        // calls, marks nothing, and keeps the dialog open.
        EXPECT_EQ(state().Meshes, before);
        EXPECT_EQ(state().Textures.size(), 4u);
        EXPECT_TRUE(Handled().empty());
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
        EXPECT_TRUE(Dialog().Shown());
        if (c.message.empty()) {
            EXPECT_TRUE(h.dialogs.History().empty());
        } else {
            // Exactly one message is expected, under the dialog's own title.
            ASSERT_EQ(h.dialogs.History().size(), 1u);
            EXPECT_EQ(h.dialogs.History()[0].Prompt, c.message);
            EXPECT_EQ(h.dialogs.History()[0].Title, "Assign to Mesh");
        }
    }

    // Cancel hides the dialog and changes nothing.
    Press(g().meshassignbut);
    // This press refills the dialog, which the last case left open.
    ASSERT_TRUE(Dialog().Shown());
    Dialog().meshlist->SetListIndex(0);
    Press(Dialog().CancelButton);
    EXPECT_FALSE(Dialog().Shown());
    EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);
}

// ---------------------------------------------------------------- the view

TEST_F(GeometryCommandsTest, TheViewDrawsWhatTheDeleteLeft) {
    // The texture render mode is set before Load so the view draws the textured model.
    h.state.RenderMode = "texture";
    Load(ThreeMeshes());
    SelectMeshes({0});
    // Three view points are sampled: one on the mesh to be deleted, one on a mesh that stays, and
    // one on empty space.
    const Vector3 gone{1, 1, 0}, kept{6, 1, 0}, empty{1, 5, 0};
    QImage image = h.Grab();
    // The background colour is taken from the empty point, not assumed.
    const QRgb background = h.PixelAt(image, empty);
    // Before the delete, both mesh points must differ from the background, otherwise the later
    // checks would prove nothing.
    ASSERT_NE(h.PixelAt(image, gone), background);
    const QRgb survivor = h.PixelAt(image, kept);
    ASSERT_NE(survivor, background);

    g().meshdeletebut->setEnabled(true);
    Press(g().meshdeletebut);
    image = h.Grab();
    // After the delete, the removed mesh's point shows background and the remaining mesh keeps its
    // colour.
    EXPECT_EQ(h.PixelAt(image, gone), background);
    EXPECT_EQ(h.PixelAt(image, kept), survivor);
}

}  // namespace
}  // namespace mirvak
