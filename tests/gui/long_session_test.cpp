// A long session stays light: clicks in the view keep no memory, and
// waiting with a window of the editor active takes no work. Both are read
// from the test process itself: its resident size and its CPU time (all
// its threads, the software OpenGL's included).
#include <algorithm>
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <ctime>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "hitzone/gui/frmtransformation.h"
#include "model/modes.h"
#include "support/peak_memory.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// The CPU time the process has used, in milliseconds.
double ProcessCpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs the event loop for ms milliseconds, sleeping between events as the
// editor does when it waits.
void WaitInTheEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class LongSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.refreshers->fill = true;  // the panels fill the lists the pick reads
        viewtest::AntialiasingOff(*h.window);
    }

    ViewHarness h;
};

// One mesh of 20,000 triangles (the halves of a grid of 100 x 100 squares),
// each textured with another of 64 textures than the one before, every mesh
// selected at the face level: a click on a face selects it, which changes
// the marks and the faces' drawing and so the lists a pick needs, and the
// view is painted after each click, as in the program.
// Mesa's selection mode kept every buffer a pick drew from (display lists
// and glBegin/glEnd alike): 4 to 5 MB a click, never given back. And the
// software OpenGL kept each batch of drawing it ever queued at once (tens of
// MB each with a texture bound at every face), one more each time its
// drawing threads fell behind a paint: 35 to 70 MB over 15 clicks.
TEST_F(LongSessionTest, ClicksInTheViewAtTheFaceLevelKeepNoMemory) {
    constexpr int32_t kTextures = 64;
    h.state.Textures.resize(kTextures);
    for (int32_t t = 0; t < kTextures; ++t) {
        Texture& texture = h.state.Textures[static_cast<size_t>(t)];
        texture.FileName = "tile" + std::to_string(t) + ".bmp";
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(qRgb(40 + 3 * t, 200 - 2 * t, 60 + t));
        UploadKeyed(h.View(), texture, picture, 0);
    }
    std::vector<Face> faces;
    for (int32_t q = 0; q < 10000; ++q) {
        const float x = static_cast<float>(q % 100) - 50, y = static_cast<float>(q / 100) - 50;
        faces.push_back(MakeFace({{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}}, 2 * q + 1));
        faces.push_back(MakeFace({{x, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}, 2 * q + 2));
    }
    for (size_t f = 0; f < faces.size(); ++f)
        faces[f].TextureNames[0] = h.state.Textures[(f * 7) % kTextures].FileName;
    h.Load({MeshOf(std::move(faces), 1)});
    h.Click({0.7f, 0.2f, 0});
    ASSERT_EQ(h.state.Meshes[0].LODs[0].Selected, -1);
    h.window->dispbar->Press("face");

    // Click n falls in a square of its own, and each selects another face
    // (on lines a click may hit a neighbour's edge: which face is no matter
    // here).
    int32_t n = 0;
    std::string last;
    const auto clickNextFace = [&] {
        const int32_t q = 50 * 100 + 50 + (n % 40) * 2 + (n / 40) * 300;
        ++n;
        h.Click({static_cast<float>(q % 100) - 50 + 0.7f, static_cast<float>(q / 100) - 50 + 0.2f, 0});
        QApplication::processEvents();  // the view's repaint
        const int32_t row = h.Geometry().facelist->ListIndex();
        ASSERT_GE(row, 0);
        EXPECT_NE(h.Geometry().facelist->List(row), last);
        last = h.Geometry().facelist->List(row);
    };
    constexpr int kClicks = 15;
    constexpr uint64_t kMost = uint64_t{8} << 20;
    struct Mode {
        const char* button;
        RenderModeValue mode;
    };
    for (const Mode& m : {Mode{"wireframe", kWireRender}, Mode{"texture", kTextureRender}}) {
        SCOPED_TRACE(m.button);
        h.window->dispbar->Press(m.button);
        ASSERT_EQ(h.state.RenderMode, m.mode);
        // The first clicks make what every later one reuses.
        for (int k = 0; k < 3; ++k) clickNextFace();
        const std::optional<uint64_t> before = testmemory::ResidentBytes();
        for (int k = 0; k < kClicks; ++k) clickNextFace();
        const std::optional<uint64_t> after = testmemory::ResidentBytes();
        ASSERT_TRUE(before && after);
        EXPECT_LT(*after > *before ? *after - *before : 0, kMost)
            << "grew " << (*after - *before) / 1024 << " kB over " << kClicks << " clicks";
    }
}

// With the view's window active (its focus in the box off the window that
// takes the view's keys) or the transformation window (its focus in a value
// box), 2.5 s of waiting take at most 50 ms of CPU. A blinking text cursor
// repainted the main window twice a second, and each repaint composed the
// view's picture into it again: 150 to 200 ms in 2.5 s on software OpenGL.
TEST_F(LongSessionTest, WaitingWithAWindowActiveTakesNoWork) {
    h.Load({MeshOf({Square(-1, -1, 0, 2, 2001)}, 1001)});
    ASSERT_TRUE(guitest::ShowActive(h.window.get()));
    struct Case {
        const char* window;
        ui::Form* form;
        QWidget* focus;  // where the window puts the focus
    };
    const Case cases[] = {
        {"view", h.window->renderWindow, h.window->renderWindow->focustaker},
        {"transformation", h.window->transformationWindow, h.window->transformationWindow->Xpivottext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        c.form->Show();
        c.form->SetFocus();
        ASSERT_TRUE(guitest::WaitFor([&] { return c.focus->hasFocus(); }));
        // What the activation asked for (repaints) is done first.
        WaitInTheEventLoop(300);
        // The least of up to three waits: work the waiting itself does
        // shows in each, while a machine busy with other work (the test
        // command's builds beside it) may slow one wait's few wake-ups.
        double least = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const double start = ProcessCpuMilliseconds();
            WaitInTheEventLoop(2500);
            const double took = ProcessCpuMilliseconds() - start;
            least = attempt == 0 ? took : std::min(least, took);
            if (least < 50.0) break;
        }
        EXPECT_LT(least, 50.0);
    }
}

}  // namespace
}  // namespace mirvak
