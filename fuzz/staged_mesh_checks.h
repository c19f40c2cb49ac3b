// What the OBJ and DXF readers must hand back for any file they accept: one
// name per mesh, one LOD per mesh, finite corner values, default.bmp on
// every face, and pick names given once each, in file order, on from the
// start counters: the LODs in mesh order, the faces one after another and
// each face's four corners right behind the corners of the face before.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "model/bounds.h"
#include "model/rounding.h"
#include "project/project_file.h"
#include "tools/calculators.h"
#include "tools/mesh_import.h"

namespace fuzz_checks {

inline void Require(bool condition) {
    if (!condition) std::abort();
}

inline void CheckStagedMeshes(const mirvak::StagedMeshImport& staged, const mirvak::PickCounters& start) {
    using namespace mirvak;
    Require(staged.Meshes.size() == staged.MeshNames.size());
    Require(staged.Textures.empty());
    std::vector<int32_t> faceNames;
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        const Mesh& mesh = staged.Meshes[m];
        Require(mesh.Visible == 1 && mesh.LODCount() == 1);
        Require(mesh.LODs[0].PickName == start.LOD + 1 + static_cast<int32_t>(m));
        Require(mesh.LODs[0].LODDistance == 1000.0f);
        for (const Face& face : mesh.LODs[0].Faces) {
            Require(face.TextureNames[0] == kDefaultTextureName);
            for (size_t k = 1; k < 4; ++k) Require(face.TextureNames[k] == kBlankTexture);
            const int64_t order = int64_t{face.PickName} - start.Face - 1;
            Require(order >= 0);
            for (size_t k = 0; k < 4; ++k) {
                const FaceVertex& corner = face.Vertices[k];
                Require(corner.PickName == start.Vertex + order * 4 + static_cast<int64_t>(k) + 1);
                Require(IsFinite(corner.Position) && IsFinite(corner.Normal));
                Require(std::isfinite(corner.U) && std::isfinite(corner.V));
            }
            faceNames.push_back(face.PickName);
        }
    }
    std::sort(faceNames.begin(), faceNames.end());
    for (size_t i = 0; i < faceNames.size(); ++i) Require(faceNames[i] == start.Face + 1 + static_cast<int32_t>(i));
    Require(staged.Counters.LOD == start.LOD + static_cast<int32_t>(staged.Meshes.size()));
    Require(staged.Counters.Face == start.Face + static_cast<int32_t>(faceNames.size()));
    Require(staged.Counters.Vertex == start.Vertex + 4 * static_cast<int32_t>(faceNames.size()));
}

// What an import accepts can be saved: the meshes appended to an empty
// model, then the bounds pass, every calculator the import tail may run and
// the rounding, and the project file's text can be formed.
inline void CheckSavedAfterTheTail(mirvak::StagedMeshImport staged) {
    using namespace mirvak;
    State state;
    AppendStagedModel(state, ToStagedModel(std::move(staged)));
    UpdateModelBounds(state);
    CalculateFaceNormals(state, 0);
    CalculateVertexNormals(state, 0, nullptr);
    CalculateHitzones(state, 0);
    CalculateTransformations(state, 0);
    CalculateTextureCoords(state, 0);
    RoundModel(state.Meshes);
    std::string text;
    Require(FormatProjectFile(state, text).empty());
}

// The counts taken before the read cover what it staged: one mesh per count,
// and no mesh more faces than counted for it (the memory the import was
// let have).
inline void CheckCounted(const mirvak::StagedMeshImport& staged, const mirvak::MeshFileCounts& counts) {
    Require(staged.Meshes.size() == counts.FacesPerMesh.size());
    int64_t faces = 0;
    for (size_t m = 0; m < staged.Meshes.size(); ++m) {
        Require(staged.Meshes[m].LODs[0].FaceCount() <= counts.FacesPerMesh[m]);
        faces += counts.FacesPerMesh[m];
    }
    Require(faces == counts.Faces);
}

// A refusal names a line of the file (0 for none) and gives a reason.
inline void CheckRefusal(const mirvak::MeshFileError& error, std::string_view text) {
    int64_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++lines;
    Require(!error.Reason.empty());
    Require(error.Line >= 0 && error.Line <= lines);
}

}  // namespace fuzz_checks
