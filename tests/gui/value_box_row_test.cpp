// A value box added the way ARCHITECTURE.md's "Adding a value box" says: one
// row of its window's table and its apply, nothing else. The row goes
// through the window's own machinery, as the table's rows do when the window
// is built: the window makes the box from it, the main window's binding
// binds it, the refreshers fill and blank it, the display toolbar shows and
// hides it, and Enter ends its edit through EndEdit with the row's steps.
#include <gtest/gtest.h>
#include <QApplication>

#include <algorithm>
#include <optional>
#include <string>

#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/texture_mapping.h"
#include "gui_test_util.h"
#include "panels/panel_texts.h"
#include "ui/units.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// The apply of the new box: the X of software vector 1 of every selected
// face at the current LOD := the text read as a Single.
EditOutcome NewBoxApply(frmmirvak& main, const std::string& text) {
    const std::optional<float> value = ReadBoxValue<float>(text);
    if (!value) return EditOutcome::Refused();
    for (Face* face : SelectedFaceList(main.state, CurrentLODIndex(main.state))) face->SoftwareVector1.X = *value;
    return {};
}

// The new box's row: a stepping box on the geometry panel, shown at the face
// level, showing the current face's software vector 1 X.
ValueBoxRow NewBoxRow() {
    return {.Kind = kSteppingBox,
            .Change = EditKind::SoftwareVectorBox,
            .Level = RefreshLevel::Face,
            .Apply = NewBoxApply,
            .Name = "newvectortext",
            .At = {600, 6600},
            .ToolTip = "new software vector X",
            .BackColour = ui::RGB(255, 224, 192),
            .Levels = ShownAt::FaceLevel,
            .Text = Shows(&Face::SoftwareVector1, Axis::X)};
}

// One mesh of three faces, the first two selected; the refreshers fill the
// windows.
class ValueBoxRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Mesh mesh = MeshOf({Square(0, 0, 0, 1, 2001), Square(2, 0, 0, 1, 2002), Square(4, 0, 0, 1, 2003)}, 1001);
        mesh.LODs[0].Selected = -1;
        for (int f = 0; f < 3; ++f) {
            Face& face = mesh.LODs[0].Faces[static_cast<size_t>(f)];
            face.Selected = f < 2 ? kTrue : kFalse;
            face.SoftwareVector1 = {0.25f * static_cast<float>(f + 1), 0, 0};
        }
        h.Load({mesh});
        h.refreshers->fill = true;
        h.window->propbar->Press("geometry");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.refreshers->MeshScreens(0, 0);
    }

    frmgeometry& g() { return h.Geometry(); }
    float VectorX(int f) { return h.state.Meshes[0].LODs[0].Faces[static_cast<size_t>(f)].SoftwareVector1.X; }

    ViewHarness h;
};

TEST_F(ValueBoxRowTest, ABoxFromOneRowAndItsApplyIsMadeShownFilledBlankedAndApplied) {
    ui::TextBox* box = g().AddValueBox(g().geometrysubframe, NewBoxRow());
    BindValueBoxes(*h.window, {g().ValueBoxes().back()});

    // Made as the row says.
    EXPECT_EQ(g().findChild<ui::TextBox*>("newvectortext"), box);
    EXPECT_EQ(g().ValueBox("newvectortext"), box);
    EXPECT_EQ(box->parentWidget(), g().geometrysubframe);
    EXPECT_EQ(box->toolTip().toStdString(), "new software vector X");
    EXPECT_EQ(ui::BackColor(box), ui::RGB(255, 224, 192));
    EXPECT_EQ(ui::LeftTwips(box), 600);
    EXPECT_EQ(ui::TopTwips(box), 6600);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(box->Locked());

    // Shown at its level alone.
    for (const auto& [key, shown] :
         {std::pair{"face", true}, std::pair{"mesh", false}, std::pair{"vertex", false}, std::pair{"face", true}}) {
        h.window->dispbar->Press(key);
        EXPECT_EQ(!box->isHidden(), shown) << key;
    }

    // Filled and enabled by the refresher of its item, blanked and disabled
    // without one.
    h.refreshers->FaceScreens(0, 0, 1);
    EXPECT_EQ(box->Text(), "0.5");
    EXPECT_TRUE(box->isEnabled());
    h.refreshers->FaceScreens(0, 0, -1);
    EXPECT_EQ(box->Text(), "");
    EXPECT_FALSE(box->isEnabled());

    // Enter applies the text through EndEdit with the row's steps: every
    // selected face changed, the face refreshed, the scene rebuilt, the mark.
    h.refreshers->FaceScreens(0, 0, 1);
    g().facelist->SetListIndex(1);
    h.state.ModelChanged = kNoUnsavedChanges;
    h.RecordScenesAndDraws();
    h.refreshers->calls.clear();
    guitest::Focus(box);
    box->SetText("1.5");
    guitest::Key(box, Qt::Key_Return);
    EXPECT_EQ(VectorX(0), 1.5f);
    EXPECT_EQ(VectorX(1), 1.5f);
    EXPECT_EQ(VectorX(2), 0.75f);
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    const std::vector<std::string> steps = h.refreshers->CallsWithoutDraws();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "FaceScreens(0,0,1)"), steps.end());
    EXPECT_EQ(steps.back(), "CreateCall");
    EXPECT_EQ(box->Text(), "1.5");

    // PageUp steps the text and applies it.
    guitest::Key(box, Qt::Key_PageUp);
    EXPECT_EQ(VectorX(0), 2.5f);
    EXPECT_EQ(box->Text(), "2.5");

    // A text that is no number is refused by the apply: nothing changes.
    box->SetText("wide");
    guitest::Key(box, Qt::Key_Return);
    EXPECT_EQ(VectorX(1), 2.5f);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
}

}  // namespace
}  // namespace mirvak
