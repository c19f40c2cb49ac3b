/*
 * Carries out Assign to Mesh in two steps. FillMeshChoice builds the dialog's rows and records the
 * selection level, LOD and mesh count they were built for; AssignToMesh later takes that fill
 * together with the chosen row. AssignToMesh checks the fill against the state, turns the row into
 * a target mesh and an Assignment kind, and counts the faces that would arrive in each LOD. Every
 * refusal and every allocation happens before the model changes, so the moves that follow take no
 * memory. It ends with CleanUpEmptyLevels over the whole model.
 */
#include "geometry/assign.h"

#include <iterator>
#include <optional>

#include "geometry/removal.h"
#include "geometry/texture_release.h"
#include "model/pick_names.h"
#include "model/selection_walk.h"

namespace mirvak {

namespace {

const std::string kHighSuffix = ": HIGH LOD";
const std::string kLowSuffix = ": LOW LOD";

// Gives an empty name for an index outside MeshNames.
std::string NameOf(const State& state, int32_t m) {
    return m >= 0 && static_cast<size_t>(m) < state.MeshNames.size() ? state.MeshNames[static_cast<size_t>(m)]
                                                                     : std::string();
}

enum class Assignment {
    Merge,      // mesh level, "high", a high row
    BecomeLow,  // mesh level, "high", a low row
    LowMerge,   // mesh level, "low"
    Faces,      // face level
};

// How many faces an assignment would put into each LOD of the target.
struct Arrivals {
    // Sums over all sources in 64 bits; the totals feed the empty-high refusal and the face
    // reservations.
    int64_t High = 0;
    int64_t Low = 0;
};

// Counts only the faces whose Selected is exactly kTrue.
int64_t SelectedFaces(const MeshLOD& level) {
    int64_t count = 0;
    for (const Face& face : level.Faces) count += face.Selected == kTrue ? 1 : 0;
    return count;
}

// Every other field keeps its default, so a refusal reports Changed false and no removals.
AssignOutcome Refusal(std::string message) {
    AssignOutcome outcome;
    outcome.Result = AssignResult::Refused;
    outcome.Message = std::move(message);
    return outcome;
}

// Where the faces go: the target, and its low LOD made from Low (its face
// list given room for every face that arrives, and the target room for
// it, before anything changes) just before the first face arrives.
struct Destination {
    int32_t Target = 0;
    // Gets its face room reserved before the changes begin. It is moved into the target the first
    // time the low LOD is needed, and is left moved-from after that.
    MeshLOD Low;

    MeshLOD& Level(State& state, int32_t lod) {
        Mesh& mesh = state.Meshes[static_cast<size_t>(Target)];
        if (lod == 0) return mesh.LODs[0];
        // Only the first call for the low LOD appends it; later calls find two LODs and return the
        // same one. The push_back needs no memory because the caller reserved two LODs, and that
        // reservation also keeps references into LODs[0] valid.
        if (mesh.LODCount() < 2) {
            Low.PickName = state.NextLODPickName();
            Low.Selected = kFalse;
            Low.LODDistance = 1000.0f;
            mesh.LODs.push_back(std::move(Low));
        }
        return mesh.LODs[1];
    }
};

// Every face of from goes, in order, to the end of the target's LOD lod;
// returns whether any went.
bool MoveAllFaces(State& state, std::vector<Face>& from, Destination& to, int32_t lod) {
    // Returns before Level is called, so an empty source never creates the target's low LOD.
    if (from.empty()) return false;
    std::vector<Face>& faces = to.Level(state, lod).Faces;
    // The faces are appended after the target's own, in source order, into room reserved
    // beforehand.
    faces.insert(faces.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    from.clear();
    return true;
}

}  // namespace

MeshChoiceFill FillMeshChoice(const State& state, AssignPanel panel) {
    MeshChoiceFill fill;
    fill.Panel = panel;
    fill.SelectionLevel = state.SelectionLevel;
    fill.CurrentLOD = state.CurrentLOD;
    fill.MeshCount = state.MeshCount();
    const bool low = CurrentLODIndex(state) == 1;
    // The mesh panel at the high LOD gives two rows per mesh. For example, 3 meshes give rows
    // 0..5, and rows 4 and 5 are the third mesh's high and low rows.
    fill.Rows.reserve(static_cast<size_t>(fill.MeshCount) * (panel == AssignPanel::Mesh && !low ? 2 : 1));
    for (int32_t m = 0; m < fill.MeshCount; ++m) {
        const std::string name = NameOf(state, m);
        if (panel == AssignPanel::Mesh && !low) {
            fill.Rows.push_back(name + kHighSuffix);
            fill.Rows.push_back(name + kLowSuffix);
        } else {
            // Here the row index equals the mesh index.
            fill.Rows.push_back(name + (low ? kLowSuffix : kHighSuffix));
        }
    }
    return fill;
}

AssignOutcome AssignToMesh(State& state, const MeshChoiceFill& fill, int32_t chosenRow) {
    AssignOutcome outcome;
    // A negative row leaves the default outcome, NoRowChosen.
    if (chosenRow < 0) return outcome;
    const bool meshLevel = state.SelectionLevel == "mesh";
    // Any level other than mesh or face, such as vertex, does nothing.
    if (!meshLevel && state.SelectionLevel != "face") {
        outcome.Result = AssignResult::NotThisLevel;
        return outcome;
    }
    // The fill must still match the state, and its panel must match the level: face-panel rows are
    // refused at mesh level, and mesh-panel rows at face level.
    const bool fillMatches = state.SelectionLevel == fill.SelectionLevel && state.CurrentLOD == fill.CurrentLOD &&
                             state.MeshCount() == fill.MeshCount && (fill.Panel == AssignPanel::Mesh) == meshLevel;
    if (!fillMatches)
        return Refusal(
            "The meshes, the selection level or the level of detail changed after this list was filled. "
            "Press Assign again to choose the target. Nothing was changed.");
    if (static_cast<size_t>(chosenRow) >= fill.Rows.size())
        return Refusal("The chosen row names no mesh. Nothing was changed.");

    const int32_t lod = CurrentLODIndex(state);
    Assignment kind = Assignment::Faces;
    int32_t target = chosenRow;
    if (meshLevel && lod == 0) {
        // Even rows are high rows and odd rows are low rows of mesh row / 2; row 5, for example,
        // gives mesh 2 with BecomeLow.
        kind = chosenRow % 2 == 0 ? Assignment::Merge : Assignment::BecomeLow;
        target = chosenRow / 2;
    } else if (meshLevel) {
        kind = Assignment::LowMerge;
    }
    // The target must exist and have at least its high LOD, which Destination::Level indexes
    // without a check.
    if (target >= state.MeshCount() || state.Meshes[static_cast<size_t>(target)].LODs.empty())
        return Refusal("The chosen row names no mesh. Nothing was changed.");

    std::vector<int32_t> sources;
    ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, Mesh&, MeshLOD&) {
        // The target is never its own source.
        if (m != target) sources.push_back(m);
    });

    Arrivals arrivals;
    for (int32_t m : sources) {
        const Mesh& mesh = state.Meshes[static_cast<size_t>(m)];
        const int64_t high = mesh.LODs[0].FaceCount();
        // A source without a low LOD contributes no low faces.
        const int64_t low = mesh.LODCount() > 1 ? mesh.LODs[1].FaceCount() : 0;
        switch (kind) {
        case Assignment::Merge:
            arrivals.High += high;
            arrivals.Low += low;
            break;
        case Assignment::BecomeLow:
            arrivals.Low += high;
            break;
        case Assignment::LowMerge:
            arrivals.Low += low;
            break;
        case Assignment::Faces:
            (lod == 0 ? arrivals.High : arrivals.Low) += SelectedFaces(mesh.LODs[static_cast<size_t>(lod)]);
            break;
        }
    }
    const Mesh& targetMesh = state.Meshes[static_cast<size_t>(target)];
    // Refused when the target's high LOD would stay empty while its low LOD gains faces. For
    // example, a target with 0 high faces whose sources bring 0 high and 12 low faces is refused.
    if (targetMesh.LODs[0].FaceCount() + arrivals.High == 0 && arrivals.Low > 0)
        return Refusal("The faces cannot go into the low LOD of \"" + NameOf(state, target) +
                       "\": its high LOD has no faces, so the mesh would be removed with them. Nothing was changed.");

    // The target's new low LOD takes a name: room for it before any change.
    if (arrivals.Low > 0 && targetMesh.LODCount() < 2) MakeRoomForPickNames(state, PickKind::Mesh, 1);

    outcome.Result = AssignResult::Done;
    outcome.MeshLevel = meshLevel;

    // Everything that takes memory, before anything changes: the textures
    // the deleted low LOD faces give up, room for every face that arrives
    // (and for a new low LOD), for the copied hardpoints and engine glows,
    // and for the clean-up's list.
    if (kind == Assignment::BecomeLow) {
        // Created only at the first low face found, so nothing is released unless some source has
        // low faces. The removed texture indices are taken before anything changes.
        std::optional<TextureReleases> releases;
        for (int32_t m : sources) {
            const Mesh& source = state.Meshes[static_cast<size_t>(m)];
            if (source.LODCount() < 2) continue;
            for (const Face& face : source.LODs[1].Faces) {
                if (!releases) releases.emplace(state);
                releases->ReleaseFace(face);
            }
        }
        if (releases) outcome.RemovedTextures = releases->TakeRemovedTextures();
    }
    Destination to{target, {}};
    {
        Mesh& into = state.Meshes[static_cast<size_t>(target)];
        into.LODs[0].Faces.reserve(into.LODs[0].Faces.size() + static_cast<size_t>(arrivals.High));
        if (arrivals.Low > 0) {
            if (into.LODCount() < 2) {
                into.LODs.reserve(2);
                to.Low.Faces.reserve(static_cast<size_t>(arrivals.Low));
            } else {
                into.LODs[1].Faces.reserve(into.LODs[1].Faces.size() + static_cast<size_t>(arrivals.Low));
            }
        }
        // Only Merge copies hardpoints and engine glows, so only Merge reserves room for their
        // totals.
        if (kind == Assignment::Merge) {
            size_t hardpoints = into.Hardpoints.size(), glows = into.EngineGlows.size();
            for (int32_t m : sources) {
                hardpoints += state.Meshes[static_cast<size_t>(m)].Hardpoints.size();
                glows += state.Meshes[static_cast<size_t>(m)].EngineGlows.size();
            }
            into.Hardpoints.reserve(hardpoints);
            into.EngineGlows.reserve(glows);
        }
    }
    // Leaves room for every mesh index, the most the clean-up could report.
    outcome.RemovedMeshes.reserve(state.Meshes.size());

    // The changes, which take no memory.
    bool changed = false;
    switch (kind) {
    case Assignment::Merge:
        for (int32_t m : sources) {
            Mesh& source = state.Meshes[static_cast<size_t>(m)];
            // Merge first moves each source's low faces and copies its hardpoints and engine
            // glows, then moves the high faces in a second pass. The sources keep their own
            // hardpoints and engine glows.
            if (source.LODCount() > 1) changed = MoveAllFaces(state, source.LODs[1].Faces, to, 1) || changed;
            Mesh& into = state.Meshes[static_cast<size_t>(target)];
            into.Hardpoints.insert(into.Hardpoints.end(), source.Hardpoints.begin(), source.Hardpoints.end());
            into.EngineGlows.insert(into.EngineGlows.end(), source.EngineGlows.begin(), source.EngineGlows.end());
        }
        for (int32_t m : sources)
            changed = MoveAllFaces(state, state.Meshes[static_cast<size_t>(m)].LODs[0].Faces, to, 0) || changed;
        break;
    case Assignment::BecomeLow:
        // The texture uses of the deleted low faces were released above; here RemovedTextures is
        // applied to the texture list before the faces are cleared.
        RemoveTextures(state.Textures, outcome.RemovedTextures);
        for (int32_t m : sources) {
            Mesh& source = state.Meshes[static_cast<size_t>(m)];
            // Only a low LOD that had faces counts as a change.
            if (source.LODCount() < 2 || source.LODs[1].Faces.empty()) continue;
            source.LODs[1].Faces.clear();
            changed = true;
        }
        // The sources' high faces land after any faces already in the target's low LOD.
        for (int32_t m : sources)
            changed = MoveAllFaces(state, state.Meshes[static_cast<size_t>(m)].LODs[0].Faces, to, 1) || changed;
        break;
    case Assignment::LowMerge:
        for (int32_t m : sources)
            changed = MoveAllFaces(state, state.Meshes[static_cast<size_t>(m)].LODs[1].Faces, to, 1) || changed;
        break;
    case Assignment::Faces:
        for (int32_t m : sources) {
            std::vector<Face>& from = state.Meshes[static_cast<size_t>(m)].LODs[static_cast<size_t>(lod)].Faces;
            // The selected faces are passed on one by one. Level is called for each face, so a
            // target without a low LOD gets one at the first arrival.
            const int32_t moved = ExtractFaces(
                from, [](const Face& face) { return face.Selected == kTrue; },
                [&](Face&& face) { to.Level(state, lod).Faces.push_back(std::move(face)); });
            if (moved > 0) changed = true;
        }
        break;
    }

    // The clean-up runs even when nothing moved, and a removal it makes on its own still counts as
    // a change.
    const bool cleanedUp = CleanUpEmptyLevels(state, outcome.RemovedMeshes);
    outcome.Changed = changed || cleanedUp;
    return outcome;
}

}  // namespace mirvak
