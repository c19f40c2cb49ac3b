// The last guard of the event loop: a want of memory that a handler lets out
// becomes a message, nothing else changes, and the program goes on.
#include <QTimer>

#include <functional>
#include <new>

#include "geometry_window_support.h"
#include "ui/application.h"

namespace mirvak::geomtest {
namespace {

class LastGuardTest : public GeometryWindowTest {};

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

}  // namespace
}  // namespace mirvak::geomtest
