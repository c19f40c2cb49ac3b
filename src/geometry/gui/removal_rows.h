// The list rows that follow the model after an edit took meshes or textures
// out of it (mesh delete, face delete, the "Assign to Mesh" OK, later the
// texture assignment): meshlist from MeshNames with its rows mirroring the
// flags. The texture lists follow through RefillTextureLists.
#pragma once

#include <cstdint>
#include <vector>

namespace mirvak {

class frmmirvak;

// meshlist rebuilt from MeshNames: row m selected exactly when mesh m is
// selected at lod, and the current row that of mesh currentBefore (an index
// before the removals) at its new place, -1 when it went or there was none.
// Returns that current row.
int32_t ShowMeshRows(frmmirvak& main, int32_t lod, int32_t currentBefore, const std::vector<int32_t>& removedMeshes);

// TextureScreens of transtexturelist's current row, -1 when it has none.
void ShowCurrentTexture(frmmirvak& main);

// The geometry window's panels after a removal at LOD lod: MeshScreens of
// currentMesh (meshlist's current row as ShowMeshRows left it) at "high"
// when meshes are left, else MeshScreens(-1, lod); then FaceScreens and
// VertexScreens blank.
void ShowPanelsAfterRemoval(frmmirvak& main, int32_t lod, int32_t currentMesh);

}  // namespace mirvak
