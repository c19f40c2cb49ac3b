#include "opt/gui/opt_import.h"

#include "app/gui/frmmirvak.h"
#include "app/gui/import_runner.h"
#include "opt/opt_reader.h"

namespace mirvak {

namespace {

StagedImport StageOptFile(frmmirvak& main, const std::string& path, const std::string& fileTitle) {
    OptImportResult result = StageOptImportFile(main.state, path, fileTitle);
    const std::string message = OptImportMessage(result, fileTitle, path);
    if (!result.Imported) return StagedImport::Refused(message);
    StagedImport staged;
    staged.Model = std::move(result.Model);
    staged.Warning = message;
    return staged;
}

}  // namespace

const Importer kOptImport{&frmmirvak::optimportmenu, "import .OPT",
                          ImportFileDialog("import .OPT file", "OPT file (*.opt)|*.opt", "*.opt"),
                          TextureShown::AfterRounding, StageOptFile};

}  // namespace mirvak
