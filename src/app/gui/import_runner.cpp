/*
 * Turns import rows into File menu commands and runs one import. It stages the chosen file under
 * the hourglass, ends it through EndImport only when nothing refused it, then shows the messages
 * after the pointer is restored.
 */
#include "app/gui/import_runner.h"

#include <optional>

#include "app/gui/frmmirvak.h"
#include "ui/hourglass.h"
#include "util/paths.h"

namespace mirvak {

ui::FileDialogOptions ImportFileDialog(const char* title, const char* filter, const char* defaultExt) {
    ui::FileDialogOptions options;
    options.Title = title;
    options.Filter = filter;
    options.DefaultExt = defaultExt;
    return options;
}

std::vector<CommandRow> ImportCommands(std::span<const Importer> rows) {
    std::vector<CommandRow> commands;
    // Each command captures its row by reference, so the rows must outlive the commands.
    for (const Importer& row : rows)
        commands.push_back(
            {Menu::File, row.Title, row.Name, Enabled::WithProject, [&row](frmmirvak& main) { RunImport(main, row); }});
    return commands;
}

void RunImport(frmmirvak& main, const Importer& importer) {
    if (main.state.ProjectFolder.empty()) return;
    const std::optional<ui::FileChoice> choice = ui::CurrentDialogs().OpenFile(importer.Dialog);
    if (!choice || choice->FileName.empty()) return;
    // Without a dialog title, the name without its folder stands in for messages.
    const std::string title = choice->FileTitle.empty() ? FileTitleOf(choice->FileName) : choice->FileTitle;

    StagedImport staged;
    {
        // The hourglass lasts only until this block closes, so the pointer is back before any
        // message box opens.
        ui::Hourglass wait;
        staged = importer.Stage(main, choice->FileName, title);
        if (staged.Refusal.empty())
            EndImport(main, std::move(staged.Model), std::move(staged.Calculators), importer.Textures);
    }
    // These boxes are not exclusive: a file can yield a warning and a notice one after the other.
    if (!staged.Refusal.empty()) ui::Warn(staged.Refusal, importer.Title);
    if (!staged.Warning.empty()) ui::Warn(staged.Warning, importer.Title);
    if (!staged.Notice.empty())
        ui::CurrentDialogs().MsgBox(staged.Notice, ui::vbOKOnly + ui::vbInformation, importer.Title);
}

}  // namespace mirvak
