#include "geometry/gui/mesh_panel.h"

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/mesh_settings.h"

namespace mirvak {

void BindMeshPanel(frmmirvak& main) {
    frmgeometry& g = *main.geometryWindow;
    BindValueBoxes(main, {
                             {g.meshloddisttext, kChangeOnlyBox, EditKind::LODDistanceBox, RefreshLevel::Mesh,
                              meshloddisttext_Apply},
                         });
    g.meshvisiblecheck->MouseUp = [&main](int, int, float, float) { meshvisiblecheck_MouseUp(main); };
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
    EndEdit(main, StepsFor(EditKind::Mode), {});
}

}  // namespace mirvak
