// Widget and view tests share one application object, the program's own. A
// fault the program reports of itself fails the test in which it is
// reported (post_edit_faults.h).
#include <gtest/gtest.h>

#include "gui_test_util.h"
#include "post_edit_faults.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    mirvak::ui::Application app(argc, argv);
    mirvak::guitest::PlatformCursorFlashTime() = QApplication::cursorFlashTime();
    const mirvak::guitest::ProgramFaultsFailTests faultsFail;
    return RUN_ALL_TESTS();
}
