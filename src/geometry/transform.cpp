/*
 * Carries out the geometry window's position, rotation and scale boxes on the selection at one
 * LOD. Each edit first checks the EditTarget's current item, then runs the matching selection walk
 * inside CheckedEdit, so every new value is checked before any is stored. A move's offset comes
 * from the current item's value, read once before anything changes; turns and scales only need the
 * item to exist. MeshesOfTheSelection names the meshes those same walks reach, and EditRefusalText
 * turns a result into the user's sentence.
 */
#include "geometry/transform.h"

#include <optional>

#include "model/selection_walk.h"
#include "model/value_box.h"
#include "model/value_text.h"

namespace mirvak {

namespace {

const Face* FaceAt(const State& state, const EditTarget& target) {
    return FaceAt(state.Meshes, target.Mesh, target.Lod, target.Face);
}

}  // namespace

// Checks go from mesh to face to corner and stop at the target's own level, so a mesh-level target
// ignores Face and Corner.
bool CurrentItemExists(const State& state, const EditTarget& target) {
    const Mesh* mesh = MeshAtRow(state, target.Mesh);
    if (!mesh || !LevelOf(*mesh, target.Lod)) return false;
    if (target.Level == EditLevel::Mesh) return true;
    if (!FaceAt(state, target)) return false;
    if (target.Level == EditLevel::Face) return true;
    return target.Corner >= 0 && target.Corner < 4;
}

std::optional<float> CurrentItemValue(const State& state, const EditTarget& target, Axis axis) {
    if (!CurrentItemExists(state, target)) return std::nullopt;
    // The indexing below relies on CurrentItemExists having passed. The vertex case leaves the
    // switch and reads the corner's position after it.
    switch (target.Level) {
    case EditLevel::Mesh: {
        Vector3 centre = state.Meshes[static_cast<size_t>(target.Mesh)].LODs[static_cast<size_t>(target.Lod)].Center;
        return ComponentOf(centre, axis);
    }
    case EditLevel::Face: {
        Vector3 centre = FaceAt(state, target)->Center;
        return ComponentOf(centre, axis);
    }
    case EditLevel::Vertex:
        break;
    }
    Vector3 position = FaceAt(state, target)->Vertices[static_cast<size_t>(target.Corner)].Position;
    return ComponentOf(position, axis);
}

std::vector<int32_t> MeshesOfTheSelection(const State& state, EditLevel level, int32_t lod) {
    std::vector<int32_t> meshes;
    const auto reached = [&](int32_t m) {
        // Only a repeat of the last mesh is dropped, so each mesh appears once as long as the walk
        // visits all items of one mesh in a row.
        if (meshes.empty() || meshes.back() != m) meshes.push_back(m);
    };
    switch (level) {
    case EditLevel::Mesh:
        ForEachSelectedMesh(state.Meshes, lod, [&](int32_t m, const Mesh&, const MeshLOD&) { reached(m); });
        break;
    case EditLevel::Face:
        ForEachSelectedFace(state.Meshes, lod,
                            [&](int32_t m, int32_t, const Mesh&, const MeshLOD&, const Face&) { reached(m); });
        break;
    case EditLevel::Vertex:
        ForEachSelectedCorner(state.Meshes, lod, [&](int32_t m, int32_t, int32_t, const Face&, bool) { reached(m); });
        break;
    }
    return meshes;
}

EditResult MoveSelection(State& state, const EditTarget& target, Axis axis, std::optional<double> typed) {
    const std::optional<float> reference = CurrentItemValue(state, target, axis);
    if (!reference) return EditResult::NoCurrentItem;
    // The offset is formed in double from the stored Single: reference 1.5 and typed 4 give 2.5.
    // With no typed value the offset is 0, and the pass still runs.
    const double offset = typed ? *typed - static_cast<double>(*reference) : 0.0;
    const int32_t lod = target.Lod;
    return CheckedEdit([&](CheckedPass& pass) {
        switch (target.Level) {
        case EditLevel::Mesh:
            ForEachSelectedMesh(state.Meshes, lod,
                                [&](int32_t, Mesh& mesh, MeshLOD&) { MoveMesh(pass, mesh, lod, axis, offset); });
            return;
        case EditLevel::Face:
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
                // The face level moves all four slots alike, so a triangle's corner 3 keeps
                // matching corner 0 without a copy.
                for (FaceVertex& corner : face.Vertices) MoveValue(pass, ComponentOf(corner.Position, axis), offset);
            });
            return;
        case EditLevel::Vertex:
            ForEachSelectedCorner(state.Meshes, lod, [&](int32_t, int32_t, int32_t k, Face& face, bool triangle) {
                const float value = MoveValue(pass, ComponentOf(face.Vertices[static_cast<size_t>(k)].Position, axis), offset);
                if (triangle && k == 0) pass.Copy(ComponentOf(face.Vertices[3].Position, axis), value);
            });
            return;
        }
    });
}

bool ShowsCurrentValue(const State& state, const EditTarget& target, Axis axis, std::string_view text) {
    const std::optional<float> reference = CurrentItemValue(state, target, axis);
    return reference && ShowsStored(text, *reference);
}

EditResult TurnSelection(State& state, const EditTarget& target, Axis axis, double degrees) {
    // Only meshes and faces are turned; a vertex-level target is answered as having no current
    // item.
    if (target.Level == EditLevel::Vertex || !CurrentItemExists(state, target)) return EditResult::NoCurrentItem;
    const TurnAngle angle = TurnAngleOf(degrees);
    const int32_t lod = target.Lod;

    return CheckedEdit([&](CheckedPass& pass) {
        if (target.Level == EditLevel::Face) {
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) {
                TurnFace(pass, face, axis, angle);
            });
            return;
        }
        ForEachSelectedMesh(state.Meshes, lod,
                            [&](int32_t, Mesh& mesh, MeshLOD&) { TurnMesh(pass, mesh, lod, axis, angle); });
    });
}

EditResult ScaleSelection(State& state, const EditTarget& target, Axis axis, double percent) {
    if (target.Level == EditLevel::Vertex || !CurrentItemExists(state, target)) return EditResult::NoCurrentItem;
    // q scales the distance from the centre: percent 150 with c 2 takes v 4 to 2 + (4 - 2) x 1.5 =
    // 5.
    const double q = percent / 100.0;
    const int32_t lod = target.Lod;
    return CheckedEdit([&](CheckedPass& pass) {
        if (target.Level == EditLevel::Face) {
            ForEachSelectedFace(state.Meshes, lod, [&](int32_t, int32_t, Mesh&, MeshLOD& level, Face& face) {
                // Each face scales about its own mesh's LOD centre, while the mesh level below
                // uses the one ModelCenter for all meshes.
                const float centre = ComponentOf(level.Center, axis);
                for (FaceVertex& corner : face.Vertices) ScaleValue(pass, ComponentOf(corner.Position, axis), centre, q);
            });
            return;
        }
        Vector3 modelCentre = state.ModelCenter;
        const float centre = ComponentOf(modelCentre, axis);
        ForEachSelectedMesh(state.Meshes, lod,
                            [&](int32_t, Mesh& mesh, MeshLOD&) { ScaleMesh(pass, mesh, lod, axis, centre, q); });
    });
}

std::string EditRefusalText(EditResult result, EditLevel level) {
    switch (result) {
    case EditResult::Applied:
        return {};
    case EditResult::NoCurrentItem:
        switch (level) {
        case EditLevel::Mesh:
            return "There is no current mesh at this level of detail. Nothing was changed.";
        case EditLevel::Face:
            return "There is no current face. Nothing was changed.";
        case EditLevel::Vertex:
            return "There is no current vertex. Nothing was changed.";
        }
        break;
    case EditResult::BeyondSingle:
        return "A new value would lie beyond the range of a Single. Nothing was changed.";
    }
    // Reached only by a result value outside the cases above; it gets no message.
    return {};
}

}  // namespace mirvak
