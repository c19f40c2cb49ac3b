#include "geometry/gui/frmgeometry.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "app/gui/toolbars.h"
#include "model/list_rows.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeButton;
using toolwin::MakeTextBox;
using toolwin::Place;

// Back colours of the value boxes, by kind.
constexpr int kPositionColour = ui::RGB(255, 255, 192);
constexpr int kAngleColour = ui::RGB(192, 255, 255);
constexpr int kScaleColour = ui::RGB(192, 192, 255);
constexpr int kLodDistanceColour = ui::RGB(192, 255, 192);
constexpr int kNormalColour = ui::RGB(255, 192, 255);
constexpr int kTexCoordColour = ui::RGB(255, 192, 192);
constexpr int kSoftwareVectorColour = ui::RGB(255, 224, 192);

constexpr int kBoxWidth = 1695;
constexpr int kBoxHeight = 285;
constexpr int kColumnLeft[3] = {600, 2400, 4200};

ToolWindowForm::Values GeometryValues() {
    ToolWindowForm::Values v;
    v.toolWindow = kGeometryTool;
    v.ownButton = propbar_index::Geometry;
    v.panelButtons = {true, true, false, false};
    return v;
}

ui::ListBox* MakeList(QWidget* parent, int left, int top, int width, int height, const std::string& toolTip,
                      bool visible) {
    auto* list = new ui::ListBox(parent, ui::ListBox::SelectMode::Extended);
    Place(list, left, top, width, height, toolTip);
    list->setVisible(visible);
    return list;
}

// Icon of a picture button: a symbol drawn in black on transparent.
QImage ButtonPicture(const QString& symbol) {
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, symbol);
    return image;
}

ui::CommandButton* MakePictureButton(QWidget* parent, const QString& symbol, int left, int top,
                                     const std::string& toolTip) {
    auto* button = new ui::CommandButton(parent);
    Place(button, left, top, 495, 495, toolTip);
    button->SetPicture(ButtonPicture(symbol));
    button->setEnabled(false);
    return button;
}

ui::OptionButton* MakeOption(QWidget* parent, const std::string& caption, int left, int top, int width, int backColour,
                             bool enabled) {
    auto* option = new ui::OptionButton(parent, caption);
    Place(option, left, top, width, 255);
    if (backColour >= 0) ui::SetBackColor(option, backColour);
    option->setEnabled(enabled);
    return option;
}

// A panel frame that hides what lies behind it.
ui::Frame* MakePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* frame = new ui::Frame(parent);
    frame->setAutoFillBackground(true);
    Place(frame, left, top, width, height);
    return frame;
}

}  // namespace

frmgeometry::frmgeometry(State& state, QWidget* parent) : ToolWindowForm(state, GeometryValues(), parent) {
    Move(60, 345, 6915, 9015);

    geometryframe = new ui::Frame(this);
    Place(geometryframe, 0, 0, 6735, 9015);
    SetContentFrame(geometryframe);

    texturesubframe = MakePanel(geometryframe, 120, 360, 6495, 8535);
    geometrysubframe = MakePanel(geometryframe, 120, 360, 6495, 8535);
    geometrysubframe->BringToFront();

    // Geometry panel: mesh set (shown at design).
    QWidget* g = geometrysubframe;
    meshlist = MakeList(g, 2400, 120, 1695, 1230, "Mesh List", true);
    meshassignbut = MakeButton(g, "Assign", 4320, 600, 855, 375, false, true);
    meshdeletebut = MakeButton(g, "Delete", 4320, 1080, 855, 375, false, true);
    meshvisiblecheck = new ui::CheckBox(g, "Visible");
    Place(meshvisiblecheck, 2400, 1440, 1695, 255);

    ui::TextBox** meshRows[3][3] = {
        {&Xmeshtext, &Ymeshtext, &Zmeshtext},
        {&Xmeshangletext, &Ymeshangletext, &Zmeshangletext},
        {&Xmeshsizetext, &Ymeshsizetext, &Zmeshsizetext},
    };
    const char* axes[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        const std::string axis = axes[a];
        *meshRows[0][a] = MakeTextBox(g, kColumnLeft[a], 1800, kBoxWidth, kBoxHeight, "mesh position " + axis,
                                      kPositionColour, false);
        *meshRows[1][a] = MakeTextBox(g, kColumnLeft[a], 2160, kBoxWidth, kBoxHeight,
                                      "mesh rotation " + axis + " (\u00B0)", kAngleColour, false);
        *meshRows[2][a] = MakeTextBox(g, kColumnLeft[a], 2520, kBoxWidth, kBoxHeight, "mesh scale " + axis + " (%)",
                                      kScaleColour, false);
    }
    meshloddisttext =
        MakeTextBox(g, 2400, 2880, kBoxWidth, kBoxHeight, "cloaking distance (km)", kLodDistanceColour, false);

    // Geometry panel: face set (hidden at design).
    facelist = MakeList(g, 2400, 2160, 1695, 1230, "Face List", false);
    faceassignbut = MakeButton(g, "Assign", 4320, 2160, 855, 375, false, false);
    facedeletebut = MakeButton(g, "Delete", 4320, 2580, 855, 375, false, false);
    normalflipbut = MakeButton(g, "Flip Normal", 4320, 3000, 1215, 375, false, false);
    ui::TextBox** faceRows[3][3] = {
        {&Xfacetext, &Yfacetext, &Zfacetext},
        {&Xfaceangletext, &Yfaceangletext, &Zfaceangletext},
        {&Xfacesizetext, &Yfacesizetext, &Zfacesizetext},
    };
    ui::TextBox** faceNormals[3] = {&Ifacenormtext, &Jfacenormtext, &Kfacenormtext};
    const char* normalAxes[3] = {"I", "J", "K"};
    for (int a = 0; a < 3; ++a) {
        const std::string axis = axes[a];
        *faceRows[0][a] = MakeTextBox(g, kColumnLeft[a], 3600, kBoxWidth, kBoxHeight, "face position " + axis,
                                      kPositionColour, false);
        *faceRows[1][a] = MakeTextBox(g, kColumnLeft[a], 3960, kBoxWidth, kBoxHeight,
                                      "face rotation " + axis + " (\u00B0)", kAngleColour, false);
        *faceRows[2][a] = MakeTextBox(g, kColumnLeft[a], 4320, kBoxWidth, kBoxHeight, "face scale " + axis + " (%)",
                                      kScaleColour, false);
        *faceNormals[a] = MakeTextBox(g, kColumnLeft[a], 4680, kBoxWidth, kBoxHeight,
                                      std::string(normalAxes[a]) + " face normal", kNormalColour, false);
        (*faceNormals[a])->SetLocked(true);
        for (auto& row : faceRows) (*row[a])->setVisible(false);
        (*faceNormals[a])->setVisible(false);
    }

    // Geometry panel: vertex set (hidden at design).
    constexpr int kListLeft[3] = {240, 2280, 4320};
    ui::ListBox** positionLists[3] = {&Xvertexlist, &Yvertexlist, &Zvertexlist};
    ui::ListBox** normalLists[3] = {&Ivertnormlist, &Jvertnormlist, &Kvertnormlist};
    ui::TextBox** positionBoxes[3] = {&Xvertextext, &Yvertextext, &Zvertextext};
    ui::TextBox** normalBoxes[3] = {&Ivertnormtext, &Jvertnormtext, &Kvertnormtext};
    for (int a = 0; a < 3; ++a) {
        const std::string axis = axes[a];
        const std::string normalAxis = normalAxes[a];
        *positionLists[a] = MakeList(g, kListLeft[a], 4200, 1935, 1230, axis + " vertex coords", false);
        *positionBoxes[a] =
            MakeTextBox(g, kListLeft[a], 5430, 1935, kBoxHeight, "vertex position " + axis, kPositionColour, false);
        *normalLists[a] = MakeList(g, kListLeft[a], 5880, 1935, 1230, normalAxis + " vertex normal coords", false);
        *normalBoxes[a] = MakeTextBox(g, kListLeft[a], 7110, 1935, kBoxHeight, "", kNormalColour, false);
        (*normalBoxes[a])->SetLocked(true);
        (*positionBoxes[a])->setVisible(false);
        (*normalBoxes[a])->setVisible(false);
    }

    // Texture panel (every control shown at design).
    QWidget* t = texturesubframe;
    textureviewer = new ui::PictureBox(t);
    Place(textureviewer, 240, 240, 2535, 2535);
    textureviewer->SetBackColor(ui::RGB(128, 128, 128));
    texturepreview = new ui::ImageBox(t);
    Place(texturepreview, 2880, 240, 1215, 1215);
    texturepreview->SetStretch(true);
    texturepreview->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    texturelist = new ui::FileListBox(t);
    Place(texturelist, 2880, 1560, 1935, 1215);
    texturelist->SetPattern("*.bmp");
    texturelist->setEnabled(false);

    fgoffop = MakeOption(t, "FG off", 4920, 240, 1215, -1, false);
    fgonop = MakeOption(t, "FG on", 4920, 540, 1215, -1, false);
    fgoffop->SetValue(true);
    fgframe = new ui::Frame(t);
    fgframe->SetBorder(true);
    Place(fgframe, 4920, 900, 1455, 1335);
    redfgsel = MakeOption(fgframe, "Red", 120, 180, 1215, ui::RGB(255, 0, 0), true);
    yellowfgsel = MakeOption(fgframe, "Yellow", 120, 465, 1215, ui::RGB(255, 255, 0), true);
    bluefgsel = MakeOption(fgframe, "Blue", 120, 750, 1215, ui::RGB(0, 0, 255), true);
    greenfgsel = MakeOption(fgframe, "Green", 120, 1035, 1215, ui::RGB(0, 255, 0), true);
    redfgsel->SetValue(true);

    Ucoordlist = MakeList(t, 1440, 2880, 1935, 1230, "U texture vertex coords", true);
    Vcoordlist = MakeList(t, 3480, 2880, 1935, 1230, "V texture vertex coords", true);

    // The eight vertex lists show their rows in full, in one font, up to
    // mesh 99, face 9999 and values of 4 decimals with 3 digits before the
    // point.
    const std::string widestRow = MakeListRow(RowKind::VertexRow, 98, 9998, 3, -999.9999f);
    for (ui::ListBox* list :
         {Xvertexlist, Yvertexlist, Zvertexlist, Ivertnormlist, Jvertnormlist, Kvertnormlist, Ucoordlist, Vcoordlist})
        list->FitFontToRow(widestRow);
    Ucoordtext = MakeTextBox(t, 1440, 4110, 1935, kBoxHeight, "", kTexCoordColour, false);
    Vcoordtext = MakeTextBox(t, 3480, 4110, 1935, kBoxHeight, "", kTexCoordColour, false);

    texhflipbut = MakePictureButton(t, QString::fromUtf8("\u2194"), 720, 4200, "Horizontal flip");
    texvflipbut = MakePictureButton(t, QString::fromUtf8("\u2195"), 1200, 4200, "Vertical flip");
    texcrotatebut = MakePictureButton(t, QString::fromUtf8("\u21BB"), 720, 4800, "Clockwise rotate");
    texccrotatebut = MakePictureButton(t, QString::fromUtf8("\u21BA"), 1200, 4800, "Counterclockwise rotate");
    texzoominbut = MakePictureButton(t, QStringLiteral("+"), 2040, 4440, "Magnify");
    texzoomoutbut = MakePictureButton(t, QString::fromUtf8("\u2212"), 2520, 4440, "Multiply");

    ui::TextBox** vectorBoxes[2][3] = {
        {&X1vectortext, &Y1vectortext, &Z1vectortext},
        {&X2vectortext, &Y2vectortext, &Z2vectortext},
    };
    for (int v = 0; v < 2; ++v) {
        for (int a = 0; a < 3; ++a) {
            *vectorBoxes[v][a] = MakeTextBox(t, kColumnLeft[a], v == 0 ? 5400 : 5760, kBoxWidth, kBoxHeight,
                                             std::string(axes[a]) + std::to_string(v + 1) + " software vector",
                                             kSoftwareVectorColour, false);
        }
    }

    stitchframe = new ui::Frame(t);
    stitchframe->SetBorder(true);
    Place(stitchframe, 600, 6240, 5295, 735);
    topstitchbut = MakeButton(stitchframe, "Top/Bottom", 240, 180, 1455, 375, true, true);
    frontstitchbut = MakeButton(stitchframe, "Front/Back", 1920, 180, 1455, 375, true, true);
    sidestitchbut = MakeButton(stitchframe, "Side", 3600, 180, 1455, 375, true, true);

    // Every control carries its name, so that it can be found by it.
    setObjectName(QStringLiteral("frmgeometry"));
    geometryframe->setObjectName(QStringLiteral("geometryframe"));
    geometrysubframe->setObjectName(QStringLiteral("geometrysubframe"));
    texturesubframe->setObjectName(QStringLiteral("texturesubframe"));
    stitchframe->setObjectName(QStringLiteral("stitchframe"));
    fgframe->setObjectName(QStringLiteral("fgframe"));
    meshlist->setObjectName(QStringLiteral("meshlist"));
    meshassignbut->setObjectName(QStringLiteral("meshassignbut"));
    meshdeletebut->setObjectName(QStringLiteral("meshdeletebut"));
    meshvisiblecheck->setObjectName(QStringLiteral("meshvisiblecheck"));
    Xmeshtext->setObjectName(QStringLiteral("Xmeshtext"));
    Ymeshtext->setObjectName(QStringLiteral("Ymeshtext"));
    Zmeshtext->setObjectName(QStringLiteral("Zmeshtext"));
    Xmeshangletext->setObjectName(QStringLiteral("Xmeshangletext"));
    Ymeshangletext->setObjectName(QStringLiteral("Ymeshangletext"));
    Zmeshangletext->setObjectName(QStringLiteral("Zmeshangletext"));
    Xmeshsizetext->setObjectName(QStringLiteral("Xmeshsizetext"));
    Ymeshsizetext->setObjectName(QStringLiteral("Ymeshsizetext"));
    Zmeshsizetext->setObjectName(QStringLiteral("Zmeshsizetext"));
    meshloddisttext->setObjectName(QStringLiteral("meshloddisttext"));
    facelist->setObjectName(QStringLiteral("facelist"));
    faceassignbut->setObjectName(QStringLiteral("faceassignbut"));
    facedeletebut->setObjectName(QStringLiteral("facedeletebut"));
    normalflipbut->setObjectName(QStringLiteral("normalflipbut"));
    Xfacetext->setObjectName(QStringLiteral("Xfacetext"));
    Yfacetext->setObjectName(QStringLiteral("Yfacetext"));
    Zfacetext->setObjectName(QStringLiteral("Zfacetext"));
    Xfaceangletext->setObjectName(QStringLiteral("Xfaceangletext"));
    Yfaceangletext->setObjectName(QStringLiteral("Yfaceangletext"));
    Zfaceangletext->setObjectName(QStringLiteral("Zfaceangletext"));
    Xfacesizetext->setObjectName(QStringLiteral("Xfacesizetext"));
    Yfacesizetext->setObjectName(QStringLiteral("Yfacesizetext"));
    Zfacesizetext->setObjectName(QStringLiteral("Zfacesizetext"));
    Ifacenormtext->setObjectName(QStringLiteral("Ifacenormtext"));
    Jfacenormtext->setObjectName(QStringLiteral("Jfacenormtext"));
    Kfacenormtext->setObjectName(QStringLiteral("Kfacenormtext"));
    Xvertexlist->setObjectName(QStringLiteral("Xvertexlist"));
    Yvertexlist->setObjectName(QStringLiteral("Yvertexlist"));
    Zvertexlist->setObjectName(QStringLiteral("Zvertexlist"));
    Ivertnormlist->setObjectName(QStringLiteral("Ivertnormlist"));
    Jvertnormlist->setObjectName(QStringLiteral("Jvertnormlist"));
    Kvertnormlist->setObjectName(QStringLiteral("Kvertnormlist"));
    Xvertextext->setObjectName(QStringLiteral("Xvertextext"));
    Yvertextext->setObjectName(QStringLiteral("Yvertextext"));
    Zvertextext->setObjectName(QStringLiteral("Zvertextext"));
    Ivertnormtext->setObjectName(QStringLiteral("Ivertnormtext"));
    Jvertnormtext->setObjectName(QStringLiteral("Jvertnormtext"));
    Kvertnormtext->setObjectName(QStringLiteral("Kvertnormtext"));
    Ucoordlist->setObjectName(QStringLiteral("Ucoordlist"));
    Vcoordlist->setObjectName(QStringLiteral("Vcoordlist"));
    Ucoordtext->setObjectName(QStringLiteral("Ucoordtext"));
    Vcoordtext->setObjectName(QStringLiteral("Vcoordtext"));
    textureviewer->setObjectName(QStringLiteral("textureviewer"));
    texturepreview->setObjectName(QStringLiteral("texturepreview"));
    texturelist->setObjectName(QStringLiteral("texturelist"));
    fgoffop->setObjectName(QStringLiteral("fgoffop"));
    fgonop->setObjectName(QStringLiteral("fgonop"));
    redfgsel->setObjectName(QStringLiteral("redfgsel"));
    yellowfgsel->setObjectName(QStringLiteral("yellowfgsel"));
    bluefgsel->setObjectName(QStringLiteral("bluefgsel"));
    greenfgsel->setObjectName(QStringLiteral("greenfgsel"));
    X1vectortext->setObjectName(QStringLiteral("X1vectortext"));
    Y1vectortext->setObjectName(QStringLiteral("Y1vectortext"));
    Z1vectortext->setObjectName(QStringLiteral("Z1vectortext"));
    X2vectortext->setObjectName(QStringLiteral("X2vectortext"));
    Y2vectortext->setObjectName(QStringLiteral("Y2vectortext"));
    Z2vectortext->setObjectName(QStringLiteral("Z2vectortext"));
    texhflipbut->setObjectName(QStringLiteral("texhflipbut"));
    texvflipbut->setObjectName(QStringLiteral("texvflipbut"));
    texcrotatebut->setObjectName(QStringLiteral("texcrotatebut"));
    texccrotatebut->setObjectName(QStringLiteral("texccrotatebut"));
    texzoominbut->setObjectName(QStringLiteral("texzoominbut"));
    texzoomoutbut->setObjectName(QStringLiteral("texzoomoutbut"));
    topstitchbut->setObjectName(QStringLiteral("topstitchbut"));
    frontstitchbut->setObjectName(QStringLiteral("frontstitchbut"));
    sidestitchbut->setObjectName(QStringLiteral("sidestitchbut"));
}

}  // namespace mirvak
