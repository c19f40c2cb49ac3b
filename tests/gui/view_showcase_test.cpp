// A small hand-made ship drawn in every render mode, selection level, tool
// window overlay and view preset, with a click in each: nothing fails, the
// view draws something and OpenGL reports no error. With MIRVAK_VIEW_SHOTS
// set to a folder the views are also saved there as PNG files.
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>

#include <cstdlib>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "texture/gui/frmtexture.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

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
    ShipTextures(h);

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
