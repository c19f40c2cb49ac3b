// A small hand-made ship drawn in every render mode, selection level, tool
// window overlay and view preset, with a click in each: nothing fails, the
// view draws something and OpenGL reports no error. With MIRVAK_VIEW_SHOTS
// set to a folder the views are also saved there as PNG files.
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>

#include <cmath>
#include <cstdlib>

#include "hardpoint/gui/frmengineglow.h"
#include "texture/gui/frmtexture.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

Vector3 Minus(const Vector3& a, const Vector3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

// A face through the corners given counter-clockwise as seen from outside,
// its normal pointing outwards, one texture over its whole extent.
Face Panel(std::vector<Vector3> corners, const std::string& texture, int32_t& faceName, int32_t& cornerName) {
    Face face = MakeFace(corners, ++faceName);
    const Vector3 a = Minus(face.Vertices[1].Position, face.Vertices[0].Position);
    const Vector3 b = Minus(face.Vertices[2].Position, face.Vertices[0].Position);
    Vector3 n{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    const float length = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    n = {n.X / length, n.Y / length, n.Z / length};
    face.Normal = n;
    for (FaceVertex& v : face.Vertices) {
        v.Normal = n;
        v.PickName = ++cornerName;
    }
    if (corners.size() == 3) face.Vertices[3] = face.Vertices[0];
    face.TextureNames[0] = texture;
    return face;
}

// Hull (a box with a pointed nose), two wings, a fin; hardpoints on the wing
// tips and two engine glows at the stern.
std::vector<Mesh> Ship() {
    int32_t faceName = 2000, cornerName = 20000;
    auto panel = [&](std::vector<Vector3> c, const char* t) { return Panel(std::move(c), t, faceName, cornerName); };
    const float x = 4, y0 = -10, y1 = 12, z = 2.5f;
    std::vector<Face> hull = {
        panel({{-x, y0, z}, {x, y0, z}, {x, y1, z}, {-x, y1, z}}, "hull.bmp"),      // top
        panel({{-x, y1, -z}, {x, y1, -z}, {x, y0, -z}, {-x, y0, -z}}, "hull.bmp"),  // bottom
        panel({{x, y0, -z}, {x, y1, -z}, {x, y1, z}, {x, y0, z}}, "hull.bmp"),      // right side
        panel({{-x, y1, -z}, {-x, y0, -z}, {-x, y0, z}, {-x, y1, z}}, "hull.bmp"),  // left side
        panel({{-x, y1, -z}, {-x, y1, z}, {x, y1, z}, {x, y1, -z}}, "stern.bmp"),   // stern
        panel({{-x, y0, z}, {0, -18, 0}, {x, y0, z}}, "hull.bmp"),                  // nose
        panel({{x, y0, -z}, {0, -18, 0}, {-x, y0, -z}}, "hull.bmp"),
        panel({{x, y0, z}, {0, -18, 0}, {x, y0, -z}}, "hull.bmp"),
        panel({{-x, y0, -z}, {0, -18, 0}, {-x, y0, z}}, "hull.bmp"),
    };
    std::vector<Face> wings = {
        panel({{x, -2, 0}, {16, 6, 0}, {16, 10, 0}, {x, 10, 0}}, "wing.bmp"),
        panel({{x, 10, 0}, {16, 10, 0}, {16, 6, 0}, {x, -2, 0}}, "wing.bmp"),
        panel({{-16, 6, 0}, {-x, -2, 0}, {-x, 10, 0}, {-16, 10, 0}}, "wing.bmp"),
        panel({{-16, 10, 0}, {-x, 10, 0}, {-x, -2, 0}, {-16, 6, 0}}, "wing.bmp"),
    };
    std::vector<Face> fin = {
        panel({{0, 4, z}, {0, 12, z}, {0, 12, 9}}, "wing.bmp"),
        panel({{0, 12, 9}, {0, 12, z}, {0, 4, z}}, "wing.bmp"),
    };
    std::vector<Mesh> meshes = {MeshOf(hull, 1001), MeshOf(wings, 1002), MeshOf(fin, 1003)};
    meshes[0].HitzoneMin = {-x, -18, -z};
    meshes[0].HitzoneMax = {x, y1, z};
    meshes[0].HitzoneSpan = {2 * x, y1 + 18, 2 * z};
    meshes[0].TargetPoint = {0, -6, z};
    meshes[0].Pivot = {0, 0, 0};
    meshes[0].RotationAxis = {0, 0, 8};
    meshes[0].TranslationAxis = {0, -8, 0};
    meshes[0].ScaleAxis = {8, 0, 0};
    meshes[1].Hardpoints = {{1, {16, 8, 0}}, {1, {-16, 8, 0}}, {7, {0, -18, 0}}};
    for (float gx : {-2.0f, 2.0f}) {
        EngineGlow glow;
        glow.InnerColor = {128, 255, 255, 255};
        glow.OuterColor = {255, 128, 128, 128};
        glow.Position = {gx, y1, 0};
        glow.Width = 5;
        glow.Height = 4;
        glow.Length = 5;
        glow.Direction2 = {0, 1, 0};
        glow.Direction3 = {0, 0, 1};
        glow.Direction1 = {1, 0, 0};
        meshes[0].EngineGlows.push_back(glow);
    }
    return meshes;
}

// Grey panels with dark seams and a row of magenta windows (the keyed colour).
QImage HullPicture() {
    QImage image(64, 64, QImage::Format_RGB32);
    for (int py = 0; py < 64; ++py)
        for (int px = 0; px < 64; ++px) {
            int grey = 150 + ((px / 16 + py / 16) % 2) * 30;
            if (px % 16 == 0 || py % 16 == 0) grey = 70;
            QRgb c = qRgb(grey, grey, grey + 10);
            if (py >= 28 && py < 34 && px % 8 >= 2 && px % 8 < 6) c = qRgb(255, 0, 255);
            image.setPixel(px, py, c);
        }
    return image;
}

QImage StripePicture(QRgb a, QRgb b) {
    QImage image(32, 32, QImage::Format_RGB32);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 32; ++px) image.setPixel(px, py, (px / 4) % 2 ? a : b);
    return image;
}

void Upload(ViewControl& view, Texture& texture, const QImage& picture, int32_t key) {
    ViewTexture& keyed = view.NewTexture(texture.KeyedViewTexture);
    texture.KeyedViewTexture = keyed.Handle();
    keyed.Image().SetKeyColor(key);
    keyed.Image().SetKeyTolerance(8, 8, 8);
    keyed.Image().SetKeyEnabled(key != 0);
    keyed.FromPicture(picture, 1.0f);
    ViewTexture& plain = view.NewTexture(texture.PlainViewTexture);
    texture.PlainViewTexture = plain.Handle();
    plain.FromPicture(picture, 1.0f);
}

TEST(ViewShowcase, ShipInEveryModeLevelOverlayAndPreset) {
    ViewHarness h;
    h.state.Colors = {{{255, 120, 0},
                       {255, 200, 0},
                       {0, 160, 255},
                       {0, 220, 255},
                       {255, 0, 255},
                       {255, 0, 0},
                       {0, 255, 0},
                       {255, 60, 60},
                       {60, 255, 60},
                       {255, 80, 80},
                       {80, 255, 80},
                       {80, 80, 255}}};
    h.state.Textures.resize(3);
    h.state.Textures[0].FileName = "hull.bmp";
    h.state.Textures[0].TransparencyEntries = {{96, 8, 255, 0, 255}};
    h.state.Textures[1].FileName = "wing.bmp";
    h.state.Textures[2].FileName = "stern.bmp";
    Upload(h.View(), h.state.Textures[0], HullPicture(), 255 * 65536 + 255);
    Upload(h.View(), h.state.Textures[1], StripePicture(qRgb(60, 70, 140), qRgb(200, 200, 210)), 0);
    Upload(h.View(), h.state.Textures[2], StripePicture(qRgb(90, 90, 90), qRgb(40, 40, 40)), 0);
    frmtexture& t = *h.window->textureWindow;
    t.transtexturelist->SetRows({"TEX00000", "TEX00001", "TEX00002"});
    t.transtexturelist->SetListIndex(0);
    t.transredtintlist->SetRows({"255"});
    t.transredtintlist->SetListIndex(0);

    h.Load(Ship());
    frmengineglow& glows = *h.window->engineglowWindow;
    glows.engineglowlist->SetRows({"M:1 EG:1", "M:1 EG:2"});
    glows.engineglowlist->SetSelected(1, true);
    // The selection each view starts from: hull and wings selected, the hull
    // current; its top and right side selected, the top current; one corner.
    auto select = [&] {
        for (size_t m = 0; m < h.state.Meshes.size(); ++m) {
            MeshLOD& lod = h.state.Meshes[m].LODs[0];
            lod.Selected = m < 2 ? -1 : 0;
            h.Geometry().meshlist->SetSelected(static_cast<int>(m), m < 2);
            for (size_t f = 0; f < lod.Faces.size(); ++f) {
                lod.Faces[f].Selected = m == 0 && (f == 0 || f == 2) ? -1 : 0;
                for (FaceVertex& v : lod.Faces[f].Vertices) v.Selected = 0;
            }
        }
        h.state.Meshes[0].LODs[0].Faces[0].Vertices[1].Selected = -1;
        h.Geometry().meshlist->SetListIndex(0);
        h.Geometry().facelist->SetRows({"M:1 F:1", "M:1 F:2", "M:1 F:3", "M:1 F:4", "M:1 F:5"});
        h.Geometry().facelist->SetSelected(0, true);
        h.Geometry().facelist->SetSelected(2, true);
        h.Geometry().facelist->SetListIndex(0);
    };

    const char* shots = std::getenv("MIRVAK_VIEW_SHOTS");
    struct Case {
        RenderModeValue render;
        SelectionLevelValue level;
        ToolWindowValue tool;
        const char* preset;
    };
    const Case cases[] = {
        {"wire", "mesh", "geometry", "perspective"}, {"texture", "mesh", "geometry", "perspective"},
        {"texture", "face", "geometry", "top"},      {"wire", "vertex", "geometry", "front"},
        {"wire", "mesh", "hitzone", "right"},        {"texture", "mesh", "rotation", "perspective"},
        {"wire", "mesh", "hardpoint", "top"},        {"texture", "mesh", "engine glow", "perspective"},
        {"wire", "face", "engine glow", "right"},
    };
    for (const Case& c : cases) {
        const std::string name = std::string(c.render.Text()) + "_" + std::string(c.level.Text()) + "_" +
                                 (c.tool == "engine glow" ? std::string("engineglow") : std::string(c.tool.Text())) +
                                 "_" + c.preset;
        SCOPED_TRACE(name);
        h.state.RenderMode = c.render;
        h.state.SelectionLevel = c.level;
        h.state.ToolWindow = c.tool;
        h.window->renderWindow->viewbar->Press(c.preset);
        select();
        h.controller->CreateCall();
        const QImage image = h.Grab();
        int lit = 0;
        for (int py = 0; py < image.height(); ++py)
            for (int px = 0; px < image.width(); ++px)
                if ((image.pixel(px, py) & 0xFFFFFF) != 0) ++lit;
        EXPECT_GT(lit, 500);
        if (shots) image.save(QDir(QString::fromUtf8(shots)).filePath(QString::fromStdString(name + ".png")));
        // A click on the hull goes through the selection replay of this scene.
        h.Click({0, 0, 2.5f});
        EXPECT_TRUE(h.ClearGLErrors().empty());
    }
    if (shots) h.window->grab().save(QDir(QString::fromUtf8(shots)).filePath("editor.png"));
}

}  // namespace
}  // namespace mirvak
