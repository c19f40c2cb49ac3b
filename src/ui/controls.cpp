/*
 * Builds the small form controls on top of the toolkit's widgets, turning std::string captions
 * into QString and raising their std::function handlers only for the user's own actions. Values
 * set by code stay silent through codeSetting_ flags held by QScopedValueRollback. Paints run
 * inside PaintWhateverMemory, so a want of memory ends the paint and never escapes into the
 * toolkit's painting. The scroll bar and the up-down buttons note the count WarningsTold gives
 * when a gesture starts, and end the gesture when that count has moved. QPointer guards check the
 * control again after each handler, since a handler may destroy it.
 */
#include "ui/controls.h"

#include <QAction>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/event_hub.h"
#include "ui/units.h"

namespace mirvak::ui {

// Label ---------------------------------------------------------------------

Label::Label(QWidget* parent, const std::string& caption) : QLabel(parent) {
    // Captions carry names from files: shown as they are, never read as
    // markup (no bold, no image loaded from a path, no link).
    setTextFormat(Qt::PlainText);
    SetCaption(caption);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

std::string Label::Caption() const { return text().toStdString(); }
void Label::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }
void Label::SetAlignment(int vbAlignment) {
    // Whatever vertical part FromVbAlignment gives is dropped, so the caption always sits at the
    // top of the label.
    setAlignment((FromVbAlignment(vbAlignment) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
}

void Label::SetElideMiddle(bool on) {
    elideMiddle_ = on;
    update();
}

QString Label::Shown() const {
    if (!elideMiddle_) return text();
    // The width is clamped at 0, so margins wider than the label elide the text away instead of
    // passing a negative width; Caption still returns the whole text.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(0, contentsRect().width()));
}

std::string Label::ShownText() const { return Shown().toStdString(); }

void Label::paintEvent(QPaintEvent* event) {
    PaintWhateverMemory([&] {
        // Without eliding, QLabel paints as usual; with it, QLabel's own paint would draw the full
        // text, so Shown is drawn here through the style, its alignment mirrored for right-to-left
        // layouts.
        if (!elideMiddle_) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()),
                              palette(), isEnabled(), Shown(), foregroundRole());
    });
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handles the release first; Click runs only for the left button released inside the
    // label, so a press dragged off the label and released outside it raises nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click) Click();
}

// CommandButton -------------------------------------------------------------

CommandButton::CommandButton(QWidget* parent, const std::string& caption) : MouseRaising<QPushButton>(parent) {
    SetCaption(caption);
    // clicked comes from both the mouse and the keyboard (Space, the access key), so Click answers
    // both.
    connect(this, &QPushButton::clicked, this, [this] {
        if (Click) Click();
    });
}

std::string CommandButton::Caption() const { return text().toStdString(); }
void CommandButton::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

void CommandButton::SetPicture(const QImage& picture) {
    setIcon(QIcon(QPixmap::fromImage(picture)));
    // The icon is drawn at the picture's own size; a null picture clears the icon and leaves the
    // icon size as it was.
    if (!picture.isNull()) setIconSize(picture.size());
}

// CheckBox ------------------------------------------------------------------

CheckBox::CheckBox(QWidget* parent, const std::string& caption) : MouseRaising<QCheckBox>(parent) {
    SetCaption(caption);
    connect(this, &QCheckBox::clicked, this, [this] {
        if (Click) Click();
    });
}

std::string CheckBox::Caption() const { return text().toStdString(); }
void CheckBox::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

int CheckBox::Value() const {
    switch (checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

void CheckBox::SetValue(int value) {
    // Any value other than 0 and 2 counts as checked (5 gives Checked); tristate, once turned on,
    // stays on after later values.
    if (value == 2) {
        setTristate(true);
        setCheckState(Qt::PartiallyChecked);
    } else {
        setCheckState(value ? Qt::Checked : Qt::Unchecked);
    }
}

// OptionButton --------------------------------------------------------------

OptionButton::OptionButton(QWidget* parent, const std::string& caption) : MouseRaising<QRadioButton>(parent) {
    SetCaption(caption);
    // toggled marks a choice only when the option turns on by the user's action; clicked then
    // raises Click once and clears the mark, so a click on the option already chosen, which
    // toggles nothing, raises no Click.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !codeSetting_) userChose_ = true;
    });
    connect(this, &QRadioButton::clicked, this, [this] {
        if (!std::exchange(userChose_, false)) return;
        if (Click) Click();
    });
}

std::string OptionButton::Caption() const { return text().toStdString(); }
void OptionButton::SetCaption(const std::string& caption) { setText(QString::fromStdString(caption)); }

void OptionButton::nextCheckState() {
    // Only ever checks: the user's click never unchecks an option.
    if (!isChecked()) setChecked(true);
}

void OptionButton::SetValue(bool value) {
    {
        // Set back however the setting ends, or no choice of the user's
        // would raise Click again.
        const QScopedValueRollback setting(codeSetting_, true);
        if (value) {
            setChecked(true);
        } else if (isChecked()) {
            // An exclusive button cannot be unchecked by itself.
            setAutoExclusive(false);
            setChecked(false);
            setAutoExclusive(true);
        }
    }
    // A choice noted before and not yet raised is dropped, so only a new choice by the user raises
    // Click.
    userChose_ = false;
}

// Frame ---------------------------------------------------------------------

Frame::Frame(QWidget* parent, const std::string& caption) : QFrame(parent) { SetCaption(caption); }

void Frame::SetCaption(const std::string& caption) {
    caption_ = caption;
    // A caption turns the border on; clearing the caption leaves the border as it is.
    if (!caption_.empty()) border_ = true;
    // The top margin is half a text line, so the controls inside start below the caption that sits
    // across the border's top line.
    const int top = caption_.empty() ? 0 : fontMetrics().height() / 2;
    setContentsMargins(0, top, 0, 0);
    update();
}

void Frame::BringToFront() {
    raise();
    SetReachedByTab(true);
    if (!parentWidget()) return;
    // Only sibling frames wholly inside this one's geometry lose Tab; a frame it covers in part
    // keeps it.
    for (Frame* other : parentWidget()->findChildren<Frame*>(Qt::FindDirectChildrenOnly))
        if (other != this && geometry().contains(other->geometry())) other->SetReachedByTab(false);
}

void Frame::SetReachedByTab(bool reached) {
    if (reached) {
        // The saved policies are given back; QPointer skips controls destroyed since.
        for (const auto& [control, policy] : tabTaken_)
            if (control) control->setFocusPolicy(policy);
        tabTaken_.clear();
        return;
    }
    // findChildren searches all descendants, nested frames' controls included. Only controls still
    // holding the TabFocus bit are saved, so a second call saves nothing new and the first saved
    // policies stay: StrongFocus becomes ClickFocus and comes back as StrongFocus.
    for (QWidget* control : findChildren<QWidget*>()) {
        const Qt::FocusPolicy policy = control->focusPolicy();
        if (!(policy & Qt::TabFocus)) continue;
        tabTaken_.emplace_back(control, policy);
        control->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy & ~Qt::TabFocus));
    }
}

void Frame::SetBorder(bool border) {
    border_ = border;
    update();
}

void Frame::paintEvent(QPaintEvent* event) {
    PaintWhateverMemory([&] {
        QFrame::paintEvent(event);
        if (!border_) return;
        QPainter painter(this);
        const int textHeight = caption_.empty() ? 0 : fontMetrics().height();
        // The box's top is half a text line down, so its line runs through the caption's middle.
        const QRect box = rect().adjusted(0, textHeight / 2, -1, -1);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(box);
        if (!caption_.empty()) {
            const QString text = QString::fromStdString(caption_);
            // The caption's rectangle starts 6 pixels in and is 4 pixels wider than the text;
            // filling it with the window colour breaks the border line behind the text.
            const int w = fontMetrics().horizontalAdvance(text) + 4;
            const QRect textRect(6, 0, w, textHeight);
            painter.fillRect(textRect, palette().color(QPalette::Window));
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(textRect, Qt::AlignCenter, text);
        }
    });
}

// HScrollBar ----------------------------------------------------------------

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {
    setFocusPolicy(Qt::StrongFocus);
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    // value_ is the value last reported through Change, kept apart from the bar's own value while
    // a drag is under way.
    value_ = value();
    connect(this, &QScrollBar::valueChanged, this, [this](int v) {
        // Moves set by code, and those during a drag, raise nothing here; a drag reports once
        // through sliderReleased.
        if (codeSetting_ || isSliderDown()) return;
        Moved(v, true);
    });
    connect(this, &QScrollBar::sliderReleased, this, [this] { Moved(value(), true); });
}

void HScrollBar::Moved(int value, bool byUser) {
    if (value == value_) return;
    QPointer<HScrollBar> self = this;
    // While Change runs, beforeUserMove_ holds the value before a user's move, so TakeBackUserMove
    // can restore it; it is set back afterwards unless the bar was destroyed.
    const RollbackUnlessGone moving(self, beforeUserMove_, byUser ? std::optional<int>(value_) : std::nullopt);
    // A warning told since the gesture began ends it before this move's Change: with
    // toldAtGesture_ 3 and WarningsTold now 4, the bar goes back and Change does not run.
    if (byUser && toldAtGesture_ && *toldAtGesture_ != WarningsTold()) {
        toldAtGesture_.reset();
        TakeBackUserMove();
        return;
    }
    value_ = value;
    if (Change) Change();
}

void HScrollBar::TakeBackUserMove() {
    if (!beforeUserMove_) return;
    {
        const QScopedValueRollback setting(codeSetting_, true);
        setValue(*beforeUserMove_);
    }
    // Read back from the bar, which keeps the value inside its present range.
    value_ = value();
    // The arrow or the trough held down is let go as the toolkit lets go of
    // it when the bar is hidden: no more repeats, and the press forgotten,
    // so that the release and the moves of the pointer after it do nothing
    // (the value set back repaints the bar, the arrow no longer pressed).
    setRepeatAction(SliderNoAction);
    QHideEvent letGo;
    // The base hideEvent is called with an event made here, so the press state is dropped while
    // the bar stays shown.
    QScrollBar::hideEvent(&letGo);
    // For a mouse gesture keyMoving_ is 0, so no key is marked; for a key, its auto-repeats are
    // swallowed until its release.
    keyTakenBack_ = keyMoving_;
}

void HScrollBar::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (event->isAutoRepeat() && key == keyTakenBack_) {
        event->accept();
        return;
    }
    keyTakenBack_ = 0;
    // Only a fresh press starts a gesture; auto-repeats keep the first press's count, so a warning
    // told at the first move ends the repeats.
    if (!event->isAutoRepeat()) toldAtGesture_ = WarningsTold();
    QPointer<HScrollBar> self = this;
    // keyMoving_ holds the key during the handling, so a TakeBackUserMove called from Change knows
    // which key to pass over.
    const RollbackUnlessGone moving(self, keyMoving_, key);
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // Left moves towards the minimum in a left-to-right layout and towards the maximum in a
    // right-to-left one.
    const bool towardsMin = (key == Qt::Key_Left) != isRightToLeft();
    triggerAction(towardsMin ? SliderSingleStepSub : SliderSingleStepAdd);
    event->accept();
}

void HScrollBar::keyReleaseEvent(QKeyEvent* event) {
    if (!event->isAutoRepeat()) {
        if (event->key() == keyTakenBack_) keyTakenBack_ = 0;
        // Only a real release ends the gesture; auto-repeat releases between repeats do not.
        toldAtGesture_.reset();
    }
    QScrollBar::keyReleaseEvent(event);
}

void HScrollBar::mousePressEvent(QMouseEvent* event) {
    QPointer<HScrollBar> self = this;
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus()) setFocus(Qt::MouseFocusReason);
    // Taking the focus may run handlers through EventHub that destroy the bar or refuse the press;
    // then the press moves nothing.
    if (!self || EventHub::Instance().PressRefused()) return;
    toldAtGesture_ = WarningsTold();
    QScrollBar::mousePressEvent(event);
}

void HScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QPointer<HScrollBar> self = this;
    // A drag's Change is the release's, inside the gesture.
    QScrollBar::mouseReleaseEvent(event);
    // Reset after the base release, whose sliderReleased raises the drag's Change still inside the
    // gesture.
    if (self) toldAtGesture_.reset();
}

void HScrollBar::wheelEvent(QWheelEvent* event) {
    // A gesture's count still set from a press whose release a message took would otherwise end
    // the wheel's move.
    toldAtGesture_.reset();
    QScrollBar::wheelEvent(event);
}

void HScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    // The toolkit's styles draw a scroll bar alike with and without the
    // focus (and their focus rectangles only after a key moved it).
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // A thumb under 6 pixels a side has no room for the inset dotted rectangle.
    if (thumb.width() < 6 || thumb.height() < 6) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    painter.drawRect(thumb.adjusted(2, 2, -3, -3));
}

void HScrollBar::SetMin(int value) {
    {
        const QScopedValueRollback setting(codeSetting_, true);
        // The toolkit moves a value outside the new range to its nearer end without a Change;
        // Moved then reports it as a code move, never taken back: value 50, SetMax(20) gives 20
        // and runs Change.
        setMinimum(value);
    }
    Moved(this->value(), false);
}

void HScrollBar::SetMax(int value) {
    {
        const QScopedValueRollback setting(codeSetting_, true);
        setMaximum(value);
    }
    Moved(this->value(), false);
}

bool HScrollBar::SetValue(int value) {
    // Unlike the toolkit's setValue, an out-of-range value is refused rather than clamped.
    if (value < minimum() || value > maximum()) return false;
    if (value == value_) return true;
    {
        const QScopedValueRollback setting(codeSetting_, true);
        setValue(value);
    }
    value_ = value;
    if (Change) Change();
    return true;
}

// UpDown --------------------------------------------------------------------

namespace {

// An arrow button of UpDown: it repeats its click while held down, and
// knows the warnings told since the mouse pressed it.
class RepeatingButton : public QToolButton {
public:
    explicit RepeatingButton(QWidget* parent) : QToolButton(parent) {
        setAutoRepeat(true);
        setFocusPolicy(Qt::NoFocus);
    }
    // Whether a warning was told since the mouse pressed the button: then
    // the press ends here (a click under way runs nothing), the button let
    // go as a release lets go of it, repeating no more, and the release and
    // the moves of the pointer after it do nothing.
    bool PressEnded() {
        // No press recorded, or no warning since it: the click goes ahead.
        if (!toldAtPress_ || *toldAtPress_ == WarningsTold()) return false;
        toldAtPress_.reset();
        if (isDown()) {
            setDown(false);
            // The release is made at (-1, -1), outside the button, so the base lets the button go
            // without emitting a click.
            QMouseEvent letGo(QEvent::MouseButtonRelease, QPointF(-1, -1), mapToGlobal(QPointF(-1, -1)), Qt::LeftButton,
                              Qt::NoButton, Qt::NoModifier);
            QToolButton::mouseReleaseEvent(&letGo);
        }
        return true;
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) toldAtPress_ = WarningsTold();
        QToolButton::mousePressEvent(event);
    }
    // Space pressed and let go as the mouse's press and release.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) toldAtPress_ = WarningsTold();
        QToolButton::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override {
        QPointer<RepeatingButton> self = this;
        QToolButton::keyReleaseEvent(event);
        // Reset after the base release, so the click raised inside it is still checked against the
        // press's count.
        if (self && event->key() == Qt::Key_Space && !event->isAutoRepeat()) toldAtPress_.reset();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QPointer<RepeatingButton> self = this;
        // Its click is the press's last.
        QToolButton::mouseReleaseEvent(event);
        if (self && event->button() == Qt::LeftButton) toldAtPress_.reset();
    }

private:
    std::optional<uint64_t> toldAtPress_;
};

}  // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new RepeatingButton(this)), down_(new RepeatingButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    // TabFocus alone replaces RepeatingButton's NoFocus: Tab reaches each button, a click focuses
    // neither.
    up_->setFocusPolicy(Qt::TabFocus);
    down_->setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, [this] {
        // PressEnded is asked before the handler, so the click under way and every repeat after a
        // warning run nothing.
        if (!static_cast<RepeatingButton*>(up_)->PressEnded() && UpClick) UpClick();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        if (!static_cast<RepeatingButton*>(down_)->PressEnded() && DownClick) DownClick();
    });
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The down button takes the odd pixel: a height of 21 gives up 10 and down 11.
    const int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    down_->setGeometry(0, h, width(), height() - h);
}

// ProgressBar ---------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

// ComboBox ------------------------------------------------------------------

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
    setEditable(editable);
    if (editable) {
        // NoInsert keeps Enter from adding the typed text as a new row.
        setInsertPolicy(QComboBox::NoInsert);
        // Typing completes no row (see keyPressEvent).
        setCompleter(nullptr);
    }
    connect(this, &QComboBox::activated, this, [this] {
        // Read before Click, whose handler may run events; ListPick runs only if the box survived
        // Click.
        const bool fromList = listOpen_;
        QPointer<ComboBox> self = this;
        if (Click) Click();
        if (self && fromList && ListPick) ListPick();
    });
}

void ComboBox::showPopup() {
    listOpen_ = true;
    // The count tells openings apart, so the timer of an earlier close cannot mark a list opened
    // again since as closed.
    ++listOpenings_;
    QComboBox::showPopup();
}

void ComboBox::hidePopup() {
    QComboBox::hidePopup();
    // The row picked is raised right after this, in the same event; the
    // list counts as closed once that event is over.
    QTimer::singleShot(0, this, [this, opening = listOpenings_] {
        // A zero-delay timer runs after the current event, so the activated signal raised in that
        // event still sees the list open.
        if (opening == listOpenings_) listOpen_ = false;
    });
}

void ComboBox::SetListIndex(int index) {
    // -1 is accepted and shows no row; any other index outside the list is passed over.
    if (index < -1 || index >= count()) return;
    setCurrentIndex(index);
}

void ComboBox::AddItem(const std::string& text, int index) {
    // An index outside 0..count appends the item; each new item's data is 0.
    if (index < 0 || index > count()) index = count();
    const int keep = currentIndex();
    insertItem(index, QString::fromStdString(text), QVariant(static_cast<int>(0)));
    // The shown row stays as it was: a first item does not become current.
    if (keep < 0 && !isEditable()) setCurrentIndex(-1);
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= count()) return;
    removeItem(index);
}

void ComboBox::Clear() { clear(); }

std::string ComboBox::List(int index) const {
    // Indexes outside the list give an empty string, or 0 from ItemData, rather than failing.
    if (index < 0 || index >= count()) return {};
    return itemText(index).toStdString();
}

int32_t ComboBox::ItemData(int index) const {
    if (index < 0 || index >= count()) return 0;
    return itemData(index).toInt();
}

void ComboBox::SetItemData(int index, int32_t value) {
    if (index < 0 || index >= count()) return;
    setItemData(index, QVariant(static_cast<int>(value)));
}

std::string ComboBox::Text() const { return currentText().toStdString(); }

void ComboBox::SetText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    if (isEditable()) {
        setEditText(t);
        return;
    }
    // No exact match gives -1 from findText, so no row is shown.
    setCurrentIndex(findText(t, Qt::MatchExactly));
}

void ComboBox::focusInEvent(QFocusEvent* event) {
    QPointer<ComboBox> self = this;
    QComboBox::focusInEvent(event);
    // EventHub hears of the focus after the base handled it, and only if the box still exists.
    if (self) EventHub::Instance().FocusEntered(this, event, GotFocus);
}

namespace {
// Runs the combo box's own handling of an event with its field's signals
// held back: the field's end of editing would make the row whose text was
// typed the current row.
template <class Handle>
void WithoutFieldSignals(QComboBox& box, Handle&& handle) {
    // Held back however the handling ends, and no longer.
    const QSignalBlocker block(box.lineEdit());
    handle();
}
}  // namespace

void ComboBox::focusOutEvent(QFocusEvent* event) {
    QPointer<ComboBox> self = this;
    WithoutFieldSignals(*this, [&] { QComboBox::focusOutEvent(event); });
    // Validate's handler is not passed here; EventHub decides on the move.
    if (self) EventHub::Instance().FocusLeft(this, event, nullptr);
}

void ComboBox::keyPressEvent(QKeyEvent* event) {
    QPointer<ComboBox> self = this;
    if (KeyDown) {
        // KeyDown sees the key first and may destroy the box; then nothing more is done.
        KeyDown(VbKeyCode(event), VbShift(event->modifiers()));
        if (!self) return;
    }
    // Enter is handled with the field's signals held back, so the typed text does not become the
    // current row.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        WithoutFieldSignals(*this, [&] { QComboBox::keyPressEvent(event); });
    else
        QComboBox::keyPressEvent(event);
}

QAction* AddMenuItem(QMenu* menu, const char* caption, const char* name, bool enabled) {
    // The caption is read as UTF-8; the object name lets MenuItemNamed find the item.
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    item->setEnabled(enabled);
    return item;
}

QAction* MenuItemNamed(const QWidget& window, const std::string& name) {
    // findChild searches all descendants of the window and returns the first action with that
    // name.
    return window.findChild<QAction*>(QString::fromStdString(name));
}

}  // namespace mirvak::ui
