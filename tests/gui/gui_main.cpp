// Widget and view tests share one application object, the program's own.
#include <gtest/gtest.h>

#include "gui_test_util.h"
#include "ui/application.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    mirvak::ui::Application app(argc, argv);
    mirvak::guitest::PlatformCursorFlashTime() = QApplication::cursorFlashTime();
    return RUN_ALL_TESTS();
}
