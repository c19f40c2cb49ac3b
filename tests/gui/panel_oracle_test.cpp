// The panels and lists of the six tool windows show the model after every
// step of a seeded walk over the editor: every menu command, toolbar button,
// list pick and kind of box, with real clicks and keys on a small project of
// three meshes (two of them with a low LOD), textures with colour entries,
// hardpoints and engine glows. After each step every shown panel reads the
// same as once the refreshers have run anew for the current items
// (tests/gui/panel_oracle.h), no list has selected rows without a current
// row shown in its panel, and the model is what the passes of the steps
// make of it (the rounding and a bounds pass run again change nothing),
// which the panels cannot show. MIRVAK_ORACLE_SEED=n in the environment
// walks with seed n instead of the fixed one. Beside the walk, every command
// row and value box row run once, each followed by the model passes' check.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "bound_controls.h"
#include "geometry/gui/frmmeshchoice.h"
#include "geometry/mesh_moves.h"
#include "geometry/texture_mapping.h"
#include "geometry/transform.h"
#include "gui_test_util.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/bitmap_file.h"
#include "model/value_text.h"
#include "panel_oracle.h"
#include "post_edit_faults.h"
#include "project/project_file.h"
#include "recipe_rows.h"
#include "tools/gui/model_tools.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak::oracletest {

namespace fs = std::filesystem;
using namespace viewtest;
using paneloracle::Differences;
using paneloracle::ReadPanels;
using paneloracle::RefreshAfresh;
using paneloracle::SelectionWithoutShownItem;
using paneloracle::StripedBitmap;

Face OracleFace(std::vector<Vector3> corners, const std::string& texture, bool flightGroups) {
    Face face = MakeFace(std::move(corners), 0);
    face.TextureNames = {texture, kBlankTexture, kBlankTexture, kBlankTexture};
    if (flightGroups) face.TextureNames = {texture, "wing.bmp", "hull.bmp", "wing.bmp"};
    face.SoftwareVector1 = {1, 0, 0};
    face.SoftwareVector2 = {0, 1, 0};
    return face;
}

EngineGlow OracleGlow(float x, uint8_t red) {
    EngineGlow glow;
    glow.InnerColor = {red, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 128};
    glow.Position = {x, 0, -2};
    glow.Width = glow.Height = 2;
    glow.Length = 3;
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    glow.Direction1 = {1, 0, 0};
    return glow;
}

// Three meshes: "HULL" with quads and a triangle at the high LOD and one
// quad at the low one, two hardpoints and two glows; "WING" at the high LOD
// only, one hardpoint and a glow; "FIN" with a quad and a triangle high, a
// triangle low, a glow. Two textures with colour entries of both pages.
State OracleModel() {
    State model;
    auto square = [](float x, float y, float z, float s) {
        return std::vector<Vector3>{{x, y, z}, {x + s, y, z}, {x + s, y + s, z}, {x, y + s, z}};
    };
    auto triangle = [](float x, float y, float z, float s) {
        return std::vector<Vector3>{{x, y, z}, {x + s, y, z}, {x, y + s, z}};
    };
    Mesh hull =
        MeshOf({OracleFace(square(0, 0, 0, 2), "hull.bmp", true), OracleFace(square(2, 0, 0, 2), "hull.bmp", false),
                OracleFace(triangle(0, 2, 0, 2), "wing.bmp", false)},
               0);
    hull.LODs.push_back(MeshOf({OracleFace(square(0, 0, 0, 4), "hull.bmp", false)}, 0).LODs[0]);
    hull.Hardpoints = {{1, {1, 1, 0}}, {3, {3, 1, 0}}};
    hull.EngineGlows = {OracleGlow(1, 10), OracleGlow(3, 20)};
    Mesh wing = MeshOf(
        {OracleFace(square(6, 0, 0, 2), "wing.bmp", false), OracleFace(square(6, 2, 0, 2), "wing.bmp", true)}, 0);
    wing.Hardpoints = {{5, {7, 1, 0}}};
    wing.EngineGlows = {OracleGlow(7, 30)};
    Mesh fin = MeshOf(
        {OracleFace(square(0, 6, 1, 2), "wing.bmp", false), OracleFace(triangle(2, 6, 1, 2), "hull.bmp", false)}, 0);
    fin.LODs.push_back(MeshOf({OracleFace(triangle(0, 6, 1, 3), "wing.bmp", false)}, 0).LODs[0]);
    fin.EngineGlows = {OracleGlow(1, 40)};
    model.Meshes = {hull, wing, fin};
    model.MeshNames = {"HULL", "WING", "FIN"};
    Texture hullTexture;
    hullTexture.FileName = "hull.bmp";
    hullTexture.TransparencyEntries = {{128, 2, 40, 200, 40}};
    hullTexture.IlluminationEntries = {{8, 0, 80, 160, 40}};
    Texture wingTexture;
    wingTexture.FileName = "wing.bmp";
    wingTexture.IlluminationEntries = {{12, 4, 50, 160, 10}};
    model.Textures = {hullTexture, wingTexture};
    return model;
}

// The walk's seed: the fixed one, or MIRVAK_ORACLE_SEED when set (a whole
// number from 0 up), to walk other paths of the editor by hand.
constexpr uint32_t kOracleSeed = 20240611u;
uint32_t OracleSeed() {
    const char* text = std::getenv("MIRVAK_ORACLE_SEED");
    if (!text) return kOracleSeed;
    const std::optional<int32_t> seed = ParseValue<int32_t>(text);
    if (!seed || *seed < 0) {
        ADD_FAILURE() << "MIRVAK_ORACLE_SEED \"" << text << "\" is no whole number from 0 up";
        return kOracleSeed;
    }
    return static_cast<uint32_t>(*seed);
}

// What a step works with; the walk picks a kind first, so that the many
// menu items and toolbar buttons do not crowd out the lists and boxes.
enum class StepKind { List, Panel, Toolbar, Menu, File };

// One thing the user does: its name in the report, whether the control is
// there to be used, and the doing.
struct Step {
    std::string name;
    std::function<bool()> can;
    std::function<void()> run;
    int weight = 1;
    StepKind kind = StepKind::Panel;
};

class PanelOracleTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.refreshers->fill = true;
        ui::SetDialogs(&dialogs);
        start = h.folder.path().toStdString();
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", StripedBitmap(90)), "");
        MakeProject("ship", OracleModel());
        State dock;
        Mesh crate = MeshOf({OracleFace({{9, 9, 0}, {10, 9, 0}, {10, 10, 0}, {9, 10, 0}}, "crate.bmp", false)}, 0);
        crate.Hardpoints = {{2, {9, 9, 0}}};
        dock.Meshes = {crate};
        dock.MeshNames = {"CRATE"};
        Texture crateTexture;
        crateTexture.FileName = "crate.bmp";
        dock.Textures = {crateTexture};
        MakeProject("dock", dock);
        ASSERT_EQ(WriteFileAtomically(start, "box.obj",
                                      std::string("v 0 0 5\nv 1 0 5\nv 1 1 5\nv 0 1 5\nvt 0 0\nvt 1 1\n"
                                                  "g box\nf 1/1 2/2 3/1 4/2\nf 1 3 4\n")),
                  "");
        ASSERT_EQ(WriteFileAtomically(start, "plate.dxf",
                                      std::string("  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\nPLATE\n"
                                                  " 10\n0\n 20\n0\n 30\n6\n 11\n1\n 21\n0\n 31\n6\n"
                                                  " 12\n1\n 22\n1\n 32\n6\n 13\n0\n 23\n1\n 33\n6\n"
                                                  "  0\nENDSEC\n  0\nEOF\n")),
                  "");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        // A small view: the walk's many scene rebuilds paint it quickly.
        const int viewLeft = W().renderWindow->Left();
        W().renderWindow->Move(viewLeft, 0, 360 * ui::kTwipsPerPixel, 360 * ui::kTwipsPerPixel);
        Open(start + "/ship/ship.kvz");
        h.window->propbar->Press("geometry");
        ASSERT_EQ(S().MeshCount(), 3);
        // An OPT of the same project, for the OPT import.
        h.window->Item("optxwacreatemenu")->trigger();
        for (const auto& entry : fs::directory_iterator(start + "/ship"))
            if (entry.path().extension() == ".opt") fs::copy_file(entry.path(), start + "/ship.opt");
        ASSERT_TRUE(fs::exists(start + "/ship.opt"));
    }

    void MakeProject(const std::string& name, const State& model) {
        const std::string folder = start + "/" + name;
        fs::create_directory(folder);
        uint8_t tint = 10;
        for (const Texture& texture : model.Textures) {
            ASSERT_EQ(WriteFileAtomically(folder, texture.FileName, StripedBitmap(tint)), "");
            tint = static_cast<uint8_t>(tint + 70);
        }
        ASSERT_EQ(WriteProjectFile(model, folder, name + ".kvz"), "");
    }

    void Open(const std::string& path) {
        dialogs.QueueOpenFile(guitest::Choice(path));
        h.window->Item("kvzopenmenu")->trigger();
    }

    State& S() { return h.state; }
    frmmirvak& W() { return *h.window; }
    frmgeometry& G() { return *W().geometryWindow; }

    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(n)); }

    ToolWindowForm* OwnerOf(const QWidget* control) { return boundcontrols::OwnerOf(W(), control); }

    // Whether the user can get at the control: a project is open (the
    // toolbars work) and the control is enabled.
    bool Reachable(const QWidget* control) {
        return W().dispbar->isEnabled() && W().propbar->isEnabled() && control->isEnabled() && OwnerOf(control);
    }

    // The control's window, level and panel brought to the front as the
    // user does with the toolbars; whether the control is there then.
    bool Reach(QWidget* control) { return OwnerOf(control) && boundcontrols::ReachControl(W(), control); }

    // A value the boxes take without a refusal, as the user types it.
    std::string Number(const std::vector<const char*>& values) {
        return values[static_cast<size_t>(Pick(static_cast<int>(values.size())))];
    }

    // The control the user leaves a box for: the one given (the list of the
    // box's item) when it is on the box's window and can take the focus,
    // else another box of that window that can. Leaving a box for a control
    // of another window applies nothing (the event hub's Validate is a
    // move between the controls of one window).
    QWidget* LeaveTarget(ui::TextBox* box, QWidget* preferred) {
        ToolWindowForm* window = OwnerOf(box);
        const auto takes = [&](QWidget* control) {
            return control && control != box && OwnerOf(control) == window && control->isVisible() &&
                   control->isEnabled() && (control->focusPolicy() & Qt::TabFocus);
        };
        if (takes(preferred)) return preferred;
        if (!window) return nullptr;
        for (const ValueBoxRow& row : window->ValueBoxes())
            if (takes(row.Box)) return row.Box;
        return nullptr;
    }

    // How a box applies its text: PageUp, PageDown, leaving it, Enter.
    enum class Apply { PageUp, PageDown, Leave, Enter };

    // Types into a box and applies it as the user does: with Enter, with
    // PageUp or PageDown in a box that steps, or by leaving it for another
    // control of its window (the list beside it, or another box); one of
    // them at random, or `way` when it is set.
    void TypeInto(ui::TextBox* box, const std::string& text, bool stepping, QWidget* leaveTo) {
        if (!boundcontrols::TypeOver(box, text)) return;
        const Apply how = way ? *way : static_cast<Apply>(stepping ? Pick(5) : 2 + Pick(3));
        switch (how) {
        case Apply::PageUp:
            guitest::Key(box, Qt::Key_PageUp);
            break;
        case Apply::PageDown:
            guitest::Key(box, Qt::Key_PageDown);
            break;
        case Apply::Leave:
            if (QWidget* to = LeaveTarget(box, leaveTo)) {
                guitest::FocusAndWait(to);
                break;
            }
            [[fallthrough]];
        default:
            guitest::Key(box, Qt::Key_Return);
        }
    }

    // Controls that an item of a list enables: the user picks one first
    // when none is shown.
    void EnabledByItemOf(ui::ListBox* list, const std::vector<QWidget*>& controls) {
        for (QWidget* control : controls) itemList[control] = list;
    }
    bool Available(QWidget* control) {
        if (Reachable(control)) return true;
        const auto list = itemList.find(control);
        return list != itemList.end() && Reachable(list->second) && list->second->ListCount() > 0;
    }
    // The control reached, with an item of its list picked first when it is
    // disabled.
    bool Prepare(QWidget* control) {
        const auto list = itemList.find(control);
        if (!control->isEnabled() && list != itemList.end() && Reach(list->second) && list->second->ListCount() > 0)
            guitest::ClickRow(*list->second, Pick(list->second->ListCount()));
        return Reach(control);
    }

    // One of the group's controls that passes the test, at random.
    template <class Control, class Test>
    Control* AnyOf(const std::vector<Control*>& group, Test test) {
        std::vector<Control*> open;
        for (Control* control : group)
            if (test(control)) open.push_back(control);
        return open.empty() ? nullptr : open[static_cast<size_t>(Pick(static_cast<int>(open.size())))];
    }
    // One the user can get at (a step may first pick a row that enables it).
    template <class Control>
    Control* AnyAvailable(const std::vector<Control*>& group) {
        return AnyOf(group, [this](Control* control) { return Available(control); });
    }
    template <class Control>
    Control* AnyReachable(const std::vector<Control*>& group) {
        return AnyOf(group, [this](Control* control) { return Reachable(control); });
    }

    // A kind of box: one of them typed into.
    enum class Steps { No, Yes };
    void BoxSteps(const std::string& name, std::vector<ui::TextBox*> boxes, Steps stepping,
                  std::vector<const char*> values, QWidget* leaveTo, int weight = 1) {
        boxesTyped.insert(boxes.begin(), boxes.end());
        steps.push_back({name + " typed",
                         [this, boxes] {
                             for (ui::TextBox* box : boxes)
                                 if (Available(box) && !box->isReadOnly()) return true;
                             return false;
                         },
                         [this, boxes, stepping, values, leaveTo] {
                             ui::TextBox* box = AnyAvailable(boxes);
                             if (box && !box->isReadOnly() && Prepare(box))
                                 TypeInto(box, Number(values), stepping == Steps::Yes, leaveTo);
                         },
                         weight});
    }

    // A click on a row of one of the lists, alone, with Ctrl or with Shift.
    void ListSteps(const std::string& name, std::vector<ui::ListBox*> lists, int weight, bool modifiers = true) {
        steps.push_back({name + " click",
                         [this, lists] {
                             for (ui::ListBox* list : lists)
                                 if (Reachable(list) && list->ListCount() > 0) return true;
                             return false;
                         },
                         [this, lists, modifiers] {
                             ui::ListBox* list = AnyReachable(lists);
                             if (!list || list->ListCount() == 0 || !Reach(list)) return;
                             const int how = modifiers ? Pick(6) : 0;
                             guitest::ClickRow(*list, Pick(list->ListCount()),
                                               how < 3   ? Qt::NoModifier
                                               : how < 5 ? Qt::ControlModifier
                                                         : Qt::ShiftModifier);
                         },
                         weight, StepKind::List});
    }

    // A click on one of the buttons.
    void ButtonStep(const std::string& name, std::vector<QWidget*> buttons, int weight = 1,
                    std::function<void()> answers = {}) {
        steps.push_back({name,
                         [this, buttons] {
                             for (QWidget* button : buttons)
                                 if (Available(button)) return true;
                             return false;
                         },
                         [this, buttons, answers] {
                             QWidget* button = AnyAvailable(buttons);
                             if (!button || !Prepare(button)) return;
                             if (answers) answers();
                             guitest::Click(button);
                         },
                         weight});
    }

    void MenuStep(QAction* item, int weight = 1, std::function<void()> answers = {}, StepKind kind = StepKind::Menu) {
        steps.push_back({"menu " + item->objectName().toStdString() + " \"" + item->text().toStdString() + "\"",
                         [this, item] { return item->isEnabled() && W().menuBar()->isEnabled(); },
                         [item, answers] {
                             if (answers) answers();
                             item->trigger();
                         },
                         weight, kind});
    }

    void ToolbarStep(ui::Toolbar* bar, const std::string& key, int weight = 1) {
        steps.push_back({bar->objectName().toStdString() + " \"" + key + "\"",
                         [bar, key] {
                             const int index = bar->IndexOf(key);
                             return bar->isEnabled() && bar->ButtonEnabled(index) && bar->ButtonVisible(index);
                         },
                         [bar, key] { bar->Press(key); }, weight, StepKind::Toolbar});
    }

    // A type list: the next or the previous row by key, then Enter.
    void ComboStep(const std::string& name, ui::ComboBox* combo) {
        steps.push_back({name, [this, combo] { return Available(combo); },
                         [this, combo] {
                             if (!Prepare(combo) || !guitest::FocusAndWait(combo)) return;
                             guitest::Key(combo, Pick(2) ? Qt::Key_Down : Qt::Key_Up);
                             guitest::Key(combo, Qt::Key_Return);
                         },
                         2});
    }

    void BuildSteps();
    // The answers a menu command's dialogs want, by the item's object name,
    // and how much more often the walk takes the item (none: a dialog is
    // cancelled). BuildSteps fills in the program's own.
    struct Answers {
        int weight;
        std::function<void()> queue;
    };
    std::map<std::string, Answers> answers;
    // The walk over the steps with the check after each: kSteps steps, then
    // on while a step was never taken, each a step not taken yet whenever
    // one can be taken, up to kSteps more, so that a step a new row adds,
    // or a state a new row's step leaves for long, does not leave another
    // step untaken. Each finding and, at the end, the steps never taken fail
    // the test.
    void Walk();
    // A step for every box that applies its text (its row has an apply) and
    // no step of BuildSteps types into: small values, the box's item picked
    // first, left for its item's list.
    void RemainingBoxSteps();

    // What the model passes find after each command row and value box row
    // (RunEveryRow), by the row's name ("menu kvznewmenu",
    // "frmgeometry.Xmeshtext"); and the rows that could not be run.
    struct RowFindings {
        std::map<std::string, std::vector<std::string>> found;
        std::vector<std::string> notRun;
        int commands = 0;
        int boxes = 0;
    };
    // Every command row (the File, Calculate, Fix and Info menus' rows:
    // the projects', the imports', the exports', the model tools') and every
    // value box row with an apply, each run once as the user runs it, the
    // model passes' oracle after each (paneloracle::ModelPassFindings).
    // Those of which `only` is true, when given. A command runs from the
    // project "rows" opened anew (the walk's model and a slanted mesh, whose
    // normals have more than four decimals) with the first row of every
    // list picked, with its dialogs' answers; the disabled ones run as well.
    // A box is reached, given an item when it has none, typed "0.50001"
    // into (or "3", or "-3", where the box refused the text before) and
    // applied with Enter, then left for no control of its window; the
    // project is opened anew after a box the passes found fault with. The
    // texture pages' boxes are left out: they change colour entries, which
    // no model pass reads.
    RowFindings RunEveryRow(const std::function<bool(const std::string&)>& only = {});
    // The project of RunEveryRow opened and each list's first row picked.
    void OpenRowsProject();

    // A kind of step by its share among those with a step the user can
    // take, then a step of it by its weight; every other time (every time
    // with untakenFirst) a step not taken yet, when one is open, so that the
    // walk reaches every kind.
    const Step* ChooseStep(bool untakenFirst) {
        std::map<StepKind, std::vector<const Step*>> open;
        std::vector<const Step*> untaken;
        for (const Step& step : steps) {
            if (!step.can()) continue;
            for (int k = 0; k < step.weight; ++k) open[step.kind].push_back(&step);
            if (!done.count(step.name)) untaken.push_back(&step);
        }
        if (open.empty()) return nullptr;
        const std::map<StepKind, int> share = {{StepKind::List, 34},
                                               {StepKind::Panel, 34},
                                               {StepKind::Toolbar, 14},
                                               {StepKind::Menu, 15},
                                               {StepKind::File, 3}};
        std::vector<StepKind> kinds;
        for (const auto& [kind, some] : open)
            for (int k = 0; k < share.at(kind); ++k) kinds.push_back(kind);
        const std::vector<const Step*>& ofKind = open[kinds[static_cast<size_t>(Pick(static_cast<int>(kinds.size())))]];
        const Step* chosen = ofKind[static_cast<size_t>(Pick(static_cast<int>(ofKind.size())))];
        if (!untaken.empty() && (untakenFirst || Pick(2) == 0))
            chosen = untaken[static_cast<size_t>(Pick(static_cast<int>(untaken.size())))];
        return chosen;
    }

    // What EndEdit tells of a command's faults (an own refresh without
    // refreshers), from the set-up on.
    guitest::PostEditFaultLog faults;
    ui::ScriptedDialogs dialogs;  // answers of the step under way
    ViewHarness h;
    std::string start;
    const uint32_t seed = OracleSeed();
    std::mt19937 rng{seed};
    std::vector<Step> steps;
    std::set<std::string> done;  // the names of the steps taken
    std::map<QWidget*, ui::ListBox*> itemList;
    std::set<ui::TextBox*> boxesTyped;  // the boxes of the box steps
    std::optional<Apply> way;           // how TypeInto applies; none: at random
};

void PanelOracleTest::BuildSteps() {
    frmmirvak& w = W();
    frmgeometry& g = G();
    frmhitzone& hz = *w.hitzoneWindow;
    frmtransformation& tr = *w.transformationWindow;
    frmhardpoint& hp = *w.hardpointWindow;
    frmengineglow& eg = *w.engineglowWindow;
    frmtexture& tx = *w.textureWindow;
    auto& d = dialogs;

    // Toolbars.
    for (const char* key : {"high level", "low level", "mesh", "face", "vertex"}) ToolbarStep(w.dispbar, key, 4);
    for (const char* key : {"wireframe", "texture", "no norm", "norm"}) ToolbarStep(w.dispbar, key);
    for (const char* key : {"geometry", "subgeometry", "subtexture"}) ToolbarStep(w.propbar, key, 4);
    for (const char* key : {"texture", "hitzone", "rotation", "hardpoint", "engine glow"})
        ToolbarStep(w.propbar, key, 3);
    for (const char* key : {"subtransparency", "subillumination"}) ToolbarStep(w.propbar, key);

    // Menus: a step for every menu command whose item can be enabled, with
    // the answers its dialogs want (none: a dialog is cancelled); the
    // Calculate and Fix tools weigh more.
    const StepKind file = StepKind::File;
    const std::map<std::string, Answers> ownAnswers = {
        {"kvznewmenu",
         {1,
          [this, &d] {
              if (S().ModelChanged == kUnsavedChanges) d.QueueMsgBox(ui::vbYes);  // "Continue?"
              d.QueueInputBox("fresh");
              d.QueueMsgBox(ui::vbOK);  // the folder from a New before: emptied
          }}},
        {"kvzopenmenu", {3, [this, &d] { d.QueueOpenFile(guitest::Choice(start + "/ship/ship.kvz")); }}},
        {"kvzimportmenu", {1, [this, &d] { d.QueueOpenFile(guitest::Choice(start + "/dock/dock.kvz")); }}},
        {"optimportmenu", {1, [this, &d] { d.QueueOpenFile(guitest::Choice(start + "/ship.opt")); }}},
        {"objimportmenu", {1, [this, &d] { d.QueueOpenFile(guitest::Choice(start + "/box.obj")); }}},
        {"dxfimportmenu", {1, [this, &d] { d.QueueOpenFile(guitest::Choice(start + "/plate.dxf")); }}},
    };
    answers.insert(ownAnswers.begin(), ownAnswers.end());
    for (const frmmirvak::CommandItem& command : w.Commands()) {
        const CommandRow& row = command.row;
        if (row.enabled == Enabled::Never) continue;
        const auto known = answers.find(row.name);
        const bool tool = row.menu == Menu::Calculate || row.menu == Menu::Fix;
        MenuStep(command.item,
                 known != answers.end() ? known->second.weight
                 : tool                 ? 2
                                        : 1,
                 known != answers.end() ? known->second.queue : std::function<void()>{},
                 row.menu == Menu::File ? file : StepKind::Menu);
    }
    // The project opened, a mesh, a hardpoint and an engine glow of it
    // shown, New, an import into the new project, and the two windows looked
    // at again.
    steps.push_back({"menu kvzopenmenu, hardpoint and glow picked, menu kvznewmenu, menu objimportmenu, their windows",
                     [&w] { return w.Item("kvzopenmenu")->isEnabled(); },
                     [this, &w, &d, &g, &hp, &eg] {
                         d.QueueOpenFile(guitest::Choice(start + "/ship/ship.kvz"));
                         w.Item("kvzopenmenu")->trigger();
                         for (ui::ListBox* list : {g.meshlist, hp.hardpointlist, eg.engineglowlist})
                             if (Reach(list) && list->ListCount() > 0)
                                 guitest::ClickRow(*list, list == g.meshlist ? 0 : Pick(list->ListCount()));
                         if (S().ModelChanged == kUnsavedChanges) d.QueueMsgBox(ui::vbYes);
                         d.QueueInputBox("fresh");
                         d.QueueMsgBox(ui::vbOK);
                         w.Item("kvznewmenu")->trigger();
                         d.QueueOpenFile(guitest::Choice(start + "/box.obj"));
                         w.Item("objimportmenu")->trigger();
                         for (const char* key : {"hardpoint", "engine glow"}) w.propbar->Press(key);
                     },
                     1, file});
    MenuStep(w.normalcolormenu, 1, [&d] { d.QueueColor(ui::RGB(10, 200, 30)); });
    MenuStep(w.frontdrawingmenu);
    MenuStep(w.alldrawingmenu);

    // What an item of each list enables.
    EnabledByItemOf(g.meshlist, {g.Xmeshtext, g.Ymeshtext, g.Zmeshtext, g.Xmeshangletext, g.Ymeshangletext,
                                 g.Zmeshangletext, g.Xmeshsizetext, g.Ymeshsizetext, g.Zmeshsizetext, g.meshloddisttext,
                                 g.meshvisiblecheck, g.meshdeletebut, hz.meshtypetext, hz.exptypetext});
    for (ToolWindowForm* window : {static_cast<ToolWindowForm*>(&hz), static_cast<ToolWindowForm*>(&tr)})
        for (ui::TextBox* box : window->findChildren<ui::TextBox*>()) itemList[box] = g.meshlist;
    EnabledByItemOf(g.facelist, {g.Xfacetext,      g.Yfacetext,     g.Zfacetext,     g.Xfaceangletext, g.Yfaceangletext,
                                 g.Zfaceangletext, g.Xfacesizetext, g.Yfacesizetext, g.Zfacesizetext,  g.facedeletebut,
                                 g.normalflipbut,  g.X1vectortext,  g.Y1vectortext,  g.Z1vectortext,   g.X2vectortext,
                                 g.Y2vectortext,   g.Z2vectortext,  g.texhflipbut,   g.texvflipbut,    g.texcrotatebut,
                                 g.texccrotatebut, g.texzoominbut,  g.texzoomoutbut, g.topstitchbut,   g.frontstitchbut,
                                 g.sidestitchbut,  g.fgonop,        g.fgoffop});
    EnabledByItemOf(g.Xvertexlist, {g.Xvertextext, g.Yvertextext, g.Zvertextext});
    EnabledByItemOf(g.Ucoordlist, {g.Ucoordtext, g.Vcoordtext});
    EnabledByItemOf(hp.hardpointlist, {hp.Xhptext, hp.Yhptext, hp.Zhptext, hp.hpdeletebut, hp.hpsetfacebut,
                                       hp.hpsetvertexbut, hp.hardpointtypetext});
    EnabledByItemOf(eg.engineglowlist,
                    {eg.Reginnertext,    eg.Geginnertext,    eg.Beginnertext,   eg.Aeginnertext,   eg.Regoutertext,
                     eg.Gegoutertext,    eg.Begoutertext,    eg.Aegoutertext,   eg.Xegtext,        eg.Yegtext,
                     eg.Zegtext,         eg.Widthegtext,     eg.Heightegtext,   eg.Lengthegtext,   eg.Xegangletext,
                     eg.Yegangletext,    eg.Zegangletext,    eg.eginnerdisplay, eg.egouterdisplay, eg.Adensity1egtext,
                     eg.Bdensity2egtext, eg.Cdensity3egtext, eg.egdeletebut,    eg.egsetfacebut});

    // The geometry window.
    ListSteps("frmgeometry.meshlist", {g.meshlist}, 3);
    steps.push_back({"frmgeometry.meshlist double-click (rename)",
                     [this, &g] { return Reachable(g.meshlist) && g.meshlist->ListCount() > 0; },
                     [this, &g, &d] {
                         if (!Reach(g.meshlist)) return;
                         d.QueueInputBox("PART" + std::to_string(Pick(9)));
                         guitest::DoubleClickRow(*g.meshlist, Pick(g.meshlist->ListCount()));
                     }});
    ListSteps("frmgeometry.facelist", {g.facelist}, 6);
    const std::array<ui::ListBox*, 8> vertexLists = g.VertexLists();
    ListSteps("frmgeometry vertex lists", {vertexLists.begin(), vertexLists.end()}, 6);
    BoxSteps("frmgeometry mesh position boxes", {g.Xmeshtext, g.Ymeshtext, g.Zmeshtext}, Steps::Yes,
             {"0", "1", "-2", "5", "0.5"}, g.meshlist, 2);
    BoxSteps("frmgeometry mesh rotation boxes", {g.Xmeshangletext, g.Ymeshangletext, g.Zmeshangletext}, Steps::No,
             {"0", "90", "-90", "180"}, g.meshlist);
    BoxSteps("frmgeometry mesh scale boxes", {g.Xmeshsizetext, g.Ymeshsizetext, g.Zmeshsizetext}, Steps::No,
             {"100", "50", "200"}, g.meshlist);
    BoxSteps("frmgeometry.meshloddisttext", {g.meshloddisttext}, Steps::No, {"100", "2500", "40"}, g.meshlist);
    ButtonStep("frmgeometry.meshvisiblecheck click", {g.meshvisiblecheck});
    ButtonStep("frmgeometry.meshdeletebut click", {g.meshdeletebut});
    auto assign = [this](ui::CommandButton* button) {
        return [this, button] {
            if (!Reach(button)) return;
            guitest::Click(button);
            frmmeshchoice& choice = *W().meshchoiceWindow;
            ui::ComboBox& rows = *choice.meshlist;
            if (choice.Shown() && rows.ListCount() > 0) {
                rows.showPopup();
                QAbstractItemView& list = *rows.view();
                if (guitest::WaitFor([&] { return list.isVisible(); })) {
                    guitest::ClickAt(list.viewport(),
                                     list.visualRect(list.model()->index(Pick(rows.ListCount()), 0)).center());
                    guitest::WaitFor([&] { return !list.isVisible(); });
                }
                guitest::Click(choice.OKButton);
            }
            if (choice.Shown()) guitest::Click(choice.CancelButton);
            guitest::ShowActive(h.window.get());
        };
    };
    steps.push_back({"frmgeometry.meshassignbut and OK", [this, &g] { return Reachable(g.meshassignbut); },
                     assign(g.meshassignbut)});
    BoxSteps("frmgeometry face position boxes", {g.Xfacetext, g.Yfacetext, g.Zfacetext}, Steps::Yes,
             {"0", "1", "-2", "5", "0.5"}, g.facelist, 2);
    BoxSteps("frmgeometry face rotation boxes", {g.Xfaceangletext, g.Yfaceangletext, g.Zfaceangletext}, Steps::No,
             {"0", "90", "-90", "180"}, g.facelist);
    BoxSteps("frmgeometry face scale boxes", {g.Xfacesizetext, g.Yfacesizetext, g.Zfacesizetext}, Steps::No,
             {"100", "50", "200"}, g.facelist);
    ButtonStep("frmgeometry.facedeletebut click", {g.facedeletebut});
    steps.push_back({"frmgeometry.faceassignbut and OK", [this, &g] { return Reachable(g.faceassignbut); },
                     assign(g.faceassignbut)});
    ButtonStep("frmgeometry.normalflipbut click", {g.normalflipbut}, 2);
    BoxSteps("frmgeometry vertex position boxes", {g.Xvertextext, g.Yvertextext, g.Zvertextext}, Steps::Yes,
             {"0", "1", "-2", "3", "0.5"}, g.Xvertexlist, 2);
    BoxSteps("frmgeometry U and V boxes", {g.Ucoordtext, g.Vcoordtext}, Steps::Yes, {"0", "0.5", "1", "0.25"},
             g.Ucoordlist, 2);
    BoxSteps("frmgeometry software vector boxes",
             {g.X1vectortext, g.Y1vectortext, g.Z1vectortext, g.X2vectortext, g.Y2vectortext, g.Z2vectortext},
             Steps::Yes, {"0", "1", "-1", "0.5"}, g.texturelist);
    ButtonStep("frmgeometry texture coordinate tools click",
               {g.texhflipbut, g.texvflipbut, g.texcrotatebut, g.texccrotatebut, g.texzoominbut, g.texzoomoutbut});
    ButtonStep("frmgeometry stitch click", {g.topstitchbut, g.frontstitchbut, g.sidestitchbut});
    ButtonStep("frmgeometry FG on or off click", {g.fgonop, g.fgoffop});
    ButtonStep("frmgeometry FG slot click", {g.redfgsel, g.yellowfgsel, g.bluefgsel, g.greenfgsel});
    ListSteps("frmgeometry.texturelist", {g.texturelist}, 1, false);
    steps.push_back({"frmgeometry.texturelist double-click (assign)",
                     [this, &g] { return Reachable(g.texturelist) && g.texturelist->ListCount() > 0; },
                     [this, &g] {
                         if (Reach(g.texturelist))
                             guitest::DoubleClickRow(*g.texturelist, Pick(g.texturelist->ListCount()));
                     }});

    // The hitzone and transformation windows.
    ComboStep("frmhitzone.meshtypetext next row + Enter", hz.meshtypetext);
    ComboStep("frmhitzone.exptypetext next row + Enter", hz.exptypetext);
    BoxSteps("frmhitzone hit zone boxes",
             {hz.Xcentertext, hz.Ycentertext, hz.Zcentertext, hz.Xspantext, hz.Yspantext, hz.Zspantext, hz.Xmintext,
              hz.Ymintext, hz.Zmintext, hz.Xmaxtext, hz.Ymaxtext, hz.Zmaxtext},
             Steps::Yes, {"0", "1", "2", "4", "-1"}, hz.targetidtext);
    BoxSteps("frmhitzone target point boxes", {hz.Xtargettext, hz.Ytargettext, hz.Ztargettext}, Steps::Yes,
             {"0", "1", "-3"}, hz.targetidtext);
    BoxSteps("frmhitzone.targetidtext", {hz.targetidtext}, Steps::No, {"0", "3", "12"}, hz.Xtargettext);
    BoxSteps("frmtransformation boxes",
             {tr.Xpivottext, tr.Ypivottext, tr.Zpivottext, tr.Xaxistext, tr.Yaxistext, tr.Zaxistext, tr.Xaimtext,
              tr.Yaimtext, tr.Zaimtext, tr.Xdegreetext, tr.Ydegreetext, tr.Zdegreetext},
             Steps::Yes, {"0", "1", "-2", "32767"}, tr.rotanimaxis);

    // The hardpoint and engine-glow windows.
    ListSteps("frmhardpoint.hardpointlist", {hp.hardpointlist}, 4);
    ButtonStep("frmhardpoint.hpaddbut click", {hp.hpaddbut});
    ButtonStep("frmhardpoint.hpdeletebut click", {hp.hpdeletebut});
    ButtonStep("frmhardpoint.hpsetfacebut click", {hp.hpsetfacebut});
    ButtonStep("frmhardpoint.hpsetvertexbut click", {hp.hpsetvertexbut});
    ComboStep("frmhardpoint.hardpointtypetext next row + Enter", hp.hardpointtypetext);
    BoxSteps("frmhardpoint position boxes", {hp.Xhptext, hp.Yhptext, hp.Zhptext}, Steps::Yes, {"0", "1", "-3", "2.5"},
             hp.hardpointlist, 2);
    ListSteps("frmengineglow.engineglowlist", {eg.engineglowlist}, 4);
    ButtonStep("frmengineglow.egaddbut click", {eg.egaddbut});
    ButtonStep("frmengineglow.egdeletebut click", {eg.egdeletebut});
    ButtonStep("frmengineglow.egsetfacebut click", {eg.egsetfacebut});
    ButtonStep("frmengineglow swatch click", {eg.eginnerdisplay, eg.egouterdisplay}, 1,
               [&d] { d.QueueColor(ui::RGB(200, 100, 50)); });
    ButtonStep("frmengineglow direction box click", {eg.Adensity1egtext, eg.Bdensity2egtext, eg.Cdensity3egtext});
    BoxSteps("frmengineglow colour boxes",
             {eg.Reginnertext, eg.Geginnertext, eg.Beginnertext, eg.Aeginnertext, eg.Regoutertext, eg.Gegoutertext,
              eg.Begoutertext, eg.Aegoutertext},
             Steps::No, {"0", "128", "255", "17"}, eg.engineglowlist);
    BoxSteps("frmengineglow position boxes", {eg.Xegtext, eg.Yegtext, eg.Zegtext}, Steps::Yes, {"0", "1", "-3", "2.5"},
             eg.engineglowlist, 2);
    BoxSteps("frmengineglow size boxes", {eg.Widthegtext, eg.Heightegtext, eg.Lengthegtext}, Steps::Yes,
             {"1", "2", "4"}, eg.engineglowlist);
    BoxSteps("frmengineglow rotation boxes", {eg.Xegangletext, eg.Yegangletext, eg.Zegangletext}, Steps::No,
             {"0", "90", "-90"}, eg.engineglowlist);

    // The texture window, both pages.
    const TintPageControls trans = tx.Page(TintPageKind::Transparency);
    const TintPageControls illum = tx.Page(TintPageKind::Illumination);
    ListSteps("frmtexture texture lists", {trans.texturelist, illum.texturelist}, 3, false);
    ListSteps(
        "frmtexture colour lists",
        {trans.colours[0], trans.colours[1], trans.colours[2], illum.colours[0], illum.colours[1], illum.colours[2]}, 2,
        false);
    steps.push_back(
        {"frmtexture viewer move and click",
         [this, trans, illum] { return Reachable(trans.viewer) || Reachable(illum.viewer); },
         [this, trans, illum] {
             ui::PictureBox* viewer = AnyReachable(std::vector<ui::PictureBox*>{trans.viewer, illum.viewer});
             if (!viewer || !Reach(viewer)) return;
             const QPointF at(2 + Pick(6), 2 + Pick(6));
             guitest::SendMouse(viewer, QEvent::MouseMove, at, Qt::NoButton);
             guitest::ClickAt(viewer, at);
         },
         2});
    // The level and tolerance editors show the colour entry picked: a pick,
    // then a value typed or the bar moved.
    for (const TintPageControls* page : {&trans, &illum}) {
        const TintPageControls c = *page;
        const std::string name = std::string("frmtexture ") + (page == &trans ? "trans" : "illum");
        auto pickEntry = [this, c] {
            ui::ListBox* list = c.colours[static_cast<size_t>(Pick(3))];
            if (!Reach(list) || list->ListCount() == 0) return false;
            guitest::ClickRow(*list, Pick(list->ListCount()));
            return true;
        };
        auto canPick = [this, c] { return Reachable(c.colours[0]) && c.colours[0]->ListCount() > 0; };
        boxesTyped.insert({c.leveltext, c.tolerancetext});
        steps.push_back(
            {name + " entry picked, level or tolerance typed", canPick, [this, c, pickEntry] {
                 if (!pickEntry()) return;
                 const bool level = Pick(2) == 0;
                 ui::TextBox* box = level ? c.leveltext : c.tolerancetext;
                 if (box->isEnabled())
                     TypeInto(box, level ? Number({"1", "8", "16"}) : Number({"0", "3", "10"}), false, c.colours[0]);
             }});
        steps.push_back({name + " entry picked, level bar moved", canPick, [c, pickEntry] {
                             if (!pickEntry()) return;
                             if (c.levelbar->isEnabled())
                                 guitest::ClickAt(c.levelbar, QPointF(c.levelbar->width() - 25, 5));
                         }});
    }
    ButtonStep("frmtexture priority mover click", {trans.prioritymover->UpButton(), trans.prioritymover->DownButton(),
                                                   illum.prioritymover->UpButton(), illum.prioritymover->DownButton()});
    ButtonStep("frmtexture removecolor click", {trans.removecolor, illum.removecolor});
    RemainingBoxSteps();
}

void PanelOracleTest::RemainingBoxSteps() {
    frmgeometry& g = G();
    // The list whose current item a box shows, by the kind of item of its
    // row's text (BoxText's alternatives in order).
    const std::array<ui::ListBox*, 7> listOfItem = {nullptr,
                                                    g.meshlist,
                                                    g.meshlist,
                                                    g.facelist,
                                                    g.Xvertexlist,
                                                    W().hardpointWindow->hardpointlist,
                                                    W().engineglowWindow->engineglowlist};
    static_assert(std::variant_size_v<BoxText> == 7);
    for (ToolWindowForm* window : W().ToolWindows())
        for (const ValueBoxRow& row : window->ValueBoxes()) {
            if (!row.Apply || boxesTyped.count(row.Box)) continue;
            ui::ListBox* list = listOfItem[row.Text.index()];
            if (list) EnabledByItemOf(list, {row.Box});
            BoxSteps(window->objectName().toStdString() + "." + row.Name, {row.Box},
                     row.Kind.Steps ? Steps::Yes : Steps::No, {"0", "1", "2"}, list);
        }
}

void PanelOracleTest::OpenRowsProject() {
    dialogs = ui::ScriptedDialogs();
    ui::SetDialogs(&dialogs);
    Open(start + "/rows/rows.kvz");
    ASSERT_EQ(S().MeshNames.back(), "SLANT");
    frmgeometry& g = G();
    for (ui::ListBox* list : {g.meshlist, g.facelist, g.Xvertexlist, W().hardpointWindow->hardpointlist,
                              W().engineglowWindow->engineglowlist})
        if (Reach(list) && list->ListCount() > 0) guitest::ClickRow(*list, 0);
    if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
}

PanelOracleTest::RowFindings PanelOracleTest::RunEveryRow(const std::function<bool(const std::string&)>& only) {
    State slanted = OracleModel();
    slanted.Meshes.push_back(MeshOf({OracleFace({{0, 0, 3}, {1.2345f, 0, 3.5f}, {1.2345f, 1.1f, 3.8f}, {0, 1.1f, 3.3f}},
                                                "hull.bmp", false),
                                     OracleFace({{2, 0, 3}, {3.1f, 0.3f, 3.7f}, {2.2f, 1.3f, 3.1f}}, "wing.bmp", false)},
                                    0));
    slanted.MeshNames.push_back("SLANT");
    MakeProject("rows", slanted);
    BuildSteps();  // the answers to the commands' dialogs, the lists of the boxes' items
    RowFindings rows;
    const auto check = [&](const std::string& name) {
        const std::vector<std::string> found = paneloracle::ModelPassFindings(S());
        for (const std::string& fault : faults.Take()) ADD_FAILURE() << name << ": post-edit steps: " << fault;
        if (!found.empty()) rows.found[name] = found;
        return found.empty();
    };

    std::vector<CommandRow> commands;
    for (const frmmirvak::CommandItem& command : W().Commands()) commands.push_back(command.row);
    for (const CommandRow& row : commands) {
        const std::string name = "menu " + std::string(row.name);
        if (only && !only(name)) continue;
        OpenRowsProject();
        if (!check("the project opened for " + name)) return rows;
        dialogs = ui::ScriptedDialogs();
        ui::SetDialogs(&dialogs);
        if (const auto known = answers.find(row.name); known != answers.end()) known->second.queue();
        W().RunCommand(row.name);
        QApplication::processEvents();
        if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
        ++rows.commands;
        check(name);
    }

    OpenRowsProject();
    way = Apply::Enter;
    for (ToolWindowForm* window : W().ToolWindows()) {
        if (window == W().textureWindow) continue;
        for (const ValueBoxRow& row : window->ValueBoxes()) {
            const std::string name = window->objectName().toStdString() + "." + row.Name;
            if (!row.Apply || (only && !only(name))) continue;
            ++rows.boxes;
            dialogs = ui::ScriptedDialogs();
            ui::SetDialogs(&dialogs);
            bool applied = false;
            if (Prepare(row.Box) && guitest::FocusAndWait(row.Box))
                for (const char* text : {"0.50001", "3", "-3"}) {
                    S().ModelChanged = kNoUnsavedChanges;
                    TypeInto(row.Box, text, row.Kind.Steps, nullptr);
                    applied = S().ModelChanged == kUnsavedChanges;
                    if (applied) break;
                }
            // Left for no control of its window: nothing more applies.
            row.Box->clearFocus();
            QApplication::processEvents();
            if (!applied) rows.notRun.push_back(name);
            if (!check(name)) OpenRowsProject();
        }
    }
    way.reset();
    return rows;
}

void PanelOracleTest::Walk() {
    for (const std::string& fault : faults.Take()) ADD_FAILURE() << "setting up: " << fault;
    constexpr int kSteps = 300;
    constexpr size_t kFindingsTold = 8;
    const auto allTaken = [this] {
        return std::all_of(steps.begin(), steps.end(), [this](const Step& step) { return done.count(step.name) > 0; });
    };
    std::vector<std::string> findings;
    std::vector<std::string> walked;
    std::vector<std::string> lastFound;
    for (int s = 0; findings.size() < kFindingsTold; ++s) {
        if (s >= kSteps && (s >= 2 * kSteps || allTaken())) break;
        const Step* chosen = ChooseStep(s >= kSteps);
        ASSERT_NE(chosen, nullptr);
        const Step& step = *chosen;
        dialogs = ui::ScriptedDialogs();
        ui::SetDialogs(&dialogs);
        step.run();
        QApplication::processEvents();
        if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
        done.insert(step.name);
        walked.push_back(step.name);

        std::vector<std::string> found = SelectionWithoutShownItem(W());
        for (const std::string& line : paneloracle::TintEditorsApart(W())) found.push_back(line);
        for (const std::string& fault : faults.Take()) found.push_back("post-edit steps: " + fault);
        for (const std::string& line : paneloracle::ModelPassFindings(S())) found.push_back("model passes: " + line);
        const paneloracle::PanelView shown = ReadPanels(W());
        RefreshAfresh(W());
        for (const std::string& line : Differences(shown, ReadPanels(W()))) found.push_back(line);
        // A finding that stays as it was (a list's selection no step
        // touched) is told once, at the step that made it.
        if (found.empty() || found == lastFound) {
            lastFound = found;
            continue;
        }
        lastFound = found;
        std::ostringstream report;
        report << "step " << s << " (" << step.name << ") of the walk of seed " << seed;
        for (size_t k = walked.size() > 4 ? walked.size() - 4 : 0; k + 1 < walked.size(); ++k)
            report << "\n  after: " << walked[k];
        for (const std::string& prompt : dialogs.MsgBoxPrompts()) report << "\n  message: " << prompt;
        for (const std::string& line : found) report << "\n  " << line;
        findings.push_back(report.str());
    }
    for (const std::string& finding : findings) ADD_FAILURE() << finding;
    // The walk reached every kind of step.
    std::ostringstream missed;
    for (const Step& step : steps)
        if (!done.count(step.name)) missed << "\n  " << step.name;
    EXPECT_TRUE(missed.str().empty()) << "steps never taken:" << missed.str();
    ui::SetDialogs(&h.dialogs);
}

// Every step of the walk: the panels as a fresh refresh shows them, no
// selection without its current item shown, and no fault of the command
// told by its post-edit steps. A difference names the step, what it did and
// the control.
TEST_F(PanelOracleTest, EveryStepLeavesThePanelsAsAFreshRefreshShowsThem) {
    BuildSteps();
    Walk();
}

// A Fix that moves corners, an import that brings a mesh and a value box,
// added as their recipes add them (tests/gui/recipe_rows.h) with the
// import's answer in the table of answers: the walk takes their steps and
// every other, and each step leaves the panels as a fresh refresh shows
// them.
TEST_F(PanelOracleTest, AFixAnImportAndAValueBoxAddedByTheirRecipesAreWalkedWithTheRest) {
    reciperows::AddRecipeRows(W());
    ASSERT_EQ(WriteFileAtomically(start, "wedge.tri", std::string(reciperows::kTwoTriangles)), "");
    answers["recipeimportmenu"] = {1, [this] { dialogs.QueueOpenFile(guitest::Choice(start + "/wedge.tri")); }};
    // The import brings its mesh.
    dialogs.QueueOpenFile(guitest::Choice(start + "/wedge.tri"));
    W().Item("recipeimportmenu")->trigger();
    ASSERT_EQ(S().MeshCount(), 4);
    EXPECT_EQ(S().MeshNames.back(), "TRIANGLES");
    BuildSteps();
    Walk();
}

// The rows of the three recipes leave the model as the passes of their
// kinds make it, as the program's rows do.
TEST_F(PanelOracleTest, TheRecipesRowsLeaveTheModelAsTheirKindsPassesMakeIt) {
    reciperows::AddRecipeRows(W());
    ASSERT_EQ(WriteFileAtomically(start, "wedge.tri", std::string(reciperows::kTwoTriangles)), "");
    answers["recipeimportmenu"] = {1, [this] { dialogs.QueueOpenFile(guitest::Choice(start + "/wedge.tri")); }};
    const std::set<std::string> recipes = {"menu recipefixmenu", "menu recipeimportmenu",
                                           "frmgeometry.recipevectortext"};
    const RowFindings rows = RunEveryRow([&](const std::string& name) { return recipes.count(name) > 0; });
    EXPECT_EQ(rows.commands + rows.boxes, 3);
    EXPECT_TRUE(rows.notRun.empty());
    for (const auto& [row, found] : rows.found) ADD_FAILURE() << row << ": " << found.front();
}

// The walk's steps come from the rows: a menu command and a value box
// added as rows, with nothing said of them here, are steps of the walk that
// the user can take, and taking them runs the command and applies the box.
TEST_F(PanelOracleTest, ANewMenuCommandAndANewValueBoxAreStepsOfTheWalk) {
    int commandRuns = 0;
    W().AddCommand(
        {Menu::Fix, "Oracle Fix", "oraclefixmenu", Enabled::Always, [&commandRuns](frmmirvak&) { ++commandRuns; }});
    std::vector<std::string> applied;
    frmgeometry& g = G();
    g.AddValueBox(g.geometrysubframe, {.Kind = kPlainBox,
                                       .Change = EditKind::SoftwareVectorBox,
                                       .Level = RefreshLevel::Face,
                                       .Apply =
                                           [&applied](frmmirvak&, const std::string& text) {
                                               applied.push_back(text);
                                               return EditOutcome{};
                                           },
                                       .Name = "oraclebox",
                                       .At = {600, 6600},
                                       .Levels = ShownAt::FaceLevel,
                                       .Text = Shows(&Face::SoftwareVector1, Axis::X)});
    BindValueBoxes(W(), {g.ValueBoxes().back()});
    BuildSteps();

    const auto stepNamed = [this](const std::string& name) -> const Step* {
        for (const Step& step : steps)
            if (step.name == name) return &step;
        return nullptr;
    };
    const Step* command = stepNamed("menu oraclefixmenu \"Oracle Fix\"");
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->kind, StepKind::Menu);
    ASSERT_TRUE(command->can());
    command->run();
    EXPECT_EQ(commandRuns, 1);

    const Step* box = stepNamed("frmgeometry.oraclebox typed");
    ASSERT_NE(box, nullptr);
    // A mesh picked: the face list has rows, one of which the step picks.
    ASSERT_TRUE(Reach(g.meshlist));
    guitest::ClickRow(*g.meshlist, 0);
    ASSERT_TRUE(box->can());
    box->run();
    EXPECT_EQ(applied.size(), 1u);
    // The box the walk typed into is the new one, on the face level where
    // its row shows it.
    EXPECT_EQ(S().SelectionLevel.Text(), "face");

    // The items that stay disabled are no steps; every other row's item is.
    for (const frmmirvak::CommandItem& c : W().Commands()) {
        const std::string name = "menu " + std::string(c.row.name) + " \"" + c.row.caption + "\"";
        EXPECT_EQ(stepNamed(name) != nullptr, c.row.enabled != Enabled::Never) << name;
    }
}

// Every command row and every value box row, each run once on the project
// with every list's first row picked: the model it leaves is what the
// whole steps of its kind make of it (the rounding changes nothing, a
// bounds pass run again moves no box or centre of a face or a level), which
// the panels cannot show. A row whose kind lacks a pass its edit needs fails
// here, naming the row and the value.
TEST_F(PanelOracleTest, EveryCommandAndValueBoxLeavesTheModelAsItsKindsPassesMakeIt) {
    const RowFindings rows = RunEveryRow();
    for (const auto& [row, found] : rows.found) {
        std::ostringstream report;
        for (const std::string& line : found) report << "\n  " << line;
        ADD_FAILURE() << row << " leaves the model otherwise than its passes make it:" << report.str();
    }
    std::ostringstream notRun;
    for (const std::string& row : rows.notRun) notRun << "\n  " << row;
    EXPECT_TRUE(rows.notRun.empty()) << "rows that applied nothing:" << notRun.str();
    EXPECT_EQ(rows.commands, static_cast<int>(W().Commands().size()));
    int boxes = 0;
    for (ToolWindowForm* window : W().ToolWindows())
        if (window != W().textureWindow)
            boxes += static_cast<int>(std::count_if(window->ValueBoxes().begin(), window->ValueBoxes().end(),
                                                    [](const ValueBoxRow& row) { return !!row.Apply; }));
    EXPECT_EQ(rows.boxes, boxes);
}

// Its row with the kind of a command that reorders corners in place: no
// bounds pass, no rounding.
const ModelChange kOracleShiftWithoutItsPasses{Menu::Fix,
                                               "Shift Without Its Passes",
                                               "oracleshiftmenu",
                                               kEnabled,
                                               EditKind::CommandIfChanged,
                                               RefreshLevel::Face,
                                               kDefault,
                                               Changes<reciperows::ShiftEveryCorner>};

// A box that moves the selected faces' corners along X by its value, with
// the kind of the software vector boxes: the rounding, no bounds pass.
EditOutcome oracleshifttext_Apply(frmmirvak& main, const std::string& text) {
    const std::optional<float> value = ReadBoxValue<float>(text);
    if (!value) return EditOutcome::Refused();
    for (Face* face : SelectedFaceList(main.state, CurrentLODIndex(main.state)))
        for (FaceVertex& corner : face->Vertices) corner.Position.X += *value;
    return {};
}

// A row added at run time whose kind lacks a pass its edit needs is found
// by the model passes' check over every row, and no other row is: the
// corner-moving Fix above given EditKind::CommandIfChanged, and a box that
// moves corners given the software vector boxes' kind. The panels cannot
// show it: they show the stale centres a fresh refresh shows.
TEST_F(PanelOracleTest, ARowWhoseKindLacksAPassItsEditNeedsIsFoundByTheModelPasses) {
    W().AddCommand(ModelChangeCommand(kOracleShiftWithoutItsPasses));
    frmgeometry& g = G();
    g.AddValueBox(g.geometrysubframe, {.Kind = kPlainBox,
                                       .Change = EditKind::SoftwareVectorBox,
                                       .Level = RefreshLevel::Face,
                                       .Apply = oracleshifttext_Apply,
                                       .Name = "oracleshifttext",
                                       .At = {600, 6600},
                                       .Levels = ShownAt::FaceLevel,
                                       .Text = Shows(&Face::SoftwareVector1, Axis::X)});
    BindValueBoxes(W(), {g.ValueBoxes().back()});
    // The two, and rows of the program's beside them: a Fix, a Calculate
    // command, an import, a face position box and a hitzone box.
    const std::set<std::string> run = {"menu oracleshiftmenu",  "frmgeometry.oracleshifttext",
                                       "menu vertexordermenu",  "menu facenormalmenu",
                                       "menu objimportmenu",    "frmgeometry.Xfacetext",
                                       "frmhitzone.Xcentertext"};
    const RowFindings rows = RunEveryRow([&](const std::string& name) { return run.count(name) > 0; });
    EXPECT_EQ(rows.commands + rows.boxes, static_cast<int>(run.size()));
    EXPECT_TRUE(rows.notRun.empty());
    std::vector<std::string> found;
    for (const auto& [row, lines] : rows.found) found.push_back(row);
    std::ostringstream report;
    for (const auto& [row, lines] : rows.found)
        for (const std::string& line : lines) report << "\n  " << row << ": " << line;
    SCOPED_TRACE(report.str());
    ASSERT_EQ(found, (std::vector<std::string>{"frmgeometry.oracleshifttext", "menu oracleshiftmenu"}));
    const auto says = [&](const std::string& row, const std::string& what) {
        const std::vector<std::string>& lines = rows.found.at(row);
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(what) != std::string::npos; });
    };
    // The Fix: values moved off the fourth decimal, centres stale; the box
    // (whose kind rounds): centres stale alone. (The box is the first
    // control Tab reaches on the geometry panel at the face level, where the
    // focus goes when the window comes to the front: leaving it for
    // Xfacetext applied it once before its own row.)
    EXPECT_TRUE(says("menu oracleshiftmenu", "hitzone centre (1, 0, 1E-05): the rounding pass makes it (1, 0, 0)"));
    EXPECT_TRUE(says("menu oracleshiftmenu", "face 1 centre (1, 1, 0): a bounds pass makes it (2, 1, 1E-05)"));
    EXPECT_TRUE(says("frmgeometry.oracleshifttext", "face 1 centre (1.5, 1, 0): a bounds pass makes it (2, 1, 0)"));
    EXPECT_FALSE(says("frmgeometry.oracleshifttext", "the rounding pass"));
}

// The walk's box steps apply a box wherever its window is: each way the
// walk applies a box (Enter, the page keys, leaving it for a control of
// its window) applies a box of the hitzone window added as a row, whose
// item's list (meshlist) is on another window.
TEST_F(PanelOracleTest, TheWalkAppliesABoxOfAnyWindowEachWayItTypesIntoIt) {
    std::vector<std::string> applied;
    frmhitzone& hz = *W().hitzoneWindow;
    hz.AddValueBox(hz.hitzoneframe, {.Kind = kSteppingBox,
                         .Change = EditKind::HitzoneBox,
                         .Apply =
                             [&applied](frmmirvak&, const std::string& text) {
                                 applied.push_back(text);
                                 return EditOutcome{};
                             },
                         .Name = "oraclehitzonetext",
                         .At = {600, 5400},
                         .Text = Shows(&Mesh::TargetPoint, Axis::X)});
    BindValueBoxes(W(), {hz.ValueBoxes().back()});
    BuildSteps();
    const Step* box = nullptr;
    for (const Step& step : steps)
        if (step.name == "frmhitzone.oraclehitzonetext typed") box = &step;
    ASSERT_NE(box, nullptr);
    for (const Apply how : {Apply::Leave, Apply::Enter, Apply::PageUp, Apply::PageDown}) {
        SCOPED_TRACE(static_cast<int>(how));
        way = how;
        applied.clear();
        ASSERT_TRUE(box->can());
        box->run();
        EXPECT_EQ(applied.size(), 1u);
        EXPECT_EQ(S().ToolWindow.Text(), "hitzone");
    }
}

// The texture pages' level and tolerance bars and boxes show the colour
// entry picked, which no refresh shows again: the oracle reads them against
// the entry, and finds a bar or a box that shows another value, each by
// name; none while they show the entry.
TEST_F(PanelOracleTest, TheTexturePagesBarsAndBoxesAreReadAgainstTheColourEntryPicked) {
    const TintPageControls c = W().textureWindow->Page(TintPageKind::Transparency);
    ASSERT_TRUE(Reach(c.texturelist));
    guitest::ClickRow(*c.texturelist, 0);
    ASSERT_TRUE(Reach(c.colours[0]));
    guitest::ClickRow(*c.colours[0], 0);  // the hull's entry: level 128, tolerance 2
    ASSERT_EQ(c.levelbar->Value(), 128);
    EXPECT_TRUE(paneloracle::TintEditorsApart(W()).empty());

    // Moved as the page moves them, without their handlers.
    const auto quietly = [](ui::HScrollBar* bar, int value) {
        std::function<void()> change = std::exchange(bar->Change, nullptr);
        bar->SetValue(value);
        bar->Change = std::move(change);
    };
    quietly(c.levelbar, 127);
    quietly(c.tolerancebar, 1);
    c.leveltext->SetText("100");
    EXPECT_EQ(paneloracle::TintEditorsApart(W()),
              (std::vector<std::string>{
                  "frmtexture.transopacitybar shows 127, and the focused colour entry holds 128",
                  "frmtexture.transopacitytext shows 100, and the focused colour entry holds 128",
                  "frmtexture.transcolortolerancebar shows 1, and the focused colour entry holds 2"}));
    // A box's text that reads as the entry's value shows it.
    quietly(c.levelbar, 128);
    quietly(c.tolerancebar, 2);
    c.leveltext->SetText("0128");
    EXPECT_TRUE(paneloracle::TintEditorsApart(W()).empty());
}

}  // namespace mirvak::oracletest
