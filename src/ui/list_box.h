// ListBox: rows of text with a current row (ListIndex) that is kept apart
// from the selection, as the tool windows need it. Model/view: the rows,
// selection flags, check marks and item data live in vectors, so hundreds of
// thousands of rows fill in a few milliseconds and Selected(i) is a vector read.
#pragma once

#include <QListView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mirvak::ui {

class ListRowsModel;

class ListBox : public QListView {
    Q_OBJECT
public:
    enum class SelectMode {
        Single,    // one row: the current row is the selected row
        Extended,  // click selects one row, Shift+click a range, Ctrl+click toggles
    };
    enum class ListStyle {
        Standard,
        Checkbox,  // every row carries a check box (Checked / SetChecked / ItemCheck)
    };

    explicit ListBox(QWidget* parent = nullptr, SelectMode mode = SelectMode::Extended,
                     ListStyle style = ListStyle::Standard);
    ~ListBox() override;

    SelectMode MultiSelect() const { return mode_; }
    ListStyle Style() const { return style_; }

    // Rows.
    int ListCount() const;
    std::string List(int index) const;  // "" outside 0..ListCount-1
    // Every row's text, in row order, without a copy: valid until the rows
    // next change.
    const std::vector<std::string>& Rows() const { return rows_; }
    void SetList(int index, const std::string& text);
    // Inserts at index (appends when index is -1 or ListCount); the new row
    // is unselected, unchecked, with item data 0. The current row keeps its
    // item (its index moves down when the row goes in before it). A want of
    // memory leaves the list without the row, or with it whole when the
    // toolkit's notice of it ran out.
    void AddItem(const std::string& text, int index = -1);
    // Removes a row; when it was the current row the list has none after.
    void RemoveItem(int index);
    void Clear();  // no rows, ListIndex -1
    // Replaces every row at once: nothing selected or checked, ListIndex -1.
    void SetRows(std::vector<std::string> rows);
    // Rows made ready before they are shown: a command that must not be
    // left half done by a want of memory takes the memory of its rows first
    // (PrepareRows) and puts them in place with SwapRows, which takes none.
    struct PreparedRows {
        std::vector<std::string> texts;
        std::vector<uint8_t> selected, checked;
        std::vector<int32_t> itemData;
        // Turned by each SwapRows with the rows: true while the list holds
        // the rows made here, whatever the view's reset met.
        bool swapped = false;
    };
    // Rows of these texts, nothing selected, checked where checked says
    // (none when it is short), item data 0.
    static PreparedRows PrepareRows(std::vector<std::string> texts, std::vector<uint8_t> checked = {});
    // The prepared rows in place of the list's, which go into rows; the
    // selection and the check marks come with them, ListIndex -1. Takes no
    // memory of its own; the view's reset around the swap is the
    // toolkit's, and rows.swapped says whether the swap was made when a want
    // of memory there ends it.
    void SwapRows(PreparedRows& rows);
    int NewIndex() const { return newIndex_; }  // index of the last AddItem

    // Item data (VB's ItemData), 0 for a new row.
    int32_t ItemData(int index) const;
    void SetItemData(int index, int32_t value);

    // Current row (the focused row), -1 for none. Setting it never changes
    // the selection in Extended mode; in Single mode the current row is the
    // selected row, so setting it selects that row alone (-1 selects none).
    // It scrolls the row into view. Runs no handler.
    int ListIndex() const { return current_; }
    void SetListIndex(int index);

    // Selection. Runs no handler.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const { return selCount_; }
    void SetAllSelected(bool selected);
    // Whole selection at once (size must equal ListCount; shorter is padded
    // with false).
    void SetSelection(const std::vector<bool>& selected);
    // Every row's selected state, in row order.
    std::vector<bool> Selection() const;

    // The list as the program last left it. The user's clicks and keys
    // change the selection and the current row before any handler runs;
    // until the program next writes the rows, the selection or the current
    // row, or settles them (Settle), the list can take those changes back
    // (TakeBackUserChanges): what a handler that refuses the user's gesture
    // does, taking no memory. SettledIndex is the current row as the program
    // last left it.
    int SettledIndex() const { return userChanged_ ? settledCurrent_ : current_; }
    // Whether the user's changes since then changed which rows are selected.
    bool SelectionChangedByUser() const { return userChanged_ && selected_ != settledSelected_; }
    // Whether they changed which rows are selected or which is current.
    bool ChangedByUser() const { return SelectionChangedByUser() || SettledIndex() != current_; }
    void Settle() { userChanged_ = false; }
    void TakeBackUserChanges();

    // Gives the list, from its own font, the largest font in which a row as
    // wide as the given one shows in full beside a vertical scroll bar: the
    // same size in the family's condensed face first, then that face a
    // quarter point smaller at a time (not below 6 points). Call it once the
    // list has its width.
    void FitFontToRow(const std::string& row);

    // Check boxes (Checkbox style). Runs no handler.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

    // First visible row.
    int TopIndex() const;
    void SetTopIndex(int index);
    // The rows shown from the first, scrolled to the top and to the left, as
    // a list starts; whatever the rows before left scrolled stays so
    // otherwise (a list is laid out late, a hidden one when it shows, and
    // keeps its scrolling over new rows). Takes no memory of ours.
    void ScrollToStart();

    // Handlers; none runs when code changes rows, selection or current row.
    std::function<void()> Click;  // the user changed the current row or selection
    // Double click on a row; not when the click it follows told a warning:
    // the box, up before the second press, takes that press and its release.
    std::function<void()> DblClick;
    std::function<void(int index)> ItemCheck;             // the user toggled row index's check box
    std::function<void(int keyCode, int shift)> KeyDown;  // before the list applies the key
    // On release; auto-repeat releases run nothing. The release of the Ctrl
    // key itself reports Ctrl as held (shift has 2 set), so that letting go
    // of Ctrl after a Ctrl+click reads as the Ctrl+click it ends.
    std::function<void(int keyCode, int shift)> KeyUp;
    std::function<void(int button, int shift, float x, float y)> MouseDown;  // x, y in twips
    std::function<void(int button, int shift, float x, float y)> MouseUp;    // after the click was applied

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class ListRowsModel;
    void SetCurrentInternal(int index, bool scroll);
    void SelectOnly(int index);
    void SelectRange(int from, int to, bool clearOthers);
    void FlushSelection();
    void MarkSelectionDirty();
    void UserToggledCheck(int index);
    int RowAt(const QPoint& pos) const;
    // Before a click or key of the user's changes the selection or the
    // current row: the list as the program left it is kept, once.
    void NoteUserChange();

    std::unique_ptr<ListRowsModel> model_;
    SelectMode mode_;
    ListStyle style_;
    std::vector<std::string> rows_;
    std::vector<uint8_t> selected_;
    std::vector<uint8_t> checked_;
    std::vector<int32_t> itemData_;
    int selCount_ = 0;
    int current_ = -1;
    int anchor_ = -1;
    int newIndex_ = -1;
    bool selectionDirty_ = false;
    bool dragSelecting_ = false;
    bool dragClearOthers_ = true;
    std::vector<uint8_t> dragBase_;
    // The list as the program last left it, while the user has changed it
    // since (userChanged_).
    bool userChanged_ = false;
    std::vector<uint8_t> settledSelected_;
    int settledSelCount_ = 0;
    int settledCurrent_ = -1;
    int settledAnchor_ = -1;
    // The warnings told (WarningsTold) when the left button was last pressed.
    std::optional<uint64_t> toldAtPress_;
};

}  // namespace mirvak::ui
