// The Calculate, Fix and Info menus in the running editor: what each item
// does to the whole model, which refreshers (for which current rows) and
// scene rebuilds follow, the view fitted or not, the rounding pass or not,
// the unsaved-changes mark (kept by an empty model), the "Processing"
// window of the vertex normals, the error report in the "Errors" window and
// the face count's message.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QMenu>

#include <filesystem>
#include <stdexcept>
#include <type_traits>

#include "app/gui/current_items.h"
#include "app/gui/frmerrorlist.h"
#include "app/gui/frmstatusbar.h"
#include "core/all_or_nothing.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/mesh_moves.h"
#include "geometry/transform.h"
#include "gui_test_util.h"
#include "model/list_rows.h"
#include "model/pick_counters.h"
#include "opt/texture_bitmap.h"
#include "post_edit_faults.h"
#include "recipe_rows.h"
#include "tools/calculators.h"
#include "tools/gui/model_tools.h"
#include "util/file_io.h"
#include "util/memory_room.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using Calls = std::vector<std::string>;

// Records the "Processing" window's showing and hiding into the same list
// as the refreshers, with what a probe says about the model at that moment.
class ShowHideRecorder : public QObject {
public:
    ShowHideRecorder(QWidget* window, Calls& calls, std::function<std::string()> probe)
        : window_(window), calls_(calls), probe_(std::move(probe)) {
        window_->installEventFilter(this);
    }
    ~ShowHideRecorder() override { window_->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) calls_.push_back("Show Processing " + probe_());
        if (watched == window_ && event->type() == QEvent::Hide) calls_.push_back("Hide Processing " + probe_());
        return false;
    }

private:
    QWidget* window_;
    Calls& calls_;
    std::function<std::string()> probe_;
};

class ModelToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.RecordScenesAndDraws();
    }

    frmmirvak& W() { return *h.window; }
    QAction* Item(const std::string& name) { return guitest::MenuItem(W(), name); }
    State& S() { return h.state; }
    frmgeometry& G() { return h.Geometry(); }
    Mesh& M(int m) { return S().Meshes[static_cast<size_t>(m)]; }
    Face& F(int m, int l, int f) { return M(m).LODs[static_cast<size_t>(l)].Faces[static_cast<size_t>(f)]; }

    // The refreshers and scene rebuilds asked for, without the view's paints
    // (the Processing window lets them run).
    Calls Steps() { return h.refreshers->CallsWithoutDraws(); }

    // Mesh 0: at the high LOD the quad (0,0,0)-(2,2,0) storing the wrong
    // normal (0,0,1); at the low LOD the two triangles of that square, a pair
    // Tri2Quad joins. Mesh 1: at the high LOD a quad whose corners 0 and 1
    // coincide; at the low LOD a triangle with a coordinate of five
    // decimals. Every face has U and V 0.5 and software vectors (1,2,3).
    // The current LOD is "low"; the current rows name mesh 2, face 1 of
    // mesh 1 and corner 3 of face 1 of mesh 2; the face row is selected.
    void LoadModel() {
        Mesh first = MeshOf({Square(0, 0, 0, 2, 2001)}, 1001);
        MeshLOD low = first.LODs[0];
        low.PickName = 1002;
        low.Faces = {MakeFace({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 2002),
                     MakeFace({{0, 0, 0}, {2, 2, 0}, {0, 2, 0}}, 2003)};
        first.LODs.push_back(low);
        Mesh second = MeshOf({MakeFace({{5, 0, 0}, {5, 0, 0}, {6, 1, 0}, {5, 1, 0}}, 2004)}, 1003);
        low = second.LODs[0];
        low.PickName = 1004;
        low.Faces = {MakeFace({{5, 0, 0}, {7.00001f, 0, 0}, {5, 1, 0}}, 2005)};
        second.LODs.push_back(low);
        std::vector<Mesh> meshes{first, second};
        for (Mesh& mesh : meshes) {
            mesh.LODs[0].Selected = mesh.LODs[1].Selected = -1;
            for (MeshLOD& lod : mesh.LODs)
                for (Face& face : lod.Faces) {
                    face.SoftwareVector1 = face.SoftwareVector2 = {1, 2, 3};
                    for (FaceVertex& corner : face.Vertices) corner.U = corner.V = 0.5f;
                }
        }
        h.Load(meshes);
        S().CurrentLOD = "low";
        G().meshlist->SetListIndex(1);
        G().facelist->SetRows({MakeListRow(RowKind::FaceRow, 0, 0), MakeListRow(RowKind::FaceRow, 0, 1),
                               MakeListRow(RowKind::FaceRow, 1, 0)});
        G().facelist->SetListIndex(0);
        G().facelist->SetSelected(0, true);
        G().Xvertexlist->SetRows(
            {MakeListRow(RowKind::VertexRow, 1, 0, 1, 7), MakeListRow(RowKind::VertexRow, 1, 0, 2, 5)});
        G().Xvertexlist->SetListIndex(1);
        S().ViewHalfExtent = 99;
        S().ModelChanged = kNoUnsavedChanges;
        h.refreshers->calls.clear();
    }

    void Trigger(QAction* item) {
        // The two items that stay disabled are triggered as if enabled.
        const bool enabled = item->isEnabled();
        item->setEnabled(true);
        item->trigger();
        item->setEnabled(enabled);
    }

    ViewHarness h;
};

TEST_F(ModelToolsTest, OnlyTheTwoItemsLeftOutAreDisabled) {
    frmmirvak& w = W();
    for (QAction* item :
         {Item("facenormalmenu"), Item("vertexnormalmenu"), Item("hitzonemenu"), Item("rotationmenu"),
          Item("texturecoordinatemenu"), Item("softwarevectorresmenu"), Item("vertexordermenu"), Item("quad2trimenu"),
          Item("tri2quadmenu"), Item("facecountmenu"), Item("errorcheckmenu"), w.Item("modeldimmenu")})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    LoadModel();
    for (QAction* item : {Item("softwarevectorcompmenu"), Item("coincidentvertexmenu")}) {
        EXPECT_FALSE(item->isEnabled());
        item->trigger();  // a disabled item runs nothing
    }
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

// The Fix a newcomer wrote from the recipe: every mesh moved so that its
// high LOD's centre is at the origin.
ToolResult CentreMeshesForRecipeTest(State& state) {
    if (state.Meshes.empty()) return {};
    const EditResult moved = CheckedEdit([&](CheckedPass& pass) {
        for (Mesh& mesh : state.Meshes) {
            if (mesh.LODs.empty()) continue;
            Vector3 centre = mesh.LODs[0].Center;
            for (const Axis axis : {Axis::X, Axis::Y, Axis::Z})
                for (int32_t lod = 0; lod < mesh.LODCount(); ++lod)
                    MoveMesh(pass, mesh, lod, axis, -static_cast<double>(ComponentOf(centre, axis)));
        }
    });
    if (moved != EditResult::Applied) return ToolResult::Refused(EditRefusalText(moved, EditLevel::Mesh));
    return {.Changed = true, .Refusal = {}};
}

const ModelChange kShiftCornersRow{Menu::Fix, "Shift Corners",    "shiftcornersmenu", kEnabled,
                                   EditKind::GeometryIfChanged, RefreshLevel::Mesh, kDefault,
                                   Changes<reciperows::ShiftEveryCorner>};

// What a tool changes in the model, and so which of the steps after it it
// needs: corners moved need the faces' and LODs' boxes and centres computed
// anew (the user's zoom kept) and the rounding pass; values computed from
// the corners the rounding pass alone; corners reordered in place neither;
// face lists rebuilt the boxes and centres with the view fitted to them, and
// no rounding (their corners are those they had).
enum class ToolChanges { Values, CornerOrder, Corners, FaceLists };

// Each tool covers every mesh and both LODs whatever the current LOD, and
// ends with the steps of what it changes, for the current rows at the low
// LOD. The model comes with stale centres and an unrounded LOD distance
// that no tool touches: the bounds pass and the rounding pass show in them.
TEST_F(ModelToolsTest, EachToolChangesTheWholeModelAndEndsWithItsSteps) {
    W().AddCommand(ModelChangeCommand(kShiftCornersRow));
    struct Case {
        QAction* item;
        ToolChanges changes;
        Calls steps;
        std::function<void()> expectChange;
    };
    using enum ToolChanges;
    // The tools that change corners show them through the face panel's
    // refresher, which writes the vertex lists.
    const Calls face = {"FaceScreens(0,1,0)", "CreateCall"};
    const Calls mesh = {"MeshScreens(1,1)", "CreateCall"};
    const Calls meshLevel = {"MeshScreens(1,1)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall"};
    const Calls meshAndFace = {"MeshScreens(1,1)", "FaceScreens(0,1,0)", "CreateCall"};
    const std::vector<Case> cases = {
        {Item("facenormalmenu"), Values, face,
         [&] {
             EXPECT_EQ(F(0, 0, 0).Normal, (Vector3{0, 0, -1}));
             EXPECT_EQ(F(1, 1, 0).Normal, (Vector3{0, 0, -1}));
         }},
        {Item("vertexnormalmenu"), Values, face,
         [&] {
             // The stored face normals, as they are: nothing recomputed.
             for (int c = 0; c < 4; ++c) EXPECT_EQ(F(0, 0, 0).Vertices[c].Normal, (Vector3{0, 0, 1}));
             EXPECT_EQ(F(1, 1, 0).Vertices[1].Normal, (Vector3{0, 0, 1}));
         }},
        {Item("hitzonemenu"), Values, mesh,
         [&] {
             EXPECT_EQ(M(0).HitzoneSpan, (Vector3{2, 2, 0}));
             EXPECT_EQ(M(1).MeshType, 1);
             EXPECT_EQ(M(0).Pivot, (Vector3{}));
         }},
        {Item("rotationmenu"), Values, mesh,
         [&] {
             EXPECT_EQ(M(0).Pivot, (Vector3{1, 1, 0}));
             EXPECT_EQ(M(1).RotationAxis, (Vector3{0, 0, 32767}));
             EXPECT_EQ(M(0).HitzoneSpan, (Vector3{}));
         }},
        {Item("texturecoordinatemenu"), Values, face,
         [&] {
             EXPECT_EQ(F(0, 0, 0).Vertices[3].U, 0.0f);
             EXPECT_EQ(F(0, 0, 0).Vertices[3].V, 1.0f);
             EXPECT_EQ(F(1, 1, 0).Vertices[2].U, 1.0f);
             EXPECT_EQ(F(1, 1, 0).Vertices[3].U, 0.5f);  // a triangle's corner 3 keeps its own
         }},
        {Item("softwarevectorresmenu"), Values, face,
         [&] {
             EXPECT_EQ(F(0, 1, 1).SoftwareVector1, (Vector3{}));
             EXPECT_EQ(F(1, 0, 0).SoftwareVector2, (Vector3{}));
         }},
        {Item("softwarevectorcompmenu"), Values, face,
         [&] {
             // U and V are 0.5 on every corner: no line can be drawn, the
             // vectors stay.
             EXPECT_EQ(F(0, 0, 0).SoftwareVector1, (Vector3{1, 2, 3}));
             EXPECT_EQ(F(0, 0, 0).SoftwareVector2, (Vector3{1, 2, 3}));
         }},
        {Item("vertexordermenu"), CornerOrder, face,
         [&] {
             EXPECT_EQ(F(0, 0, 0).Vertices[0].Position, (Vector3{0, 2, 0}));
             EXPECT_EQ(F(1, 1, 0).Vertices[0].Position, (Vector3{5, 1, 0}));
         }},
        {Item("quad2trimenu"), FaceLists, meshAndFace,
         [&] {
             EXPECT_EQ(M(0).LODs[0].FaceCount(), 2);
             EXPECT_EQ(M(1).LODs[0].FaceCount(), 2);
             EXPECT_EQ(M(0).LODs[1].FaceCount(), 2);
         }},
        {Item("tri2quadmenu"), FaceLists, meshAndFace,
         [&] {
             EXPECT_EQ(M(0).LODs[1].FaceCount(), 1);
             EXPECT_EQ(M(0).LODs[0].FaceCount(), 1);
         }},
        {Item("coincidentvertexmenu"), FaceLists, mesh,
         [&] {
             EXPECT_EQ(F(1, 0, 0).Vertices[1].Position, (Vector3{6, 1, 0}));
             EXPECT_EQ(F(1, 0, 0).Vertices[3].Position, F(1, 0, 0).Vertices[0].Position);
         }},
        // The recipe's row for a Fix that moves corners.
        {Item("shiftcornersmenu"), Corners, meshLevel,
         [&] {
             EXPECT_EQ(F(1, 1, 0).Vertices[1].Position, (Vector3{8, 0, 0}));  // moved, then rounded
             EXPECT_EQ(F(0, 0, 0).Center, (Vector3{2, 1, 0}));
             EXPECT_EQ(M(0).LODs[1].Center, (Vector3{2, 1, 0}));
             EXPECT_EQ(M(1).Pivot.X, 1.0f);  // what moves with the mesh went with it
         }},
    };
    const Vector3 staleCentre{-50, -50, -50};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString());
        LoadModel();
        S().ModelCenter = staleCentre;
        M(1).LODs[1].Center = staleCentre;
        M(1).LODs[1].LODDistance = 250.00001f;
        guitest::PostEditFaultLog faults;
        Trigger(c.item);
        EXPECT_TRUE(faults.Take().empty());
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
        const bool boxesAnew = c.changes == Corners || c.changes == FaceLists;
        const bool rounds = c.changes == Values || c.changes == Corners;
        EXPECT_EQ(S().ModelCenter == staleCentre, !boxesAnew);
        EXPECT_EQ(M(1).LODs[1].Center == staleCentre, !boxesAnew);
        EXPECT_EQ(M(1).LODs[1].LODDistance, rounds ? 250.0f : 250.00001f);
        EXPECT_EQ(S().ViewHalfExtent, c.changes == FaceLists ? static_cast<double>(7.00001f) : 99.0);
        // A tool that moves no corner leaves them where they were.
        if (c.changes != Corners) {
            EXPECT_EQ(F(1, 1, 0).Vertices[1].Position.X, rounds ? 7.0f : 7.00001f);
        }
        c.expectChange();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(h.dialogs.History().empty());
    }
}

// The recipe's row for a Fix that moves corners gives a command whose faces'
// and LODs' centres are computed anew, the zoom kept and the corners
// rounded, and whose mesh panel, face panel and vertex lists show them (the
// next position edit offsets from those centres, the next scale turns
// around them).
TEST_F(ModelToolsTest, ACornerMovingFixFromTheRecipesRowShowsTheNewCentres) {
    W().AddCommand(ModelChangeCommand(kShiftCornersRow));
    h.refreshers->fill = true;
    Mesh mesh = MeshOf({Square(0, 0, 0, 2, 2001), Square(4, 0, 0, 2, 2002)}, 1001);
    mesh.LODs[0].Selected = -1;
    mesh.LODs[0].Faces[1].Selected = -1;
    h.Load({mesh});
    G().meshlist->SetListIndex(0);
    ShowCurrentItem(W(), ItemList::Mesh);  // facelist written, its selected face current and shown
    ASSERT_EQ(G().Xfacetext->Text(), "5");
    ASSERT_EQ(G().Xmeshtext->Text(), "3");
    S().ViewHalfExtent = 99;  // the user's zoom
    S().ModelChanged = kNoUnsavedChanges;
    h.refreshers->calls.clear();

    Item("shiftcornersmenu")->trigger();

    const MeshLOD& lod = M(0).LODs[0];
    EXPECT_EQ(lod.Faces[1].Center, (Vector3{6, 1, 0}));
    EXPECT_EQ(lod.Faces[0].BoundsMax, (Vector3{3, 2, 0}));
    EXPECT_EQ(lod.Center, (Vector3{4, 1, 0}));
    EXPECT_EQ(S().ModelBoundsMax.X, 7.0f);
    EXPECT_EQ(lod.Faces[1].Vertices[2].Position, (Vector3{7, 2, 0}));  // rounded
    EXPECT_EQ(S().ViewHalfExtent, 99.0);
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    // The panels show the new centres and corners.
    EXPECT_EQ(G().Xmeshtext->Text(), "4");
    EXPECT_EQ(G().Xfacetext->Text(), "6");
    EXPECT_EQ(G().Zfacetext->Text(), "0");
    EXPECT_EQ(G().facelist->ListIndex(), 1);
    EXPECT_EQ(G().Xvertexlist->List(0), MakeListRow(RowKind::VertexRow, 0, 1, 0, 5));
    EXPECT_EQ(Steps(),
              (Calls{"MeshScreens(0,0)", "HardpointScreens(-1,-1)", "EngineGlowScreens(-1,-1)", "CreateCall"}));

    // An empty model keeps its flag.
    S().Meshes.clear();
    S().MeshNames.clear();
    G().meshlist->Clear();
    S().ModelChanged = kNoUnsavedChanges;
    Item("shiftcornersmenu")->trigger();
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
}

// A Fix whose move would take a value beyond a Single refuses as the value
// boxes do: its reason in a warning box titled with its caption, and
// nothing else: the model, the mark, the panels and the scene as they were.
TEST_F(ModelToolsTest, ACornerMovingFixThatWouldLeaveASingleIsRefusedAndChangesNothing) {
    W().AddCommand(
        ModelChangeCommand({Menu::Fix, "Centre Meshes", "centremeshesmenu", kEnabled, EditKind::GeometryIfChanged,
                            RefreshLevel::Mesh, kDefault, Changes<CentreMeshesForRecipeTest>}));
    for (const int16_t flag : {kNoUnsavedChanges, kUnsavedChanges}) {
        SCOPED_TRACE(flag);
        LoadModel();
        // Mesh 0 would move first; mesh 1's pivot would go beyond a Single.
        M(1).LODs[0].Center.X = 3e38f;
        M(1).Pivot.X = -3e38f;
        S().ModelChanged = flag;
        const std::vector<Mesh> before = S().Meshes;
        h.dialogs.ClearHistory();
        Item("centremeshesmenu")->trigger();
        EXPECT_TRUE(S().Meshes == before);
        EXPECT_EQ(S().ModelChanged, flag);
        EXPECT_TRUE(Steps().empty());
        ASSERT_EQ(h.dialogs.History().size(), 1u);
        const ui::ScriptedDialogs::Shown& shown = h.dialogs.History()[0];
        EXPECT_EQ(shown.Title, "Centre Meshes");
        EXPECT_EQ(shown.Buttons, ui::vbOKOnly + ui::vbExclamation);
        EXPECT_EQ(shown.Prompt, "A new value would lie beyond the range of a Single. Nothing was changed.");
    }
}

// A row whose kind fixes another refresh level than the row's, or refreshes
// nothing where the row hands over its own, does not compile (the compiler
// names the row); the rows of kinds that take the level do.
template <Menu menu, EditKind kind, RefreshLevel level>
concept ModelChangeCompiles = requires {
    typename std::integral_constant<bool, (ModelChange{menu, "Shift Corners", "shiftcornersmenu", kEnabled, kind, level,
                                                       kDefault, Changes<reciperows::ShiftEveryCorner>},
                                           true)>;
};
static_assert(ModelChangeCompiles<Menu::Fix, EditKind::GeometryIfChanged, RefreshLevel::Mesh>);
static_assert(ModelChangeCompiles<Menu::Fix, EditKind::FaceListFix, kOwn>);
static_assert(ModelChangeCompiles<Menu::Calculate, EditKind::Calculator, RefreshLevel::Face>);
static_assert(!ModelChangeCompiles<Menu::Fix, EditKind::GeometryIfChanged, RefreshLevel::Face>);
static_assert(!ModelChangeCompiles<Menu::Fix, EditKind::FaceListFix, RefreshLevel::Mesh>);
static_assert(!ModelChangeCompiles<Menu::Calculate, EditKind::Mode, kOwn>);

// Quad2Tri and Tri2Quad show the current face only when facelist has a
// selected row after the mesh panel's refresh; the face row may name a face
// that is gone.
TEST_F(ModelToolsTest, TheFixesShowTheFaceOnlyWithASelectedFaceRow) {
    struct Case {
        QAction* item;
        int currentFaceRow;
        bool selected;
        Calls steps;
    };
    const std::vector<Case> cases = {
        {Item("quad2trimenu"), 0, false, {"MeshScreens(1,1)", "CreateCall"}},
        {Item("tri2quadmenu"), 0, false, {"MeshScreens(1,1)", "CreateCall"}},
        // After the merge face 2 of mesh 1 is gone at the low LOD.
        {Item("tri2quadmenu"), 1, true, {"MeshScreens(1,1)", "FaceScreens(-1,1,-1)", "CreateCall"}},
        {Item("quad2trimenu"), 1, true, {"MeshScreens(1,1)", "FaceScreens(0,1,1)", "CreateCall"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item->text().toStdString() + " row " + std::to_string(c.currentFaceRow));
        LoadModel();
        G().facelist->SetAllSelected(false);
        G().facelist->SetListIndex(c.currentFaceRow);
        G().facelist->SetSelected(c.currentFaceRow, c.selected);
        Trigger(c.item);
        EXPECT_EQ(Steps(), c.steps);
    }
}

// A tool whose work would need more memory than the process can get is
// refused before it changes anything: its reason in a warning box titled
// with its caption, the model and the unsaved-changes mark as they were, no
// refresher, no scene rebuild, no Processing window, the pointer back.
TEST_F(ModelToolsTest, AToolShortOfMemoryIsRefusedWithItsReasonAndChangesNothing) {
    struct Case {
        QAction* item;
        const char* caption;
    };
    const Case cases[] = {{Item("quad2trimenu"), "Quad2Tri"}, {Item("tri2quadmenu"), "Tri2Quad"}};
    for (const Case& c : cases)
        for (const int16_t flag : {kNoUnsavedChanges, kUnsavedChanges}) {
            SCOPED_TRACE(std::string(c.caption) + " flag " + std::to_string(flag));
            LoadModel();
            S().ModelChanged = flag;
            const std::vector<Mesh> before = S().Meshes;
            const int32_t faceCounter = S().FacePickCounter;
            h.dialogs.ClearHistory();
            {
                const ScopedAvailableMemory room(uint64_t{0});
                Trigger(c.item);
            }
            EXPECT_TRUE(S().Meshes == before);
            EXPECT_EQ(S().FacePickCounter, faceCounter);
            EXPECT_EQ(S().ModelChanged, flag);
            EXPECT_TRUE(Steps().empty());
            EXPECT_FALSE(W().statusbarWindow->Shown());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            ASSERT_EQ(h.dialogs.History().size(), 1u);
            const ui::ScriptedDialogs::Shown& shown = h.dialogs.History()[0];
            EXPECT_EQ(shown.Kind, "MsgBox");
            EXPECT_EQ(shown.Title, c.caption);
            EXPECT_EQ(shown.Buttons, ui::vbOKOnly + ui::vbExclamation);
            EXPECT_EQ(shown.Prompt, "Nothing was changed. It needs about 1 MB of memory, and 0 MB are available.");
        }
}

// The vertex normals hold their scratch only while they work: it goes
// before the windows show their result, and the view draws no frame while
// it is held. So it may use the share of the reserve that the windows take
// after a command: in a room of their work less that share, Vertex Normals
// still run whole (they were refused as though the scratch were kept
// beside the whole reserve), and no frame of the view is drawn while their
// corners are written.
TEST_F(ModelToolsTest, VertexNormalsMayUseTheWindowsShareOfTheReserveWhileTheyWork) {
    LoadModel();
    S().ModelChanged = kNoUnsavedChanges;
    for (Mesh& mesh : S().Meshes)
        for (MeshLOD& lod : mesh.LODs)
            for (Face& face : lod.Faces)
                for (FaceVertex& corner : face.Vertices) corner.Normal = {0, 0, 0};
    const std::vector<Mesh> before = S().Meshes;
    ASSERT_GT(VertexNormalsBytes(S(), 0), 0u);
    const uint64_t work = VertexNormalsNeed(S()).Work;
    ASSERT_GT(work, kMemoryReserve - kWorkReserve);
    // Frames drawn while the Processing window shows a corner being written.
    int framesWhileWriting = 0;
    ViewControl& view = *W().renderWindow->renderscreen;
    const std::function<void()> draw = view.Draw;
    view.Draw = [&] {
        const ui::ProgressBar& bar = *W().statusbarWindow->progressbar;
        if (W().statusbarWindow->Shown() && bar.Value() > 0 && bar.Value() < bar.Max()) ++framesWhileWriting;
        draw();
    };
    view.update();  // a frame asked for before the command
    h.dialogs.ClearHistory();
    {
        const ScopedAvailableMemory room(work - (kMemoryReserve - kWorkReserve));
        Trigger(Item("vertexnormalmenu"));
    }
    view.Draw = draw;
    EXPECT_TRUE(h.dialogs.History().empty());
    EXPECT_FALSE(S().Meshes == before);
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
    EXPECT_EQ(framesWhileWriting, 0);
}

// The runner of Quad2Tri and Tri2Quad with each allocation of the command
// failing in turn, its post-edit steps' too (the runner called as the item's
// signal calls it; a want of memory that leaves it goes to the application's
// last guard): the model as it was and unmarked, or wholly changed and
// marked, never half split and never changed without the mark.
TEST_F(ModelToolsTest, AToolThatRunsOutOfMemoryLeavesTheModelWholeAndMarkedAsItIs) {
    const ScopedAvailableMemory plenty(uint64_t{1} << 40);
    for (const char* name : {"quad2trimenu", "tri2quadmenu"}) {
        SCOPED_TRACE(name);
        const size_t failed = test::ExpectAllOrNothing<model_snapshot::ModelSnapshot>(
            [&] {
                LoadModel();
                for (Mesh& mesh : S().Meshes)
                    for (MeshLOD& lod : mesh.LODs)
                        for (Face& face : lod.Faces) face.TextureNames[0] = "MYSHIP_TEX00001.BMP";
                S().MeshNames = {"HULL OF THE LONG SHIP", "WING OF THE LONG SHIP"};
                PickCounters{}.SetIn(S());  // as before every run
            },
            [&] { W().RunCommand(name); }, [&] { return model_snapshot::SnapshotOf(S()); });
        EXPECT_GT(failed, 0u);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// With no mesh nothing is processed and the flag keeps its value, whatever
// it is; every tool still runs its steps, with -1 for the empty lists.
TEST_F(ModelToolsTest, AnEmptyModelKeepsTheFlagAndStillRuns) {
    const Calls face = {"FaceScreens(-1,0,-1)", "CreateCall"};
    const Calls mesh = {"MeshScreens(-1,0)", "CreateCall"};
    const std::vector<std::pair<QAction*, Calls>> cases = {
        {Item("facenormalmenu"), face},
        {Item("vertexnormalmenu"), face},
        {Item("hitzonemenu"), mesh},
        {Item("rotationmenu"), mesh},
        {Item("texturecoordinatemenu"), face},
        {Item("softwarevectorresmenu"), face},
        {Item("softwarevectorcompmenu"), face},
        {Item("vertexordermenu"), face},
        {Item("quad2trimenu"), mesh},
        {Item("tri2quadmenu"), mesh},
        {Item("coincidentvertexmenu"), mesh},
    };
    for (const int16_t flag : {kNoUnsavedChanges, kUnsavedChanges}) {
        for (const auto& [item, steps] : cases) {
            SCOPED_TRACE(item->text().toStdString() + " flag " + std::to_string(flag));
            S().ModelChanged = flag;
            h.refreshers->calls.clear();
            Trigger(item);
            EXPECT_EQ(Steps(), steps);
            EXPECT_EQ(S().ModelChanged, flag);
            EXPECT_TRUE(S().Meshes.empty());
        }
    }
    // The Processing window showed and hid with nothing counted.
    EXPECT_EQ(W().statusbarWindow->progressbar->Max(), 1);
    EXPECT_EQ(W().statusbarWindow->progressbar->Value(), 0);
    EXPECT_FALSE(W().statusbarWindow->Shown());
}

// The vertex normals show the Processing window from the counting to the
// rounding pass; it ends with Max = 1 + corners, Value = Max - 1 and the
// last corner's caption, hidden before the corners' refresher (the face
// panel's).
TEST_F(ModelToolsTest, VertexNormalsShowTheProcessingWindowUntilTheRoundingPass) {
    // A cube corner: the +X, +Y and +Z faces meet at (1,1,1) and give it
    // the mean of their normals, 1/3 each (0.3333 once rounded).
    Face x = MakeFace({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, 2001);
    Face y = MakeFace({{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}}, 2002);
    Face z = MakeFace({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, 2003);
    x.Normal = {1, 0, 0};
    y.Normal = {0, 1, 0};
    z.Normal = {0, 0, 1};
    h.Load({MeshOf({x, y}, 1001), MeshOf({z, MakeFace({{4, 4, 4}, {5, 4, 4}, {5, 5, 4}}, 2004)}, 1002)});
    S().MeshNames = {"Hull", "Wing"};
    G().meshlist->SetRows(S().MeshNames);
    h.refreshers->calls.clear();
    const ShowHideRecorder recorder(W().statusbarWindow, h.refreshers->calls,
                                    [&] { return FormatValue(F(0, 0, 0).Vertices[2].Normal.X); });
    Item("vertexnormalmenu")->trigger();

    EXPECT_EQ(Steps(), (Calls{"Show Processing 0", "Hide Processing 0.3333", "FaceScreens(-1,0,-1)", "CreateCall"}));
    frmstatusbar& window = *W().statusbarWindow;
    EXPECT_EQ(window.progressbar->Max(), 1 + 4 + 4 + 4 + 3);
    EXPECT_EQ(window.progressbar->Value(), 15);
    EXPECT_EQ(window.progresstext->Caption(), "Wing LOD 1 Face 2 Vertex 3");
    EXPECT_FALSE(window.Shown());
    EXPECT_EQ(F(1, 0, 0).Vertices[2].Normal, (Vector3{0.3333f, 0.3333f, 0.3333f}));
    EXPECT_EQ(F(1, 0, 1).Vertices[0].Normal, (Vector3{0, 0, 1}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(S().ModelChanged, kUnsavedChanges);
}

// Many corners: the window is updated far less often than once per corner,
// and still ends on the last one.
TEST_F(ModelToolsTest, TheProcessingWindowEndsOnTheLastCornerOfALargeModel) {
    std::vector<Face> faces;
    for (int f = 0; f < 20000; ++f)
        faces.push_back(Square(static_cast<float>(f % 100), static_cast<float>(f / 100), 0, 1, 0));
    h.Load({MeshOf(faces, 1001)});
    int captions = 0;
    QObject::connect(W().statusbarWindow->progressbar, &QProgressBar::valueChanged, [&] { ++captions; });
    Item("vertexnormalmenu")->trigger();
    EXPECT_EQ(W().statusbarWindow->progressbar->Max(), 80001);
    EXPECT_EQ(W().statusbarWindow->progressbar->Value(), 80000);
    EXPECT_EQ(W().statusbarWindow->progresstext->Caption(), "MESH 1 LOD 1 Face 20000 Vertex 4");
    EXPECT_LT(captions, 1000);
}

// The report fills errorlist once, whole, in the Errors window in front,
// with the focus; the beep only when nothing was found. Texture sizes come
// from the bitmaps: one that cannot be read counts as 0 x 0, not as the
// 64 x 64 placeholder the view shows for it.
TEST_F(ModelToolsTest, ErrorCheckShowsTheReportWithTheBitmapSizes) {
    const std::string project = h.folder.path().toStdString() + "/proj";
    std::filesystem::create_directory(project);
    S().ProjectFolder = project;
    std::array<uint8_t, 1024> palette{};
    ASSERT_EQ(WriteFileAtomically(project, "small.bmp", EncodeTextureBitmap(4, 64, palette, std::vector<uint8_t>(256))),
              "");
    ASSERT_EQ(
        WriteFileAtomically(project, "good.bmp", EncodeTextureBitmap(64, 64, palette, std::vector<uint8_t>(4096))), "");
    ASSERT_EQ(WriteFileAtomically(project, "bad.bmp", std::string("not a bitmap")), "");
    frmerrorlist& errors = *W().errorlistWindow;
    const std::string noErrors = "* No errors found :-)";

    struct Case {
        std::vector<std::string> textures;
        bool model;
        std::string report;
        int beeps;
    };
    const std::string start = "* MESH 1, LOD 1, Face 1 normal does not correspond to orientation of face.\r\n";
    const std::vector<Case> cases = {
        {{}, false, "* No model is loaded.", 0},
        {{"small.bmp", "missing.bmp"}, false, "* No model is loaded.", 0},
        {{"good.bmp"}, true, noErrors, 1},
        {{"good.bmp", "small.bmp", "bad.bmp", "missing.bmp"},
         true,
         "* TEX00001 contains dimension(s) that is less than 8 pixels in size.\r\n"
         "* TEX00002 contains dimension(s) that is less than 8 pixels in size.\r\n"
         "* TEX00003 contains dimension(s) that is less than 8 pixels in size.\r\n",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        S().Meshes.clear();
        S().MeshNames.clear();
        S().Textures.clear();
        for (const std::string& name : c.textures) {
            Texture texture;
            texture.FileName = name;
            S().Textures.push_back(texture);
        }
        if (c.model) {
            // A quad with its computed normal and its hitzone as its box.
            Face quad = Square(0, 0, 0, 1, 2001);
            quad.Normal = {0, 0, -1};
            quad.SoftwareVector1 = {1, 0, 0};
            h.Load({MeshOf({quad}, 1001)});
            M(0).HitzoneSpan = {1, 1, 0};
        }
        // The view has shown every texture: the unreadable ones as the
        // placeholder.
        h.refreshers->Refreshers::TextureScreens(0);
        errors.errorlist->SetText("left from before");
        W().activateWindow();
        h.dialogs.ClearHistory();
        h.refreshers->calls.clear();
        const auto before = S().Meshes;
        S().ModelChanged = kNoUnsavedChanges;

        Item("errorcheckmenu")->trigger();
        EXPECT_EQ(errors.errorlist->Text(), c.report);
        EXPECT_EQ(h.dialogs.BeepCount(), c.beeps);
        EXPECT_TRUE(errors.Shown());
        EXPECT_TRUE(guitest::WaitFor([&] { return errors.errorlist->hasFocus(); }));
        EXPECT_TRUE(Steps().empty());
        EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
        EXPECT_TRUE(S().Meshes == before);
    }
}

// A report longer than errorlist can hold is cut at a line end, says how
// many findings it leaves out, and keeps its closing lines; the box shows it
// all.
TEST_F(ModelToolsTest, ALongReportKeepsItsClosingLinesInTheBox) {
    std::vector<Face> faces;
    for (int f = 0; f < 2000; ++f) {
        Face face = Square(0, 0, 0, 1, 2001 + f);  // stored normal (0,0,1): wrong
        face.TextureNames[0] = "default.bmp";
        faces.push_back(face);
    }
    h.Load({MeshOf(faces, 1001)});
    Item("errorcheckmenu")->trigger();
    const std::string text = W().errorlistWindow->errorlist->Text();
    EXPECT_LE(text.size(), 65535u);
    EXPECT_TRUE(text.starts_with("* MESH 1 has wrong hitzone dimensions.\r\n")) << text.substr(0, 100);
    const std::string closing = " more findings are not shown.\r\n* This model will not work in software mode.\r\n";
    ASSERT_TRUE(text.ends_with(closing)) << text.substr(text.size() - 200);
    // 4001 findings before the closing lines: the hitzone line, then a
    // normal line and a default.bmp line per face.
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    const size_t shown = lines - 2;
    const size_t more = text.rfind("\r\n* ", text.size() - closing.size()) + 4;
    EXPECT_EQ(text.substr(more, text.size() - closing.size() - more), std::to_string(4001 - shown));
}

TEST_F(ModelToolsTest, FaceCountShowsTrianglesQuadsAndTotal) {
    LoadModel();
    const auto before = S().Meshes;
    Item("facecountmenu")->trigger();
    ASSERT_EQ(h.dialogs.History().size(), 1u);
    const auto& shown = h.dialogs.History()[0];
    EXPECT_EQ(shown.Kind, "MsgBox");
    EXPECT_EQ(shown.Prompt, "Tris: 3\nQuads: 2\nTotal: 5");
    EXPECT_EQ(shown.Title, "Face Count");
    EXPECT_EQ(shown.Buttons, ui::vbOKOnly);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(S().ModelChanged, kNoUnsavedChanges);
    EXPECT_TRUE(S().Meshes == before);
}

}  // namespace
}  // namespace mirvak
