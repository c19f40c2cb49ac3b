// The DXF reader of "import .DXF".
//
// A text DXF file is a list of group-code / value line pairs; lines end in
// CR LF, LF or a lone CR, and code lines may carry blanks around the code.
// The reader finds the pair 0 SECTION followed by 2 ENTITIES and reads the
// entities up to 0 ENDSEC. Of a 3DFACE it takes the layer (group 8; layer
// "0" without it) and the corner coordinates 10-13, 20-23, 30-33 in any
// order, passing over every other group. Without the fourth corner's groups
// the face is a triangle (corner 3 at corner 0's position); with them it is
// a quad, also when the fourth corner repeats the third. Each layer name, as
// its line stands (blanks included, compared exactly), gets one mesh named
// by that line, in the order the layers first appear; faces of interleaved
// layers keep their file order, and so do their pick names. Entities of
// other types are passed over and counted by type. Coordinates are taken as
// written: no axis or unit is changed.
#pragma once

#include <string_view>

#include "tools/mesh_import.h"
#include "util/line_blocks.h"

namespace mirvak {

// Reads a DXF file's text into staged, pick names on from start. Refused,
// with the line where one applies (staged then unspecified): a binary DXF
// file, no ENTITIES section, a file that ends inside it, a code line that is
// not an integer, a 3DFACE corner coordinate that is missing, not a number
// or beyond the Single range.
// With counts (CountDxfFile of the same text) the faces of each mesh are
// reserved to them.
MeshFileError ReadDxfFile(std::string_view text, PickCounters start, StagedMeshImport& staged,
                          const MeshFileCounts* counts = nullptr);

// The 3DFACE entities of each layer counted as the read meets them, their
// coordinates unread. Never refuses: the read refuses what it must. Once
// the counts need more than room, counts on without FacesPerMesh
// (TooLarge); stops at the new layer or type whose name the room cannot
// hold besides (Stopped). Or the same of a file of fileBytes in blocks of
// lines.
MeshFileCounts CountDxfFile(std::string_view text, const MeshCountRoom& room = {});
MeshFileCounts CountDxfFile(LineBlocks& blocks, uint64_t fileBytes, const MeshCountRoom& room);

// What the read of a file of those counts holds beside the records it
// stages: its table of the meshes by layer, its table and list of the types
// it passes over, and the copies of the long names of both (NameBytes).
// Part of MeshImportBytes.
int64_t DxfReadBytes(const MeshFileCounts& counts);

}  // namespace mirvak
