// Which menu commands' items are enabled at start-up, after new and after
// open, by the Enabled of their rows, and what the menus hold at start-up:
// the items come from the rows, so a new row is checked by every test that
// looks at these moments, and no list here names it.
#pragma once

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <optional>
#include <string>
#include <vector>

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

// An item as the user sees it: its caption, and "(disabled)" and
// "(checked)" after it when it is.
inline std::string ItemShown(const std::string& caption, bool enabled, bool checked) {
    return caption + (enabled ? "" : " (disabled)") + (checked ? " (checked)" : "");
}

// The menus at start-up. The File, Calculate, Fix and Info menus hold the
// items of their command rows, in the rows' order, each enabled as its row
// says; among them the program's own items come in the order and with the
// states listed here, whatever rows stand between them. The other menus
// hold the items listed, and nothing else.
inline void ExpectMenusAsAtStartUp(const frmmirvak& w) {
    struct MenuItems {
        QMenu* menu;
        const char* caption;
        std::optional<Menu> commands;  // the menu of command rows it is
        std::vector<std::string> items;
    };
    const auto off = [](const char* caption) { return ItemShown(caption, false, false); };
    const auto on = [](const char* caption) { return ItemShown(caption, true, false); };
    const auto checked = [](const char* caption) { return ItemShown(caption, true, true); };
    const std::vector<MenuItems> menus = {
        {w.filemenu,
         "File",
         Menu::File,
         {on("new .KVZ"), on("open .KVZ"), off("save .KVZ"), off("import .OPT"), off("import .DXF"), off("import .OBJ"),
          off("import .KVZ"), off("create .OPT (XWA)"), off("create .OPT (XvT)")}},
        {w.calculatemenu,
         "Calculate",
         Menu::Calculate,
         {on("Face Normals"), on("Vertex Normals"), on("Hitzones"), on("Transformations"), on("Texture Coordinates"),
          on("Software Vectors (resolution)"), off("Software Vectors (compatibility)")}},
        {w.fixmenu, "Fix", Menu::Fix, {on("Vertex Order"), on("Quad2Tri"), on("Tri2Quad"), off("Coincident Vertices")}},
        {w.optionmenu, "Options", std::nullopt, {on("Colors"), on("Drawing")}},
        {w.colormenu,
         "Colors",
         std::nullopt,
         {on("Primary Select (Textured)"), on("Primary Select (Wire)"), on("Secondary Select (Textured)"),
          on("Secondary Select (Wire)"), on("Normals"), on("Software Vectors (1)"), on("Software Vectors (2)"),
          on("Hitzones (Mesh)"), on("Hitzones (Target)"), on("Transformations (Rotate)"),
          on("Transformations (Translate)"), on("Transformations (Scale)")}},
        {w.drawingmenu, "Drawing", std::nullopt, {on("Faces"), on("Lines")}},
        {w.facemenu, "Faces", std::nullopt, {checked("All Faces"), on("Front Faces")}},
        {w.linemenu, "Lines", std::nullopt, {checked("Antialiasing On")}},
        {w.infomenu, "Info", Menu::Info, {on("Face Count"), on("Error Check"), on("Model Dimensions")}},
    };
    for (const MenuItems& m : menus) {
        SCOPED_TRACE(m.caption);
        EXPECT_EQ(m.menu->title().toStdString(), m.caption);
        std::vector<std::string> shown;
        for (const QAction* item : m.menu->actions())
            shown.push_back(ItemShown(item->text().toStdString(), item->isEnabled(), item->isChecked()));
        if (!m.commands) {
            EXPECT_EQ(shown, m.items);
            continue;
        }
        std::vector<std::string> rows;
        for (const frmmirvak::CommandItem& command : w.Commands())
            if (command.row.menu == *m.commands)
                rows.push_back(ItemShown(command.row.caption, EnabledAt(command.row.enabled, Moment::StartUp), false));
        EXPECT_EQ(shown, rows);
        // The program's own items, in their order.
        size_t next = 0;
        for (const std::string& item : shown)
            if (next < m.items.size() && item == m.items[next]) ++next;
        EXPECT_EQ(next, m.items.size()) << "missing, out of order or in another state: "
                                        << (next < m.items.size() ? m.items[next] : "");
    }
    std::vector<std::string> bar;
    for (const QAction* item : w.menuBar()->actions()) bar.push_back(item->text().toStdString());
    EXPECT_EQ(bar, (std::vector<std::string>{"File", "Calculate", "Fix", "Options", "Info", "Help"}));
    EXPECT_EQ(w.helpmenu->menu(), nullptr);
}

}  // namespace mirvak::guitest
