// Every control of the editor with a handler bound, found by the walk
// itself (bound_controls.h: the tool windows' and the view window's
// controls, the toolbars' buttons, the menu items, the dialogs the main
// window holds), reached as the user reaches it and driven in each of its
// ways (a click, a key, a text typed and applied) with no memory left to
// the program at all: each is either refused whole (one message, and the
// model, the unsaved mark, the modes, the options, the buttons, every
// list's selection, current row and rows, every box, check box, type list
// and scroll bar as they were) or runs needing no room (no message); and no
// drive makes the program report a fault of itself (a change of what the
// view shows that cannot be taken back, a build that compiles a list
// nothing counted). A new control is walked with the rest, without a row
// written for it: a check box a recipe adds to the mesh panel among them.
#include <QApplication>

#include <algorithm>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bound_controls.h"
#include "failed_allocation_runs.h"
#include "geometry/gui/frmmeshchoice.h"
#include "hitzone/gui/frmtransformation.h"
#include "post_edit_faults.h"
#include "project/project_file.h"
#include "recipe_rows.h"
#include "shown_state.h"
#include "util/memory_room.h"

namespace mirvak::failruns {
namespace {

using boundcontrols::BoundControl;
using boundcontrols::ReachWithItem;

class RoomWalkTest : public FailedAllocationRuns {
protected:
    // The project of the failed-allocation runs, its first texture with a
    // colour entry of each page, so that both pages' editors show one at
    // its first row.
    void SetUp() override {
        FailedAllocationRuns::SetUp();
        State model = RunsModel();
        model.Textures[0].IlluminationEntries = {{8, 3, 40, 200, 40}};
        ASSERT_EQ(WriteProjectFile(model, project, "runs.kvz"), "");
        Open();
        opened = Model();
    }

    // The control there to be driven, as the user gets at it: its window
    // in front with its panel, an item picked where it waits for one; the
    // "Assign to Mesh" window opened by its Assign button. With room.
    bool Prepare(const BoundControl& control) {
        if (control.item) return control.item->isEnabled();
        if (control.bar) return boundcontrols::ReachButton(W(), *control.bar, control.button);
        QWidget* w = control.widget;
        if (W().meshchoiceWindow->isAncestorOf(w) && !W().meshchoiceWindow->Shown()) {
            if (!ReachWithItem(W(), G().meshassignbut)) return false;
            guitest::Click(G().meshassignbut);
            Idle();
        }
        const bool there = ReachWithItem(W(), w);
        Idle();
        return there && w->isVisible() && w->isEnabled();
    }

    shown::Seen Look() { return shown::Look(W(), start, QImage()); }

    // Whether one of the transformation preview's switches is on.
    bool PreviewRuns() {
        const frmtransformation& t = *W().transformationWindow;
        return t.rotanimaxis->Value() != 0 || t.rotanimaim->Value() != 0 || t.rotanimdegree->Value() != 0;
    }

    // Each way of each control of `controls`, from where the walk stands
    // (the project opened anew whenever a drive that ran changed the
    // model): driven with no room at all, then checked. Returns the names of
    // the controls reached.
    static constexpr int kFindingsTold = 40;
    std::set<std::string> Walk(const std::vector<BoundControl>& controls) {
        std::set<std::string> reached;
        int findings = 0;
        for (const BoundControl& control : controls)
            for (const boundcontrols::Way& way : control.ways) {
                FreshDialogs();
                if (!Prepare(control)) continue;
                reached.insert(control.name);
                if (way.prepare) {
                    way.prepare();
                    Idle();
                }
                const shown::Seen before = Look();
                faults.Take();
                FreshDialogs();
                // A colour for the dialogs that ask for one.
                for (int k = 0; k < 3; ++k) Dialogs().QueueColor(ui::RGB(10, 20, 200));
                {
                    ScopedAvailableMemory none(0);
                    way.drive();
                    Idle();
                }
                const shown::Seen after = Look();
                std::vector<std::string> found;
                for (const std::string& fault : faults.Take()) found.push_back("the program reported: " + fault);
                for (const std::string& line : paneloracle::TintEditorsApart(W())) found.push_back(line);
                const std::vector<std::string> told = Dialogs().MsgBoxPrompts();
                // A drive that ran without a message left the windows
                // showing the model, as a refused one leaves them as they
                // were. (A running transformation preview moves the view at
                // every frame: there the windows are not read.)
                if (told.empty() && !PreviewRuns())
                    for (const std::string& line : Disagreements())
                        found.push_back("ran without a message, but " + line);
                ++driven;
                refused += told.empty() ? 0 : 1;
                if (told.size() > 1) {
                    std::string said;
                    for (const std::string& prompt : told) said += " \"" + prompt + "\"";
                    found.push_back(std::to_string(told.size()) + " messages:" + said);
                }
                if (told.size() == 1) {
                    // A box refusing the text typed into it keeps that text
                    // for the user to mend; refused for want of memory it
                    // shows what the model holds, as everything else.
                    const bool forMemory = told.front().find("memory") != std::string::npos;
                    const auto* typed = dynamic_cast<const ui::TextBox*>(control.widget);
                    const std::string typedName = typed ? typed->objectName().toStdString() + " \"" : "";
                    for (const std::string& line : shown::Apart(before, after, W()))
                        if (forMemory || !typed || line.rfind(typedName, 0) != 0)
                            found.push_back("refused (\"" + told.front() + "\"), but " + line);
                }
                if (!found.empty() && ++findings <= kFindingsTold) {
                    std::ostringstream report;
                    report << control.name << ", " << way.name << ":";
                    for (const std::string& line : found) report << "\n  " << line;
                    ADD_FAILURE() << report.str();
                }
                if (W().meshchoiceWindow->Shown()) guitest::Click(W().meshchoiceWindow->CancelButton);
                if (Model() != opened || S().ModelChanged != kNoUnsavedChanges) Open();
                if (QApplication::activeWindow() != h.window.get()) guitest::ShowActive(h.window.get());
            }
        return reached;
    }

    model_snapshot::ModelSnapshot opened;
    guitest::PostEditFaultLog faults;
    int driven = 0;
    int refused = 0;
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
    const std::set<std::string> reached = Walk(controls);
    std::set<std::string> never;
    for (const frmmirvak::CommandItem& command : W().Commands())
        if (command.row.enabled == Enabled::Never) never.insert("menu " + std::string(command.row.name));
    std::ostringstream unreached;
    for (const BoundControl& control : controls)
        if (!reached.count(control.name) && !never.count(control.name)) unreached << "\n  " << control.name;
    EXPECT_TRUE(unreached.str().empty()) << "controls the walk did not reach:" << unreached.str();
    std::printf("[ walk     ] %zu controls, %zu reached, %d ways driven: %d refused, %d ran\n", controls.size(),
                reached.size(), driven, refused, driven - refused);
}

}  // namespace
}  // namespace mirvak::failruns
