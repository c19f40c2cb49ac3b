// The tool windows and "Assign to Mesh" in their design state, and the
// tool-window frame: key counting, Activate, close box, Resize.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/tool_window.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/frmmeshchoice.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "texture/gui/frmtexture.h"
#include "ui/file_list_box.h"
#include "ui/units.h"

namespace mirvak {
namespace {

// One control in its design state. text: a text box's text, a button's or
// check box's caption, a frame's caption.
struct Design {
    // The widget under test; ExpectDesign asserts it is non-null before reading any of its
    // properties.
    QWidget* control;
    // Compared with the widget's objectName and used as the trace label; rows built with the C
    // macro take it from the member's own name, so member name and objectName must agree.
    const char* name;
    bool enabled;
    // Compared with !isHidden(), which reads only the widget's own hidden flag, so a child never
    // hidden counts as visible even while its window has not been shown.
    bool visible;
    // What TextOf returns for the control; for kinds TextOf does not know this must be "".
    std::string text;
    std::string toolTip;
};

// Reads the shown text by trying each control kind in turn; the first cast that succeeds decides,
// so the order of the checks matters for any widget that is more than one of these kinds.
std::string TextOf(QWidget* w) {
    if (auto* box = dynamic_cast<ui::TextBox*>(w)) return box->Text();
    if (auto* button = dynamic_cast<QAbstractButton*>(w)) return button->text().toStdString();
    if (auto* frame = dynamic_cast<ui::Frame*>(w)) return frame->Caption();
    if (auto* combo = dynamic_cast<ui::ComboBox*>(w)) return combo->Text();
    // List boxes, picture boxes, bars and any other kind report no text, which is why their rows
    // expect "".
    return "";
}

// Checks each row under its own trace name. A null control is a fatal failure that returns from
// this helper, so the rows after it go unchecked while the test goes on.
void ExpectDesign(const std::vector<Design>& rows) {
    for (const Design& d : rows) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.control, nullptr);
        EXPECT_EQ(d.control->objectName().toStdString(), d.name);
        EXPECT_EQ(d.control->isEnabled(), d.enabled);
        // Expects visible exactly when the control itself was not hidden; the windows here are
        // never shown, so this reads the design-time hidden flag alone.
        EXPECT_EQ(!d.control->isHidden(), d.visible);
        EXPECT_EQ(TextOf(d.control), d.text);
        EXPECT_EQ(d.control->toolTip().toStdString(), d.toolTip);
    }
}

// The same rows for a family of three (or four) boxes that share the state.
void AddFamily(std::vector<Design>& rows, std::vector<std::pair<QWidget*, const char*>> boxes,
               std::vector<std::string> tips, bool enabled, bool visible) {
    // Every box in the family gets the same enabled and visible flags and empty text; tips is read
    // by the same index, so it needs at least as many entries as boxes.
    for (size_t i = 0; i < boxes.size(); ++i)
        rows.push_back({boxes[i].first, boxes[i].second, enabled, visible, "", tips[i]});
}

// Expands a member of the local window `w` into both the pointer and its name as a string. This
// fills Design's first two fields, or a pair inside AddFamily, and works only where the window
// variable is named w.
#define C(x) w.x, #x

// Builds the geometry window on a fresh State and never shows it, so every value read is the one
// the constructor sets.
TEST(ToolWindowDesign, Geometry) {
    State state;
    // The window keeps the State for its lifetime; both are locals, and the window, declared
    // later, is destroyed first.
    frmgeometry w(state);
    EXPECT_EQ(w.objectName(), "frmgeometry");
    EXPECT_EQ(w.Caption(), "");
    EXPECT_TRUE(w.KeyPreview());
    // A freshly built tool window starts hidden.
    EXPECT_FALSE(w.Shown());

    std::vector<Design> rows = {
        {C(geometryframe), true, true, "", ""},
        {C(geometrysubframe), true, true, "", ""},
        {C(texturesubframe), true, true, "", ""},
        // Mesh set: shown; lists and check box enabled, boxes and buttons disabled.
        {C(meshlist), true, true, "", "Mesh List"},
        {C(meshassignbut), false, true, "Assign", ""},
        {C(meshdeletebut), false, true, "Delete", ""},
        {C(meshvisiblecheck), true, true, "Visible", ""},
        // Face set: hidden.
        {C(facelist), true, false, "", "Face List"},
        {C(faceassignbut), false, false, "Assign", ""},
        {C(facedeletebut), false, false, "Delete", ""},
        {C(normalflipbut), false, false, "Flip Normal", ""},
        // Texture panel: every control shown.
        {C(Ucoordlist), true, true, "", "U texture vertex coords"},
        {C(Vcoordlist), true, true, "", "V texture vertex coords"},
        {C(Ucoordtext), false, true, "", ""},
        {C(Vcoordtext), false, true, "", ""},
        {C(textureviewer), true, true, "", ""},
        {C(texturepreview), true, true, "", ""},
        {C(texturelist), false, true, "", ""},
        {C(fgoffop), false, true, "FG off", ""},
        {C(fgonop), false, true, "FG on", ""},
        {C(fgframe), true, true, "", ""},
        {C(redfgsel), true, true, "Red", ""},
        {C(yellowfgsel), true, true, "Yellow", ""},
        {C(bluefgsel), true, true, "Blue", ""},
        {C(greenfgsel), true, true, "Green", ""},
        {C(texhflipbut), false, true, "", "Horizontal flip"},
        {C(texvflipbut), false, true, "", "Vertical flip"},
        {C(texcrotatebut), false, true, "", "Clockwise rotate"},
        {C(texccrotatebut), false, true, "", "Counterclockwise rotate"},
        {C(texzoominbut), false, true, "", "Magnify"},
        {C(texzoomoutbut), false, true, "", "Multiply"},
        {C(stitchframe), true, true, "", ""},
        {C(topstitchbut), true, true, "Top/Bottom", ""},
        {C(frontstitchbut), true, true, "Front/Back", ""},
        {C(sidestitchbut), true, true, "Side", ""},
        {C(meshloddisttext), false, true, "", "cloaking distance (km)"},
    };
    // Mesh value boxes are shown but disabled until a mesh is chosen; the face families after them
    // are hidden, like the face set above.
    AddFamily(rows, {{C(Xmeshtext)}, {C(Ymeshtext)}, {C(Zmeshtext)}},
              {"mesh position X", "mesh position Y", "mesh position Z"}, false, true);
    AddFamily(rows, {{C(Xmeshangletext)}, {C(Ymeshangletext)}, {C(Zmeshangletext)}},
              {"mesh rotation X (°)", "mesh rotation Y (°)", "mesh rotation Z (°)"}, false, true);
    AddFamily(rows, {{C(Xmeshsizetext)}, {C(Ymeshsizetext)}, {C(Zmeshsizetext)}},
              {"mesh scale X (%)", "mesh scale Y (%)", "mesh scale Z (%)"}, false, true);
    AddFamily(rows, {{C(Xfacetext)}, {C(Yfacetext)}, {C(Zfacetext)}},
              {"face position X", "face position Y", "face position Z"}, false, false);
    AddFamily(rows, {{C(Xfaceangletext)}, {C(Yfaceangletext)}, {C(Zfaceangletext)}},
              {"face rotation X (°)", "face rotation Y (°)", "face rotation Z (°)"}, false, false);
    AddFamily(rows, {{C(Xfacesizetext)}, {C(Yfacesizetext)}, {C(Zfacesizetext)}},
              {"face scale X (%)", "face scale Y (%)", "face scale Z (%)"}, false, false);
    AddFamily(rows, {{C(Ifacenormtext)}, {C(Jfacenormtext)}, {C(Kfacenormtext)}},
              {"I face normal", "J face normal", "K face normal"}, false, false);
    // The vertex lists are enabled while hidden; only the text boxes of the vertex families are
    // disabled.
    AddFamily(rows, {{C(Xvertexlist)}, {C(Yvertexlist)}, {C(Zvertexlist)}},
              {"X vertex coords", "Y vertex coords", "Z vertex coords"}, true, false);
    AddFamily(rows, {{C(Ivertnormlist)}, {C(Jvertnormlist)}, {C(Kvertnormlist)}},
              {"I vertex normal coords", "J vertex normal coords", "K vertex normal coords"}, true, false);
    AddFamily(rows, {{C(Xvertextext)}, {C(Yvertextext)}, {C(Zvertextext)}},
              {"vertex position X", "vertex position Y", "vertex position Z"}, false, false);
    // The vertex-normal boxes carry no tips at all, so an empty string is expected for each.
    AddFamily(rows, {{C(Ivertnormtext)}, {C(Jvertnormtext)}, {C(Kvertnormtext)}}, {"", "", ""}, false, false);
    AddFamily(rows, {{C(X1vectortext)}, {C(Y1vectortext)}, {C(Z1vectortext)}},
              {"X1 software vector", "Y1 software vector", "Z1 software vector"}, false, true);
    AddFamily(rows, {{C(X2vectortext)}, {C(Y2vectortext)}, {C(Z2vectortext)}},
              {"X2 software vector", "Y2 software vector", "Z2 software vector"}, false, true);
    ExpectDesign(rows);

    // Every vertex list takes several rows; the mesh and face lists too.
    for (ui::ListBox* list : {w.meshlist, w.facelist, w.Xvertexlist, w.Ucoordlist}) {
        // One sample from each kind of list: all allow extended multi-selection and start empty
        // with no current row (-1).
        EXPECT_EQ(list->MultiSelect(), ui::ListBox::SelectMode::Extended);
        EXPECT_EQ(list->ListCount(), 0);
        EXPECT_EQ(list->ListIndex(), -1);
    }
    EXPECT_EQ(w.meshvisiblecheck->Value(), 0);
    // The two FG options act as a pair that starts on "off", and of the four colour choices only
    // red starts set.
    EXPECT_TRUE(w.fgoffop->Value());
    EXPECT_FALSE(w.fgonop->Value());
    EXPECT_TRUE(w.redfgsel->Value());
    EXPECT_FALSE(w.yellowfgsel->Value());
    {
        // The bitmap list shows the bitmaps of its folder alone, whatever
        // the case of their names.
        QTemporaryDir folder;
        // Four empty files: two bitmaps whose names differ in case, a text file and a name that
        // only contains ".bmp". Only the first two may be listed, so the filter matches the
        // extension without regard to case and only at the end of the name.
        for (const char* name : {"hull.bmp", "WING.BMP", "notes.txt", "hull.bmp.old"})
            QFile(folder.filePath(name)).open(QIODevice::WriteOnly);
        w.texturelist->SetPath(folder.path().toStdString());
        EXPECT_EQ(w.texturelist->Rows(), (std::vector<std::string>{"hull.bmp", "WING.BMP"}));
    }
    // The face-normal and vertex-normal boxes are read-only, while the vertex position boxes can
    // be edited.
    EXPECT_TRUE(w.Ifacenormtext->Locked());
    EXPECT_TRUE(w.Kvertnormtext->Locked());
    EXPECT_FALSE(w.Xvertextext->Locked());

    // The geometry panel lies in front of the texture panel, at the same place.
    const QObjectList& order = w.geometryframe->children();
    // Qt keeps sibling widgets in stacking order, with the topmost last, so the geometry panel's
    // higher index means it is drawn over the texture panel.
    EXPECT_GT(order.indexOf(w.geometrysubframe), order.indexOf(w.texturesubframe));
    EXPECT_EQ(w.geometrysubframe->geometry(), w.texturesubframe->geometry());

    // Value boxes are coloured by kind.
    struct Colour {
        QWidget* box;
        int r, g, b;
    };
    // Background colour by kind: light yellow for positions, light cyan for angles, light blue for
    // scales, light green for the distance, pink for normals, light red for texture coordinates
    // and orange for the software vectors. The four FG choices show their own colour.
    const Colour colours[] = {
        {w.Xmeshtext, 255, 255, 192},      {w.Zvertextext, 255, 255, 192},     {w.Yfacetext, 255, 255, 192},
        {w.Ymeshangletext, 192, 255, 255}, {w.Zfaceangletext, 192, 255, 255},  {w.Xmeshsizetext, 192, 192, 255},
        {w.Yfacesizetext, 192, 192, 255},  {w.meshloddisttext, 192, 255, 192}, {w.Jfacenormtext, 255, 192, 255},
        {w.Ivertnormtext, 255, 192, 255},  {w.Ucoordtext, 255, 192, 192},      {w.Vcoordtext, 255, 192, 192},
        {w.X1vectortext, 255, 224, 192},   {w.Z2vectortext, 255, 224, 192},    {w.redfgsel, 255, 0, 0},
        {w.yellowfgsel, 255, 255, 0},      {w.bluefgsel, 0, 0, 255},           {w.greenfgsel, 0, 255, 0},
    };
    for (const Colour& c : colours) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        EXPECT_EQ(ui::BackColor(c.box), ui::RGB(c.r, c.g, c.b));
    }
}

// The texture window holds two pages of identical controls under different object names,
// transparency first and illumination second.
TEST(ToolWindowDesign, Texture) {
    State state;
    frmtexture w(state);
    EXPECT_EQ(w.objectName(), "frmtexture");
    EXPECT_TRUE(w.KeyPreview());

    std::vector<Design> rows = {
        {C(textureframe), true, true, "", ""},
        {C(transsubframe), true, true, "", ""},
        {C(illumsubframe), true, true, "", ""},
    };
    // The two pages have the same controls, design values aside.
    struct PageRow {
        QWidget* trans;
        const char* transName;
        QWidget* illum;
        const char* illumName;
        std::string text, transTip, illumTip;
    };
    const PageRow pages[] = {
        {w.trans.viewer, "transtextureviewer", w.illum.viewer, "illumtextureviewer", "", "", ""},
        {w.trans.tintzoom, "transtintzoom", w.illum.tintzoom, "illumtintzoom", "", "", ""},
        {w.trans.tintdisplay, "transtintdisplay", w.illum.tintdisplay, "illumtintdisplay", "", "", ""},
        {w.trans.texturelist, "transtexturelist", w.illum.texturelist, "illumtexturelist", "", "", ""},
        {w.trans.tolerancetext, "transcolortolerancetext", w.illum.tolerancetext, "illumcolortolerancetext", "32",
         "color tolerance", "color tolerance"},
        {w.trans.tolerancebar, "transcolortolerancebar", w.illum.tolerancebar, "illumcolortolerancebar", "", "", ""},
        {w.trans.prioritymover, "transprioritymover", w.illum.prioritymover, "illumprioritymover", "", "", ""},
        {w.trans.colours[0], "transredtintlist", w.illum.colours[0], "illumredtintlist", "", "", ""},
        {w.trans.colours[1], "transgreentintlist", w.illum.colours[1], "illumgreentintlist", "", "", ""},
        {w.trans.colours[2], "transbluetintlist", w.illum.colours[2], "illumbluetintlist", "", "", ""},
        {w.trans.leveltext, "transopacitytext", w.illum.leveltext, "illumbrightnesstext", "0", "opacity", "brightness"},
        {w.trans.levelbar, "transopacitybar", w.illum.levelbar, "illumbrightnessbar", "", "", ""},
        {w.trans.leveldisplay, "transopacitydisplay", w.illum.leveldisplay, "illumbrightnessdisplay", "", "", ""},
        {w.trans.removecolor, "transremovecolor", w.illum.removecolor, "illumremovecolor", "Remove selected", "", ""},
    };
    // Each control adds two design rows, and both copies must sit at the same place, so whichever
    // page is in front shows its controls at the same spot.
    for (const PageRow& p : pages) {
        rows.push_back({p.trans, p.transName, true, true, p.text, p.transTip});
        rows.push_back({p.illum, p.illumName, true, true, p.text, p.illumTip});
        EXPECT_EQ(p.trans->geometry(), p.illum->geometry()) << p.transName;
    }
    ExpectDesign(rows);

    struct Bar {
        ui::HScrollBar* bar;
        int min, max, value;
    };
    // The tolerance bars and the opacity bar run 0 to 255; the brightness bar runs only 1 to 16
    // and starts at 8, the middle of that range.
    for (const Bar& b : {Bar{w.trans.tolerancebar, 0, 255, 32}, Bar{w.illum.tolerancebar, 0, 255, 32},
                         Bar{w.trans.levelbar, 0, 255, 0}, Bar{w.illum.levelbar, 1, 16, 8}}) {
        SCOPED_TRACE(b.bar->objectName().toStdString());
        EXPECT_EQ(b.bar->Min(), b.min);
        EXPECT_EQ(b.bar->Max(), b.max);
        EXPECT_EQ(b.bar->Value(), b.value);
    }
    EXPECT_EQ(w.trans.texturelist->Style(), ui::ListBox::ListStyle::Checkbox);
    EXPECT_EQ(w.illum.texturelist->Style(), ui::ListBox::ListStyle::Checkbox);
    EXPECT_EQ(w.trans.colours[0]->MultiSelect(), ui::ListBox::SelectMode::Extended);
    EXPECT_EQ(w.illum.colours[2]->MultiSelect(), ui::ListBox::SelectMode::Extended);
    // The brightness swatch starts mid-grey while the opacity swatch starts white.
    EXPECT_EQ(w.trans.leveldisplay->BackColor(), ui::RGB(255, 255, 255));
    EXPECT_EQ(w.illum.leveldisplay->BackColor(), ui::RGB(119, 119, 119));
    EXPECT_EQ(w.trans.viewer->BackColor(), ui::RGB(128, 128, 128));
    EXPECT_EQ(ui::BackColor(w.trans.colours[0]), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::BackColor(w.illum.colours[1]), ui::RGB(0, 255, 0));
    EXPECT_EQ(ui::BackColor(w.trans.colours[2]), ui::RGB(0, 0, 255));
    EXPECT_EQ(ui::BackColor(w.illum.texturelist), ui::RGB(128, 128, 255));

    // The transparency page starts in front (TexturePanel starts "transparency").
    const QObjectList& order = w.textureframe->children();
    // As with the geometry panels, a later child is drawn in front, so the transparency page
    // starts on top.
    EXPECT_GT(order.indexOf(w.transsubframe), order.indexOf(w.illumsubframe));
}

// The hitzone window's frame carries a caption, unlike the geometry and texture frames, whose
// caption is empty.
TEST(ToolWindowDesign, Hitzone) {
    State state;
    frmhitzone w(state);
    EXPECT_EQ(w.objectName(), "frmhitzone");
    std::vector<Design> rows = {
        {C(hitzoneframe), true, true, "Hitzone", ""},
        {C(meshtypetext), true, true, "", "mesh type"},
        {C(exptypetext), true, true, "", "explosion type"},
        {C(targetidtext), true, true, "", "target ID"},
    };
    AddFamily(rows, {{C(Xcentertext)}, {C(Ycentertext)}, {C(Zcentertext)}}, {"X center", "Y center", "Z center"}, false,
              true);
    AddFamily(rows, {{C(Xspantext)}, {C(Yspantext)}, {C(Zspantext)}}, {"X span", "Y span", "Z span"}, false, true);
    // The minimum, maximum and target boxes start enabled; the centre and span boxes start
    // disabled.
    AddFamily(rows, {{C(Xmintext)}, {C(Ymintext)}, {C(Zmintext)}}, {"X minimum", "Y minimum", "Z minimum"}, true, true);
    AddFamily(rows, {{C(Xmaxtext)}, {C(Ymaxtext)}, {C(Zmaxtext)}}, {"X maximum", "Y maximum", "Z maximum"}, true, true);
    AddFamily(rows, {{C(Xtargettext)}, {C(Ytargettext)}, {C(Ztargettext)}}, {"X target", "Y target", "Z target"}, true,
              true);
    ExpectDesign(rows);

    // Row i stands for type i; only the first mesh-type row has a blank after its dash.
    struct Rows {
        ui::ComboBox* list;
        int count;
        std::vector<std::pair<int, std::string>> samples;
    };
    // Mesh types run 0 to 31 and explosion types 0 to 10; the samples pin a few exact captions,
    // and the loop checks every row.
    const Rows lists[] = {
        {w.meshtypetext,
         32,
         {{0, "0- Default"}, {1, "1-MainHull"}, {7, "7-Bridge"}, {25, "25-RotCommandBeam"}, {31, "31-Reactor"}}},
        {w.exptypetext, 11, {{0, "0-MoveLine1"}, {7, "7-BlowUp"}, {10, "10-BreakAndExplode4"}}},
    };
    for (const Rows& l : lists) {
        EXPECT_EQ(l.list->ListCount(), l.count);
        EXPECT_EQ(l.list->ListIndex(), -1);
        EXPECT_FALSE(l.list->isEditable());
        for (const auto& [row, text] : l.samples) EXPECT_EQ(l.list->List(row), text);
        // Each caption must begin with its own index before the first dash: row 25 reads
        // "25-RotCommandBeam".
        for (int i = 0; i < l.count; ++i) {
            const std::string text = l.list->List(i);
            EXPECT_EQ(text.substr(0, text.find('-')), std::to_string(i));
            // Only mesh-type row 0 ("0- Default") may contain a space; for "1-MainHull", find
            // returns npos, which the check expects.
            EXPECT_EQ(text.find(' ') == std::string::npos, !(l.list == w.meshtypetext && i == 0)) << text;
        }
    }
}

// The three animate check boxes are captioned Rotation, Translation and Scale even though their
// members are named rotanimaxis, rotanimaim and rotanimdegree.
TEST(ToolWindowDesign, Transformation) {
    State state;
    frmtransformation w(state);
    EXPECT_EQ(w.objectName(), "frmtransformation");
    std::vector<Design> rows = {
        {C(rotationframe), true, true, "Transformation", ""}, {C(rotationanimframe), true, true, "Animate", ""},
        {C(rotanimaxis), true, true, "Rotation", ""},         {C(rotanimaim), true, true, "Translation", ""},
        {C(rotanimdegree), true, true, "Scale", ""},
    };
    AddFamily(rows, {{C(Xpivottext)}, {C(Ypivottext)}, {C(Zpivottext)}}, {"X pivot", "Y pivot", "Z pivot"}, true, true);
    AddFamily(rows, {{C(Xaxistext)}, {C(Yaxistext)}, {C(Zaxistext)}}, {"X rotation", "Y rotation", "Z rotation"}, true,
              true);
    AddFamily(rows, {{C(Xaimtext)}, {C(Yaimtext)}, {C(Zaimtext)}}, {"X translation", "Y translation", "Z translation"},
              true, true);
    AddFamily(rows, {{C(Xdegreetext)}, {C(Ydegreetext)}, {C(Zdegreetext)}}, {"X scale", "Y scale", "Z scale"}, true,
              true);
    ExpectDesign(rows);
    // Each check box starts unchecked, sits directly inside the animate frame and has a light grey
    // background.
    for (ui::CheckBox* check : {w.rotanimaxis, w.rotanimaim, w.rotanimdegree}) {
        EXPECT_EQ(check->Value(), 0);
        EXPECT_EQ(check->parentWidget(), w.rotationanimframe);
        EXPECT_EQ(ui::BackColor(check), ui::RGB(224, 224, 224));
    }
}

// The hardpoint window's buttons, apart from "Add HP", start disabled until there is something to
// act on.
TEST(ToolWindowDesign, Hardpoint) {
    State state;
    frmhardpoint w(state);
    EXPECT_EQ(w.objectName(), "frmhardpoint");
    std::vector<Design> rows = {
        {C(hardpointframe), true, true, "Hardpoint", ""},
        {C(hardpointlist), true, true, "", "Hardpoint List"},
        {C(hpdeletebut), false, true, "Delete", ""},
        {C(hardpointtypetext), false, true, "", "hardpoint type"},
        {C(hpaddbut), true, true, "Add HP", ""},
        {C(hpsetfacebut), false, true, "Set to Face", ""},
        {C(hpsetvertexbut), false, true, "Set to Vertex", ""},
    };
    AddFamily(rows, {{C(Xhptext)}, {C(Yhptext)}, {C(Zhptext)}}, {"X position", "Y position", "Z position"}, false,
              true);
    ExpectDesign(rows);
    EXPECT_EQ(w.hardpointlist->MultiSelect(), ui::ListBox::SelectMode::Extended);

    // The item data of row t is the drawing colour of type t, as red, green, blue.
    ui::ComboBox* types = w.hardpointtypetext;
    ASSERT_EQ(types->ListCount(), 40);
    EXPECT_EQ(types->ListIndex(), -1);
    struct TypeRow {
        int row;
        std::string text;
        int r, g, b;
    };
    // Some captions end in a blank, which the expected text keeps as written; rows 32 and 15 share
    // a colour, and rows 31 and 39 share another.
    const TypeRow samples[] = {
        {0, "0-None", 210, 197, 197},           {1, "1-RebelLaser", 80, 98, 255},
        {4, "4-TurboEmpireLaser", 0, 225, 150}, {7, "7-Torpedo", 29, 133, 185},
        {10, "10-SuperEmpireLaser", 0, 255, 0}, {11, "11-SuperIonCannon ", 225, 90, 0},
        {13, "13-SuperMissile ", 0, 90, 225},   {15, "15-FiredBomb ", 0, 255, 255},
        {16, "16-MagPulse ", 255, 120, 210},    {18, "18-SuperMagPulse", 255, 0, 102},
        {31, "31-Cockpit ", 130, 122, 122},     {32, "32-EngineGlow", 0, 255, 255},
        {39, "39-AIHanger", 130, 122, 122},
    };
    for (const TypeRow& t : samples) {
        EXPECT_EQ(types->List(t.row), t.text);
        // The item data packs the drawing colour the same way ui::RGB does, so it can be compared
        // with a value built from the three channels.
        EXPECT_EQ(types->ItemData(t.row), ui::RGB(t.r, t.g, t.b)) << t.text;
    }
    int blanks = 0;
    for (int t = 0; t < 40; ++t) {
        const std::string text = types->List(t);
        EXPECT_EQ(text.substr(0, text.find('-')), std::to_string(t));
        // Counts the captions that end in a blank; the samples above already show five of them
        // (rows 11, 13, 15, 16 and 31), so an expected count of 5 means no other row ends in one.
        blanks += text.back() == ' ';
    }
    EXPECT_EQ(blanks, 5);
}

TEST(ToolWindowDesign, EngineGlow) {
    State state;
    frmengineglow w(state);
    EXPECT_EQ(w.objectName(), "frmengineglow");
    std::vector<Design> rows = {
        {C(engineglowframe), true, true, "Engine Glow", ""},
        {C(engineglowlist), true, true, "", "Engine Glow List"},
        {C(egaddbut), true, true, "Add EG", ""},
        {C(egdeletebut), false, true, "Delete", ""},
        {C(egsetfacebut), false, true, "Set to Face", ""},
        {C(eginnerdisplay), false, true, "", ""},
        {C(egouterdisplay), false, true, "", ""},
    };
    // The inner and outer colour families each have four boxes, the fourth being A, which is why
    // AddFamily takes the family's size from its arguments.
    AddFamily(rows, {{C(Reginnertext)}, {C(Geginnertext)}, {C(Beginnertext)}, {C(Aeginnertext)}},
              {"inner R", "inner G", "inner B", "inner A"}, false, true);
    AddFamily(rows, {{C(Regoutertext)}, {C(Gegoutertext)}, {C(Begoutertext)}, {C(Aegoutertext)}},
              {"outer R", "outer G", "outer B", "outer A"}, false, true);
    AddFamily(rows, {{C(Xegtext)}, {C(Yegtext)}, {C(Zegtext)}}, {"X position", "Y position", "Z position"}, false,
              true);
    AddFamily(rows, {{C(Widthegtext)}, {C(Heightegtext)}, {C(Lengthegtext)}}, {"width", "height", "length"}, false,
              true);
    AddFamily(rows, {{C(Xegangletext)}, {C(Yegangletext)}, {C(Zegangletext)}},
              {"rotation X (°)", "rotation Y (°)", "rotation Z (°)"}, false, true);
    // The tips go by direction number, not by the box names: the density3 boxes carry direction1,
    // the density1 boxes direction2, and the density2 boxes direction3.
    AddFamily(rows, {{C(Adensity3egtext)}, {C(Bdensity3egtext)}, {C(Cdensity3egtext)}},
              {"direction1 X", "direction1 Y", "direction1 Z"}, false, true);
    AddFamily(rows, {{C(Adensity1egtext)}, {C(Bdensity1egtext)}, {C(Cdensity1egtext)}},
              {"direction2 X", "direction2 Y", "direction2 Z"}, false, true);
    AddFamily(rows, {{C(Adensity2egtext)}, {C(Bdensity2egtext)}, {C(Cdensity2egtext)}},
              {"direction3 X", "direction3 Y", "direction3 Z"}, false, true);
    ExpectDesign(rows);

    // Direction rows from the top: direction1, direction2, direction3.
    EXPECT_LT(w.Adensity3egtext->y(), w.Adensity1egtext->y());
    EXPECT_LT(w.Adensity1egtext->y(), w.Adensity2egtext->y());
    // One box from each direction row is read-only.
    for (ui::TextBox* box : {w.Adensity1egtext, w.Bdensity2egtext, w.Cdensity3egtext}) EXPECT_TRUE(box->Locked());
    EXPECT_EQ(ui::BackColor(w.Reginnertext), ui::RGB(255, 0, 0));
    EXPECT_EQ(ui::BackColor(w.Gegoutertext), ui::RGB(0, 255, 0));
    EXPECT_EQ(ui::BackColor(w.Beginnertext), ui::RGB(0, 0, 255));
    // The alpha boxes use pink, like the normal boxes of the geometry window.
    EXPECT_EQ(ui::BackColor(w.Aegoutertext), ui::RGB(255, 192, 255));
    EXPECT_EQ(w.eginnerdisplay->BackColor(), ui::RGB(255, 255, 255));
}

TEST(ToolWindowDesign, MeshChoice) {
    State state;
    frmmeshchoice w(state);
    EXPECT_EQ(w.objectName(), "frmmeshchoice");
    EXPECT_EQ(w.Caption(), "Assign to Mesh");
    EXPECT_FALSE(w.Shown());
    // The mesh list is an editable combo, so its text is its design text "Combo1" even though it
    // holds no rows.
    ExpectDesign({
        {C(meshlist), true, true, "Combo1", ""},
        {C(OKButton), true, true, "OK", ""},
        {C(CancelButton), true, true, "Cancel", ""},
    });
    EXPECT_TRUE(w.meshlist->isEditable());
    EXPECT_EQ(w.meshlist->ListCount(), 0);
    // The controls fit in the window.
    for (QWidget* c : {static_cast<QWidget*>(w.meshlist), static_cast<QWidget*>(w.CancelButton)}) {
        // QRect::bottom() and right() give the last pixel inside the control, so a control that
        // reaches the edge exactly still passes.
        EXPECT_LE(c->geometry().bottom(), w.height());
        EXPECT_LE(c->geometry().right(), w.width());
    }
}

#undef C

// The frame behaviour, once per tool window.
struct Frame {
    // The text Activate must write into state.ToolWindow; it also names the test instance.
    std::string toolWindow;
    // The 1-based toolbar button that Activate leaves pressed; every other one of buttons 1 to 6
    // is released.
    int ownButton;
    // The visibility Activate must give the panel buttons 9 to 12: geometry shows 9 and 10,
    // texture shows 11 and 12, and the other windows show none.
    bool shown9, shown10, shown11, shown12;
    // Whether the window's key preview counts held keys in state.KeyRepeatCount; the texture
    // window does not.
    bool countsKeys;
    // Builds the window and returns an enabled control that takes the focus.
    std::function<std::unique_ptr<ToolWindowForm>(State&, QWidget*&)> make;
};

// Builds window W on the state, asks focusOf for the control that takes the focus, and hands the
// window back as its base class. That control belongs to the window and is valid only while the
// window lives.
template <class W, class F>
std::function<std::unique_ptr<ToolWindowForm>(State&, QWidget*&)> Maker(F focusOf) {
    return [focusOf](State& state, QWidget*& focus) {
        auto w = std::make_unique<W>(state);
        focus = focusOf(*w);
        return std::unique_ptr<ToolWindowForm>(std::move(w));
    };
}

// Built once. The position in this list is the test parameter, so Range(0, 6) below must match its
// size.
const std::vector<Frame>& Frames() {
    static const std::vector<Frame> frames = {
        {"geometry", 1, true, true, false, false, true,
         Maker<frmgeometry>([](frmgeometry& w) -> QWidget* { return w.meshlist; })},
        {"texture", 2, false, false, true, true, false,
         Maker<frmtexture>([](frmtexture& w) -> QWidget* { return w.trans.tolerancetext; })},
        {"hitzone", 3, false, false, false, false, true,
         Maker<frmhitzone>([](frmhitzone& w) -> QWidget* { return w.Xtargettext; })},
        {"rotation", 4, false, false, false, false, true,
         Maker<frmtransformation>([](frmtransformation& w) -> QWidget* { return w.Xpivottext; })},
        {"hardpoint", 5, false, false, false, false, true,
         Maker<frmhardpoint>([](frmhardpoint& w) -> QWidget* { return w.hardpointlist; })},
        {"engine glow", 6, false, false, false, false, true,
         Maker<frmengineglow>([](frmengineglow& w) -> QWidget* { return w.engineglowlist; })},
    };
    return frames;
}

// Each instance builds its own window from the Frames entry its parameter selects.
class ToolWindowFrame : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        frame = &Frames()[GetParam()];
        window = frame->make(state, focus);
    }
    // The window must be active before the focus can land; processing events delivers the
    // activation and focus change. The assertion makes sure the keys below reach the chosen
    // control.
    void ShowAndFocus() {
        window->Show();
        QApplication::setActiveWindow(window.get());
        focus->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), focus);
    }
    // Sends the key straight to the focused control; the window sees it only through its key
    // preview.
    void Key(QEvent::Type type, int qtKey, bool autoRepeat) {
        guitest::SendKey(focus, qtKey, Qt::NoModifier, autoRepeat, type);
    }

    // Declared before window, so the window, which keeps the State, is destroyed first.
    State state;
    const Frame* frame = nullptr;
    QWidget* focus = nullptr;
    std::unique_ptr<ToolWindowForm> window;
};

TEST_P(ToolWindowFrame, KeyPreviewCountsHeldKeysAndReleasesResetThem) {
    ShowAndFocus();
    std::vector<int> seenByControl;
    // Records the count as the control's own KeyDown handler sees it; only text boxes and list
    // boxes are hooked.
    if (auto* box = dynamic_cast<ui::TextBox*>(focus))
        box->KeyDown = [&](int, int) { seenByControl.push_back(state.KeyRepeatCount); };
    if (auto* list = dynamic_cast<ui::ListBox*>(focus))
        list->KeyDown = [&](int, int) { seenByControl.push_back(state.KeyRepeatCount); };

    // Trace: the first press counts 1, the auto-repeat releases are ignored, the two repeated
    // presses make 2 and 3, and Shift makes 4.
    Key(QEvent::KeyPress, Qt::Key_PageUp, false);
    Key(QEvent::KeyRelease, Qt::Key_PageUp, true);  // auto-repeat release: no KeyUp
    Key(QEvent::KeyPress, Qt::Key_PageUp, true);
    Key(QEvent::KeyRelease, Qt::Key_PageUp, true);
    Key(QEvent::KeyPress, Qt::Key_PageUp, true);
    Key(QEvent::KeyPress, Qt::Key_Shift, false);  // modifier keys count too
    if (frame->countsKeys) {
        EXPECT_EQ(state.KeyRepeatCount, 4);
        // The window counts before the control's own handler runs.
        EXPECT_EQ(seenByControl, (std::vector<int>{1, 2, 3, 4}));
    } else {
        EXPECT_EQ(state.KeyRepeatCount, 0);
    }
    // Releasing Shift is not an auto-repeat release, so the count drops to 0 even though PageUp
    // was never released.
    Key(QEvent::KeyRelease, Qt::Key_Shift, false);  // any real release resets the count
    EXPECT_EQ(state.KeyRepeatCount, 0);
    Key(QEvent::KeyPress, Qt::Key_PageDown, false);
    EXPECT_EQ(state.KeyRepeatCount, frame->countsKeys ? 1 : 0);
    Key(QEvent::KeyRelease, Qt::Key_PageDown, false);
    EXPECT_EQ(state.KeyRepeatCount, 0);

    // A count left from elsewhere is kept by a window that does not count.
    if (!frame->countsKeys) {
        // A count set by another window survives a press and release here, so the non-counting
        // window neither counts nor resets.
        state.KeyRepeatCount = 7;
        Key(QEvent::KeyPress, Qt::Key_A, false);
        Key(QEvent::KeyRelease, Qt::Key_A, false);
        EXPECT_EQ(state.KeyRepeatCount, 7);
    }
    window->Hide();
}

TEST_P(ToolWindowFrame, ActivatePressesItsButtonAndSetsToolWindow) {
    ui::Toolbar propbar;
    // The buttons are numbered from 1: buttons 7 and 8 are placeholders, and 9 to 12 are the
    // sub-panel buttons.
    const char* keys[12] = {"geometry", "texture", "hitzone",     "rotation",   "hardpoint",       "engine glow",
                            "",         "",        "subgeometry", "subtexture", "subtransparency", "subillumination"};
    for (int i = 0; i < 12; ++i)
        propbar.AddButton(keys[i], "",
                          i == 6 || i == 7 ? ui::Toolbar::ButtonStyle::Placeholder : ui::Toolbar::ButtonStyle::Check);
    // Every window button starts pressed, and buttons 9 and 12 start pressed with the opposite of
    // their expected visibility, so Activate must both release buttons and set visibility.
    for (int i = 1; i <= 6; ++i) propbar.SetValue(i, true);
    propbar.SetValue(9, true);
    propbar.SetValue(12, true);
    propbar.SetButtonVisible(9, !frame->shown9);
    propbar.SetButtonVisible(12, !frame->shown12);

    int rebuilds = 0;
    std::string toolWindowAtRebuild;
    // The two hooks the main window would supply: its toolbar and its rebuild after activation.
    window->propbar = &propbar;
    window->Activated = [&] {
        ++rebuilds;
        toolWindowAtRebuild = state.ToolWindow.Text();
    };
    state.ToolWindow = "";
    window->Activate();  // what the control layer raises when the window becomes active

    for (int i = 1; i <= 6; ++i) EXPECT_EQ(propbar.Value(i), i == frame->ownButton) << "button " << i;
    EXPECT_EQ(state.ToolWindow.Text(), frame->toolWindow);
    EXPECT_EQ(propbar.ButtonVisible(9), frame->shown9);
    EXPECT_EQ(propbar.ButtonVisible(10), frame->shown10);
    EXPECT_EQ(propbar.ButtonVisible(11), frame->shown11);
    EXPECT_EQ(propbar.ButtonVisible(12), frame->shown12);
    // The panel buttons keep their pressed state.
    EXPECT_TRUE(propbar.Value(9));
    EXPECT_TRUE(propbar.Value(12));
    EXPECT_FALSE(propbar.Value(10));
    // The rebuild runs once, after the mode text is set; it sees the window's own mode, not the
    // empty one it started from.
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(toolWindowAtRebuild, frame->toolWindow);

    // Without the main window's hooks Activate still sets the mode.
    window->propbar = nullptr;
    window->Activated = nullptr;
    state.ToolWindow = "";
    window->Activate();
    EXPECT_EQ(state.ToolWindow.Text(), frame->toolWindow);
}

// QWidget::close returns false when the close event is refused; the window is only hidden and
// keeps its text, and the mode text is not touched.
TEST_P(ToolWindowFrame, CloseBoxHidesAndKeepsTheControls) {
    ShowAndFocus();
    state.ToolWindow = "";
    // The first text box found among the window's descendants; whichever it is, its text must
    // survive hiding and showing.
    auto* box = window->findChild<ui::TextBox*>();
    ASSERT_NE(box, nullptr);
    box->SetText("12.5");
    EXPECT_FALSE(window->close());
    QApplication::processEvents();
    EXPECT_FALSE(window->Shown());
    EXPECT_EQ(state.ToolWindow.Text(), "");
    window->Show();
    QApplication::processEvents();
    EXPECT_TRUE(window->Shown());
    EXPECT_EQ(box->Text(), "12.5");
    window->Hide();
}

TEST_P(ToolWindowFrame, ResizeFitsTheFrameOnlyOnceLaidOut) {
    // The frame that holds every control: the window's one frame of its own.
    ui::Frame* content = window->findChild<ui::Frame*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(content, nullptr);
    window->Show();
    QApplication::processEvents();
    const QSize design = content->size();
    // The design size in twips, the same for every tool window.
    EXPECT_EQ(ui::WidthTwips(content), 6735);
    EXPECT_EQ(ui::HeightTwips(content), 9015);

    // At LayoutState 0 and 1 the frame keeps its design size. The height differs by one between
    // passes so each resize really changes the size, since Qt sends no resize event for an
    // unchanged size.
    for (int16_t layout : {0, 1}) {
        state.LayoutState = layout;
        window->resize(300, 420 + layout);
        QApplication::processEvents();
        EXPECT_EQ(content->size(), design) << "LayoutState " << layout;
    }

    // At LayoutState 2 the frame fills the window's inner area from its top-left corner, in twips.
    state.LayoutState = 2;
    window->resize(310, 400);
    QApplication::processEvents();
    EXPECT_EQ(ui::WidthTwips(content), window->ScaleWidth());
    EXPECT_EQ(ui::HeightTwips(content), window->ScaleHeight());
    EXPECT_EQ(content->pos(), QPoint(0, 0));

    // The frame is fitted again even when the size did not change.
    content->resize(10, 10);
    window->Form_Resize();
    EXPECT_EQ(content->size(), window->size());
    window->Hide();
}

// Test names may not contain spaces, so "engine glow" becomes "engine_glow".
INSTANTIATE_TEST_SUITE_P(AllToolWindows, ToolWindowFrame, ::testing::Range<size_t>(0, 6),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = Frames()[info.param].toolWindow;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(MeshChoiceWindow, HidesOnCloseBoxAndWhenAnotherWindowBecomesActive) {
    State state;
    frmmeshchoice w(state);
    w.meshlist->AddItem("hull: HIGH LOD");
    w.Show();
    QApplication::processEvents();
    EXPECT_TRUE(w.Shown());
    // Closing is refused and the window only hides, as with the tool windows.
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.Shown());

    w.Show();
    // The window must provide the hook that the program runs when another of its windows becomes
    // active.
    ASSERT_TRUE(w.Deactivate);
    w.Deactivate();  // another window of the program became active
    EXPECT_FALSE(w.Shown());
    // Hiding does not clear the list; the "hull: HIGH LOD" row added above is still there.
    EXPECT_EQ(w.meshlist->ListCount(), 1);  // the rows stay until the next fill
}

}  // namespace
}  // namespace mirvak
