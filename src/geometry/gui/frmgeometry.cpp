/*
 * Builds the geometry tool window as two same-sized panel frames stacked in one content frame.
 * Every control is placed at fixed design coordinates and tagged by ShowAtLevel with the mesh,
 * face or vertex set it belongs to. Value boxes and vertex lists are made from row descriptions
 * supplied by the panel files, each carrying the address of the window field that receives the
 * control. The vertex columns are split between the two panels, and font fitting waits until all
 * eight vertex lists exist. The geometry panel ends on top with only its mesh set visible, and the
 * controls then get their object names.
 */
#include "geometry/gui/frmgeometry.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <initializer_list>
#include <vector>

#include "app/gui/toolbars.h"
#include "geometry/gui/face_panel.h"
#include "geometry/gui/mesh_panel.h"
#include "geometry/gui/texture_panel.h"
#include "geometry/gui/vertex_panel.h"
#include "model/list_rows.h"
#include "ui/file_list_box.h"
#include "ui/picture_box.h"
#include "ui/units.h"

namespace mirvak {

namespace {

using toolwin::MakeButton;
using toolwin::Place;

// Every list allows extended selection, so several meshes, faces or vertex rows can be selected at
// once.
ui::ListBox* MakeList(QWidget* parent, int left, int top, int width, int height, const std::string& toolTip,
                      bool visible) {
    auto* list = new ui::ListBox(parent, ui::ListBox::SelectMode::Extended);
    Place(list, left, top, width, height, toolTip);
    list->setVisible(visible);
    return list;
}

// Icon of a picture button: a symbol drawn in black on transparent.
QImage ButtonPicture(const QString& symbol) {
    // A 24 by 24 ARGB image filled transparent, so only the drawn symbol covers the button face.
    QImage image(24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    // At 18 pixels a bold, centred glyph keeps a margin inside the 24-pixel image.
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
    // Picture buttons are square, 495 by 495, and start disabled.
    Place(button, left, top, 495, 495, toolTip);
    button->SetPicture(ButtonPicture(symbol));
    button->setEnabled(false);
    return button;
}

ui::OptionButton* MakeOption(QWidget* parent, const std::string& caption, int left, int top, int width, int backColour,
                             bool enabled) {
    auto* option = new ui::OptionButton(parent, caption);
    Place(option, left, top, width, 255);
    // A negative colour keeps the default background. The FG off and FG on options pass -1, and
    // the four colour options pass their own RGB.
    if (backColour >= 0) ui::SetBackColor(option, backColour);
    option->setEnabled(enabled);
    return option;
}

// A panel frame that hides what lies behind it.
ui::Frame* MakePanel(QWidget* parent, int left, int top, int width, int height) {
    auto* frame = new ui::Frame(parent);
    // Both panels share one rectangle, so without a filled background the lower panel's controls
    // would show through the upper one.
    frame->setAutoFillBackground(true);
    Place(frame, left, top, width, height);
    return frame;
}

}  // namespace

frmgeometry::frmgeometry(State& state, QWidget* parent)
    : ToolWindowForm(state,
                     {.toolWindow = kGeometryTool,
                      .ownButton = propbar_index::Geometry,
                      .panelButtons = {true, true, false, false}},
                     parent) {
    // The content frame is 6915 by 9015. The panels set at 120, 360 with 6495 by 8535 end at 6615
    // and 8895, leaving 300 on the right and 120 at the bottom.
    geometryframe = MakeContentFrame("frmgeometry", 6915, 9015, "geometryframe");

    // Created first, so among the two siblings it starts beneath geometrysubframe until one is
    // brought to the front.
    texturesubframe = MakePanel(geometryframe, 120, 360, 6495, 8535);
    geometrysubframe = MakePanel(geometryframe, 120, 360, 6495, 8535);

    // Geometry panel: mesh set (shown at design).
    QWidget* g = geometrysubframe;
    meshlist = MakeList(g, 2400, 120, 1695, 1230, "Mesh List", true);
    meshassignbut = MakeButton(g, "Assign", 4320, 600, 855, 375, false, true);
    meshdeletebut = MakeButton(g, "Delete", 4320, 1080, 855, 375, false, true);
    meshvisiblecheck = new ui::CheckBox(g, "Visible");
    Place(meshvisiblecheck, 2400, 1440, 1695, 255);
    // The casts give the braced list one element type, QWidget*, across list, buttons and check
    // box.
    for (QWidget* control : {static_cast<QWidget*>(meshlist), static_cast<QWidget*>(meshassignbut),
                             static_cast<QWidget*>(meshdeletebut), static_cast<QWidget*>(meshvisiblecheck)})
        ShowAtLevel(control, ShownAt::MeshLevel);
    // Each row names the field that receives its box, so the mesh value box fields are set here.
    for (const ValueBoxRow& row : MeshPanelBoxRows(*this)) AddValueBox(g, row);

    // Geometry panel: face set (hidden at design).
    facelist = MakeList(g, 2400, 2160, 1695, 1230, "Face List", false);
    faceassignbut = MakeButton(g, "Assign", 4320, 2160, 855, 375, false, false);
    facedeletebut = MakeButton(g, "Delete", 4320, 2580, 855, 375, false, false);
    normalflipbut = MakeButton(g, "Flip Normal", 4320, 3000, 1215, 375, false, false);
    for (QWidget* control : {static_cast<QWidget*>(facelist), static_cast<QWidget*>(faceassignbut),
                             static_cast<QWidget*>(facedeletebut), static_cast<QWidget*>(normalflipbut)})
        ShowAtLevel(control, ShownAt::FaceLevel);
    for (const ValueBoxRow& row : FacePanelBoxRows(*this)) AddValueBox(g, row);

    // Geometry panel: vertex set (hidden at design), each list with its box
    // below it.
    const std::vector<VertexColumn> columns = VertexColumns(*this);
    // Makes one vertex list from its column, names it after the column and writes it into the
    // field the column points to; that field is unset until this runs.
    auto makeList = [this](QWidget* parent, const VertexColumn& column, bool visible) {
        ui::ListBox* list = MakeList(parent, column.ListAt.Left, column.ListAt.Top, column.ListAt.Width,
                                     column.ListAt.Height, column.ListToolTip, visible);
        list->setObjectName(QString::fromStdString(column.ListName));
        *column.ListMember = list;
        ShowAtLevel(list, ShownAt::VertexLevel);
    };
    for (const VertexColumn& column : columns) {
        // U and V columns belong to the texture panel and are made there, after the texture
        // controls.
        if (column.OnTexturePanel) continue;
        makeList(g, column, false);
        AddValueBox(g, column.Box);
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
    // Lists only .bmp files and stays disabled at design.
    texturelist->SetPattern("*.bmp");
    texturelist->setEnabled(false);

    fgoffop = MakeOption(t, "FG off", 4920, 240, 1215, -1, false);
    fgonop = MakeOption(t, "FG on", 4920, 540, 1215, -1, false);
    // FG off starts chosen; both FG options are disabled at design.
    fgoffop->SetValue(true);
    fgframe = new ui::Frame(t);
    fgframe->SetBorder(true);
    Place(fgframe, 4920, 900, 1455, 1335);
    // The colour options are children of fgframe, so their coordinates are relative to it; Red
    // starts chosen.
    redfgsel = MakeOption(fgframe, "Red", 120, 180, 1215, ui::RGB(255, 0, 0), true);
    yellowfgsel = MakeOption(fgframe, "Yellow", 120, 465, 1215, ui::RGB(255, 255, 0), true);
    bluefgsel = MakeOption(fgframe, "Blue", 120, 750, 1215, ui::RGB(0, 0, 255), true);
    greenfgsel = MakeOption(fgframe, "Green", 120, 1035, 1215, ui::RGB(0, 255, 0), true);
    redfgsel->SetValue(true);

    // The U and V lists, then their boxes below them.
    for (const VertexColumn& column : columns)
        if (column.OnTexturePanel) makeList(t, column, true);
    // The eight vertex lists show their rows in full, in one font, up to
    // mesh 99, face 9999 and values of 4 decimals with 3 digits before the
    // point.
    const std::string widestRow = MakeListRow(RowKind::VertexRow, 98, 9998, 3, -999.9999f);
    // All eight vertex lists must exist here. The U and V lists were made just above, and without
    // them VertexLists() would hand back unset pointers.
    for (ui::ListBox* list : VertexLists()) list->FitFontToRow(widestRow);
    // The U and V boxes follow both lists, whereas on the geometry panel each box followed its own
    // list.
    for (const VertexColumn& column : columns)
        if (column.OnTexturePanel) AddValueBox(t, column.Box);

    // The symbols are Unicode arrows drawn by ButtonPicture; no image files are loaded.
    texhflipbut = MakePictureButton(t, QString::fromUtf8("\u2194"), 720, 4200, "Horizontal flip");
    texvflipbut = MakePictureButton(t, QString::fromUtf8("\u2195"), 1200, 4200, "Vertical flip");
    texcrotatebut = MakePictureButton(t, QString::fromUtf8("\u21BB"), 720, 4800, "Clockwise rotate");
    texccrotatebut = MakePictureButton(t, QString::fromUtf8("\u21BA"), 1200, 4800, "Counterclockwise rotate");
    texzoominbut = MakePictureButton(t, QStringLiteral("+"), 2040, 4440, "Magnify");
    texzoomoutbut = MakePictureButton(t, QString::fromUtf8("\u2212"), 2520, 4440, "Multiply");

    for (const ValueBoxRow& row : SoftwareVectorBoxRows(*this)) AddValueBox(t, row);

    stitchframe = new ui::Frame(t);
    stitchframe->SetBorder(true);
    Place(stitchframe, 600, 6240, 5295, 735);
    topstitchbut = MakeButton(stitchframe, "Top/Bottom", 240, 180, 1455, 375, true, true);
    frontstitchbut = MakeButton(stitchframe, "Front/Back", 1920, 180, 1455, 375, true, true);
    sidestitchbut = MakeButton(stitchframe, "Side", 3600, 180, 1455, 375, true, true);

    // The texture panel's controls of the face set.
    for (QWidget* control : std::initializer_list<QWidget*>{textureviewer, texturepreview, texturelist, fgframe,
                                                            fgoffop, fgonop, stitchframe, texhflipbut, texvflipbut,
                                                            texcrotatebut, texccrotatebut, texzoominbut, texzoomoutbut})
        ShowAtLevel(control, ShownAt::FaceLevel);

    // The geometry panel starts in front of the texture panel.
    geometrysubframe->BringToFront();

    // At design the geometry panel shows the mesh set alone.
    for (const auto& [control, level] : LevelControls())
        if (control->parentWidget() == geometrysubframe && level != ShownAt::MeshLevel) control->setVisible(false);

    // Every control carries its name, so that it can be found by it (the
    // value boxes and vertex lists by their rows).
    geometrysubframe->setObjectName(QStringLiteral("geometrysubframe"));
    texturesubframe->setObjectName(QStringLiteral("texturesubframe"));
    stitchframe->setObjectName(QStringLiteral("stitchframe"));
    fgframe->setObjectName(QStringLiteral("fgframe"));
    // This name is the same as the combo box's on frmmeshchoice, so a lookup by name has to start
    // from the right window.
    meshlist->setObjectName(QStringLiteral("meshlist"));
    meshassignbut->setObjectName(QStringLiteral("meshassignbut"));
    meshdeletebut->setObjectName(QStringLiteral("meshdeletebut"));
    meshvisiblecheck->setObjectName(QStringLiteral("meshvisiblecheck"));
    facelist->setObjectName(QStringLiteral("facelist"));
    faceassignbut->setObjectName(QStringLiteral("faceassignbut"));
    facedeletebut->setObjectName(QStringLiteral("facedeletebut"));
    normalflipbut->setObjectName(QStringLiteral("normalflipbut"));
    textureviewer->setObjectName(QStringLiteral("textureviewer"));
    texturepreview->setObjectName(QStringLiteral("texturepreview"));
    texturelist->setObjectName(QStringLiteral("texturelist"));
    fgoffop->setObjectName(QStringLiteral("fgoffop"));
    fgonop->setObjectName(QStringLiteral("fgonop"));
    redfgsel->setObjectName(QStringLiteral("redfgsel"));
    yellowfgsel->setObjectName(QStringLiteral("yellowfgsel"));
    bluefgsel->setObjectName(QStringLiteral("bluefgsel"));
    greenfgsel->setObjectName(QStringLiteral("greenfgsel"));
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
