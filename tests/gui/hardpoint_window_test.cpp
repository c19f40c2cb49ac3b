// The hardpoint window driven by real clicks and keys: the list's KeyUp and
// MouseUp, "Add HP", "Delete", "Set to Face", "Set to Vertex", the type list
// and the position boxes; what they do to the model and the lists, the
// refreshers and scene rebuilds that follow, the unsaved-changes mark, rows
// that name nothing, and what the view draws.
#include <filesystem>
#include <string_view>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint_window_support.h"
#include "project/project_file.h"
#include "project/project_load.h"
#include "support/allocation_failure.h"
#include "ui/application.h"
#include "util/file_io.h"

namespace mirvak {
namespace {

using namespace hptest;

// hardpointlist: M:1 HP:1..3 (rows 0-2), M:2 HP:1..2 (rows 3-4).
class HardpointWindowTest : public ItemWindowTest {
protected:
    void SetUp() override { Open("hardpoint"); }

    ui::ListBox& List() { return *HP().hardpointlist; }
    std::vector<int32_t> Types() {
        std::vector<int32_t> types;
        for (const Mesh& mesh : h.state.Meshes)
            for (const Hardpoint& hardpoint : mesh.Hardpoints) types.push_back(hardpoint.HardpointType);
        return types;
    }
    std::vector<std::string> PositionTexts() {
        return {HP().Xhptext->Text(), HP().Yhptext->Text(), HP().Zhptext->Text()};
    }
};

TEST_F(HardpointWindowTest, TheListNamesOnlyTheItemsTheModelHolds) {
    List().AddItem("M:1 HP:9");  // a row naming nothing
    const struct {
        const char* what;
        std::vector<int> selected;
        int current;
        std::vector<std::pair<int, int>> items;  // SelectedOf
        CurrentItem current_item;                // CurrentOf: the current row's, selected or not
        bool currentSelected;                    // IfSelected gives it
    } cases[] = {
        {"current among the selected", {0, 3}, 3, {{0, 0}, {1, 0}}, Item(1, 0), true},
        {"current not selected", {0, 3}, 1, {{0, 0}, {1, 0}}, Item(0, 1), false},
        {"no current row", {2}, -1, {{0, 2}}, CurrentItem{}, false},
        {"nothing selected", {}, 4, {}, Item(1, 1), false},
        {"row naming nothing, selected and current", {1, 5}, 5, {{0, 1}}, CurrentItem{}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Select(List(), c.selected, c.current);
        std::vector<std::pair<int, int>> items;
        for (const CurrentItem& item : SelectedOf(*h.window, ItemList::Hardpoint))
            items.push_back({item.Mesh, item.Item});
        EXPECT_EQ(items, c.items);
        const CurrentItem current = CurrentOf(*h.window, ItemList::Hardpoint);
        EXPECT_EQ(current.Mesh, c.current_item.Mesh);
        EXPECT_EQ(current.Item, c.current_item.Item);
        EXPECT_EQ(current.IfSelected().Exists(), c.currentSelected);
    }
}

TEST_F(HardpointWindowTest, ClicksAndKeysShowTheCurrentHardpointWithoutARebuild) {
    ClickRow(List(), 3);
    EXPECT_EQ(Steps(), Calls{"HardpointScreens(1,0)"});
    EXPECT_EQ(PositionTexts(), (std::vector<std::string>{"3", "-5", "0"}));
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), 4);
    EXPECT_EQ(SelectedRows(List()), std::vector<int>{3});

    // Three selected, the middle one current; a Ctrl+click takes it out: the
    // last of the other two becomes current and is shown.
    Select(List(), {0, 1, 2}, 1);
    Reset();
    ClickRow(List(), 1, Qt::ControlModifier);
    EXPECT_EQ(List().ListIndex(), 2);
    EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 2}));
    EXPECT_EQ(Steps(), Calls{"HardpointScreens(0,2)"});

    // The only selected row Ctrl+clicked away: no current row, window blank.
    Select(List(), {4}, 4);
    Reset();
    ClickRow(List(), 4, Qt::ControlModifier);
    EXPECT_EQ(List().ListIndex(), -1);
    EXPECT_EQ(Steps(), Calls{"HardpointScreens(-1,-1)"});
    EXPECT_EQ(HP().Xhptext->Text(), "");
    EXPECT_FALSE(HP().hpdeletebut->isEnabled());

    // A key released while the current row is not selected shows it and
    // selects it.
    Select(List(), {0}, 2);
    Reset();
    Key(&List(), Qt::Key_Shift);
    EXPECT_EQ(Steps(), Calls{"HardpointScreens(0,2)"});
    EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 2}));
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // After a click in meshlist the list is filled again: no current row. A
    // key released blanks the window; a click on an empty list does nothing.
    h.refreshers->MeshScreens(0, 0);
    Reset();
    Key(&List(), Qt::Key_Shift);
    EXPECT_EQ(Steps(), Calls{"HardpointScreens(-1,-1)"});
    List().Clear();
    Reset();
    ClickBelowRows(List());
    EXPECT_TRUE(Steps().empty());
}

// A gesture on the hardpoint list changes what is shown, never the model: a
// want of memory met anywhere in its run is told once; for a click on the
// row already chosen, which changes nothing, as a command that changed
// nothing, the list showing that row still. Nothing is marked.
TEST_F(HardpointWindowTest, AWantOfMemoryInAClickIsNeverToldAsCarriedOut) {
    for (const bool sameRow : {false, true}) {
        SCOPED_TRACE(sameRow ? "the row already chosen" : "another row each time");
        int next = 0;
        const auto click = [&] {
            ClickRow(List(), next);
            if (!sameRow) next = (next + 1) % List().ListCount();
        };
        const auto settle = [] { QApplication::processEvents(); };
        click();
        settle();
        int shown = -1;
        const int met = testalloc::AtProgramAllocationsOf(
            click, settle, 30,
            [&] {
                h.dialogs.ClearHistory();
                shown = List().ListIndex();
            },
            [&](size_t place) {
                EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u) << "allocation " << place;
                if (!sameRow) return;
                EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryMessage})
                    << "allocation " << place;
                EXPECT_EQ(List().ListIndex(), shown) << "allocation " << place;
            });
        EXPECT_GT(met, 0);
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(HardpointWindowTest, AddHpGoesToTheCurrentMeshAtTheCurrentLOD) {
    struct Case {
        const char* what;
        CurrentLODValue lod;
        std::vector<int> meshRows;  // selected meshlist rows
        int currentMesh;
        int mesh;          // the mesh that gets the hardpoint
        Vector3 position;  // its position: the centre of the mesh's LOD
        std::vector<std::string> rows;
        int newRow;  // the new row, selected and current; -1: not listed
    };
    const std::vector<std::string> both{"M:1 HP:1", "M:1 HP:2", "M:1 HP:3", "M:2 HP:1", "M:2 HP:2"};
    const Case cases[] = {
        {"mesh 0",
         "high",
         {0, 1},
         0,
         0,
         {-5, 0, 0},
         {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3", "M:1 HP:4", "M:2 HP:1", "M:2 HP:2"},
         3},
        {"the second mesh current",
         "high",
         {0, 1},
         1,
         1,
         {5, -3, 1},
         {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3", "M:2 HP:1", "M:2 HP:2", "M:2 HP:3"},
         5},
        {"the low LOD's centre", "low", {0}, 0, 0, {-5, -5, 0}, {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3", "M:1 HP:4"}, 3},
        // the current mesh is not selected: added, not listed
        {"current mesh not selected", "high", {0}, 1, 1, {5, -3, 1}, {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3"}, -1},
        // mesh 1 lacks the low LOD: its high LOD's centre
        {"current mesh without the LOD", "low", {0}, 1, 1, {5, -3, 1}, {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        h.state.CurrentLOD = c.lod;
        Load(TwoMeshes());
        for (size_t m = 0; m < 2; ++m) h.state.Meshes[m].LODs[0].Selected = 0;
        for (int m : c.meshRows)
            h.state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(CurrentLODIndex(h.state))].Selected = kTrue;
        Select(*G().meshlist, c.meshRows, c.currentMesh);
        Click(HP().hpaddbut);
        const Mesh& mesh = h.state.Meshes[static_cast<size_t>(c.mesh)];
        ASSERT_EQ(mesh.HardpointCount(), c.mesh == 0 ? 4 : 3);
        EXPECT_EQ(mesh.Hardpoints.back(), (Hardpoint{0, c.position}));
        EXPECT_EQ(guitest::Rows(List()), c.rows);
        EXPECT_EQ(List().ListIndex(), c.newRow);
        EXPECT_EQ(SelectedRows(List()), c.newRow < 0 ? std::vector<int>{} : std::vector<int>{c.newRow});
        EXPECT_EQ(HP().hardpointtypetext->Text(), "0-None");
        EXPECT_EQ(Steps(), (Calls{"HardpointScreens(" + std::to_string(c.mesh) + "," +
                                      std::to_string(mesh.HardpointCount() - 1) + ")",
                                  "CreateCall"}));
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }

    // No selected or no current meshlist row: nothing at all.
    h.state.CurrentLOD = "high";
    for (const auto& [rows, current] : {std::pair{std::vector<int>{}, 0}, std::pair{std::vector<int>{0}, -1}}) {
        Load(TwoMeshes());
        const std::vector<Mesh> before = h.state.Meshes;
        Select(*G().meshlist, rows, current);
        Click(HP().hpaddbut);
        EXPECT_EQ(h.state.Meshes, before);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(HardpointWindowTest, DeleteRemovesTheSelectedRowsEachFromItsMesh) {
    struct Case {
        const char* what;
        std::vector<int> selected;
        std::vector<Vector3> mesh0, mesh1;  // positions left
        std::vector<std::string> rows;
        int16_t marked;
    };
    const Vector3 a{-7, -5, 0}, b{-5, -5, 0}, c3{-3, -5, 0}, d{3, -5, 0}, e{5, -5, 0};
    const Case cases[] = {
        {"first and third of mesh 0", {0, 2}, {b}, {d, e}, {"M:1 HP:1", "M:2 HP:1", "M:2 HP:2"}, kUnsavedChanges},
        {"rows of both meshes", {1, 3, 4}, {a, c3}, {}, {"M:1 HP:1", "M:1 HP:2"}, kUnsavedChanges},
        // a row naming nothing is passed over, and the delete ends
        {"a row naming nothing among them",
         {0, 5},
         {b, c3},
         {d, e},
         {"M:1 HP:1", "M:1 HP:2", "M:2 HP:1", "M:2 HP:2"},
         kUnsavedChanges},
        {"nothing selected",
         {},
         {a, b, c3},
         {d, e},
         {"M:1 HP:1", "M:1 HP:2", "M:1 HP:3", "M:2 HP:1", "M:2 HP:2"},
         kNoUnsavedChanges},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(TwoMeshes());
        G().meshlist->SetListIndex(0);
        List().AddItem("M:2 HP:7");
        Select(List(), c.selected, c.selected.empty() ? -1 : c.selected.front());
        Reset();
        HP().hpdeletebut->setEnabled(true);  // as when the window shows a hardpoint
        Click(HP().hpdeletebut);
        std::vector<Vector3> left[2];
        for (size_t m = 0; m < 2; ++m)
            for (const Hardpoint& hardpoint : h.state.Meshes[m].Hardpoints) left[m].push_back(hardpoint.Position);
        EXPECT_EQ(left[0], c.mesh0);
        EXPECT_EQ(left[1], c.mesh1);
        EXPECT_EQ(guitest::Rows(List()), c.rows);
        EXPECT_TRUE(SelectedRows(List()).empty());
        EXPECT_EQ(List().ListIndex(), -1);
        EXPECT_EQ(Steps(), (Calls{"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "CreateCall"}));
        EXPECT_EQ(h.state.ModelChanged, c.marked);
    }
}

TEST_F(HardpointWindowTest, SetToFaceAndVertexMoveTheCurrentHardpointOnly) {
    struct Case {
        const char* what;
        bool vertex;
        std::vector<std::string> sourceRows;  // facelist or Xvertexlist
        std::vector<int> sourceSelected;
        int sourceCurrent;
        std::vector<int> selected;  // hardpointlist
        int current;
        std::optional<Vector3> moved;  // where hardpoint 1 of mesh 0 goes; nullopt: nothing happens
    };
    const std::vector<std::string> faces{"M:1 F:1", "M:1 F:2", "M:2 F:1", "M:2 F:2", "M:1 F:9"};
    const std::vector<std::string> corners{"(M:2 F:2 V:3)  6", "(M:1 F:1 V:1)  -8", "(M:1 F:1 V:5)  -8"};
    const Case cases[] = {
        {"face of the other mesh, three selected", false, faces, {0}, 3, {0, 1, 2}, 1, Vector3{4, 2, 1}},
        {"current hardpoint not selected", false, faces, {0}, 1, {0}, 1, Vector3{-5, 5, 0}},
        {"corner slot 2", true, corners, {1}, 0, {1}, 1, Vector3{6, 2, 2}},
        {"no selected face row", false, faces, {}, 3, {1}, 1, std::nullopt},
        {"no current face row", false, faces, {0}, -1, {1}, 1, std::nullopt},
        {"face row naming nothing", false, faces, {0}, 4, {1}, 1, std::nullopt},
        {"corner row naming nothing", true, corners, {0}, 2, {1}, 1, std::nullopt},
        {"no current hardpoint row", false, faces, {0}, 3, {1}, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(TwoMeshes());
        ui::ListBox& source = c.vertex ? *G().Xvertexlist : *G().facelist;
        source.SetRows(c.sourceRows);
        Select(source, c.sourceSelected, c.sourceCurrent);
        Select(List(), c.selected, c.current);
        HP().hpsetfacebut->setEnabled(true);
        HP().hpsetvertexbut->setEnabled(true);
        Reset();
        Click(c.vertex ? HP().hpsetvertexbut : HP().hpsetfacebut);
        std::vector<Mesh> expected = TwoMeshes();
        if (c.moved) {
            expected[0].Hardpoints[1].Position = *c.moved;
            EXPECT_EQ(Steps(), (Calls{"HardpointScreens(0,1)", "CreateCall"}));
            EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
            EXPECT_EQ(List().ListIndex(), 1);
            EXPECT_TRUE(List().Selected(1));
        } else {
            EXPECT_TRUE(Steps().empty());
            EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        }
        for (size_t m = 0; m < 2; ++m) EXPECT_EQ(h.state.Meshes[m].Hardpoints, expected[m].Hardpoints);
    }
}

TEST_F(HardpointWindowTest, TheTypeListRetypesTheSelectedAndLeavingItUnchangedWritesNothing) {
    ui::ComboBox& types = *HP().hardpointtypetext;
    // Rows 0 and 3 selected, 3 current; "7-Torpedo" chosen, Enter.
    ClickRow(List(), 0);
    ClickRow(List(), 3, Qt::ControlModifier);
    Reset();
    Focus(&types);
    types.SetListIndex(7);
    Key(&types, Qt::Key_Return);
    EXPECT_EQ(Types(), (std::vector<int32_t>{7, 2, 3, 7, 5}));
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(1,0)", "CreateCall"}));
    EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 3}));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    EXPECT_FALSE(RepaintedLast());

    // PageUp in the list steps nothing.
    Reset();
    Key(&types, Qt::Key_PageUp);
    EXPECT_EQ(Types(), (std::vector<int32_t>{7, 2, 3, 7, 5}));
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // Leaving it still showing the current hardpoint's type writes nothing,
    // even with hardpoints of other types selected.
    Select(List(), {1, 3}, 3);
    types.SetListIndex(7);
    Reset();
    Focus(HP().Xhptext);
    EXPECT_EQ(Types(), (std::vector<int32_t>{7, 2, 3, 7, 5}));
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // A type chosen with the mouse applies when the focus moves on; with the
    // current row not selected the window is then blanked.
    Select(List(), {1, 4}, 3);
    Focus(&types);
    types.SetListIndex(10);
    Reset();
    Focus(&List());
    EXPECT_EQ(Types(), (std::vector<int32_t>{7, 10, 3, 7, 10}));
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(-1,-1)", "CreateCall"}));
    EXPECT_TRUE(SelectedRows(List()).empty());
}

// A type picked from the opened list with the mouse applies at once, as
// Enter does: the marker takes the type's colour and a save right after
// writes the type.
TEST_F(HardpointWindowTest, ATypePickedFromTheListAppliesAtOnce) {
    viewtest::AntialiasingOff(*h.window);
    HardpointOf(1, 1).HardpointType = 0;
    ClickRow(List(), 4);
    ui::ComboBox& types = *HP().hardpointtypetext;
    ASSERT_EQ(types.Text(), "0-None");
    Reset();

    ASSERT_TRUE(guitest::PickFromList(types, 1));
    EXPECT_EQ(types.Text(), "1-RebelLaser");
    EXPECT_EQ(Types(), (std::vector<int32_t>{1, 2, 3, 4, 1}));
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(1,1)", "CreateCall"}));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    // Type 1 (5062FF) draws in 255, 98, 80.
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), {5, -5, 0})), ColourText(qRgb(255, 98, 80)));

    const std::string folder = h.folder.path().toStdString() + "/picked";
    std::filesystem::create_directory(folder);
    h.state.ProjectFolder = folder;
    h.window->Item("savekvzmenu")->setEnabled(true);
    h.window->Item("savekvzmenu")->trigger();
    const auto saved = ReadFileBytes(folder + "/" + ProjectFileName("picked"));
    ASSERT_TRUE(saved);
    ProjectContent content;
    ASSERT_FALSE(ParseProjectFile(std::string_view(reinterpret_cast<const char*>(saved->data()), saved->size()),
                                  PickCounters{}, content)
                     .Failed());
    EXPECT_EQ(content.Meshes[1].Hardpoints[1].HardpointType, 1);

    // Leaving the list afterwards writes nothing more.
    Reset();
    Focus(&List());
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

TEST_F(HardpointWindowTest, AHardpointOfAForeignTypeIsShownAndKeepsItsType) {
    HardpointOf(0, 1).HardpointType = 45;  // from a file: any Long
    ClickRow(List(), 0);
    ClickRow(List(), 1, Qt::ControlModifier);
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), -1);
    EXPECT_EQ(PositionTexts(), (std::vector<std::string>{"-5", "-5", "0"}));
    EXPECT_TRUE(HP().hpdeletebut->isEnabled());
    EXPECT_EQ(SelectedRows(List()), (std::vector<int>{0, 1}));

    // Enter with no type row chosen writes no type and runs no step; leaving
    // the list does nothing either.
    Reset();
    Focus(HP().hardpointtypetext);
    Key(HP().hardpointtypetext, Qt::Key_Return);
    Focus(HP().Yhptext);
    EXPECT_EQ(Types(), (std::vector<int32_t>{1, 45, 3, 4, 5}));
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // A position edit moves it and writes no type (never -1).
    HP().Yhptext->SetText("2.5");
    Key(HP().Yhptext, Qt::Key_Return);
    EXPECT_EQ(HardpointOf(0, 1).Position.Y, 2.5f);
    EXPECT_EQ(Types(), (std::vector<int32_t>{1, 45, 3, 4, 5}));
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), -1);
}

TEST_F(HardpointWindowTest, PositionBoxesMoveTheCurrentHardpointAndRetypeTheSelected) {
    // Rows 0 and 1 selected (types 1 and 2), row 1 current.
    ClickRow(List(), 0);
    ClickRow(List(), 1, Qt::ControlModifier);
    Reset();
    Focus(HP().Xhptext);
    HP().Xhptext->SetText("4");
    Key(HP().Xhptext, Qt::Key_Return);
    EXPECT_EQ(HardpointOf(0, 1).Position, (Vector3{4, -5, 0}));
    EXPECT_EQ(HardpointOf(0, 0).Position, (Vector3{-7, -5, 0}));
    EXPECT_EQ(Types(), (std::vector<int32_t>{2, 2, 3, 4, 5}));
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(0,1)", "CreateCall"}));
    EXPECT_TRUE(RepaintedLast());
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // PageUp in Y showing 2.5 steps to 3.5 and applies it.
    HP().Yhptext->SetText("2.5");
    Key(HP().Yhptext, Qt::Key_PageUp);
    EXPECT_EQ(HP().Yhptext->Text(), "3.5");
    EXPECT_EQ(HardpointOf(0, 1).Position.Y, 3.5f);

    // Leaving a box that still shows the stored value writes nothing: the
    // text is that value to 7 digits (1234.568 for 1234.5678).
    HardpointOf(0, 1).Position.Z = 1234.5678f;
    h.refreshers->HardpointScreens(0, 1);
    EXPECT_EQ(HP().Zhptext->Text(), "1234.568");
    Focus(HP().Zhptext);
    Reset();
    Focus(HP().Xhptext);
    EXPECT_EQ(HardpointOf(0, 1).Position.Z, 1234.5678f);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    // A changed text applies on leaving, without the repaints.
    TypeAndLeave(HP().Zhptext, "-2", HP().Yhptext);
    EXPECT_EQ(HardpointOf(0, 1).Position.Z, -2);
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(0,1)", "CreateCall"}));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
}

TEST_F(HardpointWindowTest, PositionTextThatIsNoSingleChangesNothing) {
    ClickRow(List(), 0);
    ClickRow(List(), 1, Qt::ControlModifier);
    Focus(HP().Xhptext);
    const std::vector<Mesh> before = h.state.Meshes;
    struct Case {
        const char* text;
        int key;
        int repeats;  // KeyRepeatCount before the key: PageUp steps by 10 ^ Int((repeats + 1) / 50)
        const char* textAfter;
        size_t messages;
    };
    const Case cases[] = {
        {"abc", Qt::Key_Return, 0, "abc", 1},
        {"1e39", Qt::Key_Return, 0, "1e39", 1},
        {"abc", Qt::Key_PageUp, 0, "abc", 0},  // no step on text that is no number: a beep
        // 3E+38 + 1E+38 lies beyond a Single: the stepped text is not kept
        {"3E+38", Qt::Key_PageUp, 38 * 50 - 1, "3E+38", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reset();
        HP().Xhptext->SetText(c.text);
        h.state.KeyRepeatCount = c.repeats;
        guitest::PressKey(HP().Xhptext, c.key);
        EXPECT_EQ(HP().Xhptext->Text(), c.textAfter);
        EXPECT_EQ(MsgBoxes().size(), c.messages);
        EXPECT_EQ(h.state.Meshes, before);  // no coordinate, no type
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        guitest::ReleaseKey(HP().Xhptext, c.key);
    }
    ASSERT_FALSE(MsgBoxes().empty());
    EXPECT_EQ(MsgBoxes().back(), "\"4E+38\" is not a number this box can hold.");
}

TEST_F(HardpointWindowTest, APositionEditWithoutTheCurrentRowSelectedOnlyRetypes) {
    // After a click in meshlist: no row selected, none current, the panel
    // blank. A position box that takes a key all the same changes nothing.
    const std::vector<Mesh> before = h.state.Meshes;
    ClickRow(List(), 1);
    ASSERT_EQ(HP().Xhptext->Text(), "-5");
    h.refreshers->MeshScreens(0, 0);
    ASSERT_EQ(HP().Xhptext->Text(), "");
    ASSERT_FALSE(HP().Xhptext->isEnabled());
    Reset();
    HP().Xhptext->setEnabled(true);
    Focus(HP().Xhptext);
    HP().Xhptext->SetText("abc");  // not read: no hardpoint would take it
    Key(HP().Xhptext, Qt::Key_Return);
    EXPECT_EQ(h.state.Meshes, before);
    EXPECT_TRUE(MsgBoxes().empty());
    EXPECT_EQ(Steps(), (Calls{"HardpointScreens(-1,-1)", "CreateCall"}));
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // The current row not selected: the selected ones take the type shown.
    Select(List(), {0, 4}, 1);
    HP().hardpointtypetext->SetListIndex(9);
    HP().Xhptext->setEnabled(true);
    HP().Xhptext->SetText("8");
    Key(HP().Xhptext, Qt::Key_Return);
    EXPECT_EQ(Types(), (std::vector<int32_t>{9, 2, 3, 4, 9}));
    EXPECT_EQ(HardpointOf(0, 1).Position.X, -5);
}

TEST_F(HardpointWindowTest, TheViewDrawsEveryHardpointInItsTypeColour) {
    viewtest::AntialiasingOff(*h.window);
    ClickRow(List(), 4);
    Focus(HP().hardpointtypetext);
    HP().hardpointtypetext->SetListIndex(7);  // "7-Torpedo"
    Key(HP().hardpointtypetext, Qt::Key_Return);
    ASSERT_EQ(Steps(), (Calls{"HardpointScreens(1,1)", "HardpointScreens(1,1)", "CreateCall"}));
    // The colour value goes to the view as red x 65536 + green x 256 + blue:
    // type 7 (B9851D) draws in 185, 133, 29.
    const QImage image = h.Grab();
    EXPECT_EQ(ColourText(h.PixelAt(image, {5, -5, 0})), ColourText(qRgb(185, 133, 29)));
    EXPECT_EQ(ColourText(h.PixelAt(image, {3, -5, 0})), ColourText(qRgb(150, 225, 0)));   // type 4, not selected
    EXPECT_EQ(ColourText(h.PixelAt(image, {-7, -5, 0})), ColourText(qRgb(255, 98, 80)));  // type 1
}

}  // namespace
}  // namespace mirvak
