// The geometry window walked by Tab at each selection level, on each of its
// two panels, which lie at one place, one over the other: the focus goes
// round the shown controls of the panel in front, in their order on the
// panel, and never onto a control of the panel behind it; Shift+Tab goes
// round the other way.
#include <QApplication>

#include <string>
#include <vector>

#include "geometry_window_support.h"

namespace mirvak::geomtest {
namespace {

using Names = std::vector<std::string>;

std::string FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "";
}

struct WalkCase {
    const char* level;  // the display toolbar's level button
    const char* panel;  // the panel toolbar's button that brings the panel to the front
    Names stops;        // from the first, in the order Tab walks them
};

// The panels' controls the user can reach with a mesh, a face and a corner
// current: with the texture panel in front at the mesh level, none.
const WalkCase kWalks[] = {
    {"mesh", "subgeometry",
     {"meshlist", "meshassignbut", "meshdeletebut", "meshvisiblecheck", "Xmeshtext", "Xmeshangletext",
      "Xmeshsizetext", "Ymeshtext", "Ymeshangletext", "Ymeshsizetext", "Zmeshtext", "Zmeshangletext",
      "Zmeshsizetext", "meshloddisttext"}},
    {"mesh", "subtexture", {}},
    {"face", "subgeometry",
     {"facelist", "faceassignbut", "facedeletebut", "normalflipbut", "Xfacetext", "Xfaceangletext",
      "Xfacesizetext", "Ifacenormtext", "Yfacetext", "Yfaceangletext", "Yfacesizetext", "Jfacenormtext",
      "Zfacetext", "Zfaceangletext", "Zfacesizetext", "Kfacenormtext"}},
    {"face", "subtexture",
     {"texturelist", "fgoffop", "texhflipbut", "texvflipbut", "texcrotatebut", "texccrotatebut", "texzoominbut",
      "texzoomoutbut", "X1vectortext", "Y1vectortext", "Z1vectortext", "X2vectortext", "Y2vectortext",
      "Z2vectortext", "topstitchbut", "frontstitchbut", "sidestitchbut"}},
    {"vertex", "subgeometry",
     {"Xvertexlist", "Xvertextext", "Ivertnormlist", "Ivertnormtext", "Yvertexlist", "Yvertextext",
      "Jvertnormlist", "Jvertnormtext", "Zvertexlist", "Zvertextext", "Kvertnormlist", "Kvertnormtext"}},
    {"vertex", "subtexture", {"Ucoordlist", "Vcoordlist", "Ucoordtext", "Vcoordtext"}},
};

// The focus moved by Tab (or Shift+Tab) until it is back where it began,
// at most `most` times: the names of the controls it passed, the one it
// came back to last; "<name> behind" for a control of the panel behind.
Names Walk(const QWidget& behind, bool back, size_t most) {
    const QWidget* start = QApplication::focusWidget();
    Names walked;
    for (size_t i = 0; i < most; ++i) {
        guitest::KeyToFocus(Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        const QWidget* focus = QApplication::focusWidget();
        walked.push_back(FocusName() + (focus && behind.isAncestorOf(focus) ? " behind" : ""));
        if (focus == start) break;
    }
    return walked;
}

class TabWalkTest : public GeometryWindowTest {};

TEST_F(TabWalkTest, TabGoesRoundThePanelInFrontAndNeverOntoThePanelBehind) {
    SelectMeshes({0});
    for (const WalkCase& c : kWalks) {
        SCOPED_TRACE(std::string(c.level) + ", " + c.panel);
        Level(c.level);
        // An item current at the level, so that its controls are enabled.
        if (std::string(c.level) == "face") ClickRow(*g().facelist, 0);
        if (std::string(c.level) == "vertex") ClickRow(*g().Xvertexlist, 0);
        h.window->propbar->Press(c.panel);
        QApplication::processEvents();
        const bool geometryInFront = std::string(c.panel) == "subgeometry";
        const ui::Frame& front = geometryInFront ? *g().geometrysubframe : *g().texturesubframe;
        const ui::Frame& behind = geometryInFront ? *g().texturesubframe : *g().geometrysubframe;
        ASSERT_TRUE(front.isVisible());
        ASSERT_TRUE(behind.isVisible());  // covered, yet shown as it was

        if (c.stops.empty()) {
            // Nothing to reach: Tab takes the focus the switch left behind
            // to no control.
            Focus(g().meshlist);
            for (const std::string& name : Walk(behind, false, 3)) EXPECT_EQ(name, "");
            continue;
        }
        Focus(g().findChild<QWidget*>(QString::fromStdString(c.stops.front())));
        Names round(c.stops.begin() + 1, c.stops.end());
        round.push_back(c.stops.front());
        EXPECT_EQ(Walk(behind, false, c.stops.size() + 3), round);
        Names backwards(c.stops.rbegin(), c.stops.rend());
        EXPECT_EQ(Walk(behind, true, c.stops.size() + 3), backwards);
        for (const std::string& name : c.stops) {
            const QWidget* stop = g().findChild<QWidget*>(QString::fromStdString(name));
            EXPECT_TRUE(front.isAncestorOf(stop) && stop->isVisible() && stop->isEnabled()) << name;
        }
    }
}

}  // namespace
}  // namespace mirvak::geomtest
