// Every control of the editor with a handler bound, found by the walk
// itself (bound_controls.h: the tool windows' and the view window's
// controls and the windows themselves, the toolbars' buttons, the menu
// items, the dialogs the main window holds), reached as the user reaches it
// (a list with rows to click, an option with another chosen) and driven in
// each of its ways (a click, a key, a text typed and applied, a window
// clicked to the front) with no memory left to the program at all: each is
// either refused whole (one message, and the model, the unsaved mark, the
// modes, the options and the Options menu's marks, the buttons, every
// list's selection, current row and rows, every box, check box, type list
// and scroll bar as they were) or runs a handler needing no room (no
// message, and the windows showing the model: with the transformation
// preview running, all but the view's picture; the preview turned off after
// the drive); a key into a box the user cannot type into changes nothing.
// A drive that runs no handler of the control driven (a menu item bound to
// nothing), one whose handler tells nothing and changes nothing the user
// sees (nothing Look reads, nor the view's picture, nor the windows shown),
// a control that cannot be reached or a way that cannot be prepared is a
// finding, and so is a fault the program
// reports of itself, reaching, preparing, driving or after (a change of
// what the view shows that cannot be taken back, a build that compiles a
// list nothing counted). A new control is walked with the rest, without a
// row written for it: a check box a recipe adds to the mesh panel among
// them. The memory walk (RoomWalkMemoryTest) drives the same ways on a
// larger model, measuring what each takes of the system's memory.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/gui/commands.h"
#include "bound_controls.h"
#include "failed_allocation_runs.h"
#include "geometry/gui/frmmeshchoice.h"
#include "hitzone/gui/frmtransformation.h"
#include "mesh_file_text.h"
#include "model/bitmap_file.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "opt/opt_writer.h"
#include "post_edit_faults.h"
#include "project/project_file.h"
#include "recipe_rows.h"
#include "shown_state.h"
#include "support/peak_memory.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/program_faults.h"
#include "util/memory_room.h"

namespace mirvak::failruns {
namespace {

using boundcontrols::BoundControl;
using boundcontrols::ReachWithItem;

// The ways whose drive from where the walk prepares them does not yet reach
// what their control's handler does (a button waiting for an item picked,
// a toolbar button pressed already, a box whose PageUp steps nothing): each
// runs its handler, which asks and tells nothing and changes nothing. Known, and not failed while they do
// nothing; the list is to shrink as their preparations reach the work.
const std::set<std::string>& WaysReachingNothingYet() {
    static const std::set<std::string> ways = {
        "frmtexture.illumtextureviewer, pointer moved, click",
        "frmtexture.illumtexturelist, End",
        "frmtexture.illumcolortolerancetext, PageUp",
        "frmtexture.illumprioritymover, up",
        "frmtexture.illumprioritymover, down",
        "frmtexture.illumprioritymover, Space on up",
        "frmtexture.illumprioritymover, Space on down",
        "frmtexture.illumbrightnesstext, PageUp",
        "frmtexture.illumremovecolor, click",
        "frmtexture.illumremovecolor, Space",
        "frmtexture.transtextureviewer, pointer moved, click",
        "frmtexture.transtexturelist, End",
        "frmtexture.transcolortolerancetext, PageUp",
        "frmtexture.transprioritymover, up",
        "frmtexture.transprioritymover, down",
        "frmtexture.transprioritymover, Space on up",
        "frmtexture.transprioritymover, Space on down",
        "frmtexture.transopacitytext, PageUp",
        "frmtexture.transremovecolor, click",
        "frmtexture.transremovecolor, Space",
        "frmhitzone.targetidtext, PageUp",
        "frmhardpoint.hpaddbut, click",
        "frmhardpoint.hpaddbut, Space",
        "frmhardpoint.hpsetfacebut, click",
        "frmhardpoint.hpsetfacebut, Space",
        "frmhardpoint.hpsetvertexbut, click",
        "frmhardpoint.hpsetvertexbut, Space",
        "frmengineglow.Xegangletext, PageUp",
        "frmengineglow.Yegangletext, PageUp",
        "frmengineglow.Zegangletext, PageUp",
        "frmengineglow.Reginnertext, PageUp",
        "frmengineglow.Regoutertext, PageUp",
        "frmengineglow.Geginnertext, PageUp",
        "frmengineglow.Gegoutertext, PageUp",
        "frmengineglow.Beginnertext, PageUp",
        "frmengineglow.Begoutertext, PageUp",
        "frmengineglow.Aeginnertext, PageUp",
        "frmengineglow.Aegoutertext, PageUp",
        "frmengineglow.egaddbut, click",
        "frmengineglow.egaddbut, Space",
        "frmengineglow.egsetfacebut, click",
        "frmengineglow.egsetfacebut, Space",
        "frmmeshchoice.OKButton, click",
        "frmmeshchoice.OKButton, Space",
        "frmrenderscreen, Shift+Down",
        "frmrenderscreen.renderscreen, Ctrl+click off the middle",
        "frmgeometry, Up",
        "frmgeometry, Shift+Down",
        "frmgeometry.fgonop, click",
        "frmgeometry.fgonop, Space",
        "frmgeometry.Xmeshangletext, PageUp",
        "frmgeometry.Xmeshsizetext, PageUp",
        "frmgeometry.Ymeshangletext, PageUp",
        "frmgeometry.Ymeshsizetext, PageUp",
        "frmgeometry.Zmeshangletext, PageUp",
        "frmgeometry.Zmeshsizetext, PageUp",
        "frmgeometry.meshloddisttext, PageUp",
        "frmgeometry.Xfaceangletext, PageUp",
        "frmgeometry.Xfacesizetext, PageUp",
        "frmgeometry.Yfaceangletext, PageUp",
        "frmgeometry.Yfacesizetext, PageUp",
        "frmgeometry.Zfaceangletext, PageUp",
        "frmgeometry.Zfacesizetext, PageUp",
        "dispbar \"high level\", click",
        "dispbar \"mesh\", click",
        "dispbar \"wireframe\", click",
        "dispbar \"norm\", click",
        "propbar \"geometry\", click",
        "propbar \"subgeometry\", click",
        "propbar \"subtransparency\", click",
    };
    return ways;
}

// The bytes of an 8-bit bitmap of side x side in shades of grey.
std::vector<uint8_t> GreyBitmap(int32_t side) {
    std::array<uint8_t, 1024> palette{};
    for (size_t i = 0; i < 256; ++i) palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = static_cast<uint8_t>(i);
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * static_cast<size_t>(side));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i % 251);
    return EncodeTextureBitmap(side, side, palette, pixels);
}

class RoomWalkTest : public FailedAllocationRuns {
protected:
    // The project of the failed-allocation runs, its first texture with a
    // colour entry of each page, so that both pages' editors show one at
    // its first row; each file dialog answered with a file of the kind it
    // asks for (WriteInputs), so that open, the merge and the imports run
    // (a dialog asking for a kind the walk has none of is a finding).
    void SetUp() override {
        FailedAllocationRuns::SetUp();
        State model = RunsModel();
        model.Textures[0].IlluminationEntries = {{8, 3, 40, 200, 40}};
        ASSERT_EQ(WriteProjectFile(model, project, "runs.kvz"), "");
        Open();
        opened = Model();
        WriteInputs();
        fileAnswer = [this](const ui::FileDialogOptions& asked) -> std::optional<ui::FileChoice> {
            const auto file = inputs.find(asked.DefaultExt);
            if (file != inputs.end()) return guitest::Choice(file->second);
            unanswered.push_back("\"" + asked.Title + "\" (" + asked.DefaultExt + ")");
            return std::nullopt;
        };
    }

    // The files the file dialogs are answered with, by the kind they ask
    // for, in a folder of their own: a project of 3,000 faces over six
    // meshes and two bitmaps of 256 x 256, the same model as an OPT file
    // (written by the program's export), an OBJ and a DXF file, and a file
    // of the recipe's import.
    void WriteInputs() {
        const std::string folder = start + "/ship";
        fs::create_directory(folder);
        State ship;
        GeneratorOptions options;
        options.meshCount = 6;
        options.faceCount = 3000;
        options.textureCount = 2;
        options.textureSize = 256;
        ASSERT_EQ(GenerateModel(ship, options, folder), "");
        // Bitmaps of names of their own, which the merge brings in beside
        // the walk's.
        for (Texture& texture : ship.Textures) {
            const std::string own = "ship_" + texture.FileName;
            fs::rename(fs::path(folder) / texture.FileName, fs::path(folder) / own);
            for (Mesh& mesh : ship.Meshes)
                for (auto& lod : mesh.LODs)
                    for (Face& face : lod.Faces)
                        for (std::string& name : face.TextureNames)
                            if (name == texture.FileName) name = own;
            texture.FileName = own;
        }
        ASSERT_EQ(WriteProjectFile(ship, folder, "ship.kvz"), "");
        ship.ProjectFolder = folder;
        OptWriteHooks hooks;
        hooks.NextRandom = [] { return 0.5f; };
        ASSERT_EQ(ExportOpt(ship, OptGame::XWA, hooks), "");
        // The OBJ and DXF imports give their faces the program's default
        // texture, read from beside it.
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", GreyBitmap(256)), "");
        ASSERT_EQ(WriteFileAtomically(folder, "ship.obj", ModelObjText(ship, "\n")), "");
        ASSERT_EQ(WriteFileAtomically(folder, "ship.dxf", ModelDxfText(ship, DxfLayout::R12, "\r\n")), "");
        // The recipe's import, of its own tiny format.
        ASSERT_EQ(WriteFileAtomically(folder, "ship.tri", std::string(reciperows::kTwoTriangles)), "");
        inputs = {{"*.kvz", folder + "/ship.kvz"},
                  {"*.opt", OptFilePath(ship, OptGame::XWA)},
                  {"*.obj", folder + "/ship.obj"},
                  {"*.dxf", folder + "/ship.dxf"},
                  {"*.tri", folder + "/ship.tri"}};
    }

    // The control there to be driven, as the user gets at it: its window
    // in front with its panel, an item picked where it waits for one (a
    // list, for its rows); the "Assign to Mesh" window opened by its Assign
    // button. With room.
    bool Prepare(const BoundControl& control) {
        if (control.item) return control.item->isEnabled();
        if (control.bar) return boundcontrols::ReachButton(W(), *control.bar, control.button);
        QWidget* w = control.widget;
        if (W().meshchoiceWindow->isAncestorOf(w) && !W().meshchoiceWindow->Shown()) {
            if (!ReachWithItem(W(), G().meshassignbut)) return false;
            guitest::Click(G().meshassignbut);
            Idle();
        }
        bool there = ReachWithItem(W(), w);
        Idle();
        // The geometry window's controls act on the meshes chosen: with
        // none, a mesh's row is chosen first, so that the drive reaches
        // what the control does.
        ui::ListBox& meshes = *G().meshlist;
        if (there && G().isAncestorOf(w) && w != &meshes && meshes.SelCount() == 0 && meshes.ListCount() > 0 &&
            boundcontrols::ReachControl(W(), &meshes)) {
            guitest::ClickRow(meshes, 0);
            Idle();
            there = ReachWithItem(W(), w);
        }
        return there && boundcontrols::ThereToDrive(w);
    }

    shown::Seen Look() { return shown::Look(W(), start, QImage()); }

    // What a drive may change beside what Look reads: the view's picture,
    // the windows shown and the one in front.
    struct Beside {
        QImage frame;
        std::vector<std::string> windows;
    };
    Beside LookBeside() {
        Beside seen{h.Grab(), {}};
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) seen.windows.push_back(boundcontrols::ControlName(window));
        for (ui::Form* form : W().findChildren<ui::Form*>())
            if (form->Shown())
                seen.windows.push_back(boundcontrols::ControlName(form) + (form->IsActive() ? " active" : ""));
        std::sort(seen.windows.begin(), seen.windows.end());
        return seen;
    }
    static bool SameBeside(const Beside& a, const Beside& b) {
        return a.windows == b.windows && PixelsApart(a.frame, b.frame) <= kPixelsApart;
    }

    // The transformation preview's switches.
    std::vector<ui::CheckBox*> PreviewSwitches() {
        const frmtransformation& t = *W().transformationWindow;
        return {t.rotanimaxis, t.rotanimaim, t.rotanimdegree};
    }
    // Whether one of them is on.
    bool PreviewRuns() {
        const std::vector<ui::CheckBox*> switches = PreviewSwitches();
        return std::any_of(switches.begin(), switches.end(), [](const ui::CheckBox* box) { return box->Value() != 0; });
    }
    // Those on turned off as the user does, with room; whether they are.
    bool PreviewTurnedOff() {
        for (ui::CheckBox* box : PreviewSwitches())
            if (box->Value() != 0 && ReachWithItem(W(), box)) {
                guitest::ClickAt(box, boundcontrols::ClickPoint(box));
                Idle();
            }
        return !PreviewRuns();
    }

    // The faults the program reported since the last call, each a line
    // saying when.
    void FaultsReported(const std::string& when, std::vector<std::string>& found) {
        for (const std::string& fault : faults.Take()) found.push_back(when + ", the program reported: " + fault);
    }

    // What is done after a drive, with room: the "Assign to Mesh" window
    // closed, the preview turned off, the project opened anew whenever the
    // drive changed the model, the main window in front.
    void SetBack(std::vector<std::string>& found) {
        if (W().meshchoiceWindow->Shown()) guitest::Click(W().meshchoiceWindow->CancelButton);
        if (!PreviewTurnedOff()) found.push_back("the transformation preview could not be turned off after it");
        if (openAnew ? openAnew() : Model() != opened || S().ModelChanged != kNoUnsavedChanges) Open();
        if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
        Idle();
        FaultsReported("after it", found);
    }

    // What a drive with no room at all found, one line each: refused
    // whole, or run leaving the windows showing the model; a read-only way
    // changing nothing; no way running no handler.
    std::vector<std::string> Drive(const BoundControl& control, const boundcontrols::Way& way) {
        std::vector<std::string> found;
        const shown::Seen before = Look();
        const Beside besideBefore = LookBeside();
        const int runsBefore = runs.Of(control);
        FreshDialogs();
        // A colour for the dialogs that ask for one.
        for (int k = 0; k < 3; ++k) Dialogs().QueueColor(ui::RGB(10, 20, 200));
        {
            ScopedAvailableMemory none(0);
            way.drive();
            Idle();
        }
        const shown::Seen after = Look();
        const bool ran = runs.Of(control) != runsBefore;
        FaultsReported("driven", found);
        // Whatever ran, the view's lists follow the state: built anew, or
        // left to the next build.
        if (h.controller && !h.controller->ListsFollowTheState())
            found.push_back("left the view's lists behind the state: it changed what they draw and said nothing");
        for (const std::string& line : paneloracle::TintEditorsApart(W())) found.push_back(line);
        const std::vector<std::string> told = Dialogs().MsgBoxPrompts();
        std::string said;
        for (const std::string& prompt : told) said += " \"" + prompt + "\"";
        if (way.readOnly) {
            // A key into a box the user cannot type into.
            ++readOnly;
            if (!told.empty()) found.push_back("read-only, but told:" + said);
            for (const std::string& line : shown::Apart(before, after, W())) found.push_back("read-only, but " + line);
            return found;
        }
        ++driven;
        if (!ran) {
            found.push_back("ran no handler");
            return found;
        }
        // A handler that asks and tells nothing (no dialog: a message, a
        // file dialog, help) and changes nothing the user sees does
        // nothing: a control bound to a handler of nothing, or a way that
        // does not reach what its handler does.
        if (Dialogs().History().empty() && shown::Apart(before, after, W()).empty() &&
            SameBeside(besideBefore, LookBeside())) {
            if (WaysReachingNothingYet().count(control.name + ", " + way.name))
                ++reachingNothing;
            else
                found.push_back("ran a handler that did nothing");
            return found;
        }
        refused += told.empty() ? 0 : 1;
        // A drive that ran without a message left the windows showing the
        // model, as a refused one leaves them as they were; with the
        // transformation preview running, which moves the view at every
        // frame, all but the view's picture.
        if (told.empty())
            for (const std::string& line : Disagreements(nullptr, !PreviewRuns()))
                found.push_back("ran without a message, but " + line);
        if (told.size() > 1) found.push_back(std::to_string(told.size()) + " messages:" + said);
        if (told.size() == 1) {
            // A box refusing the text typed into it keeps that text for the
            // user to mend; refused for want of memory it shows what the
            // model holds, as everything else.
            const bool forMemory = told.front().find("memory") != std::string::npos;
            const auto* typed = dynamic_cast<const ui::TextBox*>(control.widget);
            const std::string typedName = typed ? typed->objectName().toStdString() + " \"" : "";
            for (const std::string& line : shown::Apart(before, after, W()))
                if (forMemory || !typed || line.rfind(typedName, 0) != 0)
                    found.push_back("refused (\"" + told.front() + "\"), but " + line);
        }
        return found;
    }

    // What was found of one drive, a failure (the first kFindingsTold of
    // them told).
    static constexpr int kFindingsTold = 40;
    void Report(const std::string& drive, const std::vector<std::string>& found) {
        if (found.empty() || ++findings > kFindingsTold) return;
        std::ostringstream report;
        report << drive << ":";
        for (const std::string& line : found) report << "\n  " << line;
        ADD_FAILURE() << report.str();
    }

    // The menu items the program never enables, by their control's name.
    std::set<std::string> NeverEnabled() {
        std::set<std::string> never;
        for (const frmmirvak::CommandItem& command : W().Commands())
            if (command.row.enabled == Enabled::Never) never.insert("menu " + std::string(command.row.name));
        return never;
    }

    // Each way of each control of `controls`, from where the walk stands:
    // the control reached and the way prepared with room (a control that
    // cannot be reached but a menu item the program never enables, or a way
    // that cannot be prepared, is a finding), then driven with no room at
    // all and checked, then the editor set back. Returns the names of the
    // controls reached.
    std::set<std::string> Walk(const std::vector<BoundControl>& controls) {
        for (const std::string& fault : faults.Take()) ADD_FAILURE() << "opening the project: " << fault;
        runs.Count(controls);
        const std::set<std::string> never = NeverEnabled();
        std::set<std::string> reached;
        for (const BoundControl& control : controls)
            for (const boundcontrols::Way& way : control.ways) {
                const std::string drive = control.name + ", " + way.name;
                std::vector<std::string> found;
                FreshDialogs();
                const bool there = Prepare(control);
                FaultsReported("reaching it", found);
                if (!there) {
                    if (never.count(control.name) && found.empty()) continue;
                    found.push_back("could not be reached");
                } else {
                    reached.insert(control.name);
                    const bool ready = !way.prepare || way.prepare();
                    Idle();
                    FaultsReported("preparing it", found);
                    if (!ready) found.push_back("could not be prepared");
                    unanswered.clear();
                    if (ready && found.empty())
                        for (const std::string& line : Drive(control, way)) found.push_back(line);
                    for (const std::string& asked : unanswered)
                        found.push_back("asked for a file of a kind the walk has none of: " + asked);
                }
                SetBack(found);
                Report(drive, found);
            }
        return reached;
    }

    model_snapshot::ModelSnapshot opened;
    // Whether SetBack opens the project anew (none: whenever the drive
    // changed the model or its mark).
    std::function<bool()> openAnew;
    guitest::PostEditFaultLog faults;
    boundcontrols::HandlerRuns runs;
    int findings = 0;
    int driven = 0;
    int refused = 0;
    int readOnly = 0;
    int reachingNothing = 0;  // of WaysReachingNothingYet
    // The files the file dialogs are answered with, by the kind they ask
    // for (their DefaultExt).
    std::map<std::string, std::string> inputs;
    // The file dialogs of the way driven that asked for a kind of file the
    // walk has none of.
    std::vector<std::string> unanswered;
};

// Every control is reached but the menu items the program never enables;
// with them the controls of the recipes, added as a recipe adds them (a
// Fix, an import, a value box and a check box of the mesh panel that
// changes what the view shows).
TEST_F(RoomWalkTest, EveryBoundControlShortOfRoomIsRefusedWholeOrNeedsNone) {
    reciperows::AddRecipeRows(W());
    reciperows::AddHiddenCheckBox(W());
    const std::vector<BoundControl> controls = boundcontrols::BoundControls(W());
    for (const char* recipe : {"frmgeometry.recipehiddencheck", "frmgeometry.recipevectortext", "menu recipefixmenu",
                               "menu recipeimportmenu"})
        EXPECT_TRUE(std::any_of(controls.begin(), controls.end(),
                                [&](const BoundControl& control) { return control.name == recipe; }))
            << recipe << " not found";
    EXPECT_FALSE(shown::Marks(W()).empty()) << "the Options menu's marks are read";
    const std::set<std::string> reached = Walk(controls);
    std::printf(
        "[ walk     ] %zu controls, %zu reached, %d ways driven: %d refused, %d ran (%d of them known to do nothing "
        "yet); %d read-only\n",
        controls.size(), reached.size(), driven, refused, driven - refused, reachingNothing, readOnly);
}

// What the walk finds of a drive it cannot count as done: a check box bound
// only to the mouse, whose Space runs no handler; a way that cannot be
// prepared; a fault the program reports while a way is prepared.
TEST_F(RoomWalkTest, ADriveThatRunsNoHandlerOrCannotBePreparedIsAFinding) {
    ui::CheckBox* mouseOnly = reciperows::AddHiddenCheckBox(W());
    mouseOnly->KeyClick = nullptr;
    std::vector<BoundControl> controls = boundcontrols::BoundControls(W());
    const auto named = [&](const std::string& name) {
        return *std::find_if(controls.begin(), controls.end(),
                             [&](const BoundControl& control) { return control.name == name; });
    };
    EXPECT_NONFATAL_FAILURE(Walk({named("frmgeometry.recipehiddencheck")}),
                            "frmgeometry.recipehiddencheck, Space:\n  ran no handler");
    BoundControl button = named("frmgeometry.meshdeletebut");
    button.ways = {{"click", [] {}, [] { return false; }}};
    EXPECT_NONFATAL_FAILURE(Walk({button}), "frmgeometry.meshdeletebut, click:\n  could not be prepared");
    button.ways = {{"click", [] {},
                    [] {
                        ui::TellProgramFault(ui::ProgramFault::PostEdit, "a fault");
                        return true;
                    }}};
    EXPECT_NONFATAL_FAILURE(Walk({button}),
                            "frmgeometry.meshdeletebut, click:\n  preparing it, the program reported: a fault");
}

// What the walk finds of a change of what the view shows that says it
// changes nothing: the recipe's check box hiding the meshes and ending as a
// change of the controls alone, which builds nothing and leaves nothing to
// the next build.
TEST_F(RoomWalkTest, AChangeOfWhatTheViewShowsThatSaysItChangesNothingIsAFinding) {
    ui::CheckBox* box = reciperows::AddHiddenCheckBox(W());
    ui::OnMouseUpOrKey(*box, [this, box] {
        std::vector<int32_t> meshes;
        for (const CurrentItem& row : SelectedOf(W(), ItemList::Mesh)) meshes.push_back(row.Mesh);
        SetMeshesVisible(S(), meshes, static_cast<int16_t>(box->Value() ? 0 : 1));
        EditOutcome outcome;
        outcome.Change = EditChange::Nothing;
        EndEdit(W(), FixedSteps(EditKind::ControlsOnly), outcome);
    });
    std::vector<BoundControl> controls = boundcontrols::BoundControls(W());
    const auto hidden = std::find_if(controls.begin(), controls.end(), [](const BoundControl& control) {
        return control.name == "frmgeometry.recipehiddencheck";
    });
    ASSERT_NE(hidden, controls.end());
    BoundControl once = *hidden;
    once.ways.resize(1);
    EXPECT_NONFATAL_FAILURE(Walk({once}), "left the view's lists behind the state");
}

// What the walk finds of a control that does nothing: a menu item bound to
// nothing runs no handler when chosen (its trigger is no handler of its);
// a menu command and a button whose handlers do nothing run one that tells
// nothing and changes nothing the user sees.
TEST_F(RoomWalkTest, AControlThatDoesNothingIsAFinding) {
    ui::AddMenuItem(W().filemenu, "Unbound", "recipeunboundmenu");
    W().AddCommand({Menu::File, "Idle", "recipeidlemenu", Enabled::Always, [](frmmirvak&) {}});
    ui::CommandButton* idle = G().meshdeletebut;
    idle->Click = nullptr;
    idle->MouseDown = nullptr;
    ui::OnMouseUpOrKey(*idle, [] {});
    const std::vector<BoundControl> controls = boundcontrols::BoundControls(W());
    const struct {
        const char* control;
        const char* found;
    } cases[] = {
        {"menu recipeunboundmenu", "menu recipeunboundmenu, trigger:\n  ran no handler"},
        {"menu recipeidlemenu", "menu recipeidlemenu, trigger:\n  ran a handler that did nothing"},
        {"frmgeometry.meshdeletebut", "frmgeometry.meshdeletebut, click:\n  ran a handler that did nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [&](const BoundControl& bound) { return bound.name == c.control; });
        ASSERT_NE(control, controls.end()) << "not among the bound controls";
        BoundControl once = *control;
        once.ways.resize(1);
        EXPECT_NONFATAL_FAILURE(Walk({once}), c.found);
    }
}

// A fault a log gathered and no test took is handed on when the log ends,
// to the log around it or to the net that fails the test.
TEST(ProgramFaultSinks, AFaultNoTestTookIsHandedOnWhenItsLogEnds) {
    EXPECT_NONFATAL_FAILURE(
        {
            guitest::PostEditFaultLog log;
            ui::TellProgramFault(ui::ProgramFault::Scene, "taken");
            EXPECT_EQ(log.Take(), std::vector<std::string>{"taken"});
            ui::TellProgramFault(ui::ProgramFault::Scene, "told after the last take");
        },
        "mirvak.scene: told after the last take");
    guitest::PostEditFaultLog outer;
    {
        guitest::PostEditFaultLog inner;
        ui::TellProgramFault(ui::ProgramFault::PostEdit, "left to the outer log");
    }
    EXPECT_EQ(outer.Take(), std::vector<std::string>{"left to the outer log"});
}

// The memory each way of the walk takes, measured: the process's resident
// peak (the graphics driver's share with the program's) through the drive
// and the paints after it, from a start without the reserve (not held
// while the ways are measured), the heap's free memory given back first,
// on a model where a need of a few megabytes shows (30,000 faces over 50
// meshes, the first texture's bitmap of 4096 x 4096, whose picture alone
// is more than the reserve, three of 1024 x 1024, the first mesh with 150
// hardpoints and 150 engine glows more). Each way's file dialog is
// answered with a file of its kind: a project of 3,000 faces (open and the
// merge), the same model as an OPT file of the program's own export, an
// OBJ and a DXF file. Every way driven with no room must take no more than
// the reserve the program keeps for what nothing counts (kMemoryReserve),
// refused or not; a way refused with no room that names its need is driven
// again with room, and must take no more than it named. Each way is told,
// one line, with what it named and took; a peak that cannot be read is a
// finding. The ways are dealt among kMemoryShards tests, each its own
// share of the controls, so that the test program's processes run them
// side by side. (A way that repaints the view takes what the frame takes,
// which grows with the faces drawn: 14 MB at most on this model but for
// the ways known below, some 16 on one of 60,000 faces, where the reserve
// would be met by a frame alone.)
constexpr int kMemoryShards = 8;

// The ways the memory walk finds at fault that are being mended: known, and
// not failed while they are at fault (each is printed). The list is to be
// emptied as they are.
const std::set<std::string>& MemoryFindingsKnown() {
    static const std::set<std::string> ways = {
        // A bitmap assigned again to the faces that show it, drawn as wire:
        // it names the face panel's rows (1 MB), and takes 4 to 5 MB given
        // room, the repaint after it, which the reserve holds.
        "frmgeometry.texturelist, double-click on the current row",
    };
    return ways;
}

// The megabytes a refusal names ("it needs about 24 MB of memory", "more
// than"), or nullopt.
std::optional<uint64_t> NamedNeedMB(const std::string& message) {
    for (const std::string lead : {"needs about ", "needs more than "}) {
        const size_t at = message.find(lead);
        if (at == std::string::npos) continue;
        const size_t from = at + lead.size();
        const size_t to = message.find(' ', from);
        if (const std::optional<double> mb = ParseValue<double>(message.substr(from, to - from)))
            return static_cast<uint64_t>(*mb);
    }
    return std::nullopt;
}

class RoomWalkMemoryTest : public RoomWalkTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RoomWalkTest::SetUp();
        if (!testmemory::ResetPeakResident()) GTEST_SKIP() << "the system does not let the peak be set back";
        State model;
        GeneratorOptions options;
        options.faceCount = 30000;
        options.textureCount = 4;
        options.textureSize = 1024;
        ASSERT_EQ(GenerateModel(model, options, project), "");
        Mesh& first = model.Meshes[0];
        for (int k = 0; k < 150; ++k) {
            first.Hardpoints.push_back({k % 40, {static_cast<float>(k % 10), static_cast<float>(k / 10), 1}});
            first.EngineGlows.push_back(RunsGlow(static_cast<float>(k % 15)));
        }
        ASSERT_EQ(WriteProjectFile(model, project, "runs.kvz"), "");
        // The first texture, the one the texture window shows, of 4096 x
        // 4096; a bitmap of 1024 x 1024 that no texture names, the first of
        // the project folder's listing; none of the small project's.
        ASSERT_EQ(WriteFileAtomically(project, model.Textures[0].FileName, GreyBitmap(4096)), "");
        for (const char* small : {"hull.bmp", "wing.bmp", "spare.bmp"}) fs::remove(fs::path(project) / small);
        ASSERT_EQ(WriteFileAtomically(project, "0large.bmp", GreyBitmap(1024)), "");
        Open();
        opened = Model();
        // The project opened anew only where a drive added or removed
        // records, as opening it takes longer than all else of a way: a
        // value changed leaves a model of the same need.
        openedRecords = Records();
        openAnew = [this] {
            if (Records() != openedRecords) return true;
            S().ModelChanged = kNoUnsavedChanges;
            return false;
        };
    }

    // How many records of each kind the model holds, mesh by mesh and
    // texture by texture.
    std::vector<size_t> Records() {
        std::vector<size_t> counts{S().Meshes.size(), S().Textures.size()};
        for (const Mesh& mesh : S().Meshes) {
            counts.push_back(mesh.Hardpoints.size());
            counts.push_back(mesh.EngineGlows.size());
            for (const auto& lod : mesh.LODs) counts.push_back(lod.Faces.size());
        }
        for (const Texture& texture : S().Textures) {
            counts.push_back(texture.IlluminationEntries.size());
            counts.push_back(texture.TransparencyEntries.size());
        }
        return counts;
    }
    std::vector<size_t> openedRecords;

    static constexpr uint64_t kMB = uint64_t{1} << 20;
    static std::string Megabytes(uint64_t bytes) { return FormatValue(static_cast<double>(bytes * 10 / kMB) / 10); }

    // The way driven with `room` (nullopt: the system's), each file dialog
    // answered with a file of its kind: whether its control's handler ran,
    // the messages, the peak it took.
    struct Measured {
        bool ran = false;
        std::vector<std::string> told;
        std::optional<uint64_t> peak;
    };
    Measured DriveMeasured(const BoundControl& control, const boundcontrols::Way& way, std::optional<uint64_t> room) {
        const int runsBefore = runs.Of(control);
        FreshDialogs();
        for (int k = 0; k < 3; ++k) Dialogs().QueueColor(ui::RGB(10, 20, 200));
        Measured measured;
        {
            std::optional<ScopedAvailableMemory> given;
            if (room) given.emplace(*room);
            GiveHeapFreeBack();
            measured.peak = testmemory::PeakBytesOf([&] {
                way.drive();
                Idle();
            });
        }
        measured.ran = runs.Of(control) != runsBefore;
        measured.told = Dialogs().MsgBoxPrompts();
        return measured;
    }

    // What a measured drive did, for its line: "ran", "told \"...\"" (a
    // refusal, or what it tells), "told n messages", "ran no handler".
    static std::string Outcome(const Measured& measured) {
        if (!measured.ran) return "ran no handler";
        if (measured.told.empty()) return "ran";
        if (measured.told.size() == 1) return "told \"" + measured.told.front() + "\"";
        return "told " + std::to_string(measured.told.size()) + " messages";
    }

    // Each way of `controls` prepared with room and driven with none,
    // measured; a refusal that names its need driven again with room. A
    // line for each.
    void MemoryWalk(const std::vector<BoundControl>& controls) {
        // The reserve not held (the room a reading gives is the same held
        // or not), so that the ways are measured from a start without it:
        // held at the start, a way that reads the room lets it go, and up
        // to its worth of what the way takes would fall below the start;
        // taken back by a way given room, it would count as the way's own.
        HoldMemoryReserve(false);
        for (const std::string& fault : faults.Take()) ADD_FAILURE() << "opening the project: " << fault;
        runs.Count(controls);
        const std::set<std::string> never = NeverEnabled();
        int measured = 0;
        int readOnlyWays = 0;
        int neverEnabled = 0;
        for (const BoundControl& control : controls)
            for (const boundcontrols::Way& way : control.ways) {
                // A key into a box the user cannot type into runs no
                // handler: the plain walk holds it to changing nothing.
                if (way.readOnly) {
                    ++readOnlyWays;
                    continue;
                }
                const std::string drive = control.name + ", " + way.name;
                std::vector<std::string> found;
                const auto prepared = [&] {
                    FreshDialogs();
                    const bool ready = Prepare(control) && (!way.prepare || way.prepare());
                    Idle();
                    FaultsReported("preparing it", found);
                    return ready;
                };
                if (!prepared()) {
                    if (never.count(control.name) && found.empty()) {
                        ++neverEnabled;
                        continue;
                    }
                    found.push_back("could not be prepared");
                    SetBack(found);
                    std::printf("[ memory   ] %s: could not be prepared\n", drive.c_str());
                    Report(drive, found);
                    continue;
                }
                // Measured once: a way that draws what the process has not
                // drawn before takes the graphics driver's programs for it
                // the first time (tens of MB), which its need counts.
                ++measured;
                unanswered.clear();
                const Measured none = DriveMeasured(control, way, 0);
                FaultsReported("driven", found);
                std::string line = "with no room " + Outcome(none);
                if (!none.ran) found.push_back("ran no handler");
                if (none.peak) {
                    line += ", took " + Megabytes(*none.peak) + " MB";
                    if (*none.peak > kMemoryReserve)
                        found.push_back("took " + Megabytes(*none.peak) + " MB with no room: more than the reserve (" +
                                        Megabytes(kMemoryReserve) + " MB)");
                } else {
                    line += ", its peak not read";
                    found.push_back("with no room, its peak could not be read");
                }
                const std::optional<uint64_t> named =
                    none.ran && none.told.size() == 1 ? NamedNeedMB(none.told.front()) : std::nullopt;
                if (named) {
                    SetBack(found);
                    line += "; named " + std::to_string(*named) + " MB";
                    if (!prepared()) {
                        found.push_back("could not be prepared again to be driven with room");
                    } else {
                        const Measured given = DriveMeasured(control, way, std::nullopt);
                        FaultsReported("driven with room", found);
                        if (!given.told.empty()) line += ", given room " + Outcome(given);
                        if (!given.ran) found.push_back("given room, ran no handler");
                        // Given room the way runs through: what it took is
                        // then what it named.
                        for (const std::string& message : given.told)
                            found.push_back("named " + std::to_string(*named) +
                                            " MB with no room, and given room told: \"" + message + "\"");
                        if (!given.peak) {
                            line += ", its peak given room not read";
                            found.push_back("given room, its peak could not be read");
                        } else {
                            const uint64_t took = std::max<uint64_t>(*given.peak, 1);
                            const double namedOverTaken = static_cast<double>(*named * kMB * 100 / took) / 100;
                            line += ", took " + Megabytes(took) + " MB given it: named over taken " +
                                    FormatValue(namedOverTaken);
                            if (took > *named * kMB)
                                found.push_back("named " + std::to_string(*named) + " MB with no room, and took " +
                                                Megabytes(took) + " MB given it");
                        }
                    }
                }
                for (const std::string& asked : unanswered)
                    found.push_back("asked for a file of a kind the walk has none of: " + asked);
                SetBack(found);
                std::printf("[ memory   ] %s: %s\n", drive.c_str(), line.c_str());
                if (!found.empty() && MemoryFindingsKnown().count(drive)) {
                    for (const std::string& finding : found)
                        std::printf("[ known    ] %s: %s\n", drive.c_str(), finding.c_str());
                    continue;
                }
                Report(drive, found);
            }
        std::printf("[ memory   ] %d ways measured; not driven: %d read-only, %d of menu items never enabled\n",
                    measured, readOnlyWays, neverEnabled);
    }
};

TEST_P(RoomWalkMemoryTest, EveryWayWithNoRoomTakesNoMoreThanTheReserveOrItsNamedNeed) {
    const std::vector<BoundControl> all = boundcontrols::BoundControls(W());
    std::vector<BoundControl> share;
    for (size_t k = 0; k < all.size(); ++k)
        if (static_cast<int>(k % kMemoryShards) == GetParam()) share.push_back(all[k]);
    MemoryWalk(share);
}

INSTANTIATE_TEST_SUITE_P(Shares, RoomWalkMemoryTest, ::testing::Range(0, kMemoryShards));

class RoomWalkMemoryFindings : public RoomWalkMemoryTest {};

// What the memory walk finds of a command of the File menu that takes more
// than it may: one that reads the room as a command counting its need after
// it does (the reserve then let go of) and takes 24 MiB whatever it finds,
// more than the reserve; one that names 1 MB and takes 8 MiB given room;
// one that asks for a kind of file the walk has none of.
TEST_F(RoomWalkMemoryFindings, AWayTakingMoreThanItMayIsAFinding) {
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    std::vector<uint8_t> held;
    const auto take = [&held](uint64_t bytes) {
        held.assign(bytes, 1);
        Idle();
        std::vector<uint8_t>().swap(held);
    };
    const struct {
        const char* name;
        std::function<void(frmmirvak&)> run;
        const char* found;
    } cases[] = {
        {"recipegreedymenu",
         [&](frmmirvak&) {
             AvailableMemory();
             take(24 * kMiB);
         },
         "MB with no room: more than the reserve"},
        {"recipeundercountmenu",
         [&](frmmirvak&) {
             if (const std::string why = MemoryShortfall(kMiB); !why.empty())
                 return ui::Warn("Nothing was changed. " + why);
             take(8 * kMiB);
         },
         "named 1 MB with no room, and took"},
        {"recipefilemenu",
         [](frmmirvak&) {
             ui::FileDialogOptions asked;
             asked.Title = "open .XYZ file";
             asked.DefaultExt = "*.xyz";
             ui::CurrentDialogs().OpenFile(asked);
         },
         "asked for a file of a kind the walk has none of: \"open .XYZ file\" (*.xyz)"},
    };
    for (const auto& c : cases) W().AddCommand({Menu::File, c.name, c.name, Enabled::Always, c.run});
    const std::vector<BoundControl> controls = boundcontrols::BoundControls(W());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto control = std::find_if(controls.begin(), controls.end(), [&](const BoundControl& bound) {
            return bound.name == "menu " + std::string(c.name);
        });
        ASSERT_NE(control, controls.end()) << "not among the bound controls";
        EXPECT_NONFATAL_FAILURE(MemoryWalk({*control}), c.found);
    }
}

}  // namespace
}  // namespace mirvak::failruns
