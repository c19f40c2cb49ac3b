// What the files of the scene build take from each other: the passes
// (scene_passes.cpp), the selection marks (scene_marks.cpp), the overlay
// (scene_overlays.cpp), the keys of the kept lists (scene_count.cpp) and the
// scene from the kept lists (scene_builder.cpp).
#pragma once

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"
#include "view/control/view_control.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_lists.h"
#include "view/gui/scene_writer.h"
#include "view/scene_need.h"

namespace mirvak::scene_detail {

// ---------------------------------------------------------------- passes

void RenderSetup(SceneWriter& w, const SceneInputs& in);
const MeshLOD* LodOf(const SceneInputs& in, size_t m);
bool MeshSelected(const SceneInputs& in, size_t m);
bool Drawn(const SceneInputs& in, size_t m);
bool Previewed(const SceneInputs& in, size_t m);
void PushPreview(SceneWriter& w, const SceneInputs& in, const Mesh& mesh);
float PreviewOpacity(const SceneInputs& in, int32_t t);
int32_t TextureRecordOf(const SceneInputs& in, const std::string& name);
GLuint TextureGLName(const SceneInputs& in, int32_t t, int pass);
void MeshHead(SceneWriter& w, const SceneInputs& in, size_t m);
void MeshFaces(SceneWriter& w, const SceneInputs& in, size_t m, int pass, int32_t& remembered, bool previewEachFace);
void FirstPassFaces(SceneWriter& w, const SceneInputs& in, size_t m);
void SecondPassFaces(SceneWriter& w, const SceneInputs& in, size_t m, int32_t carried);

// ---------------------------------------------------------------- selection marks

void MeshMark(SceneWriter& w, const SceneInputs& in, size_t m);
void SelectedMeshMarks(SceneWriter& w, const SceneInputs& in, size_t m);

// ---------------------------------------------------------------- overlays

void Overlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric);

// ---------------------------------------------------------------- the keys of the kept lists

// A list the build calls that is not kept: its mesh, which of the mesh's
// lists (0 and 1 the passes, 2 the marks).
struct MissingList {
    size_t mesh;
    int list;
};

// The lists a build calls for each mesh, and those of them not kept.
struct NamedLists {
    std::vector<MeshListKeys> keys;
    std::vector<MissingList> missing;

    std::optional<uint64_t>& SlotOf(const MissingList& list) {
        MeshListKeys& mesh = keys[list.mesh];
        return list.list == 2 ? mesh.Marks : mesh.Pass[list.list];
    }
};

NamedLists NameMeshLists(SceneLists& cache, const SceneInputs& in, bool check);
void CountList(SceneCounts& counts, const SceneInputs& in, size_t m, int list);

// ---------------------------------------------------------------- the scene

// What list 3 (or the pick's scene) calls for one mesh.
struct MeshLists {
    MeshCall Pass[2];
    MeshCall Marks;
};

void KeptScene(SceneWriter& w, const SceneInputs& in, const std::vector<MeshLists>& lists, ViewQuadric& quadric);

}  // namespace mirvak::scene_detail
