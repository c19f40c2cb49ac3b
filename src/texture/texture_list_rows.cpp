/*
 * Rebuilds a texture list after records were removed, with one label per texture, check marks
 * carried to the textures that stayed, and the current row kept when still in range.
 */
#include "texture/texture_list_rows.h"

#include <algorithm>

#include "model/list_rows.h"

namespace mirvak {

TextureListFill TextureListRows(int32_t textureCount, const std::vector<bool>& checkedBefore,
                                const std::vector<int32_t>& removedBefore, int32_t currentBefore) {
    TextureListFill fill;
    const auto count = static_cast<size_t>(std::max(textureCount, 0));
    fill.Rows.reserve(count);
    fill.Checked.assign(count, false);
    for (size_t i = 0; i < count; ++i) fill.Rows.push_back(TextureLabel(static_cast<int32_t>(i)));

    // Row i now holds the texture of the i-th former row that stayed.
    size_t next = 0;
    auto removed = removedBefore.begin();
    // Walks the former rows with a cursor into the ascending removed list and skips removed rows;
    // e.g. marks {on, off, on, on} with row 1 removed give {on, on, on}.
    for (size_t old = 0; old < checkedBefore.size() && next < count; ++old) {
        while (removed != removedBefore.end() && *removed < static_cast<int32_t>(old)) ++removed;
        if (removed != removedBefore.end() && *removed == static_cast<int32_t>(old)) continue;
        fill.Checked[next++] = checkedBefore[old];
    }
    fill.Current = currentBefore >= 0 && currentBefore < textureCount ? currentBefore : -1;
    return fill;
}

}  // namespace mirvak
