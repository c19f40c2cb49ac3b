#include "texture/gui/frmtexture.h"

#include <QFont>

#include <QString>

#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeTextBox;
using toolwin::Place;

constexpr int kGrey = ui::RGB(128, 128, 128);
constexpr int kLightBlue = ui::RGB(128, 128, 255);

ToolWindowForm::Values TextureValues() {
    ToolWindowForm::Values v;
    v.toolWindow = kTextureTool;
    v.ownButton = 2;
    v.panelButtons = {false, false, true, true};
    v.countKeys = false;
    return v;
}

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

ui::ListBox* MakeTintList(QWidget* parent, int left, int colour) {
    auto* list = new ui::ListBox(parent, ui::ListBox::SelectMode::Extended);
    Place(list, left, 6000, 735, 1230);
    ui::SetBackColor(list, colour);
    return list;
}

ui::HScrollBar* MakeBar(QWidget* parent, int left, int top, int width, int min, int max, int value) {
    auto* bar = new ui::HScrollBar(parent);
    Place(bar, left, top, width, 375);
    bar->SetMin(min);
    bar->SetMax(max);
    bar->SetValue(value);
    return bar;
}

// The controls of one page; both pages share this layout.
struct Page {
    ui::PictureBox* viewer;
    ui::PictureBox* tintzoom;
    ui::PictureBox* tintdisplay;
    ui::ListBox* texturelist;
    ui::TextBox* tolerancetext;
    ui::HScrollBar* tolerancebar;
    ui::UpDown* prioritymover;
    ui::ListBox* redlist;
    ui::ListBox* greenlist;
    ui::ListBox* bluelist;
    ui::TextBox* leveltext;
    ui::HScrollBar* levelbar;
    ui::PictureBox* leveldisplay;
    ui::CommandButton* removecolor;
};

Page MakePage(QWidget* page, const std::string& levelToolTip, int levelMin, int levelMax, int levelValue,
              int levelSwatch) {
    Page p{};
    p.viewer = MakePicture(page, 1320, 360, 3890, 3890, kGrey);
    p.tintzoom = MakePicture(page, 2640, 4320, 1080, 1080, kGrey);
    p.tintdisplay = MakePicture(page, 3840, 4560, 540, 540, kGrey);

    p.texturelist = new ui::ListBox(page, ui::ListBox::SelectMode::Single, ui::ListBox::ListStyle::Checkbox);
    Place(p.texturelist, 240, 5520, 3135, 1410);
    ui::SetBackColor(p.texturelist, kLightBlue);
    p.texturelist->setFont(PageFont(p.texturelist));

    p.tolerancetext = MakeTextBox(page, 3960, 5520, 495, 375, "color tolerance", kLightBlue, true);
    p.tolerancetext->setFont(PageFont(p.tolerancetext));
    p.tolerancetext->SetText("32");
    p.tolerancebar = MakeBar(page, 4560, 5520, 1575, 0, 255, 32);

    p.prioritymover = new ui::UpDown(page);
    Place(p.prioritymover, 3600, 6000, 240, 1215);
    p.redlist = MakeTintList(page, 3960, ui::RGB(255, 0, 0));
    p.greenlist = MakeTintList(page, 4680, ui::RGB(0, 255, 0));
    p.bluelist = MakeTintList(page, 5400, ui::RGB(0, 0, 255));

    p.leveltext = MakeTextBox(page, 600, 7080, 495, 375, levelToolTip, kLightBlue, true);
    p.leveltext->setFont(PageFont(p.leveltext));
    p.leveltext->SetText("0");
    p.levelbar = MakeBar(page, 1200, 7080, 1455, levelMin, levelMax, levelValue);
    p.leveldisplay = MakePicture(page, 2760, 6960, 540, 540, levelSwatch);

    p.removecolor = new ui::CommandButton(page, "Remove selected");
    Place(p.removecolor, 4320, 7320, 1455, 255);
    return p;
}

ui::Frame* MakePageFrame(QWidget* parent) {
    auto* frame = new ui::Frame(parent);
    frame->setAutoFillBackground(true);
    Place(frame, 120, 360, 6495, 8535);
    return frame;
}

}  // namespace

frmtexture::frmtexture(State& state, QWidget* parent) : ToolWindowForm(state, TextureValues(), parent) {
    Move(60, 345, 7200, 9435);

    textureframe = new ui::Frame(this);
    Place(textureframe, 0, 0, 6735, 9015);
    SetContentFrame(textureframe);

    illumsubframe = MakePageFrame(textureframe);
    transsubframe = MakePageFrame(textureframe);
    transsubframe->BringToFront();

    const Page trans = MakePage(transsubframe, "opacity", 0, 255, 0, ui::RGB(255, 255, 255));
    transtextureviewer = trans.viewer;
    transtintzoom = trans.tintzoom;
    transtintdisplay = trans.tintdisplay;
    transtexturelist = trans.texturelist;
    transcolortolerancetext = trans.tolerancetext;
    transcolortolerancebar = trans.tolerancebar;
    transprioritymover = trans.prioritymover;
    transredtintlist = trans.redlist;
    transgreentintlist = trans.greenlist;
    transbluetintlist = trans.bluelist;
    transopacitytext = trans.leveltext;
    transopacitybar = trans.levelbar;
    transopacitydisplay = trans.leveldisplay;
    transremovecolor = trans.removecolor;

    const Page illum = MakePage(illumsubframe, "brightness", 1, 16, 8, ui::RGB(119, 119, 119));
    illumtextureviewer = illum.viewer;
    illumtintzoom = illum.tintzoom;
    illumtintdisplay = illum.tintdisplay;
    illumtexturelist = illum.texturelist;
    illumcolortolerancetext = illum.tolerancetext;
    illumcolortolerancebar = illum.tolerancebar;
    illumprioritymover = illum.prioritymover;
    illumredtintlist = illum.redlist;
    illumgreentintlist = illum.greenlist;
    illumbluetintlist = illum.bluelist;
    illumbrightnesstext = illum.leveltext;
    illumbrightnessbar = illum.levelbar;
    illumbrightnessdisplay = illum.leveldisplay;
    illumremovecolor = illum.removecolor;

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmtexture"));
    textureframe->setObjectName(QStringLiteral("textureframe"));
    transsubframe->setObjectName(QStringLiteral("transsubframe"));
    illumsubframe->setObjectName(QStringLiteral("illumsubframe"));
    transtextureviewer->setObjectName(QStringLiteral("transtextureviewer"));
    transtintzoom->setObjectName(QStringLiteral("transtintzoom"));
    transtintdisplay->setObjectName(QStringLiteral("transtintdisplay"));
    transtexturelist->setObjectName(QStringLiteral("transtexturelist"));
    transcolortolerancetext->setObjectName(QStringLiteral("transcolortolerancetext"));
    transcolortolerancebar->setObjectName(QStringLiteral("transcolortolerancebar"));
    transprioritymover->setObjectName(QStringLiteral("transprioritymover"));
    transredtintlist->setObjectName(QStringLiteral("transredtintlist"));
    transgreentintlist->setObjectName(QStringLiteral("transgreentintlist"));
    transbluetintlist->setObjectName(QStringLiteral("transbluetintlist"));
    transopacitytext->setObjectName(QStringLiteral("transopacitytext"));
    transopacitybar->setObjectName(QStringLiteral("transopacitybar"));
    transopacitydisplay->setObjectName(QStringLiteral("transopacitydisplay"));
    transremovecolor->setObjectName(QStringLiteral("transremovecolor"));
    illumtextureviewer->setObjectName(QStringLiteral("illumtextureviewer"));
    illumtintzoom->setObjectName(QStringLiteral("illumtintzoom"));
    illumtintdisplay->setObjectName(QStringLiteral("illumtintdisplay"));
    illumtexturelist->setObjectName(QStringLiteral("illumtexturelist"));
    illumcolortolerancetext->setObjectName(QStringLiteral("illumcolortolerancetext"));
    illumcolortolerancebar->setObjectName(QStringLiteral("illumcolortolerancebar"));
    illumprioritymover->setObjectName(QStringLiteral("illumprioritymover"));
    illumredtintlist->setObjectName(QStringLiteral("illumredtintlist"));
    illumgreentintlist->setObjectName(QStringLiteral("illumgreentintlist"));
    illumbluetintlist->setObjectName(QStringLiteral("illumbluetintlist"));
    illumbrightnesstext->setObjectName(QStringLiteral("illumbrightnesstext"));
    illumbrightnessbar->setObjectName(QStringLiteral("illumbrightnessbar"));
    illumbrightnessdisplay->setObjectName(QStringLiteral("illumbrightnessdisplay"));
    illumremovecolor->setObjectName(QStringLiteral("illumremovecolor"));
}

}  // namespace mirvak
