// The File menu's four imports ("import .OPT", "import .DXF", "import .OBJ",
// "import .KVZ"), each a row (Importer) of its subsystem's handler file,
// handed over as menu commands (app/gui/commands.h) by ImportCommands and
// run by one runner, RunImport:
//  1. nothing while no project is open (ProjectFolder empty);
//  2. the open-file dialog with the row's options; a cancel or an empty
//     name ends here, nothing changed;
//  3. the hourglass pointer, then the row's stage function with the chosen
//     file and its title (the dialog's, or the name without its folder);
//  4. when it staged the file, the import tail (EndImport,
//     app/gui/import_tail.h) with the staged model, the calculators it
//     hands over and the row's TextureShown;
//  5. the hourglass released, then with the row's title: a refusal or the
//     warning the stage left for after the import in a warning box, its
//     notice in an information box.
// A refusal changes nothing: no flag, no menu, no row, no file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/gui/commands.h"
#include "app/gui/import_tail.h"
#include "app/gui/post_edit.h"
#include "model/staged_model.h"
#include "ui/dialogs.h"
#include "util/refusal.h"

namespace mirvak {

class frmmirvak;

// What a row's stage function hands the runner: the model staged from the
// file with what ends it, or why nothing was imported.
struct StagedImport {
    // Empty: staged. Otherwise why nothing was imported (a refusal carried
    // back, util/refusal.h); the stage left the model, the lists and the
    // files as they were.
    RefusalText Refusal;
    StagedModel Model;
    // Run on the new meshes in the tail's calculators step (the OBJ and DXF
    // imports'), each returning its refresher.
    std::vector<EditCalculator> Calculators;
    // Shown after the import: what could not be read, faces that lost their
    // texture (a warning); what was passed over or split (information).
    std::string Warning;
    std::string Notice;

    static StagedImport Refused(RefusalText why) {
        StagedImport staged;
        staged.Refusal = std::move(why);
        return staged;
    }
};

// One import: the caption of its item of the File menu, which is also the
// title of its messages, the item's object name, its file dialog, where the
// tail shows the texture among its calculators, and its stage function. The
// stage reads the file (path; fileTitle is its name for messages) and
// stages it, writing only what the staging itself puts into the project
// folder (bitmaps); it never changes the model.
struct Importer {
    const char* Title;
    const char* Name;
    ui::FileDialogOptions Dialog;
    TextureShown Textures;
    StagedImport (*Stage)(frmmirvak& main, const std::string& path, const std::string& fileTitle);
};

// An import's file dialog: its title, its filter and the kind of file asked
// for.
ui::FileDialogOptions ImportFileDialog(const char* title, const char* filter, const char* defaultExt);

// A subsystem's import rows as menu commands, in their order: items of the
// File menu, enabled while a project is open (Enabled::WithProject), each
// running RunImport with its row. The rows must outlive the program's
// windows (a table at namespace scope).
std::vector<CommandRow> ImportCommands(std::span<const Importer> rows);

// What an import's item runs (above).
void RunImport(frmmirvak& main, const Importer& importer);

}  // namespace mirvak
