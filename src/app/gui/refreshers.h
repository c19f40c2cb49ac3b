// The refreshers of the tool windows, one object beside the windows it
// fills, owned by the main window (frmmirvak::refreshers). Each fills its
// windows from the model and the current selection; with -1 for its item it
// blanks and disables them. A refresher that fails part-way (an index that
// names nothing, a value that has no row in its combo box, a list that lacks
// the row it needs) runs once more with -1 for the item it was given; that
// run reads no model data and cannot fail. Handlers and the post-edit steps
// call them through ShowItem and ShowTexture (app/gui/current_items.h).
#pragma once

#include <cstdint>

namespace mirvak {

class frmmirvak;
class ViewControl;
struct State;

class Refreshers {
public:
    explicit Refreshers(frmmirvak& main);
    virtual ~Refreshers() = default;
    Refreshers(const Refreshers&) = delete;
    Refreshers& operator=(const Refreshers&) = delete;

    // The mesh panel of the geometry window, the hitzone and transformation
    // windows, and the face, hardpoint and engine-glow lists of the mesh's
    // LOD.
    virtual void MeshScreens(int32_t WhichMesh, int32_t WhichLOD);
    // The face panel, the face's texture on the texture panel and in the
    // texture window, and the vertex lists of the LOD.
    virtual void FaceScreens(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace);
    // The vertex boxes for the corner's row of the vertex lists.
    virtual void VertexScreens(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace, int32_t WhichVertex);
    // Both pages of the texture window, after the view textures of every
    // record are made anew where their bitmaps changed.
    virtual void TextureScreens(int32_t WhichTexture);
    virtual void HardpointScreens(int32_t WhichMesh, int32_t WhichHardpoint);
    virtual void EngineGlowScreens(int32_t WhichMesh, int32_t WhichEngineGlow);

protected:
    frmmirvak& main_;
    State& state_;

private:
    // The view control whose textures the texture refreshers upload.
    ViewControl& View();
};

}  // namespace mirvak
