// CreateCall: the scene of the view compiled into display list 3: the render
// set-up, the faces of every mesh at the current LOD in one or two passes,
// the selection marks of the current selection level and the overlay of the
// tool window in front. What the build reads from the windows and the state
// is gathered once (scene_inputs.h); each pass, mark and overlay below reads
// only that.
#include <cmath>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/rounding.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/scene_inputs.h"

namespace mirvak {

namespace {

// The name that stands for nothing: hits under it are passed over by Pick.
constexpr GLuint kNoName = 0xFFFFFFFFu;

// Emits into the list being compiled and leaves out a command that sets a
// state to the value an earlier command of the same list already gave it;
// the replayed list therefore does exactly what the full sequence would.
// Selection names are always recorded.
class SceneWriter {
public:
    explicit SceneWriter(ViewPainter& painter) : painter_(painter) {}

    void Color4(float r, float g, float b, float a) {
        if (colourKnown_ && r == colour_[0] && g == colour_[1] && b == colour_[2] && a == colour_[3]) return;
        glColor4f(r, g, b, a);
        Remember(r, g, b, a);
    }
    void SetColor(int r, int g, int b) {
        const float fr = static_cast<float>(r) / 255.0f, fg = static_cast<float>(g) / 255.0f,
                    fb = static_cast<float>(b) / 255.0f;
        if (colourKnown_ && fr == colour_[0] && fg == colour_[1] && fb == colour_[2] && colour_[3] == 1.0f) return;
        painter_.SetColor(r, g, b);
        Remember(fr, fg, fb, 1.0f);
    }
    void SetColor(const ColorTriple& c) { SetColor(c.R, c.G, c.B); }
    void SetColorValue(int32_t value) { SetColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF); }
    void White() { SetColor(255, 255, 255); }

    void LineWidth(float width) {
        if (lineWidth_ == width) return;
        glLineWidth(width);
        lineWidth_ = width;
    }
    void PointSize(float size) {
        if (pointSize_ == size) return;
        glPointSize(size);
        pointSize_ = size;
    }
    void CullFace(GLenum side) {
        if (cullFace_ == side) return;
        glCullFace(side);
        cullFace_ = side;
    }
    void PolygonMode(GLenum face, GLenum mode) {
        const bool front = face == GL_FRONT || face == GL_FRONT_AND_BACK;
        const bool back = face == GL_BACK || face == GL_FRONT_AND_BACK;
        if ((!front || frontMode_ == mode) && (!back || backMode_ == mode)) return;
        glPolygonMode(face, mode);
        if (front) frontMode_ = mode;
        if (back) backMode_ = mode;
    }
    void BindTexture(GLuint name) {
        if (textureKnown_ && texture_ == name) return;
        glBindTexture(GL_TEXTURE_2D, name);
        texture_ = name;
        textureKnown_ = true;
    }
    // Always recorded: a name also parts the primitives before it from those
    // after it, and Mesa's selection mode loses points that follow a polygon
    // in the same run of primitives of a display list.
    void LoadName(GLuint name) { glLoadName(name); }
    void Vertex(const Vector3& p) { glVertex3f(p.X, p.Y, p.Z); }
    void Vertex(double x, double y, double z) {
        glVertex3f(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }

private:
    void Remember(float r, float g, float b, float a) {
        colour_[0] = r;
        colour_[1] = g;
        colour_[2] = b;
        colour_[3] = a;
        colourKnown_ = true;
    }

    ViewPainter& painter_;
    float colour_[4] = {0, 0, 0, 0};
    bool colourKnown_ = false;
    float lineWidth_ = -1;
    float pointSize_ = -1;
    GLenum cullFace_ = 0;
    GLenum frontMode_ = 0;
    GLenum backMode_ = 0;
    GLuint texture_ = 0;
    bool textureKnown_ = false;
};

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

// A closed loop through the four corners. It is drawn as a strip that
// returns to its first corner, which gives the same lines: Mesa's selection
// mode fails on line loops replayed from a display list.
void LineLoop(SceneWriter& w, const Vector3 (&corners)[4]) {
    glBegin(GL_LINE_STRIP);
    for (const Vector3& c : corners) w.Vertex(c);
    w.Vertex(corners[0]);
    glEnd();
}

// Six closed loops, one around each face of the box lo..hi, in the order
// given by the six (axis, end) pairs: axis 0 X, 1 Y, 2 Z; end 0 lo, 1 hi.
void BoxLoops(SceneWriter& w, const Vector3& lo, const Vector3& hi, const int (&order)[6][2]) {
    for (const auto& [axis, end] : order) {
        const float x0 = lo.X, x1 = hi.X, y0 = lo.Y, y1 = hi.Y, z0 = lo.Z, z1 = hi.Z;
        if (axis == 2) {
            const float z = end ? z1 : z0;
            LineLoop(w, {{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}});
        } else if (axis == 0) {
            const float x = end ? x1 : x0;
            LineLoop(w, {{x, y0, z0}, {x, y1, z0}, {x, y1, z1}, {x, y0, z1}});
        } else {
            const float y = end ? y1 : y0;
            LineLoop(w, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
        }
    }
}

// A line from p along v, each component p + v * scale in double precision.
void LineAlong(SceneWriter& w, const Vector3& p, const Vector3& v, double scale) {
    w.Vertex(p);
    w.Vertex(p.X + v.X * scale, p.Y + v.Y * scale, p.Z + v.Z * scale);
}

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

// ---------------------------------------------------------------- passes

// The render set-up: culling and polygon mode of the render mode, and
// smoothing.
void RenderSetup(SceneWriter& w, const SceneInputs& in) {
    if (in.wire) {
        if (in.allFaces)
            glDisable(GL_CULL_FACE);
        else if (in.frontFaces)
            glEnable(GL_CULL_FACE);
        w.PolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    } else if (in.textured) {
        glEnable(GL_CULL_FACE);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
    for (GLenum cap : {GL_LINE_SMOOTH, GL_POLYGON_SMOOTH, GL_POINT_SMOOTH}) {
        if (in.antialiasing)
            glEnable(cap);
        else
            glDisable(cap);
    }
}

// What the first face pass leaves for the second.
struct PassMemory {
    // Per mesh and face, in texture mode: front (1) or back (0) by the
    // orientation test.
    std::vector<std::vector<uint8_t>> frontSide;
    // The second pass: the texture record of the last face that named one.
    int32_t rememberedTexture = 0;
};

// The transformation preview of a mesh, on a matrix the caller pops again.
void PushPreview(const SceneInputs& in, const Mesh& mesh) {
    const State& s = in.s;
    glPushMatrix();
    const Vector3& pivot = mesh.Pivot;
    // A turn about a zero axis is undefined in OpenGL: the mesh is not turned.
    const Vector3& axis = mesh.RotationAxis;
    if (in.previewRotation && !(axis.X == 0 && axis.Y == 0 && axis.Z == 0)) {
        glTranslatef(pivot.X, pivot.Y, pivot.Z);
        glRotatef(static_cast<float>(-s.PreviewAngle), axis.X, axis.Y, axis.Z);
        glTranslatef(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewTranslation) {
        const Vector3& t = mesh.TranslationAxis;
        glTranslatef(pivot.X, pivot.Y, pivot.Z);
        glTranslatef(t.X / 2000.0f * s.PreviewStep, t.Y / 2000.0f * s.PreviewStep, t.Z / 2000.0f * s.PreviewStep);
        glTranslatef(-pivot.X, -pivot.Y, -pivot.Z);
    }
    if (in.previewScale) {
        glTranslatef(pivot.X, pivot.Y, pivot.Z);
        glScalef(static_cast<float>(s.PreviewScale), 1, 1);
        glTranslatef(-pivot.X, -pivot.Y, -pivot.Z);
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

// The polygon of a face, culled by its side in texture mode (the side is
// worked out in the first pass and kept for the second).
void DrawFace(SceneWriter& w, const SceneInputs& in, const Face& face, int pass, uint8_t* side) {
    const int last = face.IsTriangle() ? 2 : 3;
    if (in.textured) {
        if (pass == 1) *side = FrontByNormal(face, last) ? 1 : 0;
        if (*side) {
            w.CullFace(GL_BACK);
            w.PolygonMode(GL_FRONT, GL_FILL);
        } else {
            w.CullFace(GL_FRONT);
            w.PolygonMode(GL_BACK, GL_FILL);
        }
    }
    glBegin(GL_POLYGON);
    for (int c = 0; c <= last; ++c) {
        const FaceVertex& v = face.Vertices[static_cast<size_t>(c)];
        glTexCoord2f(v.U, v.V);
        glVertex3f(v.Position.X, v.Position.Y, v.Position.Z);
    }
    glEnd();
    if (in.textured) {
        w.CullFace(GL_BACK);
        w.PolygonMode(GL_FRONT, GL_FILL);
    }
}

// One pass over the faces of every mesh at the current LOD: the first under
// the selection names with the selection colours and the keyed textures,
// the second (texture mode) under no name with the plain textures and the
// opacity preview.
void FacePass(SceneWriter& w, const SceneInputs& in, int pass, PassMemory& memory) {
    const State& s = in.s;
    const size_t lodIndex = static_cast<size_t>(in.lod);
    // The second pass draws under no name, so a hit on it selects nothing.
    if (pass == 2) w.LoadName(kNoName);
    for (size_t m = 0; m < s.Meshes.size(); ++m) {
        const Mesh& mesh = s.Meshes[m];
        if (mesh.LODCount() < in.lod + 1) continue;
        const MeshLOD& level = mesh.LODs[lodIndex];

        if (pass == 1 && in.meshLevel) {
            w.LoadName(static_cast<GLuint>(level.PickName));
            if (level.Selected == -1) {
                w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primary : in.secondary);
                w.LineWidth(1.5f);
            } else {
                w.White();
                w.LineWidth(1);
            }
        }

        const bool preview = in.previewWindow && m < in.meshRowSelected.size() && in.meshRowSelected[m];
        const bool drawn = !(in.viewDistance > level.LODDistance) && mesh.Visible == 1;
        std::vector<uint8_t>& sides = memory.frontSide[m];
        if (in.textured && pass == 1) sides.assign(level.Faces.size(), 0);

        for (size_t f = 0; f < level.Faces.size(); ++f) {
            const Face& face = level.Faces[f];

            // Texture binding; a name that matches no record binds no
            // texture rather than keeping the one before.
            const bool slotsFilled = face.TextureNames[1] != kBlankTexture && face.TextureNames[2] != kBlankTexture &&
                                     face.TextureNames[3] != kBlankTexture;
            const std::string& name = face.TextureNames[static_cast<size_t>(slotsFilled ? in.slot : 0)];
            const auto found = in.textureOf.find(name);
            GLuint glName = 0;
            if (found != in.textureOf.end()) {
                glName = in.glNames[static_cast<size_t>(found->second)][pass == 1 ? 0 : 1];
                if (pass == 2) memory.rememberedTexture = found->second;
            }
            w.BindTexture(glName);

            if (pass == 1) {
                if (in.faceLevel) {
                    w.LoadName(static_cast<GLuint>(face.PickName));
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

            if (preview) PushPreview(in, mesh);
            if (pass == 2) w.Color4(1, 1, 1, PreviewOpacity(in, memory.rememberedTexture));
            if (drawn) DrawFace(w, in, face, pass, in.textured ? &sides[f] : nullptr);
            if (preview) glPopMatrix();
            if (in.faceLevel) w.LineWidth(1);
        }
        if (in.meshLevel) w.LineWidth(1);
    }
}

// ---------------------------------------------------------------- selection marks

// Mesh level, wire mode: each mesh's centre, in the colour of its selection.
void MeshMarks(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    for (size_t m = 0; m < s.Meshes.size(); ++m) {
        const Mesh& mesh = s.Meshes[m];
        if (mesh.LODCount() < in.lod + 1) continue;
        const MeshLOD& level = mesh.LODs[static_cast<size_t>(in.lod)];
        w.LoadName(static_cast<GLuint>(level.PickName));
        glBegin(GL_POINTS);
        if (level.Selected != -1)
            w.White();
        else
            w.SetColor(static_cast<int>(m) == in.currentMesh ? in.primaryWire : in.secondaryWire);
        w.Vertex(level.Center);
        glEnd();
    }
}

// Every face of every mesh selected at the current LOD, in order.
template <class Visit>
void ForFacesOfSelectedMeshes(const SceneInputs& in, Visit&& visit) {
    const State& s = in.s;
    for (size_t m = 0; m < s.Meshes.size(); ++m) {
        const Mesh& mesh = s.Meshes[m];
        if (mesh.LODCount() < in.lod + 1 || mesh.LODs[static_cast<size_t>(in.lod)].Selected != -1) continue;
        const MeshLOD& level = mesh.LODs[static_cast<size_t>(in.lod)];
        for (size_t f = 0; f < level.Faces.size(); ++f) visit(static_cast<int>(m), static_cast<int>(f), level.Faces[f]);
    }
}

// Face level: for the faces of the selected meshes, the centre point (wire
// mode), the normal and, on the texture panel, the current face's software
// vectors.
void FaceMarks(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForFacesOfSelectedMeshes(in, [&](int m, int f, const Face& face) {
        const bool current = in.currentFace.Mesh == m && in.currentFace.Item == f;
        w.LoadName(static_cast<GLuint>(face.PickName));
        if (!in.textured) {
            glBegin(GL_POINTS);
            if (face.Selected != -1)
                w.White();
            else
                w.SetColor(current ? in.primaryWire : in.secondaryWire);
            w.Vertex(face.Center);
            glEnd();
        }
        if (in.showNormals) {
            w.LineWidth(1.05f);
            glBegin(GL_LINES);
            w.SetColor(s.Colors[NormalColor]);
            NormalLine(w, face.Vertices[0].Position, face.Normal, s.NormalLength);
            glEnd();
        }
        if (in.softwareVectors && face.Selected == -1 && current) {
            w.LineWidth(3);
            glBegin(GL_LINES);
            w.SetColor(s.Colors[SoftVector1Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector1, 1);
            glEnd();
            glBegin(GL_LINES);
            w.SetColor(s.Colors[SoftVector2Color]);
            LineAlong(w, face.Vertices[0].Position, face.SoftwareVector2, 1);
            glEnd();
        }
        w.White();
        w.LineWidth(1);
    });
}

// Vertex level: the corners of the selected faces of the selected meshes,
// the current corner larger, and their normals.
void VertexMarks(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForFacesOfSelectedMeshes(in, [&](int m, int f, const Face& face) {
        if (face.Selected != -1) return;
        const int last = face.IsTriangle() ? 2 : 3;
        for (int k = 0; k <= last; ++k) {
            const FaceVertex& corner = face.Vertices[static_cast<size_t>(k)];
            w.LoadName(static_cast<GLuint>(corner.PickName));
            if (corner.Selected != -1) {
                w.White();
            } else if (in.currentVertex.Mesh == m && in.currentVertex.Item == f && in.currentVertex.Corner == k) {
                w.SetColor(in.primaryWire);
                w.PointSize(10);
            } else {
                w.SetColor(in.secondaryWire);
                w.PointSize(7);
            }
            glBegin(GL_POINTS);
            w.Vertex(corner.Position);
            glEnd();
            if (in.showNormals) {
                w.LineWidth(1.05f);
                glBegin(GL_LINES);
                w.SetColor(s.Colors[NormalColor]);
                NormalLine(w, corner.Position, corner.Normal, s.NormalLength);
                glEnd();
            }
            w.White();
            w.LineWidth(1);
            w.PointSize(4);
        }
    });
}

// ---------------------------------------------------------------- overlays

// The hitzone and transformation overlays draw for the current mesh when it
// is selected at the current LOD; every other mesh only sets white.
template <class Draw>
void ForCurrentMesh(SceneWriter& w, const SceneInputs& in, Draw&& draw) {
    const State& s = in.s;
    for (size_t m = 0; m < s.Meshes.size(); ++m) {
        const Mesh& mesh = s.Meshes[m];
        const bool current = static_cast<int>(m) == in.currentMesh && mesh.LODCount() >= in.lod + 1 &&
                             mesh.LODs[static_cast<size_t>(in.lod)].Selected == -1;
        if (current)
            draw(mesh);
        else
            w.White();
    }
}

// The hitzone box and the target cube of the current mesh.
void HitzoneOverlay(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForCurrentMesh(w, in, [&](const Mesh& mesh) {
        w.SetColor(s.Colors[HitzoneMeshColor]);
        w.LineWidth(2.5f);
        static const int boxOrder[6][2] = {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}};
        BoxLoops(w, mesh.HitzoneMin, mesh.HitzoneMax, boxOrder);
        float half = mesh.HitzoneSpan.X;
        if (mesh.HitzoneSpan.Y < half) half = mesh.HitzoneSpan.Y;
        if (mesh.HitzoneSpan.Z < half) half = mesh.HitzoneSpan.Z;
        half = half / 2 / 2;
        w.SetColor(s.Colors[HitzoneTargetColor]);
        w.LineWidth(2);
        const Vector3& target = mesh.TargetPoint;
        glTranslatef(target.X, target.Y, target.Z);
        static const int cubeOrder[6][2] = {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
        BoxLoops(w, {-half, -half, -half}, {half, half, half}, cubeOrder);
        glTranslatef(-target.X, -target.Y, -target.Z);
        w.LineWidth(1);
    });
}

// The rotation, translation and scale vectors of the current mesh from its
// pivot.
void TransformationOverlay(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForCurrentMesh(w, in, [&](const Mesh& mesh) {
        w.LineWidth(2);
        glBegin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, mesh.Pivot, mesh.RotationAxis, 1);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, mesh.Pivot, mesh.TranslationAxis, 1);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, mesh.Pivot, mesh.ScaleAxis, 1);
        glEnd();
        w.LineWidth(1);
    });
}

// Every hardpoint as a point in the colour of its type.
void HardpointOverlay(SceneWriter& w, const SceneInputs& in) {
    const int32_t types = static_cast<int32_t>(in.hardpointColours.size());
    w.PointSize(10);
    for (const Mesh& mesh : in.s.Meshes)
        for (const Hardpoint& hardpoint : mesh.Hardpoints) {
            // A type without a row keeps the colour before it.
            if (hardpoint.HardpointType >= 0 && hardpoint.HardpointType < types)
                w.SetColorValue(in.hardpointColours[static_cast<size_t>(hardpoint.HardpointType)]);
            glBegin(GL_POINTS);
            w.Vertex(hardpoint.Position);
            glEnd();
        }
    w.White();
    w.PointSize(4);
}

// The direction lines of the selected engine glows, then every glow's cones
// and axis line.
void EngineGlowOverlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    const State& s = in.s;
    glEnable(GL_BLEND);
    glDepthFunc(GL_LEQUAL);
    for (const CurrentItem& selected : in.selectedGlows) {
        const EngineGlow& glow =
            s.Meshes[static_cast<size_t>(selected.Mesh)].EngineGlows[static_cast<size_t>(selected.Item)];
        w.LineWidth(1.05f);
        glBegin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, glow.Position, glow.Direction1, s.NormalLength);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, glow.Position, glow.Direction2, s.NormalLength);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, glow.Position, glow.Direction3, s.NormalLength);
        glEnd();
    }
    w.PolygonMode(GL_FRONT, GL_FILL);
    for (const Mesh& mesh : s.Meshes)
        for (const EngineGlow& glow : mesh.EngineGlows) {
            glPushMatrix();
            w.Color4(glow.OuterColor.R / 255.0f, glow.OuterColor.G / 255.0f, glow.OuterColor.B / 255.0f,
                     glow.OuterColor.A / 255.0f);
            glTranslatef(glow.Position.X, glow.Position.Y, glow.Position.Z);
            glRotatef(-90, 1, 0, 0);
            if (glow.Width != 0) glScalef(1, glow.Height / glow.Width, 1);
            // The body length; a glow whose Width x Length is 0 has none and
            // draws neither cones nor axis line.
            const double area = static_cast<double>(glow.Width * glow.Length);
            const double length = area != 0 ? 12 / (213.660531888 / area) * glow.Length : 0;
            if (area != 0) {
                quadric.Cylinder(glow.Width / 4, 0, static_cast<float>(length), true, 16, 16);
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
                quadric.Cylinder(glow.Width / 8, 0, static_cast<float>(0.8 * length), true, 16, 16);
            } else {
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
            }
            glPopMatrix();
            if (area != 0) {
                w.LineWidth(1.2f);
                w.SetColor(255, 255, 0);
                glBegin(GL_LINES);
                w.Vertex(glow.Position);
                w.Vertex(glow.Position.X - length * glow.Direction1.Y, glow.Position.Y + length * glow.Direction2.Y,
                         glow.Position.Z - length * glow.Direction3.Y);
                glEnd();
                w.LineWidth(1);
            }
        }
    w.Color4(1, 1, 1, 1);
    glDepthFunc(GL_LESS);
}

}  // namespace

void CXXX::AdvancePreviewCounters() {
    const frmtransformation& t = *main_.transformationWindow;
    if (t.rotanimaxis->Value() == 1) {
        state_.PreviewAngle = static_cast<int16_t>(state_.PreviewAngle + 5);
        if (state_.PreviewAngle == 360) state_.PreviewAngle = 0;
    }
    if (t.rotanimaim->Value() == 1) {
        state_.PreviewStep = static_cast<int16_t>(state_.PreviewStep + 2);
        if (state_.PreviewStep > 20) state_.PreviewStep = 0;
    }
    if (t.rotanimdegree->Value() == 1) {
        state_.PreviewScale = static_cast<int16_t>(state_.PreviewScale + 1);
        if (state_.PreviewScale > 10) state_.PreviewScale = 0;
    }
}

void CXXX::CreateCall() {
    RebuildScene();
    // The view shows the new scene at its next repaint, asked for here
    // through the event loop: the rebuilds of one handler give one repaint.
    View().update();
}

void CXXX::RebuildScene() {
    AdvancePreviewCounters();
    ViewControl& view = View();
    ViewControl::CurrentScope scope(view);
    if (scope.Ready())
        BuildScene();
    else
        view.DeferToPaint([this] { BuildScene(); });
}

void CXXX::BuildScene() {
    ViewControl& view = View();
    const SceneInputs in = GatherSceneInputs(main_, view);
    SceneWriter w(view.Painter());

    glNewList(kSceneList, GL_COMPILE);
    RenderSetup(w, in);
    if (in.textured) glEnable(GL_TEXTURE_2D);
    PassMemory memory;
    memory.frontSide.resize(in.s.Meshes.size());
    for (int pass = 1; pass <= in.passes; ++pass) FacePass(w, in, pass, memory);
    w.Color4(1, 1, 1, 1);
    if (in.textured) glDisable(GL_TEXTURE_2D);

    if (in.meshLevel && !in.textured)
        MeshMarks(w, in);
    else if (in.faceLevel)
        FaceMarks(w, in);
    else if (in.vertexLevel)
        VertexMarks(w, in);

    // The overlay of the tool window in front, under no name: a click on it
    // selects nothing.
    w.LoadName(kNoName);
    if (in.tool == kHitzoneTool)
        HitzoneOverlay(w, in);
    else if (in.tool == kRotationTool)
        TransformationOverlay(w, in);
    else if (in.tool == kHardpointTool)
        HardpointOverlay(w, in);
    else if (in.tool == kEngineGlowTool)
        EngineGlowOverlay(w, in, view.Quadric());
    glEndList();
}

}  // namespace mirvak
