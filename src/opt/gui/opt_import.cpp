#include "opt/gui/opt_import.h"

#include <QAction>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_tail.h"
#include "opt/opt_reader.h"
#include "ui/dialogs.h"
#include "ui/hourglass.h"
#include "util/paths.h"

namespace mirvak {

namespace {
constexpr const char* kTitle = "import .OPT";
}  // namespace

void BindOptImport(frmmirvak& main) {
    QObject::connect(main.optimportmenu, &QAction::triggered, &main, [&main] { optimportmenu_Click(main); });
}

void optimportmenu_Click(frmmirvak& main) {
    State& state = main.state;
    if (state.ProjectFolder.empty()) return;
    ui::FileDialogOptions options;
    options.Title = "import .OPT file";
    options.DefaultExt = "*.opt";
    options.Filter = "OPT file (*.opt)|*.opt";
    const std::optional<ui::FileChoice> choice = ui::CurrentDialogs().OpenFile(options);
    if (!choice || choice->FileName.empty()) return;
    const std::string title = choice->FileTitle.empty() ? FileTitleOf(choice->FileName) : choice->FileTitle;

    OptImportResult result;
    {
        ui::Hourglass wait;
        result = StageOptImportFile(state, choice->FileName, title);
        if (result.Imported) EndImport(main, std::move(result.Model));
    }
    const std::string message = OptImportMessage(result, title);
    if (!message.empty()) ui::Warn(message, kTitle);
}

}  // namespace mirvak
