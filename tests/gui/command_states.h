// Which menu commands' items are enabled at start-up, after new and after
// open, by the Enabled of their rows: the items come from the rows, so a new
// row is checked by every test that looks at these moments.
#pragma once

#include <gtest/gtest.h>
#include <QAction>

#include "app/gui/frmmirvak.h"

namespace mirvak::guitest {

enum class Moment { StartUp, AfterNew, AfterOpen };

inline bool EnabledAt(Enabled when, Moment moment) {
    struct Row {
        Enabled when;
        bool startUp, afterNew, afterOpen;
    };
    constexpr Row kRows[] = {
        {Enabled::Always, true, true, true},
        {Enabled::WithProject, false, true, true},
        {Enabled::WithModel, false, false, true},
        {Enabled::Never, false, false, false},
    };
    for (const Row& row : kRows)
        if (row.when == when)
            return moment == Moment::StartUp ? row.startUp : moment == Moment::AfterNew ? row.afterNew : row.afterOpen;
    ADD_FAILURE() << "no row for Enabled " << static_cast<int>(when);
    return false;
}

// Every menu command's item enabled or not as its row says for the moment.
inline void ExpectCommandItemsAsAt(const frmmirvak& window, Moment moment) {
    ASSERT_FALSE(window.Commands().empty());
    for (const frmmirvak::CommandItem& command : window.Commands())
        EXPECT_EQ(command.item->isEnabled(), EnabledAt(command.row.enabled, moment)) << command.row.caption;
}

}  // namespace mirvak::guitest
