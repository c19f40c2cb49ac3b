#include "geometry/gui/face_panel.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/mesh_choice.h"
#include "geometry/gui/removal_rows.h"
#include "geometry/gui/transform_boxes.h"
#include "geometry/panel_edits.h"
#include "geometry/removal.h"

namespace mirvak {

void BindFacePanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    BindValueBoxes(
        main, TransformBoxRows(EditLevel::Face, {.Position = {g.Xfacetext, g.Yfacetext, g.Zfacetext},
                                                 .Rotation = {g.Xfaceangletext, g.Yfaceangletext, g.Zfaceangletext},
                                                 .Scale = {g.Xfacesizetext, g.Yfacesizetext, g.Zfacesizetext}}));
    g.facedeletebut->Click = [&main] { facedeletebut_Click(main); };
    g.normalflipbut->Click = [&main] { normalflipbut_Click(main); };
    g.faceassignbut->Click = [&main] { faceassignbut_Click(main); };
}

void facedeletebut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    const int32_t currentBefore = CurrentOf(main, ItemList::Mesh).Mesh;
    const RemovalOutcome removal = DeleteSelectedFaces(main.state, lod);
    EndEdit(main, StepsFor(EditKind::FaceDeleteOrAssign, EditTrigger::Other, RefreshLevel::Own),
            RowsAfterRemoval(main, removal, {.Lod = lod, .CurrentMeshBefore = currentBefore}));
}

void normalflipbut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    EditOutcome outcome;
    outcome.Changed = FlipSelectedNormals(main.state, lod) > 0;
    // Read after the flip: with no usable row the panel goes blank and the
    // flip stays.
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    outcome.Refresh = [&main, face, lod] { ShowItem(main, ItemList::Face, face, lod); };
    EndEdit(main, StepsFor(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void faceassignbut_Click(frmmirvak& main) { ShowMeshChoice(main, AssignPanel::Face); }

}  // namespace mirvak
