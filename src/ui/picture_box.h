// PictureBox: a pixel canvas (a QImage the size of the drawing area) that
// shows a picture from its top-left corner on the background colour, with
// per-pixel read and write as the texture viewers and swatches need.
// ImageBox: shows a picture, stretched to the box or at its own size.
#pragma once

#include <QFrame>
#include <QImage>
#include <functional>

#include "ui/form.h"

namespace mirvak::ui {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Sunken border on/off; the drawing area is the inside of the border.
    void SetBorder(bool border);

    // The picture shown from the top-left corner; a null image shows none.
    // Setting it clears every drawing (as Cls).
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // Background colour, a VB colour value; clears every drawing.
    void SetBackColor(int colour);
    int BackColor() const { return backColour_; }

    // Removes every drawing: the area shows the background and the picture.
    void Cls();

    // Drawing-area pixel (x, y) as a VB colour value (R + G*256 + B*65536);
    // -1 outside the drawing area.
    int Point(int x, int y) const;
    // Sets a pixel; outside the drawing area nothing happens.
    void PSet(int x, int y, int colour);

    // Width and height of the drawing area in pixels.
    int ScaleWidth() const;
    int ScaleHeight() const;

    // The canvas as shown (background, picture and drawings).
    const QImage& Canvas() const { return canvas_; }

    void Refresh() { RepaintNow(this); }

    // x, y in pixels of the drawing area.
    std::function<void(int button, int shift, float x, float y)> MouseDown;
    std::function<void(int button, int shift, float x, float y)> MouseMove;
    std::function<void(int button, int shift, float x, float y)> MouseUp;
    std::function<void()> Click;
    std::function<void()> DblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Rebuild();
    QImage picture_;
    QImage canvas_;
    int backColour_;
    bool pressed_ = false;
};

class ImageBox : public QFrame {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture);  // null image: shows nothing
    const QImage& Picture() const { return picture_; }
    void SetStretch(bool stretch);
    std::function<void()> Click;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = true;
};

}  // namespace mirvak::ui
