// The rows of the texture window's two texture lists (transtexturelist,
// illumtexturelist) after an edit removed texture records or appended some.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mirvak {

// The rows one of the texture lists (transtexturelist, illumtexturelist)
// holds after textures were removed: Rows[i] = TextureLabel(i) for every
// texture; Checked[i] the check mark the row of texture i had before (the
// marks move with their textures; a row without a former row is unchecked);
// Current the list's current row, which keeps its position and is -1 when
// that row is gone. checkedBefore and currentBefore are the list as it was
// before the operation; removedBefore the removed rows, ascending.
struct TextureListFill {
    std::vector<std::string> Rows;
    std::vector<bool> Checked;
    int32_t Current = -1;
};
TextureListFill TextureListRows(int32_t textureCount, const std::vector<bool>& checkedBefore,
                                const std::vector<int32_t>& removedBefore, int32_t currentBefore);

}  // namespace mirvak
