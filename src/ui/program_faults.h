// The faults the program finds in itself while it runs: steps after a
// command that cannot do what they were asked (EndEdit's, category
// "mirvak.postedit") and a scene build that compiled a list nothing counted
// (the scene builder's, "mirvak.scene"). Never a stop in the user's
// command: each is told through TellProgramFault, which hands it to the
// sink a test installs (SetProgramFaultSink), whatever the logging rules
// let through, and logs it as a warning of its category. So the tests that
// run every command fail on such a fault even where QT_LOGGING_RULES turns
// the categories off (tests/gui/post_edit_faults.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirvak::ui {

enum class ProgramFault {
    PostEdit,  // "mirvak.postedit"
    Scene,     // "mirvak.scene"
};

// The name of the fault's category, which lives as long as the program.
const char* ProgramFaultCategory(ProgramFault fault) noexcept;

// Tells a fault: `text`, with ` count` after it when there is one (up to
// 200 characters of it). The sink gets it first, taking no memory of the
// program's heap; then the log, which may take a little.
void TellProgramFault(ProgramFault fault, std::string_view text, std::optional<int64_t> count = std::nullopt);

// Where the faults told go besides the log: a function a test installs,
// called with the category's name and the text of each. Returns the sink
// before (null: none), for the test to put back.
using ProgramFaultSink = void (*)(const char* category, std::string_view text);
ProgramFaultSink SetProgramFaultSink(ProgramFaultSink sink) noexcept;

}  // namespace mirvak::ui
