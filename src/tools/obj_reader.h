// The Wavefront OBJ reader of "import .OBJ".
//
// The file is read as tokens separated by blanks, tabs and line ends (CR LF,
// LF or CR); a token that starts with "#" comments out the rest of its line;
// a backslash followed on its line by nothing but blanks and tabs continues
// the line and separates tokens like a blank (a comment still ends at its
// line end); a UTF-8 byte-order mark at the start is skipped. Of the
// statements, "g", "v", "vt", "vn" and "f" are read (names compared
// exactly); every other token is passed over, and a statement name met
// among passed-over tokens starts that statement.
//
//  - "g" starts a new mesh "MESH n" (n its row number in the mesh list); the
//    group's name is passed over like any other token. Faces before the
//    first "g" go into one new mesh of their own.
//  - "v" X Y Z, "vt" U V and "vn" I J K add to three lists over the whole
//    file; further numbers on the statement are passed over.
//  - "f" and three corner tokens, then every following token that starts
//    with "1".."9" or "-". A corner is v, v/t, v//n or v/t/n, each a
//    1-based list position, or negative to count back from the last entry
//    read. A vertex index is required; a texture or normal index that is
//    empty or 0 names none. Three corners make a triangle (corner 3 at
//    corner 0's position, its U, V and normal zero), four a quad. A polygon
//    of more corners is split by PolygonSplitter (tools/polygon_split.h):
//    a convex one as the fan from corner 0, (0, 1, 2, 3), (0, 3, 4[, 5]),
//    ..., a quad while two corners remain, else a triangle; any other
//    (holes joined to the outline by cuts travelled both ways among them)
//    into triangles that cover it once; one that cannot be split cleanly as
//    the fan, its line added to FanSplitLines.
//
// A corner takes the position, U and V as written and the normal with every
// component negated. No axis or unit is changed.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/mesh_import.h"
#include "util/line_blocks.h"

namespace mirvak {

// Reads an OBJ file's text into staged: meshes named on from firstMesh (the
// model's mesh count), pick names on from start; with counts (CountObjFile
// of the same text) its lists reserved to them. On a refusal (a number that
// is not one or lies beyond the Single range, the file ending where a number
// is read, a vertex index that is empty, 0 or beyond the list, a texture or
// normal index beyond its list, a face with fewer than three corners) the
// error names the line and staged is unspecified.
MeshFileError ReadObjFile(std::string_view text, int32_t firstMesh, PickCounters start, StagedMeshImport& staged,
                          const MeshFileCounts* counts = nullptr);

// The statements of the text counted as the read meets them, their numbers
// unread: a face of five or more corners as the n - 2 faces its split gives
// at most. Never refuses: the read refuses what it must. Once the counts
// need more than room, counts on without FacesPerMesh (TooLarge). Or the
// same of a file of fileBytes in blocks of lines.
MeshFileCounts CountObjFile(std::string_view text, const MeshCountRoom& room = {});
MeshFileCounts CountObjFile(LineBlocks& blocks, uint64_t fileBytes, const MeshCountRoom& room);

// What the read of a file of those counts holds beside the records it
// stages: its lists of the "v", "vt" and "vn" entries, reserved to their
// counts, and the split of its largest polygon where that has more corners
// than a face (PolygonSplitter::WorkingBytes). Part of MeshImportBytes.
int64_t ObjReadBytes(const MeshFileCounts& counts);

}  // namespace mirvak
