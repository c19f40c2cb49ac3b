/*
 * Runs the Assign to Mesh dialog for both Assign buttons. ShowMeshChoice keeps the fill that
 * FillMeshChoice builds on the dialog and lists its rows, and OK hands the chosen index and that
 * same fill to AssignToMesh. OK reuses the removal path of face deletion and fills the removal
 * record only once the assignment is done.
 */
#include "geometry/gui/mesh_choice.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "geometry/gui/frmmeshchoice.h"
#include "geometry/gui/removal_rows.h"
#include "ui/dialogs.h"

namespace mirvak {

void BindMeshChoice(frmmirvak& main) {
    frmmeshchoice& d = *main.meshchoiceWindow;
    d.OKButton->Click = [&main] { OKButton_Click(main); };
    d.CancelButton->Click = [&main] { CancelButton_Click(main); };
}

void ShowMeshChoice(frmmirvak& main, AssignPanel panel) {
    frmmeshchoice& d = *main.meshchoiceWindow;
    // The fill is rebuilt on every show, so OK decodes the index against the rows currently
    // listed.
    d.Fill = FillMeshChoice(main.state, panel);
    d.Show();
    d.BringToFront();
    d.meshlist->Clear();
    for (const std::string& row : d.Fill.Rows) d.meshlist->AddItem(row);
    // An index of -1 leaves no row chosen; OK then gets NoRowChosen and does nothing.
    d.meshlist->SetListIndex(-1);
}

void OKButton_Click(frmmirvak& main) {
    frmmeshchoice& d = *main.meshchoiceWindow;
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    const int32_t currentBefore = CurrentOf(main, ItemList::Mesh).Mesh;

    RemovalOutcome removal;
    RemovalRows rows{.Lod = lod, .CurrentMeshBefore = currentBefore};
    EditOutcome outcome = RowsAfterRemoval(main, removal, rows);
    AssignOutcome assigned = AssignToMesh(state, d.Fill, d.meshlist->ListIndex());
    // Every early return skips EndEdit and leaves the dialog shown, so the outcome built above
    // runs no step.
    switch (assigned.Result) {
    case AssignResult::NoRowChosen:
    case AssignResult::NotThisLevel:
        return;
    case AssignResult::Refused:
        ui::Warn(assigned.Message, "Assign to Mesh");
        return;
    case AssignResult::Done:
        break;
    }

    // Only a mesh assignment may take texture records out; the texture
    // window shows its current texture again when it did.
    rows.TextureLists = assigned.MeshLevel;
    rows.ShowTexture = assigned.MeshLevel && !assigned.RemovedTextures.empty();
    // These fields are written into the record RowsAfterRemoval was given, and only after the
    // assignment succeeded.
    removal.Changed = assigned.Changed;
    outcome.Change = assigned.Changed ? EditChange::Model : EditChange::Nothing;
    removal.RemovedMeshes = std::move(assigned.RemovedMeshes);
    removal.RemovedTextures = std::move(assigned.RemovedTextures);
    EndEdit(main, FixedSteps(EditKind::FaceDeleteOrAssign, EditTrigger::Other, RefreshLevel::Own), outcome);
    // The dialog hides only after Done; the other results keep it open for another choice.
    d.Hide();
}

void CancelButton_Click(frmmirvak& main) { main.meshchoiceWindow->Hide(); }

}  // namespace mirvak
