// "Assign to Mesh": the target rows the two Assign buttons put into the
// dialog, and what its OK does with them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/state.h"

namespace mirvak {

// Which Assign button filled the dialog: meshassignbut (mesh panel) or
// faceassignbut (face panel).
enum class AssignPanel { Mesh, Face };

// The dialog's rows (each the mesh name and ": HIGH LOD" or ": LOW LOD") and
// what they were built for. The mesh panel at "high" gives two rows per mesh
// (high, then low), at "low" one (low); the face panel one per mesh with the
// suffix of the current level. Every mesh gets its rows, also a mesh without
// a low LOD.
struct MeshChoiceFill {
    std::vector<std::string> Rows;
    AssignPanel Panel = AssignPanel::Mesh;
    SelectionLevelValue SelectionLevel;  // as when the rows were built
    CurrentLODValue CurrentLOD;
    int32_t MeshCount = 0;
};

// The rows for either Assign button, kept for the OK.
MeshChoiceFill FillMeshChoice(const State& state, AssignPanel panel);

enum class AssignResult {
    Done,          // the assignment ran (perhaps moving nothing)
    NoRowChosen,   // nothing happens, the dialog stays open, no message
    NotThisLevel,  // the vertex level: nothing happens, the dialog stays open, no message
    Refused,       // Message says why; model unchanged, the dialog stays open
};

struct AssignOutcome {
    AssignResult Result = AssignResult::NoRowChosen;
    std::string Message;                   // for Refused
    bool Changed = false;                  // a face moved or was deleted, or a mesh was removed
    bool MeshLevel = false;                // a mesh assignment: both texture lists are relabelled
    std::vector<int32_t> RemovedMeshes;    // former indices, ascending
    std::vector<int32_t> RemovedTextures;  // former indices, ascending
};

// The OK with the combo box's chosen row (-1 when none) and the fill the
// rows came from. Refused, with the model left as it was, when:
//  - SelectionLevel, CurrentLOD or the mesh count differ from the fill's
//    (the row would name another mesh than the one the user picked);
//  - the row names no mesh;
//  - faces would go into the low LOD of a target whose high LOD ends
//    without faces (the clean-up would remove the target with them).
// Otherwise, at L = CurrentLODIndex, with every mesh other than the target
// that is selected at L as a source (at L = 1 only meshes with a low LOD):
//  - mesh level, "high", a ": HIGH LOD" row: the sources merge into the
//    target: their low LOD faces into its low LOD, copies of their
//    hardpoints and engine glows appended to its own, then their high LOD
//    faces into its high LOD;
//  - mesh level, "high", a ": LOW LOD" row: the sources' low LOD faces are
//    deleted (texture uses released), then their high LOD faces go into the
//    target's low LOD;
//  - mesh level, "low": the sources' low LOD faces go into the target's low
//    LOD;
//  - face level: the selected faces of the sources' LOD L go into the
//    target's LOD L.
// Moved faces keep every field and their order, after the faces the target
// LOD had. A target without a low LOD gets one just before the first face
// arrives (PickName from LODPickCounter + 1, not selected, LODDistance
// 1000). Then the clean-up pass (CleanUpEmptyLevels) over the whole model.
AssignOutcome AssignToMesh(State& state, const MeshChoiceFill& fill, int32_t chosenRow);

}  // namespace mirvak
