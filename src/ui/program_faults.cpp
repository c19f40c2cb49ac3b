#include "ui/program_faults.h"

#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

namespace mirvak::ui {

namespace {

Q_LOGGING_CATEGORY(PostEditFaultCategory, "mirvak.postedit")
Q_LOGGING_CATEGORY(SceneFaultCategory, "mirvak.scene")

const QLoggingCategory& CategoryOf(ProgramFault fault) {
    return fault == ProgramFault::Scene ? SceneFaultCategory() : PostEditFaultCategory();
}

ProgramFaultSink programFaultSink = nullptr;

}  // namespace

const char* ProgramFaultCategory(ProgramFault fault) noexcept {
    return fault == ProgramFault::Scene ? "mirvak.scene" : "mirvak.postedit";
}

void TellProgramFault(ProgramFault fault, std::string_view text, std::optional<int64_t> count) {
    // The text in a buffer of its own: a fault is told where memory may
    // have run out: the text's first 200 characters, a space, the count's
    // 20 at most, the end.
    std::array<char, 224> line{};
    size_t length = std::min<size_t>(text.size(), 200);
    std::memcpy(line.data(), text.data(), length);
    if (count) {
        line[length++] = ' ';
        length = static_cast<size_t>(std::to_chars(line.data() + length, line.data() + line.size() - 1, *count).ptr -
                                     line.data());
    }
    line[length] = '\0';
    if (programFaultSink) programFaultSink(ProgramFaultCategory(fault), std::string_view(line.data(), length));
    const QLoggingCategory& category = CategoryOf(fault);
    if (category.isWarningEnabled())
        QMessageLogger(nullptr, 0, nullptr, category.categoryName()).warning("%s", line.data());
}

ProgramFaultSink SetProgramFaultSink(ProgramFaultSink sink) noexcept { return std::exchange(programFaultSink, sink); }

}  // namespace mirvak::ui
