// The refreshers of the tool windows, one object beside the windows it
// fills, owned by the main window (frmmirvak::refreshers). Each fills its
// windows from the model and the current selection; with -1 for its item it
// blanks and disables them. A refresher that fails part-way (an index that
// names nothing, a value that has no row in its combo box, a list that lacks
// the row it needs) runs once more with -1 for the item it was given; that
// run reads no model data and cannot fail. Handlers and the post-edit steps
// call them through ShowItem and ShowTexture (app/gui/current_items.h).
//
// A refresher that writes the rows of a list below its own anew (the mesh
// panel's facelist, hardpointlist and engineglowlist, the face panel's
// vertex lists) leaves no panel showing an item its list no longer has
// current: the item current before stays current when its new row is
// selected, else the first selected row becomes current (as the LOD buttons
// make it), and the list's panel shows it; a list with no selected row has
// no current row and its panel is blank. The hardpoint and engine-glow
// lists come back with no row selected, so their panels are blank after the
// mesh panel's refresh. Emptying a list blanks its panel too: MeshScreens
// with -1 leaves every panel below the mesh panel blank (face, vertex,
// hardpoint, engine glow), FaceScreens with -1 the vertex boxes.
#pragma once

#include <cstdint>
#include <optional>

#include "model/list_rows.h"
#include "util/refusal.h"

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
    // LOD; then the face panel for facelist's current row as the rows
    // written anew keep it (with the vertex lists and boxes), and the
    // hardpoint and engine-glow panels blank.
    virtual void MeshScreens(int32_t WhichMesh, int32_t WhichLOD);
    // The face panel, the face's texture on the texture panel and in the
    // texture window, and the vertex lists of the LOD; then the vertex boxes
    // for the vertex lists' current row as the rows written anew keep it.
    // The face's mesh becomes meshlist's current row, its panel (and the
    // hitzone and transformation windows) showing it as it is now; the
    // face's row, when facelist has it, becomes facelist's current row.
    virtual void FaceScreens(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace);
    // The vertex boxes for the corner's row of the vertex lists.
    virtual void VertexScreens(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace, int32_t WhichVertex);
    // Both pages of the texture window, after the view textures of every
    // record are made anew where their bitmaps changed. The pages show the
    // picture of the texture's bitmap the view or an earlier showing made;
    // one not made yet is counted first (PreviewBytesPerPixel): short of its
    // room the pages show the grey placeholder, and the refusal is handed
    // back for the caller to tell (empty: none).
    virtual RefusalText TextureScreens(int32_t WhichTexture);
    virtual void HardpointScreens(int32_t WhichMesh, int32_t WhichHardpoint);
    virtual void EngineGlowScreens(int32_t WhichMesh, int32_t WhichEngineGlow);

protected:
    frmmirvak& main_;
    State& state_;

private:
    // The value boxes of every tool window that show a value of an Item
    // (their rows' Text, panels/panel_texts.h): enabled with the item's text,
    // enabled or disabled, or blank and disabled.
    template <class Item, class Each>
    void ForBoxesOf(Each&& each);
    template <class Item>
    void ShowBoxes(const Item& item);
    template <class Item>
    void EnableBoxes(bool enabled);
    template <class Item>
    void BlankBoxes();

    // The view control whose textures the texture refreshers upload.
    ViewControl& View();

    // The parts the refreshers above share. ShowFace is FaceScreens for a
    // face; corner is the current row of the vertex lists before they are
    // written anew. The mesh panel's refresh shows again the face that was
    // current and stays so (PanelOnly): meshlist keeps its current row (the
    // face may lie in another selected mesh) and the texture window its
    // texture (which the user may have changed since the face was shown).
    enum class FaceFollow { MeshAndTexture, PanelOnly };
    void ShowFace(int32_t WhichMesh, int32_t WhichLOD, int32_t WhichFace, const std::optional<ListRow>& corner,
                  FaceFollow follow);
    // The mesh panel, the hitzone and the transformation windows for the
    // mesh at the LOD, and its meshlist row current; NoSuchLOD: the mesh
    // lacks the LOD, the mesh panel's boxes are disabled and the rest stays.
    enum class MeshPanel { Shown, NoSuchLOD, Failed };
    MeshPanel ShowMeshPanel(int32_t WhichMesh, int32_t WhichLOD);
    // Those three windows blank and disabled, meshlist without a current row.
    void BlankMeshPanel();
    // The face panel blank and disabled, the vertex lists empty, the vertex
    // boxes blank.
    void BlankFace();
    // The vertex boxes for row `row` of the vertex lists, made their current
    // row.
    void ShowCornerRow(int32_t row);
    void BlankCorner();
    void BlankHardpoint();
    void BlankEngineGlow();
};

}  // namespace mirvak
