#include "opt/gui/opt_commands.h"

#include <QApplication>
#include <QCursor>

#include "app/gui/frmstatusbar.h"
#include "opt/opt_writer.h"
#include "ui/dialogs.h"

namespace mirvak {

namespace {

std::function<float()>& TextureIdSource() {
    static std::function<float()> source;
    return source;
}

bool writing = false;

// The hourglass and the guard against a second write, for the command's
// whole run.
class WriteScope {
public:
    WriteScope() {
        writing = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WriteScope() {
        QApplication::restoreOverrideCursor();
        writing = false;
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
};

}  // namespace

void SetOptTextureIdSource(std::function<float()> source) { TextureIdSource() = std::move(source); }

void CreateOptCommand(State& state, frmstatusbar& status, OptGame game) {
    if (writing) return;
    std::string error;
    {
        WriteScope scope;
        status.Begin(state.MeshCount(), "");
        if (game == OptGame::XvT) status.SetFocus();

        OptWriteHooks hooks;
        hooks.NextRandom = TextureIdSource();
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
        ui::CurrentDialogs().Beep();
    } else {
        ui::CurrentDialogs().MsgBox(error, ui::vbOKOnly + ui::vbExclamation,
                                    game == OptGame::XvT ? "create .OPT (XvT)" : "create .OPT (XWA)");
    }
}

}  // namespace mirvak
