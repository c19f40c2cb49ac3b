// The panel and display toolbars driven from code: sequences of presses and
// the modes, button states, windows, panels and control sets they leave.
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <QToolButton>

#include <set>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/tool_window.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"

namespace mirvak {
namespace {

// One press: 'p' on propbar or 'd' on dispbar, and the button's key.
struct Press {
    // Run takes any value other than 'p' as the dispbar, so a mistyped bar letter presses a
    // dispbar button.
    char bar;
    // Run looks the key up with IndexOf and asserts an index above zero, so button indexes here
    // are 1-based and an unknown key fails the press.
    const char* key;
};

// The state a case expects after its presses. Strings are compared with the Text() of the matching
// State fields, and sets are compared exactly, so an empty set means none of the checked buttons
// qualify.
struct Expected {
    const char* toolWindow;
    const char* geometryPanel;
    const char* texturePanel;
    const char* selectionLevel;
    const char* currentLOD;
    const char* renderMode;
    const char* normalsMode;
    // Read through Value over 1-6 and 9-12 only, so buttons 7 and 8 are never checked here.
    std::set<int> propbarPressed;  // among 1-6 and 9-12
    std::set<int> propbarShown;    // among 9-12
    // The test expects propbar buttons 1, 2, 5, 6, 9, 11 and 12 to be enabled in every case, so
    // only these three can differ.
    std::set<int> propbarEnabled;  // among 3, 4, 10
    // Checked over all 16 dispbar buttons, the ungrouped ones included.
    std::set<int> dispbarPressed;
    std::set<std::string> shownWindows;  // tool windows shown, by ToolWindow value
    char controlSet;                     // 'M', 'F' or 'V': the one set of frmgeometry shown; '-' not checked
    char geometryFront;                  // 'G' geometrysubframe or 'T' texturesubframe in front; '-' not checked
    // Unlike the two fields above, this one has no '-' case: it is always checked, and any value
    // other than 'T' expects illumsubframe in front.
    char textureFront;                   // 'T' transsubframe or 'I' illumsubframe in front
};

// Each case runs on a fresh fixture, so its presses start from the window SetUp builds.
struct Case {
    const char* name;
    std::vector<Press> presses;
    Expected expected;
};

// The modes of a new window. The dispbar buttons 2, 6, 11 and 16 are high level, mesh, wireframe
// and norm, as the design-state test lists them. At the mesh level hitzone and rotation (3, 4) are
// enabled and subtexture (10) is not.
const Expected kStart = {"geometry", "face", "transparency", "mesh", "high", "wire", "show", {1, 9, 11},
                         {9, 10},    {3, 4}, {2, 6, 11, 16}, {},     '-',    '-',    'T'};

// e arrives by value, so the lambda edits a copy and kStart stays as it is.
Expected With(Expected e, const std::function<void(Expected&)>& change) {
    change(e);
    return e;
}

// Built once on first call. The instantiation below takes its size for the parameter range, and
// each test indexes it with its parameter.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"start", {}, kStart},
        {"geometry while pressed stays pressed and shows the window",
         {{'p', "geometry"}},
         With(kStart, [](Expected& e) { e.shownWindows = {"geometry"}; })},
        {"texture shows the page buttons",
         {{'p', "texture"}},
         With(kStart,
              [](Expected& e) {
                  // Taking the texture tool moves the pressed tool button from 1 to 2 and swaps
                  // the page buttons shown from 9-10 to 11-12.
                  e.toolWindow = "texture";
                  e.propbarPressed = {2, 9, 11};
                  e.propbarShown = {11, 12};
                  e.shownWindows = {"texture"};
              })},
        {"hardpoint hides all panel buttons",
         {{'p', "texture"}, {'p', "hardpoint"}},
         With(kStart,
              [](Expected& e) {
                  // The texture window stays shown after hardpoint takes over, so both windows are
                  // expected. No page button is shown.
                  e.toolWindow = "hardpoint";
                  e.propbarPressed = {5, 9, 11};
                  e.propbarShown = {};
                  e.shownWindows = {"texture", "hardpoint"};
              })},
        {"illumination page without showing the window",
         {{'p', "subillumination"}},
         With(kStart,
              [](Expected& e) {
                  // Switching the texture page changes the panel and the subframe in front without
                  // showing any tool window.
                  e.texturePanel = "illumination";
                  e.propbarPressed = {1, 9, 12};
                  e.textureFront = 'I';
              })},
        {"transparency page again", {{'p', "subillumination"}, {'p', "subtransparency"}}, kStart},
        {"face level",
         {{'d', "face"}},
         With(kStart,
              [](Expected& e) {
                  // At the face level hitzone and rotation (3, 4) are disabled and subtexture (10)
                  // is enabled. Dispbar 7 replaces 6 in the geometry group.
                  e.selectionLevel = "face";
                  e.propbarEnabled = {10};
                  e.dispbarPressed = {2, 7, 11, 16};
                  e.controlSet = 'F';
              })},
        {"vertex level",
         {{'d', "face"}, {'d', "vertex"}},
         With(kStart,
              [](Expected& e) {
                  e.selectionLevel = "vertex";
                  e.propbarEnabled = {10};
                  e.dispbarPressed = {2, 8, 11, 16};
                  e.controlSet = 'V';
              })},
        {"texture panel at the face level",
         {{'d', "face"}, {'p', "subtexture"}},
         With(kStart,
              [](Expected& e) {
                  // subtexture (10) replaces subgeometry (9) among the pressed buttons, and
                  // texturesubframe comes in front of geometrysubframe.
                  e.selectionLevel = "face";
                  e.geometryPanel = "texture";
                  e.propbarPressed = {1, 10, 11};
                  e.propbarEnabled = {10};
                  e.dispbarPressed = {2, 7, 11, 16};
                  e.controlSet = 'F';
                  e.geometryFront = 'T';
              })},
        {"mesh brings the geometry panel back",
         {{'d', "face"}, {'p', "subtexture"}, {'d', "mesh"}},
         With(kStart,
              [](Expected& e) {
                  // The mesh level puts the geometry panel back, so kStart's pressed set {1, 9,
                  // 11} holds again, and geometrysubframe returns to the front.
                  e.geometryPanel = "geometry";
                  e.controlSet = 'M';
                  e.geometryFront = 'G';
              })},
        {"face while the transformation window is in front",
         {{'p', "rotation"}, {'d', "face"}},
         With(kStart,
              [](Expected& e) {
                  // The face press takes the tool back to geometry, so only the geometry window
                  // stays shown and its page buttons 9-10 reappear.
                  e.selectionLevel = "face";
                  e.propbarPressed = {1, 9, 11};
                  e.propbarShown = {9, 10};
                  e.propbarEnabled = {10};
                  e.dispbarPressed = {2, 7, 11, 16};
                  e.shownWindows = {"geometry"};
                  e.controlSet = 'F';
              })},
        {"vertex while the hardpoint window is in front hides hitzone behind it",
         {{'p', "hitzone"}, {'p', "hardpoint"}, {'d', "vertex"}},
         With(kStart,
              [](Expected& e) {
                  // The tool stays hardpoint, and only the hardpoint window is left shown. The
                  // hitzone window pressed earlier is hidden by the vertex press.
                  e.toolWindow = "hardpoint";
                  e.selectionLevel = "vertex";
                  e.propbarPressed = {5, 9, 11};
                  e.propbarShown = {};
                  e.propbarEnabled = {10};
                  e.dispbarPressed = {2, 8, 11, 16};
                  e.shownWindows = {"hardpoint"};
                  e.controlSet = 'V';
              })},
        {"low level",
         {{'d', "low level"}},
         With(kStart,
              [](Expected& e) {
                  // Dispbar 3 replaces 2 in the LOD group. The other groups keep their start
                  // buttons.
                  e.currentLOD = "low";
                  e.dispbarPressed = {3, 6, 11, 16};
              })},
        {"high level again", {{'d', "low level"}, {'d', "high level"}}, kStart},
        {"texture render and hidden normals",
         {{'d', "texture"}, {'d', "no norm"}},
         With(kStart,
              [](Expected& e) {
                  // Both the render group and the normals group move to their other button, 12 and
                  // 15.
                  e.renderMode = "texture";
                  e.normalsMode = "hide";
                  e.dispbarPressed = {2, 6, 12, 15};
              })},
        {"pressed render button stays pressed", {{'d', "wireframe"}, {'d', "norm"}}, kStart},
        {"open and new press geometry, subgeometry, mesh",
         {{'d', "low level"},
          {'p', "hardpoint"},
          {'d', "face"},
          {'p', "geometry"},
          {'p', "subtexture"},
          {'p', "geometry"},
          {'p', "subgeometry"},
          {'d', "mesh"}},
         With(kStart,
              [](Expected& e) {
                  // After eight presses the end state differs from the start only in the low LOD
                  // and the two windows left shown. The last geometry and subgeometry presses,
                  // followed by mesh, undo the face, texture and hardpoint changes.
                  e.geometryPanel = "geometry";
                  e.currentLOD = "low";
                  e.dispbarPressed = {3, 6, 11, 16};
                  e.shownWindows = {"geometry", "hardpoint"};
                  e.controlSet = 'M';
                  e.geometryFront = 'G';
              })},
    };
    return cases;
}

// Whether a lies in front of b (later among their parent's children).
bool InFront(QWidget* a, QWidget* b) {
    // Relies on a and b sharing a parent. Qt reorders a parent's children list when a widget is
    // raised or lowered, so a later index means a is stacked above b.
    const QObjectList& order = a->parentWidget()->children();
    return order.indexOf(a) > order.indexOf(b);
}

// The parameter is an index into Cases().
class ToolbarSequence : public ::testing::TestWithParam<size_t> {
protected:
    // Records the LOD of every refresh of the mesh panel, which the LOD
    // buttons' refresh starts with; the other refreshers run as they are.
    class MeshPanelLODs : public Refreshers {
    public:
        MeshPanelLODs(frmmirvak& main, std::vector<int>& lods) : Refreshers(main), lods_(lods) {}
        // Replaces the mesh screen refresh with a record of its LOD argument. The first argument
        // is ignored.
        void MeshScreens(int32_t, int32_t lod) override { lods_.push_back(lod); }

    private:
        std::vector<int>& lods_;
    };

    void SetUp() override {
        // The temporary folder must exist before the window is given its path.
        ASSERT_TRUE(folder.isValid());
        // The scripted dialogs are installed before the window is built, so any dialog raised
        // during construction or a press goes to them.
        ui::SetDialogs(&dialogs);
        window = std::make_unique<frmmirvak>(state, folder.path().toStdString());
        // Counts each scene build, so tests can check how many builds a press causes.
        window->CreateCallHook = [this](const std::optional<SceneRoom>&) { ++sceneBuilds; };
        // The refreshers are swapped in after construction, so refreshes during construction are
        // not recorded and lodRefreshes starts empty.
        window->refreshers = std::make_unique<MeshPanelLODs>(*window, lodRefreshes);
    }
    // Detaches the dialogs before the fixture members, dialogs included, are destroyed.
    void TearDown() override { ui::SetDialogs(nullptr); }

    void Run(const Press& press) {
        ui::Toolbar* bar = press.bar == 'p' ? window->propbar : window->dispbar;
        // A failed ASSERT returns only from Run, so the test's loop goes on with the next press.
        ASSERT_GT(bar->IndexOf(press.key), 0) << press.key;
        const int before = sceneBuilds;
        bar->Press(press.key);
        // Requires at least one build per press. The button tests below pin the count to exactly
        // one.
        EXPECT_GT(sceneBuilds, before) << press.key;  // every button rebuilds the scene
    }

    QTemporaryDir folder;
    ui::ScriptedDialogs dialogs;
    State state;
    // It is declared after state, dialogs and folder, so it is destroyed before the state it was
    // built with.
    std::unique_ptr<frmmirvak> window;
    int sceneBuilds = 0;
    std::vector<int> lodRefreshes;
};

// A button's enabled state, shown or hidden.
bool EnabledState(ui::Toolbar& bar, int index) { return bar.ButtonEnabled(index); }

// Checks only the listed indexes and returns those whose Value is set.
std::set<int> Pressed(const ui::Toolbar& bar, std::initializer_list<int> among) {
    std::set<int> result;
    for (int i : among)
        if (bar.Value(i)) result.insert(i);
    return result;
}

TEST_P(ToolbarSequence, SequenceLeavesModesButtonsWindowsAndPanels) {
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.name);
    // Presses run in order, each checked for a scene build by Run.
    for (const Press& press : c.presses) Run(press);
    const Expected& e = c.expected;
    frmmirvak& w = *window;

    EXPECT_EQ(state.ToolWindow.Text(), e.toolWindow);
    EXPECT_EQ(state.GeometryPanel.Text(), e.geometryPanel);
    EXPECT_EQ(state.TexturePanel.Text(), e.texturePanel);
    EXPECT_EQ(state.SelectionLevel.Text(), e.selectionLevel);
    EXPECT_EQ(state.CurrentLOD.Text(), e.currentLOD);
    EXPECT_EQ(state.RenderMode.Text(), e.renderMode);
    EXPECT_EQ(state.NormalsMode.Text(), e.normalsMode);

    EXPECT_EQ(Pressed(*w.propbar, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12}), e.propbarPressed);
    std::set<int> shown, enabled;
    for (int i : {9, 10, 11, 12})
        if (w.propbar->ButtonVisible(i)) shown.insert(i);
    for (int i : {3, 4, 10})
        if (EnabledState(*w.propbar, i)) enabled.insert(i);
    EXPECT_EQ(shown, e.propbarShown);
    EXPECT_EQ(enabled, e.propbarEnabled);
    // These propbar buttons must stay enabled whatever the sequence.
    for (int i : {1, 2, 5, 6, 9, 11, 12}) EXPECT_TRUE(EnabledState(*w.propbar, i)) << i;
    // The tool buttons 1-6 and the ungrouped 7-8 are never hidden; only page buttons 9-12 can be.
    for (int i = 1; i <= 8; ++i) EXPECT_TRUE(w.propbar->ButtonVisible(i)) << i;
    EXPECT_EQ(Pressed(*w.dispbar, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}), e.dispbarPressed);

    // The order matches ToolWindows() and propbar buttons 1-6, which is how a shown window is
    // named by its button key.
    static const char* const toolKeys[6] = {"geometry", "texture", "hitzone", "rotation", "hardpoint", "engine glow"};
    std::set<std::string> windows;
    for (int i = 0; i < 6; ++i)
        if (w.ToolWindows()[i]->Shown()) windows.insert(toolKeys[i]);
    EXPECT_EQ(windows, e.shownWindows);

    // Each level control must be visible exactly when its level is the expected set. Any level
    // that is neither mesh nor face counts as 'V'.
    if (e.controlSet != '-') {
        for (const auto& [control, level] : w.geometryWindow->LevelControls()) {
            const char name = level == ShownAt::MeshLevel ? 'M' : level == ShownAt::FaceLevel ? 'F' : 'V';
            EXPECT_EQ(!control->isHidden(), name == e.controlSet) << name << " " << control->objectName().toStdString();
        }
    }
    frmgeometry& g = *w.geometryWindow;
    if (e.geometryFront != '-') {
        EXPECT_EQ(InFront(g.geometrysubframe, g.texturesubframe), e.geometryFront == 'G');
    }
    // Checked in every case, so a case that does not set textureFront expects transsubframe in
    // front, as kStart does.
    EXPECT_EQ(InFront(w.textureWindow->transsubframe, w.textureWindow->illumsubframe), e.textureFront == 'T');
}

// The range is half-open, so it runs one test per case, from 0 to size - 1.
INSTANTIATE_TEST_SUITE_P(Sequences, ToolbarSequence, ::testing::Range<size_t>(0, Cases().size()));

using ToolbarButtonsTest = ToolbarSequence;

// The buttons without a group (placeholders, separators) only rebuild the scene.
TEST_F(ToolbarButtonsTest, UngroupedButtonsOnlyRebuildTheScene) {
    // A copy is taken so the modes can be compared after the presses.
    const State before = state;
    // These dispbar indexes appear in no group of the design-state table, and each press must
    // cause exactly one build.
    for (int i : {1, 4, 5, 9, 10, 13, 14}) {
        const int builds = sceneBuilds;
        window->dispbar->Press(i);
        EXPECT_EQ(sceneBuilds, builds + 1) << i;
    }
    for (int i : {7, 8}) {
        const int builds = sceneBuilds;
        window->propbar->Press(i);
        EXPECT_EQ(sceneBuilds, builds + 1) << i;
    }
    EXPECT_EQ(state.ToolWindow, before.ToolWindow);
    EXPECT_EQ(state.SelectionLevel, before.SelectionLevel);
    EXPECT_EQ(state.CurrentLOD, before.CurrentLOD);
    // Pressed is checked only among the grouped dispbar buttons, which keep their start set.
    EXPECT_EQ(Pressed(*window->dispbar, {1, 2, 3, 6, 7, 8, 11, 12, 15, 16}), (std::set<int>{2, 6, 11, 16}));
    // No press here reaches the mesh refresh, so no LOD is recorded.
    EXPECT_TRUE(lodRefreshes.empty());
}

// A tool window's button brings the window in front with the modes its
// activation sets and ends the click once: the activation the click raises
// ends nothing of its own. A window the user brings in front otherwise ends
// its activation as a mode change.
TEST_F(ToolbarButtonsTest, AToolWindowButtonEndsOnce) {
    // geometry comes twice, so pressing the current tool again must also build exactly once and
    // keep the window active.
    for (const char* key : {"texture", "hitzone", "rotation", "hardpoint", "engine glow", "geometry", "geometry"}) {
        const int builds = sceneBuilds;
        window->propbar->Press(key);
        EXPECT_EQ(sceneBuilds, builds + 1) << key;
        EXPECT_EQ(state.ToolWindow.Text(), key);
        // ToolWindows() is 0-based and the buttons are 1-based, so for example hitzone at index 3
        // maps to window 2.
        EXPECT_TRUE(window->ToolWindows()[static_cast<size_t>(window->propbar->IndexOf(key) - 1)]->IsActive()) << key;
    }
    const int builds = sceneBuilds;
    // Showing the texture window directly, not through the toolbar, must still build once and set
    // the texture tool. Only propbar 2 stays pressed.
    window->textureWindow->Show();
    EXPECT_EQ(sceneBuilds, builds + 1);
    EXPECT_EQ(state.ToolWindow, kTextureTool);
    EXPECT_EQ(Pressed(*window->propbar, {1, 2, 3, 4, 5, 6}), (std::set<int>{2}));
}

// The face and vertex buttons while the hitzone or transformation window is
// in front bring the geometry window back in front and end the click once:
// its activation ends nothing of its own.
TEST_F(ToolbarButtonsTest, ALevelButtonOverAMeshWindowEndsOnce) {
    for (const char* tool : {"hitzone", "rotation"}) {
        for (const char* level : {"face", "vertex"}) {
            // Mesh comes first so each pass starts at the mesh level, where hitzone and rotation
            // are enabled.
            window->dispbar->Press("mesh");
            window->propbar->Press(tool);
            ASSERT_EQ(state.ToolWindow.Text(), tool);
            const int builds = sceneBuilds;
            window->dispbar->Press(level);
            EXPECT_EQ(sceneBuilds, builds + 1) << tool << " " << level;
            EXPECT_EQ(state.ToolWindow, kGeometryTool);
            EXPECT_EQ(state.SelectionLevel.Text(), level);
            EXPECT_TRUE(window->geometryWindow->IsActive()) << tool << " " << level;
            // The geometry tool button and its subgeometry page end up pressed.
            EXPECT_EQ(Pressed(*window->propbar, {1, 2, 3, 4, 5, 6, 9, 10}), (std::set<int>{1, 9}))
                << tool << " " << level;
        }
    }
}

// Both LOD buttons refresh the lists for their LOD; the one already chosen
// only where a list's current row is not the one the refresh makes current
// (else it changes nothing); no other button does.
TEST_F(ToolbarButtonsTest, LODButtonsRefreshTheListsForTheirLOD) {
    // Low level records 1 and high level records 0. Tracing the presses: the first high (already
    // chosen, lists as the refresh leaves them) records nothing; low records 1; the second low and
    // the mode presses record nothing; the last high records 0, giving {1, 0}.
    for (const char* key : {"high level", "low level", "low level", "mesh", "face", "texture", "high level"})
        window->dispbar->Press(key);
    EXPECT_EQ(lodRefreshes, (std::vector<int>{1, 0}));
    // A row current that no mesh selects: the refresh makes none current.
    ui::ListBox& meshlist = *window->geometryWindow->meshlist;
    meshlist.AddItem("MESH 1");
    // The refresh makes no row current, so a current row 0 gives the already chosen high level
    // something to change.
    meshlist.SetListIndex(0);
    window->dispbar->Press("high level");
    // Pressing the chosen LOD now records 0 and clears the row to -1.
    EXPECT_EQ(lodRefreshes, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(meshlist.ListIndex(), -1);
}

TEST_F(ToolbarButtonsTest, DesignStateMatchesTheStartModes) {
    struct Button {
        ui::Toolbar* bar;
        int index;
        const char* key;
        const char* tip;
        const char* tag;
    };
    frmmirvak& w = *window;
    const Button buttons[] = {
        {w.dispbar, 2, "high level", "High Level", "lodgroup"},
        {w.dispbar, 3, "low level", "Low Level", "lodgroup"},
        {w.dispbar, 6, "mesh", "Mesh", "geogroup"},
        {w.dispbar, 7, "face", "Face", "geogroup"},
        {w.dispbar, 8, "vertex", "Vertex", "geogroup"},
        {w.dispbar, 11, "wireframe", "Wireframe", "rendergroup"},
        {w.dispbar, 12, "texture", "Texture", "rendergroup"},
        {w.dispbar, 15, "no norm", "Hide Normals", "normalgroup"},
        {w.dispbar, 16, "norm", "Show Normals", "normalgroup"},
        {w.propbar, 1, "geometry", "Geometry", ""},
        {w.propbar, 2, "texture", "Texture", ""},
        {w.propbar, 3, "hitzone", "Hitzone", ""},
        {w.propbar, 4, "rotation", "Transformation", ""},
        {w.propbar, 5, "hardpoint", "Hardpoint", ""},
        {w.propbar, 6, "engine glow", "Engine Glow", ""},
        {w.propbar, 9, "subgeometry", "Geometry", ""},
        {w.propbar, 10, "subtexture", "Texture", ""},
        {w.propbar, 11, "subtransparency", "Transparency", ""},
        {w.propbar, 12, "subillumination", "Illumination", ""},
    };
    // Both counts are pinned, so the tables of indexes in the tests above cover every button.
    EXPECT_EQ(w.dispbar->ButtonCount(), 16);
    EXPECT_EQ(w.propbar->ButtonCount(), 12);
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.key);
        EXPECT_EQ(b.bar->Key(b.index), b.key);
        // The dispbar buttons carry their group names. The propbar entries expect an empty tag.
        EXPECT_EQ(b.bar->Tag(b.index), b.tag);
        // Every listed button is a check button, which is what lets Value report it as pressed.
        EXPECT_EQ(b.bar->Style(b.index), ui::Toolbar::ButtonStyle::Check);
        EXPECT_EQ(b.bar->ButtonWidget(b.index)->toolTip().toStdString(), b.tip);
    }
}

}  // namespace
}  // namespace mirvak
