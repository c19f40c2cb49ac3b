// What the paint of a scene draws, counted: what the view's estimates hold of
// a frame (view/scene_need.h: SceneCounts) and the table's frame figures
// price (model/view_lists.h: SortedBytes, FrameBytes).
#pragma once

#include <cstdint>

namespace mirvak {

struct PaintCounts {
    int64_t Lists = 0;  // the lists of faces and marks it calls
    int64_t WireFaces = 0;
    int64_t TexturedFaces = 0;  // in each pass
    int64_t TextureChanges = 0;
    int64_t MarkVertices = 0;

    PaintCounts& operator+=(const PaintCounts& more) {
        Lists += more.Lists;
        WireFaces += more.WireFaces;
        TexturedFaces += more.TexturedFaces;
        TextureChanges += more.TextureChanges;
        MarkVertices += more.MarkVertices;
        return *this;
    }
    friend bool operator==(const PaintCounts&, const PaintCounts&) = default;
};

}  // namespace mirvak
