/*
 * Turns the release of a key or mouse over meshlist, facelist or a vertex list into the records'
 * Selected flags at one LOD, and corrects the list's own current row. Each select function first
 * moves an unselected current row to the highest selected one. It then copies every row's
 * selection onto the mesh level, face or corner that row names, and reports which item the panels
 * show. A single selection without Ctrl alone also clears the flags below it. IndexAfterRemovals
 * and MirrorMeshList derive meshlist again after meshes were removed.
 */
#include "geometry/list_selection.h"

#include <algorithm>

#include "model/list_rows.h"
#include "model/selection_walk.h"
#include "panels/panel_rows.h"

namespace mirvak {

namespace {

int32_t RowCount(const ListSelection& list) { return static_cast<int32_t>(list.Selected.size()); }

bool HasCurrentRow(const ListSelection& list) { return list.Current >= 0 && list.Current < RowCount(list); }

int32_t SelectedCount(const ListSelection& list) {
    return static_cast<int32_t>(std::count(list.Selected.begin(), list.Selected.end(), true));
}

// The selected row with the highest index, -1 when none is selected.
int32_t LastSelectedRow(const ListSelection& list) {
    for (int32_t i = RowCount(list) - 1; i >= 0; --i)
        if (list.Selected[static_cast<size_t>(i)]) return i;
    return -1;
}

// Returns null when the text does not parse or names no face at lod. decoded is filled as soon as
// the text parses, even when the face is missing.
Face* FaceOfRow(State& state, int32_t lod, const std::string& row, RowKind kind, ListRow* decoded = nullptr) {
    const std::optional<ListRow> parsed = ParseListRow(row, kind);
    if (!parsed) return nullptr;
    if (decoded) *decoded = *parsed;
    return FaceAt(state.Meshes, parsed->Mesh, lod, parsed->Item);
}

void ClearAllCorners(Face& face) {
    for (FaceVertex& corner : face.Vertices) corner.Selected = kFalse;
}

}  // namespace

MeshListStep MeshListSelect(State& state, int32_t lod, ListSelection& list, int shift) {
    MeshListStep step;
    if (RowCount(list) == 0 || !HasCurrentRow(list)) return step;
    step.Ran = true;

    const int32_t meshCount = state.MeshCount();
    // Rows past the mesh count, and meshes without lod, give null. They are skipped below and keep
    // their flags.
    auto levelOfRow = [&](int32_t row) -> MeshLOD* {
        return row < meshCount ? LevelOf(state.Meshes[static_cast<size_t>(row)], lod) : nullptr;
    };

    const int32_t current = list.Current;
    if (MeshLOD* level = levelOfRow(current); !list.Selected[static_cast<size_t>(current)] || !level) {
        list.Selected[static_cast<size_t>(current)] = false;
        if (level)
            for (Face& face : level->Faces) {
                face.Selected = kFalse;
                ClearAllCorners(face);
            }
        // With nothing selected the current row becomes -1, so no m in the loop matches and
        // MeshToShow stays -1.
        list.Current = LastSelectedRow(list);
    }

    // This is counted after the correction above, so unselecting one of two selected rows leaves
    // one row, which counts as single.
    const bool single = SelectedCount(list) == 1 && shift != kCtrlAlone;
    for (int32_t m = 0; m < meshCount; ++m) {
        MeshLOD* level = levelOfRow(m);
        if (!level) continue;
        if (single) {
            // The mesh flag cleared here is set again from its row just below, so only the face
            // and corner flags stay cleared.
            level->Selected = kFalse;
            for (Face& face : level->Faces) {
                face.Selected = kFalse;
                ClearCorners(face);
            }
        }
        const bool rowSelected = m < RowCount(list) && list.Selected[static_cast<size_t>(m)];
        level->Selected = rowSelected ? kTrue : kFalse;
        if (m == list.Current) step.MeshToShow = m;
    }
    // Only a single selection that cleared the face flags leaves no face to
    // show; after Ctrl the faces kept stay listed and the mesh panel's
    // refresh shows the current one.
    step.BlankFaceAndVertex = single;
    return step;
}

FaceListStep FaceListSelect(State& state, int32_t lod, ListSelection& list, const std::vector<std::string>& rows,
                            int shift, bool keyRelease) {
    FaceListStep step;
    // Rows beyond either the reported selection or the row texts are ignored, so a difference in
    // their lengths never reads past either one.
    const int32_t rowCount = std::min(RowCount(list), static_cast<int32_t>(rows.size()));
    const bool noRows = rowCount == 0;
    // A missing current row blanks the panels on either kind of release. An empty list blanks them
    // only on a key release; a mouse release over it reaches the next return and gives Nothing.
    if (list.Current < 0 || (keyRelease && noRows)) {
        step.Action = FaceListAction::Blank;
        return step;
    }
    if (noRows || list.Current >= rowCount) return step;
    step.Action = FaceListAction::Ran;

    // Only the corners are cleared here; the face's own flag takes its row's false in the loop
    // below.
    if (!list.Selected[static_cast<size_t>(list.Current)]) {
        if (Face* face = FaceOfRow(state, lod, rows[static_cast<size_t>(list.Current)], RowKind::FaceRow))
            ClearAllCorners(*face);
        list.Current = LastSelectedRow(list);
    }

    const int32_t selectedCount = SelectedCount(list);
    const bool single = selectedCount == 1 && shift != kCtrlAlone;
    for (int32_t i = 0; i < rowCount; ++i) {
        Face* face = FaceOfRow(state, lod, rows[static_cast<size_t>(i)], RowKind::FaceRow);
        if (!face) continue;
        face->Selected = list.Selected[static_cast<size_t>(i)] ? kTrue : kFalse;
        if (single) ClearCorners(*face);
    }

    if (list.Current >= 0 && list.Current < rowCount) {
        ListRow current;
        if (FaceOfRow(state, lod, rows[static_cast<size_t>(list.Current)], RowKind::FaceRow, &current)) {
            step.Mesh = current.Mesh;
            step.Face = current.Item;
        }
    }
    // Only a single selection that cleared the corner flags leaves no corner
    // to show; after Ctrl the face panel's refresh shows the current one.
    step.VertexScreens = single;
    return step;
}

VertexListStep VertexListSelect(State& state, int32_t lod, ListSelection& list, const std::vector<std::string>& rows,
                                const std::vector<std::string>& faceRows, int32_t faceListCurrent) {
    VertexListStep step;
    const int32_t rowCount = std::min(RowCount(list), static_cast<int32_t>(rows.size()));
    if (rowCount == 0 || !HasCurrentRow(list)) return step;
    step.Ran = true;

    // Unlike the mesh and face lists, no flag is cleared here. The unselected row's false reaches
    // its corner in the loop below.
    if (!list.Selected[static_cast<size_t>(list.Current)]) list.Current = LastSelectedRow(list);

    auto cornerOfRow = [&](int32_t i, ListRow& decoded) -> FaceVertex* {
        Face* face = FaceOfRow(state, lod, rows[static_cast<size_t>(i)], RowKind::VertexRow, &decoded);
        // Corner numbers outside 0 to 3 name no corner and are skipped.
        if (!face || decoded.Corner < 0 || decoded.Corner > 3) return nullptr;
        return &face->Vertices[static_cast<size_t>(decoded.Corner)];
    };

    for (int32_t i = 0; i < rowCount; ++i) {
        ListRow decoded;
        if (FaceVertex* corner = cornerOfRow(i, decoded))
            corner->Selected = list.Selected[static_cast<size_t>(i)] ? kTrue : kFalse;
    }

    ListRow current;
    if (list.Current < 0 || list.Current >= rowCount || !cornerOfRow(list.Current, current)) return step;
    step.Mesh = current.Mesh;
    step.Face = current.Item;
    step.Corner = current.Corner;
    // The first facelist row naming the current corner's mesh and face, or -1 when facelist does
    // not list it.
    step.FaceListRow = FindListRow(
        static_cast<int32_t>(faceRows.size()),
        [&](int32_t i) { return std::string_view(faceRows[static_cast<size_t>(i)]); }, RowKind::FaceRow, current.Mesh,
        current.Item);
    step.FaceChanges = step.FaceListRow >= 0 && step.FaceListRow != faceListCurrent;
    return step;
}

// lower_bound needs removed in ascending order. For example, with removed {1, 3}, index 4 has both
// below it and becomes 2, index 2 becomes 1, and index 3 was removed and gives -1.
int32_t IndexAfterRemovals(int32_t index, const std::vector<int32_t>& removed) {
    if (index < 0) return -1;
    const auto before = std::lower_bound(removed.begin(), removed.end(), index);
    if (before != removed.end() && *before == index) return -1;
    return index - static_cast<int32_t>(before - removed.begin());
}

MeshListMirror MirrorMeshList(const State& state, int32_t lod, int32_t currentBefore,
                              const std::vector<int32_t>& removedMeshes) {
    MeshListMirror mirror;
    mirror.Selected = MeshSelectionAt(state.Meshes, lod);
    const int32_t current = IndexAfterRemovals(currentBefore, removedMeshes);
    // An index still at or beyond the remaining mesh count gives -1.
    mirror.Current = current < state.MeshCount() ? current : -1;
    return mirror;
}

}  // namespace mirvak
