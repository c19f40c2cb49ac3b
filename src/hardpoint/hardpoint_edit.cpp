/*
 * Edits hardpoints held in the meshes of State. Every lookup goes through HardpointAt or FaceAt,
 * which return nullptr for indexes naming nothing, so each function checks its targets before
 * writing, and a false or nullopt result means nothing changed. Types are checked through
 * TypeListRow against the 40 rows of the type list. The two Shown functions compare what a control
 * shows with the stored value, letting the handlers skip writes when focus leaves.
 */
#include "hardpoint/hardpoint_edit.h"

#include "hardpoint/item_rows.h"
#include "model/list_rows.h"
#include "model/rounding.h"
#include "model/selection_walk.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {

// Delegates to the const overload, so both overloads use a single lookup.
Hardpoint* HardpointAt(State& state, const CurrentItem& item) {
    return const_cast<Hardpoint*>(HardpointAt(static_cast<const State&>(state), item));
}

const Hardpoint* HardpointAt(const State& state, const CurrentItem& item) {
    return ItemAt(state, item, &Mesh::Hardpoints);
}

std::optional<int32_t> AddHardpoint(State& state, int32_t mesh, int32_t lod) {
    Mesh* m = MeshAtRow(state, mesh);
    // LODForNewItem falls back to the mesh's high LOD; an unknown mesh gives nullopt before
    // anything is built.
    const MeshLOD* level = m ? LODForNewItem(*m, lod) : nullptr;
    if (!level) return std::nullopt;
    Hardpoint hardpoint;
    hardpoint.HardpointType = 0;
    hardpoint.Position = level->Center;
    RoundHardpoint(hardpoint);
    m->Hardpoints.push_back(hardpoint);
    // The hardpoint was appended last, so its index is the count minus one.
    return m->HardpointCount() - 1;
}

bool PlaceHardpointOnFace(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& face) {
    Hardpoint* target = HardpointAt(state, hardpoint);
    const Face* f = FaceAt(state.Meshes, face.Mesh, lod, face.Item);
    if (!target || !f) return false;
    target->Position = f->Center;
    RoundHardpoint(*target);
    return true;
}

bool PlaceHardpointOnCorner(State& state, const CurrentItem& hardpoint, int32_t lod, const CurrentItem& corner) {
    Hardpoint* target = HardpointAt(state, hardpoint);
    const Face* f = FaceAt(state.Meshes, corner.Mesh, lod, corner.Item);
    // The corner is checked against 0..3 before it indexes the face's Vertices.
    if (!target || !f || corner.Corner < 0 || corner.Corner > 3) return false;
    // Unlike the face centre, the vertex position is stored without RoundHardpoint.
    target->Position = f->Vertices[static_cast<size_t>(corner.Corner)].Position;
    return true;
}

bool SetHardpointTypes(State& state, const std::vector<CurrentItem>& items, int32_t chosenRow) {
    // Example: chosenRow -1 or 40 gives no row, so nothing is written. Items naming nothing are
    // passed over, and the result is still true.
    if (TypeListRow(chosenRow, kHardpointTypeRowCount) < 0) return false;
    for (const CurrentItem& item : items)
        if (Hardpoint* hardpoint = HardpointAt(state, item)) hardpoint->HardpointType = chosenRow;
    return true;
}

void EditHardpointPosition(State& state, const std::vector<CurrentItem>& selected, const CurrentItem& target,
                           int32_t chosenRow, Axis axis, float value) {
    // An invalid axis returns before the type is written as well.
    if (!IsAxis(axis)) return;
    // The result is ignored: with no row chosen, the coordinate is still written.
    SetHardpointTypes(state, selected, chosenRow);  // no row chosen: no type written
    if (Hardpoint* hardpoint = HardpointAt(state, target)) ComponentOf(hardpoint->Position, axis) = value;
}

bool HardpointTypeShown(const State& state, const CurrentItem& current, int32_t chosenRow) {
    const Hardpoint* hardpoint = HardpointAt(state, current);
    // The stored type is mapped through TypeListRow the same way the refresher maps it, so the
    // comparison is with the row that was shown.
    return hardpoint && chosenRow == TypeListRow(hardpoint->HardpointType, kHardpointTypeRowCount);
}

bool HardpointPositionShown(const State& state, const CurrentItem& current, Axis axis, std::string_view text) {
    const Hardpoint* hardpoint = HardpointAt(state, current);
    // ShowsStored compares the box's text with the stored component, so leaving an unchanged box
    // writes nothing.
    return hardpoint && IsAxis(axis) && ShowsStored(text, ComponentOf(hardpoint->Position, axis));
}

}  // namespace mirvak
