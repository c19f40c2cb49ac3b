// What a command of the Calculate or Fix menu that may refuse reports from
// its core function, and the refusal of one that would need more memory
// than the process can get (a refusal carried back, util/refusal.h). A
// tool that grows the model, or takes memory in proportion to it while it
// works, counts its need before it changes anything and refuses then:
// under a memory limit the system ends a process that goes beyond it
// without a word, and the unsaved model would be lost.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "util/memory_room.h"
#include "util/refusal.h"

namespace mirvak {

struct ToolResult {
    bool Changed = false;  // it worked on a mesh: false for a model without meshes
    RefusalText Refusal;   // not empty: it changed nothing, and this says why

    static ToolResult Refused(RefusalText why) {
        ToolResult result;
        result.Refusal = std::move(why);
        return result;
    }
};

// Empty when `need` more bytes fit the memory the process can get
// (MemoryShortfall, util/memory_room.h); otherwise the refusal of a tool
// that would need them: "Nothing was changed. It needs about 120 MB of
// memory, and 80 MB are available."
RefusalText ToolMemoryRefusal(uint64_t need);
// The same for a need in two parts (MemoryNeed): a tool whose work's
// scratch goes before the view draws its result.
RefusalText ToolMemoryRefusal(const MemoryNeed& need);

}  // namespace mirvak
