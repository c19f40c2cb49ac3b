#include "hardpoint/hardpoint_edit.h"

#include "hitzone/mesh_values.h"
#include "model/value_text.h"

namespace mirvak {

Hardpoint* HardpointAt(State& state, ItemRef item) {
    return const_cast<Hardpoint*>(HardpointAt(static_cast<const State&>(state), item));
}

const Hardpoint* HardpointAt(const State& state, ItemRef item) {
    if (!ItemExists(state, RowKind::HardpointRow, item.Mesh, item.Item)) return nullptr;
    return &state.Meshes[static_cast<size_t>(item.Mesh)].Hardpoints[static_cast<size_t>(item.Item)];
}

std::optional<ItemRef> AddHardpoint(State& state, int32_t mesh, int32_t lod) {
    Mesh* m = MeshAtRow(state, mesh);
    const MeshLOD* level = m ? LODForNewItem(*m, lod) : nullptr;
    if (!level) return std::nullopt;
    Hardpoint hardpoint;
    hardpoint.HardpointType = 0;
    hardpoint.Position = level->Center;
    m->Hardpoints.push_back(hardpoint);
    return ItemRef{mesh, m->HardpointCount() - 1};
}

bool PlaceHardpointOnFace(State& state, ItemRef hardpoint, int32_t lod, int32_t faceMesh, int32_t face) {
    Hardpoint* target = HardpointAt(state, hardpoint);
    const Face* f = FaceAt(state, faceMesh, lod, face);
    if (!target || !f) return false;
    target->Position = f->Center;
    return true;
}

bool PlaceHardpointOnCorner(State& state, ItemRef hardpoint, int32_t lod, int32_t mesh, int32_t face, int32_t corner) {
    Hardpoint* target = HardpointAt(state, hardpoint);
    const Face* f = FaceAt(state, mesh, lod, face);
    if (!target || !f || corner < 0 || corner > 3) return false;
    target->Position = f->Vertices[static_cast<size_t>(corner)].Position;
    return true;
}

bool SetHardpointTypes(State& state, const std::vector<ItemRef>& items, int32_t chosenRow) {
    if (TypeListRow(chosenRow, kHardpointTypeRowCount) < 0) return false;
    for (const ItemRef& item : items)
        if (Hardpoint* hardpoint = HardpointAt(state, item)) hardpoint->HardpointType = chosenRow;
    return true;
}

bool EditHardpointPosition(State& state, const SelectedItems& selected, int32_t chosenRow, int axis,
                           std::string_view text) {
    if (axis < kAxisX || axis > kAxisZ) return false;
    const auto value = ParseValue<float>(text);
    if (!value) return false;
    SetHardpointTypes(state, selected.Items, chosenRow);  // no row chosen: no type written
    if (Hardpoint* target = HardpointAt(state, selected.Current)) ComponentOf(target->Position, axis) = *value;
    return true;
}

bool HardpointTypeShown(const State& state, ItemRef current, int32_t chosenRow) {
    const Hardpoint* hardpoint = HardpointAt(state, current);
    return hardpoint && chosenRow == TypeListRow(hardpoint->HardpointType, kHardpointTypeRowCount);
}

bool HardpointPositionShown(const State& state, ItemRef current, int axis, std::string_view text) {
    const Hardpoint* hardpoint = HardpointAt(state, current);
    return hardpoint && axis >= kAxisX && axis <= kAxisZ && ShowsStored(text, ComponentOf(hardpoint->Position, axis));
}

}  // namespace mirvak
