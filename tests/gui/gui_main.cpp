// Widget and view tests share one application object, the program's own. A
// fault the program reports of itself fails the test in which it is
// reported (post_edit_faults.h).
#include <gtest/gtest.h>

#include "gui_test_util.h"
#include "post_edit_faults.h"
#include "ui/application.h"
#include "util/memory_room.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    mirvak::ui::Application app(argc, argv);
    // The reserve the editor holds is let go of at each want of memory and
    // taken back, page by page, at the next reading with room: thousands of
    // times in the runs that fail each allocation in turn. The room read is
    // the same held or not; the tests of the reserve itself hold it.
    mirvak::HoldMemoryReserve(false);
    mirvak::guitest::PlatformCursorFlashTime() = QApplication::cursorFlashTime();
    const mirvak::guitest::ProgramFaultsFailTests faultsFail;
    return RUN_ALL_TESTS();
}
