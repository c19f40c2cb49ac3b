// What reaches the screen after an edit: the view's part of the screen, read
// back from the X server (not from the view's framebuffer), must show the
// model as the view draws it now, at once after a stepping key in every kind
// of stepping box, and once the events have run after a handler of each
// tool window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/gui/frmmirvak.h"
#include "geometry/gui/frmgeometry.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hardpoint_window_support.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;
using guitest::Click;
using guitest::Focus;
using guitest::PressKey;
using guitest::ReleaseKey;

// Only the part of a widget that no other window covers: the rest white.
QImage Unobscured(const QWidget& widget, QImage image) {
    const QRegion shown = widget.visibleRegion();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!shown.contains(QPoint(x, y))) image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

// The part of the screen a widget covers, as the X server holds it.
QImage ScreenOf(QWidget& widget) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QPoint at = widget.mapToGlobal(QPoint(0, 0));
    return Unobscured(widget, screen->grabWindow(0, at.x(), at.y(), widget.width(), widget.height())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32));
}

bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

// The pixels in which two pictures of one size differ.
int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!Near(a.pixel(x, y), b.pixel(x, y))) ++count;
    return count;
}

// The pixels that are neither the background (black) nor covered (white).
int ModelPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF) ++count;
        }
    return count;
}

// The commonest colours of a picture, for failure messages.
std::string Colours(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
    std::vector<std::pair<int, QRgb>> order;
    for (const auto& [colour, count] : counts) order.emplace_back(count, colour);
    std::sort(order.rbegin(), order.rend());
    std::string text;
    for (size_t i = 0; i < order.size() && i < 4; ++i)
        text += ColourText(order[i].second) + " x " + std::to_string(order[i].first) + "  ";
    return text;
}

class ViewOnScreenTest : public hptest::ItemWindowTest {
protected:
    void SetUp() override {
        std::vector<Mesh> meshes = hptest::TwoMeshes();
        Mesh& first = meshes[0];
        first.HitzoneMin = {-8, -8, -1};
        first.HitzoneMax = {-2, 8, 1};
        first.HitzoneSpan = {6, 16, 2};
        first.HitzoneCenter = {-5, 0, 0};
        first.TargetPoint = {-5, 0, 0};
        first.Pivot = {-5, 0, 0};
        first.RotationAxis = {0, 0, 4};
        first.TranslationAxis = {0, 4, 0};
        first.ScaleAxis = {4, 0, 0};
        Load(std::move(meshes));
        ASSERT_TRUE(guitest::ShowActive(h.window.get()));
    }

    // The geometry window in front at a level, with mesh 0 current, face 0
    // of its high LOD current (face and vertex levels) and its corner 0
    // current (vertex level).
    void Geometry(const std::string& level) {
        h.window->propbar->Press("geometry");
        h.window->propbar->Press("subgeometry");
        h.window->dispbar->Press(level);
        G().meshlist->SetListIndex(0);
        h.refreshers->MeshScreens(0, 0);
        if (level == "mesh") return;
        h.state.Meshes[0].LODs[0].Faces[0].Selected = kTrue;
        h.refreshers->MeshScreens(0, 0);
        G().facelist->SetSelected(0, true);
        G().facelist->SetListIndex(0);
        h.refreshers->FaceScreens(0, 0, 0);
        if (level == "face") return;
        h.state.Meshes[0].LODs[0].Faces[0].Vertices[0].Selected = kTrue;
        h.refreshers->FaceScreens(0, 0, 0);
        G().Xvertexlist->SetSelected(0, true);
        G().Xvertexlist->SetListIndex(0);
        h.refreshers->VertexScreens(0, 0, 0, 0);
    }

    // A tool window in front with the current item of its list chosen.
    void Tool(const char* key) {
        h.window->propbar->Press(key);
        h.refreshers->MeshScreens(0, 0);
        if (std::string(key) == "hardpoint") {
            Select(*HP().hardpointlist, {0}, 0);
            h.refreshers->HardpointScreens(0, 0);
        } else if (std::string(key) == "engine glow") {
            Select(*EG().engineglowlist, {0}, 0);
            h.refreshers->EngineGlowScreens(0, 0);
        }
    }

    // Lets every event run that is waiting, repaints through the event loop
    // included.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
    }

    // The view's part of the screen shows what the view draws now: the
    // model, and the same pixels as a frame drawn afresh.
    void ExpectScreenShowsTheView(const QImage& screen, const std::string& what) {
        const QImage fresh = Unobscured(h.View(), h.View().grabFramebuffer().convertToFormat(QImage::Format_RGB32));
        ASSERT_EQ(screen.size(), fresh.size()) << what;
        EXPECT_GT(ModelPixels(fresh), 100) << what << ": the model is out of the view";
        EXPECT_LE(Differing(screen, fresh), screen.width() * screen.height() / 500)
            << what << ": on the screen " << Colours(screen) << "; drawn afresh " << Colours(fresh);
    }
};

// PageUp in one stepping box of each kind: the box's value and the model
// change, and the screen shows the new picture before the next key comes.
TEST_F(ViewOnScreenTest, AfterASteppingKeyTheScreenShowsTheNewPictureAtOnce) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<ui::TextBox*()> box;
        bool picture;  // the step changes the picture (U moves no line)
    };
    const Case cases[] = {
        {"mesh position", [&] { Geometry("mesh"); }, [&] { return G().Ymeshtext; }, true},
        {"face position", [&] { Geometry("face"); }, [&] { return G().Yfacetext; }, true},
        {"vertex position", [&] { Geometry("vertex"); }, [&] { return G().Yvertextext; }, true},
        {"U coordinate",
         [&] {
             Geometry("vertex");
             h.window->propbar->Press("subtexture");
         },
         [&] { return G().Ucoordtext; }, false},
        {"hitzone centre", [&] { Tool("hitzone"); }, [&] { return h.window->hitzoneWindow->Ycentertext; }, true},
        {"hardpoint position", [&] { Tool("hardpoint"); }, [&] { return HP().Yhptext; }, true},
        {"engine glow position", [&] { Tool("engine glow"); }, [&] { return EG().Yegtext; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ui::TextBox* box = c.box();
        ASSERT_TRUE(box->isEnabled() && box->isVisible());
        Focus(box);
        Settle();
        const std::string text = box->Text();
        const QImage before = ScreenOf(h.View());
        ExpectScreenShowsTheView(before, "before the key");

        PressKey(box, Qt::Key_PageUp);
        const QImage after = ScreenOf(h.View());  // no event has run since the key
        ExpectScreenShowsTheView(after, "after the key");
        EXPECT_NE(box->Text(), text);
        if (c.picture) {
            EXPECT_GT(Differing(before, after), 0) << "the picture did not change";
        }
        ReleaseKey(box, Qt::Key_PageUp);
        Settle();
        ExpectScreenShowsTheView(ScreenOf(h.View()), "after the events");
    }
}

// One handler of each tool window, whose repaint comes through the event
// loop: once the events have run, the screen shows the new picture.
TEST_F(ViewOnScreenTest, AfterAHandlerOfEachToolWindowTheScreenShowsTheNewPicture) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void()> act;
        bool picture;
    };
    auto typeAndLeave = [&](ui::TextBox* box, const std::string& text, QWidget* next) {
        Focus(box);
        box->SetText(text);
        Focus(next);
    };
    const Case cases[] = {
        {"geometry: face normal flipped", [&] { Geometry("face"); }, [&] { Click(G().normalflipbut); }, true},
        {"texture: the window's activation", [&] { Geometry("mesh"); }, [&] { h.window->propbar->Press("texture"); },
         false},
        {"hitzone: a box left", [&] { Tool("hitzone"); },
         [&] {
             frmhitzone& w = *h.window->hitzoneWindow;
             typeAndLeave(w.Xmaxtext, "6", w.Ymaxtext);
         },
         true},
        {"transformation: a box left", [&] { Tool("rotation"); },
         [&] {
             frmtransformation& w = *h.window->transformationWindow;
             typeAndLeave(w.Xaxistext, "-6", w.Yaxistext);
         },
         true},
        {"hardpoint: delete", [&] { Tool("hardpoint"); }, [&] { Click(HP().hpdeletebut); }, true},
        {"engine glow: delete", [&] { Tool("engine glow"); }, [&] { Click(EG().egdeletebut); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        Settle();
        const QImage before = ScreenOf(h.View());
        ExpectScreenShowsTheView(before, "before the handler");
        c.act();
        Settle();
        const QImage after = ScreenOf(h.View());
        ExpectScreenShowsTheView(after, "after the handler");
        if (c.picture) {
            EXPECT_GT(Differing(before, after), 0) << "the picture did not change";
        }
    }
}

// An Animate box ticked moves mesh 0 on the screen; unticked, the screen
// shows the model at rest again once the events have run, without any other
// command.
TEST_F(ViewOnScreenTest, UntickingAnimateShowsTheModelAtRest) {
    struct Case {
        const char* name;
        ui::CheckBox* frmtransformation::*box;
        std::function<bool()> moved;  // the preview has gone a few frames
    };
    const Case cases[] = {
        {"Rotation", &frmtransformation::rotanimaxis, [&] { return h.state.PreviewAngle >= 30; }},
        {"Translation", &frmtransformation::rotanimaim, [&] { return h.state.PreviewStep >= 10; }},
        {"Scale", &frmtransformation::rotanimdegree, [&] { return h.state.PreviewScale >= 3; }},
    };
    // 2 units a step of 10: the translation is seen.
    h.state.Meshes[0].TranslationAxis = {0, 400, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tool("rotation");
        h.controller->CreateCall();
        Settle();
        const QImage rest = ScreenOf(h.View());
        ExpectScreenShowsTheView(rest, "at rest");

        ui::CheckBox* box = h.window->transformationWindow->*c.box;
        ASSERT_TRUE(box->isEnabled() && box->isVisible());
        guitest::ClickAt(box, QPointF(8, box->height() / 2.0));
        ASSERT_EQ(box->Value(), 1);
        ASSERT_TRUE(guitest::WaitFor(c.moved));
        Settle();
        EXPECT_GT(Differing(rest, ScreenOf(h.View())), 0) << "the preview did not move the mesh";

        guitest::ClickAt(box, QPointF(8, box->height() / 2.0));
        ASSERT_EQ(box->Value(), 0);
        Settle();
        const QImage stopped = ScreenOf(h.View());
        EXPECT_LE(Differing(stopped, rest), stopped.width() * stopped.height() / 500)
            << "on the screen " << Colours(stopped) << "; at rest " << Colours(rest);
        ExpectScreenShowsTheView(stopped, "after unticking");
    }
}

}  // namespace
}  // namespace mirvak
