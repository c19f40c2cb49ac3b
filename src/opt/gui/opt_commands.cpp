#include "opt/gui/opt_commands.h"

#include <QAction>

#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "opt/opt_writer.h"
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/hourglass.h"

namespace mirvak {

namespace {

bool writing = false;

// The guard against a second write, with the hourglass, for the command's
// whole run.
class WriteScope {
public:
    WriteScope() { writing = true; }
    ~WriteScope() { writing = false; }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

private:
    ui::Hourglass wait_;
};

void CreateOpt(frmmirvak& main, OptGame game) {
    if (writing) return;
    State& state = main.state;
    frmstatusbar& status = *main.statusbarWindow;
    std::string error;
    {
        WriteScope scope;
        status.Begin(state.MeshCount(), "");
        if (game == OptGame::XvT) status.SetFocus();

        OptWriteHooks hooks;
        hooks.BeforeMesh = [&](int32_t m) {
            const auto i = static_cast<size_t>(m);
            status.SetText("Writing " + (i < state.MeshNames.size() ? state.MeshNames[i] : std::string()));
            DoEventsWithoutInput();
        };
        hooks.AfterMesh = [&](int32_t m) { status.Progress(m + 1); };
        error = ExportOpt(state, game, hooks);
        status.End();
    }
    if (error.empty()) {
        // Written: a want of memory from here on is told as one after it.
        ui::NoteToGuard(ui::GuardNote::ChangeMade);
        ui::CurrentDialogs().Beep();
        return;
    }
    // The message says so; the windows are shown again as after any want of
    // memory (the hooks' own, the toolkit's event processing among them, end
    // the build too).
    if (error.starts_with(kOptNoMemory)) ui::NoteToGuard(ui::GuardNote::WantOfMemoryTold);
    ui::Warn(error, game == OptGame::XvT ? "create .OPT (XvT)" : "create .OPT (XWA)");
}

}  // namespace

std::vector<CommandRow> OptExports() {
    return {{Menu::File, "create .OPT (XWA)", "optxwacreatemenu", Enabled::WithModel, optxwacreatemenu_Click},
            {Menu::File, "create .OPT (XvT)", "optxvtcreatemenu", Enabled::WithModel, optxvtcreatemenu_Click}};
}

void optxwacreatemenu_Click(frmmirvak& main) { CreateOpt(main, OptGame::XWA); }
void optxvtcreatemenu_Click(frmmirvak& main) { CreateOpt(main, OptGame::XvT); }

}  // namespace mirvak
