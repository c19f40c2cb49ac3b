// Every value box of the tool windows, pressed Enter on in the running
// editor, ends with the steps of what it changes: a box that moves corners
// has the faces' and LODs' boxes and centres computed anew (the user's zoom
// kept); a box that sets a value leaves them as they were; both have the
// rounding pass; each shows again what it changed. The table says what each
// box changes, so that a box given the kind of change of another (one that
// refreshes the same panels) fails here.
#include <gtest/gtest.h>
#include <QApplication>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "post_edit_faults.h"
#include "texture/gui/frmtexture.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using BoxCalls = std::vector<std::string>;

// What a box changes in the model.
enum class BoxChanges {
    Corners,             // the corners of the selection move, turn or grow
    TextureCoordinates,  // U or V of the selected corners (ends as the corner boxes do)
    Values,              // a value of the current item or of the selected ones
};

struct BoxGroup {
    std::vector<std::string> names;
    BoxChanges changes;
    BoxCalls steps;  // the refreshers and the scene rebuild that follow Enter
};

// Mesh 0 selected, with two faces (the first selected), a hardpoint and an
// engine glow, every list's first row current and selected and every panel
// shown; mesh 1 apart, unselected, with a pivot of five decimals that no box
// edits (the rounding pass shows in it). The model's centre is stale: the
// bounds pass shows in it.
class ValueBoxChangesTest : public ::testing::Test {
protected:
    void Load() {
        Mesh mesh = MeshOf({Square(0, 0, 0, 2, 2001), Square(4, 0, 0, 2, 2002)}, 1001);
        mesh.LODs[0].Selected = -1;
        mesh.LODs[0].Faces[0].Selected = kTrue;
        mesh.Hardpoints = {{1, {1, 1, 0}}};
        EngineGlow glow;
        glow.Position = {5, 1, 0};
        glow.Width = glow.Height = glow.Length = 2;
        mesh.EngineGlows = {glow};
        Mesh apart = MeshOf({Square(10, 0, 0, 2, 2003)}, 1002);
        apart.Pivot = {0.00001f, 0, 0};
        h.Load({mesh, apart});
        frmgeometry& g = h.Geometry();
        g.meshlist->SetListIndex(0);
        ShowCurrentItem(*h.window, ItemList::Mesh);
        g.facelist->SetListIndex(0);
        g.facelist->SetSelected(0, true);
        ShowCurrentItem(*h.window, ItemList::Face);
        for (ui::ListBox* list : g.VertexLists()) {
            list->SetListIndex(0);
            list->SetSelected(0, true);
        }
        ShowCurrentItem(*h.window, ItemList::Corner);
        for (ItemList list : {ItemList::Hardpoint, ItemList::EngineGlow}) {
            ui::ListBox& rows = list == ItemList::Hardpoint ? *h.window->hardpointWindow->hardpointlist
                                                            : *h.window->engineglowWindow->engineglowlist;
            rows.SetSelected(0, true);
            rows.SetListIndex(0);
            ShowCurrentItem(*h.window, list);
        }
        h.state.ModelCenter = kStaleCentre;
        h.state.ModelChanged = kNoUnsavedChanges;
        h.state.ViewHalfExtent = 99;  // the user's zoom
        h.refreshers->calls.clear();
    }

    static constexpr Vector3 kStaleCentre{-50, -50, -50};
    ViewHarness h;
};

TEST_F(ValueBoxChangesTest, EachBoxEndsWithTheStepsOfWhatItChanges) {
    h.refreshers->fill = true;
    h.RecordScenesAndDraws();
    using enum BoxChanges;
    const BoxCalls mesh = {"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall"};
    const BoxCalls face = {"FaceScreens(0,0,0)", "CreateCall"};
    const BoxCalls corner = {"FaceScreens(0,0,0)", "VertexScreens(0,0,0,0)", "CreateCall"};
    const std::vector<BoxGroup> groups = {
        {{"Xmeshtext", "Ymeshtext", "Zmeshtext", "Xmeshangletext", "Ymeshangletext", "Zmeshangletext", "Xmeshsizetext",
          "Ymeshsizetext", "Zmeshsizetext"},
         Corners,
         mesh},
        {{"Xfacetext", "Yfacetext", "Zfacetext", "Xfaceangletext", "Yfaceangletext", "Zfaceangletext", "Xfacesizetext",
          "Yfacesizetext", "Zfacesizetext"},
         Corners,
         face},  // the face panel's refresher shows the face's mesh too
        {{"Xvertextext", "Yvertextext", "Zvertextext"}, Corners, corner},
        {{"Ucoordtext", "Vcoordtext"}, TextureCoordinates, corner},
        {{"meshloddisttext"}, Values, mesh},
        {{"X1vectortext", "Y1vectortext", "Z1vectortext", "X2vectortext", "Y2vectortext", "Z2vectortext"}, Values, face},
        {{"Xcentertext", "Ycentertext", "Zcentertext", "Xspantext", "Yspantext", "Zspantext", "Xmintext", "Ymintext",
          "Zmintext", "Xmaxtext", "Ymaxtext", "Zmaxtext", "Xtargettext", "Ytargettext", "Ztargettext", "targetidtext"},
         Values,
         {"CreateCall"}},
        {{"Xpivottext", "Ypivottext", "Zpivottext", "Xaxistext", "Yaxistext", "Zaxistext", "Xaimtext", "Yaimtext",
          "Zaimtext", "Xdegreetext", "Ydegreetext", "Zdegreetext"},
         Values,
         {"CreateCall"}},
        {{"Xhptext", "Yhptext", "Zhptext"}, Values, {"HardpointScreens(0,0)", "CreateCall"}},
        {{"Xegtext", "Yegtext", "Zegtext", "Widthegtext", "Heightegtext", "Lengthegtext", "Xegangletext",
          "Yegangletext", "Zegangletext", "Reginnertext", "Regoutertext", "Geginnertext", "Gegoutertext",
          "Beginnertext", "Begoutertext", "Aeginnertext", "Aegoutertext"},
         Values,
         {"EngineGlowScreens(0,0)", "CreateCall"}},
    };
    std::map<std::string, const BoxGroup*> groupOf;
    for (const BoxGroup& group : groups)
        for (const std::string& name : group.names) groupOf[name] = &group;

    std::set<std::string> met;
    for (ToolWindowForm* window : h.window->ToolWindows()) {
        // The texture pages' boxes end as what they applied (their own table
        // in tint_pages_test.cpp).
        if (window == h.window->textureWindow) continue;
        for (const ValueBoxRow& row : window->ValueBoxes()) {
            if (!row.Apply) continue;  // a box that only shows
            SCOPED_TRACE(row.Name);
            const auto found = groupOf.find(row.Name);
            if (found == groupOf.end()) {
                ADD_FAILURE() << "the table does not say what the box changes";
                continue;
            }
            met.insert(row.Name);
            const BoxGroup& group = *found->second;
            Load();
            h.dialogs.ClearHistory();
            guitest::PostEditFaultLog faults;
            guitest::PressKey(row.Box, Qt::Key_Return);
            guitest::ReleaseKey(row.Box, Qt::Key_Return);

            EXPECT_TRUE(h.dialogs.History().empty());
            EXPECT_TRUE(faults.Take().empty());
            EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
            EXPECT_EQ(h.refreshers->CallsWithoutDraws(), group.steps);
            EXPECT_EQ(h.state.Meshes[1].Pivot.X, 0.0f);  // rounded
            EXPECT_EQ(h.state.ModelCenter == kStaleCentre, group.changes == Values);
            EXPECT_EQ(h.state.ViewHalfExtent, 99.0);
        }
    }
    for (const BoxGroup& group : groups)
        for (const std::string& name : group.names) EXPECT_TRUE(met.count(name)) << name << " is no box with an apply";
}

}  // namespace
}  // namespace mirvak
