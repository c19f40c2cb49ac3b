// List box semantics: the current row apart from the selection, extended
// selection by mouse and keys, check-box rows, no handler on code changes,
// and a list of 400,000 rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <new>
#include <string>
#include <vector>

#include "gui_test_util.h"
#include "support/allocation_failure.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "ui/units.h"

namespace mirvak::ui {
namespace {

// Builds n rows "row 0" to "row n-1", so each text names its starting index; with Rows(10),
// List(5) reading "row 4" later shows that item moved down by one.
std::vector<std::string> Rows(int n) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) rows.push_back("row " + std::to_string(i));
    return rows;
}

// Scans every index from 0 to ListCount()-1 and keeps those Selected reports, in ascending order,
// so results compare directly with literal vectors such as {2, 3, 4, 5}.
std::vector<int> SelectedRows(const ListBox& list) {
    std::vector<int> out;
    for (int i = 0; i < list.ListCount(); ++i)
        if (list.Selected(i)) out.push_back(i);
    return out;
}

// Every handler appends its name to the log.
struct Recorder {
    std::vector<std::string> log;
    // Replaces each handler of the list, so tests attach only after setup clicks they do not want
    // logged. Key handlers log the key code and mouse handlers the button number; the other
    // arguments are ignored.
    void Attach(ListBox& list) {
        list.Click = [this] { log.push_back("Click"); };
        list.DblClick = [this] { log.push_back("DblClick"); };
        list.ItemCheck = [this](int i) { log.push_back("ItemCheck " + std::to_string(i)); };
        list.KeyDown = [this](int k, int) { log.push_back("KeyDown " + std::to_string(k)); };
        list.KeyUp = [this](int k, int) { log.push_back("KeyUp " + std::to_string(k)); };
        list.MouseDown = [this](int b, int, float, float) { log.push_back("MouseDown " + std::to_string(b)); };
        list.MouseUp = [this](int b, int, float, float) { log.push_back("MouseUp " + std::to_string(b)); };
    }
};

class ListBoxTest : public ::testing::Test {
protected:
    // The list is sized, filled and shown, and pending events are processed so that it is laid out
    // before tests click on row positions.
    void SetUp() override {
        list.resize(200, 300);
        list.SetRows(Rows(10));
        list.show();
        QApplication::processEvents();
    }

    // Clicks on a row and keys in the list.
    void Click(int row, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
        // A plain left click unless modifiers or another button are given.
        guitest::ClickRow(list, row, mods, button);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) { guitest::Key(&list, key, mods); }

    ListBox list;
    Recorder rec;
};

// The fixture's list keeps the current row apart from the selection: row 5 stays the only selected
// row while ListIndex goes to 2 and then to -1.
TEST_F(ListBoxTest, CurrentRowIsSetWithoutSelecting) {
    list.SetSelected(5, true);
    list.SetListIndex(2);
    EXPECT_EQ(list.ListIndex(), 2);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{5});
    EXPECT_EQ(list.SelCount(), 1);
    list.SetListIndex(-1);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 1);

    // In a single-selection list the current row is the selected row.
    ListBox single(nullptr, ListBox::SelectMode::Single);
    // Here setting ListIndex selects that row, and -1 leaves nothing selected.
    single.SetRows(Rows(4));
    single.SetListIndex(3);
    EXPECT_EQ(SelectedRows(single), std::vector<int>{3});
    single.SetListIndex(-1);
    EXPECT_EQ(single.SelCount(), 0);
}

// Every change below is made from code on both lists; the log stays empty, while Checked(1) shows
// that SetChecked still took effect without ItemCheck running.
TEST_F(ListBoxTest, CodeChangesRunNoHandler) {
    ListBox checks(nullptr, ListBox::SelectMode::Single, ListBox::ListStyle::Checkbox);
    checks.SetRows(Rows(3));
    rec.Attach(list);
    rec.Attach(checks);
    list.AddItem("x");
    list.AddItem("y", 0);
    list.SetList(1, "z");
    list.SetSelected(3, true);
    list.SetAllSelected(true);
    list.SetSelection({true, false, true});
    list.SetListIndex(4);
    list.SetItemData(4, 77);
    list.RemoveItem(0);
    list.SetTopIndex(2);
    checks.SetChecked(1, true);
    checks.SetListIndex(2);
    list.SetRows(Rows(5));
    list.Clear();
    EXPECT_TRUE(rec.log.empty());
    EXPECT_TRUE(checks.Checked(1));
}

TEST_F(ListBoxTest, ExtendedSelectionByMouse) {
    rec.Attach(list);
    // Click(2) selects and makes current row 2; Shift+Click(5) extends from row 2 to 5 inclusive;
    // a plain Click(7) drops the rest and leaves one row.
    Click(2);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
    EXPECT_EQ(list.ListIndex(), 2);
    Click(5, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(list.ListIndex(), 5);
    Click(3, Qt::ControlModifier);  // toggles row 3 off, becomes current unselected
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(list.ListIndex(), 3);
    EXPECT_FALSE(list.Selected(list.ListIndex()));
    Click(7);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{7});
    EXPECT_EQ(list.SelCount(), 1);

    // Handlers in order; MouseUp comes after the click was applied.
    ASSERT_GE(rec.log.size(), 3u);
    EXPECT_EQ(rec.log[0], "MouseDown 1");
    EXPECT_EQ(rec.log[1], "Click");
    EXPECT_EQ(rec.log[2], "MouseUp 1");
    // -2 differs from -1 (no current row), so a MouseUp that never ran is told apart from one that
    // saw no current row.
    int seenInMouseUp = -2;
    list.MouseUp = [&](int, int, float, float) { seenInMouseUp = list.ListIndex(); };
    Click(8);
    EXPECT_EQ(seenInMouseUp, 8);
}

TEST_F(ListBoxTest, RightClickKeepsSelectionButRunsMouseHandlers) {
    Click(1);
    rec.Attach(list);
    Click(6, Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
    EXPECT_EQ(list.ListIndex(), 1);
    // The right button is logged as 2, and it changes neither the selection nor the current row 1.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"MouseDown 2", "MouseUp 2"}));
}

TEST_F(ListBoxTest, KeysMoveCurrentRowAndSelection) {
    Click(4);
    rec.Attach(list);
    int currentInKeyDown = -2, currentInKeyUp = -2;
    list.KeyDown = [&](int, int) { currentInKeyDown = list.ListIndex(); };
    list.KeyUp = [&](int k, int) {
        currentInKeyUp = list.ListIndex();
        rec.log.push_back("KeyUp " + std::to_string(k));
    };
    Key(Qt::Key_Down);
    EXPECT_EQ(currentInKeyDown, 4);  // KeyDown runs before the list applies the key
    EXPECT_EQ(currentInKeyUp, 5);    // KeyUp after
    EXPECT_EQ(SelectedRows(list), std::vector<int>{5});
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{5, 6, 7}));
    // Current row goes from 7 to 6; the selection 5 to 7 made by the two Shift+Down presses stays.
    Key(Qt::Key_Up, Qt::ControlModifier);  // moves the current row only
    EXPECT_EQ(list.ListIndex(), 6);
    EXPECT_EQ(SelectedRows(list), (std::vector<int>{5, 6, 7}));
    // A plain Home selects only row 0, dropping the extended selection.
    Key(Qt::Key_Home);
    EXPECT_EQ(SelectedRows(list), std::vector<int>{0});

    // A release that is only auto-repeat runs no KeyUp.
    rec.log.clear();
    // The true argument marks the release as auto-repeat.
    guitest::ReleaseKey(&list, Qt::Key_Down, true);
    EXPECT_TRUE(rec.log.empty());
}

TEST_F(ListBoxTest, CheckBoxRowsToggleOnlyOnTheBox) {
    ListBox checks(nullptr, ListBox::SelectMode::Single, ListBox::ListStyle::Checkbox);
    checks.resize(200, 200);
    checks.SetRows(Rows(4));
    checks.show();
    QApplication::processEvents();
    std::vector<int> toggled;
    checks.ItemCheck = [&](int i) { toggled.push_back(i); };

    auto press = [&](QPoint p) { guitest::ClickAt(checks.viewport(), p); };
    // Row 2's rectangle in viewport coordinates; the presses below aim at its vertical centre.
    const QRect row2 = checks.visualRect(checks.model()->index(2, 0));
    // Five pixels inside the right edge lands on the text: row 2 becomes current, but nothing
    // toggles.
    press(QPoint(row2.right() - 5, row2.center().y()));  // on the text
    EXPECT_FALSE(checks.Checked(2));
    EXPECT_EQ(checks.ListIndex(), 2);
    EXPECT_TRUE(toggled.empty());

    // Find the box: the first pixel from the left that toggles.
    for (int x = row2.left(); x < row2.left() + 40 && toggled.empty(); ++x) press(QPoint(x, row2.center().y()));
    EXPECT_EQ(toggled, std::vector<int>{2});
    EXPECT_TRUE(checks.Checked(2));

    // Space toggles the current row's box.
    guitest::PressKey(&checks, Qt::Key_Space);
    EXPECT_FALSE(checks.Checked(2));
    EXPECT_EQ(toggled, (std::vector<int>{2, 2}));
}

TEST_F(ListBoxTest, InsertAndRemoveKeepCurrentRowOnItsItem) {
    // Trace: row 4 is current and selected; inserting at 1 moves it to 5 (NewIndex 1); removing
    // row 0 brings it back to 4; removing row 4 deletes that item, leaving no current row and no
    // selection. Out-of-range reads give "" and false.
    list.SetListIndex(4);
    list.SetSelected(4, true);
    list.AddItem("new", 1);
    EXPECT_EQ(list.NewIndex(), 1);
    EXPECT_EQ(list.ListIndex(), 5);
    EXPECT_TRUE(list.Selected(5));
    EXPECT_EQ(list.List(5), "row 4");
    list.RemoveItem(0);
    EXPECT_EQ(list.ListIndex(), 4);
    list.RemoveItem(4);
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.SelCount(), 0);
    EXPECT_EQ(list.List(99), "");
    EXPECT_FALSE(list.Selected(-1));
}

// A row added with an allocation failing, at each one it makes, to a list
// whose vectors are full: the list as before or with the row whole (the
// toolkit's notice after it may run out of memory too), its rows,
// selection, checks and item data of one length, the current and selected
// row on their item; then a row goes in whole.
TEST(ListBoxRoom, AnAddedRowIsWholeOrNotThereWhereverMemoryRunsOut) {
    const std::string added(40, 'n');  // longer than a string holds in itself
    int met = 0;
    // k counts the allocations AddItem makes before the one that fails; the loop stops at the
    // first k where AddItem completes untouched, or at any failed check, within 50 tries.
    for (size_t k = 0; k < 50; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        ListBox list;
        std::vector<std::string> rows = Rows(10);
        rows.shrink_to_fit();
        list.SetRows(rows);
        list.SetSelected(4, true);
        list.SetItemData(4, 7);
        list.SetListIndex(4);
        bool failed = false;
        try {
            // The failure is armed only for this scope; it ends as the exception leaves the try
            // block, so the checks after run with allocation working.
            const testalloc::ScopedFailure failure(k, false, testalloc::Reach::ProgramCode);
            list.AddItem(added, 2);
        } catch (const std::bad_alloc&) {
            failed = true;
        }
        met += failed;
        // A thrown call may still have put the row in whole; in that case the expected rows take
        // it too, and the selected, current item 4 is looked for at 5.
        const bool in = list.ListCount() > 2 && list.List(2) == added;
        EXPECT_TRUE(in || failed);
        if (in) rows.insert(rows.begin() + 2, added);
        const int moved = in ? 5 : 4;
        EXPECT_EQ(list.Rows(), rows);
        EXPECT_EQ(list.Selection().size(), rows.size());
        EXPECT_EQ(SelectedRows(list), std::vector<int>{moved});
        EXPECT_EQ(list.ItemData(moved), 7);
        EXPECT_EQ(list.ListIndex(), moved);
        // A plain append must now succeed and lengthen the selection, giving an unselected row
        // with item data 0, so every per-row vector kept one length.
        list.AddItem("last");
        EXPECT_EQ(list.Selection().size(), rows.size() + 1);
        EXPECT_EQ(list.ItemData(list.ListCount() - 1), 0);
        EXPECT_FALSE(list.Selected(list.ListCount() - 1));
        if (HasFailure() || !failed) break;
    }
    // More than one allocation point must have failed, so the loop did exercise failures and did
    // not end at its first try.
    EXPECT_GT(met, 1);
}

TEST(ListBoxLarge, FourHundredThousandRows) {
    constexpr int kRows = 400000;
    ListBox list;
    list.resize(200, 300);
    list.show();
    list.SetRows(Rows(kRows));
    QApplication::processEvents();
    ASSERT_EQ(list.ListCount(), kRows);
    EXPECT_EQ(list.List(kRows - 1), "row 399999");
    // Selects indices 0, 3, …, 399999 (399999 is 3 × 133333), which is 133334 rows, (400000 + 2) /
    // 3; 399998 is no multiple of 3.
    for (int i = 0; i < kRows; i += 3) list.SetSelected(i, true);
    EXPECT_EQ(list.SelCount(), (kRows + 2) / 3);
    EXPECT_TRUE(list.Selected(399999));
    EXPECT_FALSE(list.Selected(399998));
    // Making the last row current scrolls the view, so the top row is no longer 0.
    list.SetListIndex(kRows - 1);
    EXPECT_GT(list.TopIndex(), 0);
    list.SetItemData(kRows - 1, 42);
    EXPECT_EQ(list.ItemData(kRows - 1), 42);
    QApplication::processEvents();
    list.SetAllSelected(false);
    EXPECT_EQ(list.SelCount(), 0);
}

TEST(FileListBox, ListsMatchingFilesSortedWithoutCase) {
    // The process id in the name keeps parallel runs apart; removing first clears what an earlier
    // run left.
    const QString dir =
        QDir::temp().filePath(QStringLiteral("mirvak_ui_filelist_%1").arg(QCoreApplication::applicationPid()));
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir));
    // Against *.bmp, case is ignored: a.BMP, b.bmp and D.Bmp match, c.txt and e.bmpx do not, and
    // the sub.bmp directory is left out. Sorted without case this gives a, b, D.
    for (const char* name : {"b.bmp", "a.BMP", "c.txt", "D.Bmp", "e.bmpx"}) {
        QFile f(QDir(dir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("sub.bmp")));
    FileListBox files;
    files.SetPattern("*.bmp");
    files.SetPath(dir.toStdString());
    ASSERT_EQ(files.ListCount(), 3);
    EXPECT_EQ(files.List(0), "a.BMP");
    EXPECT_EQ(files.List(1), "b.bmp");
    EXPECT_EQ(files.List(2), "D.Bmp");
    // A freshly read list has no current row, so FileName is empty until a row is made current.
    EXPECT_EQ(files.ListIndex(), -1);
    EXPECT_EQ(files.FileName(), "");
    files.SetListIndex(2);
    EXPECT_EQ(files.FileName(), "D.Bmp");
    // The file appears only after Refresh reads the directory again; "0" sorts before "a".
    QFile(QDir(dir).filePath(QStringLiteral("0.bmp"))).open(QIODevice::WriteOnly);
    files.Refresh();
    EXPECT_EQ(files.ListCount(), 4);
    EXPECT_EQ(files.List(0), "0.bmp");
    // A path that does not exist gives an empty list rather than keeping the old rows.
    files.SetPath(dir.toStdString() + "/missing");
    EXPECT_EQ(files.ListCount(), 0);
    QDir(dir).removeRecursively();
}

}  // namespace
}  // namespace mirvak::ui
