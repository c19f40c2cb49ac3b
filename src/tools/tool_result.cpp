/*
 * Turns a memory shortfall into a tool's refusal text, empty when the need fits.
 */
#include "tools/tool_result.h"

#include "util/memory_room.h"
#include "util/message_text.h"

namespace mirvak {

// One figure serves as both parts of the need.
RefusalText ToolMemoryRefusal(uint64_t need) { return ToolMemoryRefusal(MemoryNeed{need, need}); }

RefusalText ToolMemoryRefusal(const MemoryNeed& need) {
    const std::string shortfall = MemoryShortfall(need);
    if (shortfall.empty()) return {};
    return "Nothing was changed. " + SentenceStart(shortfall) + ".";
}

}  // namespace mirvak
