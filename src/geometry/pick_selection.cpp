/*
 * Applies a view pick to the model's Selected flags and to the states of the mesh, face and corner
 * lists, and collects the panel refreshers in the order they must be called. PickSelect first
 * reserves the refresher vector from MostRefreshes. It then dispatches on the hit kind to
 * PickMesh, PickFace or PickCorner, or to PickNothing when there is no hit. Each of these walks
 * only the meshes that have the LOD, through ForEachLevel. Select and MakeCurrent ignore rows
 * outside the list, so a record without a list row changes its flags but no row. Facelist and
 * vertex rows are found by their text through RowOf.
 */
#include "geometry/pick_selection.h"

#include <algorithm>

#include "model/selection_walk.h"
#include "panels/panel_rows.h"

namespace mirvak {

namespace {

// As a list box takes a row: rows it does not have change nothing.
void Select(PickedList& list, int32_t row, bool selected) {
    if (row >= 0 && row < static_cast<int32_t>(list.Selected.size()))
        list.Selected[static_cast<size_t>(row)] = selected;
}

void MakeCurrent(PickedList& list, int32_t row) {
    // -1 is accepted and means no current row; PickNothing uses it to clear the current row.
    if (row >= -1 && row < static_cast<int32_t>(list.Selected.size())) list.Current = row;
}

void DeselectAll(PickedList& list) { std::fill(list.Selected.begin(), list.Selected.end(), false); }

// Callers treat a negative result as no such row and check for it before using it.
int32_t RowOf(const std::vector<std::string>& rows, RowKind kind, int32_t mesh, int32_t item, int32_t corner = -1) {
    return FindListRow(
        static_cast<int32_t>(rows.size()), [&](int32_t r) { return std::string_view(rows[static_cast<size_t>(r)]); },
        kind, mesh, item, corner);
}

// Blank leaves CurrentItem as default-constructed, while Show fills in the mesh, item and corner,
// with -1 for any that is not given.
ItemRefresh Blank(ItemList list) { return {list, CurrentItem{}}; }

ItemRefresh Show(ItemList list, int32_t mesh, int32_t item = -1, int32_t corner = -1) {
    ItemRefresh refresh{list, CurrentItem{}};
    refresh.Item.Mesh = mesh;
    refresh.Item.Item = item;
    refresh.Item.Corner = corner;
    return refresh;
}

// fn(int32_t mesh, MeshLOD&) for every mesh that has LOD lod.
template <class Fn>
void ForEachLevel(State& state, int32_t lod, Fn&& fn) {
    const int32_t count = state.MeshCount();
    for (int32_t m = 0; m < count; ++m)
        if (MeshLOD* level = LevelOf(state.Meshes[static_cast<size_t>(m)], lod)) fn(m, *level);
}

void PickMesh(State& state, int32_t lod, int32_t name, bool replace, PickedLists& lists,
              std::vector<ItemRefresh>& refresh) {
    int32_t hitMesh = -1;
    // Without Shift, each mesh is cleared just before its name is tested, so only the meshes
    // bearing the name end up selected.
    ForEachLevel(state, lod, [&](int32_t m, MeshLOD& level) {
        if (replace) {
            level.Selected = kFalse;
            Select(lists.Meshes, m, false);
            for (Face& face : level.Faces) {
                face.Selected = kFalse;
                ClearCorners(face);
            }
        }
        if (level.PickName != name) return;
        // These two blanks are pushed once per mesh bearing the name, which MostRefreshes counts
        // as two per named record.
        refresh.push_back(Blank(ItemList::Hardpoint));
        refresh.push_back(Blank(ItemList::EngineGlow));
        MakeCurrent(lists.Meshes, m);
        level.Selected = kTrue;
        Select(lists.Meshes, m, true);
        hitMesh = m;
    });
    // hitMesh is the last mesh bearing the name, or -1 when none did; the Mesh refresher is pushed
    // in either case.
    refresh.push_back(Show(ItemList::Mesh, hitMesh));
    if (!replace) return;
    refresh.push_back(Show(ItemList::Face, hitMesh));
    refresh.push_back(Show(ItemList::Corner, hitMesh));
}

void PickFace(State& state, int32_t lod, int32_t name, bool replace, PickedLists& lists,
              const std::vector<std::string>& faceRows, std::vector<ItemRefresh>& refresh) {
    // Facelist rows are cleared up front, while face flags are cleared inside the walk, each just
    // before its name is tested.
    if (replace) DeselectAll(lists.Faces);
    int32_t foundMesh = -1, foundFace = -1;
    ForEachLevel(state, lod, [&](int32_t m, MeshLOD& level) {
        const int32_t faces = level.FaceCount();
        for (int32_t f = 0; f < faces; ++f) {
            Face& face = level.Faces[static_cast<size_t>(f)];
            if (replace) {
                face.Selected = kFalse;
                ClearCorners(face);
            }
            if (face.PickName != name) continue;
            // A face of an unselected mesh is never selected; with Shift held it pushes nothing at
            // all.
            if (level.Selected == kTrue) {
                MakeCurrent(lists.Meshes, m);
                face.Selected = kTrue;
                // foundMesh and foundFace move only when the face has a facelist row, so the final
                // FaceScreens names the last listed face, or -1 when there is none.
                const int32_t r = RowOf(faceRows, RowKind::FaceRow, m, f);
                if (r >= 0) {
                    foundMesh = m;
                    foundFace = f;
                    MakeCurrent(lists.Faces, r);
                    Select(lists.Faces, r, true);
                }
            } else if (level.Selected == kFalse && replace) {
                // One refresher is pushed per such face, which is the face case of the two per
                // named record counted by MostRefreshes.
                refresh.push_back(Show(ItemList::Face, m));
            }
        }
    });
    refresh.push_back(Show(ItemList::Face, foundMesh, foundFace));
    if (replace) refresh.push_back(Show(ItemList::Corner, foundMesh, foundFace));
}

void PickCorner(State& state, int32_t lod, int32_t name, bool replace, PickedLists& lists,
                const std::vector<std::string>& faceRows, int32_t faceListCurrent,
                const std::vector<std::string>& cornerRows, std::vector<ItemRefresh>& refresh) {
    if (replace) DeselectAll(lists.Corners);
    ForEachLevel(state, lod, [&](int32_t m, MeshLOD& level) {
        const int32_t faces = level.FaceCount();
        for (int32_t f = 0; f < faces; ++f) {
            Face& face = level.Faces[static_cast<size_t>(f)];
            const int corners = face.CornerCount();
            for (int k = 0; k < corners; ++k) {
                FaceVertex& corner = face.Vertices[static_cast<size_t>(k)];
                if (replace) corner.Selected = kFalse;
                // Without Shift, corners of any name were already cleared above; only then are the
                // name and the mesh and face selection tested.
                if (corner.PickName != name || level.Selected != kTrue || face.Selected != kTrue) continue;
                MakeCurrent(lists.Meshes, m);
                // The face panel shows facelist's current face: when the
                // corner's face becomes current, the panel follows.
                const int32_t faceBefore = lists.Faces.Current.value_or(faceListCurrent);
                if (const int32_t r = RowOf(faceRows, RowKind::FaceRow, m, f); r >= 0) MakeCurrent(lists.Faces, r);
                // Example: facelist had row 4 current, with faceListCurrent 4 and Current unset,
                // and the corner's face sits on row 7. Current becomes 7, which differs from 4, so
                // FaceScreens is pushed. A second corner of the same face finds 7 already current
                // and pushes none.
                if (lists.Faces.Current.value_or(faceListCurrent) != faceBefore)
                    refresh.push_back(Show(ItemList::Face, m, f));
                corner.Selected = kTrue;
                if (const int32_t r = RowOf(cornerRows, RowKind::VertexRow, m, f, k); r >= 0) {
                    MakeCurrent(lists.Corners, r);
                    Select(lists.Corners, r, true);
                }
                // This is pushed for every selected corner bearing the name, so corners that share
                // one name each get their own refresher.
                refresh.push_back(Show(ItemList::Corner, m, f, k));
            }
        }
    });
}

// The most refreshers a hit gives: two for each record of its kind that
// bears its name (a mesh's two blanks, a face of an unselected mesh, a
// corner's face and itself), and three more.
size_t MostRefreshes(const State& state, int32_t lod, const PickedName& hit) {
    size_t named = 0;
    for (const Mesh& mesh : state.Meshes) {
        const MeshLOD* level = LevelOf(mesh, lod);
        if (!level) continue;
        // The comparison adds 1 when it holds and 0 when it does not.
        if (hit.Kind == PickKind::Mesh) named += level->PickName == hit.Name;
        if (hit.Kind != PickKind::Face && hit.Kind != PickKind::Corner) continue;
        for (const Face& face : level->Faces) {
            if (hit.Kind == PickKind::Face) {
                named += face.PickName == hit.Name;
                continue;
            }
            const int corners = face.CornerCount();
            for (int k = 0; k < corners; ++k) named += face.Vertices[static_cast<size_t>(k)].PickName == hit.Name;
        }
    }
    // Example: a face name borne by three faces gives 2*3+3 = 9. PickFace pushes at most one
    // refresher per named face plus two at the end, which is 5 here.
    return 2 * named + 3;
}

void PickNothing(State& state, int32_t lod, PickedLists& lists, std::vector<ItemRefresh>& refresh) {
    // The levels nest: the mesh level also clears faces, and corners are cleared at every level.
    const bool meshLevel = state.SelectionLevel == kMeshLevel;
    const bool faceLevel = meshLevel || state.SelectionLevel == kFaceLevel;
    ForEachLevel(state, lod, [&](int32_t m, MeshLOD& level) {
        if (meshLevel) {
            Select(lists.Meshes, m, false);
            level.Selected = kFalse;
        }
        for (Face& face : level.Faces) {
            if (faceLevel) face.Selected = kFalse;
            // Every element of Vertices is cleared here, not only the corners the face uses.
            for (FaceVertex& corner : face.Vertices) corner.Selected = kFalse;
        }
    });
    refresh.push_back(Blank(ItemList::Hardpoint));
    refresh.push_back(Blank(ItemList::EngineGlow));
    if (faceLevel) DeselectAll(lists.Faces);
    DeselectAll(lists.Corners);
    if (meshLevel) MakeCurrent(lists.Meshes, -1);
    if (faceLevel) MakeCurrent(lists.Faces, -1);
    MakeCurrent(lists.Corners, -1);
    if (meshLevel) refresh.push_back(Blank(ItemList::Mesh));
    if (faceLevel) refresh.push_back(Blank(ItemList::Face));
    refresh.push_back(Blank(ItemList::Corner));
}

}  // namespace

std::vector<ItemRefresh> PickSelect(State& state, int32_t lod, std::optional<PickedName> hit, PickedLists& lists,
                                    const std::vector<std::string>& faceRows, int32_t faceListCurrent,
                                    const std::vector<std::string>& cornerRows) {
    // Room for the refreshers first: the selection then changes whole or
    // not at all.
    std::vector<ItemRefresh> refresh;
    // Without a hit, PickNothing pushes at most five refreshers, so five slots are enough.
    refresh.reserve(hit ? MostRefreshes(state, lod, *hit) : 5);
    if (!hit) {
        PickNothing(state, lod, lists, refresh);
        return refresh;
    }
    // A ShiftHeld of 0 means Shift is up, and the hit then replaces the selection.
    const bool replace = state.ShiftHeld == 0;
    switch (hit->Kind) {
    case PickKind::Mesh:
        PickMesh(state, lod, hit->Name, replace, lists, refresh);
        break;
    case PickKind::Face:
        PickFace(state, lod, hit->Name, replace, lists, faceRows, refresh);
        break;
    case PickKind::Corner:
        PickCorner(state, lod, hit->Name, replace, lists, faceRows, faceListCurrent, cornerRows, refresh);
        break;
    case PickKind::None:
        // A hit without a usable name changes something only at the vertex level without Shift; in
        // every other case it returns no refreshers.
        if (state.SelectionLevel == kVertexLevel && replace) {
            DeselectAll(lists.Corners);
            ForEachLevel(state, lod, [](int32_t, MeshLOD& level) {
                for (Face& face : level.Faces) ClearCorners(face);
            });
            refresh.push_back(Blank(ItemList::Corner));
        }
        break;
    }
    return refresh;
}

}  // namespace mirvak
