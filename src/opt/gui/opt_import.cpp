#include "opt/gui/opt_import.h"

#include <new>

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "opt/opt_reader.h"

namespace mirvak {

namespace {

StagedImport StageOptFile(frmmirvak& main, const std::string& path, const std::string& fileTitle) {
    OptImportResult result = StageOptImportFile(main.state, path, fileTitle);
    if (!result.Imported) return StagedImport::Refused(OptImportMessage(result, fileTitle, path));
    // The bitmaps are in place: the import goes on whatever memory is left,
    // without what could not be read when its message cannot be made.
    StagedImport staged;
    staged.Model = std::move(result.Model);
    try {
        staged.Warning = OptImportMessage(result, fileTitle, path);
    } catch (const std::bad_alloc&) {
    }
    return staged;
}

const Importer kOptImports[] = {
    {"import .OPT", "optimportmenu", ImportFileDialog("import .OPT file", "OPT file (*.opt)|*.opt", "*.opt"),
     TextureShown::AfterRounding, StageOptFile},
};

}  // namespace

std::vector<CommandRow> OptImports() { return ImportCommands(kOptImports); }

}  // namespace mirvak
