// The passes of the scene: the render set-up, and the faces of each mesh at
// the current LOD in one or two passes, under their selection names and
// colours and with their textures; and what the build asks of a mesh (its
// LOD, whether it is drawn, selected or moved by the preview).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/records.h"
#include "model/rounding.h"
#include "model/state.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_parts.h"
#include "view/gui/scene_writer.h"
#include "view/scene_fingerprint.h"

namespace mirvak::scene_detail {

namespace {

Vector3 Sub(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// The orientation test of a textured face: true when its winding agrees with
// its stored normal (cull the back, fill the front).
bool FrontByNormal(const Face& face, int last) {
    const Vector3& c0 = face.Vertices[0].Position;
    const Vector3 a = Sub(face.Vertices[1].Position, c0);
    const Vector3 b = Sub(face.Vertices[static_cast<size_t>(last)].Position, c0);
    float nx = (a.Y * b.Z - a.Z * b.Y) * -1.0f;
    float ny = (a.Z * b.X - a.X * b.Z) * -1.0f;
    float nz = (a.X * b.Y - a.Y * b.X) * -1.0f;
    const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len != 0) {
        nx /= len;
        ny /= len;
        nz /= len;
    }
    const float s = RoundToFourDecimals(nx) * RoundToFourDecimals(face.Normal.X) +
                    RoundToFourDecimals(ny) * RoundToFourDecimals(face.Normal.Y) +
                    RoundToFourDecimals(nz) * RoundToFourDecimals(face.Normal.Z);
    return s > 0;
}

}  // namespace

// The render set-up: culling and polygon mode of the render mode, and
// smoothing.
void RenderSetup(SceneWriter& w, const SceneInputs& in) {
    if (in.wire) {
        if (in.allFaces)
            w.Enable(GL_CULL_FACE, false);
        else if (in.frontFaces)
            w.Enable(GL_CULL_FACE, true);
        w.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else if (in.textured) {
        w.Enable(GL_CULL_FACE, true);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
    for (GLenum cap : {GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH}) w.Enable(cap, in.antialiasing);
}

// The LOD of mesh m drawn by this build; null when the mesh has none there
// (it takes no part in the build then).
const MeshLOD* LodOf(const SceneInputs& in, size_t m) {
    const Mesh& mesh = in.s.Meshes[m];
    return mesh.LODCount() < in.lod + 1 ? nullptr : &mesh.LODs[static_cast<size_t>(in.lod)];
}

// Whether mesh m is selected at the LOD drawn.
bool MeshSelected(const SceneInputs& in, size_t m) {
    const MeshLOD* level = LodOf(in, m);
    return level && level->Selected == -1;
}

// Whether the faces of mesh m are drawn: the mesh is visible and the view is
// not beyond its LOD's distance.
bool Drawn(const SceneInputs& in, size_t m) {
    return !(in.viewDistance > LodOf(in, m)->LODDistance) && in.s.Meshes[m].Visible == 1;
}

// Whether the transformation preview moves mesh m.
bool Previewed(const SceneInputs& in, size_t m) {
    return in.previewWindow && m < in.meshRowSelected.size() && in.meshRowSelected[m];
}

// The transformation preview of a mesh, on a matrix the caller pops again.
void PushPreview(SceneWriter& w, const SceneInputs& in, const Mesh& mesh) {
    const State& s = in.s;
    w.PushMatrix();
    const Vector3& pivot = mesh.Pivot;
    // A turn about a zero axis is undefined in OpenGL: the mesh is not turned.
    const Vector3& axis = mesh.RotationAxis;
    if (in.previewRotation && !(axis.X == 0 && axis.Y == 0 && axis.Z == 0)) {
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Rotate(static_cast<float>(-s.PreviewAngle), axis.X, axis.Y, axis.Z);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewTranslation) {
        const Vector3& t = mesh.TranslationAxis;
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Translate(t.X / 2000.0f * s.PreviewStep, t.Y / 2000.0f * s.PreviewStep, t.Z / 2000.0f * s.PreviewStep);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewScale) {
        w.Translate(pivot.X, pivot.Y, pivot.Z);
        w.Scale(static_cast<float>(s.PreviewScale), 1, 1);
        w.Translate(-pivot.X, -pivot.Y, -pivot.Z);
    }
}

// The opacity of the second pass for a face of texture record t: the level
// of the focused colour entry when t is the texture of the transparency
// page, otherwise opaque.
float PreviewOpacity(const SceneInputs& in, int32_t t) {
    if (t != in.chosenTexture || !in.entryFocused || t < 0 || t >= in.s.TextureCount()) return 1.0f;
    const auto& entries = in.s.Textures[static_cast<size_t>(t)].TransparencyEntries;
    if (in.focusedEntry >= static_cast<int>(entries.size())) return 1.0f;
    return static_cast<float>(entries[static_cast<size_t>(in.focusedEntry)].Level / 255.0);
}

// The texture record a drawing texture name binds (the last record of that
// file name), -1 for none.
int32_t TextureRecordOf(const SceneInputs& in, const std::string& name) {
    const auto found = in.textureOf.find(name);
    return found == in.textureOf.end() ? -1 : found->second;
}

// The OpenGL name of record t's keyed (pass 1) or plain (pass 2) view
// texture; 0 for no record.
GLuint TextureGLName(const SceneInputs& in, int32_t t, int pass) {
    return t < 0 ? 0u : in.glNames[static_cast<size_t>(t)][pass == 1 ? 0 : 1];
}

namespace {

// The polygon of a face, culled by its side in texture mode: cull the back
// and fill the front when its winding agrees with its normal.
void DrawFace(SceneWriter& w, const SceneInputs& in, const Face& face) {
    const int last = face.IsTriangle() ? 2 : 3;
    if (in.textured) {
        if (FrontByNormal(face, last)) {
            w.CullFace(GL_BACK);
            w.PolygonMode(GL_FRONT, GL_FILL);
        } else {
            w.CullFace(GL_FRONT);
            w.PolygonMode(GL_BACK, GL_FILL);
        }
    }
    w.Polygon(face, last);
    if (in.textured) {
        w.CullFace(GL_BACK);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
}

}  // namespace

// The mesh level, first pass: the selection name, colour and line width of
// mesh m before its faces.
void MeshHead(SceneWriter& w, const SceneInputs& in, size_t m) {
    const MeshLOD& level = *LodOf(in, m);
    w.LoadName(level);
    if (level.Selected == -1) {
        w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primary : in.secondary);
        w.LineWidth(1.5f);
    } else {
        w.White();
        w.LineWidth(1);
    }
}

// The faces of mesh m at the current LOD in one pass: the first under the
// selection names with the selection colours and the keyed textures, the
// second (texture mode) with the plain textures and the opacity preview.
// remembered: the texture record of the last face of the second pass that
// named one, carried on from mesh to mesh. previewEachFace: the preview's
// matrix is set around each face; otherwise the caller sets it around the
// whole mesh.
void MeshFaces(SceneWriter& w, const SceneInputs& in, size_t m, int pass, int32_t& remembered, bool previewEachFace) {
    const Mesh& mesh = in.s.Meshes[m];
    const MeshLOD& level = *LodOf(in, m);
    const bool preview = previewEachFace && Previewed(in, m);
    const bool drawn = Drawn(in, m);
    for (size_t f = 0; f < level.Faces.size(); ++f) {
        const Face& face = level.Faces[f];

        // A name that matches no record binds no texture rather than keeping
        // the one before.
        const int32_t t = TextureRecordOf(in, DrawingTextureName(face, in.slot));
        if (pass == 2 && t >= 0) remembered = t;
        w.BindTexture(TextureGLName(in, t, pass));

        if (pass == 1) {
            if (in.faceLevel) {
                w.LoadName(face);
                if (face.Selected == -1) {
                    const bool current =
                        in.currentFace.Mesh == static_cast<int>(m) && in.currentFace.Item == static_cast<int>(f);
                    w.SetColor(current ? in.primary : in.secondary);
                    w.LineWidth(current ? 2.0f : 1.5f);
                } else {
                    w.White();
                }
            } else if (in.vertexLevel) {
                w.LineWidth(1);
                w.White();
            }
        }

        if (preview) PushPreview(w, in, mesh);
        if (pass == 2) w.Color4(1, 1, 1, PreviewOpacity(in, remembered));
        if (drawn) DrawFace(w, in, face);
        if (preview) w.PopMatrix();
        if (in.faceLevel) w.LineWidth(1);
    }
    if (in.meshLevel) w.LineWidth(1);
}

// The faces of mesh m in a kept list of the first pass.
void FirstPassFaces(SceneWriter& w, const SceneInputs& in, size_t m) {
    int32_t unused = 0;
    MeshFaces(w, in, m, 1, unused, false);
}

// The faces of mesh m in a kept list of the second pass, carried: the
// texture record remembered from the meshes before.
void SecondPassFaces(SceneWriter& w, const SceneInputs& in, size_t m, int32_t carried) {
    MeshFaces(w, in, m, 2, carried, false);
}

}  // namespace mirvak::scene_detail
