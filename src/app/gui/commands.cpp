/*
 * Checks a menu row against the rows already accepted, giving a message that quotes its caption
 * and object name (empty text for a null one), or an empty string when the row can be added.
 */
#include "app/gui/commands.h"

#include <string_view>

namespace mirvak {

std::string CommandRowFault(const CommandRow& row, const std::vector<CommandRow>& added) {
    const std::string named = "The menu command \"" + std::string(row.caption ? row.caption : "") + "\" (" +
                              std::string(row.name ? row.name : "") + ") ";
    if (!row.caption || !*row.caption) return named + "has no caption.";
    if (!row.name || !*row.name) return named + "has no object name.";
    if (!row.run) return named + "runs nothing.";
    // Only the first earlier row with the same object name is named.
    for (const CommandRow& other : added)
        if (std::string_view(other.name) == row.name)
            return named + "has the object name of \"" + other.caption + "\".";
    return {};
}

}  // namespace mirvak
