/*
 * Carries out two small panel edits. RenameMesh checks the answer and the row before it writes one
 * MeshNames entry, and reports what happened in a RenameOutcome. FlipSelectedNormals negates the
 * normal of each selected face at a LOD and counts those faces.
 */
#include "geometry/panel_edits.h"

#include "model/selection_walk.h"

namespace mirvak {

RenameOutcome RenameMesh(State& state, int32_t currentRow, std::string_view answer) {
    RenameOutcome outcome;
    if (answer.empty()) return outcome;
    if (currentRow < 0 || static_cast<size_t>(currentRow) >= state.MeshNames.size()) return outcome;
    // This is tested only after the row check, so an answer given with no valid row never gets the
    // message.
    if (answer.find_first_of("\r\n") != std::string_view::npos) {
        outcome.Message = "A mesh name must stay on one line: the name was not changed.";
        return outcome;
    }
    state.MeshNames[static_cast<size_t>(currentRow)] = std::string(answer);
    outcome.Renamed = true;
    return outcome;
}

int32_t FlipSelectedNormals(State& state, int32_t lod) {
    int32_t count = 0;
    ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
        face.Normal = {-face.Normal.X, -face.Normal.Y, -face.Normal.Z};
        ++count;
    });
    return count;
}

}  // namespace mirvak
