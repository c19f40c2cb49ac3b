#include "model/view_lists.h"

#include <algorithm>

namespace mirvak {

PaintCounts& PaintCounts::operator+=(const PaintCounts& more) {
    Lists += more.Lists;
    WireFaces += more.WireFaces;
    TexturedFaces += more.TexturedFaces;
    TextureChanges += more.TextureChanges;
    MarkVertices += more.MarkVertices;
    return *this;
}

namespace {

struct PaintParts {
    uint64_t Wire = 0, Textured = 0;
};

PaintParts PartsOf(const PaintCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const uint64_t wire = count(counts.Lists) * kPaintBytesPerList + count(counts.WireFaces) * kPaintBytesPerWireFace +
                          count(counts.MarkVertices) * kPaintBytesPerMarkVertex;
    const uint64_t textured = count(counts.TexturedFaces) * kPaintBytesPerTexturedFace +
                              count(counts.TextureChanges) * kPaintBytesPerTextureChange;
    return {wire, textured};
}

}  // namespace

uint64_t PaintBytes(const PaintCounts& counts) { return PaintBytesBeyond(counts, {}); }

uint64_t PaintBytesBeyond(const PaintCounts& after, const PaintCounts& before) {
    // What the frame draws more, counted before the most is taken: a frame
    // of more than the most draws more than one of the most as well.
    const PaintParts a = PartsOf(after), b = PartsOf(before);
    const uint64_t wire = std::min<uint64_t>(a.Wire > b.Wire ? a.Wire - b.Wire : 0, kPaintWireMost);
    const uint64_t textured =
        std::min<uint64_t>(a.Textured > b.Textured ? a.Textured - b.Textured : 0, kPaintTexturedMost);
    return std::min<uint64_t>(wire + textured, kPaintBytesMost);
}

}  // namespace mirvak
