// How the view fits a model: one away from the origin is seen whole after
// its import, at a size a person can work with, and stays seen as the user
// turns, zooms and edits it; one that holds the origin is fitted and drawn
// as it always was.
#include <gtest/gtest.h>
#include <QAction>

#include <algorithm>
#include <cmath>

#include "app/gui/frmmirvak.h"
#include "app/gui/post_edit.h"
#include "opt/texture_bitmap.h"
#include "util/file_io.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using FitCalls = std::vector<std::string>;

// The smallest rectangle that holds every pixel that is not the background.
QRect DrawnRect(const QImage& image) {
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// An OBJ box from lo to hi, its six sides facing outwards.
std::string ObjBox(const Vector3& lo, const Vector3& hi) {
    std::string text;
    for (int k = 0; k < 8; ++k) {
        const float x = (k & 1) ? hi.X : lo.X, y = (k & 2) ? hi.Y : lo.Y, z = (k & 4) ? hi.Z : lo.Z;
        text += "v " + FormatValue(x) + " " + FormatValue(y) + " " + FormatValue(z) + "\n";
    }
    return text + "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
}

class ViewFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        start = h.folder.path().toStdString();
        std::array<uint8_t, 1024> palette{};
        palette[4] = palette[5] = palette[6] = 200;  // colour 1 light grey
        ASSERT_EQ(WriteFileAtomically(start, "default.bmp", EncodeTextureBitmap(8, 8, palette, std::vector<uint8_t>(64, 1))),
                  "");
    }
    void TearDown() override { ViewControlProbe::SetCamera(h.View(), nullptr); }

    // File > New, then File > "import .OBJ" of a box from lo to hi.
    void ImportBoxIntoNewProject(const Vector3& lo, const Vector3& hi) {
        if (h.state.ModelChanged != kNoUnsavedChanges) h.dialogs.QueueMsgBox(ui::vbYes);  // go on unsaved
        h.dialogs.QueueInputBox("fresh" + std::to_string(++projects));
        h.window->Item("kvznewmenu")->trigger();
        ASSERT_EQ(h.state.MeshCount(), 0);
        ASSERT_EQ(WriteFileAtomically(start, "box.obj", ObjBox(lo, hi)), "");
        h.dialogs.QueueOpenFile(guitest::Choice(start + "/box.obj"));
        h.window->Item("objimportmenu")->trigger();
        ASSERT_EQ(h.state.MeshCount(), 1);
    }

    // Where a model point lands in normalised device coordinates (x and y
    // -1..1 across the view, z -1..1 between the planes).
    std::array<double, 3> DeviceAt(const Vector3& p) {
        const OrthoCamera& camera = ViewControlProbe::OwnCamera(h.View());
        const Matrix4 m =
            Multiply(camera.ProjectionMatrix(h.View().width(), h.View().height()), camera.ModelViewMatrix());
        const double at[3] = {p.X, p.Y, p.Z};
        std::array<double, 3> d{};
        for (int r = 0; r < 3; ++r) d[static_cast<size_t>(r)] = m[r] * at[0] + m[4 + r] * at[1] + m[8 + r] * at[2] + m[12 + r];
        return d;
    }

    // Every corner of the model's box lies in the view (on its edge at
    // most) and between the planes, and the picture the view draws spans at
    // least a quarter of the view's shorter side.
    void ExpectSeenWhole(const std::string& what) {
        const Vector3& lo = h.state.ModelBoundsMin;
        const Vector3& hi = h.state.ModelBoundsMax;
        for (int k = 0; k < 8; ++k) {
            const Vector3 corner{(k & 1) ? hi.X : lo.X, (k & 2) ? hi.Y : lo.Y, (k & 4) ? hi.Z : lo.Z};
            for (double d : DeviceAt(corner)) EXPECT_LE(std::abs(d), 1 + 1e-9) << what << ", corner " << k;
        }
        const QImage picture = h.Grab();
        const QRect drawn = DrawnRect(picture);
        ASSERT_FALSE(drawn.isNull()) << what << ": the view is black";
        const int shorter = std::min(picture.width(), picture.height());
        EXPECT_GE(std::max(drawn.width(), drawn.height()), shorter / 4) << what;
    }

    ViewHarness h;
    std::string start;
    int projects = 0;
};

// The imported box is seen whole at once: a cube far from the origin (whose
// view was all black), a box beside it (of which only an edge showed) and a
// grid with a corner on it (which holds the origin and keeps its fit, a
// quarter of the view with its far edges on the view's edges).
TEST_F(ViewFitTest, AnImportedModelAwayFromTheOriginIsSeenWhole) {
    struct Case {
        const char* what;
        Vector3 lo, hi;
    };
    const Case cases[] = {
        {"cube at 1000..1020", {1000, 1000, 0}, {1020, 1020, 20}},
        {"box at X 50..100", {50, -20, -20}, {100, 20, 20}},
        {"grid at 0..585", {0, 0, 0}, {585, 585, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImportBoxIntoNewProject(c.lo, c.hi);
        ExpectSeenWhole("after the import");
        const double largest = std::max({c.hi.X - c.lo.X, c.hi.Y - c.lo.Y, c.hi.Z - c.lo.Z});
        EXPECT_EQ(h.state.ViewHalfExtent, largest);
        EXPECT_EQ(h.state.NormalLength, largest / 16);
    }
}

// Fitted about its centre, the model stays whole as the user turns the view
// (every preset, and arrow keys on top of one), and a zoom by the keys keeps
// its centre in the middle of the view.
TEST_F(ViewFitTest, TurnsAndZoomsWorkAboutTheFittedModel) {
    ImportBoxIntoNewProject({1000, 1000, 0}, {1020, 1020, 20});
    h.window->renderWindow->cameraop[0]->SetValue(true);  // rotate
    for (const char* preset : {"perspective", "top", "right", "front"}) {
        h.window->renderWindow->viewbar->Press(preset);
        ExpectSeenWhole(preset);
    }
    for (int i = 0; i < 10; ++i) h.controller->KeyDown(37, 0);
    for (int i = 0; i < 7; ++i) h.controller->KeyDown(38, 0);
    ExpectSeenWhole("turned by the arrow keys");

    h.window->renderWindow->cameraop[1]->SetValue(true);  // pan
    h.controller->KeyDown(38, 1);                         // Shift+Up zooms in
    EXPECT_DOUBLE_EQ(h.state.ViewHalfExtent, 18);
    const std::array<double, 3> middle = DeviceAt(h.state.ModelCenter);
    EXPECT_NEAR(middle[0], 0, 1e-9);
    EXPECT_NEAR(middle[1], 0, 1e-9);
    ExpectSeenWhole("zoomed in");
}

// An edit that keeps the zoom keeps the view where it was: the camera turns
// about the same centre, and its planes reach the model wherever the edit
// moved it.
TEST_F(ViewFitTest, AnEditThatKeepsTheZoomKeepsTheViewCentre) {
    ImportBoxIntoNewProject({1000, 1000, 0}, {1020, 1020, 20});
    h.controller->Zoom(0.5);
    const Vector3 before = h.state.ModelCenter;
    const std::array<double, 3> centreBefore = DeviceAt(before);
    RecordingCamera camera(h.View().Camera());
    ViewControlProbe::SetCamera(h.View(), &camera);

    // The mesh moved 3000 along Z, as the mesh position box moves it.
    for (Face& face : h.state.Meshes[0].LODs[0].Faces)
        for (FaceVertex& corner : face.Vertices) corner.Position.Z += 3000;
    EndEdit(*h.window, StepsFor(EditKind::TransformBox, EditTrigger::Other, RefreshLevel::Mesh), {});

    EXPECT_DOUBLE_EQ(h.state.ViewHalfExtent, 10);
    for (const std::string& call : camera.calls) EXPECT_EQ(call.rfind("SetOrigin", 0), std::string::npos) << call;
    const std::array<double, 3> centreAfter = DeviceAt(before);
    EXPECT_NEAR(centreAfter[0], centreBefore[0], 1e-9);
    EXPECT_NEAR(centreAfter[1], centreBefore[1], 1e-9);
    const Vector3& lo = h.state.ModelBoundsMin;
    const Vector3& hi = h.state.ModelBoundsMax;
    for (int k = 0; k < 8; ++k) {
        const Vector3 corner{(k & 1) ? hi.X : lo.X, (k & 2) ? hi.Y : lo.Y, (k & 4) ? hi.Z : lo.Z};
        EXPECT_LT(std::abs(DeviceAt(corner)[2]), 1) << "corner " << k << " is cut off by a plane";
    }
}

// A model that holds the origin: the camera gets near -2 L, far 2 L and the
// window -L..L about the origin, as ever, and draws the same picture as a
// camera set so by hand; also after a model away from the origin moved the
// view's centre.
TEST_F(ViewFitTest, AModelHoldingTheOriginIsFittedAsEver) {
    for (bool afterAnOffCentreModel : {false, true}) {
        SCOPED_TRACE(afterAnOffCentreModel ? "after a model away from the origin" : "first");
        if (afterAnOffCentreModel) ImportBoxIntoNewProject({1000, 1000, 0}, {1020, 1020, 20});
        RecordingCamera camera(h.View().Camera());
        ViewControlProbe::SetCamera(h.View(), &camera);
        h.Load(Ship());
        ViewControlProbe::SetCamera(h.View(), nullptr);
        ASSERT_EQ(h.state.ModelSize.X, 32);  // the largest: 30 long, 11.5 high
        FitCalls expected{"SetNear(-64)", "SetFar(64)", "SetOrtho(-32,32,-32,32)"};
        if (afterAnOffCentreModel) expected.insert(expected.begin(), "SetOrigin(0,0,0)");
        EXPECT_EQ(camera.calls, expected);
        EXPECT_EQ(h.state.ViewHalfExtent, 32);
        EXPECT_EQ(h.state.NormalLength, 2);

        const QImage fitted = h.Grab();
        OrthoCamera& own = ViewControlProbe::OwnCamera(h.View());
        own.SetOrigin(0, 0, 0);
        own.SetNear(-64);
        own.SetFar(64);
        own.SetOrtho(-32, 32, -32, 32);
        EXPECT_TRUE(fitted == h.Grab());
        EXPECT_GT(DrawnRect(fitted).width(), 0);
    }
}

}  // namespace
}  // namespace mirvak
