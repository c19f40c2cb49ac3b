#include "view/software_renderer.h"

#include <array>
#include <cstddef>

namespace mirvak {

namespace {

// The marks of a software rasteriser, in small letters.
constexpr std::array<std::string_view, 10> kSoftwareRendererMarks = {
    "llvmpipe",             // Mesa's Gallium rasteriser (also the lavapipe under zink)
    "softpipe",             // Mesa's Gallium reference rasteriser
    "swrast",               // Mesa's classic rasteriser, by its driver's name
    "software rasterizer",  // the same by its renderer text
    "mesa offscreen",       // Mesa's off-screen driver of old
    "mesa x11",             // Mesa's X11 driver without the DRI
    "swiftshader",          // Google's
    "gdi generic",          // Windows' own OpenGL 1.1
    "basic render driver",  // Windows' WARP, under D3D12 too
    "software renderer",    // Apple's, and others saying so
};

char SmallLetter(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether text holds mark (in small letters), letters compared without case.
bool HoldsMark(std::string_view text, std::string_view mark) {
    if (mark.size() > text.size()) return false;
    for (size_t at = 0; at + mark.size() <= text.size(); ++at) {
        size_t k = 0;
        while (k < mark.size() && SmallLetter(text[at + k]) == mark[k]) ++k;
        if (k == mark.size()) return true;
    }
    return false;
}

}  // namespace

bool IsSoftwareRenderer(std::string_view renderer, std::string_view vendor) {
    for (std::string_view mark : kSoftwareRendererMarks)
        if (HoldsMark(renderer, mark) || HoldsMark(vendor, mark)) return true;
    return false;
}

}  // namespace mirvak
