// Any text as a project file, as open and merge read it (an older layout
// converted first): what is accepted must save, and what was saved must read
// back and save to the very same bytes. A broken check aborts, so the fuzzer
// reports it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/state.h"
#include "project/project_convert.h"
#include "project/project_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

mirvak::State StateOf(mirvak::ProjectContent& content) {
    mirvak::State state;
    state.Meshes = std::move(content.Meshes);
    state.MeshNames = std::move(content.MeshNames);
    state.Textures = std::move(content.Textures);
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ConvertedProject converted;
    if (FirstLine(text) != kProjectVersion) {
        if (ConvertProjectText(text, converted).Failed()) return 0;
        text = converted.Text;
    }
    ProjectContent content;
    if (ParseProjectFile(text, PickCounters{}, content).Failed()) return 0;

    std::string first;
    Require(FormatProjectFile(StateOf(content), first).empty());
    ProjectContent again;
    Require(!ParseProjectFile(first, PickCounters{}, again).Failed());
    std::string second;
    Require(FormatProjectFile(StateOf(again), second).empty());
    Require(second == first);
    return 0;
}
