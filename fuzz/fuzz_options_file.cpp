// The options-file reader on any text: it takes what it can and never
// fails; what it read, the writer writes as the sixteen lines of an options
// file, and that text reads back as the same options and writes as the same
// bytes again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/options_file.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool SameOptions(const mirvak::Options& a, const mirvak::Options& b) {
    return a.Colors == b.Colors && a.Faces == b.Faces && a.AntialiasingOn == b.AntialiasingOn;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace mirvak;
    const Options read = ParseOptions(std::string_view(reinterpret_cast<const char*>(data), size));
    Require(read.Faces == FaceDrawing::AllFaces || read.Faces == FaceDrawing::FrontFaces);

    const std::string text = OptionsFileText(read);
    size_t lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
    Require(lines == 16 && text.ends_with("\r\n"));
    Require(text.starts_with("[COLORS]\r\n"));

    const Options back = ParseOptions(text);
    Require(SameOptions(back, read));
    Require(OptionsFileText(back) == text);
    return 0;
}
