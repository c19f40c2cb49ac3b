/*
 * Reads each texture list's check marks and current row. TextureListRows then works out the new
 * rows, marks and current row from the record count and the removed indices, and these are written
 * back to the list.
 */
#include "texture/gui/texture_list_refill.h"

#include "texture/gui/frmtexture.h"
#include "texture/texture_list_rows.h"

namespace mirvak {

void RefillTextureLists(frmtexture& window, int32_t textureCount, const std::vector<int32_t>& removedBefore) {
    for (ui::ListBox* list : {window.trans.texturelist, window.illum.texturelist}) {
        // Sized to the rows before the edit, one entry per old row.
        std::vector<bool> checkedBefore(static_cast<size_t>(list->ListCount()));
        for (int i = 0; i < list->ListCount(); ++i) checkedBefore[static_cast<size_t>(i)] = list->Checked(i);
        TextureListFill fill = TextureListRows(textureCount, checkedBefore, removedBefore, list->ListIndex());
        list->SetRows(std::move(fill.Rows));
        // Only the rows that should be checked are set; no row is unchecked here.
        for (size_t i = 0; i < fill.Checked.size(); ++i)
            if (fill.Checked[i]) list->SetChecked(static_cast<int>(i), true);
        list->SetListIndex(fill.Current);
    }
}

}  // namespace mirvak
