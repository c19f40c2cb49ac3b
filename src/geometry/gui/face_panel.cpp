/*
 * Connects the face panel of the geometry window to the program and describes its value boxes as
 * rows the window builds. Delete and the mesh-choice OK share one removal path. RowsAfterRemoval
 * makes the outcome, the model edit fills the removal record, and EndEdit is called with fixed
 * steps. Flip Normal supplies its own refresh of the face screens, and Assign only opens the
 * dialog.
 */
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
    // Each handler holds main by reference, so main must outlive these buttons.
    g.facedeletebut->Click = [&main] { facedeletebut_Click(main); };
    g.normalflipbut->Click = [&main] { normalflipbut_Click(main); };
    g.faceassignbut->Click = [&main] { faceassignbut_Click(main); };
}

std::vector<ValueBoxRow> FacePanelBoxRows(frmgeometry& g) {
    const TransformBoxMembers members{.Position = {&g.Xfacetext, &g.Yfacetext, &g.Zfacetext},
                                      .Rotation = {&g.Xfaceangletext, &g.Yfaceangletext, &g.Zfaceangletext},
                                      .Scale = {&g.Xfacesizetext, &g.Yfacesizetext, &g.Zfacesizetext}};
    // Addresses of the window's fields, so each made box is stored back into Ifacenormtext,
    // Jfacenormtext or Kfacenormtext.
    ui::TextBox** normals[3] = {&g.Ifacenormtext, &g.Jfacenormtext, &g.Kfacenormtext};
    static const char* const kNormalAxes[3] = {"I", "J", "K"};
    constexpr int kLeft[3] = {600, 2400, 4200};
    std::vector<ValueBoxRow> rows;
    for (int a = 0; a < 3; ++a) {
        const Axis axis = static_cast<Axis>(a);
        for (ValueBoxRow& row : TransformBoxRows(EditLevel::Face, axis, members)) rows.push_back(std::move(row));
        const std::string normal = kNormalAxes[a];
        rows.push_back({.Name = normal + "facenormtext",
                        .At = {kLeft[a], 4680},
                        .ToolTip = normal + " face normal",
                        .BackColour = kNormalColour,
                        .Levels = ShownAt::FaceLevel,
                        .Text = Shows(&Face::Normal, axis),
                        .Member = normals[a]});
    }
    return rows;
}

void facedeletebut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    // Read before any face goes, because the mesh rows shown after the removal start from the mesh
    // that was current before it.
    const int32_t currentBefore = CurrentOf(main, ItemList::Mesh).Mesh;
    RemovalOutcome removal;
    const RemovalRows rows{.Lod = lod, .CurrentMeshBefore = currentBefore};
    // The outcome is built from removal while it is still empty, and the next line fills that same
    // object, so this order must stay.
    EditOutcome outcome = RowsAfterRemoval(main, removal, rows);
    removal = DeleteSelectedFaces(main.state, lod);
    outcome.Change = removal.Changed ? EditChange::Model : EditChange::Nothing;
    EndEdit(main, FixedSteps(EditKind::FaceDeleteOrAssign, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void normalflipbut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    EditOutcome outcome;
    // The face panel of the current row after the flip: with no usable row
    // the panel goes blank and the flip stays.
    outcome.Refresh = [&main, lod] { ShowItem(main, ItemList::Face, CurrentOf(main, ItemList::Face), lod); };
    // A flip count of zero, as when no face is selected, leaves the model unmarked.
    outcome.Change = FlipSelectedNormals(main.state, lod) > 0 ? EditChange::Model : EditChange::Nothing;
    EndEdit(main, FixedSteps(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void faceassignbut_Click(frmmirvak& main) { ShowMeshChoice(main, AssignPanel::Face); }

}  // namespace mirvak
