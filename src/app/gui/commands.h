// The commands of the File, Calculate, Fix and Info menus: one row each,
// from which the main window makes the item, binds it, and switches it at
// start-up, after new and after open. No other place names an item.
//
// Each subsystem's gui folder writes its rows where their functions are and
// hands them over as a table (a function returning its rows); the main
// window reads the tables in the order of its list (frmmirvak.cpp,
// kCommandTables) and appends each row's item to its menu, so the menus'
// order is the tables' order and, inside a table, the rows' order.
//
// A row that cannot make an item (no caption, no object name, no function,
// or an object name another row has) is refused with a message naming it
// when the main window is built (CommandRowFault), before any item is made.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mirvak {

class frmmirvak;

enum class Menu { File, Calculate, Fix, Info };

// When the item is enabled. Start-up enables the Always items; new and open
// enable the WithProject items (an import needs a project to bring the file
// into); open, and an import, enable the WithModel items (they work on the
// model: save, the OPT writers), which start-up and new disable again.
// Never: built, and disabled for good.
enum class Enabled { Always, WithProject, WithModel, Never };

struct CommandRow {
    Menu menu;
    const char* caption;
    const char* name;  // the item's object name, by which code and tests find it
    Enabled enabled;
    // What the item runs.
    std::function<void(frmmirvak& main)> run;
};

// A subsystem's rows, in menu order.
using CommandTable = std::vector<CommandRow> (*)();

// Why the row cannot be added beside the rows already there; empty when it
// can.
std::string CommandRowFault(const CommandRow& row, const std::vector<CommandRow>& added);

}  // namespace mirvak
