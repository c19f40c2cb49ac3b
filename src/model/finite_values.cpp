/*
 * Finds the first value that is not a finite number, mesh by mesh, and turns it into the refusal
 * text. NonFiniteIn checks one mesh in a fixed order: its own nine vectors, then for each LOD its
 * distance and each face's values, then the hardpoints, then the engine glows. FindNonFiniteValue
 * stops at the first mesh that reports a value. NonFiniteValueMessage adds that mesh's number and
 * name.
 */
#include "model/finite_values.h"

#include <cmath>

#include "model/value_text.h"
#include "util/message_text.h"

namespace mirvak {

namespace {

bool Finite(float v) { return std::isfinite(v); }

// The 0-based index as the 1-based number a message shows, so index 0 reads "1".
std::string Number(size_t index) { return FormatValue(static_cast<int32_t>(index + 1)); }

// Which value of the mesh is not finite, "" when none is.
std::string NonFiniteIn(const Mesh& mesh) {
    const std::pair<const Vector3*, const char*> own[] = {
        {&mesh.HitzoneSpan, "its hitzone span"},   {&mesh.HitzoneCenter, "its hitzone center"},
        {&mesh.HitzoneMin, "its hitzone minimum"}, {&mesh.HitzoneMax, "its hitzone maximum"},
        {&mesh.TargetPoint, "its target point"},   {&mesh.Pivot, "its pivot"},
        {&mesh.RotationAxis, "its rotation axis"}, {&mesh.TranslationAxis, "its translation axis"},
        {&mesh.ScaleAxis, "its scale axis"},
    };
    // The first failing vector wins, and the LODs, hardpoints and glows are then not read.
    for (const auto& [value, name] : own)
        if (!IsFinite(*value)) return name;
    for (size_t l = 0; l < mesh.LODs.size(); ++l) {
        const MeshLOD& lod = mesh.LODs[l];
        // Built once per LOD, so each face's text only appends to it.
        const std::string ofLOD = " of LOD " + Number(l);
        if (!Finite(lod.LODDistance)) return "the distance" + ofLOD;
        for (size_t f = 0; f < lod.Faces.size(); ++f) {
            const Face& face = lod.Faces[f];
            // A lambda, so the face suffix is built only when one of the face's values fails.
            const auto ofFace = [&] { return " of face " + Number(f) + ofLOD; };
            // Every vertex position of a face is checked before any U or V of it. With a bad U at
            // vertex 1 and a bad position at vertex 3, the message names the position of vertex 3.
            for (size_t v = 0; v < face.Vertices.size(); ++v)
                if (!IsFinite(face.Vertices[v].Position)) return "the position of vertex " + Number(v) + ofFace();
            for (size_t v = 0; v < face.Vertices.size(); ++v)
                if (!Finite(face.Vertices[v].U) || !Finite(face.Vertices[v].V))
                    return "the U and V of vertex " + Number(v) + ofFace();
            for (size_t v = 0; v < face.Vertices.size(); ++v)
                if (!IsFinite(face.Vertices[v].Normal)) return "the normal of vertex " + Number(v) + ofFace();
            if (!IsFinite(face.Normal)) return "the normal" + ofFace();
            if (!IsFinite(face.SoftwareVector1)) return "software vector 1" + ofFace();
            if (!IsFinite(face.SoftwareVector2)) return "software vector 2" + ofFace();
        }
    }
    for (size_t h = 0; h < mesh.Hardpoints.size(); ++h)
        if (!IsFinite(mesh.Hardpoints[h].Position)) return "the position of hardpoint " + Number(h);
    for (size_t e = 0; e < mesh.EngineGlows.size(); ++e) {
        const EngineGlow& glow = mesh.EngineGlows[e];
        const std::string ofGlow = " of engine glow " + Number(e);
        if (!IsFinite(glow.Position)) return "the position" + ofGlow;
        if (!Finite(glow.Width) || !Finite(glow.Height) || !Finite(glow.Length)) return "the size" + ofGlow;
        // Any of the three directions failing gives the same wording, with no number of the
        // direction.
        if (!IsFinite(glow.Direction2) || !IsFinite(glow.Direction3) || !IsFinite(glow.Direction1))
            return "the direction" + ofGlow;
    }
    return {};
}

}  // namespace

NonFiniteValue FindNonFiniteValue(const State& state) {
    // Meshes are tried in index order, so the reported mesh is the lowest-numbered one holding
    // such a value.
    for (size_t m = 0; m < state.Meshes.size(); ++m)
        if (std::string value = NonFiniteIn(state.Meshes[m]); !value.empty())
            return {static_cast<int32_t>(m), std::move(value)};
    return {};
}

std::string NonFiniteValueMessage(const State& state, std::string_view file) {
    const NonFiniteValue found = FindNonFiniteValue(state);
    // The empty result is what callers take as leave to save or export.
    if (!found.Found()) return {};
    const auto m = static_cast<size_t>(found.Mesh);
    // A mesh with no entry in MeshNames is shown as an empty quoted name.
    const std::string name = m < state.MeshNames.size() ? Quoted(state.MeshNames[m]) : "\"\"";
    return "Mesh " + Number(m) + " (" + name + ") holds a value that is not a finite number in " + found.Value +
           ", which " + std::string(file) + " cannot store.";
}

}  // namespace mirvak
