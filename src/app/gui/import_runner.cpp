#include "app/gui/import_runner.h"

#include <QAction>
#include <optional>

#include "app/gui/frmmirvak.h"
#include "opt/gui/opt_import.h"
#include "project/gui/project_commands.h"
#include "tools/gui/mesh_import_commands.h"
#include "ui/hourglass.h"
#include "util/paths.h"

namespace mirvak {

namespace {

// In the File menu's order.
const Importer* const kImporters[] = {&kOptImport, &kDxfImport, &kObjImport, &kMergeImport};

}  // namespace

ui::FileDialogOptions ImportFileDialog(const char* title, const char* filter, const char* defaultExt) {
    ui::FileDialogOptions options;
    options.Title = title;
    options.Filter = filter;
    options.DefaultExt = defaultExt;
    return options;
}

std::vector<QAction*> frmmirvak::ImportItems() const {
    std::vector<QAction*> items;
    for (const Importer* importer : kImporters) items.push_back(this->*importer->Item);
    return items;
}

void BindImports(frmmirvak& main) {
    for (const Importer* importer : kImporters)
        QObject::connect(main.*importer->Item, &QAction::triggered, &main,
                         [&main, importer] { RunImport(main, *importer); });
}

void RunImport(frmmirvak& main, const Importer& importer) {
    if (main.state.ProjectFolder.empty()) return;
    const std::optional<ui::FileChoice> choice = ui::CurrentDialogs().OpenFile(importer.Dialog);
    if (!choice || choice->FileName.empty()) return;
    const std::string title = choice->FileTitle.empty() ? FileTitleOf(choice->FileName) : choice->FileTitle;

    StagedImport staged;
    {
        ui::Hourglass wait;
        staged = importer.Stage(main, choice->FileName, title);
        if (staged.Refusal.empty())
            EndImport(main, std::move(staged.Model), std::move(staged.Calculators), importer.Textures);
    }
    if (!staged.Refusal.empty()) ui::Warn(staged.Refusal, importer.Title);
    if (!staged.Warning.empty()) ui::Warn(staged.Warning, importer.Title);
    if (!staged.Notice.empty())
        ui::CurrentDialogs().MsgBox(staged.Notice, ui::vbOKOnly + ui::vbInformation, importer.Title);
}

}  // namespace mirvak
