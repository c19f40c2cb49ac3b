// OBJ and DXF texts of a model, for benchmarks, tests and fuzz seeds: every
// face of every LOD of each mesh, under the mesh's name. Numbers are written
// shortest-exact, so reading the text back gives the model's values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/state.h"

namespace mirvak {

// Per mesh "g" and its name, then per face a "v", "vt" and "vn" for each
// corner and an "f" with v/t/n corners (three for a triangle, four for a
// quad). Normals are written negated, as the reader negates them back.
std::string ModelObjText(const State& state, std::string_view lineEnd);

// The layouts of the programs that write DXF files: R12 (group 8 right
// after the entity type, codes right-aligned) and 2000 or later (handle 5,
// owner 330, subclass markers 100, a colour 62 of 10 and flags 70 after the
// corners, a 3DFACE inside BLOCKS that is no part of the model).
enum class DxfLayout { R12, R2000 };

// Per face a 3DFACE on the mesh's name as layer; a triangle's fourth corner
// groups are left out.
std::string ModelDxfText(const State& state, DxfLayout layout, std::string_view lineEnd);

// The files of the import benchmarks, written into folder: the generated
// model's faces (BenchModel, bench_size.h; no bitmaps) as model.obj (LF)
// and model.dxf (2000 or later, CR LF), and a 256 x 256 default.bmp (its
// side scaled as BenchSide scales it). Fills the OBJ and DXF texts and the
// model's face count. Returns an empty string or why a file could not be
// written.
struct MeshImportFiles {
    std::string Obj, Dxf;
    int64_t Faces = 0;
};
std::string WriteMeshImportFiles(const std::string& folder, MeshImportFiles& files);

}  // namespace mirvak
