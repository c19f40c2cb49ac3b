/*
 * Carries out the texture sub-panel's edits on face pointers gathered once by SelectedFaceList
 * from the selection walk. Each edit that can fail checks every face before it writes. Box moves
 * go through CheckedEdit's pass, and Multiply and Stitch make a read-only loop first, so a refusal
 * returns a sentence and leaves the faces as they were. Where a triangle's own corners matter,
 * only corners 0 to 2 are visited, and slot 3 is copied from corner 0 after corner 0 moves.
 */
#include "geometry/texture_mapping.h"

#include <cmath>

#include "geometry/mesh_moves.h"
#include "model/axis.h"
#include "model/selection_walk.h"
#include "model/value_text.h"

namespace mirvak {

namespace {

// Returns a reference, so the checked pass reads and writes U or V of a corner through one path.
float& Coordinate(FaceVertex& corner, CoordinateAxis axis) { return axis == CoordinateAxis::U ? corner.U : corner.V; }

// The last corner a loop over a face's own corners takes: 2 for a triangle
// (corner 3 at corner 0's X, Y and Z), else 3.
int LastCorner(const Face& face) { return face.IsTriangle() ? 2 : 3; }

bool Moves(const FaceVertex& corner) { return corner.Selected == kTrue; }

const char* AxisName(Axis axis) { return axis == Axis::X ? "X" : axis == Axis::Y ? "Y" : "Z"; }

}  // namespace

std::vector<Face*> SelectedFaceList(State& state, int32_t lod) {
    std::vector<Face*> faces;
    ForEachSelectedFace(state.Meshes, lod,
                        [&](int32_t, int32_t, Mesh&, MeshLOD&, Face& face) { faces.push_back(&face); });
    return faces;
}

std::optional<float> CornerCoordinate(const State& state, int32_t lod, int32_t mesh, int32_t face, int32_t corner,
                                      CoordinateAxis axis) {
    // Each index is checked against its own container before it is used: mesh, then LOD, then
    // face. A corner above 3 gives nullopt, while a triangle's corner 3 can still be read.
    if (mesh < 0 || mesh >= state.MeshCount()) return std::nullopt;
    const Mesh& m = state.Meshes[static_cast<size_t>(mesh)];
    if (lod < 0 || lod >= m.LODCount()) return std::nullopt;
    const MeshLOD& level = m.LODs[static_cast<size_t>(lod)];
    if (face < 0 || face >= level.FaceCount() || corner < 0 || corner > 3) return std::nullopt;
    const FaceVertex& v = level.Faces[static_cast<size_t>(face)].Vertices[static_cast<size_t>(corner)];
    return axis == CoordinateAxis::U ? v.U : v.V;
}

MappingOutcome ApplyCoordinateBox(FaceList faces, CoordinateAxis axis, std::string_view text, float reference) {
    // The text is parsed as a double so the offset keeps its precision: reference 0.25 and text
    // "0.75" give offset 0.5, which is then added to every selected corner.
    const std::optional<double> typed = ParseValue<double>(text);
    if (!typed) return {"\"" + std::string(text) + "\" is not a number."};
    return MoveSelectedCoordinates(faces, axis, *typed - static_cast<double>(reference));
}

MappingOutcome MoveSelectedCoordinates(FaceList faces, CoordinateAxis axis, double offset) {
    const EditResult result = CheckedEdit([&](CheckedPass& pass) {
        for (Face* face : faces)
            for (int k = 0; k <= LastCorner(*face); ++k) {
                FaceVertex& corner = face->Vertices[static_cast<size_t>(k)];
                if (!Moves(corner)) continue;
                // MoveValue forms old + offset in the pass and returns the Single to store. The
                // copy into slot 3 also goes through the pass, so it follows the same
                // all-or-nothing rule.
                const float value = MoveValue(pass, Coordinate(corner, axis), offset);
                if (face->IsTriangle() && k == 0) pass.Copy(Coordinate(face->Vertices[3], axis), value);
            }
    });
    if (result != EditResult::Applied)
        return {"The texture coordinates would grow beyond what the model can hold; nothing was changed."};
    return {};
}

MappingOutcome ApplySoftwareVectorBox(FaceList faces, SoftwareVectorBox box, std::string_view text) {
    const std::optional<float> typed = ParseValue<float>(text);
    if (!typed) return {"\"" + std::string(text) + "\" is not a number."};
    // With the enum order X1, Y1, Z1, X2, Y2, Z2, the remainder gives the component and the first
    // three pick vector 1. For example, Y2 (4) gives component 1 of SoftwareVector2.
    const int component = static_cast<int>(box) % 3;
    const bool first = static_cast<int>(box) < 3;
    for (Face* face : faces) {
        Vector3& v = first ? face->SoftwareVector1 : face->SoftwareVector2;
        (component == 0 ? v.X : component == 1 ? v.Y : v.Z) = *typed;
    }
    return {};
}

MappingOutcome ApplyCoordinateTool(FaceList faces, CoordinateTool tool) {
    if (tool == CoordinateTool::Multiply) {
        // Only Multiply is checked: all four corners of every face are doubled in double and
        // tested before any face is written. The other tools write without a check.
        for (const Face* face : faces)
            for (const FaceVertex& corner : face->Vertices)
                if (!CheckedSingle(2.0 * static_cast<double>(corner.U)) ||
                    !CheckedSingle(2.0 * static_cast<double>(corner.V)))
                    return {
                        "Multiplying would take the texture coordinates beyond what the model can hold; nothing "
                        "was changed."};
    }

    for (Face* face : faces) {
        switch (tool) {
        case CoordinateTool::HorizontalFlip:
            for (FaceVertex& corner : face->Vertices) corner.U = 1.0f - corner.U;
            break;
        case CoordinateTool::VerticalFlip:
            for (FaceVertex& corner : face->Vertices) corner.V = 1.0f - corner.V;
            break;
        case CoordinateTool::ClockwiseTurn:
        case CoordinateTool::CounterclockwiseTurn: {
            const bool clockwise = tool == CoordinateTool::ClockwiseTurn;
            for (int k = 0; k <= LastCorner(*face); ++k) {
                FaceVertex& corner = face->Vertices[static_cast<size_t>(k)];
                // Both old values are saved first because each new component uses the other's old
                // value. Clockwise takes (0.2, 0.7) to (0.3, 0.2), and counterclockwise takes it
                // to (0.7, 0.8).
                const float u = corner.U;
                const float v = corner.V;
                corner.U = clockwise ? 1.0f - v : v;
                corner.V = clockwise ? u : 1.0f - u;
            }
            break;
        }
        case CoordinateTool::Magnify:
            for (FaceVertex& corner : face->Vertices) corner.U = corner.U / 2.0f;
            for (FaceVertex& corner : face->Vertices) corner.V = corner.V / 2.0f;
            break;
        case CoordinateTool::Multiply:
            for (FaceVertex& corner : face->Vertices) corner.U = 2.0f * corner.U;
            for (FaceVertex& corner : face->Vertices) corner.V = 2.0f * corner.V;
            break;
        }
    }
    return {};
}

MappingOutcome Stitch(FaceList faces, StitchPlane plane) {
    if (faces.empty()) return {};
    const Axis a = plane == StitchPlane::Side ? Axis::Y : Axis::X;
    const Axis b = plane == StitchPlane::TopBottom ? Axis::Y : Axis::Z;

    const Face& first = *faces.front();
    float minA = ComponentOf(first.BoundsMin, a), maxA = ComponentOf(first.BoundsMax, a);
    float minB = ComponentOf(first.BoundsMin, b), maxB = ComponentOf(first.BoundsMax, b);
    for (const Face* face : faces) {
        if (ComponentOf(face->BoundsMax, a) > maxA) maxA = ComponentOf(face->BoundsMax, a);
        if (ComponentOf(face->BoundsMin, a) < minA) minA = ComponentOf(face->BoundsMin, a);
        if (ComponentOf(face->BoundsMax, b) > maxB) maxB = ComponentOf(face->BoundsMax, b);
        if (ComponentOf(face->BoundsMin, b) < minB) minB = ComponentOf(face->BoundsMin, b);
    }
    const float extentA = maxA - minA;
    const float extentB = maxB - minB;
    // Each axis is tested on its own so the refusal can name the flat one. A zero extent would
    // divide by zero in u or v below.
    for (const auto& [extent, axis] : {std::pair{extentA, a}, std::pair{extentB, b}})
        if (extent == 0.0f)
            return {std::string("The selected faces have no extent along ") + AxisName(axis) +
                    ", so no texture can be stitched across them; nothing was changed."};

    // U runs down from maxA: with minA -2 and maxA 2, a corner at 1 gets U = (2 - 1) / 4 = 0.25,
    // and a corner at minA gets 1. V runs up from minB.
    auto u = [&](const FaceVertex& corner) { return (maxA - ComponentOf(corner.Position, a)) / extentA; };
    auto v = [&](const FaceVertex& corner) { return (ComponentOf(corner.Position, b) - minB) / extentB; };
    // Every corner's U and V are computed here only to test them, before any write, so one
    // non-finite result refuses the whole stitch. They are computed again when written.
    for (const Face* face : faces)
        for (const FaceVertex& corner : face->Vertices)
            if (!std::isfinite(u(corner)) || !std::isfinite(v(corner)))
                return {
                    "The stitched texture coordinates would not be numbers the model can hold; nothing was "
                    "changed."};

    for (Face* face : faces)
        for (FaceVertex& corner : face->Vertices) {
            corner.U = u(corner);
            corner.V = v(corner);
        }
    return {};
}

}  // namespace mirvak
