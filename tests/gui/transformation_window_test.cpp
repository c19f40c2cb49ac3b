// The transformation window in the running editor: its twelve boxes, the
// preview check boxes, and the preview in the view, which keeps repainting
// by itself only while the window is the tool window and a box is ticked.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

#include "app/gui/frmmirvak.h"
#include "gui_test_util.h"
#include "hitzone/gui/frmtransformation.h"
#include "hitzone/mesh_values.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using guitest::Focus;
using guitest::Key;
using Calls = std::vector<std::string>;

// Processes events for about ms milliseconds.
void RunEvents(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}

// Mesh 0, selected and current: a 4 x 2 square right of the origin, turned
// about its pivot at the origin by the preview. Mesh 1, selected too, and a
// small unselected mesh that widens the view.
std::vector<Mesh> Model() {
    Mesh first = MeshOf({Square(2, -1, 0, 4, 2001)}, 1001);
    first.LODs[0].Faces[0].Vertices[2].Position.Y = 1;  // 4 wide, 2 high
    first.LODs[0].Faces[0].Vertices[3].Position.Y = 1;
    first.LODs[0].Selected = kTrue;
    first.Pivot = {0, 0, 0};
    first.RotationAxis = {0, 0, 1};
    first.TranslationAxis = {0, 2, 0};
    first.ScaleAxis = {1, 0, 0};
    Mesh second = MeshOf({Square(-7, -7, 0, 1, 2002)}, 1002);
    second.LODs[0].Selected = kTrue;
    second.Pivot = {5, 5, 5};
    Mesh third = MeshOf({Square(6, 6, 0, 1, 2003)}, 1003);
    return {first, second, third};
}

class TransformationWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetColours();
        h.state.RenderMode = "texture";
        h.window->propbar->Press("rotation");
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
        h.RecordScenesAndDraws();
        Reset();
    }

    void Reset() {
        Focus(t().Xpivottext);
        h.Load(Model());
        h.refreshers->Refreshers::MeshScreens(0, 0);
        RunEvents(50);
        Recorded().clear();
        h.state.ModelChanged = kNoUnsavedChanges;
        shown = h.state.Meshes;
    }

    frmtransformation& t() { return *h.window->transformationWindow; }
    Calls& Recorded() { return h.refreshers->calls; }
    int Draws() { return static_cast<int>(std::count(Recorded().begin(), Recorded().end(), "Draw")); }

    // A click on a check box's box.
    void Click(QWidget* w) { guitest::ClickAt(w, QPointF(8, w->height() / 2.0)); }
    void Untick() {
        for (ui::CheckBox* box : {t().rotanimaxis, t().rotanimaim, t().rotanimdegree}) box->SetValue(0);
    }

    ViewHarness h;
    std::vector<Mesh> shown;
};

// One box of each row: the typed or stepped value goes into that component
// of the current mesh, rounded to 4 decimals; the box keeps its text, the
// other selected mesh keeps its values.
TEST_F(TransformationWindowTest, EachRowSetsItsVectorOfTheCurrentMesh) {
    struct Case {
        ui::TextBox* frmtransformation::*box;
        const char* typed;
        int qtKey;  // 0: leave the box
        const char* text;
        MeshVector field;
        Vector3 value;
    };
    const Case cases[] = {
        {&frmtransformation::Xpivottext, "1.234567", Qt::Key_Return, "1.234567", MeshVector::Pivot, {1.2346f, 0, 0}},
        {&frmtransformation::Yaxistext, "0", Qt::Key_PageUp, "1", MeshVector::RotationAxis, {0, 1, 1}},
        {&frmtransformation::Zaimtext, "0", Qt::Key_PageDown, "-1", MeshVector::TranslationAxis, {0, 2, -1}},
        {&frmtransformation::Xdegreetext, "2.5", 0, "2.5", MeshVector::ScaleAxis, {2.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Reset();
        ui::TextBox* box = t().*c.box;
        Focus(box);
        box->SetText(c.typed);
        if (c.qtKey)
            Key(box, c.qtKey);
        else
            Focus(t().Zpivottext);
        EXPECT_EQ(box->Text(), c.text);
        Mesh expected = shown[0];
        MeshVectorOf(expected, c.field) = c.value;
        EXPECT_EQ(h.state.Meshes[0], expected);
        EXPECT_EQ(h.state.Meshes[1], shown[1]);
        EXPECT_EQ(Recorded(), c.qtKey ? (Calls{"CreateCall", "Draw"}) : (Calls{"CreateCall"}));
        EXPECT_EQ(h.state.ModelChanged, kUnsavedChanges);
    }
}

// A click on a preview box, ticking or unticking it, sets its own counter to
// 0 and marks nothing. Ticking asks for no scene (the preview's frames
// rebuild it); unticking rebuilds it once, so that the view shows the meshes
// at rest.
TEST_F(TransformationWindowTest, PreviewBoxesResetOnlyTheirCounter) {
    struct Case {
        ui::CheckBox* frmtransformation::*box;
        std::array<int16_t, 3> counters;  // angle, step, scale after the click
    };
    const Case cases[] = {
        {&frmtransformation::rotanimaxis, {0, 6, 3}},
        {&frmtransformation::rotanimaim, {15, 0, 3}},
        {&frmtransformation::rotanimdegree, {15, 6, 0}},
    };
    for (const Case& c : cases) {
        ui::CheckBox* box = t().*c.box;
        SCOPED_TRACE(box->Caption());
        for (int value : {1, 0}) {
            RunEvents(30);  // the repaint an untick asked for
            h.state.PreviewAngle = 15;
            h.state.PreviewStep = 6;
            h.state.PreviewScale = 3;
            Recorded().clear();
            Click(box);
            EXPECT_EQ(box->Value(), value);
            EXPECT_EQ((std::array<int16_t, 3>{h.state.PreviewAngle, h.state.PreviewStep, h.state.PreviewScale}),
                      c.counters);
            // While the box was ticked the preview's own frames may be drawn
            // as the click comes in.
            if (value == 1)
                EXPECT_TRUE(Recorded().empty());
            else
                EXPECT_EQ(h.refreshers->CallsWithoutDraws(), Calls{"CreateCall"});
            EXPECT_EQ(h.state.ModelChanged, kNoUnsavedChanges);
        }
    }
}

// The view repaints by itself, paced by the frame timer, while ToolWindow is
// "rotation" (the window in front, or hidden by its close box) and a preview
// box is ticked; at no other time.
TEST_F(TransformationWindowTest, ThePreviewRepaintsOnlyWhileRotationIsTheToolWindowWithABoxTicked) {
    struct Case {
        const char* what;
        const char* toolWindow;  // the propbar button pressed
        ui::CheckBox* frmtransformation::*ticked;
        bool hidden;
        bool runs;
    };
    const Case cases[] = {
        {"rotation, Rotation ticked", "rotation", &frmtransformation::rotanimaxis, false, true},
        {"rotation, Scale ticked", "rotation", &frmtransformation::rotanimdegree, false, true},
        {"rotation, window hidden", "rotation", &frmtransformation::rotanimaim, true, true},
        {"rotation, nothing ticked", "rotation", nullptr, false, false},
        {"hitzone in front", "hitzone", &frmtransformation::rotanimaxis, false, false},
        {"geometry in front", "geometry", &frmtransformation::rotanimaim, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Recorded().clear();
        Untick();
        h.window->propbar->Press(c.toolWindow);
        if (c.hidden) t().close();
        if (c.ticked) (t().*c.ticked)->SetValue(1);
        EXPECT_EQ(h.state.ToolWindow.Text(), c.toolWindow);
        guitest::WaitFor([&] { return Draws() >= 1; });  // the repaint of the activation
        RunEvents(30);
        Recorded().clear();
        const int16_t angle = h.state.PreviewAngle;
        if (c.runs) {
            QElapsedTimer clock;
            clock.start();
            EXPECT_TRUE(guitest::WaitFor([&] { return Draws() >= 4; }));
            // Four frames, each timed from the end of the one before.
            EXPECT_GE(clock.elapsed(), 3 * CXXX::kPreviewFrameMs - 10);
            EXPECT_TRUE(h.controller->PreviewFrameDue());
            if (c.ticked == &frmtransformation::rotanimaxis) {
                EXPECT_NE(h.state.PreviewAngle, angle);
            }
        } else {
            RunEvents(300);
            EXPECT_EQ(Draws(), 0);
            EXPECT_FALSE(h.controller->PreviewFrameDue());
        }
        EXPECT_EQ(h.state.ToolWindow.Text(), c.toolWindow);
    }

    // Ticking a box while the window is in front starts the frames, with no
    // repaint to start them from; unticking the last box stops them.
    Untick();
    h.window->propbar->Press("rotation");
    RunEvents(60);
    Recorded().clear();
    t().rotanimaxis->SetValue(1);
    EXPECT_TRUE(guitest::WaitFor([&] { return Draws() >= 2; }));
    t().rotanimaxis->SetValue(0);
    EXPECT_FALSE(h.controller->PreviewFrameDue());
    RunEvents(60);
    Recorded().clear();
    RunEvents(200);
    EXPECT_EQ(Draws(), 0);
}

// Frames the timer asks for show the mesh moving: each one is read back
// from the framebuffer as it is drawn.
TEST_F(TransformationWindowTest, ThePreviewedMeshMovesFromFrameToFrame) {
    std::vector<std::vector<uint8_t>> frames;
    const auto draw = h.View().Draw;
    h.View().Draw = [&, draw] {
        draw();
        const int w = h.View().width(), hh = h.View().height();
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(hh) * 4);
        glReadPixels(0, 0, w, hh, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        frames.push_back(std::move(pixels));
    };
    t().rotanimaxis->SetValue(1);
    ASSERT_TRUE(guitest::WaitFor([&] { return frames.size() >= 3; }));
    t().rotanimaxis->SetValue(0);
    h.View().Draw = draw;
    for (size_t f = 1; f < 3; ++f) {
        EXPECT_NE(frames[f], frames[f - 1]) << f;
        // The current mesh is drawn in its selection colour in each frame.
        size_t red = 0;
        for (size_t i = 0; i < frames[f].size(); i += 4)
            red += frames[f][i] == 255 && frames[f][i + 1] == 0 && frames[f][i + 2] == 0 ? 1 : 0;
        EXPECT_GT(red, 100u) << f;
    }
}

// A zero rotation axis leaves the mesh unturned; a unit Z axis turns it about
// the pivot (90 degrees here: the centre (4, 0) goes to (0, -4)).
TEST_F(TransformationWindowTest, AZeroRotationAxisLeavesTheMeshUnturned) {
    struct Case {
        Vector3 axis;
        bool turned;
    };
    const Case cases[] = {{{0, 0, 0}, false}, {{0, 0, 1}, true}};
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turned);
        h.state.Meshes[0].RotationAxis = c.axis;
        t().rotanimaxis->SetValue(1);
        h.state.PreviewAngle = 85;  // the repaint's own build makes it 90
        const QImage image = h.Grab();
        t().rotanimaxis->SetValue(0);
        EXPECT_EQ(h.state.PreviewAngle, 90);
        EXPECT_EQ(ColourText(h.PixelAt(image, {4, 0, 0})), ColourText(c.turned ? black : red));
        EXPECT_EQ(ColourText(h.PixelAt(image, {0, -4, 0})), ColourText(c.turned ? red : black));
        EXPECT_TRUE(h.ClearGLErrors().empty());
    }
}

}  // namespace
}  // namespace mirvak
