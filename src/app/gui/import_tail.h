// The one end of every import that brings a model into the open project:
// the OPT, KVZ, OBJ and DXF imports, which the one import runner
// (app/gui/import_runner.h) ends here. A reader stages what it read
// (model/staged_model.h: meshes, their names, texture records with their
// pictures, the raised pick counters), changes nothing until all of it is
// read, and then hands the staged model to EndImport.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "model/staged_model.h"
#include "ui/list_box.h"

namespace mirvak {

class frmmirvak;
class frmtexture;

// Where the tail shows texture 0 and reads the bitmap list again (its
// refresh step) among an import's calculators: after them and the rounding
// pass, the end of every import; or right after the bounds pass, before
// them, as the DXF import has it (it shows the texture window as soon as the
// file is read, before it computes anything). An import without calculators
// shows it after the rounding pass either way.
enum class TextureShown { AfterRounding, BeforeCalculators };

// In this order:
//  1. what ends the edit made, taking no memory: the stage functions put
//     their files in place last, once they have made room in the model's
//     lists for the staged records, so that from there to the append
//     nothing can fail;
//  2. the staged model appended to the model, which can no longer fail;
//  3. propbar, dispbar, "save .KVZ" and the two OPT writers enabled (the
//     four imports keep their state);
//  4. the post-edit steps of an import, ended through EndEdit: the model
//     marked changed first, once the append has succeeded; in the rows
//     step one meshlist row per new mesh, one row per new texture in both
//     texture lists (ticked when the texture has entries of that list's
//     kind), the current rows and the selection of the lists staying; the
//     view fitted to the whole model, the calculators (the OBJ and DXF
//     imports': each followed by its own rounding pass and refresher), the
//     rounding pass, then texture 0 shown (ShowFirstTexture) and the bitmap
//     list of the geometry window read again (before the calculators with
//     TextureShown::BeforeCalculators), then the scene, built once. No mesh,
//     face or vertex refresher runs (but those of the calculators).
// The staged model may hold no mesh. The tail writes no file: the staged
// bitmaps are in the project folder already. The caller shows its own
// messages afterwards. A want of memory (std::bad_alloc) in the steps after
// the append takes the whole import back (TakeImportBack) before it goes
// on to the caller: the model, its unsaved mark, the rows, the model
// commands' state and the project folder as they were.
void EndImport(frmmirvak& window, StagedModel&& staged, std::vector<EditCalculator>&& calculators,
               TextureShown textures);

// The import taken back: the model as undo noted it (TakeAppendBack), the
// meshlist and both texture lists cut back to meshRows and textureRows
// rows with textureRow current again, the files the staging put into the
// project folder where there was none removed (newFiles, their paths made
// before they went in place: the removal takes no memory), and the texture
// window, the bitmap list and the scene shown again when there is memory
// for it.
void TakeImportBack(frmmirvak& window, const AppendUndo& undo, int meshRows, int textureRows, int textureRow,
                    const std::vector<std::string>& newFiles);

// One row per texture from index `from` on in both texture lists, ticked
// when the texture has entries of that list's kind.
void AppendTextureRows(frmtexture& window, const std::vector<Texture>& textures, int32_t from);

// The rows of both texture lists for a whole model's textures, as
// AppendTextureRows from 0 makes them, ready to be swapped in
// (ui::ListBox::SwapRows).
struct TextureListRows {
    ui::ListBox::PreparedRows transparency, illumination;
};
TextureListRows PrepareTextureRows(const std::vector<Texture>& textures);

// Row 0 of both texture lists current and ticked, when there are textures;
// then TextureScreens(0): the texture window shows texture 0 and the view
// textures of every record are made anew from the bitmaps.
void ShowFirstTexture(frmmirvak& window);

}  // namespace mirvak
