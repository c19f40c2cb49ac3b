// What the view does for a software driver alone: the paint waits for the
// driver each time it has sorted a batch of what it draws, and the text
// cursors are lit instead of blinking. Both follow what the view's context reports of its renderer:
// the tests' own (Mesa's llvmpipe under Xvfb) is software; a hardware
// driver is had by having the context report one
// (ViewControlProbe::ReportRenderer). The pictures are the same either way.
#include <gtest/gtest.h>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QSet>

#include <optional>
#include <string>

#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/view_lists.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// Counts the paints of the widget it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* watched) : watched_(watched) { watched_->installEventFilter(this); }
    ~PaintCounter() override { watched_->removeEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == watched_ && event->type() == QEvent::Paint) ++paints;
        return false;
    }

private:
    QWidget* watched_;
};

struct ReportedDriver {
    std::string renderer;
    std::string vendor;
};
const ReportedDriver kHardwareDriver{"NVIDIA GeForce RTX 3060/PCIe/SSE2", "NVIDIA Corporation"};

// The editor started with its view's contexts reporting driver (none: the
// context's own report).
class DriverViewTest : public ::testing::Test {
protected:
    void StartWith(const std::optional<ReportedDriver>& driver) {
        h.emplace(false);
        if (driver) ViewControlProbe::ReportRenderer(h->View(), driver->renderer, driver->vendor);
        h->Start();
    }

    // One mesh of 40 x 40 squares in texture mode, each square with another
    // of two textures than its neighbours: 1,600 runs of faces in each pass,
    // a state each, more than three times what a paint draws between two
    // waits on a software driver.
    void LoadManyRuns() {
        ViewHarness& v = *h;
        v.state.Textures.resize(2);
        v.state.Textures[0].FileName = "red.bmp";
        v.state.Textures[1].FileName = "blue.bmp";
        UploadKeyed(v.View(), v.state.Textures[0], StripePicture(qRgb(220, 40, 40), qRgb(120, 20, 20)), 0);
        UploadKeyed(v.View(), v.state.Textures[1], StripePicture(qRgb(40, 40, 220), qRgb(20, 20, 120)), 0);
        std::vector<Face> faces;
        for (int32_t q = 0; q < 1600; ++q) {
            const int32_t x = q % 40, y = q / 40;
            Face face = Square(static_cast<float>(x) - 20, static_cast<float>(y) - 20, 0, 1, q + 1);
            face.TextureNames[0] = v.state.Textures[static_cast<size_t>((x + y) % 2)].FileName;
            faces.push_back(face);
        }
        v.Load({MeshOf(std::move(faces), 1)});
        v.window->dispbar->Press("texture");
        ASSERT_EQ(v.state.RenderMode, kTextureRender);
    }

    // The view's picture from the kept lists (the program's paint) and the
    // waits that paint made, then the picture of the whole build (no
    // waits: it calls list 3), which must be the same, with at least
    // `colours` colours (both textures drawn, or lines over the background).
    int32_t PaintAndCompareWithWholeBuild(int colours = 4) {
        ViewHarness& v = *h;
        v.controller->CreateCall();
        const QImage kept = v.Grab();
        const int32_t waits = v.controller->WaitsInLastPaint();
        v.controller->WholeModelBuild = true;
        v.controller->CreateCall();
        const QImage whole = v.Grab();
        EXPECT_EQ(v.controller->WaitsInLastPaint(), 0);
        v.controller->WholeModelBuild = false;
        v.controller->CreateCall();
        EXPECT_EQ(kept.size(), whole.size());
        int differing = 0;
        for (int y = 0; y < kept.height() && y < whole.height(); ++y)
            for (int x = 0; x < kept.width() && x < whole.width(); ++x)
                differing += (kept.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        EXPECT_EQ(differing, 0);
        QSet<QRgb> seen;
        for (int y = 0; y < kept.height(); y += 3)
            for (int x = 0; x < kept.width(); x += 3) seen.insert(kept.pixel(x, y) & 0xFFFFFF);
        EXPECT_GE(seen.size(), colours);
        EXPECT_TRUE(v.ClearGLErrors().empty());
        return waits;
    }

    // The view's context made anew, as when the view moves to another
    // window and back.
    void MakeContextAgain() { ASSERT_TRUE(MakeViewContextAgain(*h)); }

    std::optional<ViewHarness> h;
};

TEST_F(DriverViewTest, OnlyASoftwareDriversPaintWaitsAndOnlyItKeepsTheCursorsSteady) {
    ASSERT_GT(guitest::PlatformCursorFlashTime(), 0);
    struct Case {
        const char* driver;
        std::optional<ReportedDriver> reported;
        bool software;
    };
    const Case cases[] = {
        {"the tests' own, software", std::nullopt, true},
        {"a hardware one", kHardwareDriver, false},
        {"the tests' own again", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        StartWith(c.reported);
        ASSERT_EQ(h->View().SoftwareRenderer(), c.software);
        EXPECT_EQ(QApplication::cursorFlashTime(), c.software ? 0 : guitest::PlatformCursorFlashTime());
        LoadManyRuns();
        const int32_t waits = PaintAndCompareWithWholeBuild();
        if (c.software)
            EXPECT_GE(waits, 3);
        else
            EXPECT_EQ(waits, 0);
        h.reset();
    }
}

// A context made anew decides again: the waits and the cursors follow the
// renderer of the context the view has now.
TEST_F(DriverViewTest, AContextMadeAnewDecidesAgain) {
    StartWith(std::nullopt);
    LoadManyRuns();
    ASSERT_TRUE(h->View().SoftwareRenderer());
    EXPECT_GE(PaintAndCompareWithWholeBuild(), 3);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);

    ViewControlProbe::ReportRenderer(h->View(), kHardwareDriver.renderer, kHardwareDriver.vendor);
    MakeContextAgain();
    EXPECT_FALSE(h->View().SoftwareRenderer());
    EXPECT_EQ(h->controller->WaitsInLastPaint(), 0);
    EXPECT_EQ(PaintAndCompareWithWholeBuild(), 0);
    EXPECT_EQ(QApplication::cursorFlashTime(), guitest::PlatformCursorFlashTime());

    ViewControlProbe::ReportOwnRenderer(h->View());
    MakeContextAgain();
    EXPECT_TRUE(h->View().SoftwareRenderer());
    EXPECT_GE(h->controller->WaitsInLastPaint(), 3);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

// A mesh whose lists alone give the driver several times more to sort than
// a batch between the paint's waits (40,000 squares as wire at the face
// level, every face selected and its normal shown: some 68 MiB of faces and
// 58 MiB of marks) is compiled in pieces, its faces' list within a run of
// triangles and its marks' within a run of points or lines: the paint waits
// within each on a software driver, a batch (PaintBatchBytes) at a time
// (of whole lists it made 5 waits, around each list and at the end), and
// draws what the whole build draws.
TEST_F(DriverViewTest, AMeshOfMoreThanABatchIsPaintedInPiecesAsTheWholeBuildDrawsIt) {
    StartWith(std::nullopt);
    ViewHarness& v = *h;
    std::vector<Face> faces;
    for (int32_t q = 0; q < 40000; ++q) {
        Face face = Square(static_cast<float>(q % 200) * 0.2f - 20, static_cast<float>(q / 200) * 0.2f - 20, 0, 0.2f,
                           q + 1);
        face.Selected = kTrue;
        faces.push_back(face);
    }
    v.Load({MeshOf(std::move(faces), 1)});
    v.state.Meshes[0].LODs[0].Selected = kTrue;
    v.window->dispbar->Press("wireframe");
    v.window->dispbar->Press("face");
    if (v.state.NormalsMode != kShowNormals) v.window->dispbar->Press("norm");
    ASSERT_EQ(v.state.NormalsMode, kShowNormals);
    ASSERT_EQ(v.state.SelectionLevel, kFaceLevel);
    EXPECT_GE(PaintAndCompareWithWholeBuild(2), 8);
}

// Engine glows whose cones give the driver more to sort than a batch (60
// glows, as FrameBytesPerGlow estimates them some 37 MiB) are painted in
// pieces of list 3 that end between two glows: the paint waits between them
// on a software driver (before, it sorted them all at once), and draws what
// the whole build draws.
TEST_F(DriverViewTest, EngineGlowsOfMoreThanABatchArePaintedInPiecesAsTheWholeBuildDrawsThem) {
    StartWith(std::nullopt);
    ViewHarness& v = *h;
    Mesh mesh = MeshOf({Square(-10, -10, -1, 20, 2001)}, 1001);
    for (int32_t g = 0; g < 60; ++g) {
        EngineGlow glow;
        glow.InnerColor = {128, 255, 255, 255};
        glow.OuterColor = {255, 128, 128, 128};
        glow.Position = {static_cast<float>(g % 8) * 2.5f - 9, static_cast<float>(g / 8) * 2.5f - 9, 0};
        glow.Width = glow.Height = 1;
        glow.Length = 3;
        glow.Direction1 = {1, 0, 0};
        glow.Direction2 = {0, 1, 0};
        glow.Direction3 = {0, 0, 1};
        mesh.EngineGlows.push_back(glow);
    }
    v.Load({mesh});
    v.state.ToolWindow = kEngineGlowTool;
    ASSERT_GT(60 * FrameBytesPerGlow(), static_cast<int64_t>(2 * PaintBatchBytes()));
    v.controller->CreateCall();
    const QImage kept = v.Grab();
    EXPECT_GE(v.controller->WaitsInLastPaint(), 2);
    v.controller->WholeModelBuild = true;
    v.controller->CreateCall();
    const QImage whole = v.Grab();
    v.controller->WholeModelBuild = false;
    // The driver blends the cones' overlapping faces in an order that
    // differs from frame to frame in a few pixels, two whole builds too
    // (up to some tens of the thousands the cones light here).
    int lit = 0, apart = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            lit += (whole.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
            apart += (kept.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_LE(apart, lit / 50);
    EXPECT_TRUE(v.ClearGLErrors().empty());
}

// What the user sees of it: the cursor of the box with the focus blinks on a
// hardware driver and stops blinking once the view's context draws in
// software, though the box had the focus before that context was made (as
// a box may at start-up, where the context comes with the view's first
// paint).
TEST_F(DriverViewTest, TheFocusedBoxBlinksOnlyWhileTheViewDrawsInHardware) {
    StartWith(kHardwareDriver);
    h->Load({MeshOf({Square(-1, -1, 0, 2, 2001)}, 1001)});
    ASSERT_TRUE(guitest::ShowActive(h->window.get()));
    frmtransformation& window = *h->window->transformationWindow;
    window.Show();
    window.SetFocus();
    QWidget* box = window.Xpivottext;
    ASSERT_TRUE(guitest::WaitFor([&] { return box->hasFocus(); }));
    const auto paintsWhileWaiting = [&] {
        guitest::RunEventsFor(300);  // what came before is done
        PaintCounter counter(box);
        guitest::RunEventsFor(1500);
        return counter.paints;
    };
    EXPECT_GE(paintsWhileWaiting(), 2);

    ViewControlProbe::ReportOwnRenderer(h->View());
    MakeContextAgain();
    ASSERT_TRUE(box->hasFocus());
    EXPECT_EQ(paintsWhileWaiting(), 0);
}

}  // namespace
}  // namespace mirvak
