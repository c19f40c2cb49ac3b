#include "app/gui/import_tail.h"

#include <new>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmgeometry.h"
#include "model/list_rows.h"
#include "texture/gui/frmtexture.h"
#include "ui/file_list_box.h"
#include "ui/list_box.h"
#include "util/file_io.h"
#include "view/gui/cxxx.h"

namespace mirvak {

void EndImport(frmmirvak& window, StagedModel&& staged, std::vector<EditCalculator>&& calculators,
               TextureShown textures) {
    State& state = window.state;
    const PostEditSteps steps = FixedSteps(EditKind::Import);

    // The staged files are in place: from here to the append nothing takes
    // memory. The room in the model's lists was made by the stage before it
    // put a file in place (the append only checks it), the calculators move,
    // and each step's function holds its two references in itself.
    AppendedRange range;  // where the append puts the records, for the rows step
    EditOutcome outcome;
    outcome.Rows = [&window, &range] {
        const State& model = window.state;
        for (int32_t m = range.FirstMesh; m < range.FirstMesh + range.MeshCount; ++m)
            window.geometryWindow->meshlist->AddItem(model.MeshNames[static_cast<size_t>(m)]);
        AppendTextureRows(*window.textureWindow, model.Textures, range.FirstTexture);
    };
    outcome.Calculators = std::move(calculators);
    outcome.RefreshBeforeCalculators = textures == TextureShown::BeforeCalculators;
    outcome.Refresh = [&window] {
        ShowFirstTexture(window);
        window.geometryWindow->texturelist->SetPath(window.state.ProjectFolder);
    };
    outcome.TakenBackWhenMemoryRunsOut = true;

    // What taking the import back needs, noted before the append takes
    // anything: the steps after it (the rows, the calculators, the view)
    // take memory, and a want of it there takes the whole import back.
    const AppendUndo undo = AppendUndo::Of(state);
    const int meshRows = window.geometryWindow->meshlist->ListCount();
    const int textureRows = window.textureWindow->trans.texturelist->ListCount();
    const int textureRow = window.textureWindow->trans.texturelist->ListIndex();
    const std::vector<std::string> newFiles = std::move(staged.NewFiles);
    const bool modelCommands = window.propbar->isEnabled();
    try {
        // The model changes whole; EndEdit marks it changed first.
        range = AppendStagedModel(state, std::move(staged));
        window.EnableModelCommands();
        EndEdit(window, steps, outcome);
    } catch (const std::bad_alloc&) {
        TakeImportBack(window, undo, meshRows, textureRows, textureRow, newFiles);
        if (!modelCommands) window.DisableModelCommands();
        throw;
    }
}

void TakeImportBack(frmmirvak& window, const AppendUndo& undo, int meshRows, int textureRows, int textureRow,
                    const std::vector<std::string>& newFiles) {
    TakeAppendBack(window.state, undo);
    // First, before the lists' notices, which are the toolkit's.
    for (const std::string& path : newFiles) RemoveFile(path);
    ui::ListBox* meshlist = window.geometryWindow->meshlist;
    while (meshlist->ListCount() > meshRows) meshlist->RemoveItem(meshlist->ListCount() - 1);
    for (ui::ListBox* list : {window.textureWindow->trans.texturelist, window.textureWindow->illum.texturelist}) {
        while (list->ListCount() > textureRows) list->RemoveItem(list->ListCount() - 1);
        list->SetListIndex(textureRow);
    }
    // The texture window, the bitmap list and the view show the model as it
    // is again when there is memory for it; when there is not, their next
    // refresh does.
    try {
        ShowTexture(window, textureRow);
        window.geometryWindow->texturelist->SetPath(window.state.ProjectFolder);
        if (CXXX* view = window.ViewController) view->CreateCall({.Refusal = {.ByTheCaller = true}});
    } catch (const std::bad_alloc&) {
    }
}

void AppendTextureRows(frmtexture& t, const std::vector<Texture>& textures, int32_t from) {
    for (int32_t k = from; k < static_cast<int32_t>(textures.size()); ++k) {
        const Texture& texture = textures[static_cast<size_t>(k)];
        t.trans.texturelist->AddItem(TextureLabel(k));
        t.trans.texturelist->SetChecked(t.trans.texturelist->NewIndex(), texture.TransparencyCount() > 0);
        t.illum.texturelist->AddItem(TextureLabel(k));
        t.illum.texturelist->SetChecked(t.illum.texturelist->NewIndex(), texture.IlluminationCount() > 0);
    }
}

TextureListRows PrepareTextureRows(const std::vector<Texture>& textures) {
    std::vector<std::string> labels, labelsAgain;
    std::vector<uint8_t> transparency, illumination;
    labels.reserve(textures.size());
    transparency.reserve(textures.size());
    illumination.reserve(textures.size());
    for (int32_t k = 0; k < static_cast<int32_t>(textures.size()); ++k) {
        const Texture& texture = textures[static_cast<size_t>(k)];
        labels.push_back(TextureLabel(k));
        transparency.push_back(texture.TransparencyCount() > 0);
        illumination.push_back(texture.IlluminationCount() > 0);
    }
    labelsAgain = labels;
    return {ui::ListBox::PrepareRows(std::move(labels), std::move(transparency)),
            ui::ListBox::PrepareRows(std::move(labelsAgain), std::move(illumination))};
}

void ShowFirstTexture(frmmirvak& window) {
    frmtexture& t = *window.textureWindow;
    if (window.state.TextureCount() > 0) {
        for (ui::ListBox* list : {t.trans.texturelist, t.illum.texturelist}) {
            list->SetListIndex(0);
            list->SetChecked(0, true);
        }
    }
    ShowTexture(window, 0);
}

}  // namespace mirvak
