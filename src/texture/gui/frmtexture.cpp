/*
 * Builds the texture tool window: a content frame holding two page frames of the same size and
 * place, each filled with the same set of controls. MakePage places every control of a page, names
 * it with the page's prefix and its role, and registers the tolerance and level boxes through
 * AddValueBox, using the rows TintPageBoxRows returns for that page. The arrow overlay for the
 * zoom boxes is drawn once, here. The transparency page is brought to the front, and Page picks a
 * page's controls by kind.
 */
#include "texture/gui/frmtexture.h"

#include <QFont>

#include <QString>

#include "app/gui/toolbars.h"
#include "texture/gui/tint_pages.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::Place;

// The back colour of the viewer, zoom box and swatch, the same grey as the overlay's fill.
constexpr int kGrey = ui::RGB(128, 128, 128);


// Starts from the widget's own font, so only the family and size change.
QFont PageFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setFamily(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    return font;
}

ui::PictureBox* MakePicture(QWidget* parent, int left, int top, int width, int height, int colour) {
    auto* picture = new ui::PictureBox(parent);
    Place(picture, left, top, width, height);
    picture->SetBackColor(colour);
    return picture;
}

// The three tint lists differ only in left edge and colour; Extended lets several entries be
// selected at once.
ui::ListBox* MakeTintList(QWidget* parent, int left, int colour) {
    auto* list = new ui::ListBox(parent, ui::ListBox::SelectMode::Extended);
    Place(list, left, 6000, 735, 1230);
    ui::SetBackColor(list, colour);
    return list;
}

// Every bar is 375 high; the range is set before the value that must lie in it.
ui::HScrollBar* MakeBar(QWidget* parent, int left, int top, int width, int min, int max, int value) {
    auto* bar = new ui::HScrollBar(parent);
    Place(bar, left, top, width, 375);
    bar->SetMin(min);
    bar->SetMax(max);
    bar->SetValue(value);
    return bar;
}

// One page's controls, named by the page's prefix and their role; both
// pages share this layout. The tolerance and level boxes are the rows of the
// page's value-box table (TintPageBoxRows).
void MakePage(frmtexture& w, TintPageControls& p, QWidget* page, const TintPageDescription& description,
              const std::string& prefix, const std::string& level, int levelValue) {
    // Example: prefix "trans" with role "tintzoom" names the control "transtintzoom".
    auto named = [&prefix](QWidget* control, const std::string& role) {
        control->setObjectName(QString::fromStdString(prefix + role));
    };
    // addBox registers the row whose Member is the field, then dereferences that field, so
    // AddValueBox must have set it and a matching row must exist.
    const std::vector<ValueBoxRow> boxes = TintPageBoxRows(description, p, prefix, level);
    auto addBox = [&](ui::TextBox** member) {
        for (const ValueBoxRow& row : boxes)
            if (row.Member == member) w.AddValueBox(page, row);
        (*member)->setFont(PageFont(*member));
    };

    p.viewer = MakePicture(page, 1320, 360, 3890, 3890, kGrey);
    named(p.viewer, "textureviewer");
    p.tintzoom = MakePicture(page, 2640, 4320, 1080, 1080, kGrey);
    p.tintzoom->SetBorder(true);  // a drawing area of 68 x 68 pixels
    named(p.tintzoom, "tintzoom");
    p.tintdisplay = MakePicture(page, 3840, 4560, 540, 540, kGrey);
    named(p.tintdisplay, "tintdisplay");

    // One current texture at a time; its check box is set separately from the selection.
    p.texturelist = new ui::ListBox(page, ui::ListBox::SelectMode::Single, ui::ListBox::ListStyle::Checkbox);
    Place(p.texturelist, 240, 5520, 3135, 1410);
    ui::SetBackColor(p.texturelist, kLightBlue);
    p.texturelist->setFont(PageFont(p.texturelist));
    named(p.texturelist, "texturelist");

    addBox(&p.tolerancetext);
    p.tolerancetext->SetText("32");
    // Range 0 to 255, starting at 32 to match the box's text.
    p.tolerancebar = MakeBar(page, 4560, 5520, 1575, 0, 255, 32);
    named(p.tolerancebar, "colortolerancebar");

    p.prioritymover = new ui::UpDown(page);
    Place(p.prioritymover, 3600, 6000, 240, 1215);
    named(p.prioritymover, "prioritymover");
    // The lefts 3960, 4680 and 5400 are 720 apart, and the lists are 735 wide, so they sit side by
    // side in red, green, blue order, matching the colours indices.
    p.colours = {MakeTintList(page, 3960, ui::RGB(255, 0, 0)), MakeTintList(page, 4680, ui::RGB(0, 255, 0)),
                 MakeTintList(page, 5400, ui::RGB(0, 0, 255))};
    named(p.colours[0], "redtintlist");
    named(p.colours[1], "greentintlist");
    named(p.colours[2], "bluetintlist");

    addBox(&p.leveltext);
    p.leveltext->SetText("0");
    // The range comes from the page's description; the start is 0 on the transparency page and 8
    // on the illumination page.
    p.levelbar = MakeBar(page, 1200, 7080, 1455, description.LevelMin, description.LevelMax, levelValue);
    named(p.levelbar, level + "bar");
    // The swatch starts in the colour the description gives for the starting level.
    p.leveldisplay = MakePicture(page, 2760, 6960, 540, 540, description.LevelSwatch(levelValue));
    named(p.leveldisplay, level + "display");

    p.removecolor = new ui::CommandButton(page, "Remove selected");
    Place(p.removecolor, 4320, 7320, 1455, 255);
    named(p.removecolor, "removecolor");
}

// The arrow pointer in cells of 4 x 4 pixels from (34, 34): in cell rows 0
// to 9 a black edge at cells 0 and r with white between them, in cell row
// 10 black, five white cells, then black to the right edge.
QImage MakeCursorOverlay() {
    // A cell (c, r) covers x from 34+4c to 37+4c and y from 34+4r to 37+4r, clipped to the image.
    // Cell row 10 spans y 74 to 77, so only 74 and 75 are drawn. Cell 8 spans x 66 to 69, so only
    // 66 and 67 are drawn, and cell 9 starts at 70 and draws nothing.
    constexpr int kWidth = 68, kHeight = 76;
    QImage overlay(kWidth, kHeight, QImage::Format_RGB32);
    // DrawZoom replaces only pixels of this grey with the viewer's colours, so the pointer's black
    // and white stay on top.
    overlay.fill(qRgb(128, 128, 128));
    auto cell = [&](int c, int r, QRgb colour) {
        for (int y = 34 + 4 * r; y < 38 + 4 * r && y < kHeight; ++y)
            for (int x = 34 + 4 * c; x < 38 + 4 * c && x < kWidth; ++x) overlay.setPixel(x, y, colour);
    };
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c <= r; ++c) cell(c, r, c == 0 || c == r ? black : white);
    // Cell row 10 runs from c = 0 to 8 (34 + 32 = 66 < 68): cells 1 to 5 are white, and 0, 6, 7
    // and 8 are black.
    for (int c = 0; 34 + 4 * c < kWidth; ++c) cell(c, 10, c >= 1 && c <= 5 ? white : black);
    return overlay;
}

// Both pages share this place, so they overlap; the filled background keeps the page behind from
// showing through.
ui::Frame* MakePageFrame(QWidget* parent) {
    auto* frame = new ui::Frame(parent);
    frame->setAutoFillBackground(true);
    Place(frame, 120, 360, 6495, 8535);
    return frame;
}

}  // namespace

frmtexture::frmtexture(State& state, QWidget* parent)
    : ToolWindowForm(state,
                     {.toolWindow = kTextureTool,
                      .ownButton = propbar_index::Texture,
                      .panelButtons = {false, false, true, true},
                      .countKeys = false},
                     parent) {
    textureframe = MakeContentFrame("frmtexture", 7200, 9435, "textureframe");

    illumsubframe = MakePageFrame(textureframe);
    transsubframe = MakePageFrame(textureframe);

    cursoroverlay = MakeCursorOverlay();

    MakePage(*this, trans, transsubframe, kTransparencyPage, "trans", "opacity", 0);
    MakePage(*this, illum, illumsubframe, kIlluminationPage, "illum", "brightness", 8);
    // Of the two overlapping pages, the transparency page is the one shown at first.
    transsubframe->BringToFront();

    // Every control carries its name, so that it can be found by it (the
    // pages' controls theirs as they are made).
    transsubframe->setObjectName(QStringLiteral("transsubframe"));
    illumsubframe->setObjectName(QStringLiteral("illumsubframe"));
}

const TintPageControls& frmtexture::Page(TintPageKind kind) const {
    // Any kind other than Transparency gives the illumination page.
    return kind == TintPageKind::Transparency ? trans : illum;
}

}  // namespace mirvak
