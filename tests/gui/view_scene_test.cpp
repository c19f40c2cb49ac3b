// The scene as the view draws it, read back from the framebuffer: selection
// colours, culling, the keyed texture with the opacity preview, the overlays,
// and the guards for missing textures, zero-sized glows and an empty model.
#include <gtest/gtest.h>
#include <QAction>
#include <QImage>
#include <QThread>

#include <cmath>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hitzone/gui/frmtransformation.h"
#include "texture/gui/frmtexture.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// An 8 x 8 picture: left half red, right half blue.
QImage RedBlue() {
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image.setPixel(x, y, x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

QImage Plain(QRgb colour) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Makes both view textures of a record from a picture, the keyed one keyed
// on red when asked, as the texture refresher and the transparency page do.
void Upload(ViewControl& view, Texture& texture, const QImage& picture, bool keyRed) {
    ViewTexture& keyed = view.NewTexture(texture.KeyedViewTexture);
    texture.KeyedViewTexture = keyed.Handle();
    ViewTexture& plain = view.NewTexture(texture.PlainViewTexture);
    texture.PlainViewTexture = plain.Handle();
    keyed.Image().SetKeyColor(keyRed ? 255 * 65536 : 0);
    keyed.Image().SetKeyTolerance(0, 0, 0);
    keyed.Image().SetKeyEnabled(keyRed);
    ASSERT_TRUE(keyed.FromPicture(picture, 1.0f));
    ASSERT_TRUE(plain.FromPicture(picture, 1.0f));
}

// The point of a square face (Square(x, y, z, size)) at texture coordinate u,
// halfway up.
Vector3 AtU(const Face& face, float u) {
    const Vector3& c0 = face.Vertices[0].Position;
    const Vector3& c2 = face.Vertices[2].Position;
    return {c0.X + (c2.X - c0.X) * u, c0.Y + (c2.Y - c0.Y) * 0.5f, c0.Z};
}

Vector3 Centre(const Face& face) { return AtU(face, 0.5f); }

// Three square meshes side by side, one face each, the first two selected.
std::vector<Mesh> ThreeSquaresFirstTwoSelected() {
    std::vector<Mesh> meshes;
    for (int m = 0; m < 3; ++m) {
        Mesh mesh = MeshOf({Square(-7.0f + 5 * m, -2, 0, 4, 2001 + m)}, 1001 + m);
        mesh.LODs[0].Selected = m < 2 ? -1 : 0;
        meshes.push_back(mesh);
    }
    return meshes;
}

class ViewSceneTest : public ::testing::Test {
protected:
    ViewHarness h;
};

TEST_F(ViewSceneTest, FilledFacesShowTheirSelectionColours) {
    h.SetColours();
    h.state.RenderMode = "texture";
    struct Case {
        SelectionLevelValue level;
        QRgb first, second, third;
    };
    // Face level: face 1 selected and current, face 2 selected, face 3 not.
    // Mesh level: mesh 1 selected and current, mesh 2 selected, mesh 3 not.
    const Case cases[] = {
        {"face", qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 255)},
        {"mesh", qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        h.state.SelectionLevel = c.level;
        std::vector<Mesh> meshes;
        if (c.level == "face") {
            Mesh mesh =
                MeshOf({Square(-7, -2, 0, 4, 2001), Square(-2, -2, 0, 4, 2002), Square(3, -2, 0, 4, 2003)}, 1001);
            mesh.LODs[0].Selected = -1;
            mesh.LODs[0].Faces[0].Selected = -1;
            mesh.LODs[0].Faces[1].Selected = -1;
            meshes.push_back(mesh);
        } else {
            meshes = ThreeSquaresFirstTwoSelected();
        }
        h.Load(meshes);
        h.Geometry().meshlist->SetListIndex(0);
        h.Geometry().facelist->SetRows({"M:1 F:1", "M:1 F:2", "M:1 F:3"});
        h.Geometry().facelist->SetListIndex(0);
        h.controller->CreateCall();
        const QImage image = h.Grab();
        std::vector<Face> faces;
        for (const Mesh& mesh : h.state.Meshes)
            for (const Face& f : mesh.LODs[0].Faces) faces.push_back(f);
        ASSERT_EQ(faces.size(), 3u);
        EXPECT_EQ(ColourText(h.PixelAt(image, Centre(faces[0]))), ColourText(c.first));
        EXPECT_EQ(ColourText(h.PixelAt(image, Centre(faces[1]))), ColourText(c.second));
        EXPECT_EQ(ColourText(h.PixelAt(image, Centre(faces[2]))), ColourText(c.third));
        // Outside the faces the view is cleared to black.
        EXPECT_EQ(ColourText(h.PixelAt(image, {0, 6, 0})), ColourText(qRgb(0, 0, 0)));
    }
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

TEST_F(ViewSceneTest, WireModeDrawsEdgesInTheWireColours) {
    h.SetColours();
    viewtest::AntialiasingOff(*h.window);
    h.state.SelectionLevel = "mesh";
    h.Load(ThreeSquaresFirstTwoSelected());
    h.Geometry().meshlist->SetListIndex(0);
    h.controller->CreateCall();
    const QImage image = h.Grab();
    const QRgb expected[3] = {qRgb(255, 64, 0), qRgb(0, 200, 255), qRgb(255, 255, 255)};
    for (int m = 0; m < 3; ++m) {
        SCOPED_TRACE(m);
        const Face& f = h.state.Meshes[static_cast<size_t>(m)].LODs[0].Faces[0];
        const Vector3 bottomEdge{f.Vertices[0].Position.X + 1.3f, f.Vertices[0].Position.Y, 0};
        EXPECT_TRUE(h.ColourNear(image, bottomEdge, expected[m]));
        // The inside of a wire face stays black, apart from the centre point.
        EXPECT_EQ(ColourText(h.PixelAt(image, AtU(f, 0.25f))), ColourText(qRgb(0, 0, 0)));
        EXPECT_TRUE(h.ColourNear(image, h.state.Meshes[static_cast<size_t>(m)].LODs[0].Center,
                                 m == 0   ? qRgb(255, 64, 0)
                                 : m == 1 ? qRgb(0, 200, 255)
                                          : qRgb(255, 255, 255)));
    }
}

// "Front Faces" culls the faces that turn their back to the viewer in wire
// mode; "All Faces" draws both.
TEST_F(ViewSceneTest, FrontFacesCullsBackFacesInWireMode) {
    viewtest::AntialiasingOff(*h.window);
    Face a = Square(-6, -2, 0, 4, 2001);
    Face b = MakeFace({{2, -2, 0}, {2, 2, 0}, {6, 2, 0}, {6, -2, 0}}, 2002);  // the other winding
    h.Load({MeshOf({a, b}, 1001)});

    auto frontOnScreen = [&](const Face& f) {
        double area = 0;
        for (int c = 0; c < 4; ++c) {
            const QPointF p = h.Project(f.Vertices[static_cast<size_t>(c)].Position);
            const QPointF q = h.Project(f.Vertices[static_cast<size_t>((c + 1) % 4)].Position);
            area += p.x() * q.y() - q.x() * p.y();
        }
        return area < 0;  // counter-clockwise with y upwards
    };
    const Face& front = frontOnScreen(a) ? a : b;
    const Face& back = frontOnScreen(a) ? b : a;
    ASSERT_NE(frontOnScreen(a), frontOnScreen(b));

    auto edgeDrawn = [&](const QImage& image, const Face& f) {
        return h.ColourNear(image, {f.Vertices[0].Position.X + 1.3f, -2, 0}, qRgb(255, 255, 255)) ||
               h.ColourNear(image, {f.Vertices[0].Position.X + 1.3f, 2, 0}, qRgb(255, 255, 255));
    };
    h.window->frontdrawingmenu_Click();
    QImage image = h.Grab();
    EXPECT_TRUE(edgeDrawn(image, front));
    EXPECT_FALSE(edgeDrawn(image, back));

    h.window->alldrawingmenu_Click();
    image = h.Grab();
    EXPECT_TRUE(edgeDrawn(image, front));
    EXPECT_TRUE(edgeDrawn(image, back));

    // A textured build turns the cull side per face and restores the back
    // side after each, so front-face culling in wire mode works after it.
    h.state.RenderMode = "texture";
    h.controller->CreateCall();
    h.Grab();
    h.state.RenderMode = "wire";
    h.window->frontdrawingmenu_Click();
    image = h.Grab();
    EXPECT_TRUE(edgeDrawn(image, front));
    EXPECT_FALSE(edgeDrawn(image, back));
}

// The keyed texture drops its key colour in the first pass; the second pass
// shows the plain texture there at the opacity of the focused entry.
TEST_F(ViewSceneTest, KeyedColourShowsThePlainTextureAtTheEntrysOpacity) {
    h.state.RenderMode = "texture";
    Texture texture;
    texture.FileName = "key.bmp";
    texture.TransparencyEntries = {{0, 0, 255, 0, 0}};
    h.state.Textures = {texture};
    Upload(h.View(), h.state.Textures[0], RedBlue(), true);
    Face face = Square(-4, -4, 0, 8, 2001);
    face.TextureNames[0] = "key.bmp";
    h.Load({MeshOf({face}, 1001)});
    const Face& f = h.state.Meshes[0].LODs[0].Faces[0];

    frmtexture& t = *h.window->textureWindow;
    t.trans.texturelist->SetRows({"TEX00000"});
    t.trans.colours[0]->SetRows({"255"});
    struct Case {
        int chosenTexture, focusedEntry;
        uint8_t level;
        int red;  // where the key colour lies
    };
    const Case cases[] = {
        {0, 0, 0, 0},      // opacity 0: the key colour is see-through
        {0, 0, 255, 255},  // opacity 255: the plain texture shows fully
        {0, 0, 128, 128},  // half
        {0, -1, 0, 255},   // no focused entry: opaque
        {-1, 0, 0, 255},   // another texture chosen: opaque
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.chosenTexture << " " << c.focusedEntry << " " << int(c.level));
        h.state.Textures[0].TransparencyEntries[0].Level = c.level;
        t.trans.texturelist->SetListIndex(c.chosenTexture);
        t.trans.colours[0]->SetListIndex(c.focusedEntry);
        h.controller->CreateCall();
        const QImage image = h.Grab();
        const QRgb keyed = h.PixelAt(image, AtU(f, 0.25f));
        EXPECT_NEAR(qRed(keyed), c.red, 2);
        EXPECT_EQ(qGreen(keyed), 0);
        EXPECT_EQ(qBlue(keyed), 0);
        EXPECT_EQ(ColourText(h.PixelAt(image, AtU(f, 0.75f))), ColourText(qRgb(0, 0, 255)));
    }
}

// A face whose texture name matches no record is drawn in its colour alone,
// not with the texture of the face before it.
TEST_F(ViewSceneTest, UnknownTextureNameDrawsUntextured) {
    h.state.RenderMode = "texture";
    Texture texture;
    texture.FileName = "known.bmp";
    h.state.Textures = {texture};
    Upload(h.View(), h.state.Textures[0], RedBlue(), false);
    Face known = Square(-7, -3, 0, 6, 2001);
    known.TextureNames[0] = "known.bmp";
    Face unknown = Square(1, -3, 0, 6, 2002);
    unknown.TextureNames[0] = "gone.bmp";
    h.Load({MeshOf({known, unknown}, 1001)});
    const QImage image = h.Grab();
    const auto& faces = h.state.Meshes[0].LODs[0].Faces;
    EXPECT_EQ(ColourText(h.PixelAt(image, AtU(faces[0], 0.25f))), ColourText(qRgb(255, 0, 0)));
    EXPECT_EQ(ColourText(h.PixelAt(image, AtU(faces[1], 0.25f))), ColourText(qRgb(255, 255, 255)));
    EXPECT_EQ(ColourText(h.PixelAt(image, AtU(faces[1], 0.75f))), ColourText(qRgb(255, 255, 255)));
}

// Renewing a record's view textures keeps their handles and OpenGL names, so
// the scene compiled before shows the new pictures without a rebuild.
TEST_F(ViewSceneTest, RenewedViewTexturesStayBoundInTheCompiledScene) {
    h.state.RenderMode = "texture";
    Texture texture;
    texture.FileName = "t.bmp";
    h.state.Textures = {texture};
    Upload(h.View(), h.state.Textures[0], RedBlue(), false);
    Face face = Square(-4, -4, 0, 8, 2001);
    face.TextureNames[0] = "t.bmp";
    h.Load({MeshOf({face}, 1001)});
    const Face& f = h.state.Meshes[0].LODs[0].Faces[0];
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), AtU(f, 0.25f))), ColourText(qRgb(255, 0, 0)));

    Texture& record = h.state.Textures[0];
    const uint32_t keyedHandle = record.KeyedViewTexture, plainHandle = record.PlainViewTexture;
    const uint32_t keyedName = h.View().Texture(keyedHandle)->GLName();
    Upload(h.View(), record, Plain(qRgb(0, 255, 0)), false);
    EXPECT_EQ(record.KeyedViewTexture, keyedHandle);
    EXPECT_EQ(record.PlainViewTexture, plainHandle);
    EXPECT_EQ(h.View().Texture(keyedHandle)->GLName(), keyedName);
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), AtU(f, 0.25f))), ColourText(qRgb(0, 255, 0)));

    // A new record's textures get handles of their own.
    ViewTexture& other = h.View().NewTexture();
    EXPECT_NE(other.Handle(), keyedHandle);
    EXPECT_NE(other.Handle(), plainHandle);
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

TEST(ViewKeyedImage, PixelsWithinTheToleranceGetAlphaZero) {
    QImage picture(4, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(100, 50, 200));
    picture.setPixel(1, 0, qRgb(110, 40, 190));  // within 10 on every channel
    picture.setPixel(2, 0, qRgb(111, 50, 200));  // red 11 away
    picture.setPixel(3, 0, qRgb(100, 50, 189));  // blue 11 away
    ViewImage image;
    image.SetKeyColor(100 * 65536 + 50 * 256 + 200);
    image.SetKeyTolerance(10, 10, 10);
    image.SetKeyEnabled(true);
    const QImage keyed = KeyedTextureImage(picture, image);
    const int alpha[4] = {0, 0, 255, 255};
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qAlpha(keyed.pixel(x, 0)), alpha[x]) << x;
    image.SetKeyEnabled(false);
    const QImage plain = KeyedTextureImage(picture, image);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(qAlpha(plain.pixel(x, 0)), 255) << x;
    // Without the key a picture with alpha of its own is opaque too.
    QImage translucent(2, 1, QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 0));
    translucent.setPixel(1, 0, qRgba(10, 20, 30, 128));
    const QImage opaque = KeyedTextureImage(translucent, image);
    for (int x = 0; x < 2; ++x) EXPECT_EQ(qAlpha(opaque.pixel(x, 0)), 255) << x;
}

TEST_F(ViewSceneTest, HardpointsInTheirTypeColours) {
    h.state.ToolWindow = "hardpoint";
    Mesh mesh = MeshOf({Square(-6, -6, 0, 1, 2001)}, 1001);
    mesh.Visible = 0;  // the hardpoints of a hidden mesh are drawn too
    mesh.Hardpoints = {{1, {-3, 2, 0}}, {45, {3, 2, 0}}, {10, {0, -3, 0}}};
    h.Load({mesh, MeshOf({Square(5, 5, 0, 1, 2002)}, 1002)});
    const QImage image = h.Grab();
    // Type 1 "RebelLaser" FF6250; type 45 has no row and keeps the colour
    // before it; type 10 is 00FF00.
    EXPECT_EQ(ColourText(h.PixelAt(image, {-3, 2, 0})), ColourText(qRgb(255, 98, 80)));
    EXPECT_EQ(ColourText(h.PixelAt(image, {3, 2, 0})), ColourText(qRgb(255, 98, 80)));
    EXPECT_EQ(ColourText(h.PixelAt(image, {0, -3, 0})), ColourText(qRgb(0, 255, 0)));
}

TEST_F(ViewSceneTest, HitzoneBoxOfTheCurrentSelectedMeshOnly) {
    h.SetColours();
    viewtest::AntialiasingOff(*h.window);
    h.state.ToolWindow = "hitzone";
    Mesh a = MeshOf({Square(-7, -7, 0, 14, 2001)}, 1001);
    a.HitzoneMin = {-6, -6, -1};
    a.HitzoneMax = {-2, -2, 1};
    a.HitzoneSpan = {4, 4, 2};
    a.TargetPoint = {-4, -4, 0};
    Mesh b = a;
    b.LODs[0].PickName = 1002;
    b.HitzoneMin = {2, 2, -1};
    b.HitzoneMax = {6, 6, 1};
    b.TargetPoint = {4, 4, 0};
    a.LODs[0].Selected = -1;
    b.LODs[0].Selected = -1;
    h.Load({a, b});
    h.Geometry().meshlist->SetListIndex(0);
    h.controller->CreateCall();
    QImage image = h.Grab();
    EXPECT_TRUE(h.ColourNear(image, {-4, -2, 0}, qRgb(200, 100, 0)));     // box edge of the current mesh
    EXPECT_TRUE(h.ColourNear(image, {-4, -3.5f, 0}, qRgb(0, 100, 200)));  // target cube, half-size 0.5
    EXPECT_FALSE(h.ColourNear(image, {4, 2, 0}, qRgb(200, 100, 0)));      // not current: no box

    // The current mesh not selected at the LOD: no overlay at all.
    h.state.Meshes[0].LODs[0].Selected = 0;
    h.controller->CreateCall();
    image = h.Grab();
    EXPECT_FALSE(h.ColourNear(image, {-4, -2, 0}, qRgb(200, 100, 0)));
}

// A glow whose Width x Length is 0 draws no body and no axis line; it does
// not borrow the body length of the glow drawn before it.
TEST_F(ViewSceneTest, GlowWithoutAreaDrawsNothing) {
    viewtest::AntialiasingOff(*h.window);
    h.state.ToolWindow = "engine glow";
    EngineGlow glow;
    glow.InnerColor = {128, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 128};
    glow.Width = 10;
    glow.Height = 10;
    glow.Length = 3;
    glow.Direction1 = {1, 1, 0};  // the axis line leans out of the body
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    glow.Position = {-5, -4, 0};
    EngineGlow flat = glow;
    flat.Position = {5, -4, 0};
    flat.Width = 0;
    Mesh mesh = MeshOf({Square(-8, -8, -1, 16, 2001)}, 1001);
    mesh.Visible = 0;
    mesh.EngineGlows = {glow, flat};
    h.Load({mesh});
    const QImage image = h.Grab();
    const double length = 12 * 10 * 3 * 3 / 213.660531888;
    const float along = static_cast<float>(0.8 * length);
    EXPECT_TRUE(h.ColourNear(image, {-5 - along, -4 + along, 0}, qRgb(255, 255, 0)));
    EXPECT_FALSE(h.ColourNear(image, {5 - along, -4 + along, 0}, qRgb(255, 255, 0), 3));
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

// A scene built before the view has a context is compiled at its first
// paint, before the first Draw.
TEST(ViewSceneStart, SceneBuiltBeforeTheFirstPaint) {
    ViewHarness h(false);
    std::vector<bool> sceneAtDraw;  // whether display list 3 was there, at each Draw
    const std::function<void()> draw = h.View().Draw;
    h.View().Draw = [&sceneAtDraw, draw] {
        sceneAtDraw.push_back(glIsList(CXXX::kSceneList) == GL_TRUE);
        draw();
    };
    h.state.RenderMode = "texture";
    h.Load({MeshOf({Square(-4, -4, 0, 8, 2001)}, 1001)});
    EXPECT_TRUE(sceneAtDraw.empty());
    h.Start();
    ASSERT_FALSE(sceneAtDraw.empty());
    EXPECT_TRUE(sceneAtDraw.front());
    const QImage image = h.Grab();
    EXPECT_EQ(ColourText(h.PixelAt(image, {0, 0, 0})), ColourText(qRgb(255, 255, 255)));
}

// After "new .KVZ" the model size is 0: the bounds pass gives the camera a
// window of zero width, which the view survives without an OpenGL error; the
// next model shows again.
TEST_F(ViewSceneTest, EmptyModelKeepsTheViewSound) {
    h.state.RenderMode = "texture";
    h.Load({});
    EXPECT_EQ(h.state.ViewHalfExtent, 0);
    const QImage empty = h.Grab();
    EXPECT_EQ(ColourText(empty.pixel(empty.width() / 2, empty.height() / 2)), ColourText(qRgb(0, 0, 0)));
    EXPECT_TRUE(h.ClearGLErrors().empty());

    // An empty LOD: nothing drawn, no error.
    Mesh hollow;
    hollow.LODs.push_back(MeshLOD{});
    hollow.LODs[0].PickName = 1001;
    h.Load({hollow});
    h.Grab();
    EXPECT_TRUE(h.ClearGLErrors().empty());

    h.Load({MeshOf({Square(-4, -4, 0, 8, 2001)}, 1002)});
    EXPECT_EQ(ColourText(h.PixelAt(h.Grab(), {0, 0, 0})), ColourText(qRgb(255, 255, 255)));
    EXPECT_TRUE(h.ClearGLErrors().empty());
}

// A LOD beyond its distance and a hidden mesh draw no faces.
TEST_F(ViewSceneTest, LODDistanceAndVisibility) {
    h.state.RenderMode = "texture";
    Mesh far = MeshOf({Square(-7, -3, 0, 6, 2001)}, 1001);
    Mesh hidden = MeshOf({Square(1, -3, 0, 6, 2002)}, 1002);
    hidden.Visible = 0;
    h.Load({far, hidden});
    // d = e / 20.51282 / 1000 with e = 14 is about 0.000682.
    const float d = static_cast<float>(h.state.ViewHalfExtent / 20.51282 / 1000);
    h.state.Meshes[0].LODs[0].LODDistance = d;
    h.controller->CreateCall();
    QImage image = h.Grab();
    EXPECT_EQ(ColourText(h.PixelAt(image, {-4, 0, 0})), ColourText(qRgb(255, 255, 255)));  // equal: drawn
    EXPECT_EQ(ColourText(h.PixelAt(image, {4, 0, 0})), ColourText(qRgb(0, 0, 0)));         // hidden
    h.state.Meshes[0].LODs[0].LODDistance = std::nextafter(d, 0.0f);
    h.controller->CreateCall();
    image = h.Grab();
    EXPECT_EQ(ColourText(h.PixelAt(image, {-4, 0, 0})), ColourText(qRgb(0, 0, 0)));
}

// While the transformation window is in front every repaint rebuilds the
// scene and moves the preview one step; the counters advance on every build
// while their boxes are checked, whatever window is in front.
TEST_F(ViewSceneTest, PreviewCountersAdvancePerBuildAndPerRepaintInFront) {
    frmtransformation& t = *h.window->transformationWindow;
    t.rotanimaxis->SetValue(1);
    t.rotanimaim->SetValue(1);
    t.rotanimdegree->SetValue(1);
    h.Load({MeshOf({Square(-4, -4, 0, 8, 2001)}, 1001)});  // one build
    EXPECT_EQ(h.state.PreviewAngle, 5);
    EXPECT_EQ(h.state.PreviewStep, 2);
    EXPECT_EQ(h.state.PreviewScale, 1);
    h.Grab();  // "geometry" in front: the repaint builds nothing
    EXPECT_EQ(h.state.PreviewAngle, 5);
    h.state.ToolWindow = "rotation";
    for (int i = 0; i < 10; ++i) h.Grab();
    EXPECT_EQ(h.state.PreviewAngle, 55);
    EXPECT_EQ(h.state.PreviewStep, 0);   // 2, 4, ..., 20, then 0
    EXPECT_EQ(h.state.PreviewScale, 0);  // 1, ..., 10, then 0
    h.state.PreviewAngle = 355;
    h.controller->CreateCall();
    EXPECT_EQ(h.state.PreviewAngle, 0);
}

// Processes events for a while, so that every repaint asked for has come.
void Settle() {
    for (int i = 0; i < 40; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
}

// Every scene rebuild asks for a repaint through the event loop: a display
// toolbar click shows at once, and the rebuilds of one handler give one
// repaint.
TEST_F(ViewSceneTest, EachRebuildIsShownByOneRepaint) {
    h.Load({MeshOf({Square(-4, -4, 0, 8, 2001)}, 1001)});
    Settle();
    h.RecordScenesAndDraws();
    std::vector<std::string>& calls = h.refreshers->calls;
    calls.clear();
    h.window->dispbar->Press("texture");
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateCall"}));  // the repaint comes through the event loop
    Settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateCall", "Draw"}));

    calls.clear();
    for (int i = 0; i < 3; ++i) h.window->CreateCall(h.controller->RoomForScene({}));
    Settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"CreateCall", "CreateCall", "CreateCall", "Draw"}));
}

// With the transformation window in front, each repaint rebuilds the scene
// without asking for another repaint: with no preview box ticked the view
// then paints once. (With a box ticked the preview's own timer repaints.)
TEST_F(ViewSceneTest, TheRepaintsOwnRebuildAsksForNoRepaint) {
    h.state.ToolWindow = "rotation";
    h.Load({MeshOf({Square(-4, -4, 0, 8, 2001)}, 1001)});
    Settle();
    h.RecordScenesAndDraws();
    h.refreshers->calls.clear();
    h.View().update();
    Settle();
    EXPECT_EQ(h.refreshers->calls, (std::vector<std::string>{"Draw"}));
    EXPECT_FALSE(h.controller->PreviewFrameDue());
}

}  // namespace
}  // namespace mirvak
