#include "opt/gui/opt_import.h"

#include <QAction>
#include <QApplication>
#include <QCursor>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "model/bounds.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "opt/opt_reader.h"
#include "project/project_load.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

constexpr const char* kTitle = "import .OPT";

// The hourglass pointer while the import works.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The window side of an import that brought something in: menus and
// toolbars, the new rows, the view fitted to the whole model, the rounding,
// texture 0 in the texture window, the bitmaps listed, the scene rebuilt.
void ShowImported(frmmirvak& window, const OptImportResult& result) {
    State& state = window.state;
    frmgeometry& g = *window.geometryWindow;
    frmtexture& t = *window.textureWindow;

    window.propbar->setEnabled(true);
    window.dispbar->setEnabled(true);
    for (QAction* item : {window.savekvzmenu, window.optxwacreatemenu, window.optxvtcreatemenu}) item->setEnabled(true);

    for (int32_t k = result.FirstTexture; k < result.FirstTexture + result.TexturesAdded; ++k) {
        t.transtexturelist->AddItem(TextureLabel(k));
        t.illumtexturelist->AddItem(TextureLabel(k));
    }
    for (int32_t m = result.FirstMesh; m < result.FirstMesh + result.MeshesAdded; ++m)
        g.meshlist->AddItem(state.MeshNames[static_cast<size_t>(m)]);

    if (window.ViewController) {
        window.ViewController->UpdateBounds();
    } else {
        UpdateModelBounds(state);
        window.CreateCall();
    }
    RoundModel(state.Meshes);

    if (state.TextureCount() > 0) {
        for (ui::ListBox* list : {t.transtexturelist, t.illumtexturelist}) {
            list->SetListIndex(0);
            list->SetChecked(0, true);
        }
    }
    if (window.ViewController) window.ViewController->TextureScreens(0);
    g.texturelist->Refresh();
    window.CreateCall();
}

}  // namespace

void optimportmenu_Click(frmmirvak& window) {
    State& state = window.state;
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
        Hourglass wait;
        result = ImportOptFile(state, choice->FileName, title);
        if (result.Imported) ShowImported(window, result);
    }
    const std::string message = OptImportMessage(result, title);
    if (!message.empty()) ui::CurrentDialogs().MsgBox(message, ui::vbOKOnly + ui::vbExclamation, kTitle);
}

}  // namespace mirvak
