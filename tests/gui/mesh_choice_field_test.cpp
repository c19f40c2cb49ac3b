// The field of "Assign to Mesh": text typed into it, even the text of a row,
// picks no row, neither on Enter nor on leaving it, so the OK does nothing;
// a row picked from the list is the target.
#include <QAbstractItemView>
#include <QLineEdit>

#include "geometry_window_support.h"

namespace mirvak {
namespace {

using namespace geomtest;

class MeshChoiceFieldTest : public GeometryWindowTest {
protected:
    frmmeshchoice& Dialog() { return *h.window->meshchoiceWindow; }
};

TEST_F(MeshChoiceFieldTest, TypedTextPicksNoRowOnlyARowFromTheListCounts) {
    Level("mesh");
    SelectMeshes({0});
    Press(g().meshassignbut);
    ASSERT_TRUE(Dialog().Shown());
    ui::ComboBox& box = *Dialog().meshlist;
    ASSERT_EQ(box.List(2), "MESH 2: HIGH LOD");
    const std::vector<Mesh> before = state().Meshes;

    // A row's text typed, then Enter, then the focus to the OK button.
    Focus(&box);
    guitest::TypeText(&box, "mesh 2: high lod");  // into the combo box, which has the focus
    EXPECT_EQ(box.lineEdit()->text().toStdString(), "mesh 2: high lod");
    Key(&box, Qt::Key_Return);
    EXPECT_EQ(box.ListIndex(), -1);
    guitest::TypeText(&box, "x");
    Focus(Dialog().OKButton);
    EXPECT_EQ(box.ListIndex(), -1);
    Press(Dialog().OKButton);
    EXPECT_TRUE(state().Meshes == before);
    EXPECT_TRUE(Dialog().Shown());
    EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);

    // The same row picked from the list: mesh 1 merges into mesh 2.
    box.showPopup();
    QAbstractItemView& list = *box.view();
    ASSERT_TRUE(guitest::WaitFor([&] { return list.isVisible(); }));
    guitest::ClickAt(list.viewport(), list.visualRect(list.model()->index(2, 0)).center());
    ASSERT_TRUE(guitest::WaitFor([&] { return !list.isVisible(); }));
    EXPECT_EQ(box.ListIndex(), 2);
    Press(Dialog().OKButton);
    EXPECT_EQ(state().MeshCount(), 2);
    EXPECT_FALSE(Dialog().Shown());
}

}  // namespace
}  // namespace mirvak
