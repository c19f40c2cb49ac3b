/*
 * A list box keeps its rows, selection flags, check marks and item data in four parallel vectors
 * with one entry per row. ListRowsModel hands the texts and check states to QListView.
 * SelectionDelegate draws the selection and the focus mark straight from those vectors, and Qt's
 * own selection model stays empty. Changes from code call Settle, then go through the model's
 * Reset, Insert or Remove; selection changes only call MarkSelectionDirty, which asks for one
 * repaint. Mouse and key handlers apply single, Ctrl and Shift selection, save the prior state
 * with NoteUserChange for TakeBackUserChanges, and raise Click only when the selection or current
 * row changed.
 */
#include "ui/list_box.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <algorithm>
#include <initializer_list>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/event_hub.h"
#include "ui/units.h"

namespace mirvak::ui {

// The rows as the view sees them. Selection and the current row are drawn by
// the delegate below from the list box's own vectors; Qt's selection model is
// not used, so no selection bookkeeping grows with the row count.
class ListRowsModel : public QAbstractListModel {
public:
    explicit ListRowsModel(ListBox* box) : box_(box) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat list: only the invisible root has children.
        return parent.isValid() ? 0 : static_cast<int>(box_->rows_.size());
    }

    // Asked for while the list paints: a row whose text finds no memory
    // shows none.
    QVariant data(const QModelIndex& index, int role) const override {
        QVariant value;
        PaintWhateverMemory([&] {
            const int row = index.row();
            // An index outside the rows gives an empty value.
            if (row < 0 || row >= static_cast<int>(box_->rows_.size())) return;
            if (role == Qt::DisplayRole) value = QString::fromStdString(box_->rows_[row]);
            // Check states are given only in the Checkbox style, so other styles draw no check
            // box.
            if (role == Qt::CheckStateRole && box_->style_ == ListBox::ListStyle::Checkbox)
                value = box_->checked_[row] ? Qt::Checked : Qt::Unchecked;
        });
        return value;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // Rows are never selectable in Qt's sense; the delegate draws the selection itself.
        Qt::ItemFlags f = Qt::ItemIsEnabled;
        if (index.isValid() && box_->style_ == ListBox::ListStyle::Checkbox) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // The change runs between the begin and end notices, so the view never sees rows and counts
    // that disagree.
    template <typename Change>
    void Reset(Change&& change) {
        beginResetModel();
        change();
        endResetModel();
    }
    void Insert(int row, const std::function<void()>& change) {
        beginInsertRows(QModelIndex(), row, row);
        change();
        endInsertRows();
    }
    void Remove(int row, const std::function<void()>& change) {
        beginRemoveRows(QModelIndex(), row, row);
        change();
        endRemoveRows();
    }
    void RowChanged(int row) {
        const QModelIndex i = index(row);
        emit dataChanged(i, i);
    }

private:
    ListBox* box_;
};

namespace {

class SelectionDelegate : public QStyledItemDelegate {
public:
    // The delegate holds pointers to the box's own selection vector and current row, so each paint
    // reads their present values; the box, as its parent, deletes it.
    SelectionDelegate(ListBox* box, const std::vector<uint8_t>* selected, const int* current)
        : QStyledItemDelegate(box), box_(box), selected_(selected), current_(current) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        PaintWhateverMemory([&] { PaintRow(painter, option, index); });
    }

    // Check boxes are toggled by the list box itself.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
        // Returning false keeps the base delegate from toggling a check on a click;
        // mousePressEvent and Space do it through UserToggledCheck.
        return false;
    }

private:
    void PaintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        QStyleOptionViewItem opt(option);
        const int row = index.row();
        // A row beyond the vector paints as unselected.
        const bool selected = row >= 0 && row < static_cast<int>(selected_->size()) && (*selected_)[row];
        if (selected)
            opt.state |= QStyle::State_Selected;
        else
            opt.state &= ~QStyle::State_Selected;
        // The focus mark goes only on the current row, and only while the box itself has the
        // focus.
        if (row == *current_ && box_->hasFocus())
            opt.state |= QStyle::State_HasFocus;
        else
            opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
    }

    ListBox* box_;
    const std::vector<uint8_t>* selected_;
    const int* current_;
};

}  // namespace

ListBox::ListBox(QWidget* parent, SelectMode mode, ListStyle style)
    : QListView(parent), model_(std::make_unique<ListRowsModel>(this)), mode_(mode), style_(style) {
    EventHub::Instance();
    setModel(model_.get());
    setItemDelegate(new SelectionDelegate(this, &selected_, &current_));
    // NoSelection keeps Qt's selection model empty; the selection lives in selected_.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Uniform sizes and a single layout pass let the view size a long list from one row instead of
    // measuring each.
    setUniformItemSizes(true);
    setLayoutMode(QListView::SinglePass);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
}

// The view base outlives model_, so it lets go of the model first.
ListBox::~ListBox() { setModel(nullptr); }

int ListBox::ListCount() const { return static_cast<int>(rows_.size()); }

std::string ListBox::List(int index) const {
    // Out of range, -1 included, gives an empty string.
    if (index < 0 || index >= ListCount()) return {};
    return rows_[index];
}

void ListBox::SetList(int index, const std::string& text) {
    if (index < 0 || index >= ListCount()) return;
    rows_[index] = text;
    model_->RowChanged(index);
}

namespace {

// Room for one more element, grown as the vector grows by itself: an
// insertion then takes no memory.
template <class Vector>
void RoomForOneMore(Vector& v) {
    if (v.size() == v.capacity()) v.reserve(v.empty() ? 8 : 2 * v.size());
}

}  // namespace

void ListBox::AddItem(const std::string& text, int index) {
    const int count = ListCount();
    // An index below 0 or past the end appends: with 5 rows, 9 or -1 inserts at 5.
    if (index < 0 || index > count) index = count;
    // What the row takes is taken first: a want of memory leaves the list
    // as it was, never its vectors of different lengths; one in the
    // toolkit's notice after the insertion leaves the row in, whole.
    std::string row = text;
    Settle();
    RoomForOneMore(rows_);
    RoomForOneMore(selected_);
    RoomForOneMore(checked_);
    RoomForOneMore(itemData_);
    model_->Insert(index, [&] {
        rows_.insert(rows_.begin() + index, std::move(row));
        selected_.insert(selected_.begin() + index, 0);
        checked_.insert(checked_.begin() + index, 0);
        itemData_.insert(itemData_.begin() + index, 0);
        newIndex_ = index;
        // Current and anchor rows at or after the new row move down with it: a current row 3
        // becomes 4 after an insert at 2, and -1 stays -1.
        if (current_ >= index) ++current_;
        if (anchor_ >= index) ++anchor_;
    });
    MarkSelectionDirty();
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) return;
    Settle();
    model_->Remove(index, [&] {
        // The count drops while the row's flag is still in the vector.
        if (selected_[index]) --selCount_;
        rows_.erase(rows_.begin() + index);
        selected_.erase(selected_.begin() + index);
        checked_.erase(checked_.begin() + index);
        itemData_.erase(itemData_.begin() + index);
    });
    // The current row is lost when it is the one removed and moves up when it lay below it:
    // removing row 2 turns a current 5 into 4. The anchor follows the same rule.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    if (anchor_ == index)
        anchor_ = -1;
    else if (anchor_ > index)
        --anchor_;
    MarkSelectionDirty();
}

void ListBox::Clear() { SetRows({}); }

void ListBox::SetRows(std::vector<std::string> rows) {
    Settle();
    model_->Reset([&] {
        const size_t n = rows.size();
        rows_ = std::move(rows);
        // New rows start unselected, unchecked and with item data 0, with no current row or
        // anchor.
        selected_.assign(n, 0);
        checked_.assign(n, 0);
        itemData_.assign(n, 0);
        selCount_ = 0;
        current_ = -1;
        anchor_ = -1;
    });
    // A drag in progress stops, since dragBase_ no longer matches the rows.
    dragSelecting_ = false;
}

ListBox::PreparedRows ListBox::PrepareRows(std::vector<std::string> texts, std::vector<uint8_t> checked) {
    // All allocation happens here, outside the list, so SwapRows takes the rows by swapping alone;
    // checked is padded with zeros, or cut, to the number of texts.
    PreparedRows rows;
    const size_t n = texts.size();
    rows.texts = std::move(texts);
    rows.selected.assign(n, 0);
    checked.resize(n, 0);
    rows.checked = std::move(checked);
    rows.itemData.assign(n, 0);
    return rows;
}

void ListBox::SwapRows(PreparedRows& rows) {
    Settle();
    model_->Reset([&] {
        rows_.swap(rows.texts);
        selected_.swap(rows.selected);
        checked_.swap(rows.checked);
        itemData_.swap(rows.itemData);
        // swapped flips only after every swap is done, so a caller can tell whether rows now holds
        // the list's old rows; a second SwapRows of the same rows puts them back.
        rows.swapped = !rows.swapped;
        // The count comes from the vector swapped in, by counting, which takes no memory.
        selCount_ =
            static_cast<int>(std::count_if(selected_.begin(), selected_.end(), [](uint8_t on) { return on != 0; }));
        current_ = -1;
        anchor_ = -1;
    });
    dragSelecting_ = false;
}

int32_t ListBox::ItemData(int index) const {
    if (index < 0 || index >= ListCount()) return 0;
    return itemData_[index];
}

void ListBox::SetItemData(int index, int32_t value) {
    if (index < 0 || index >= ListCount()) return;
    itemData_[index] = value;
}

void ListBox::SetListIndex(int index) {
    // -1 is allowed: it clears the current row, and in Single mode the selection too; a
    // multi-select list keeps its selection and only moves the current row and the anchor.
    if (index < -1 || index >= ListCount()) return;
    Settle();
    if (mode_ == SelectMode::Single) SelectOnly(index);
    anchor_ = index;
    SetCurrentInternal(index, true);
}

void ListBox::SetCurrentInternal(int index, bool scroll) {
    const int old = current_;
    current_ = index;
    if (old != index) {
        // The old row is checked against the count, as rows may have gone since; only the two rows
        // involved are repainted.
        if (old >= 0 && old < ListCount()) update(model_->index(old));
        if (index >= 0) update(model_->index(index));
    }
    if (scroll && index >= 0) scrollTo(model_->index(index));
}

bool ListBox::Selected(int index) const {
    if (index < 0 || index >= ListCount()) return false;
    return selected_[index] != 0;
}

void ListBox::SetSelected(int index, bool selected) {
    if (index < 0 || index >= ListCount()) return;
    Settle();
    // Setting a row to the state it has changes nothing and asks for no repaint.
    if ((selected_[index] != 0) == selected) return;
    if (mode_ == SelectMode::Single && selected) {
        // Selecting a row in Single mode deselects every other row.
        SelectOnly(index);
        return;
    }
    selected_[index] = selected ? 1 : 0;
    selCount_ += selected ? 1 : -1;
    MarkSelectionDirty();
}

void ListBox::SetAllSelected(bool selected) {
    // Selecting everything is refused in Single mode; clearing everything is allowed.
    if (mode_ == SelectMode::Single && selected) return;
    Settle();
    std::fill(selected_.begin(), selected_.end(), selected ? 1 : 0);
    selCount_ = selected ? ListCount() : 0;
    MarkSelectionDirty();
}

void ListBox::SetSelection(const std::vector<bool>& selected) {
    Settle();
    const int n = ListCount();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        // Rows past the end of selected stay unselected, and entries past the last row are
        // ignored.
        const bool on = i < static_cast<int>(selected.size()) && selected[i];
        selected_[i] = on ? 1 : 0;
        count += on;
    }
    selCount_ = count;
    if (mode_ == SelectMode::Single && selCount_ > 1) {
        // Single mode keeps only the first selected row: {false, true, true} selects row 1 alone.
        const auto first = std::find(selected_.begin(), selected_.end(), 1);
        SelectOnly(static_cast<int>(first - selected_.begin()));
    }
    MarkSelectionDirty();
}

std::vector<bool> ListBox::Selection() const { return std::vector<bool>(selected_.begin(), selected_.end()); }

void ListBox::NoteUserChange() {
    // Only the first change of a gesture saves the state; later steps of the same drag keep what
    // it was before the gesture began.
    if (userChanged_) return;
    // Into the room the last gesture's copy left, as long as the rows are
    // no more.
    settledSelected_.assign(selected_.begin(), selected_.end());
    settledSelCount_ = selCount_;
    settledCurrent_ = current_;
    settledAnchor_ = anchor_;
    userChanged_ = true;
}

void ListBox::TakeBackUserChanges() {
    if (!userChanged_) return;
    userChanged_ = false;
    // The swap puts the saved selection back and leaves the gesture's own in settledSelected_,
    // whose room the next NoteUserChange reuses.
    selected_.swap(settledSelected_);
    selCount_ = settledSelCount_;
    anchor_ = settledAnchor_;
    dragSelecting_ = false;
    MarkSelectionDirty();
    SetCurrentInternal(settledCurrent_, true);
}

bool ListBox::Checked(int index) const {
    if (index < 0 || index >= ListCount()) return false;
    return checked_[index] != 0;
}

void ListBox::SetChecked(int index, bool checked) {
    if (index < 0 || index >= ListCount()) return;
    // A check changed by code raises no ItemCheck; only UserToggledCheck does.
    if ((checked_[index] != 0) == checked) return;
    checked_[index] = checked ? 1 : 0;
    model_->RowChanged(index);
}

int ListBox::TopIndex() const {
    // The row at the viewport's top-left corner; with none there, 0 for a non-empty list and -1
    // for an empty one.
    const QModelIndex i = indexAt(QPoint(1, 1));
    return i.isValid() ? i.row() : (ListCount() > 0 ? 0 : -1);
}

void ListBox::SetTopIndex(int index) {
    if (index < 0 || index >= ListCount()) return;
    scrollTo(model_->index(index), QAbstractItemView::PositionAtTop);
}

void ListBox::ScrollToStart() {
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) bar->setValue(bar->minimum());
}

void ListBox::SelectOnly(int index) {
    // When the row asked for is already the one selected row, nothing changes and no repaint is
    // asked for; otherwise every flag is cleared first. An index out of range leaves nothing
    // selected.
    if (selCount_ > 0) {
        if (selCount_ == 1 && index >= 0 && selected_[index]) return;
        std::fill(selected_.begin(), selected_.end(), 0);
    }
    selCount_ = 0;
    if (index >= 0 && index < ListCount()) {
        selected_[index] = 1;
        selCount_ = 1;
    }
    MarkSelectionDirty();
}

void ListBox::SelectRange(int from, int to, bool clearOthers) {
    // A negative from selects only the row to; the ends may come in either order, so 7 and 3
    // select rows 3 through 7. Both must be rows of the list.
    if (from < 0) from = to;
    if (from > to) std::swap(from, to);
    if (clearOthers) {
        std::fill(selected_.begin(), selected_.end(), 0);
        selCount_ = 0;
    }
    for (int i = from; i <= to; ++i) {
        if (!selected_[i]) {
            selected_[i] = 1;
            ++selCount_;
        }
    }
    MarkSelectionDirty();
}

void ListBox::UserToggledCheck(int index) {
    // The check flips and the row repaints before ItemCheck runs, so the handler sees the new
    // state.
    checked_[index] = checked_[index] ? 0 : 1;
    model_->RowChanged(index);
    if (ItemCheck) ItemCheck(index);
}

int ListBox::RowAt(const QPoint& pos) const {
    const QModelIndex i = indexAt(pos);
    return i.isValid() ? i.row() : -1;
}

// Selection changes from code repaint the list once, at its next paint, not
// once per row.
void ListBox::MarkSelectionDirty() {
    // Only the first mark since the last paint asks for an update; FlushSelection, at the paint,
    // lets the next change ask again.
    if (selectionDirty_) return;
    selectionDirty_ = true;
    viewport()->update();
}
void ListBox::FlushSelection() { selectionDirty_ = false; }

namespace {
float TwipsF(int pixels) { return static_cast<float>(PixelsToTwips(pixels)); }

bool OnCheckIndicator(const QListView* view, const QStyleOptionViewItem& base, const QRect& rect, const QPoint& pos) {
    QStyleOptionViewItem opt(base);
    opt.rect = rect;
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    // Two pixels of slack on each side let a press just beside the indicator still toggle it.
    return box.adjusted(-2, -2, 2, 2).contains(pos);
}
}  // namespace

void ListBox::mousePressEvent(QMouseEvent* event) {
    // The handlers run below (a Validate on losing the focus, MouseDown, ItemCheck) may destroy
    // the box; self then turns null and the handler stops.
    QPointer<ListBox> self = this;
    const QPoint pos = event->position().toPoint();
    const int button = VbButton(event->button());
    const int shift = VbShift(event->modifiers());
    // The focus is taken first because PressRefused must be asked after the focus has moved.
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    // The focus moved out of a box whose Validate refused: the list has it,
    // and the press does nothing more.
    if (!self || EventHub::Instance().PressRefused()) return;
    if (MouseDown) {
        MouseDown(button, shift, TwipsF(pos.x()), TwipsF(pos.y()));
        if (!self) return;
    }
    if (event->button() != Qt::LeftButton) return;
    // The warning count at a left press, which mouseDoubleClickEvent compares to see whether this
    // click told a warning.
    toldAtPress_ = WarningsTold();
    const int row = RowAt(pos);
    if (row < 0) return;
    // The state before this press is saved for TakeBackUserChanges; before and beforeCurrent let
    // Click run only on a change.
    NoteUserChange();
    const std::vector<uint8_t> before = selected_;
    const int beforeCurrent = current_;
    bool toggledCheck = false;
    if (style_ == ListStyle::Checkbox) {
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        // Only a press on the row's check indicator toggles its check.
        toggledCheck = OnCheckIndicator(this, opt, visualRect(model_->index(row)), pos);
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shiftKey = event->modifiers() & Qt::ShiftModifier;
    if (mode_ == SelectMode::Single) {
        SelectOnly(row);
        anchor_ = row;
        dragClearOthers_ = true;
    } else if (shiftKey) {
        // Without a valid anchor the range starts at the current row, or at the pressed row when
        // there is none.
        if (anchor_ < 0 || anchor_ >= ListCount()) anchor_ = current_ >= 0 ? current_ : row;
        // Ctrl+Shift adds the range to the selection and keeps a copy for the drag to go back to.
        if (ctrl) dragBase_ = selected_;
        SelectRange(anchor_, row, !ctrl);
        dragClearOthers_ = !ctrl;
    } else if (ctrl) {
        // Ctrl toggles the pressed row alone and makes it the anchor.
        selected_[row] = selected_[row] ? 0 : 1;
        selCount_ += selected_[row] ? 1 : -1;
        anchor_ = row;
        dragBase_ = selected_;
        dragClearOthers_ = false;
        MarkSelectionDirty();
    } else {
        SelectOnly(row);
        anchor_ = row;
        dragClearOthers_ = true;
    }
    // A drag that keeps other rows needs dragBase_ with one entry per row.
    if (!dragClearOthers_ && dragBase_.size() != selected_.size()) dragBase_ = selected_;
    SetCurrentInternal(row, true);
    // Moves with the left button held now extend the selection until the release.
    dragSelecting_ = true;
    if (toggledCheck) {
        UserToggledCheck(row);
        if (!self) return;
    }
    // A press that toggled only a check raises ItemCheck but not Click.
    if ((selected_ != before || current_ != beforeCurrent) && Click) Click();
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    // Only a drag begun by a left press on a row, with the button still held, in a non-empty list,
    // selects.
    if (!dragSelecting_ || !(event->buttons() & Qt::LeftButton) || ListCount() == 0) return;
    const QPoint pos = event->position().toPoint();
    int row = RowAt(pos);
    if (row < 0) {
        // Dragging above the view picks the row before the top one, and scrollTo below brings it
        // in, so the list scrolls up one row per move; past the last row's bottom the last row is
        // picked.
        if (pos.y() < 0) {
            row = std::max(0, TopIndex() - 1);
        } else {
            const QModelIndex last = model_->index(ListCount() - 1);
            row = pos.y() >= visualRect(last).bottom() ? ListCount() - 1 : TopIndex();
        }
    }
    // Moves within the current row change nothing.
    if (row == current_) return;
    NoteUserChange();
    if (mode_ == SelectMode::Single) {
        SelectOnly(row);
    } else if (dragClearOthers_) {
        SelectRange(anchor_, row, true);
    } else {
        // Ctrl drag: every row of the range takes the anchor row's state.
        const uint8_t state = anchor_ >= 0 ? selected_[anchor_] : 1;
        // The copy taken at the press is restored at each step, so rows the range has left return
        // to their state before the drag: a Ctrl press on row 2 dragged to 5 and back to 4 leaves
        // row 5 as it was before.
        selected_ = dragBase_;
        int lo = std::min(anchor_ < 0 ? row : anchor_, row), hi = std::max(anchor_ < 0 ? row : anchor_, row);
        for (int i = lo; i <= hi; ++i) selected_[i] = state;
        selCount_ = static_cast<int>(std::count(selected_.begin(), selected_.end(), 1));
        MarkSelectionDirty();
    }
    SetCurrentInternal(row, true);
    // Click runs at each step that moved the current row.
    if (Click) Click();
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
    dragSelecting_ = false;
    // dragBase_ is emptied so the next press starts from a fresh copy.
    dragBase_.clear();
    const QPoint pos = event->position().toPoint();
    if (MouseUp) MouseUp(VbButton(event->button()), VbShift(event->modifiers()), TwipsF(pos.x()), TwipsF(pos.y()));
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    // The click before it told a warning: its box, up before this second
    // press, would take it and its release (the box is modal), so neither
    // reaches the list and the warning is the gesture's one message.
    if (toldAtPress_ && *toldAtPress_ != WarningsTold()) {
        toldAtPress_.reset();
        EventHub::Instance().PressRanOut(this);
        return;
    }
    QPointer<ListBox> self = this;
    // Otherwise the second press acts as a press, then DblClick runs for a left button on a row.
    mousePressEvent(event);
    if (!self) return;
    if (event->button() == Qt::LeftButton && RowAt(event->position().toPoint()) >= 0 && DblClick) DblClick();
}

void ListBox::keyPressEvent(QKeyEvent* event) {
    QPointer<ListBox> self = this;
    // KeyDown runs before the list's own handling and may destroy the box.
    if (KeyDown) {
        KeyDown(VbKeyCode(event), VbShift(event->modifiers()));
        if (!self) return;
    }
    const int count = ListCount();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shiftKey = event->modifiers() & Qt::ShiftModifier;
    int target = -2;
    // A page is the rows that fit in the viewport less one, at least one: 200 pixels of 20-pixel
    // rows give 9. The row height is held at 1 or more for an empty list.
    const int page = std::max(1, viewport()->height() / std::max(1, sizeHintForRow(0)) - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row, a movement key goes to row 0.
        target = current_ < 0 ? 0 : std::max(0, current_ - 1);
        break;
    case Qt::Key_Down:
        target = current_ < 0 ? 0 : std::min(count - 1, current_ + 1);
        break;
    case Qt::Key_PageUp:
        target = current_ < 0 ? 0 : std::max(0, current_ - page);
        break;
    case Qt::Key_PageDown:
        target = current_ < 0 ? 0 : std::min(count - 1, current_ + page);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = count - 1;
        break;
    case Qt::Key_Left:
    // Left and Right are accepted and do nothing, so they do not reach the parent.
    case Qt::Key_Right:
        return;
    case Qt::Key_Space: {
        if (current_ < 0 || current_ >= count) return;
        NoteUserChange();
        const std::vector<uint8_t> before = selected_;
        // Space toggles the current row's check in the Checkbox style before it changes the
        // selection.
        if (style_ == ListStyle::Checkbox) {
            UserToggledCheck(current_);
            if (!self) return;
        }
        if (mode_ == SelectMode::Single) {
            SelectOnly(current_);
        } else if (ctrl) {
            selected_[current_] = selected_[current_] ? 0 : 1;
            selCount_ += selected_[current_] ? 1 : -1;
            anchor_ = current_;
            MarkSelectionDirty();
        } else if (shiftKey) {
            SelectRange(anchor_, current_, true);
        } else {
            SelectOnly(current_);
            anchor_ = current_;
        }
        // Click runs here only when the selection changed, as Space never moves the current row.
        if (selected_ != before && Click) Click();
        return;
    }
    default:
        // Other keys are ignored so they go on to the parent widget.
        event->ignore();
        return;
    }
    // In an empty list every movement key gives a target of -1.
    if (count == 0 || target < 0) return;
    NoteUserChange();
    const std::vector<uint8_t> before = selected_;
    const int beforeCurrent = current_;
    if (mode_ == SelectMode::Single) {
        SelectOnly(target);
        anchor_ = target;
    } else if (shiftKey) {
        if (anchor_ < 0 || anchor_ >= count) anchor_ = current_ >= 0 ? current_ : target;
        SelectRange(anchor_, target, !ctrl);
    } else if (!ctrl) {
        SelectOnly(target);
        anchor_ = target;
    }
    SetCurrentInternal(target, true);
    if ((selected_ != before || current_ != beforeCurrent) && Click) Click();
}

void ListBox::keyReleaseEvent(QKeyEvent* event) {
    // A held key raises KeyUp once, at its real release.
    if (event->isAutoRepeat()) return;
    int shift = VbShift(event->modifiers());
    // On the release of Control itself the event's modifiers may no longer carry it, so its bit 2
    // is added.
    if (event->key() == Qt::Key_Control) shift |= 2;
    if (KeyUp) KeyUp(VbKeyCode(event), shift);
}

void ListBox::focusInEvent(QFocusEvent* event) {
    // The base class would make a first row current; the current row is ours.
    QAbstractScrollArea::focusInEvent(event);
    // The current row's focus mark depends on hasFocus, so the rows are repainted.
    viewport()->update();
}

void ListBox::FitFontToRow(const std::string& row) {
    constexpr double kSmallest = 6;
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.widget = this;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QString::fromStdString(row);
    // The room is what is left after the frames and a vertical scroll bar's width, reserved
    // whether or not the bar shows.
    const int room = width() - 2 * frameWidth() - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The width the row takes as the list draws it, in a font.
    auto needs = [&](const QFont& font) {
        option.font = font;
        option.fontMetrics = QFontMetrics(font);
        return itemDelegate()->sizeHint(option, QModelIndex()).width();
    };
    QFont font = this->font();
    // A row that fits leaves the font as it is; the font is never made larger.
    if (needs(font) <= room) return;
    // Condensed first, then 0.25 point at a time, stopping at 6 points: a row still too wide at 6
    // points is shown in 6 points anyway.
    font.setStretch(QFont::Condensed);
    while (needs(font) > room && font.pointSizeF() - 0.25 >= kSmallest) font.setPointSizeF(font.pointSizeF() - 0.25);
    setFont(font);
}

void ListBox::paintEvent(QPaintEvent* event) {
    PaintWhateverMemory([&] {
        // The pending selection mark is cleared at each paint, so the next change from code asks
        // for a new one.
        FlushSelection();
        QListView::paintEvent(event);
    });
}

}  // namespace mirvak::ui
