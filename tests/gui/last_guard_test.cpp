// The last guard of the event loop: a want of memory that a handler lets out
// becomes a message, nothing else changes, and the program goes on.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <new>
#include <optional>
#include <string>

#include "geometry_window_support.h"
#include "support/allocation_failure.h"
#include "ui/application.h"
#include "util/memory_room.h"

namespace mirvak::geomtest {
namespace {

class LastGuardTest : public GeometryWindowTest {};

// An object whose every event handler lets a want of memory out.
class EventWithoutMemory : public QObject {
public:
    bool event(QEvent*) override { throw std::bad_alloc(); }
};

// Scripted answers whose message box, while it is up, has the event loop
// deliver an event that fails again (as a paint or a timer would), up to
// a bound so that the test ends whatever the guard does.
class BoxThatDeliversAFailingEvent : public ui::ScriptedDialogs {
public:
    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        const int result = ScriptedDialogs::MsgBox(prompt, buttons, title);
        if (MsgBoxPrompts().size() < 5) {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&failing_, &event);
        }
        return result;
    }

private:
    EventWithoutMemory failing_;
};

// Out of the handler of a real click on a button, and out of a call the
// event loop runs: the message, the model as it was; then the button's own
// command runs at the next click.
TEST_F(LastGuardTest, AWantOfMemoryOutOfAHandlerIsAMessageAndTheProgramGoesOn) {
    ui::CommandButton* button = g().meshdeletebut;
    const std::function<void()> command = button->Click;
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"a click on a button",
         [button] {
             button->Click = [] { throw std::bad_alloc(); };
             Press(button);
         }},
        {"a call the event loop runs",
         [] {
             guitest::UserInput();
             bool ran = false;
             QTimer::singleShot(0, [&ran] {
                 ran = true;
                 throw std::bad_alloc();
             });
             EXPECT_TRUE(guitest::WaitFor([&ran] { return ran; }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(ThreeMeshes());
        SelectMeshes({1});
        button->setEnabled(true);
        h.dialogs.ClearHistory();
        const std::vector<Mesh> before = state().Meshes;
        c.run();
        EXPECT_EQ(h.dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryMessage});
        EXPECT_TRUE(state().Meshes == before);
        EXPECT_EQ(state().ModelChanged, kNoUnsavedChanges);

        button->Click = command;
        h.dialogs.ClearHistory();
        Press(button);
        EXPECT_EQ(state().MeshNames, (std::vector<std::string>{"MESH 1", "MESH 3"}));
        EXPECT_EQ(state().ModelChanged, kUnsavedChanges);
        EXPECT_TRUE(h.dialogs.MsgBoxPrompts().empty());
    }
}

// An event that fails again while the message is up gets no box of its own
// (one box inside another, without end, would end the program): its message
// goes to the standard error. The box after that is shown again.
TEST_F(LastGuardTest, AWantOfMemoryWhileItsMessageIsUpShowsNoSecondBox) {
    BoxThatDeliversAFailingEvent dialogs;
    ui::SetDialogs(&dialogs);
    EventWithoutMemory failing;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialogs.ClearHistory();
        guitest::UserInput();
        ::testing::internal::CaptureStderr();
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
        const std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryMessage});
        EXPECT_EQ(written, std::string(ui::kWantOfMemoryMessage) + "\n");
    }
    ui::SetDialogs(&h.dialogs);
}

// Asks a widget for a repaint when its event comes, with the allocation
// after `succeeding` more failing (anywhere: here inside the toolkit's own
// request); a want of memory goes on to the last guard.
class RepaintRequestWithoutMemory : public QObject {
public:
    RepaintRequestWithoutMemory(QWidget& widget, size_t succeeding) : widget_(widget), succeeding_(succeeding) {}
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User) return QObject::event(event);
        const testalloc::ScopedFailure failure(succeeding_);
        widget_.update();
        return true;
    }

private:
    QWidget& widget_;
    size_t succeeding_;
};

// Counts a widget's paints.
class PaintCount : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int paints = 0;
};

// A want of memory inside the toolkit's request for a repaint (the event it
// posts) leaves the window waiting for a request that never comes: the
// guard asks each window for its repaints again, so that the window paints
// from then on, whichever allocation of the request failed.
TEST_F(LastGuardTest, AWantOfMemoryInARequestForARepaintLeavesTheWindowPainting) {
    QWidget& widget = *g().meshdeletebut;
    PaintCount count;
    widget.installEventFilter(&count);
    int met = 0;
    for (size_t k = 0; k < 12; ++k) {
        SCOPED_TRACE("allocation " + std::to_string(k));
        QApplication::processEvents();
        h.dialogs.ClearHistory();
        RepaintRequestWithoutMemory request(widget, k);
        QCoreApplication::postEvent(&request, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&request);
        const bool failed = testalloc::FailureMet();
        met += failed;
        QApplication::processEvents();
        EXPECT_EQ(h.dialogs.MsgBoxPrompts().size(), failed ? 1u : 0u);
        count.paints = 0;
        widget.update();
        EXPECT_TRUE(guitest::WaitFor([&] { return count.paints > 0; })) << "the window paints no more";
        if (HasFailure()) break;
    }
    EXPECT_GT(met, 0);
    widget.removeEventFilter(&count);
}

// Near the limit the reserve is let go of before the press reaches the
// control: what the press's handling takes comes from the reserve's pages,
// not from pages the system may not have; with room beside the reserve it
// stays held through the press.
TEST_F(LastGuardTest, APressNearTheLimitFindsTheReserveLetGoOf) {
    ui::CommandButton* button = g().meshdeletebut;
    const std::function<void()> command = button->Click;
    button->setEnabled(true);
    for (const bool short_ : {false, true}) {
        SCOPED_TRACE(short_ ? "less than the reserve beside it" : "the reserve's worth beside it");
        ASSERT_TRUE(HoldMemoryReserve());
        ScopedAvailableMemory room(short_ ? kMemoryReserve - 1 : 4 * kMemoryReserve);
        std::optional<bool> heldAtTheHandler;
        button->Click = [&heldAtTheHandler] { heldAtTheHandler = MemoryReserveHeld(); };
        Press(button);
        ASSERT_TRUE(heldAtTheHandler.has_value()) << "the press ran its handler";
        EXPECT_EQ(*heldAtTheHandler, !short_);
    }
    button->Click = command;
    // The pointer's move over a control, before any press, lets it go as
    // well: the control may repaint itself for it.
    ASSERT_TRUE(HoldMemoryReserve());
    {
        ScopedAvailableMemory room(kMemoryReserve - 1);
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &move);
        EXPECT_FALSE(MemoryReserveHeld()) << "a move with less than the reserve beside it";
    }
    // Idle again with room for it, the program holds it again.
    {
        ScopedAvailableMemory room(4 * kMemoryReserve);
        QEventLoop idle;
        QTimer::singleShot(50, &idle, &QEventLoop::quit);
        idle.exec();
        EXPECT_TRUE(MemoryReserveHeld()) << "taken back as the program went idle";
    }
}

}  // namespace
}  // namespace mirvak::geomtest
