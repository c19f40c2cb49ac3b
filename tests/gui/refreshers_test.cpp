// The six refreshers in the editor's windows: rows, current rows, box texts
// and enabled states for an item and for -1, the run again with -1 when an
// item cannot be shown, the view textures of every texture record, a missing
// bitmap among the others, the LOD buttons' rebuild of the selection,
// picking, and the marking of matching pixels on the texture pages.
#include <gtest/gtest.h>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/gui/frmmirvak.h"
#include "app/gui/refreshers.h"
#include "app/gui/startup.h"
#include "app/gui/toolbars.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/list_rows.h"
#include "model/value_text.h"
#include "model_generator.h"
#include "opt/texture_bitmap.h"
#include "panels/gui/texture_uploads.h"
#include "project/gui/project_commands.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/texture_marks.h"
#include "ui/dialogs.h"
#include "ui/file_list_box.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "view/control/view_control.h"
#include "view/gui/cxxx.h"
#include "view/gui/frmrenderscreen.h"
#include "view_probe.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using RowTexts = std::vector<std::string>;

Face QuadAt(float x, float y) {
    Face face;
    const Vector3 corners[4] = {{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}};
    for (size_t c = 0; c < 4; ++c) {
        face.Vertices[c].Position = corners[c];
        face.Vertices[c].Normal = {0, 0, 1};
        face.Vertices[c].U = c == 1 || c == 2 ? 1.0f : 0.0f;
        face.Vertices[c].V = c >= 2 ? -0.5f : 0.0f;
    }
    face.Center = {x + 0.5f, y + 0.5f, 0};
    face.Normal = {0, 0, 1};
    face.TextureNames = {kBlankTexture, kBlankTexture, kBlankTexture, kBlankTexture};
    return face;
}

Face TriangleAt(float x, float y) {
    Face face = QuadAt(x, y);
    face.Vertices[3] = face.Vertices[0];
    return face;
}

Mesh MeshOfFaces(std::vector<Face> faces, int16_t selected) {
    Mesh mesh;
    MeshLOD lod;
    lod.Selected = selected;
    lod.Faces = std::move(faces);
    lod.Center = {1, 2, 3};
    lod.LODDistance = 500;
    mesh.LODs.push_back(std::move(lod));
    return mesh;
}

// A 4 x 2 bitmap whose pixel (x, y from the top) has palette index
// 4 y + x + shade, palette entry i being RGB(i, 255 - i, 7).
std::vector<uint8_t> ShadedBitmap(uint8_t shade) {
    std::array<uint8_t, 1024> palette{};
    for (int i = 0; i < 256; ++i) {
        palette[4 * i] = 7;
        palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[4 * i + 2] = static_cast<uint8_t>(i);
    }
    std::vector<uint8_t> pixels;
    for (int row = 1; row >= 0; --row)  // bottom row first
        for (int x = 0; x < 4; ++x) pixels.push_back(static_cast<uint8_t>(4 * row + x + shade));
    return EncodeTextureBitmap(4, 2, palette, pixels);
}

QRgb ShadedBitmapColour(int x, int y, uint8_t shade) {
    const int i = (4 * y + x + shade) & 0xFF;
    return qRgb(i, 255 - i, 7);
}

// The editor's windows with a real view controller, a project folder and
// scripted dialogs.
class RefresherTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetDialogs(&dialogs);
        window = std::make_unique<frmmirvak>(state, folder.path().toStdString());
        view = std::make_unique<CXXX>(state, *window);
        state.ProjectFolder = folder.path().toStdString();
        G().texturelist->SetPath(state.ProjectFolder);
    }
    void TearDown() override {
        view.reset();
        window.reset();
        ui::SetDialogs(nullptr);
    }

    Refreshers& Screens() { return *window->refreshers; }
    frmgeometry& G() { return *window->geometryWindow; }
    frmtexture& T() { return *window->textureWindow; }
    frmhitzone& H() { return *window->hitzoneWindow; }
    frmtransformation& R() { return *window->transformationWindow; }
    frmhardpoint& HP() { return *window->hardpointWindow; }
    frmengineglow& EG() { return *window->engineglowWindow; }
    ViewControl& View() { return *window->renderWindow->renderscreen; }

    void StartView() {
        StartUp(*window, [] {});  // the controller is made already
        QApplication::processEvents();
        View().grabFramebuffer();
        ASSERT_TRUE(View().isValid());
    }

    void Load(std::vector<Mesh> meshes) {
        state.Meshes = std::move(meshes);
        state.MeshNames.clear();
        for (int32_t m = 0; m < state.MeshCount(); ++m) state.MeshNames.push_back("MESH " + std::to_string(m + 1));
        G().meshlist->SetRows(state.MeshNames);
        for (int32_t m = 0; m < state.MeshCount(); ++m)
            G().meshlist->SetSelected(m, state.Meshes[static_cast<size_t>(m)].LODs[0].Selected == -1);
    }

    void WriteBitmap(const std::string& name, uint8_t shade) {
        ASSERT_EQ(WriteFileAtomically(state.ProjectFolder, name, ShadedBitmap(shade)), "");
    }

    // A texture record as a load makes it: its picture read from the folder
    // (none when the file is not there), a row in both texture lists.
    void AddTexture(const std::string& name, std::vector<TintEntry> transparency = {},
                    std::vector<TintEntry> illumination = {}) {
        Texture texture;
        texture.FileName = name;
        texture.Picture = ReadTextureBitmap(state.ProjectFolder + "/" + name).bitmap;
        texture.TransparencyEntries = std::move(transparency);
        texture.IlluminationEntries = std::move(illumination);
        state.Textures.push_back(std::move(texture));
        T().trans.texturelist->AddItem(TextureLabel(state.TextureCount() - 1));
        T().illum.texturelist->AddItem(TextureLabel(state.TextureCount() - 1));
        G().texturelist->Refresh();
    }

    void SelectTexture(int row) {
        T().trans.texturelist->SetListIndex(row);
        T().illum.texturelist->SetListIndex(row);
    }

    static RowTexts RowsOf(const ui::ListBox& list) { return guitest::Rows(list); }
    static std::vector<bool> SelectionOf(const ui::ListBox& list) {
        std::vector<bool> s;
        for (int i = 0; i < list.ListCount(); ++i) s.push_back(list.Selected(i));
        return s;
    }
    template <class Boxes>
    static RowTexts TextsOf(const Boxes& boxes) {
        RowTexts texts;
        for (const ui::TextBox* box : boxes) texts.push_back(box->Text());
        return texts;
    }
    template <class Controls>
    static int EnabledCount(const Controls& controls) {
        int n = 0;
        for (const QWidget* c : controls) n += c->isEnabled() ? 1 : 0;
        return n;
    }

    std::vector<ui::ListBox*> VertexLists() {
        return {G().Xvertexlist,   G().Yvertexlist,   G().Zvertexlist, G().Ivertnormlist,
                G().Jvertnormlist, G().Kvertnormlist, G().Ucoordlist,  G().Vcoordlist};
    }
    std::vector<ui::TextBox*> MeshBoxes() {
        return {G().Xmeshtext,      G().Ymeshtext,     G().Zmeshtext,     G().Xmeshangletext, G().Ymeshangletext,
                G().Zmeshangletext, G().Xmeshsizetext, G().Ymeshsizetext, G().Zmeshsizetext,  G().meshloddisttext};
    }
    std::vector<ui::TextBox*> HitzoneBoxes() {
        return {H().Xspantext,    H().Yspantext,   H().Zspantext,   H().Xcentertext, H().Ycentertext, H().Zcentertext,
                H().Xmintext,     H().Ymintext,    H().Zmintext,    H().Xmaxtext,    H().Ymaxtext,    H().Zmaxtext,
                H().targetidtext, H().Xtargettext, H().Ytargettext, H().Ztargettext};
    }
    std::vector<ui::TextBox*> TransformationBoxes() {
        return {R().Xpivottext, R().Ypivottext, R().Zpivottext, R().Xaxistext,   R().Yaxistext,   R().Zaxistext,
                R().Xaimtext,   R().Yaimtext,   R().Zaimtext,   R().Xdegreetext, R().Ydegreetext, R().Zdegreetext};
    }
    std::vector<ui::TextBox*> FaceBoxes() {
        return {G().Xfacetext,      G().Yfacetext,     G().Zfacetext,     G().Xfaceangletext, G().Yfaceangletext,
                G().Zfaceangletext, G().Xfacesizetext, G().Yfacesizetext, G().Zfacesizetext,  G().Ifacenormtext,
                G().Jfacenormtext,  G().Kfacenormtext, G().X1vectortext,  G().Y1vectortext,   G().Z1vectortext,
                G().X2vectortext,   G().Y2vectortext,  G().Z2vectortext};
    }
    std::vector<QWidget*> FaceButtons() {
        return {G().facedeletebut, G().faceassignbut, G().normalflipbut, G().texccrotatebut, G().texcrotatebut,
                G().texhflipbut,   G().texvflipbut,   G().texzoominbut,  G().texzoomoutbut,  G().stitchframe,
                G().fgframe,       G().fgonop,        G().fgoffop,       G().texturelist};
    }
    std::vector<ui::TextBox*> VertexBoxes() {
        return {G().Xvertextext,   G().Yvertextext,   G().Zvertextext, G().Ivertnormtext,
                G().Jvertnormtext, G().Kvertnormtext, G().Ucoordtext,  G().Vcoordtext};
    }
    std::vector<ui::TextBox*> GlowBoxes() {
        return {EG().Reginnertext,    EG().Geginnertext,    EG().Beginnertext,    EG().Aeginnertext,
                EG().Regoutertext,    EG().Gegoutertext,    EG().Begoutertext,    EG().Aegoutertext,
                EG().Xegtext,         EG().Yegtext,         EG().Zegtext,         EG().Widthegtext,
                EG().Heightegtext,    EG().Lengthegtext,    EG().Xegangletext,    EG().Yegangletext,
                EG().Zegangletext,    EG().Adensity1egtext, EG().Bdensity1egtext, EG().Cdensity1egtext,
                EG().Adensity2egtext, EG().Bdensity2egtext, EG().Cdensity2egtext, EG().Adensity3egtext,
                EG().Bdensity3egtext, EG().Cdensity3egtext};
    }

    // Two selected meshes (0 with three quads, 2 with two) and mesh 1 not
    // selected; face 1 of mesh 2 selected; hardpoints and glows on each.
    void LoadThreeMeshes() {
        Mesh m0 = MeshOfFaces({QuadAt(0, 0), QuadAt(2, 0), QuadAt(4, 0)}, kTrue);
        m0.MeshType = 5;
        m0.ExplosionType = 10;
        m0.Visible = 0;
        m0.HitzoneSpan = {1, 2, 3};
        m0.HitzoneCenter = {4, 5, 6};
        m0.HitzoneMin = {-1, -2, -3};
        m0.HitzoneMax = {7, 8, 9};
        m0.TargetId = 17;
        m0.TargetPoint = {0.5f, 0.25f, 0.125f};
        m0.Pivot = {1, 1, 1};
        m0.RotationAxis = {0, 0, 1};
        m0.TranslationAxis = {0, 1, 0};
        m0.ScaleAxis = {1, 0, 0};
        m0.Hardpoints = {{3, {1, 2, 3}}, {39, {4, 5, 6}}};
        m0.EngineGlows.resize(1);
        Mesh m1 = MeshOfFaces({QuadAt(0, 5)}, kFalse);
        m1.Hardpoints = {{1, {0, 0, 0}}};
        Mesh m2 = MeshOfFaces({QuadAt(0, 9), TriangleAt(2, 9)}, kTrue);
        m2.LODs[0].Faces[1].Selected = kTrue;
        m2.Hardpoints = {{2, {0, 0, 0}}};
        m2.EngineGlows.resize(2);
        Load({m0, m1, m2});
    }

    State state;
    QTemporaryDir folder;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<frmmirvak> window;
    std::unique_ptr<CXXX> view;
};

// ---------------------------------------------------------------- mesh

TEST_F(RefresherTest, MeshScreensShowsTheMeshInThreeWindowsAndRebuildsTheLists) {
    LoadThreeMeshes();
    for (ui::TextBox* box : {G().Xmeshangletext, G().Ymeshsizetext}) box->SetText("45");
    for (ui::ListBox* list : VertexLists()) list->SetRows({"(M:1 F:1 V:1)  0"});

    Screens().MeshScreens(0, 0);

    EXPECT_EQ(TextsOf(MeshBoxes()), (RowTexts{"1", "2", "3", "0", "0", "0", "100", "100", "100", "500"}));
    EXPECT_EQ(TextsOf(HitzoneBoxes()),
              (RowTexts{"1", "2", "3", "4", "5", "6", "-1", "-2", "-3", "7", "8", "9", "17", "0.5", "0.25", "0.125"}));
    EXPECT_EQ(TextsOf(TransformationBoxes()), (RowTexts{"1", "1", "1", "0", "0", "1", "0", "1", "0", "1", "0", "0"}));
    EXPECT_EQ(G().meshvisiblecheck->Value(), 0);
    EXPECT_EQ(H().meshtypetext->ListIndex(), 5);
    EXPECT_EQ(H().exptypetext->ListIndex(), 10);
    EXPECT_EQ(EnabledCount(MeshBoxes()) + EnabledCount(HitzoneBoxes()) + EnabledCount(TransformationBoxes()), 38);
    for (QWidget* c : std::vector<QWidget*>{G().meshvisiblecheck, G().meshdeletebut, G().meshassignbut,
                                            H().meshtypetext, H().exptypetext, R().rotationanimframe})
        EXPECT_TRUE(c->isEnabled()) << c->objectName().toStdString();

    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(SelectionOf(*G().meshlist), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(RowsOf(*G().facelist), (RowTexts{"M:1 F:1", "M:1 F:2", "M:1 F:3", "M:3 F:1", "M:3 F:2"}));
    EXPECT_EQ(SelectionOf(*G().facelist), (std::vector<bool>{false, false, false, false, true}));
    // The selected face is current and shown, its corners in the vertex
    // lists in place of the rows they held.
    EXPECT_EQ(G().facelist->ListIndex(), 4);
    EXPECT_TRUE(G().Xfacetext->isEnabled());
    EXPECT_EQ(G().Yfacetext->Text(), FormatValue(state.Meshes[2].LODs[0].Faces[1].Center.Y));
    EXPECT_EQ(RowsOf(*G().Xvertexlist), (RowTexts{"(M:3 F:2 V:1)  2", "(M:3 F:2 V:2)  3", "(M:3 F:2 V:3)  3"}));
    for (ui::ListBox* list : VertexLists()) EXPECT_EQ(list->ListCount(), 3);
    EXPECT_EQ(RowsOf(*HP().hardpointlist), (RowTexts{"M:1 HP:1", "M:1 HP:2", "M:3 HP:1"}));
    EXPECT_EQ(HP().hardpointlist->SelCount(), 0);
    EXPECT_EQ(RowsOf(*EG().engineglowlist), (RowTexts{"M:1 EG:1", "M:3 EG:1", "M:3 EG:2"}));
    EXPECT_EQ(EG().engineglowlist->SelCount(), 0);

    // A mesh that is not selected is shown; the lists still show the
    // selected meshes only.
    Screens().MeshScreens(1, 0);
    EXPECT_EQ(G().meshlist->ListIndex(), 1);
    EXPECT_EQ(G().facelist->ListCount(), 5);
    EXPECT_EQ(H().meshtypetext->ListIndex(), 0);
}

// The texts of the mesh panel's, hitzone's and transformation window's
// boxes, in the order of the panels: the LOD's centre, "0" in the rotation
// boxes, "100" in the scale boxes, the LOD distance; span, centre, minimum,
// maximum, target ID, target point; pivot, rotation, translation, scale.
TEST_F(RefresherTest, MeshScreensWritesTheMeshHitzoneAndTransformationTexts) {
    Mesh mesh = MeshOfFaces({QuadAt(0, 0)}, kTrue);
    MeshLOD& level = mesh.LODs[0];
    level.Center = {1.5f, -2, 0};
    level.LODDistance = 0.0001f;
    mesh.HitzoneSpan = {1, 2, 3};
    mesh.HitzoneCenter = {4, 5, 6};
    mesh.HitzoneMin = {-1, -2, -3};
    mesh.HitzoneMax = {7, 8, 9};
    mesh.TargetId = -12;
    mesh.TargetPoint = {0.25f, 0.5f, 0.75f};
    mesh.Pivot = {10, 11, 12};
    mesh.RotationAxis = {0, 0, 1};
    mesh.TranslationAxis = {0, 1, 0};
    mesh.ScaleAxis = {1, 0, 0};
    Load({mesh});
    Screens().MeshScreens(0, 0);

    EXPECT_EQ(TextsOf(MeshBoxes()), (RowTexts{"1.5", "-2", "0", "0", "0", "0", "100", "100", "100", "0.0001"}));
    EXPECT_EQ(TextsOf(HitzoneBoxes()),
              (RowTexts{"1", "2", "3", "4", "5", "6", "-1", "-2", "-3", "7", "8", "9", "-12", "0.25", "0.5", "0.75"}));
    EXPECT_EQ(TextsOf(TransformationBoxes()),
              (RowTexts{"10", "11", "12", "0", "0", "1", "0", "1", "0", "1", "0", "0"}));
}

TEST_F(RefresherTest, MeshScreensWithMinusOneBlanksAndEmptiesEverything) {
    LoadThreeMeshes();
    Screens().MeshScreens(0, 0);
    Screens().MeshScreens(-1, 0);

    EXPECT_EQ(TextsOf(MeshBoxes()), RowTexts(10, ""));
    EXPECT_EQ(TextsOf(HitzoneBoxes()), RowTexts(16, ""));
    EXPECT_EQ(TextsOf(TransformationBoxes()), RowTexts(12, ""));
    EXPECT_EQ(EnabledCount(MeshBoxes()) + EnabledCount(HitzoneBoxes()) + EnabledCount(TransformationBoxes()), 0);
    for (QWidget* c : std::vector<QWidget*>{G().meshvisiblecheck, G().meshdeletebut, G().meshassignbut,
                                            H().meshtypetext, H().exptypetext, R().rotationanimframe})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(G().meshvisiblecheck->Value(), 0);
    EXPECT_EQ(H().meshtypetext->ListIndex(), -1);
    EXPECT_EQ(H().exptypetext->ListIndex(), -1);
    EXPECT_EQ(G().meshlist->ListIndex(), -1);
    EXPECT_EQ(G().meshlist->SelCount(), 2);  // the selection stays
    for (ui::ListBox* list : {G().facelist, HP().hardpointlist, EG().engineglowlist}) EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(RefresherTest, MeshScreensAtALevelTheMeshLacksOnlyDisablesTheMeshPanel) {
    LoadThreeMeshes();
    Screens().MeshScreens(0, 0);
    Screens().MeshScreens(1, 1);
    EXPECT_EQ(EnabledCount(MeshBoxes()), 0);
    EXPECT_FALSE(G().meshvisiblecheck->isEnabled());
    EXPECT_EQ(G().Xmeshtext->Text(), "1");  // texts kept
    EXPECT_TRUE(G().meshdeletebut->isEnabled());
    EXPECT_EQ(H().Xspantext->Text(), "1");
    EXPECT_TRUE(H().Xspantext->isEnabled());
    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(G().facelist->ListCount(), 5);
}

// Anything that cannot be shown leaves the windows as -1 leaves them.
TEST_F(RefresherTest, MeshScreensThatCannotShowAMeshEndsBlank) {
    struct Case {
        const char* what;
        std::function<void(State&)> spoil;
        int32_t mesh, lod;
    };
    const std::vector<Case> cases{
        {"visible 3", [](State& s) { s.Meshes[0].Visible = 3; }, 0, 0},
        {"no such mesh", [](State&) {}, 3, 0},
        {"negative LOD", [](State&) {}, 0, -1},
    };
    for (const Case& c : cases) {
        LoadThreeMeshes();
        c.spoil(state);
        Screens().MeshScreens(2, 0);
        Screens().MeshScreens(c.mesh, c.lod);
        EXPECT_EQ(TextsOf(MeshBoxes()), RowTexts(10, "")) << c.what;
        EXPECT_EQ(TextsOf(HitzoneBoxes()), RowTexts(16, "")) << c.what;
        EXPECT_FALSE(R().rotationanimframe->isEnabled()) << c.what;
        EXPECT_EQ(G().meshlist->ListIndex(), -1) << c.what;
        EXPECT_EQ(G().facelist->ListCount(), 0) << c.what;
        EXPECT_EQ(HP().hardpointlist->ListCount(), 0) << c.what;
    }
}

// A type code from outside a list's rows (a file may hold any Long) shows
// no row in that list only; the mesh is shown and becomes current as any.
TEST_F(RefresherTest, MeshScreensShowsAForeignTypeCodeWithNoRowChosen) {
    struct Case {
        int32_t meshType, explosionType;
        int meshRow, explosionRow;
    };
    const Case cases[] = {
        {40, 10, -1, 10},
        {5, 11, 5, -1},
        {-1, -1, -1, -1},
        {31, 0, 31, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.meshType) + " " + std::to_string(c.explosionType));
        LoadThreeMeshes();
        state.Meshes[0].MeshType = c.meshType;
        state.Meshes[0].ExplosionType = c.explosionType;
        Screens().MeshScreens(2, 0);
        Screens().MeshScreens(0, 0);
        EXPECT_EQ(H().meshtypetext->ListIndex(), c.meshRow);
        EXPECT_EQ(H().exptypetext->ListIndex(), c.explosionRow);
        EXPECT_TRUE(H().meshtypetext->isEnabled());
        EXPECT_TRUE(H().exptypetext->isEnabled());
        EXPECT_EQ(TextsOf(HitzoneBoxes()), (RowTexts{"1", "2", "3", "4", "5", "6", "-1", "-2", "-3", "7", "8", "9",
                                                     "17", "0.5", "0.25", "0.125"}));
        EXPECT_EQ(R().Xpivottext->Text(), "1");
        EXPECT_EQ(G().meshlist->ListIndex(), 0);
        EXPECT_EQ(G().facelist->ListCount(), 5);
        EXPECT_EQ(HP().hardpointlist->ListCount(), 3);
        EXPECT_EQ(state.Meshes[0].MeshType, c.meshType);  // the codes stay
        EXPECT_EQ(state.Meshes[0].ExplosionType, c.explosionType);
    }
}

// ---------------------------------------------------------------- face and vertex

// The texts of the face panel's boxes and the software-vector boxes, in the
// order of the panels: the face's centre, "0" in the rotation boxes, "100" in
// the scale boxes, the normal, software vector 1, software vector 2.
TEST_F(RefresherTest, FaceScreensWritesTheFaceTexts) {
    LoadThreeMeshes();
    Face& face = state.Meshes[0].LODs[0].Faces[1];
    face.Center = {-0.5f, 2, 3};
    face.Normal = {0, 0, -1};
    face.SoftwareVector1 = {0.1f, 0, 0};
    face.SoftwareVector2 = {0, 1.25f, 0};
    Screens().FaceScreens(0, 0, 1);
    EXPECT_EQ(TextsOf(FaceBoxes()), (RowTexts{"-0.5", "2", "3", "0", "0", "0", "100", "100", "100", "0", "0", "-1",
                                              "0.1", "0", "0", "0", "1.25", "0"}));
}

TEST_F(RefresherTest, FaceScreensFillsTheFacePanelAndTheEightVertexLists) {
    LoadThreeMeshes();
    Face& face = state.Meshes[0].LODs[0].Faces[1];
    face.Selected = kTrue;
    face.Vertices[2].Selected = kTrue;
    face.SoftwareVector1 = {0.25f, 0, 0};
    face.SoftwareVector2 = {0, -0.75f, 0};
    face.TextureNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    G().Xfaceangletext->SetText("30");
    G().meshlist->SetListIndex(2);

    Screens().FaceScreens(0, 0, 1);

    EXPECT_EQ(TextsOf(FaceBoxes()), (RowTexts{"2.5", "0.5", "0", "0", "0", "0", "100", "100", "100", "0", "0", "1",
                                              "0.25", "0", "0", "0", "-0.75", "0"}));
    EXPECT_EQ(EnabledCount(FaceBoxes()), 18);
    EXPECT_EQ(EnabledCount(FaceButtons()), 14);
    EXPECT_TRUE(G().fgonop->Value());
    EXPECT_EQ(G().meshlist->ListIndex(), 0);

    // Mesh 0 face 1 (a quad), then mesh 2 face 1 (a triangle): rows by mesh,
    // face and corner; the selected corner selected in all eight lists.
    const RowTexts x{"(M:1 F:2 V:1)  2", "(M:1 F:2 V:2)  3", "(M:1 F:2 V:3)  3", "(M:1 F:2 V:4)  2",
                     "(M:3 F:2 V:1)  2", "(M:3 F:2 V:2)  3", "(M:3 F:2 V:3)  3"};
    EXPECT_EQ(RowsOf(*G().Xvertexlist), x);
    EXPECT_EQ(RowsOf(*G().Vcoordlist)[2], "(M:1 F:2 V:3)  -0.5");
    EXPECT_EQ(RowsOf(*G().Kvertnormlist)[6], "(M:3 F:2 V:3)  1");
    for (ui::ListBox* list : VertexLists()) {
        EXPECT_EQ(list->ListCount(), 7);
        EXPECT_EQ(SelectionOf(*list), (std::vector<bool>{false, false, true, false, false, false, false}));
        EXPECT_EQ(list->ListIndex(), 2);  // the selected corner, shown in the vertex boxes
    }
    EXPECT_EQ(G().Xvertextext->Text(), "3");
    EXPECT_EQ(G().Vcoordtext->Text(), "-0.5");

    // One "BLANK" among slots 1 to 3 sets "FG off".
    face.TextureNames[2] = kBlankTexture;
    Screens().FaceScreens(0, 0, 1);
    EXPECT_TRUE(G().fgoffop->Value());
    EXPECT_FALSE(G().fgonop->Value());
}

TEST_F(RefresherTest, FaceScreensWithMinusOneBlanksTheFacePanel) {
    LoadThreeMeshes();
    state.Meshes[0].LODs[0].Faces[0].TextureNames = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
    G().meshlist->SetListIndex(0);
    Screens().FaceScreens(0, 0, 0);
    ASSERT_TRUE(G().fgonop->Value());

    Screens().FaceScreens(-1, 0, -1);
    EXPECT_EQ(TextsOf(FaceBoxes()), RowTexts(18, ""));
    EXPECT_EQ(EnabledCount(FaceBoxes()) + EnabledCount(FaceButtons()), 0);
    for (ui::ListBox* list : VertexLists()) EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_TRUE(G().fgonop->Value());
    EXPECT_EQ(G().texturelist->ListIndex(), -1);
    EXPECT_TRUE(G().textureviewer->Picture().isNull());

    // A face that does not exist ends the same way.
    Screens().FaceScreens(0, 0, 0);
    Screens().FaceScreens(0, 0, 7);
    EXPECT_EQ(TextsOf(FaceBoxes()), RowTexts(18, ""));
    EXPECT_FALSE(G().facedeletebut->isEnabled());
    state.FlightGroupSlot = 4;
    Screens().FaceScreens(0, 0, 0);
    EXPECT_EQ(TextsOf(FaceBoxes()), RowTexts(18, ""));
}

TEST_F(RefresherTest, FaceScreensFollowsTheBitmapOfTheFlightGroupSlot) {
    WriteBitmap("base.bmp", 0);
    WriteBitmap("yellow.bmp", 40);
    AddTexture("base.bmp", {}, {{8, 0, 1, 2, 3}});
    AddTexture("yellow.bmp", {{255, 0, 9, 9, 9}, {255, 0, 8, 8, 8}});
    Mesh mesh = MeshOfFaces({QuadAt(0, 0)}, kTrue);
    mesh.LODs[0].Faces[0].TextureNames = {"base.bmp", "yellow.bmp", kBlankTexture, "missing-record.bmp"};
    Load({mesh});
    state.TexturePanel = "transparency";

    struct Case {
        int16_t slot;
        int textureRow;      // -1: the texture window is not refreshed
        const char* listed;  // the texturelist row made current
        int shade;           // the pictures' bitmap, -1 for none
    };
    for (const Case& c : {Case{1, 1, "yellow.bmp", 40}, Case{0, 0, "base.bmp", 0}, Case{2, 0, "base.bmp", -1},
                          Case{3, -1, nullptr, -1}}) {
        SelectTexture(-1);
        T().trans.colours[0]->SetRows({"junk"});
        state.FlightGroupSlot = c.slot;
        Screens().FaceScreens(0, 0, 0);
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        EXPECT_EQ(G().Xfacetext->Text(), "0.5");
        EXPECT_EQ(T().trans.texturelist->ListIndex(), c.textureRow);
        EXPECT_EQ(T().illum.texturelist->ListIndex(), c.textureRow);
        if (c.textureRow >= 0)
            EXPECT_EQ(T().trans.colours[0]->ListCount(), c.textureRow == 1 ? 2 : 0);
        else
            EXPECT_EQ(RowsOf(*T().trans.colours[0]), RowTexts{"junk"});  // not refreshed
        EXPECT_EQ(G().texturelist->FileName(), c.listed ? c.listed : "");
        const QImage& picture = G().textureviewer->Picture();
        if (c.shade < 0) {
            EXPECT_TRUE(picture.isNull());
            EXPECT_TRUE(G().texturepreview->Picture().isNull());
        } else {
            ASSERT_EQ(picture.size(), QSize(4, 2));
            EXPECT_EQ(picture.pixel(3, 1), ShadedBitmapColour(3, 1, static_cast<uint8_t>(c.shade)));
            EXPECT_EQ(G().texturepreview->Picture().pixel(0, 0),
                      ShadedBitmapColour(0, 0, static_cast<uint8_t>(c.shade)));
        }
    }
    EXPECT_TRUE(dialogs.History().empty());
}

// The followed bitmap missing from the folder: the face panel is shown all
// the same, the pictures show the placeholder, and the user is told once.
TEST_F(RefresherTest, FaceScreensWithAMissingBitmapShowsThePlaceholder) {
    AddTexture("gone.bmp");
    Mesh mesh = MeshOfFaces({QuadAt(0, 0), QuadAt(2, 0)}, kTrue);
    mesh.LODs[0].Faces[0].Selected = kTrue;
    mesh.LODs[0].Faces[0].TextureNames[0] = "gone.bmp";
    Load({mesh});
    state.TexturePanel = "transparency";

    Screens().FaceScreens(0, 0, 0);
    EXPECT_EQ(G().Xfacetext->Text(), "0.5");
    EXPECT_TRUE(G().facedeletebut->isEnabled());
    EXPECT_EQ(G().Xvertexlist->ListCount(), 4);
    EXPECT_EQ(G().textureviewer->Picture().pixel(0, 0) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(T().trans.texturelist->ListIndex(), 0);
    ASSERT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
    EXPECT_NE(dialogs.MsgBoxPrompts()[0].find("gone.bmp"), std::string::npos);

    Screens().FaceScreens(0, 0, 0);
    Screens().FaceScreens(0, 0, 0);
    EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
}

TEST_F(RefresherTest, VertexScreensMakesTheCornerCurrentInAllEightLists) {
    LoadThreeMeshes();
    Face& face = state.Meshes[0].LODs[0].Faces[1];
    face.Selected = kTrue;
    face.Vertices[3].Normal = {0.5f, -0.25f, 1};
    Screens().FaceScreens(0, 0, 1);
    G().Xvertexlist->SetSelected(1, true);

    Screens().VertexScreens(0, 0, 1, 3);
    for (ui::ListBox* list : VertexLists()) {
        EXPECT_EQ(list->ListIndex(), 3);
        EXPECT_EQ(list->SelCount(), list == G().Xvertexlist ? 1 : 0);  // selections untouched
    }
    EXPECT_EQ(TextsOf(VertexBoxes()), (RowTexts{"2", "1", "0", "0.5", "-0.25", "1", "0", "-0.5"}));
    EXPECT_EQ(EnabledCount(VertexBoxes()), 8);

    // The same corner of another face, and a face that is not listed, have
    // no row: the boxes are enabled and keep their texts, the rows stay.
    for (ui::TextBox* box : VertexBoxes()) box->setEnabled(false);
    Screens().VertexScreens(2, 0, 0, 3);
    Screens().VertexScreens(0, 0, 1, 3);
    Screens().VertexScreens(0, 0, 0, 0);
    EXPECT_EQ(EnabledCount(VertexBoxes()), 8);
    EXPECT_EQ(G().Xvertextext->Text(), "2");
    EXPECT_EQ(G().Vcoordlist->ListIndex(), 3);

    Screens().VertexScreens(0, 0, 1, -1);
    EXPECT_EQ(TextsOf(VertexBoxes()), RowTexts(8, ""));
    EXPECT_EQ(EnabledCount(VertexBoxes()), 0);
    for (ui::ListBox* list : VertexLists()) EXPECT_EQ(list->ListIndex(), 3);
}

// ---------------------------------------------------------------- hardpoint and engine glow

TEST_F(RefresherTest, HardpointScreensShowsAndSelectsTheHardpoint) {
    LoadThreeMeshes();
    Screens().MeshScreens(0, 0);
    const std::vector<QWidget*> controls{HP().hardpointtypetext, HP().Xhptext,      HP().Yhptext,       HP().Zhptext,
                                         HP().hpdeletebut,       HP().hpsetfacebut, HP().hpsetvertexbut};
    Screens().HardpointScreens(0, 0);
    Screens().HardpointScreens(0, 1);
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), 39);
    EXPECT_EQ(HP().hardpointtypetext->Text(), "39-AIHanger");
    EXPECT_EQ(TextsOf(std::vector<ui::TextBox*>{HP().Xhptext, HP().Yhptext, HP().Zhptext}), (RowTexts{"4", "5", "6"}));
    EXPECT_EQ(EnabledCount(controls), 7);
    EXPECT_EQ(SelectionOf(*HP().hardpointlist), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(HP().hardpointlist->ListIndex(), 1);

    // Mesh 1 is not selected: its row is not there.
    Screens().HardpointScreens(1, 0);
    EXPECT_EQ(HP().hardpointlist->ListIndex(), 1);
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), 1);

    Screens().HardpointScreens(0, -1);
    EXPECT_EQ(HP().hardpointlist->ListCount(), 3);
    EXPECT_EQ(HP().hardpointlist->SelCount(), 0);
    EXPECT_EQ(HP().hardpointlist->ListIndex(), -1);
    EXPECT_EQ(HP().hardpointtypetext->ListIndex(), -1);
    EXPECT_EQ(HP().Xhptext->Text(), "");
    EXPECT_EQ(EnabledCount(controls), 0);
    EXPECT_TRUE(HP().hpaddbut->isEnabled());

    // A type without a row (a file may hold any Long) shows the hardpoint
    // with no type row chosen.
    for (int32_t type : {40, -1}) {
        state.Meshes[0].Hardpoints[0].HardpointType = type;
        Screens().HardpointScreens(0, 1);
        Screens().HardpointScreens(0, 0);
        EXPECT_EQ(HP().hardpointtypetext->ListIndex(), -1);
        EXPECT_EQ(TextsOf(std::vector<ui::TextBox*>{HP().Xhptext, HP().Yhptext, HP().Zhptext}),
                  (RowTexts{"1", "2", "3"}));
        EXPECT_EQ(EnabledCount(controls), 7);
        EXPECT_EQ(SelectionOf(*HP().hardpointlist), (std::vector<bool>{true, true, false}));
        EXPECT_EQ(HP().hardpointlist->ListIndex(), 0);
    }

    // No such hardpoint: blank as for -1.
    Screens().HardpointScreens(0, 1);
    Screens().HardpointScreens(0, 5);
    EXPECT_EQ(HP().hardpointlist->SelCount(), 0);
    EXPECT_EQ(HP().Yhptext->Text(), "");
    EXPECT_FALSE(HP().hpsetfacebut->isEnabled());
}

TEST_F(RefresherTest, EngineGlowScreensShowsColoursSwatchesAndDirections) {
    LoadThreeMeshes();
    EngineGlow& glow = state.Meshes[2].EngineGlows[1];
    glow.InnerColor = {128, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 0};
    glow.Position = {1, -2, 3};
    glow.Width = 2.5f;
    glow.Height = 1;
    glow.Length = 3;
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    glow.Direction1 = {1, 0, 0};
    Screens().MeshScreens(0, 0);
    EG().Xegangletext->SetText("12");

    Screens().EngineGlowScreens(2, 1);
    EXPECT_EQ(TextsOf(GlowBoxes()),
              (RowTexts{"128", "255", "255", "255", "255", "128", "128", "0", "1", "-2", "3", "2.5", "1",
                        "3",   "0",   "0",   "0",   "0",   "1",   "0",   "0", "0", "1",  "1", "0",   "0"}));
    EXPECT_EQ(EG().eginnerdisplay->BackColor(), ui::RGB(128, 255, 255));
    EXPECT_EQ(EG().egouterdisplay->BackColor(), ui::RGB(255, 128, 128));
    EXPECT_EQ(EnabledCount(GlowBoxes()), 26);
    EXPECT_TRUE(EG().eginnerdisplay->isEnabled() && EG().egdeletebut->isEnabled() && EG().egsetfacebut->isEnabled());
    EXPECT_EQ(EG().engineglowlist->ListIndex(), 2);
    EXPECT_TRUE(EG().engineglowlist->Selected(2));

    Screens().EngineGlowScreens(2, -1);
    EXPECT_EQ(TextsOf(GlowBoxes()), RowTexts(26, ""));
    EXPECT_EQ(EnabledCount(GlowBoxes()), 0);
    EXPECT_FALSE(EG().egouterdisplay->isEnabled() || EG().egdeletebut->isEnabled() || EG().egsetfacebut->isEnabled());
    EXPECT_EQ(EG().eginnerdisplay->BackColor(), ui::RGB(128, 255, 255));  // the swatches keep their colour
    EXPECT_EQ(EG().engineglowlist->SelCount(), 0);
    EXPECT_EQ(EG().engineglowlist->ListIndex(), -1);
    EXPECT_TRUE(EG().egaddbut->isEnabled());

    // Mesh 1's glow has no row: filled, nothing selected.
    state.Meshes[1].EngineGlows.resize(1);
    Screens().EngineGlowScreens(1, 0);
    EXPECT_EQ(EG().Reginnertext->Text(), "0");
    EXPECT_EQ(EG().engineglowlist->SelCount(), 0);
    Screens().EngineGlowScreens(1, 3);  // no such glow
    EXPECT_EQ(EG().Reginnertext->Text(), "");
}

// The texts of the engine-glow window's boxes for a glow with the add
// defaults: the colours, position, size, "0" in the rotation boxes, then the
// density boxes, which show Direction2, Direction3, Direction1.
TEST_F(RefresherTest, EngineGlowScreensWritesTheGlowTextsInBoxOrder) {
    LoadThreeMeshes();
    EngineGlow& glow = state.Meshes[2].EngineGlows[1];
    glow.InnerColor = {128, 255, 255, 255};
    glow.OuterColor = {255, 128, 128, 128};
    glow.Position = {1, 2, 3};
    glow.Width = 4;
    glow.Height = 5;
    glow.Length = 6;
    glow.Direction2 = {0, 1, 0};
    glow.Direction3 = {0, 0, 1};
    glow.Direction1 = {1, 0, 0};
    Screens().MeshScreens(0, 0);
    Screens().EngineGlowScreens(2, 1);
    EXPECT_EQ(TextsOf(GlowBoxes()),
              (RowTexts{"128", "255", "255", "255", "255", "128", "128", "128", "1", "2", "3", "4", "5",
                        "6",   "0",   "0",   "0",   "0",   "1",   "0",   "0",   "0", "1", "1", "0", "0"}));
}

// Each of the nine direction boxes, by its name, shows its direction's
// component: with the add defaults and after a turn of 90 degrees about X.
TEST_F(RefresherTest, EngineGlowScreensShowsEachDirectionInItsNamedBox) {
    struct Directions {
        Vector3 d1, d2, d3;
    };
    LoadThreeMeshes();
    for (const Directions& want :
         {Directions{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Directions{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}) {
        EngineGlow& glow = state.Meshes[2].EngineGlows[1];
        glow.Direction1 = want.d1;
        glow.Direction2 = want.d2;
        glow.Direction3 = want.d3;
        Screens().MeshScreens(0, 0);
        Screens().EngineGlowScreens(2, 1);
        const struct {
            const char* name;
            float value;
        } boxes[] = {
            {"Adensity3egtext", want.d1.X}, {"Bdensity3egtext", want.d1.Y}, {"Cdensity3egtext", want.d1.Z},
            {"Adensity1egtext", want.d2.X}, {"Bdensity1egtext", want.d2.Y}, {"Cdensity1egtext", want.d2.Z},
            {"Adensity2egtext", want.d3.X}, {"Bdensity2egtext", want.d3.Y}, {"Cdensity2egtext", want.d3.Z},
        };
        for (const auto& b : boxes) {
            const auto* box = EG().findChild<ui::TextBox*>(b.name);
            ASSERT_NE(box, nullptr) << b.name;
            EXPECT_EQ(box->Text(), FormatValue(b.value)) << b.name;
        }
    }
}

// ---------------------------------------------------------------- texture

TEST_F(RefresherTest, TextureScreensFillsBothPagesAndMakesEveryViewTexture) {
    WriteBitmap("t0.bmp", 0);
    WriteBitmap("t1.bmp", 100);
    AddTexture("t0.bmp", {{255, 3, 1, 2, 3}, {10, 0, 40, 50, 60}, {0, 9, 255, 0, 128}});
    AddTexture("t1.bmp", {}, {{8, 2, 9, 8, 7}});
    state.TexturePanel = "transparency";
    SelectTexture(1);
    T().illum.texturelist->SetListIndex(0);
    // The transparency page had keyed texture 0 from an entry.
    Screens().TextureScreens(1);
    ViewTexture* keyed0 = View().Texture(state.Textures[0].KeyedViewTexture);
    ASSERT_NE(keyed0, nullptr);
    keyed0->Image().SetKeyColor(0x010203);
    keyed0->Image().SetKeyEnabled(true);
    const std::vector<uint32_t> handles{state.Textures[0].KeyedViewTexture, state.Textures[0].PlainViewTexture,
                                        state.Textures[1].KeyedViewTexture, state.Textures[1].PlainViewTexture};
    T().trans.levelbar->SetValue(100);
    T().illum.levelbar->SetValue(3);
    int changesWithSelection = 0;
    T().trans.levelbar->Change = [&] { changesWithSelection += T().trans.colours[0]->SelCount() > 0; };

    Screens().TextureScreens(0);

    // Both lists on the row of the page in front; the check marks of row 0.
    EXPECT_EQ(T().illum.texturelist->ListIndex(), T().trans.texturelist->ListIndex());
    EXPECT_TRUE(T().trans.texturelist->Checked(0));
    EXPECT_FALSE(T().illum.texturelist->Checked(0));
    EXPECT_EQ(RowsOf(*T().trans.colours[0]), (RowTexts{"1", "40", "255"}));
    EXPECT_EQ(RowsOf(*T().trans.colours[1]), (RowTexts{"2", "50", "0"}));
    EXPECT_EQ(RowsOf(*T().trans.colours[2]), (RowTexts{"3", "60", "128"}));
    EXPECT_EQ(T().illum.colours[0]->ListCount(), 0);
    for (ui::ListBox* list : {T().trans.colours[0], T().trans.colours[1], T().trans.colours[2]})
        EXPECT_EQ(list->SelCount(), 0);
    EXPECT_EQ(T().trans.levelbar->Value(), 255);
    EXPECT_EQ(T().illum.levelbar->Value(), 8);
    EXPECT_EQ(T().trans.tolerancebar->Value(), 0);
    EXPECT_EQ(changesWithSelection, 0);
    EXPECT_EQ(T().trans.leveldisplay->BackColor(), ui::RGB(0, 0, 0));
    EXPECT_EQ(T().illum.leveldisplay->BackColor(), 7829367);
    for (QWidget* c : std::vector<QWidget*>{T().trans.levelbar, T().trans.leveltext, T().trans.tolerancebar,
                                            T().trans.tolerancetext, T().illum.levelbar, T().illum.leveltext,
                                            T().illum.tolerancebar, T().illum.tolerancetext})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(T().trans.leveltext->Text(), "");
    EXPECT_TRUE(T().trans.viewer->isEnabled());
    EXPECT_EQ(T().illum.viewer->Picture().pixel(1, 0), ShadedBitmapColour(1, 0, 0));

    // Every record's view textures: the same handles, afresh from the
    // bitmap, no keying.
    EXPECT_EQ((std::vector<uint32_t>{state.Textures[0].KeyedViewTexture, state.Textures[0].PlainViewTexture,
                                     state.Textures[1].KeyedViewTexture, state.Textures[1].PlainViewTexture}),
              handles);
    for (uint32_t handle : handles) {
        ViewTexture* texture = View().Texture(handle);
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->Image().KeyEnabled());
        EXPECT_EQ(texture->Image().KeyColor(), 0);
        EXPECT_EQ(texture->Pixels().size(), QSize(4, 2));
    }
    EXPECT_EQ(View().Texture(handles[2])->Pixels().pixel(0, 0), ShadedBitmapColour(0, 0, 100));

    // The illumination page leads when it is in front.
    state.TexturePanel = "illumination";
    T().illum.texturelist->SetListIndex(1);
    Screens().TextureScreens(1);
    EXPECT_EQ(T().trans.texturelist->ListIndex(), 1);
    EXPECT_TRUE(T().illum.texturelist->Checked(1));
    EXPECT_FALSE(T().trans.texturelist->Checked(1));  // set by the alignment, then from the entry count
    EXPECT_EQ(RowsOf(*T().illum.colours[1]), RowTexts{"8"});
}

TEST_F(RefresherTest, TextureScreensWithMinusOneBlanksBothPagesAndUploadsNothing) {
    WriteBitmap("t0.bmp", 0);
    AddTexture("t0.bmp", {{255, 3, 1, 2, 3}});
    state.TexturePanel = "illumination";
    SelectTexture(0);
    Screens().TextureScreens(0);
    T().illum.texturelist->SetListIndex(-1);
    const uint32_t keyed = state.Textures[0].KeyedViewTexture;
    View().Texture(keyed)->Image().SetKeyEnabled(true);

    Screens().TextureScreens(-1);
    EXPECT_TRUE(View().Texture(keyed)->Image().KeyEnabled());  // no view texture changed
    EXPECT_EQ(T().trans.texturelist->ListIndex(), -1);
    for (ui::PictureBox* viewer : {T().trans.viewer, T().illum.viewer}) {
        EXPECT_FALSE(viewer->isEnabled());
        EXPECT_TRUE(viewer->Picture().isNull());
    }
    EXPECT_EQ(T().trans.colours[0]->ListCount() + T().illum.colours[2]->ListCount(), 0);
    EXPECT_EQ(T().trans.levelbar->Value(), 255);
    EXPECT_EQ(T().illum.levelbar->Value(), 8);

    // The page in front without a current row: nothing uploaded, blank.
    T().trans.viewer->setEnabled(true);
    Screens().TextureScreens(0);
    EXPECT_FALSE(T().trans.viewer->isEnabled());
    EXPECT_TRUE(View().Texture(keyed)->Image().KeyEnabled());

    // A texture that does not exist: every record uploaded, then blank.
    SelectTexture(0);
    Screens().TextureScreens(3);
    EXPECT_FALSE(View().Texture(keyed)->Image().KeyEnabled());
    EXPECT_FALSE(T().illum.viewer->isEnabled());
}

// One bitmap missing in the middle of the list: the others load, the missing
// one shows the placeholder, the pages are filled, and the user is told once.
TEST_F(RefresherTest, AMissingBitmapInTheMiddleOfTheTextureList) {
    StartView();
    WriteBitmap("a.bmp", 0);
    WriteBitmap("c.bmp", 50);
    WriteBitmap("b.bmp", 25);
    AddTexture("a.bmp");
    AddTexture("b.bmp", {{255, 0, 1, 1, 1}});
    AddTexture("c.bmp");
    AddTexture("../outside.bmp");
    fs::remove(state.ProjectFolder + "/b.bmp");
    state.TexturePanel = "transparency";
    SelectTexture(1);

    Screens().TextureScreens(1);
    View().grabFramebuffer();  // uploads into the context
    auto pixelOf = [&](size_t t) { return View().Texture(state.Textures[t].PlainViewTexture)->Pixels().pixel(0, 0); };
    EXPECT_EQ(pixelOf(0), ShadedBitmapColour(0, 0, 0));
    EXPECT_EQ(pixelOf(1) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(pixelOf(2), ShadedBitmapColour(0, 0, 50));
    EXPECT_EQ(pixelOf(3) & 0xFFFFFF, 0x808080u);
    EXPECT_EQ(RowsOf(*T().trans.colours[0]), RowTexts{"1"});  // the page is filled
    EXPECT_TRUE(T().trans.viewer->isEnabled());
    ASSERT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
    const std::string told = dialogs.MsgBoxPrompts()[0];
    EXPECT_NE(told.find("\"b.bmp\""), std::string::npos) << told;
    EXPECT_NE(told.find("outside.bmp"), std::string::npos) << told;
    EXPECT_EQ(told.find("a.bmp"), std::string::npos) << told;

    std::vector<uint32_t> names;
    for (const Texture& t : state.Textures) names.push_back(View().Texture(t.KeyedViewTexture)->GLName());
    Screens().TextureScreens(2);
    Screens().TextureScreens(1);
    EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 1u);  // not told again on every click

    // The file comes back: its picture is used; gone again: told again.
    WriteBitmap("b.bmp", 25);
    Screens().TextureScreens(1);
    EXPECT_EQ(pixelOf(1), ShadedBitmapColour(0, 0, 25));
    EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
    fs::remove(state.ProjectFolder + "/b.bmp");
    Screens().TextureScreens(1);
    EXPECT_EQ(dialogs.MsgBoxPrompts().size(), 2u);

    // The view textures kept their OpenGL names throughout.
    View().grabFramebuffer();
    for (size_t t = 0; t < state.Textures.size(); ++t)
        EXPECT_EQ(View().Texture(state.Textures[t].KeyedViewTexture)->GLName(), names[t]);
    EXPECT_TRUE(View().Texture(state.Textures[0].KeyedViewTexture)->GLName() != 0);
}

// The missing bitmaps' names in the message: a long file name shortened in
// its middle, keeping its end; a name that is no plain file name quoted as
// the text it is, a long one cut after its start.
TEST_F(RefresherTest, MissingBitmapNamesAreQuotedAsInEveryFileMessage) {
    StartView();
    const std::string longName = std::string(200, 'm') + ".bmp";
    const std::string notPlain = "sub/" + std::string(100, 'n') + ".bmp";
    AddTexture(longName);
    AddTexture(notPlain);
    state.TexturePanel = "transparency";
    SelectTexture(0);

    Screens().TextureScreens(0);
    ASSERT_EQ(dialogs.MsgBoxPrompts().size(), 1u);
    const std::string told = dialogs.MsgBoxPrompts()[0];
    EXPECT_NE(told.find("\n\"" + std::string(60, 'm') + "..." + std::string(93, 'm') + ".bmp\": "), std::string::npos)
        << told;
    EXPECT_NE(told.find("\n\"" + std::string(100, 'n') + ".bmp\": \"sub/" + std::string(56, 'n') +
                        "...\" does not name a file in the project folder"),
              std::string::npos)
        << told;
}

// Records replaced by a load leave view textures behind; the next upload
// gives them to the new records and frees the rest.
TEST_F(RefresherTest, ViewTexturesOfDroppedRecordsAreReusedOrFreed) {
    WriteBitmap("a.bmp", 0);
    AddTexture("a.bmp");
    AddTexture("a.bmp");
    state.TexturePanel = "transparency";
    SelectTexture(0);
    Screens().TextureScreens(0);
    std::vector<uint32_t> old;
    for (const Texture& t : state.Textures) old.insert(old.end(), {t.KeyedViewTexture, t.PlainViewTexture});

    Texture fresh;
    fresh.FileName = "a.bmp";
    state.Textures = {fresh};
    Screens().TextureScreens(0);
    const uint32_t keyed = state.Textures[0].KeyedViewTexture, plain = state.Textures[0].PlainViewTexture;
    EXPECT_NE(std::find(old.begin(), old.end(), keyed), old.end());
    EXPECT_NE(std::find(old.begin(), old.end(), plain), old.end());
    EXPECT_NE(keyed, plain);
    int alive = 0;
    for (uint32_t h : old) alive += View().Texture(h) != nullptr;
    EXPECT_EQ(alive, 2);
    EXPECT_EQ(View().Texture(plain)->Pixels().pixel(1, 1), ShadedBitmapColour(1, 1, 0));
}

// ---------------------------------------------------------------- marks

TEST_F(RefresherTest, MarkMatchingPixelsMarksTheSelectedEntriesOnThePage) {
    WriteBitmap("t.bmp", 0);
    // Pixel i = 4y + x is RGB(i, 255 - i, 7): entry 0 takes pixels 0 to 2,
    // entry 1 pixel 6 alone (tolerance 0), entry 2 every pixel.
    AddTexture("t.bmp", {{255, 1, 1, 254, 7}, {255, 0, 6, 249, 7}, {255, 255, 0, 0, 0}}, {{8, 0, 5, 250, 7}});
    state.TexturePanel = "transparency";
    SelectTexture(0);
    Screens().TextureScreens(0);

    frmtexture& t = T();
    BitmapCache bitmaps;
    t.trans.colours[0]->SetSelected(0, true);
    t.trans.colours[0]->SetSelected(1, true);
    t.trans.colours[1]->SetSelected(2, true);
    ASSERT_TRUE(MarkMatchingPixels(t, state, kTransparencyPage, *t.trans.colours[0], bitmaps));
    EXPECT_EQ(SelectionOf(*t.trans.colours[1]), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(SelectionOf(*t.trans.colours[2]), (std::vector<bool>{true, true, false}));
    std::vector<int> marked;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            if (t.trans.viewer->Point(x, y) == ui::RGB(255, 0, 255)) marked.push_back(4 * y + x);
    EXPECT_EQ(marked, (std::vector<int>{0, 1, 2, 6}));
    // The picture around the bitmap is not looked at.
    EXPECT_NE(t.trans.viewer->Point(4, 0), ui::RGB(255, 0, 255));

    // The illumination page with the blue list as the source.
    t.illum.texturelist->SetListIndex(0);
    t.illum.colours[2]->SetSelected(0, true);
    ASSERT_TRUE(MarkMatchingPixels(t, state, kIlluminationPage, *t.illum.colours[2], bitmaps));
    EXPECT_TRUE(t.illum.colours[0]->Selected(0) && t.illum.colours[1]->Selected(0));
    EXPECT_EQ(t.illum.viewer->Point(1, 1), ui::RGB(255, 0, 255));
    EXPECT_NE(t.illum.viewer->Point(0, 1), ui::RGB(255, 0, 255));

    // Marks are cleared first: nothing selected, nothing marked.
    t.trans.colours[0]->SetAllSelected(false);
    ASSERT_TRUE(MarkMatchingPixels(t, state, kTransparencyPage, *t.trans.colours[0], bitmaps));
    EXPECT_EQ(t.trans.viewer->Point(0, 0), ui::ToVbColour(QColor(ShadedBitmapColour(0, 0, 0))));
    EXPECT_EQ(t.trans.colours[2]->SelCount(), 0);

    // Without its bitmap there is no size to go by: cleared, nothing marked.
    t.trans.colours[0]->SetSelected(2, true);
    fs::remove(state.ProjectFolder + "/t.bmp");
    EXPECT_FALSE(MarkMatchingPixels(t, state, kTransparencyPage, *t.trans.colours[0], bitmaps));
    EXPECT_NE(t.trans.viewer->Point(0, 0), ui::RGB(255, 0, 255));
}

// ---------------------------------------------------------------- LOD switch and picking

TEST_F(RefresherTest, TheLODButtonsShowTheSelectionOfTheOtherLOD) {
    Mesh two = MeshOfFaces({QuadAt(0, 0)}, kTrue);
    MeshLOD low = two.LODs[0];
    low.Selected = kTrue;
    low.Faces = {QuadAt(0, 0), QuadAt(3, 0)};
    low.Faces[1].Selected = kTrue;
    low.Faces[1].Vertices[1].Selected = kTrue;
    low.Center = {7, 8, 9};
    two.LODs.push_back(low);
    Mesh one = MeshOfFaces({QuadAt(5, 5)}, kTrue);  // one LOD, selected at the high one
    Load({one, two});
    window->dispbar->setEnabled(true);

    window->dispbar_ButtonClick(dispbar_index::LowLevel);
    EXPECT_EQ(state.CurrentLOD.Text(), "low");
    EXPECT_EQ(SelectionOf(*G().meshlist), (std::vector<bool>{false, true}));
    EXPECT_EQ(G().meshlist->ListIndex(), 1);
    EXPECT_EQ(G().Xmeshtext->Text(), "7");
    EXPECT_EQ(RowsOf(*G().facelist), (RowTexts{"M:2 F:1", "M:2 F:2"}));
    EXPECT_EQ(G().facelist->ListIndex(), 1);
    EXPECT_EQ(G().Xfacetext->Text(), "3.5");
    EXPECT_EQ(G().Xvertexlist->ListIndex(), 1);
    EXPECT_EQ(G().Yvertexlist->ListIndex(), 1);
    EXPECT_EQ(G().Xvertextext->Text(), "4");
    EXPECT_EQ(state.Meshes[0].LODs[0].Selected, kTrue);  // no flag changed

    window->dispbar_ButtonClick(dispbar_index::HighLevel);
    EXPECT_EQ(SelectionOf(*G().meshlist), (std::vector<bool>{true, true}));
    EXPECT_EQ(G().meshlist->ListIndex(), 0);
    EXPECT_EQ(G().facelist->ListCount(), 2);
    EXPECT_EQ(G().facelist->ListIndex(), -1);
    EXPECT_EQ(G().Xfacetext->Text(), "");
    EXPECT_EQ(G().Xvertexlist->ListCount(), 0);

    // No mesh selected at the low LOD: nothing current, the panels blank.
    state.Meshes[1].LODs[1].Selected = kFalse;
    window->dispbar_ButtonClick(dispbar_index::LowLevel);
    EXPECT_EQ(G().meshlist->SelCount(), 0);
    EXPECT_EQ(G().meshlist->ListIndex(), -1);
    EXPECT_EQ(G().Xmeshtext->Text(), "");
    EXPECT_FALSE(G().Xmeshtext->isEnabled());
    EXPECT_EQ(G().facelist->ListCount(), 0);
}

TEST_F(RefresherTest, PickingAFaceFillsTheToolWindows) {
    WriteBitmap("skin.bmp", 9);
    AddTexture("skin.bmp", {{255, 0, 1, 2, 3}});
    Mesh mesh = MeshOfFaces({QuadAt(0, 0), QuadAt(2, 0)}, kTrue);
    mesh.LODs[0].Faces[1].PickName = 2002;
    mesh.LODs[0].Faces[1].TextureNames[0] = "skin.bmp";
    mesh.Hardpoints = {{7, {1, 1, 1}}};
    Load({mesh});
    state.SelectionLevel = "face";
    state.TexturePanel = "transparency";
    state.CurrentLOD = "high";
    Screens().MeshScreens(0, 0);

    view->Pick({2, 100, 200, static_cast<int32_t>(PickKind::Face), 2002});

    EXPECT_EQ(G().facelist->ListIndex(), 1);
    EXPECT_TRUE(G().facelist->Selected(1));
    EXPECT_EQ(G().Xfacetext->Text(), "2.5");
    EXPECT_EQ(G().Xvertexlist->ListCount(), 4);
    EXPECT_EQ(T().trans.texturelist->ListIndex(), 0);
    EXPECT_EQ(RowsOf(*T().trans.colours[0]), RowTexts{"1"});
    EXPECT_EQ(G().texturelist->FileName(), "skin.bmp");
    EXPECT_EQ(G().textureviewer->Picture().pixel(0, 0), ShadedBitmapColour(0, 0, 9));
    EXPECT_EQ(RowsOf(*HP().hardpointlist), RowTexts{"M:1 HP:1"});
    EXPECT_EQ(G().Xvertextext->Text(), "");  // a new face selection has no current corner
}

// ---------------------------------------------------------------- the editor

// The editor started as start-up starts it, a project made from the
// generated model opened with "open .KVZ", then a mesh and a face picked in
// the view: the tool windows show the picked mesh, face, corners and
// texture. With MIRVAK_SCREENSHOT set to a file name, the main window is
// saved there as a picture afterwards.
TEST(EditorRefresh, OpeningAGeneratedProjectAndPickingFillsTheToolWindows) {
    QTemporaryDir start;
    const std::string project = start.path().toStdString() + "/generated";
    State model;
    ASSERT_EQ(GenerateProject(model, {.meshCount = 6, .faceCount = 1800, .textureCount = 8, .textureSize = 64},
                              {.folder = project, .projectFile = "generated.kvz"}),
              "");
    const std::string kvz = project + "/generated.kvz";

    ui::ScriptedDialogs dialogs;
    ui::SetDialogs(&dialogs);
    State state;
    auto window = std::make_unique<frmmirvak>(state, start.path().toStdString());
    std::unique_ptr<CXXX> view;
    StartUp(*window, [&] { view = std::make_unique<CXXX>(state, *window); });
    ViewControl& control = *window->renderWindow->renderscreen;
    ASSERT_TRUE(guitest::WaitFor([&] { return control.isVisible(); }));
    control.grabFramebuffer();

    dialogs.QueueOpenFile(ui::FileChoice{kvz, "generated.kvz"});
    kvzopenmenu_Click(*window);
    ASSERT_EQ(state.MeshCount(), 6);
    frmtexture& t = *window->textureWindow;
    EXPECT_EQ(t.trans.texturelist->ListCount(), 8);
    for (const Texture& texture : state.Textures) EXPECT_NE(control.Texture(texture.PlainViewTexture), nullptr);

    window->dispbar->Press("texture");
    window->propbar->Press("geometry");
    window->renderWindow->viewbar->Press("perspective");
    QApplication::processEvents();

    // A click on mesh 0 selects it; a click at the face level then picks one
    // of its faces.
    auto clickAt = [&](const Vector3& p) {
        const QPointF at = ProjectToView(control, p.X, p.Y, p.Z);
        ASSERT_TRUE(control.PickAt(static_cast<float>(at.x()), static_cast<float>(at.y())));
    };
    const Face& picked = state.Meshes[0].LODs[0].Faces[7];
    clickAt(picked.Center);
    frmgeometry& g = *window->geometryWindow;
    EXPECT_EQ(g.meshlist->ListIndex(), 0);
    EXPECT_EQ(state.Meshes[0].LODs[0].Selected, kTrue);
    EXPECT_EQ(g.Xmeshtext->Text(), FormatValue(state.Meshes[0].LODs[0].Center.X));
    EXPECT_EQ(window->hitzoneWindow->meshtypetext->ListIndex(), state.Meshes[0].MeshType);
    EXPECT_EQ(window->hardpointWindow->hardpointlist->ListCount(), state.Meshes[0].HardpointCount());
    EXPECT_EQ(g.facelist->ListCount(), state.Meshes[0].LODs[0].FaceCount());

    // Faces of the generated model overlap: the one on top is picked.
    window->dispbar->Press("face");
    clickAt(picked.Center);
    int32_t f = -1;
    for (int32_t i = 0; i < state.Meshes[0].LODs[0].FaceCount(); ++i)
        if (state.Meshes[0].LODs[0].Faces[static_cast<size_t>(i)].Selected == kTrue) f = i;
    ASSERT_GE(f, 0);
    const Face& face = state.Meshes[0].LODs[0].Faces[static_cast<size_t>(f)];
    EXPECT_EQ(g.facelist->List(g.facelist->ListIndex()), MakeListRow(RowKind::FaceRow, 0, f));
    EXPECT_EQ(g.Xfacetext->Text(), FormatValue(face.Center.X));
    EXPECT_EQ(g.Xvertexlist->ListCount(), face.CornerCount());
    int texture = -1;
    for (int32_t i = 0; i < state.TextureCount(); ++i)
        if (state.Textures[static_cast<size_t>(i)].FileName == face.TextureNames[0]) texture = i;
    EXPECT_EQ(t.trans.texturelist->ListIndex(), texture);
    EXPECT_EQ(g.texturelist->FileName(), face.TextureNames[0]);
    EXPECT_EQ(g.textureviewer->Picture().size(), QSize(64, 64));

    // At the vertex level a click on a corner of the selected face shows it
    // (at this zoom the corners lie within a few pixels: the nearest one of
    // the face is picked).
    window->dispbar->Press("vertex");
    clickAt(face.Vertices[2].Position);
    int k = -1;
    for (int c = 0; c < face.CornerCount(); ++c)
        if (face.Vertices[static_cast<size_t>(c)].Selected == kTrue) k = c;
    ASSERT_GE(k, 0);
    const FaceVertex& corner = face.Vertices[static_cast<size_t>(k)];
    const int row = g.Xvertexlist->ListIndex();
    ASSERT_GE(row, 0);
    EXPECT_EQ(g.Xvertexlist->List(row), MakeListRow(RowKind::VertexRow, 0, f, k, corner.Position.X));
    EXPECT_EQ(g.Vcoordlist->ListIndex(), row);
    EXPECT_EQ(g.Xvertextext->Text(), FormatValue(corner.Position.X));
    EXPECT_EQ(g.Vcoordtext->Text(), FormatValue(corner.V));
    EXPECT_TRUE(dialogs.MsgBoxPrompts().empty());

    // The geometry panel, then the texture panel with the face's bitmap.
    const char* shot = std::getenv("MIRVAK_SCREENSHOT");
    auto save = [&](const std::string& suffix) {
        control.Redraw();
        QApplication::processEvents();
        if (shot) {
            EXPECT_TRUE(window->grab().save(QString::fromStdString(std::string(shot) + suffix)));
        }
    };
    save("");
    window->propbar->Press("subtexture");
    save(".texture.png");

    view.reset();
    window.reset();
    ui::SetDialogs(nullptr);
}

}  // namespace
}  // namespace mirvak
