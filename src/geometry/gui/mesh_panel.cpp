#include "geometry/gui/mesh_panel.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/mesh_choice.h"
#include "geometry/gui/removal_rows.h"
#include "geometry/gui/transform_boxes.h"
#include "geometry/mesh_settings.h"
#include "geometry/panel_edits.h"
#include "geometry/removal.h"
#include "ui/dialogs.h"

namespace mirvak {

void BindMeshPanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    g.meshvisiblecheck->MouseUp = [&main](int, int, float, float) { meshvisiblecheck_MouseUp(main); };
    g.meshdeletebut->Click = [&main] { meshdeletebut_Click(main); };
    g.meshassignbut->Click = [&main] { meshassignbut_Click(main); };
    g.meshlist->DblClick = [&main] { meshlist_DblClick(main); };
}

std::vector<ValueBoxRow> MeshPanelBoxRows(frmgeometry& g) {
    const TransformBoxMembers members{.Position = {&g.Xmeshtext, &g.Ymeshtext, &g.Zmeshtext},
                                      .Rotation = {&g.Xmeshangletext, &g.Ymeshangletext, &g.Zmeshangletext},
                                      .Scale = {&g.Xmeshsizetext, &g.Ymeshsizetext, &g.Zmeshsizetext}};
    std::vector<ValueBoxRow> rows;
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z})
        for (ValueBoxRow& row : TransformBoxRows(EditLevel::Mesh, axis, members)) rows.push_back(std::move(row));
    rows.push_back({.Kind = kChangeOnlyBox,
                    .Change = EditKind::LODDistanceBox,
                    .Level = RefreshLevel::Mesh,
                    .Apply = meshloddisttext_Apply,
                    .Name = "meshloddisttext",
                    .At = {2400, 2880},
                    .ToolTip = "cloaking distance (km)",
                    .BackColour = kLodDistanceColour,
                    .Levels = ShownAt::MeshLevel,
                    .Text = Shows(&MeshLOD::LODDistance),
                    .Member = &g.meshloddisttext});
    return rows;
}

EditOutcome meshloddisttext_Apply(frmmirvak& main, const std::string& text) {
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    if (!AnyMeshSelectedAt(state, lod)) return {};
    const std::optional<float> distance = ReadBoxValue<float>(text);
    if (!distance) return EditOutcome::Refused();
    SetSelectedLODDistance(state, lod, *distance);
    return {};
}

void meshvisiblecheck_MouseUp(frmmirvak& main) {
    std::vector<int32_t> meshes;
    for (const CurrentItem& row : SelectedOf(main, ItemList::Mesh)) meshes.push_back(row.Mesh);
    SetMeshesVisible(main.state, meshes, static_cast<int16_t>(main.geometryWindow->meshvisiblecheck->Value()));
    EndEdit(main, FixedSteps(EditKind::Mode), {});
}

void meshdeletebut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    RemovalOutcome removal;
    const RemovalRows rows{.Lod = lod};
    EditOutcome outcome = RowsAfterRemoval(main, removal, rows);
    removal = DeleteSelectedMeshes(main.state, lod);
    outcome.Changed = removal.Changed;
    EndEdit(main, FixedSteps(EditKind::CommandIfChanged, EditTrigger::Other, RefreshLevel::Own), outcome);
}

void meshlist_DblClick(frmmirvak& main) {
    State& state = main.state;
    if (CurrentLODIndex(state) != 0) return;
    const std::optional<std::string> answer = ui::CurrentDialogs().InputBox("Rename mesh to:", "Rename mesh");
    const int32_t row = CurrentOf(main, ItemList::Mesh).Row;
    const RenameOutcome renamed = RenameMesh(state, row, answer.value_or(""));
    if (!renamed.Message.empty()) ui::Warn(renamed.Message, "Rename mesh");
    if (!renamed.Renamed) return;
    EditOutcome outcome;
    outcome.Rows = [&main, row] {
        main.geometryWindow->meshlist->SetList(row, main.state.MeshNames[static_cast<size_t>(row)]);
    };
    EndEdit(main, FixedSteps(EditKind::MeshRename), outcome);
}

void meshassignbut_Click(frmmirvak& main) { ShowMeshChoice(main, AssignPanel::Mesh); }

}  // namespace mirvak
