// The selection marks: the centre of each mesh at the mesh level, and the
// marks of a selected mesh at the face and vertex levels (centres, corners,
// normals and software vectors).
#include <cmath>
#include <cstddef>
#include <vector>

#include "model/records.h"
#include "model/state.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_parts.h"
#include "view/gui/scene_writer.h"

namespace mirvak::scene_detail {

namespace {

// The normal line from p along n for NormalLength units; nothing when the
// length ratio cannot be formed.
void NormalLine(SceneWriter& w, const Vector3& p, const Vector3& n, double normalLength) {
    const double len =
        std::sqrt(static_cast<double>(n.X) * n.X + static_cast<double>(n.Y) * n.Y + static_cast<double>(n.Z) * n.Z);
    if (normalLength == 0) return;
    const double q = len / normalLength;
    if (q == 0 || !std::isfinite(q)) return;
    w.Vertex(p);
    w.Vertex(p.X + n.X / q, p.Y + n.Y / q, p.Z + n.Z / q);
}

// The normal mark of a face or corner at p: its normal line in the normal
// colour (the begin and end recorded even when no line can be formed).
void NormalMark(SceneWriter& w, const State& s, const Vector3& p, const Vector3& n) {
    w.LineWidth(1.05f);
    w.Begin(GL_LINES);
    w.SetColor(s.Colors[NormalColor]);
    NormalLine(w, p, n, s.NormalLength);
    w.End();
}

}  // namespace

// Mesh level, wire mode: the centre of mesh m, in the colour of its
// selection.
void MeshMark(SceneWriter& w, const SceneInputs& in, size_t m) {
    const MeshLOD& level = *LodOf(in, m);
    w.LoadName(level);
    w.Begin(GL_POINTS);
    if (level.Selected != -1)
        w.White();
    else
        w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primaryWire : in.secondaryWire);
    w.Vertex(level.Center);
    w.End();
}

namespace {

// Face level, for each face of a selected mesh m: the centre point (wire
// mode), the normal and, on the texture panel, the current face's software
// vectors.
void FaceMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    const State& s = in.s;
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        const bool current = in.currentFace.Mesh == static_cast<int>(m) && in.currentFace.Item == static_cast<int>(f);
        w.LoadName(face);
        if (!in.textured) {
            w.Begin(GL_POINTS);
            if (face.Selected != -1)
                w.White();
            else
                w.SetColor(current ? in.primaryWire : in.secondaryWire);
            w.Vertex(face.Center);
            w.End();
        }
        if (in.showNormals) NormalMark(w, s, face.Vertices[0].Position, face.Normal);
        if (in.softwareVectors && face.Selected == -1 && current) {
            w.LineWidth(3);
            w.Begin(GL_LINES);
            w.SetColor(s.Colors[SoftVector1Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector1, 1);
            w.End();
            w.Begin(GL_LINES);
            w.SetColor(s.Colors[SoftVector2Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector2, 1);
            w.End();
        }
        w.White();
        w.LineWidth(1);
    }
}

// Vertex level: the corners of the selected faces of a selected mesh m, the
// current corner larger, and their normals.
void VertexMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    const State& s = in.s;
    const std::vector<Face>& faces = LodOf(in, m)->Faces;
    for (size_t f = 0; f < faces.size(); ++f) {
        const Face& face = faces[f];
        if (face.Selected != -1) continue;
        const int last = face.IsTriangle() ? 2 : 3;
        for (int k = 0; k <= last; ++k) {
            const FaceVertex& corner = face.Vertices[static_cast<size_t>(k)];
            w.LoadName(corner);
            if (corner.Selected != -1) {
                w.White();
            } else if (in.currentVertex.Mesh == static_cast<int>(m) && in.currentVertex.Item == static_cast<int>(f) &&
                       in.currentVertex.Corner == k) {
                w.SetColor(in.primaryWire);
                w.PointSize(10);
            } else {
                w.SetColor(in.secondaryWire);
                w.PointSize(7);
            }
            w.Begin(GL_POINTS);
            w.Vertex(corner.Position);
            w.End();
            if (in.showNormals) NormalMark(w, s, corner.Position, corner.Normal);
            w.White();
            w.LineWidth(1);
            w.PointSize(4);
        }
    }
}

}  // namespace

// The marks of a selected mesh m at the face or vertex level.
void SelectedMeshMarks(SceneWriter& w, const SceneInputs& in, size_t m) {
    if (in.faceLevel)
        FaceMarks(w, in, m);
    else
        VertexMarks(w, in, m);
}

}  // namespace mirvak::scene_detail
