// Where every window of the program opens and how large: the main window
// maximised; the view window against the right edge of the client area at
// its own proportions; the six tool windows at the left edge, full height,
// at the tool-window width, all by their outer frames and at the size the
// shown main window gets; "Processing" and "Errors" sized from the client
// area and centred in it; "Assign to Mesh" at its design size, centred and
// in front; the message and input boxes whole, centred over the main window.
// Each window is brought up the way the program brings it up and measured
// after its first show.
#include <gtest/gtest.h>
#include <QApplication>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>

#include "app/gui/frmerrorlist.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/frmstatusbar.h"
#include "app/gui/tool_window.h"
#include "geometry/gui/frmgeometry.h"
#include "geometry/gui/frmmeshchoice.h"
#include "geometry/gui/mesh_choice.h"
#include "gui_test_util.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/frmhardpoint.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/gui/frmtransformation.h"
#include "texture/gui/frmtexture.h"
#include "ui/dialogs.h"
#include "ui/units.h"
#include "view/gui/frmrenderscreen.h"
#include "view_test_support.h"

namespace mirvak {
namespace {

using namespace viewtest;

// One pixel of slack, in twips: every place is rounded to whole pixels.
constexpr int kPixel = ui::kTwipsPerPixel;

struct Place {
    double Left, Top, Width, Height;
};

class FormPlacementTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(guitest::ShowActive(h.window.get())); }

    // The client area of the main window, in twips.
    double W() { return h.window->mdi->ScaleWidth(); }
    double H() { return h.window->mdi->ScaleHeight(); }
    double ToolWidth() { return W() / (15360.0 / 6915.0); }

    static void ExpectAt(const ui::Form& form, const Place& place) {
        EXPECT_NEAR(form.Left(), place.Left, kPixel);
        EXPECT_NEAR(form.Top(), place.Top, kPixel);
        EXPECT_NEAR(form.Width(), place.Width, kPixel);
        EXPECT_NEAR(form.Height(), place.Height, kPixel);
    }

    ViewHarness h;
};

TEST_F(FormPlacementTest, EveryFormOpensAtItsSizeAndPlace) {
    frmmirvak& main = *h.window;
    EXPECT_TRUE(main.isMaximized());

    struct Case {
        std::string name;
        std::function<ui::Form*()> show;  // as the program shows it
        std::function<Place(const ui::Form&)> place;
    };
    auto tool = [&](const char* key, ui::Form* form) {
        return Case{key,
                    [&main, key, form] {
                        main.propbar->Press(key);
                        return form;
                    },
                    [this](const ui::Form&) {
                        return Place{0, 0, ToolWidth(), H()};
                    }};
    };
    const Case cases[] = {
        {"Display", [&] { return static_cast<ui::Form*>(main.renderWindow); },
         [this](const ui::Form&) {
             const double width = H() / 1.2254;
             return Place{W() - width, 0, width, H()};
         }},
        tool("geometry", main.geometryWindow),
        tool("texture", main.textureWindow),
        tool("hitzone", main.hitzoneWindow),
        tool("rotation", main.transformationWindow),
        tool("hardpoint", main.hardpointWindow),
        tool("engine glow", main.engineglowWindow),
        {"Processing",
         [&] {
             main.statusbarWindow->Begin(10, "Working");
             return static_cast<ui::Form*>(main.statusbarWindow);
         },
         [this](const ui::Form&) {
             const double width = W() / 2, height = width / 4;
             return Place{W() / 2 - width / 2, H() / 2 - height / 2, width, height};
         }},
        {"Errors",
         [&] {
             guitest::MenuItem(main, "errorcheckmenu")->trigger();
             return static_cast<ui::Form*>(main.errorlistWindow);
         },
         [this](const ui::Form&) {
             return Place{W() / 2 - ToolWidth() / 2, 0, ToolWidth(), H()};
         }},
        {"Assign to Mesh",
         [&] {
             ShowMeshChoice(main, AssignPanel::Mesh);
             return static_cast<ui::Form*>(main.meshchoiceWindow);
         },
         [this](const ui::Form& form) {
             // Its size stays its own; only its place follows the client area.
             return Place{W() / 2 - form.Width() / 2.0, H() / 2 - form.Height() / 2.0, double(form.Width()),
                          double(form.Height())};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form* form = c.show();
        QApplication::processEvents();
        ASSERT_TRUE(form->Shown());
        ExpectAt(*form, c.place(*form));
        // The form's own controls (its frames, or the controls themselves)
        // lie wholly inside its client area; the view window's focus taker
        // stands far outside it on purpose.
        for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (control->isVisibleTo(form) && !control->isWindow() && control->objectName() != "focustaker") {
                EXPECT_TRUE(form->rect().contains(control->geometry())) << control->objectName().toStdString();
            }
    }
    main.statusbarWindow->End();

    // "Assign to Mesh": its design size as its client area (4395 x 1095)
    // and in front of the other windows.
    frmmeshchoice& choice = *main.meshchoiceWindow;
    EXPECT_NEAR(choice.ScaleWidth(), 4395, kPixel);
    EXPECT_NEAR(choice.ScaleHeight(), 1095, kPixel);
    const QList<QMdiSubWindow*> order = main.mdi->subWindowList(QMdiArea::StackingOrder);
    ASSERT_FALSE(order.isEmpty());
    EXPECT_EQ(order.back(), choice.SubWindow());
    EXPECT_TRUE(choice.IsActive());
}

// A window manager gives a maximised window its size only after it was
// shown (less the room of the frame it puts around it), before the window
// system shows it. The first layout is made at that size: each window's
// outer frame (its sub-window in the client area, title bar and borders
// included) where the rule for that client area puts it, overlapping only
// where the rule makes them overlap.
class SizedOnShow : public QObject {
public:
    SizedOnShow(QWidget* window, QSize size) : window_(window), size_(size) { window->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) window_->resize(size_);
        return false;
    }

private:
    QWidget* window_;
    QSize size_;
};

TEST(FirstLayoutTest, OuterFramesFollowTheSizeTheShownWindowGets) {
    struct Case {
        const char* name;
        QSize window;       // the main window's size once shown
        bool ruleOverlaps;  // the view window covers part of the tool windows
    };
    const Case cases[] = {
        {"maximised with a title bar", QSize(1600, 1181), true},
        {"smaller", QSize(1024, 768), false},
        {"wide", QSize(1600, 800), false},
        {"narrow", QSize(700, 1000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHarness h(false);
        frmmirvak& main = *h.window;
        const SizedOnShow sized(&main, c.window);
        h.Start();
        ASSERT_TRUE(guitest::WaitLaidOut(main));
        ASSERT_EQ(main.size(), c.window);

        // The rule in pixels, from the client area in twips.
        const double W = main.mdi->ScaleWidth(), H = main.mdi->ScaleHeight();
        const double viewWidth = H / 1.2254, toolWidth = W * 6915 / 15360;
        const QRectF view((W - viewWidth) / kPixel, 0, viewWidth / kPixel, H / kPixel);
        const QRectF tool(0, 0, toolWidth / kPixel, H / kPixel);
        const auto expectFrame = [](const ui::Form& form, const QRectF& rule) {
            SCOPED_TRACE(form.objectName().toStdString());
            const QMdiSubWindow* sub = form.SubWindow();
            ASSERT_NE(sub, nullptr);
            const QRect frame = sub->frameGeometry();
            EXPECT_NEAR(frame.left(), rule.left(), 1);
            EXPECT_NEAR(frame.top(), rule.top(), 1);
            EXPECT_NEAR(frame.width(), rule.width(), 1);
            EXPECT_NEAR(frame.height(), rule.height(), 1);
            // The form, its client area, lies inside under the title bar.
            EXPECT_LT(form.height(), frame.height() - 10);
        };
        expectFrame(*main.renderWindow, view);
        for (ToolWindowForm* window : main.ToolWindows()) expectFrame(*window, tool);

        const int toolRight = main.geometryWindow->SubWindow()->frameGeometry().right();
        const int viewLeft = main.renderWindow->SubWindow()->frameGeometry().left();
        EXPECT_EQ(viewLeft <= toolRight, c.ruleOverlaps) << viewLeft << " " << toolRight;
    }
}

// The message and input boxes: wholly on the screen, not smaller than they
// need, centred over the main window.
TEST_F(FormPlacementTest, MessageAndInputBoxesOpenWholeAndCentredOverTheMainWindow) {
    ui::QtDialogs dialogs(h.window.get());
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"message box",
         [&] { dialogs.MsgBox("Changes to model were not saved.  Quit?", ui::vbYesNo, "Changes not saved"); }},
        {"input box", [&] { dialogs.InputBox("Rename mesh to:", "Rename mesh", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QRect shown, needed;
        bool laidOut = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible()) return;
            // Measured once the window system has it, not as soon as it
            // reads as visible.
            poll.stop();
            laidOut = guitest::WaitLaidOut(*box);
            shown = box->geometry();
            needed = QRect(QPoint(), box->minimumSizeHint());
            if (auto* dialog = qobject_cast<QDialog*>(box)) dialog->reject();
        });
        poll.start(20);
        c.ask();
        poll.stop();
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(laidOut);
        EXPECT_GE(shown.width(), needed.width());
        EXPECT_GE(shown.height(), needed.height());
        EXPECT_TRUE(h.window->screen()->availableGeometry().contains(shown));
        const QPoint centre = h.window->geometry().center();
        EXPECT_NEAR(shown.center().x(), centre.x(), 40);
        EXPECT_NEAR(shown.center().y(), centre.y(), 40);
    }
}

}  // namespace
}  // namespace mirvak
