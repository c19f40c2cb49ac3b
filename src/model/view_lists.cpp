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

// The bytes of the first paint after a command of those counts at the
// given figures, as wire and textured each at most its most, together at
// most kPaintBytesMost.
struct PaintFigures {
    int64_t WireFace, MarkVertex, TexturedFace, TextureChange;
};

uint64_t BytesOf(const PaintCounts& counts, const PaintFigures& figures) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const auto per = [](int64_t bytes) { return static_cast<uint64_t>(bytes); };
    const uint64_t wire = count(counts.Lists) * per(kPaintBytesPerList) +
                          count(counts.WireFaces) * per(figures.WireFace) +
                          count(counts.MarkVertices) * per(figures.MarkVertex);
    const uint64_t textured =
        count(counts.TexturedFaces) * per(figures.TexturedFace) + count(counts.TextureChanges) * per(figures.TextureChange);
    return std::min<uint64_t>(std::min<uint64_t>(wire, kPaintWireMost) + std::min<uint64_t>(textured, kPaintTexturedMost),
                              kPaintBytesMost);
}

}  // namespace

uint64_t PaintBytes(const PaintCounts& counts) {
    return BytesOf(counts, {kPaintBytesPerWireFace, kPaintBytesPerMarkVertex, kPaintBytesPerTexturedFace,
                            kPaintBytesPerTextureChange});
}

uint64_t FrameBytes(const PaintCounts& counts) {
    const auto count = [](int64_t n) { return static_cast<uint64_t>(n > 0 ? n : 0); };
    const uint64_t states = (count(counts.Lists) + std::min(count(counts.TextureChanges), count(kFrameChangesMost))) *
                            count(kFrameBytesPerTextureChange);
    const uint64_t records = count(counts.WireFaces) * count(kFrameBytesPerWireFace) +
                             count(counts.MarkVertices) * count(kFrameBytesPerMarkVertex) +
                             count(counts.TexturedFaces) * count(kFrameBytesPerTexturedFace);
    return std::min<uint64_t>(states + records, kFrameBytesMost);
}

}  // namespace mirvak
