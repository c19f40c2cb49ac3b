// The rows the refreshers put into the tool windows' lists, built from the
// model without any window: the face list, the hardpoint and engine-glow
// lists of the meshes selected at a LOD, the eight parallel vertex lists of
// the selected faces, and the colour-entry columns of the texture window.
// Also the search for the row of a known item, which decodes rows in list
// order as every window does, and the count of what the rows a refresh
// writes take, made before the refresh from the model alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/current_item.h"
#include "model/list_rows.h"
#include "model/state.h"

namespace mirvak {

// Rows with the selection each row starts with.
struct ListFill {
    std::vector<std::string> Rows;
    std::vector<bool> Selected;
};

// The meshes whose level lod exists and is selected (MeshLOD.Selected -1),
// in index order: the meshes the face, hardpoint and engine-glow lists show.
std::vector<int32_t> MeshesSelectedAt(const State& state, int32_t lod);

// One FaceRow per face of every mesh selected at lod, each row selected when
// its face is.
ListFill FaceListRows(const State& state, int32_t lod);

// One HardpointRow (EngineGlowRow) per hardpoint (engine glow) of every mesh
// selected at lod; none selected.
std::vector<std::string> HardpointListRows(const State& state, int32_t lod);
std::vector<std::string> EngineGlowListRows(const State& state, int32_t lod);

// The eight vertex lists, in the order X, Y, Z of the position, I, J, K of
// the normal, U, V.
inline constexpr int kVertexListCount = 8;

// The value list l shows for a corner.
float VertexListValue(const FaceVertex& corner, int list);

// One VertexRow per corner (three for a triangle, four for a quad) of every
// selected face of every mesh selected at lod, rows by mesh, face and corner;
// Selected[k] is the selection of row k in all eight lists.
struct VertexListFill {
    std::array<std::vector<std::string>, kVertexListCount> Rows;
    std::vector<bool> Selected;
};
VertexListFill VertexListRows(const State& state, int32_t lod);

// What the rows a refresh writes anew take once the lists hold them, counted
// from the model and its selection without building them: with it a selection
// asks for the room of what it then shows, beside its scene, as one need
// (CXXX::RoomForScene). A refresh of the mesh panel (MeshScreens of a mesh)
// writes the face, hardpoint and engine-glow lists of the meshes selected at
// lod and the eight vertex lists of their selected faces; one of the face
// panel (FaceScreens of a face) the vertex lists; the others none. Each
// refresh is counted whole, as though the rows it replaces were still held:
// the face panel makes its rows before it lets the old ones go
// (app/gui/refreshers.cpp). But for one case: where the edit leaves every
// item and its selection as they were (sameItems: a move, a turn or a scale
// of the selection), the mesh panel writes the face list's rows it shows
// again, the same texts, into the place it let go of first by emptying the
// list (Refreshers::MeshScreens): they take nothing, and only the rows of
// the other lists are counted (the mesh panel shown again over 66,700 and
// 666,700 face rows of the generated model took 8 KB and 94 KB of the
// process's resident peak, where they count 3.2 and 32 MB). Per row, in
// each list that holds it, ListBytesPerRow of the table of model/view_lists.h (where it was
// measured) and its text where the string cannot hold that itself, in the
// block its making leaves (HeapBlockBytes, model/heap_bytes.h).
uint64_t RowsWrittenBytes(const State& state, int32_t lod, const std::vector<ItemRefresh>& refresh,
                          bool sameItems = false);

// The most a selection's refreshes can write at lod, counted without a walk
// of the faces: a mesh panel's and a face panel's refresh, with every mesh
// that has the LOD selected, every face of it selected, four corners to a
// face and each corner's row as long as its values can make it. A room of
// more than that (with the scene's most) needs no count.
uint64_t RowsWrittenBytesAtMost(const State& state, int32_t lod);

// Whether a row decodes to exactly this mesh and item (and corner, for a
// VertexRow).
bool RowNames(std::string_view row, RowKind kind, int32_t mesh, int32_t item, int32_t corner = -1);

// Whether a decoded row names an item of the model: its mesh exists and, for
// a FaceRow or VertexRow, has LOD lod with that face (and that corner of it,
// among the corners the face uses); for a HardpointRow or EngineGlowRow, has
// that hardpoint or engine glow.
bool RowItemExists(const State& state, RowKind kind, int32_t lod, const ListRow& row);

// The first row, counted from 0, that names the item; -1 when none does.
// rowText(i) gives the text of row i.
template <class RowText>
int32_t FindListRow(int32_t rowCount, RowText&& rowText, RowKind kind, int32_t mesh, int32_t item,
                    int32_t corner = -1) {
    for (int32_t i = 0; i < rowCount; ++i)
        if (RowNames(rowText(i), kind, mesh, item, corner)) return i;
    return -1;
}

// The colour-entry columns of a texture page: TintRow of each entry's red,
// green and blue.
std::array<std::vector<std::string>, 3> TintColumns(const std::vector<TintEntry>& entries);

}  // namespace mirvak
