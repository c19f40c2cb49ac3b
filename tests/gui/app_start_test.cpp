#include <QMainWindow>
#include <gtest/gtest.h>

#include "app/gui/frmmirvak.h"

namespace mirvak {
namespace {

TEST(MainWindow, StartsWithNoProjectCaption) {
    State state;
    frmmirvak window(state, "/tmp");
    EXPECT_EQ(window.windowTitle().toStdString(), "Mirvak v1.1 <none>");
    EXPECT_EQ(state.RenderMode, "wire");
    EXPECT_EQ(state.LODPickCounter, 1000);
}

}  // namespace
}  // namespace mirvak
