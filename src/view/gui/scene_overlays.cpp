// The overlay of the tool window in front: the hitzone box and target cube,
// the transformation vectors, the hardpoints or the engine glows.
#include <cstddef>
#include <cstdint>

#include "model/modes.h"
#include "model/records.h"
#include "model/state.h"
#include "view/control/view_control.h"
#include "view/gui/scene_inputs.h"
#include "view/gui/scene_parts.h"
#include "view/gui/scene_writer.h"

namespace mirvak::scene_detail {

namespace {

// A closed loop through the four corners. It is drawn as a strip that
// returns to its first corner, which gives the same lines: Mesa's selection
// mode fails on line loops replayed from a display list.
void LineLoop(SceneWriter& w, const Vector3 (&corners)[4]) {
    w.Begin(GL_LINE_STRIP);
    for (const Vector3& c : corners) w.Vertex(c);
    w.Vertex(corners[0]);
    w.End();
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
        w.Translate(target.X, target.Y, target.Z);
        static const int cubeOrder[6][2] = {{2, 1}, {2, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
        BoxLoops(w, {-half, -half, -half}, {half, half, half}, cubeOrder);
        w.Translate(-target.X, -target.Y, -target.Z);
        w.LineWidth(1);
    });
}

// The rotation, translation and scale vectors of the current mesh from its
// pivot.
void TransformationOverlay(SceneWriter& w, const SceneInputs& in) {
    const State& s = in.s;
    ForCurrentMesh(w, in, [&](const Mesh& mesh) {
        w.LineWidth(2);
        w.Begin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, mesh.Pivot, mesh.RotationAxis, 1);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, mesh.Pivot, mesh.TranslationAxis, 1);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, mesh.Pivot, mesh.ScaleAxis, 1);
        w.End();
        w.LineWidth(1);
    });
}

// Every hardpoint as a point in the colour of its type, all in one run of
// points: the driver stores a list's drawing state anew for each primitive
// begun after a change of colour, some tens of kilobytes a point.
void HardpointOverlay(SceneWriter& w, const SceneInputs& in) {
    const int32_t types = static_cast<int32_t>(in.hardpointColours.size());
    w.PointSize(10);
    w.Begin(GL_POINTS);
    for (const Mesh& mesh : in.s.Meshes)
        for (const Hardpoint& hardpoint : mesh.Hardpoints) {
            // A type without a row keeps the colour before it.
            if (hardpoint.HardpointType >= 0 && hardpoint.HardpointType < types)
                w.SetColorValue(in.hardpointColours[static_cast<size_t>(hardpoint.HardpointType)]);
            w.Vertex(hardpoint.Position);
        }
    w.End();
    w.White();
    w.PointSize(4);
}

// The direction lines of the selected engine glows, then every glow's cones
// and axis line.
void EngineGlowOverlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    const State& s = in.s;
    w.Enable(GL_BLEND, true);
    w.DepthFunc(GL_LEQUAL);
    for (const CurrentItem& selected : in.selectedGlows) {
        const EngineGlow& glow =
            s.Meshes[static_cast<size_t>(selected.Mesh)].EngineGlows[static_cast<size_t>(selected.Item)];
        w.LineWidth(1.05f);
        w.Begin(GL_LINES);
        w.SetColor(s.Colors[RotationAxisColor]);
        LineAlong(w, glow.Position, glow.Direction1, s.NormalLength);
        w.SetColor(s.Colors[RotationAimColor]);
        LineAlong(w, glow.Position, glow.Direction2, s.NormalLength);
        w.SetColor(s.Colors[RotationDegreeColor]);
        LineAlong(w, glow.Position, glow.Direction3, s.NormalLength);
        w.End();
    }
    w.PolygonMode(GL_FRONT, GL_FILL);
    for (const Mesh& mesh : s.Meshes)
        for (const EngineGlow& glow : mesh.EngineGlows) {
            if (glow.Width * glow.Length != 0) w.GlowCones();
            w.PushMatrix();
            w.Color4(glow.OuterColor.R / 255.0f, glow.OuterColor.G / 255.0f, glow.OuterColor.B / 255.0f,
                     glow.OuterColor.A / 255.0f);
            w.Translate(glow.Position.X, glow.Position.Y, glow.Position.Z);
            w.Rotate(-90, 1, 0, 0);
            if (glow.Width != 0) w.Scale(1, glow.Height / glow.Width, 1);
            // The body length; a glow whose Width x Length is 0 has none and
            // draws neither cones nor axis line.
            const double area = static_cast<double>(glow.Width * glow.Length);
            const double length = area != 0 ? 12 / (213.660531888 / area) * glow.Length : 0;
            if (area != 0) {
                w.Cylinder(quadric, glow.Width / 4, 0, static_cast<float>(length), true, 16, 16);
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
                w.Cylinder(quadric, glow.Width / 8, 0, static_cast<float>(0.8 * length), true, 16, 16);
            } else {
                w.Color4(glow.InnerColor.R / 255.0f, glow.InnerColor.G / 255.0f, glow.InnerColor.B / 255.0f,
                         glow.InnerColor.A / 255.0f);
            }
            w.PopMatrix();
            if (area != 0) {
                w.LineWidth(1.2f);
                w.SetColor(255, 255, 0);
                w.Begin(GL_LINES);
                w.Vertex(glow.Position);
                w.Vertex(glow.Position.X - length * glow.Direction1.Y, glow.Position.Y + length * glow.Direction2.Y,
                         glow.Position.Z - length * glow.Direction3.Y);
                w.End();
                w.LineWidth(1);
            }
        }
    w.Color4(1, 1, 1, 1);
    w.DepthFunc(GL_LESS);
}

}  // namespace

// The overlay of the tool window in front, under no name: a click on it
// selects nothing.
void Overlay(SceneWriter& w, const SceneInputs& in, ViewQuadric& quadric) {
    w.LoadNoName();
    if (in.tool == kHitzoneTool)
        HitzoneOverlay(w, in);
    else if (in.tool == kRotationTool)
        TransformationOverlay(w, in);
    else if (in.tool == kHardpointTool)
        HardpointOverlay(w, in);
    else if (in.tool == kEngineGlowTool)
        EngineGlowOverlay(w, in, quadric);
}

}  // namespace mirvak::scene_detail
