// Text files written by other programs may begin with a UTF-8 byte-order
// mark; every reader of text passes over it the same way.
#pragma once

#include <string_view>

namespace mirvak {

// The text without the UTF-8 byte-order mark at its start, when it has one.
inline std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

}  // namespace mirvak
