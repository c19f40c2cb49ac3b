// The texture window's two texture lists after an edit removed texture
// records or appended some: row i shows TextureLabel(i) for every record,
// the check marks move with their textures, and each list's current row
// keeps its position (none when that row is gone).
#pragma once

#include <cstdint>
#include <vector>

namespace mirvak {

class frmtexture;

// removedBefore: the removed records' indices as they were before the edit,
// ascending; textureCount: the records there are now. Rows of appended
// records are unchecked.
void RefillTextureLists(frmtexture& window, int32_t textureCount, const std::vector<int32_t>& removedBefore);

}  // namespace mirvak
