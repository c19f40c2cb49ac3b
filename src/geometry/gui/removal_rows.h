// The ending of an edit that took meshes or texture records out of the model
// (mesh delete, face delete, the "Assign to Mesh" OK): the rows step writes
// meshlist from MeshNames with its rows mirroring the flags and, where the
// edit may have changed the texture records, both texture lists
// (RefillTextureLists); the own refresh shows the texture window's current
// texture again and the geometry window's panels for what is left.
#pragma once

#include <cstdint>

#include "app/gui/post_edit.h"
#include "geometry/removal.h"

namespace mirvak {

class frmmirvak;

// What the lists show after a removal at LOD Lod.
struct RemovalRows {
    int32_t Lod = 0;
    // meshlist's current mesh before the edit: current again at its new
    // index, unless it went; -1 leaves meshlist without a current row (the
    // mesh delete).
    int32_t CurrentMeshBefore = -1;
    // Both texture lists refilled with the removal's RemovedTextures (the
    // rows relabelled even when none went).
    bool TextureLists = true;
    // The texture window shows the texture its current row names now
    // (TextureScreens), before the panels.
    bool ShowTexture = true;
};

// The outcome that ends the removal, for StepsFor(kind, Other,
// RefreshLevel::Own) of a kind that marks only when changed. It is made
// before the removal, so that nothing takes memory between the change and
// EndEdit: its steps read `removal` and `rows` as they are when they run
// (the removal's outcome moved in after the change; both must live until
// EndEdit returns), and the caller sets Changed as the removal says.
// The rows step writes meshlist (MirrorMeshList with CurrentMeshBefore and
// the removal's RemovedMeshes) and the texture lists as rows asks; the own
// refresh runs TextureScreens of transtexturelist's current row (-1 when it
// has none) when rows asks, then MeshScreens of meshlist's current mesh at
// "high" when meshes are left (else MeshScreens(-1, Lod)), FaceScreens and
// VertexScreens of the current rows it leaves (blank when no face or corner
// stays selected).
EditOutcome RowsAfterRemoval(frmmirvak& main, const RemovalOutcome& removal, const RemovalRows& rows);

// TextureScreens of transtexturelist's current row, -1 when it has none.
void ShowCurrentTexture(frmmirvak& main);

}  // namespace mirvak
