// The list rows that follow the model after an edit took meshes or textures
// out of it (mesh delete, face delete, the "Assign to Mesh" OK, later the
// texture assignment): meshlist from MeshNames with its rows mirroring the
// flags, and both texture lists from Textures with their check marks moving
// with their textures.
#pragma once

#include <cstdint>
#include <vector>

namespace mirvak {

class frmmirvak;

// The check marks and current rows of transtexturelist and illumtexturelist
// before an operation that may remove textures.
struct TextureListMarks {
    std::vector<bool> TransparencyChecked;
    std::vector<bool> IlluminationChecked;
    int32_t TransparencyCurrent = -1;
    int32_t IlluminationCurrent = -1;
};
TextureListMarks ReadTextureListMarks(const frmmirvak& main);

// Both texture lists rebuilt with a TextureLabel row per texture; the marks
// of before move with their textures and each list's current row keeps its
// position (-1 when that row went). removed: the former indices of the
// removed textures, ascending (none: the rows are relabelled all the same).
void ShowTextureRows(frmmirvak& main, const TextureListMarks& before, const std::vector<int32_t>& removed);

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
