// The geometry window's texture panel driven by real clicks, keys and focus
// moves in the running editor: the bitmap list's preview, folder re-read and
// double click (slots, texture records, the texture window's lists, the
// refusals), the flight-group slot options and "FG off"/"FG on", the U and V
// boxes, the software-vector boxes, the six texture-coordinate buttons and
// the stitches, with the refreshers, scene rebuilds and repaints that
// follow and the unsaved-changes mark; then with the real refreshers, the
// face panel after a flip and the view drawing a newly given bitmap.
#include <gtest/gtest.h>
#include <QApplication>

#include <filesystem>
#include <functional>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/texture_panel.h"
#include "gui_test_util.h"
#include "model/bitmap_file.h"
#include "model/view_lists.h"
#include "texture/gui/frmtexture.h"
#include "ui/file_list_box.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

namespace fs = std::filesystem;
using namespace viewtest;
using guitest::Click;
using guitest::Focus;
using guitest::Key;
using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

// An 8 x 8 bitmap of one colour.
std::vector<uint8_t> SolidBitmap(QRgb colour) {
    std::array<uint8_t, 1024> palette{};
    palette[0] = static_cast<uint8_t>(qBlue(colour));
    palette[1] = static_cast<uint8_t>(qGreen(colour));
    palette[2] = static_cast<uint8_t>(qRed(colour));
    return EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 0));
}

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);
constexpr QRgb kGreen = qRgb(0, 255, 0);

struct UV {
    float u, v;
    friend bool operator==(const UV&, const UV&) = default;
};
void PrintTo(const UV& uv, std::ostream* os) { *os << "(" << uv.u << ", " << uv.v << ")"; }
using Corners = std::array<UV, 4>;

// Mesh 1, selected at the high LOD: faces 1 and 2 selected (squares of side
// 2 at x = 0 and x = 3), face 3 not (at x = 6); every slot 0 names red.bmp.
// Mesh 2, not selected: one face naming blue.bmp. Textures red.bmp, blue.bmp
// (blue with a transparency entry, checked in transtexturelist, whose current
// row it is). The project folder holds red.bmp and blue.bmp; facelist lists
// mesh 1's faces with face 1 current.
class TexturePanelTest : public ::testing::Test {
public:
    void SetUp() override {
        project = h.folder.path().toStdString() + "/project";
        fs::create_directory(project);
        WriteBitmap("red.bmp", kRed);
        WriteBitmap("blue.bmp", kBlue);
        h.state.ProjectFolder = project;
        LoadModel();
        h.window->propbar->Press("geometry");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.window->dispbar->Press("face");
        h.window->propbar->Press("subtexture");
        // FaceScreens enables the panel when it shows a face; the recording
        // controller shows nothing.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 g().texturelist, g().fgframe, g().fgoffop, g().fgonop, g().stitchframe, g().texhflipbut,
                 g().texvflipbut, g().texcrotatebut, g().texccrotatebut, g().texzoominbut, g().texzoomoutbut,
                 g().Ucoordtext, g().Vcoordtext, g().X1vectortext, g().Y1vectortext, g().Z1vectortext, g().X2vectortext,
                 g().Y2vectortext, g().Z2vectortext})
            w->setEnabled(true);
        g().Ucoordtext->setVisible(true);
        g().Vcoordtext->setVisible(true);
        h.RecordScenesAndDraws();
        Settle();
    }

    void WriteBitmap(const std::string& name, QRgb colour) {
        ASSERT_EQ(WriteFileAtomically(project, name, SolidBitmap(colour)), "");
    }

    void LoadModel() {
        Mesh one = MeshOf({Square(0, 0, 0, 2, 2001), Square(3, 0, 0, 2, 2002), Square(6, 0, 0, 2, 2003)}, 1001);
        one.LODs[0].Selected = -1;
        for (int f = 0; f < 3; ++f) {
            Face& face = one.LODs[0].Faces[static_cast<size_t>(f)];
            face.Selected = f < 2 ? -1 : 0;
            face.TextureNames[0] = "red.bmp";
        }
        Mesh two = MeshOf({Square(0, 5, 0, 2, 2004)}, 1002);
        two.LODs[0].Faces[0].TextureNames[0] = "blue.bmp";
        h.Load({one, two});
        h.state.Textures.clear();
        for (const char* name : {"red.bmp", "blue.bmp"}) {
            Texture texture;
            texture.FileName = name;
            h.state.Textures.push_back(texture);
        }
        h.state.Textures[1].TransparencyEntries = {TintEntry{100, 0, 1, 2, 3}};
        for (ui::ListBox* list : {t().trans.texturelist, t().illum.texturelist}) {
            list->SetRows({"TEX00000", "TEX00001"});
            list->SetListIndex(1);
        }
        t().trans.texturelist->SetChecked(1, true);
        g().texturelist->SetPath(project);
        g().meshlist->SetListIndex(0);
        g().facelist->SetRows({"M:1 F:1", "M:1 F:2", "M:1 F:3"});
        g().facelist->SetSelected(0, true);
        g().facelist->SetSelected(1, true);
        g().facelist->SetListIndex(0);
        h.state.ModelChanged = kNoUnsavedChanges;
        Settle();
    }

    frmgeometry& g() { return h.Geometry(); }
    frmtexture& t() { return *h.window->textureWindow; }
    Calls& Recorded() { return h.refreshers->calls; }
    // Lets the view paint what it was asked to (a later repaint of any
    // control of the window would paint it in passing) and forgets the calls
    // so far.
    void Settle() {
        QApplication::processEvents();
        Recorded().clear();
    }
    // The calls without the view's paints, and whether the view painted
    // after the last scene rebuild (the repaint a stepping key asks for; a
    // repaint of a box may paint the view in passing before that).
    Calls Steps() { return h.refreshers->CallsWithoutDraws(); }
    bool PaintedLast() { return !Recorded().empty() && Recorded().back() == "Draw"; }
    Face& FaceAt(int m, int f) { return h.state.Meshes[static_cast<size_t>(m)].LODs[0].Faces[static_cast<size_t>(f)]; }
    Names Slots(int slot) {
        Names names;
        for (int f = 0; f < 3; ++f) names.push_back(FaceAt(0, f).TextureNames[static_cast<size_t>(slot)]);
        return names;
    }
    Names TextureFiles() {
        Names names;
        for (const Texture& texture : h.state.Textures) names.push_back(texture.FileName);
        return names;
    }
    Corners UVs(int m, int f) {
        Corners uv;
        for (size_t k = 0; k < 4; ++k) uv[k] = {FaceAt(m, f).Vertices[k].U, FaceAt(m, f).Vertices[k].V};
        return uv;
    }
    void SetUVs(int m, int f, const Corners& uv) {
        for (size_t k = 0; k < 4; ++k) {
            FaceAt(m, f).Vertices[k].U = uv[k].u;
            FaceAt(m, f).Vertices[k].V = uv[k].v;
        }
    }

    int Row(const std::string& file) {
        for (int r = 0; r < g().texturelist->ListCount(); ++r)
            if (g().texturelist->List(r) == file) return r;
        ADD_FAILURE() << file << " is not listed";
        return 0;
    }
    // Real clicks on a row of the texture list.
    void ClickRow(int row, Qt::MouseButton button = Qt::LeftButton) {
        guitest::ClickRow(*g().texturelist, row, Qt::NoModifier, button);
    }
    void DoubleClickRow(int row) { guitest::DoubleClickRow(*g().texturelist, row); }
    static QRgb Middle(const QImage& picture) {
        return picture.isNull() ? qRgb(1, 2, 3) : picture.pixel(picture.width() / 2, picture.height() / 2);
    }

    ViewHarness h;
    std::string project;
};

const Calls kFaceRefresh{"FaceScreens(0,0,0)", "CreateCall"};

TEST_F(TexturePanelTest, DoubleClickFillsTheChosenSlotAndKeepsTheRecordsInStep) {
    struct Case {
        const char* what;
        ui::OptionButton* frmgeometry::*option;
        int slot;
        std::string file;
        std::function<void(TexturePanelTest&)> prepare;
        Names named;  // of mesh 1's three faces afterwards
        Names textures;
        Names rows;
        std::vector<bool> transChecks;
        int current;  // of both texture lists
    };
    const auto none = [](TexturePanelTest&) {};
    const Case cases[] = {
        {"red's last uses go",
         &frmgeometry::redfgsel,
         0,
         "blue.bmp",
         [](TexturePanelTest& s) { s.FaceAt(0, 2).TextureNames[0] = "blue.bmp"; },
         {"blue.bmp", "blue.bmp", "blue.bmp"},
         {"blue.bmp"},
         {"TEX00000"},
         {true},
         -1},
        {"red still named by face 3",
         &frmgeometry::redfgsel,
         0,
         "blue.bmp",
         none,
         {"blue.bmp", "blue.bmp", "red.bmp"},
         {"red.bmp", "blue.bmp"},
         {"TEX00000", "TEX00001"},
         {false, true},
         1},
        {"the bitmap a slot holds as its only use",
         &frmgeometry::redfgsel,
         0,
         "blue.bmp",
         [](TexturePanelTest& s) {
             s.FaceAt(0, 0).TextureNames[0] = "blue.bmp";
             s.FaceAt(1, 0).TextureNames[0] = "red.bmp";
         },
         {"blue.bmp", "blue.bmp", "red.bmp"},
         {"red.bmp", "blue.bmp"},
         {"TEX00000", "TEX00001"},
         {false, true},
         1},
        {"a new bitmap in slot 1",
         &frmgeometry::yellowfgsel,
         1,
         "green.bmp",
         none,
         {"green.bmp", "green.bmp", kBlankTexture},
         {"red.bmp", "blue.bmp", "green.bmp"},
         {"TEX00000", "TEX00001", "TEX00002"},
         {false, true, false},
         1},
        {"slot 2",
         &frmgeometry::bluefgsel,
         2,
         "blue.bmp",
         none,
         {"blue.bmp", "blue.bmp", kBlankTexture},
         {"red.bmp", "blue.bmp"},
         {"TEX00000", "TEX00001"},
         {false, true},
         1},
        {"slot 3",
         &frmgeometry::greenfgsel,
         3,
         "red.bmp",
         none,
         {"red.bmp", "red.bmp", kBlankTexture},
         {"red.bmp", "blue.bmp"},
         {"TEX00000", "TEX00001"},
         {false, true},
         1},
    };
    WriteBitmap("green.bmp", kGreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadModel();
        c.prepare(*this);
        Click(g().*c.option);
        ASSERT_EQ(h.state.FlightGroupSlot, c.slot);
        Settle();
        const std::vector<TintEntry> blueEntries = h.state.Textures[1].TransparencyEntries;

        DoubleClickRow(Row(c.file));

        EXPECT_EQ(Slots(c.slot), c.named);
        EXPECT_EQ(TextureFiles(), c.textures);
        for (ui::ListBox* list : {t().trans.texturelist, t().illum.texturelist}) {
            EXPECT_EQ(guitest::Rows(*list), c.rows);
            EXPECT_EQ(list->ListIndex(), c.current);
        }
        EXPECT_EQ(guitest::Checks(*t().trans.texturelist), c.transChecks);
        for (const Texture& texture : h.state.Textures) {
            if (texture.FileName == "blue.bmp") {
                EXPECT_EQ(texture.TransparencyEntries, blueEntries);
            }
            if (texture.FileName != "green.bmp") continue;
            ASSERT_TRUE(texture.Picture);
            EXPECT_NE(texture.KeyedViewTexture, 0u);
            EXPECT_NE(texture.PlainViewTexture, 0u);
        }
        EXPECT_EQ(Middle(g().textureviewer->Picture()), Middle(g().texturepreview->Picture()));
        // A removed record moves the lists' rows: the texture window shows
        // what the current row names now.
        const bool removed = c.textures.size() < 2;
        const Calls shown{"TextureScreens(" + std::to_string(c.current) + ")", "FaceScreens(0,0,0)", "CreateCall"};
        EXPECT_EQ(Steps(), removed ? shown : kFaceRefresh);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

TEST_F(TexturePanelTest, ABitmapThatCannotBeUsedIsRefusedBeforeAnySlotChanges) {
    std::vector<uint8_t> deep = SolidBitmap(kGreen);
    deep[28] = 24;
    ASSERT_EQ(WriteFileAtomically(project, "deep.bmp", deep), "");
    std::vector<uint8_t> cut = SolidBitmap(kGreen);
    cut.resize(100);
    ASSERT_EQ(WriteFileAtomically(project, "cut.bmp", cut), "");
    WriteBitmap("gone.bmp", kGreen);
    WriteBitmap("a\\b.bmp", kGreen);
    g().texturelist->Refresh();
    fs::remove(project + "/gone.bmp");  // listed, then gone

    struct Case {
        std::string file;
        std::string start;  // of the message
    };
    const Case cases[] = {
        {"deep.bmp", "The bitmap \"deep.bmp\" cannot be given to faces: not an 8-bit"},
        {"cut.bmp", "The bitmap \"cut.bmp\" cannot be given to faces: the file is too short"},
        {"gone.bmp", "The bitmap \"gone.bmp\" cannot be given to faces: Cannot open"},
        {"a\\b.bmp", "\"a\\b.bmp\" cannot be given to faces: a texture must be named by a plain file name"},
    };
    const std::vector<Mesh> meshes = h.state.Meshes;
    const std::vector<Texture> textures = h.state.Textures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const size_t told = h.dialogs.MsgBoxPrompts().size();
        DoubleClickRow(Row(c.file));
        ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), told + 1);
        EXPECT_EQ(h.dialogs.MsgBoxPrompts().back().rfind(c.start, 0), 0u) << h.dialogs.MsgBoxPrompts().back();
        EXPECT_EQ(h.state.Meshes, meshes);
        EXPECT_EQ(h.state.Textures, textures);
        EXPECT_EQ(guitest::Rows(*t().trans.texturelist), (Names{"TEX00000", "TEX00001"}));
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }

    // With no file highlighted nothing happens at all.
    g().texturelist->SetListIndex(-1);
    texturelist_DblClick(*h.window);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), std::size(cases));
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.Meshes, meshes);
}

TEST_F(TexturePanelTest, ThePreviewFollowsTheHighlightAndARightClickReadsTheFolderAgain) {
    ClickRow(Row("red.bmp"));
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kRed));

    Focus(g().texturelist);
    Key(g().texturelist, Qt::Key_Up);  // blue.bmp lies before red.bmp
    EXPECT_EQ(g().texturelist->FileName(), "blue.bmp");
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kBlue));

    ClickRow(Row("red.bmp"), Qt::MiddleButton);  // nothing
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kBlue));

    // A bitmap written since the folder was read shows after a right click,
    // which highlights the first file and previews it.
    WriteBitmap("aaa.bmp", kGreen);
    ClickRow(Row("red.bmp"), Qt::RightButton);
    EXPECT_EQ(guitest::Rows(*g().texturelist), (Names{"aaa.bmp", "blue.bmp", "red.bmp"}));
    EXPECT_EQ(g().texturelist->ListIndex(), 0);
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kGreen));

    // A file that cannot be read shows as the grey placeholder.
    ASSERT_EQ(WriteFileAtomically(project, "aaa.bmp", std::vector<uint8_t>{'B', 'M'}), "");
    ClickRow(0);
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(0xFF808080));

    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
}

// A bitmap previewed for the first time is read, decoded and pictured:
// counted first by its header's size. Short of that room it is not read,
// the highlight goes back to the bitmap the preview shows and the refusal is
// told once, its need named and nothing changed (a double click on it too:
// its first click told, the box takes the second); given the room, its
// picture shows.
TEST_F(TexturePanelTest, APreviewReadAnewIsCountedFirst) {
    constexpr int kSide = 512;
    std::array<uint8_t, 1024> palette{};
    palette[0] = 255;  // blue
    ASSERT_EQ(WriteFileAtomically(project, "big.bmp",
                                  EncodeTextureBitmap(kSide, kSide, palette, std::vector<uint8_t>(kSide * kSide, 0))),
              "");
    g().texturelist->Refresh();
    const uint64_t need = uint64_t{kSide} * kSide * static_cast<uint64_t>(BitmapPreviewBytesPerPixel());
    const std::string path = project + "/big.bmp";
    ClickRow(Row("red.bmp"));
    {
        ScopedAvailableMemory room(need - 1);
        ClickRow(Row("big.bmp"));
        QApplication::processEvents();
    }
    EXPECT_EQ(g().texturelist->FileName(), "red.bmp");
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kRed));
    ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), 1u);
    const std::string told = h.dialogs.MsgBoxPrompts()[0];
    EXPECT_EQ(told.find("The bitmap \"big.bmp\" cannot be shown: it needs about 3 MB of memory"), 0u) << told;
    EXPECT_NE(told.find("Nothing was changed."), std::string::npos) << told;
    EXPECT_EQ(h.window->KeptBitmaps().Unchanged(path), nullptr) << "read short of its room";
    ClickRow(Row("red.bmp"));
    h.dialogs.ClearHistory();
    const std::vector<Mesh> meshes = h.state.Meshes;
    const size_t textures = h.state.Textures.size();
    {
        ScopedAvailableMemory room(need - 1);
        DoubleClickRow(Row("big.bmp"));
        QApplication::processEvents();
    }
    EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{told});
    EXPECT_EQ(g().texturelist->FileName(), "red.bmp");
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kRed));
    EXPECT_EQ(h.state.Meshes, meshes);
    EXPECT_EQ(h.state.Textures.size(), textures);
    ClickRow(Row("red.bmp"));
    h.dialogs.ClearHistory();
    {
        ScopedAvailableMemory room(need);
        ClickRow(Row("big.bmp"));
        QApplication::processEvents();
    }
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kBlue));
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    // Read now, it is counted no more.
    ClickRow(Row("red.bmp"));
    {
        ScopedAvailableMemory none(0);
        ClickRow(Row("big.bmp"));
        QApplication::processEvents();
    }
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kBlue));
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

// A highlight reads a bitmap only when its file changed since it was last
// read; a changed file shows as it is now.
TEST_F(TexturePanelTest, ThePreviewReadsEachBitmapOncePerChangeOfItsFile) {
    ClickRow(Row("red.bmp"));
    ClickRow(Row("blue.bmp"));
    uint64_t before = BytesReadFromFiles();
    ClickRow(Row("red.bmp"));
    Focus(g().texturelist);
    Key(g().texturelist, Qt::Key_Up);
    ClickRow(Row("red.bmp"));
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kRed));
    EXPECT_EQ(BytesReadFromFiles() - before, 0u);

    WriteBitmap("red.bmp", kGreen);
    before = BytesReadFromFiles();
    ClickRow(Row("blue.bmp"));
    ClickRow(Row("red.bmp"));
    EXPECT_EQ(ColourText(Middle(g().texturepreview->Picture())), ColourText(kGreen));
    EXPECT_EQ(BytesReadFromFiles() - before, SolidBitmap(kGreen).size());
    // The double click takes the bitmap as read for the preview.
    DoubleClickRow(Row("red.bmp"));
    EXPECT_EQ(BytesReadFromFiles() - before, SolidBitmap(kGreen).size());
    EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
}

TEST_F(TexturePanelTest, TheSlotFollowsTheOptionShownHoweverItWasChosen) {
    struct Step {
        const char* what;
        std::function<void(TexturePanelTest&)> choose;
        ui::OptionButton* frmgeometry::*shown;
        int slot;
    };
    const Step steps[] = {
        {"left click", [](TexturePanelTest& s) { Click(s.g().bluefgsel); }, &frmgeometry::bluefgsel, 2},
        {"arrow key",
         [](TexturePanelTest& s) {
             Focus(s.g().bluefgsel);
             Key(s.g().bluefgsel, Qt::Key_Down);
         },
         &frmgeometry::greenfgsel, 3},
        {"right button", [](TexturePanelTest& s) { Click(s.g().yellowfgsel, Qt::RightButton); },
         &frmgeometry::yellowfgsel, 1},
        {"space",
         [](TexturePanelTest& s) {
             Focus(s.g().redfgsel);
             Key(s.g().redfgsel, Qt::Key_Space);
         },
         &frmgeometry::redfgsel, 0},
        {"left click on the option chosen", [](TexturePanelTest& s) { Click(s.g().redfgsel); }, &frmgeometry::redfgsel,
         0},
    };
    const std::vector<Mesh> meshes = h.state.Meshes;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Settle();
        s.choose(*this);
        EXPECT_TRUE((g().*s.shown)->Value());
        EXPECT_EQ(h.state.FlightGroupSlot, s.slot);
        EXPECT_EQ(Steps(), kFaceRefresh);  // once, however it was chosen
    }
    EXPECT_EQ(h.state.Meshes, meshes);
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);

    // The double click fills the slot shown.
    Click(g().greenfgsel);
    DoubleClickRow(Row("blue.bmp"));
    EXPECT_EQ(Slots(3), (Names{"blue.bmp", "blue.bmp", kBlankTexture}));
}

// FG off clicked by the mouse (any button) or by the keyboard (the arrow
// key that chooses it, Space on it) blanks slots 1 to 3 of the selected
// faces, releasing no texture. Setting it from code runs nothing.
TEST_F(TexturePanelTest, FlightGroupsOffRunsOnAClickOfTheMouseOrTheKeyboardAndReleasesNoTexture) {
    const struct {
        const char* what;
        std::function<void(TexturePanelTest&)> click;
    } clicks[] = {
        {"Up from FG on",
         [](TexturePanelTest& s) {
             Focus(s.g().fgonop);
             Key(s.g().fgonop, Qt::Key_Up);
         }},
        {"the right button on FG off chosen",
         [](TexturePanelTest& s) {
             s.g().fgoffop->SetValue(true);
             Click(s.g().fgoffop, Qt::RightButton);
         }},
        {"Space on FG off chosen",
         [](TexturePanelTest& s) {
             s.g().fgoffop->SetValue(true);
             Focus(s.g().fgoffop);
             Key(s.g().fgoffop, Qt::Key_Space);
         }},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.what);
        for (int f = 0; f < 3; ++f) FaceAt(0, f).TextureNames = {"red.bmp", "blue.bmp", "blue.bmp", "blue.bmp"};
        FaceAt(1, 0).TextureNames[0] = "red.bmp";  // blue's only uses are now slots 1 to 3 of mesh 1
        g().fgonop->SetValue(true);
        h.state.ModelChanged = kNoUnsavedChanges;
        Settle();
        EXPECT_EQ(Slots(1), (Names{"blue.bmp", "blue.bmp", "blue.bmp"}));

        c.click(*this);
        EXPECT_TRUE(g().fgoffop->Value());
        for (int slot = 1; slot < 4; ++slot)
            EXPECT_EQ(Slots(slot), (Names{kBlankTexture, kBlankTexture, "blue.bmp"})) << slot;
        EXPECT_EQ(Slots(0), (Names{"red.bmp", "red.bmp", "red.bmp"}));
        EXPECT_EQ(TextureFiles(), (Names{"red.bmp", "blue.bmp"}));
        EXPECT_EQ(Steps(), kFaceRefresh);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }

    // With no face selected the mark is set all the same.
    for (Face& face : h.state.Meshes[0].LODs[0].Faces) face.Selected = 0;
    h.state.ModelChanged = kNoUnsavedChanges;
    Settle();
    Click(g().fgoffop);
    EXPECT_EQ(Steps(), kFaceRefresh);
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
}

TEST_F(TexturePanelTest, FlightGroupsOnFallsBackWhenTheCurrentFaceLacksAVariant) {
    struct Case {
        std::array<std::string, 4> names;
        int current;  // facelist row
        bool on;      // fgonop stays chosen
    };
    const Case cases[] = {
        {{"red.bmp", "red.bmp", "red.bmp", "red.bmp"}, 0, true},
        // Chosen already (beside the chosen slot option of fgframe): a
        // second click leaves it chosen.
        {{"red.bmp", "red.bmp", "red.bmp", "red.bmp"}, 0, true},
        {{"red.bmp", "red.bmp", kBlankTexture, "red.bmp"}, 0, false},
        {{"red.bmp", "red.bmp", "red.bmp", "red.bmp"}, -1, false},
    };
    for (const Case& c : cases) {
        FaceAt(0, 0).TextureNames = c.names;
        g().facelist->SetListIndex(c.current);
        const std::vector<Mesh> meshes = h.state.Meshes;
        Click(g().fgonop);
        EXPECT_EQ(g().fgonop->Value(), c.on);
        EXPECT_EQ(g().fgoffop->Value(), !c.on);
        EXPECT_EQ(h.state.Meshes, meshes);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
    // Chosen by the keyboard (Down from FG off), it falls back alike.
    for (const bool lacks : {true, false}) {
        SCOPED_TRACE(lacks ? "a face lacking a variant" : "a face with every variant");
        FaceAt(0, 0).TextureNames = {"red.bmp", "red.bmp", lacks ? kBlankTexture : "red.bmp", "red.bmp"};
        g().facelist->SetListIndex(0);
        g().fgoffop->SetValue(true);
        Focus(g().fgoffop);
        Key(g().fgoffop, Qt::Key_Down);
        EXPECT_EQ(g().fgonop->Value(), !lacks);
        EXPECT_EQ(g().fgoffop->Value(), lacks);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
    }
}

TEST_F(TexturePanelTest, EachButtonReworksTheCoordinatesOfTheSelectedFaces) {
    const Corners start{UV{0.25f, 0.1f}, {0.75f, 0.5f}, {1, 1}, {0, 0.5f}};
    struct Case {
        ui::CommandButton* frmgeometry::*button;
        Corners quad;
    };
    const Case cases[] = {
        {&frmgeometry::texhflipbut, {UV{0.75f, 0.1f}, {0.25f, 0.5f}, {0, 1}, {1, 0.5f}}},
        {&frmgeometry::texvflipbut, {UV{0.25f, 0.9f}, {0.75f, 0.5f}, {1, 0}, {0, 0.5f}}},
        {&frmgeometry::texcrotatebut, {UV{0.9f, 0.25f}, {0.5f, 0.75f}, {0, 1}, {0.5f, 0}}},
        {&frmgeometry::texccrotatebut, {UV{0.1f, 0.75f}, {0.5f, 0.25f}, {1, 0}, {0.5f, 1}}},
        {&frmgeometry::texzoominbut, {UV{0.125f, 0.05f}, {0.375f, 0.25f}, {0.5f, 0.5f}, {0, 0.25f}}},
        {&frmgeometry::texzoomoutbut, {UV{0.5f, 0.2f}, {1.5f, 1}, {2, 2}, {0, 1}}},
    };
    for (const Case& c : cases) {
        ui::CommandButton* button = g().*c.button;
        SCOPED_TRACE(button->toolTip().toStdString());
        for (int f = 0; f < 3; ++f) SetUVs(0, f, start);
        h.state.ModelChanged = kNoUnsavedChanges;
        Settle();
        Click(button);
        EXPECT_EQ(UVs(0, 0), c.quad);
        EXPECT_EQ(UVs(0, 1), c.quad);
        EXPECT_EQ(UVs(0, 2), start);  // not selected
        EXPECT_EQ(Steps(), kFaceRefresh);
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }
}

// The buttons' own refresh: the current face, then the corner that was
// current before the click when the vertex lists then have selected rows.
TEST_F(TexturePanelTest, TheButtonsShowTheCurrentFaceAndCornerThatStillExist) {
    struct Case {
        int faceRow;
        bool cornerSelected;
        Calls calls;
    };
    const Case cases[] = {
        {0, true, {"FaceScreens(0,0,0)", "VertexScreens(0,0,0,1)", "CreateCall"}},
        {1, false, {"FaceScreens(0,0,1)", "CreateCall"}},
        {-1, true, {"FaceScreens(-1,0,-1)", "VertexScreens(0,0,0,1)", "CreateCall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faceRow);
        g().facelist->SetListIndex(c.faceRow);
        g().Xvertexlist->SetRows({"(M:1 F:1 V:1)  0", "(M:1 F:1 V:2)  0"});
        g().Xvertexlist->SetSelected(1, c.cornerSelected);
        g().Xvertexlist->SetListIndex(1);
        Settle();
        Click(g().texvflipbut);
        EXPECT_EQ(Steps(), c.calls);
    }
}

TEST_F(TexturePanelTest, StitchesLayOneTextureAcrossTheSelectedFacesOrSayWhyNot) {
    // Faces 1 and 2 span x 0 to 5 and y 0 to 2.
    Click(g().topstitchbut);
    EXPECT_EQ(UVs(0, 0), (Corners{UV{1, 0}, {0.6f, 0}, {0.6f, 1}, {1, 1}}));
    EXPECT_EQ(UVs(0, 1), (Corners{UV{0.4f, 0}, {0, 0}, {0, 1}, {0.4f, 1}}));
    EXPECT_EQ(Steps(), kFaceRefresh);
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    struct Refusal {
        ui::CommandButton* frmgeometry::*button;
        std::function<void(TexturePanelTest&)> prepare;
        std::string message;
    };
    const Refusal refusals[] = {
        {&frmgeometry::frontstitchbut, [](TexturePanelTest&) {},
         "The selected faces have no extent along Z, so no texture can be stitched across them; nothing was "
         "changed."},
        {&frmgeometry::texzoomoutbut, [](TexturePanelTest& s) { s.FaceAt(0, 1).Vertices[2].V = 3e38f; },
         "Multiplying would take the texture coordinates beyond what the model can hold; nothing was changed."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.message);
        r.prepare(*this);
        const std::vector<Mesh> meshes = h.state.Meshes;
        h.state.ModelChanged = kNoUnsavedChanges;
        Settle();
        Click(g().*r.button);
        EXPECT_EQ(h.state.Meshes, meshes);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        ASSERT_FALSE(h.dialogs.MsgBoxPrompts().empty());
        EXPECT_EQ(h.dialogs.MsgBoxPrompts().back(), r.message);
    }
}

TEST_F(TexturePanelTest, TheCoordinateBoxesMoveTheSelectedCornersByTheTypedOffset) {
    // Reference corner: face 1's corner 1 (U 1, V 0), not selected itself;
    // selected: face 1's corner 0 and face 2's corners 2 and 3.
    FaceAt(0, 0).Vertices[0].Selected = -1;
    FaceAt(0, 1).Vertices[2].Selected = -1;
    FaceAt(0, 1).Vertices[3].Selected = -1;
    FaceAt(0, 2).Vertices[0].Selected = -1;  // face not selected
    g().Xvertexlist->SetRows({"(M:1 F:1 V:1)  0", "(M:1 F:1 V:2)  2"});
    g().Xvertexlist->SetListIndex(1);
    const Calls steps{"FaceScreens(0,0,0)", "VertexScreens(0,0,0,1)", "CreateCall"};

    Focus(g().Ucoordtext);
    g().Ucoordtext->SetText("1.25");
    Key(g().Ucoordtext, Qt::Key_Return);
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].U, 0.25f);
    EXPECT_EQ(FaceAt(0, 0).Vertices[1].U, 1.0f);
    EXPECT_EQ(FaceAt(0, 1).Vertices[2].U, 1.25f);
    EXPECT_EQ(FaceAt(0, 1).Vertices[3].U, 0.25f);
    EXPECT_EQ(FaceAt(0, 2).Vertices[0].U, 0.0f);
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].V, 0.0f);
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(PaintedLast());
    EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);

    // PageDown steps by a hundredth; V only. (Leaving the U box, which the
    // refresher set to the reference corner's U, applies an offset of 0.)
    g().Ucoordtext->SetText("1");
    Focus(g().Vcoordtext);
    Settle();
    g().Vcoordtext->SetText("0.3");
    Key(g().Vcoordtext, Qt::Key_PageDown);
    EXPECT_EQ(g().Vcoordtext->Text(), "0.29");
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].V, 0.29f);
    EXPECT_EQ(FaceAt(0, 1).Vertices[2].V, 1.29f);
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].U, 0.25f);
    EXPECT_EQ(Steps(), steps);
    EXPECT_TRUE(PaintedLast());

    // Leaving applies too, without the repaints.
    Settle();
    g().Vcoordtext->SetText("0");
    Focus(g().Ucoordtext);
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].V, 0.29f);  // the reference corner's V is 0: offset 0
    EXPECT_EQ(Steps(), steps);
    EXPECT_FALSE(PaintedLast());

    // Refused: a value beyond a Single, a text that is no number, no current corner.
    struct Refusal {
        std::string text;
        int cornerRow;
        std::string message;  // empty: none
    };
    const Refusal refusals[] = {
        {"1e39", 1, "The texture coordinates would grow beyond what the model can hold; nothing was changed."},
        {"0,5", 1, "\"0,5\" is not a number this box can hold."},
        {"0.5", -1, ""},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        g().Xvertexlist->SetListIndex(r.cornerRow);
        const std::vector<Mesh> meshes = h.state.Meshes;
        const size_t told = h.dialogs.MsgBoxPrompts().size();
        h.state.ModelChanged = kNoUnsavedChanges;
        Settle();
        g().Ucoordtext->SetText(r.text);
        Key(g().Ucoordtext, Qt::Key_Return);
        EXPECT_EQ(h.state.Meshes, meshes);
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        ASSERT_EQ(h.dialogs.MsgBoxPrompts().size(), told + (r.message.empty() ? 0 : 1));
        if (!r.message.empty()) {
            EXPECT_EQ(h.dialogs.MsgBoxPrompts().back(), r.message);
        }
    }
    // Enter on the text the refresher wrote moves by 0, though its 7 digits
    // leave part of the reference corner's U off (read as typed, the text
    // would move the selected corners by 0.0002).
    g().Xvertexlist->SetListIndex(1);
    FaceAt(0, 0).Vertices[1].U = 1234.5678f;
    const float before = FaceAt(0, 0).Vertices[0].U;
    Settle();
    g().Ucoordtext->SetText("1234.568");
    Key(g().Ucoordtext, Qt::Key_Return);
    EXPECT_EQ(FaceAt(0, 0).Vertices[0].U, before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(TexturePanelTest, TheSoftwareVectorBoxesSetTheComponentOfTheSelectedFaces) {
    struct Case {
        ui::TextBox* frmgeometry::*box;
        std::function<float(const Face&)> component;
    };
    const Case cases[] = {
        {&frmgeometry::X1vectortext, [](const Face& f) { return f.SoftwareVector1.X; }},
        {&frmgeometry::Y1vectortext, [](const Face& f) { return f.SoftwareVector1.Y; }},
        {&frmgeometry::Z1vectortext, [](const Face& f) { return f.SoftwareVector1.Z; }},
        {&frmgeometry::X2vectortext, [](const Face& f) { return f.SoftwareVector2.X; }},
        {&frmgeometry::Y2vectortext, [](const Face& f) { return f.SoftwareVector2.Y; }},
        {&frmgeometry::Z2vectortext, [](const Face& f) { return f.SoftwareVector2.Z; }},
    };
    const Calls keySteps{"FaceScreens(0,0,0)", "CreateCall"};
    for (const Case& c : cases) {
        ui::TextBox* box = g().*c.box;
        SCOPED_TRACE(box->toolTip().toStdString());
        box->SetText("2.5");
        Focus(box);
        Settle();
        Key(box, Qt::Key_PageUp);  // by 1
        EXPECT_EQ(box->Text(), "3.5");
        EXPECT_EQ(c.component(FaceAt(0, 0)), 3.5f);
        EXPECT_EQ(c.component(FaceAt(0, 1)), 3.5f);
        EXPECT_EQ(c.component(FaceAt(0, 2)), 0.0f);
        EXPECT_EQ(c.component(FaceAt(1, 0)), 0.0f);
        EXPECT_EQ(Steps(), keySteps);
        EXPECT_TRUE(PaintedLast());
    }

    // Leaving applies only a text that changed since the box got the focus.
    ui::TextBox* box = g().X1vectortext;
    box->SetText("7");
    Focus(box);
    Settle();
    Focus(g().Y1vectortext);
    EXPECT_TRUE(Steps().empty());
    Focus(box);
    box->SetText("-1.123456");
    Focus(g().Y1vectortext);
    EXPECT_EQ(FaceAt(0, 1).SoftwareVector1.X, -1.1235f);
    EXPECT_EQ(Steps(), (Calls{"FaceScreens(0,0,0)", "CreateCall"}));

    // Without a current face, or with a text that is no number, nothing changes.
    const std::vector<Mesh> meshes = h.state.Meshes;
    Settle();
    h.state.ModelChanged = kNoUnsavedChanges;
    Focus(box);
    box->SetText("x");
    Key(box, Qt::Key_Return);
    EXPECT_EQ(h.dialogs.MsgBoxPrompts(), (Names{"\"x\" is not a number this box can hold."}));
    g().facelist->SetListIndex(-1);
    box->SetText("9");
    Key(box, Qt::Key_Return);
    EXPECT_EQ(h.state.Meshes, meshes);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
}

// With the real refreshers: after a flip the face panel still shows the
// current face and the vertex boxes the corner that was current.
TEST_F(TexturePanelTest, TheFacePanelStillShowsTheCurrentFaceAfterAFlip) {
    h.refreshers->fill = true;
    FaceAt(0, 0).Vertices[1].Selected = -1;
    h.refreshers->FaceScreens(0, 0, 0);
    h.refreshers->VertexScreens(0, 0, 0, 1);
    ASSERT_EQ(g().Ucoordtext->Text(), "1");
    Settle();

    Click(g().texhflipbut);

    EXPECT_EQ(Steps(), (Calls{"FaceScreens(0,0,0)", "TextureScreens(0)", "VertexScreens(0,0,0,1)", "CreateCall"}));
    EXPECT_EQ(g().Xfacetext->Text(), "1");
    EXPECT_EQ(g().Yfacetext->Text(), "1");
    EXPECT_TRUE(g().texhflipbut->isEnabled());
    EXPECT_TRUE(g().Xfacetext->isEnabled());
    EXPECT_EQ(g().Ucoordlist->List(1), "(M:1 F:1 V:2)  0");
    EXPECT_EQ(g().Ucoordtext->Text(), "0");
    EXPECT_TRUE(g().Ucoordtext->isEnabled());
}

// With the real refreshers, in texture mode: the view draws the faces with
// the bitmap just given to them.
TEST_F(TexturePanelTest, TheViewDrawsTheBitmapJustGiven) {
    h.refreshers->fill = true;
    h.state.RenderMode = "texture";
    for (ColorIndex c : {PrimarySelectTexColor, SecondarySelectTexColor}) h.state.Colors[c] = {255, 255, 255};
    h.refreshers->TextureScreens(1);
    WriteBitmap("green.bmp", kGreen);
    g().texturelist->Refresh();
    const Vector3 first{1, 1, 0}, second{4, 1, 0}, third{7, 1, 0};
    h.controller->CreateCall();
    QImage image = h.Grab();
    ASSERT_EQ(ColourText(h.PixelAt(image, first)), ColourText(kRed));

    DoubleClickRow(Row("green.bmp"));
    image = h.Grab();
    EXPECT_EQ(ColourText(h.PixelAt(image, first)), ColourText(kGreen));
    EXPECT_EQ(ColourText(h.PixelAt(image, second)), ColourText(kGreen));
    EXPECT_EQ(ColourText(h.PixelAt(image, third)), ColourText(kRed));
}

}  // namespace
}  // namespace mirvak
