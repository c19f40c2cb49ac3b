/*
 * Implements the per-mesh move, turn and scale that CheckedEdit runs twice, once to check and once
 * to write. Every new value goes through CheckedPass::Put, which narrows it to a Single and hands
 * back the stored value even in the checking run. Values derived from it, such as a hitzone's span
 * and centre, therefore come out the same in both runs. What goes with a whole mesh is changed
 * only when lod is 0.
 */
#include "geometry/mesh_moves.h"

#include <optional>

#include "model/value_text.h"

namespace mirvak {

float CheckedPass::Put(float& field, double value) {
    const std::optional<float> stored = CheckedSingle(value);
    // A value that does not fit marks the pass and leaves the field as it is. The caller gets the
    // old value, and CheckedEdit refuses the edit after the check.
    if (!stored) {
        fits_ = false;
        return field;
    }
    // In the checking run the value is handed back without being written. Later steps must
    // therefore read new values from the return, not from the field.
    if (write_) field = *stored;
    return *stored;
}

namespace {

void TurnVector(CheckedPass& pass, Vector3& v, Axis axis, const TurnAngle& angle) {
    TurnStep(v, axis, angle, [&pass](float& field, double value) { pass.Put(field, value); });
}

// The span of a hitzone on the axis from its new bounds, formed from the
// Singles as stored.
float PutSpan(CheckedPass& pass, Mesh& mesh, Axis axis, float low, float high) {
    // The span is subtracted in double from the stored bounds: a minimum of 1.5 and a maximum of 4
    // give a span of 2.5.
    return pass.Put(ComponentOf(mesh.HitzoneSpan, axis), static_cast<double>(high) - static_cast<double>(low));
}

}  // namespace

float MoveValue(CheckedPass& pass, float& field, double offset) {
    return pass.Put(field, static_cast<double>(field) + offset);
}

void MoveMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, double offset) {
    for (Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces)
        for (FaceVertex& corner : face.Vertices) MoveValue(pass, ComponentOf(corner.Position, axis), offset);
    // Levels above 0 move only their corners.
    if (lod != 0) return;
    for (Hardpoint& hardpoint : mesh.Hardpoints) MoveValue(pass, ComponentOf(hardpoint.Position, axis), offset);
    for (EngineGlow& glow : mesh.EngineGlows) MoveValue(pass, ComponentOf(glow.Position, axis), offset);
    MoveValue(pass, ComponentOf(mesh.HitzoneCenter, axis), offset);
    const float low = MoveValue(pass, ComponentOf(mesh.HitzoneMin, axis), offset);
    const float high = MoveValue(pass, ComponentOf(mesh.HitzoneMax, axis), offset);
    PutSpan(pass, mesh, axis, low, high);
    MoveValue(pass, ComponentOf(mesh.TargetPoint, axis), offset);
    MoveValue(pass, ComponentOf(mesh.Pivot, axis), offset);
}

void TurnFace(CheckedPass& pass, Face& face, Axis axis, const TurnAngle& angle) {
    TurnVector(pass, face.Normal, axis, angle);
    for (FaceVertex& corner : face.Vertices) {
        TurnVector(pass, corner.Position, axis, angle);
        TurnVector(pass, corner.Normal, axis, angle);
    }
}

void TurnMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, const TurnAngle& angle) {
    for (Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces) TurnFace(pass, face, axis, angle);
    if (lod != 0) return;
    for (Hardpoint& hardpoint : mesh.Hardpoints) TurnVector(pass, hardpoint.Position, axis, angle);
    for (EngineGlow& glow : mesh.EngineGlows) TurnVector(pass, glow.Position, axis, angle);
}

float ScaleValue(CheckedPass& pass, float& field, float centre, double q) {
    const double c = centre;
    return pass.Put(field, (static_cast<double>(field) - c) * q + c);
}

void ScaleMesh(CheckedPass& pass, Mesh& mesh, int32_t lod, Axis axis, float centre, double q) {
    for (Face& face : mesh.LODs[static_cast<size_t>(lod)].Faces)
        for (FaceVertex& corner : face.Vertices) ScaleValue(pass, ComponentOf(corner.Position, axis), centre, q);
    if (lod != 0) return;
    for (Hardpoint& hardpoint : mesh.Hardpoints) ScaleValue(pass, ComponentOf(hardpoint.Position, axis), centre, q);
    for (EngineGlow& glow : mesh.EngineGlows) {
        ScaleValue(pass, ComponentOf(glow.Position, axis), centre, q);
        // Width and height scale by q alone, without the centre. A scale on Z leaves both as they
        // are.
        if (axis == Axis::X) pass.Put(glow.Width, static_cast<double>(glow.Width) * q);
        if (axis == Axis::Y) pass.Put(glow.Height, static_cast<double>(glow.Height) * q);
    }
    const float low = ScaleValue(pass, ComponentOf(mesh.HitzoneMin, axis), centre, q);
    const float high = ScaleValue(pass, ComponentOf(mesh.HitzoneMax, axis), centre, q);
    const float span = PutSpan(pass, mesh, axis, low, high);
    // For example, a minimum of -2 and a maximum of 4 scaled about 0 by 0.5 become -1 and 2,
    // giving a span of 3 and a centre of -1 + 1.5 = 0.5.
    pass.Put(ComponentOf(mesh.HitzoneCenter, axis), static_cast<double>(low) + static_cast<double>(span) / 2);
}

}  // namespace mirvak
