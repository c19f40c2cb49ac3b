/*
 * PictureBox keeps an RGB32 canvas the size of its contents rect, which Rebuild fills with the
 * back colour and then draws the picture onto at its top-left. Rebuild runs when the border,
 * picture, back colour or contents size changes, and on Cls. Point and PSet read and write canvas
 * pixels, and paintEvent copies the canvas to the screen. Mouse events reach the handlers with
 * positions relative to the contents rect, and a left press then release inside the box also runs
 * Click. ImageBox holds no canvas: it paints its picture straight from the stored image, either
 * stretched or at its top-left.
 */
#include "ui/picture_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "ui/application.h"
#include "ui/units.h"

namespace mirvak::ui {

namespace {
QRgb ToRgb(int colour) {
    const ColourBytes c = BytesOfColourValue(colour);
    return qRgb(c.Red, c.Green, c.Blue);
}
}  // namespace

// The back colour starts as the palette's window colour, turned into a VB colour value.
PictureBox::PictureBox(QWidget* parent) : QFrame(parent), backColour_(ToVbColour(palette().color(QPalette::Window))) {
    setFrameStyle(QFrame::NoFrame);
    setMouseTracking(true);  // MouseMove also without a button held
    Rebuild();
}

void PictureBox::SetBorder(bool border) {
    setFrameStyle(border ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
    setLineWidth(border ? 2 : 0);
    Rebuild();
}

void PictureBox::SetPicture(const QImage& picture) {
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    Rebuild();
}

void PictureBox::SetBackColor(int colour) {
    // Only the low 24 bits are kept, so 0x12FF0000 becomes 0xFF0000.
    backColour_ = colour & 0xFFFFFF;
    Rebuild();
}

// Clearing is a rebuild, so PSet drawing is lost and the background and picture return.
void PictureBox::Cls() { Rebuild(); }

void PictureBox::Rebuild() {
    // expandedTo keeps the size from going negative when the frame is larger than the widget.
    const QSize size = contentsRect().size().expandedTo(QSize(0, 0));
    // The buffer is reallocated only on a size or format change. A zero size gives a null image,
    // which skips the fill.
    if (canvas_.size() != size || canvas_.format() != QImage::Format_RGB32)
        canvas_ = QImage(size, QImage::Format_RGB32);
    if (!canvas_.isNull()) {
        canvas_.fill(ToRgb(backColour_));
        if (!picture_.isNull()) {
            QPainter painter(&canvas_);
            // The picture is not scaled: whatever lies beyond the canvas is cut off.
            painter.drawImage(0, 0, picture_);
        }
    }
    update();
}

int PictureBox::Point(int x, int y) const {
    // Returns -1 for any point outside the canvas.
    if (x < 0 || y < 0 || x >= canvas_.width() || y >= canvas_.height()) return -1;
    const QRgb c = canvas_.pixel(x, y);
    return RGB(qRed(c), qGreen(c), qBlue(c));
}

void PictureBox::PSet(int x, int y, int colour) {
    // Writes outside the canvas are ignored.
    if (x < 0 || y < 0 || x >= canvas_.width() || y >= canvas_.height()) return;
    canvas_.setPixel(x, y, ToRgb(colour));
    update();
}

int PictureBox::ScaleWidth() const { return canvas_.width(); }
int PictureBox::ScaleHeight() const { return canvas_.height(); }

void PictureBox::paintEvent(QPaintEvent* event) {
    PaintWhateverMemory([&] {
        QFrame::paintEvent(event);
        QPainter painter(this);
        painter.drawImage(contentsRect().topLeft(), canvas_);
    });
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // Rebuilding here also discards PSet drawing, but only when the contents size really changed.
    if (canvas_.size() != contentsRect().size()) Rebuild();
}

namespace {
void RunMouse(const std::function<void(int, int, float, float)>& handler, const QWidget* box, QMouseEvent* event,
              Qt::MouseButton button) {
    if (!handler) return;
    // With a 2-pixel sunken border, a press at widget point (2,2) reports (0,0).
    const QPointF p = event->position() - QPointF(box->contentsRect().topLeft());
    handler(VbButton(button), VbShift(event->modifiers()), static_cast<float>(p.x()), static_cast<float>(p.y()));
}

Qt::MouseButton FirstButton(Qt::MouseButtons buttons) {
    // Checks left, then right, then middle, and reports the first one held; with none held it
    // returns NoButton.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & b) return b;
    return Qt::NoButton;
}
}  // namespace

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    RunMouse(MouseDown, this, event, event->button());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) { RunMouse(MouseMove, this, event, FirstButton(event->buttons())); }

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    // The QPointer notices if MouseUp deletes the box, so Click is not run on it.
    QPointer<PictureBox> self = this;
    // Whether this is a click is decided before pressed_ is reset and MouseUp runs. It needs a
    // left press on this box and a release inside it.
    const bool click = event->button() == Qt::LeftButton && pressed_ && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) pressed_ = false;
    RunMouse(MouseUp, this, event, event->button());
    if (self && click && Click) Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QPointer<PictureBox> self = this;
    // The second press of a double click counts as a press, so MouseDown runs before DblClick.
    mousePressEvent(event);
    if (self && event->button() == Qt::LeftButton && DblClick) DblClick();
}

ImageBox::ImageBox(QWidget* parent) : QFrame(parent) { setFrameStyle(QFrame::NoFrame); }

void ImageBox::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void ImageBox::SetStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void ImageBox::paintEvent(QPaintEvent* event) {
    PaintWhateverMemory([&] {
        QFrame::paintEvent(event);
        if (picture_.isNull()) return;
        QPainter painter(this);
        if (stretch_)
            painter.drawImage(contentsRect(), picture_);
        else
            painter.drawImage(contentsRect().topLeft(), picture_);
    });
}

void ImageBox::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // ImageBox does not track the press: any left release inside the box is a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && Click) Click();
}

}  // namespace mirvak::ui
