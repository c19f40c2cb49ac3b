// The last guard of the event loop: a want of memory that a handler lets out
// becomes a message, nothing else changes, and the program goes on.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>
#include <new>
#include <string>

#include "geometry_window_support.h"
#include "ui/application.h"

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
        testing::internal::CaptureStderr();
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(&failing, &event);
        const std::string written = testing::internal::GetCapturedStderr();
        EXPECT_EQ(dialogs.MsgBoxPrompts(), std::vector<std::string>{ui::kWantOfMemoryMessage});
        EXPECT_EQ(written, std::string(ui::kWantOfMemoryMessage) + "\n");
    }
    ui::SetDialogs(&h.dialogs);
}

}  // namespace
}  // namespace mirvak::geomtest
