// A two-mesh model for the hardpoint and engine-glow edits, and the items
// of its lists' rows.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "hardpoint/item_rows.h"
#include "model/bounds.h"
#include "model/current_item.h"
#include "panels/panel_rows.h"

namespace mirvak::testing {

// The current item of a hardpoint or glow row (a corner for a face's).
inline CurrentItem Item(int32_t mesh, int32_t item, int32_t corner = -1) {
    CurrentItem out;
    out.Mesh = mesh;
    out.Item = item;
    out.Corner = corner;
    return out;
}

inline Face QuadFace(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    Face face;
    const Vector3 corners[4] = {a, b, c, d};
    for (size_t i = 0; i < 4; ++i) face.Vertices[i].Position = corners[i];
    return face;
}

// Mesh 0: a high LOD spanning 10 x 4 x 2 (centre (5, 2, 1)) with two faces,
// the first spanning 2 x 0 x 1 around (1, 0, 0.5); a low LOD with one face
// around (21, 1, 3). Three hardpoints of types 1, 2, 3 and three glows.
// Mesh 1: a high LOD only, one face around (-3, -3, -3); two hardpoints of
// types 4, 5 and two glows. Both meshes selected at the high LOD. Item k of
// a mesh sits at X = 100 * (mesh + 1) + k, so a test can tell which remain.
inline State TwoMeshModel() {
    State state;
    state.Meshes.resize(2);
    Mesh& m0 = state.Meshes[0];
    m0.LODs.resize(2);
    m0.LODs[0].Selected = kTrue;
    m0.LODs[0].Faces = {QuadFace({0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}),
                        QuadFace({0, 0, 0}, {10, 0, 0}, {10, 4, 2}, {0, 4, 2})};
    m0.LODs[1].Faces = {QuadFace({20, 0, 0}, {22, 2, 0}, {20, 2, 6}, {20, 0, 0})};
    Mesh& m1 = state.Meshes[1];
    m1.LODs.resize(1);
    m1.LODs[0].Selected = kTrue;
    m1.LODs[0].Faces = {QuadFace({-4, -4, -4}, {-2, -4, -4}, {-2, -2, -2}, {-4, -2, -2})};
    const int counts[2] = {3, 2};
    for (size_t m = 0; m < 2; ++m) {
        for (int k = 0; k < counts[m]; ++k) {
            const float x = static_cast<float>(100 * (m + 1) + static_cast<size_t>(k));
            Hardpoint hardpoint;
            hardpoint.HardpointType = static_cast<int32_t>(m) * 3 + k + 1;
            hardpoint.Position = {x, 0, 0};
            state.Meshes[m].Hardpoints.push_back(hardpoint);
            EngineGlow glow;
            glow.Position = {x, 0, 0};
            glow.InnerColor = {10, 20, 30, 40};
            glow.OuterColor = {50, 60, 70, 80};
            glow.Width = glow.Height = glow.Length = 1;
            glow.Direction1 = {1, 0, 0};
            glow.Direction2 = {0, 1, 0};
            glow.Direction3 = {0, 0, 1};
            state.Meshes[m].EngineGlows.push_back(glow);
        }
    }
    UpdateModelBounds(state);
    return state;
}

// The item row r of the hardpoint or engine-glow list names at the high LOD
// (rows 0-2: items 0-2 of mesh 0; rows 3-4: items 0-1 of mesh 1), as the
// list gives it with the row selected.
inline CurrentItem ListItem(int r) {
    CurrentItem item;
    item.Mesh = r < 3 ? 0 : 1;
    item.Item = r < 3 ? r : r - 3;
    item.Row = r;
    item.Selected = true;
    return item;
}

// The items of the selected rows, in row order.
inline std::vector<CurrentItem> ListItems(const std::set<int>& rows) {
    std::vector<CurrentItem> items;
    for (int r : rows) items.push_back(ListItem(r));
    return items;
}

// The X positions of a mesh's hardpoints or glows, which name them.
template <class T>
std::vector<float> Names(const std::vector<T>& items) {
    std::vector<float> out;
    for (const T& item : items) out.push_back(item.Position.X);
    return out;
}

}  // namespace mirvak::testing
