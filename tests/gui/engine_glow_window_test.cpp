// The engine-glow window driven by real clicks and keys: the list's KeyUp
// and MouseUp, "Add EG", "Delete", "Set to Face", the colour boxes and
// swatches, the position and size boxes, the angle boxes and the direction
// reset; what they do to the model and the lists, the refreshers and scene
// rebuilds that follow, the unsaved-changes mark, texts that are no number,
// and the direction lines the view draws.
#include "geometry/gui/frmgeometry.h"
#include "hardpoint_window_support.h"

namespace mirvak {
namespace {

using namespace hptest;
using Texts = std::vector<std::string>;

// engineglowlist: M:1 EG:1..3 (rows 0-2), M:2 EG:1..2 (rows 3-4).
class EngineGlowWindowTest : public ItemWindowTest {
protected:
    void SetUp() override { Open("engine glow"); }

    ui::ListBox& List() { return *EG().engineglowlist; }
    // Selects the rows with clicks, the first plain, the others with Ctrl:
    // the last one clicked is current.
    void ClickRows(const std::vector<int>& rows) {
        for (size_t i = 0; i < rows.size(); ++i)
            ClickRow(List(), rows[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    }
    std::vector<Vector3> Directions(const EngineGlow& glow) {
        return {glow.Direction1, glow.Direction2, glow.Direction3};
    }
    std::vector<EngineGlow> Glows() {
        std::vector<EngineGlow> glows;
        for (const Mesh& mesh : h.state.Meshes)
            glows.insert(glows.end(), mesh.EngineGlows.begin(), mesh.EngineGlows.end());
        return glows;
    }
    Texts AngleTexts() { return {EG().Xegangletext->Text(), EG().Yegangletext->Text(), EG().Zegangletext->Text()}; }
    void Enter(ui::TextBox* box, const std::string& text) {
        box->SetText(text);
        Key(box, Qt::Key_Return);
    }
    static Calls Shown(int m, int e) {
        return {"EngineGlowScreens(" + std::to_string(m) + "," + std::to_string(e) + ")", "CreateCall"};
    }
};

TEST_F(EngineGlowWindowTest, ClicksAndKeysShowTheCurrentGlowAndRebuildTheScene) {
    ClickRow(List(), 4);
    EXPECT_EQ(Steps(), Shown(1, 1));
    EXPECT_EQ(EG().Xegtext->Text(), "5");
    EXPECT_EQ(SelectedRows(List()), std::vector<int>{4});

    // Rows 0, 1 and 2 selected, 1 current; a Ctrl+click takes 1 out: row 2
    // becomes current. With 0 and 2 selected and 2 taken out, row 0.
    Select(List(), {0, 1, 2}, 1);
    Reset();
    ClickRow(List(), 1, Qt::ControlModifier);
    EXPECT_EQ(List().ListIndex(), 2);
    EXPECT_EQ(Steps(), Shown(0, 2));
    Reset();
    ClickRow(List(), 2, Qt::ControlModifier);
    EXPECT_EQ(List().ListIndex(), 0);
    EXPECT_EQ(Steps(), Shown(0, 0));

    // The only selected row clicked away: blank, nothing selected or current.
    Reset();
    ClickRow(List(), 0, Qt::ControlModifier);
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EXPECT_EQ(List().ListIndex(), -1);
    EXPECT_TRUE(SelectedRows(List()).empty());
    EXPECT_FALSE(EG().egsetfacebut->isEnabled());

    // A key released with the current row not selected shows and selects it;
    // without a current row nothing happens.
    Select(List(), {0}, 3);
    Reset();
    Key(&List(), Qt::Key_Shift);
    EXPECT_EQ(Steps(), Shown(1, 0));
    EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 3}));
    Select(List(), {0}, -1);
    Reset();
    Key(&List(), Qt::Key_Shift);
    EXPECT_TRUE(Steps().empty());

    // A click on an empty list blanks the window and rebuilds the scene.
    List().Clear();
    Reset();
    ClickBelowRows(List());
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

TEST_F(EngineGlowWindowTest, RowNumbersOfSeveralDigitsNameTheirGlowOnce) {
    std::vector<Mesh> meshes;
    for (int m = 0; m < 12; ++m) {
        Mesh mesh = MeshOf({Square(static_cast<float>(m), 0, 0, 1, 2001 + m)}, 1001 + m);
        mesh.LODs[0].Selected = m == 11 ? kTrue : 0;
        if (m == 11) {
            mesh.EngineGlows.resize(10);
            for (int e = 0; e < 10; ++e) mesh.EngineGlows[static_cast<size_t>(e)].Position.X = 100.0f + e;
        }
        meshes.push_back(mesh);
    }
    Load(meshes);
    ASSERT_EQ(List().List(9), "M:12 EG:10");
    ClickRow(List(), 9);
    EXPECT_EQ(Steps(), Shown(11, 9));
    EXPECT_EQ(EG().Xegtext->Text(), "109");
}

TEST_F(EngineGlowWindowTest, AddEgGivesTheDefaultsAndTheNineDirectionBoxesShowThem) {
    // Both meshes selected, mesh 1 current: the glow goes to mesh 1 only.
    G().meshlist->SetListIndex(1);
    Click(EG().egaddbut);
    ASSERT_EQ(h.state.Meshes[1].EngineGlowCount(), 3);
    EXPECT_EQ(h.state.Meshes[0].EngineGlowCount(), 3);
    EXPECT_EQ(Steps(), Shown(1, 2));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    EXPECT_EQ(guitest::Rows(List()), (Texts{"M:1 EG:1", "M:1 EG:2", "M:1 EG:3", "M:2 EG:1", "M:2 EG:2", "M:2 EG:3"}));
    EXPECT_EQ(SelectedRows(List()), std::vector<int>{5});
    EXPECT_EQ(List().ListIndex(), 5);
    // Mesh 1's box spans 6 x 10 x 2 around (5, -3, 1): the height is the Y extent.
    const std::vector<ui::TextBox*> values{EG().Reginnertext, EG().Geginnertext, EG().Beginnertext, EG().Aeginnertext,
                                           EG().Regoutertext, EG().Gegoutertext, EG().Begoutertext, EG().Aegoutertext,
                                           EG().Xegtext,      EG().Yegtext,      EG().Zegtext,      EG().Widthegtext,
                                           EG().Heightegtext, EG().Lengthegtext};
    Texts texts;
    for (ui::TextBox* box : values) texts.push_back(box->Text());
    EXPECT_EQ(texts, (Texts{"128", "255", "255", "255", "255", "128", "128", "128", "5", "-3", "1", "6", "10", "3"}));

    // The nine direction boxes, by their place on the form, after Add EG and
    // after 90 in all three angle boxes (Y, then X, then Z the opposite way).
    struct Box {
        ui::TextBox* box;
        const char* toolTip;
        const char* added;
        const char* turned;
    };
    const Box boxes[] = {
        {EG().Adensity3egtext, "direction1 X", "1", "1"}, {EG().Bdensity3egtext, "direction1 Y", "0", "0"},
        {EG().Cdensity3egtext, "direction1 Z", "0", "0"}, {EG().Adensity1egtext, "direction2 X", "0", "0"},
        {EG().Bdensity1egtext, "direction2 Y", "1", "0"}, {EG().Cdensity1egtext, "direction2 Z", "0", "1"},
        {EG().Adensity2egtext, "direction3 X", "0", "0"}, {EG().Bdensity2egtext, "direction3 Y", "0", "-1"},
        {EG().Cdensity2egtext, "direction3 Z", "1", "0"},
    };
    for (const Box& b : boxes) {
        EXPECT_EQ(b.box->toolTip().toStdString(), b.toolTip);
        EXPECT_EQ(b.box->Text(), b.added) << b.toolTip;
    }
    EG().Xegangletext->SetText("90");
    EG().Yegangletext->SetText("90");
    Enter(EG().Zegangletext, "90");
    for (const Box& b : boxes) EXPECT_EQ(b.box->Text(), b.turned) << b.toolTip;
    EXPECT_EQ(AngleTexts(), (Texts{"0", "0", "0"}));
}

TEST_F(EngineGlowWindowTest, AddEgAtTheLowLODAndWithoutAUsableMesh) {
    // At "low" the glow takes the low LOD's box (6 x 6 around (-5, -5, 0)).
    h.state.CurrentLOD = "low";
    Load(TwoMeshes());
    G().meshlist->SetListIndex(0);
    Click(EG().egaddbut);
    const EngineGlow& added = h.state.Meshes[0].EngineGlows.back();
    EXPECT_EQ(added.Position, (Vector3{-5, -5, 0}));
    EXPECT_EQ(added.Height, 6);
    EXPECT_EQ(guitest::Rows(List()), (Texts{"M:1 EG:1", "M:1 EG:2", "M:1 EG:3", "M:1 EG:4"}));

    // A box too large for a Single width: a message, nothing added. No
    // current or no selected mesh row: nothing at all.
    h.state.CurrentLOD = "high";
    Load(TwoMeshes());
    const std::vector<Mesh> before = h.state.Meshes;
    h.state.Meshes[0].LODs[0].BoundsMax.X = 3e38f;
    h.state.Meshes[0].LODs[0].BoundsMin.X = -3e38f;
    G().meshlist->SetListIndex(0);
    Click(EG().egaddbut);
    EXPECT_EQ(h.state.Meshes[0].EngineGlows, before[0].EngineGlows);
    EXPECT_EQ(MsgBoxes().size(), 1u);
    for (const auto& [rows, current] : {std::pair{std::vector<int>{0}, -1}, std::pair{std::vector<int>{}, 1}}) {
        Select(*G().meshlist, rows, current);
        Reset();
        Click(EG().egaddbut);
        EXPECT_EQ(h.state.Meshes[1].EngineGlows, before[1].EngineGlows);
        EXPECT_TRUE(Steps().empty());
        EXPECT_TRUE(MsgBoxes().empty());
    }
}

TEST_F(EngineGlowWindowTest, DeleteRemovesTheSelectedGlowsOfEachMesh) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::vector<float> left;  // X of the glows left, mesh by mesh
        Texts rows;
        int16_t marked;
    };
    const Case cases[] = {
        {"first and third of mesh 0", {0, 2}, {-5, 3, 5}, {"M:1 EG:1", "M:2 EG:1", "M:2 EG:2"}, kUnsavedChanges},
        {"every glow of mesh 1", {3, 4}, {-7, -5, -3}, {"M:1 EG:1", "M:1 EG:2", "M:1 EG:3"}, kUnsavedChanges},
        {"rows of both meshes and one naming nothing",
         {1, 4, 5},
         {-7, -3, 3},
         {"M:1 EG:1", "M:1 EG:2", "M:2 EG:1"},
         kUnsavedChanges},
        {"nothing selected",
         {},
         {-7, -5, -3, 3, 5},
         {"M:1 EG:1", "M:1 EG:2", "M:1 EG:3", "M:2 EG:1", "M:2 EG:2"},
         kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(TwoMeshes());
        G().meshlist->SetListIndex(0);
        List().AddItem("M:1 EG:4");
        Select(List(), c.selected, c.selected.empty() ? -1 : c.selected.back());
        EG().egdeletebut->setEnabled(true);  // as when the window shows a glow
        Reset();
        Click(EG().egdeletebut);
        std::vector<float> left;
        for (const EngineGlow& glow : Glows()) left.push_back(glow.Position.X);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(guitest::Rows(List()), c.rows);
        EXPECT_TRUE(SelectedRows(List()).empty());
        EXPECT_EQ(Steps(), (Calls{"MeshScreens(0,0)", "EngineGlowScreens(-1,-1)", "CreateCall"}));
        EXPECT_EQ(h.state.ModelChanged, c.marked);
    }
}

TEST_F(EngineGlowWindowTest, SetToFacePlacesOnlyTheCurrentGlowAndSizesItFromTheFace) {
    struct Case {
        const char* what;
        std::vector<int> faceSelected;
        int faceCurrent;
        std::vector<int> selected;
        int current;
        bool placed;
    };
    const Case cases[] = {
        {"three selected, the second current", {0}, 3, {0, 1, 2}, 1, true},
        {"current row not selected", {0}, 3, {0}, 1, true},
        {"no selected face row", {}, 3, {1}, 1, false},
        {"face row naming nothing", {0}, 4, {1}, 1, false},
        {"no current glow row", {0}, 3, {1}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(TwoMeshes());
        GlowOf(0, 1).Length = 7;
        const std::vector<EngineGlow> before = Glows();
        G().facelist->SetRows({"M:1 F:1", "M:1 F:2", "M:2 F:1", "M:2 F:2", "M:2 F:3"});
        Select(*G().facelist, c.faceSelected, c.faceCurrent);
        Select(List(), c.selected, c.current);
        EG().egsetfacebut->setEnabled(true);
        Reset();
        Click(EG().egsetfacebut);
        std::vector<EngineGlow> expected = before;
        if (c.placed) {
            // The face spans 4 in X, 0 in Y and 2 in Z around (4, 2, 1).
            expected[1].Position = {4, 2, 1};
            expected[1].Width = 8;
            expected[1].Height = 4;
            expected[1].Length = 3;
            EXPECT_EQ(Steps(), Shown(0, 1));
            EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
            EXPECT_TRUE(List().Selected(1));
        } else {
            EXPECT_TRUE(Steps().empty());
            EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        }
        EXPECT_EQ(Glows(), expected);
    }

    // Twice the face's box beyond a Single: a message, nothing placed.
    Load(TwoMeshes());
    h.state.Meshes[1].LODs[0].Faces[1].BoundsMax.Z = 2e38f;
    const std::vector<EngineGlow> before = Glows();
    G().facelist->SetRows({"M:2 F:2"});
    Select(*G().facelist, {0}, 0);
    Select(List(), {1}, 1);
    EG().egsetfacebut->setEnabled(true);
    Reset();
    Click(EG().egsetfacebut);
    EXPECT_EQ(Glows(), before);
    EXPECT_EQ(MsgBoxes().size(), 1u);
    EXPECT_TRUE(Steps().empty());
}

TEST_F(EngineGlowWindowTest, ColourBoxesWriteEverySelectedGlowOrNothing) {
    const struct {
        const char* text;
        std::optional<uint8_t> stored;
    } cases[] = {
        {"200", 200}, {"12.5", 12}, {"13.5", 14}, {"0", 0},    {"255", 255},
        {"256", {}},  {"-1", {}},   {"", {}},     {"abc", {}}, {"1,5", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Load(TwoMeshes());
        ClickRows({4, 0});  // glow 2 of mesh 2 and glow 1 of mesh 1 (current)
        std::vector<EngineGlow> expected = Glows();
        Reset();
        Enter(EG().Reginnertext, c.text);
        if (c.stored) {
            expected[0].InnerColor.R = expected[4].InnerColor.R = *c.stored;
            EXPECT_EQ(Steps(), Shown(0, 0));
            EXPECT_EQ(EG().Reginnertext->Text(), std::to_string(*c.stored));
            EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
            EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 4}));
        } else {
            EXPECT_EQ(MsgBoxes().size(), 1u);
            EXPECT_TRUE(Steps().empty());
            EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        }
        EXPECT_EQ(Glows(), expected);
    }
}

TEST_F(EngineGlowWindowTest, LeavingAColourBoxUnchangedCopiesNothingToTheOtherGlows) {
    ClickRows({4, 0});  // inner R 50 and 10, the second current
    const std::vector<EngineGlow> before = Glows();
    Focus(EG().Reginnertext);
    Reset();
    Key(EG().Reginnertext, Qt::Key_PageUp);  // colour boxes do not step
    Focus(EG().Aeginnertext);
    Focus(EG().Xegtext);
    EXPECT_EQ(Glows(), before);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // An A box changes A alone; with the current row not selected the
    // selected glows are written and the window blanked.
    Select(List(), {4}, 0);
    Focus(EG().Aegoutertext);
    EG().Aegoutertext->SetText("7");
    Reset();
    Focus(&List());
    EXPECT_EQ(GlowOf(1, 1).OuterColor, (RGBA{50, 60, 70, 7}));
    EXPECT_EQ(GlowOf(0, 0).OuterColor, (RGBA{50, 60, 70, 80}));
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EXPECT_TRUE(SelectedRows(List()).empty());

    // No row selected: the text is not read, the window blanked, the model
    // marked.
    EG().Regoutertext->setEnabled(true);
    Reset();
    Enter(EG().Regoutertext, "abc");
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
}

TEST_F(EngineGlowWindowTest, SwatchesTakeTheConfirmedColourAndCancelChangesNothing) {
    ClickRows({3, 1});  // glow 1 of mesh 2 and glow 2 of mesh 1 (current)
    Reset();
    h.dialogs.QueueColor(0x0A141E);  // R 30, G 20, B 10
    Click(EG().eginnerdisplay);
    ASSERT_EQ(h.dialogs.History().size(), 1u);
    EXPECT_EQ(h.dialogs.History()[0].Kind, "ChooseColor");
    EXPECT_EQ(h.dialogs.History()[0].Buttons,
              20 + 20 * 256 + 30 * 65536);  // the inner R, G, B boxes of the current glow
    EXPECT_EQ(GlowOf(0, 1).InnerColor, (RGBA{30, 20, 10, 40}));
    EXPECT_EQ(GlowOf(1, 0).InnerColor, (RGBA{30, 20, 10, 40}));
    EXPECT_EQ(GlowOf(0, 0).InnerColor, (RGBA{10, 20, 30, 40}));
    EXPECT_EQ(Steps(), Shown(0, 1));
    EXPECT_EQ(EG().eginnerdisplay->BackColor(), ui::RGB(30, 20, 10));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // Cancel: nothing changes, not even the mark.
    const std::vector<EngineGlow> before = Glows();
    Reset();
    h.dialogs.QueueColor(std::nullopt);
    Click(EG().egouterdisplay);
    EXPECT_EQ(h.dialogs.History().size(), 1u);
    EXPECT_EQ(Glows(), before);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // Black; and a box that holds no colour component opens no dialog.
    h.dialogs.QueueColor(0);
    Click(EG().egouterdisplay);
    EXPECT_EQ(GlowOf(1, 0).OuterColor, (RGBA{0, 0, 0, 80}));
    Reset();
    EG().Begoutertext->SetText("x");
    Click(EG().egouterdisplay);
    ASSERT_EQ(h.dialogs.History().size(), 1u);
    EXPECT_EQ(h.dialogs.History()[0].Kind, "MsgBox");
    EXPECT_TRUE(Steps().empty());
}

TEST_F(EngineGlowWindowTest, SizeBoxesSetEverySelectedGlowPositionBoxesTheCurrentOne) {
    GlowOf(0, 0).Width = 2;
    GlowOf(0, 1).Width = 5;
    GlowOf(0, 2).Width = 7;
    ClickRows({1, 2, 0});
    ASSERT_EQ(EG().Widthegtext->Text(), "2");
    Focus(EG().Widthegtext);
    Reset();
    Key(EG().Widthegtext, Qt::Key_PageUp);
    EXPECT_EQ(EG().Widthegtext->Text(), "3");
    EXPECT_EQ(GlowOf(0, 0).Width, 3);
    EXPECT_EQ(GlowOf(0, 1).Width, 3);
    EXPECT_EQ(GlowOf(0, 2).Width, 3);
    EXPECT_EQ(Steps(), Shown(0, 0));
    EXPECT_TRUE(RepaintedLast());

    // Rounded to 4 decimals; the box shows what is stored.
    Enter(EG().Heightegtext, "1.234567");
    EXPECT_EQ(GlowOf(0, 2).Height, 1.2346f);
    EXPECT_EQ(EG().Heightegtext->Text(), "1.2346");

    // The position goes to the current glow alone.
    Select(List(), {0, 1, 2}, 1);
    Enter(EG().Xegtext, "4");
    EXPECT_EQ(GlowOf(0, 1).Position.X, 4);
    EXPECT_EQ(GlowOf(0, 0).Position.X, -7);
    EXPECT_EQ(GlowOf(0, 2).Position.X, -3);

    // A length box left unchanged does nothing; left with "3.0" it applies.
    h.refreshers->EngineGlowScreens(0, 1);
    ASSERT_EQ(EG().Lengthegtext->Text(), "1");
    Focus(EG().Lengthegtext);
    Reset();
    Focus(EG().Zegtext);
    EXPECT_TRUE(Steps().empty());
    Focus(EG().Lengthegtext);
    EG().Lengthegtext->SetText("1.0");
    Reset();
    Focus(EG().Zegtext);
    EXPECT_EQ(Steps(), Shown(0, 1));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // A position box left showing the stored value (1234.568 for 1234.5678)
    // writes nothing.
    GlowOf(0, 1).Position.Z = 1234.5678f;
    h.refreshers->EngineGlowScreens(0, 1);
    Focus(EG().Zegtext);
    Reset();
    Focus(EG().Xegtext);
    EXPECT_EQ(GlowOf(0, 1).Position.Z, 1234.5678f);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

TEST_F(EngineGlowWindowTest, PositionAndSizeEditsWithoutTheCurrentRowSelected) {
    // The current row not selected: the size goes to the selected glows, the
    // position to none; both blank the window.
    ClickRows({4, 0});
    Select(List(), {4}, 0);
    Reset();
    Enter(EG().Widthegtext, "9");
    EXPECT_EQ(GlowOf(1, 1).Width, 9);
    EXPECT_EQ(GlowOf(0, 0).Width, 1);
    EXPECT_EQ(Steps(), Shown(-1, -1));

    ClickRows({4, 0});
    Select(List(), {4}, 0);
    Reset();
    Enter(EG().Yegtext, "9");
    EXPECT_EQ(GlowOf(0, 0).Position.Y, 5);
    EXPECT_EQ(GlowOf(1, 1).Position.Y, 5);
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // After a click in meshlist (no row selected, none current) the boxes
    // still show the glow shown last: Enter changes no glow, whatever the
    // text, and blanks the window.
    ClickRow(List(), 2);
    h.refreshers->MeshScreens(0, 0);
    const std::vector<EngineGlow> before = Glows();
    for (ui::TextBox* box : {EG().Xegtext, EG().Widthegtext}) {
        box->setEnabled(true);
        Reset();
        Enter(box, "abc");
        EXPECT_EQ(Glows(), before);
        EXPECT_TRUE(MsgBoxes().empty());
        EXPECT_EQ(Steps(), Shown(-1, -1));
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }
}

TEST_F(EngineGlowWindowTest, PositionAndSizeTextsThatAreNoSingleChangeNothing) {
    ClickRows({3, 1});
    const std::vector<EngineGlow> before = Glows();
    struct Case {
        ui::TextBox* box;
        const char* text;
        int key;
        int repeats;  // KeyRepeatCount before the key
        const char* textAfter;
        size_t messages;
    };
    const Case cases[] = {
        {EG().Xegtext, "abc", Qt::Key_Return, 0, "abc", 1},
        {EG().Widthegtext, "-1e39", Qt::Key_Return, 0, "-1e39", 1},
        {EG().Lengthegtext, "1,5", Qt::Key_PageDown, 0, "1,5", 0},  // no step: a beep
        // 3E+38 + 1E+38 lies beyond a Single: the stepped text is not kept
        {EG().Yegtext, "3E+38", Qt::Key_PageUp, 38 * 50 - 1, "3E+38", 1},
        {EG().Heightegtext, "3E+38", Qt::Key_PageUp, 38 * 50 - 1, "3E+38", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        h.refreshers->EngineGlowScreens(0, 1);  // every box shows the stored value again
        Focus(c.box);                           // the window counts the keys of the control with the focus
        Reset();
        c.box->SetText(c.text);
        h.state.KeyRepeatCount = c.repeats;
        guitest::PressKey(c.box, c.key);
        EXPECT_EQ(c.box->Text(), c.textAfter);
        EXPECT_EQ(MsgBoxes().size(), c.messages);
        EXPECT_EQ(Glows(), before);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        guitest::ReleaseKey(c.box, c.key);
    }
}

TEST_F(EngineGlowWindowTest, AngleBoxesTurnTheSelectedGlowsInTheirOwnMeshes) {
    ClickRows({3, 1});  // glow 1 of mesh 2 and glow 2 of mesh 1 (current)
    const std::vector<EngineGlow> before = Glows();
    Reset();
    Focus(EG().Xegangletext);
    Key(EG().Xegangletext, Qt::Key_PageUp);  // the angle boxes do not step
    EXPECT_EQ(EG().Xegangletext->Text(), "0");
    Enter(EG().Xegangletext, "90");
    for (const EngineGlow* glow : {&GlowOf(0, 1), &GlowOf(1, 0)})
        EXPECT_EQ(Directions(*glow), (std::vector<Vector3>{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}));
    std::vector<EngineGlow> turned = Glows();
    for (size_t k : {0u, 2u, 4u}) EXPECT_EQ(turned[k], before[k]);
    for (size_t k : {1u, 3u}) EXPECT_EQ(turned[k].Position, before[k].Position);
    EXPECT_EQ(AngleTexts(), (Texts{"0", "0", "0"}));
    EXPECT_EQ(Steps(), Shown(0, 1));
    EXPECT_FALSE(RepaintedLast());
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // Leaving the box then turns by 0: nothing moves, the model is marked.
    h.state.ModelChanged = kNoUnsavedChanges;
    Focus(EG().Yegangletext);
    EXPECT_EQ(Glows(), turned);
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // 360 degrees is 2 x 3.141592 radians, a little short of a full turn.
    GlowOf(0, 1).Direction2 = {0, 1000, 0};
    Enter(EG().Xegangletext, "360");
    EXPECT_EQ(GlowOf(0, 1).Direction2, (Vector3{0, 1000, -0.0013f}));

    // The current row not selected: the selected glows turn, the window is
    // blanked. No row selected: nothing turns, the boxes are not read.
    Select(List(), {3}, 1);
    Reset();
    Enter(EG().Zegangletext, "90");
    EXPECT_EQ(Directions(GlowOf(1, 0)), (std::vector<Vector3>{{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}));
    EXPECT_EQ(Steps(), Shown(-1, -1));
    EG().Zegangletext->setEnabled(true);
    const std::vector<EngineGlow> now = Glows();
    Reset();
    Enter(EG().Zegangletext, "abc");
    EXPECT_EQ(Glows(), now);
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_EQ(Steps(), Shown(-1, -1));
}

TEST_F(EngineGlowWindowTest, AnAngleTheBoxesCannotHoldTurnsNothing) {
    ClickRows({3, 1});
    struct Case {
        const char* what;
        const char *x, *y, *z;
        Vector3 direction2;  // of glow 1 of mesh 2
        size_t messages;
    };
    const Case cases[] = {
        {"no number", "90", "abc", "0", {0, 1, 0}, 1},
        {"empty box", "", "0", "0", {0, 1, 0}, 1},
        {"beyond a Double", "0", "0", "1e309", {0, 1, 0}, 1},
        // the turned X of the second glow would leave the Single range
        {"turned component beyond a Single", "0", "0", "45", {3e38f, 3e38f, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlowOf(1, 0).Direction2 = c.direction2;
        const std::vector<EngineGlow> before = Glows();
        EG().Xegangletext->SetText(c.x);
        EG().Yegangletext->SetText(c.y);
        Reset();
        Enter(EG().Zegangletext, c.z);
        EXPECT_EQ(Glows(), before);
        EXPECT_EQ(MsgBoxes().size(), c.messages);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(EngineGlowWindowTest, AnyButtonOnADirectionBoxResetsTheSelectedGlows) {
    ClickRows({3, 1});
    Enter(EG().Xegangletext, "30");
    GlowOf(0, 0).Direction1 = {0, 0, 1};  // not selected: kept
    Reset();
    Click(EG().Cdensity2egtext, Qt::RightButton);  // "direction3 Z"
    for (const EngineGlow* glow : {&GlowOf(0, 1), &GlowOf(1, 0)})
        EXPECT_EQ(Directions(*glow), (std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(GlowOf(0, 0).Direction1, (Vector3{0, 0, 1}));
    EXPECT_EQ(Steps(), Shown(0, 1));
    EXPECT_EQ(EG().Bdensity1egtext->Text(), "1");
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // The current row not selected: reset, then the window blanked.
    Enter(EG().Yegangletext, "90");
    Select(List(), {3}, 1);
    Reset();
    Click(EG().Adensity3egtext, Qt::MiddleButton);
    EXPECT_EQ(Directions(GlowOf(1, 0)), (std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    EXPECT_EQ(Directions(GlowOf(0, 1)), (std::vector<Vector3>{{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}));
    EXPECT_EQ(Steps(), Shown(-1, -1));
}

TEST_F(EngineGlowWindowTest, TheViewDrawsTheDirectionLinesOfTheSelectedGlowsAsTheyTurn) {
    viewtest::AntialiasingOff(*h.window);
    h.state.Colors[RotationAxisColor] = {255, 128, 0};
    h.state.Colors[RotationAimColor] = {0, 255, 128};
    h.state.Colors[RotationDegreeColor] = {128, 0, 255};
    ASSERT_EQ(h.state.NormalLength, 1);  // the model spans 16: the lines are 1 long
    const QRgb aim = qRgb(0, 255, 128), axis = qRgb(255, 128, 0);
    ClickRow(List(), 1);  // glow 2 of mesh 1, at (-5, 5, 0)
    QImage image = h.Grab();
    EXPECT_TRUE(h.ColourNear(image, {-5, 5.6f, 0}, aim));   // Direction2 up
    EXPECT_TRUE(h.ColourNear(image, {-4.4f, 5, 0}, axis));  // Direction1 right
    EXPECT_FALSE(h.ColourNear(image, {-7, 5.6f, 0}, aim));  // glow 1 is not selected

    // 90 about Z turns +X towards -Y: Direction1 down, Direction2 right.
    Enter(EG().Zegangletext, "90");
    image = h.Grab();
    EXPECT_TRUE(h.ColourNear(image, {-4.4f, 5, 0}, aim));
    EXPECT_TRUE(h.ColourNear(image, {-5, 4.4f, 0}, axis));
    EXPECT_FALSE(h.ColourNear(image, {-5, 5.6f, 0}, aim));
}

}  // namespace
}  // namespace mirvak
