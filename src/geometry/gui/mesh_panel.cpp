#include "geometry/gui/mesh_panel.h"

#include <functional>
#include <string>
#include <utility>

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
#include "model/value_text.h"
#include "ui/controls.h"
#include "ui/dialogs.h"

namespace mirvak {

void BindMeshPanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    ui::OnMouseUpOrKey(*g.meshvisiblecheck, [&main] { meshvisiblecheck_MouseUp(main); });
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

namespace {

// A mesh's LOD distance or visibility draws its faces or not: the outcome
// whose scene asks for the room of what the view then draws, titled with
// the control's name, and which, refused, puts both settings of every mesh
// back as they were and the control as the model has it. Whether a mesh is
// drawn is in its kept lists' keys: a setting that draws what is drawn
// needs no room, as a zoom within the LOD distances needs none.
EditOutcome MeshSettingOutcome(frmmirvak& main, MeshSettingsBefore before, std::string title,
                               std::function<void()> showControl) {
    EditOutcome outcome;
    outcome.Ask.Refusal.Title = std::move(title);
    outcome.Ask.ThroughKeptLists = true;
    outcome.Ask.TakeBack = [&main, before = std::move(before), showControl = std::move(showControl)] {
        before.PutBack(main.state);
        showControl();
    };
    return outcome;
}

}  // namespace

EditOutcome meshloddisttext_Apply(frmmirvak& main, const std::string& text) {
    State& state = main.state;
    const int32_t lod = CurrentLODIndex(state);
    frmgeometry& g = *main.geometryWindow;
    // Refused, the box shows the current mesh's distance again: the one the
    // model holds, or none was changed (no mesh selected).
    EditOutcome outcome = MeshSettingOutcome(
        main, MeshSettingsBefore::Of(state, lod), g.meshloddisttext->toolTip().toStdString(),
        [&main, &g, lod, mesh = CurrentOf(main, ItemList::Mesh).Mesh] {
            if (mesh < 0 || mesh >= main.state.MeshCount()) return;
            const Mesh& shown = main.state.Meshes[static_cast<size_t>(mesh)];
            if (lod < shown.LODCount())
                g.meshloddisttext->SetText(FormatValue(shown.LODs[static_cast<size_t>(lod)].LODDistance));
        });
    // With no mesh selected at the LOD the text is not read and no distance
    // changes; the steps run all the same (the box then shows the current
    // mesh's distance, and the model is marked).
    if (!AnyMeshSelectedAt(state, lod)) return outcome;
    const std::optional<float> distance = ReadBoxValue<float>(text);
    if (!distance) return EditOutcome::Refused();
    SetSelectedLODDistance(state, lod, *distance);
    return outcome;
}

void meshvisiblecheck_MouseUp(frmmirvak& main) {
    std::vector<int32_t> meshes;
    for (const CurrentItem& row : SelectedOf(main, ItemList::Mesh)) meshes.push_back(row.Mesh);
    frmgeometry& g = *main.geometryWindow;
    const int32_t current = CurrentOf(main, ItemList::Mesh).Mesh;
    EditOutcome outcome = MeshSettingOutcome(
        main, MeshSettingsBefore::Of(main.state, CurrentLODIndex(main.state)), g.meshvisiblecheck->Caption(),
        [&main, &g, current] {
            const bool shown = current >= 0 && current < main.state.MeshCount();
            g.meshvisiblecheck->SetValue(shown ? main.state.Meshes[static_cast<size_t>(current)].Visible : 0);
        });
    // Whether a mesh is drawn is the view's, not the file's.
    outcome.Change = EditChange::Shown;
    SetMeshesVisible(main.state, meshes, static_cast<int16_t>(g.meshvisiblecheck->Value()));
    EndEdit(main, FixedSteps(EditKind::Mode), outcome);
}

void meshdeletebut_Click(frmmirvak& main) {
    const int32_t lod = CurrentLODIndex(main.state);
    RemovalOutcome removal;
    const RemovalRows rows{.Lod = lod};
    EditOutcome outcome = RowsAfterRemoval(main, removal, rows);
    removal = DeleteSelectedMeshes(main.state, lod);
    outcome.Change = removal.Changed ? EditChange::Model : EditChange::Nothing;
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
