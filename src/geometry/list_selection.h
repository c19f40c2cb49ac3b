// What a key or mouse release over the geometry window's selection lists
// does to the records' Selected flags and to the lists' own selection and
// current row: meshlist, facelist and the eight vertex lists. The handlers
// hand over the list as it reports itself after the user's click or key;
// these functions update the flags, adjust that list state and say which
// panels to show. They change nothing else (ModelChanged neither); the
// handlers are geometry/gui/selection_lists.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/current_item.h"
#include "model/state.h"

namespace mirvak {

// The lists' ListSelection (model/current_item.h) is as the list reports it;
// the functions below change it to what the list must show afterwards.

// The modifier mask of a key or mouse event: 1 Shift, 2 Ctrl, 4 Alt.
inline constexpr int kCtrlAlone = 2;

// meshlist (KeyUp and MouseUp alike) at LOD L. With no rows or no current
// row nothing happens (Ran false). A current row that
// is unselected, or whose mesh lacks LOD L, is deselected (its faces and
// corners at L too, when the mesh has L) and the current row moves to the
// highest selected row (-1 when none). Then every mesh that has L takes its
// row's selection as its flag at L (meshes without L keep theirs, their rows
// keep what the list gives them); when exactly one row is selected and
// shift is not exactly Ctrl alone, the face and corner flags of every mesh
// at L are cleared first. list comes out as meshlist must show it, its
// selection and its current row.
struct MeshListStep {
    bool Ran = false;
    int32_t MeshToShow = -1;          // the mesh panel's: the current row's mesh when it has L, else -1
    bool BlankFaceAndVertex = false;  // the single selection that cleared the face flags: the face and
                                      // vertex panels blank
};
MeshListStep MeshListSelect(State& state, int32_t lod, ListSelection& list, int shift);

// facelist at LOD L. rows are the list's row texts (FaceRow). keyRelease
// tells KeyUp from MouseUp. A key release with no rows or no current row,
// and a mouse release with no current row, only blank the face and vertex
// panels (Blank); a mouse release over an empty list with a current row
// does nothing (Nothing). A current row
// that is unselected loses its face's four corner flags, and the current row
// moves to the highest selected row (-1 when none). Every listed face takes
// its row's selection; when exactly one row is selected and shift is not
// exactly Ctrl alone, the corner flags of every listed face are cleared
// (corners 0 to 2 of a triangle, 0 to 3 of a quad). A row that names no
// face at L changes nothing. list's current row comes out as facelist must
// show it; its selection stays.
enum class FaceListAction { Nothing, Blank, Ran };
struct FaceListStep {
    FaceListAction Action = FaceListAction::Nothing;
    int32_t Mesh = -1;  // the current face, -1 when the list has no current row; its mesh is meshlist's current row
    int32_t Face = -1;
    bool VertexScreens = false;  // the single selection that cleared the corner flags: the vertex panel blank
                                 // for the face
};
FaceListStep FaceListSelect(State& state, int32_t lod, ListSelection& list, const std::vector<std::string>& rows,
                            int shift, bool keyRelease);

// One of the eight vertex lists (the source; KeyUp and MouseUp alike, the
// event's arguments are not read) at LOD L. rows are the source's row texts
// (VertexRow), faceRows those of facelist and faceListCurrent facelist's
// current row before the release (-1 for none). With no rows or no current
// row nothing happens (Ran false); the other seven lists take the source's
// selection all the same. An unselected current row moves to the highest
// selected row (-1 when none); list's current row comes out as the source
// must show it. Every listed corner takes its row's selection at L. The
// current corner's face row is the first facelist row naming it; no
// facelist flag changes.
struct VertexListStep {
    bool Ran = false;
    int32_t FaceListRow = -1;  // facelist's current row; -1: facelist keeps its own
    bool FaceChanges = false;  // FaceListRow is another row than faceListCurrent: the face panel follows
    int32_t Mesh = -1;         // the current corner, -1 in each when the source has no current row
    int32_t Face = -1;
    int32_t Corner = -1;
};
VertexListStep VertexListSelect(State& state, int32_t lod, ListSelection& list, const std::vector<std::string>& rows,
                                const std::vector<std::string>& faceRows, int32_t faceListCurrent);

// The new index of item `index` after the items `removed` (ascending, the
// indices before the removal) left its list; -1 when it was one of them or
// was -1 itself.
int32_t IndexAfterRemovals(int32_t index, const std::vector<int32_t>& removed);

// meshlist mirroring the flags after meshes were removed or changed by an
// edit (mesh delete, face delete, the "Assign to Mesh" OK): Selected[m] is
// true exactly when mesh m is selected at lod; Current is the current mesh
// of before (currentBefore, an index before the removals) at its new index,
// or -1 when it went (or there was none). The rows meshlist is rebuilt with
// from MeshNames (geometry/gui/removal_rows.h).
struct MeshListMirror {
    std::vector<bool> Selected;
    int32_t Current = -1;
};
MeshListMirror MirrorMeshList(const State& state, int32_t lod, int32_t currentBefore,
                              const std::vector<int32_t>& removedMeshes);

}  // namespace mirvak
