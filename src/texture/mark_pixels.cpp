#include "texture/mark_pixels.h"

#include "model/colour_value.h"

#include <algorithm>

namespace mirvak {

int64_t MarkMatchingPixels(PixelGrid& grid, int32_t bitmapWidth, int32_t bitmapHeight,
                           const std::vector<TintEntry>& entries, const std::vector<bool>& entrySelected) {
    std::vector<const TintEntry*> selected;
    const size_t n = std::min(entries.size(), entrySelected.size());
    for (size_t k = 0; k < n; ++k)
        if (entrySelected[k]) selected.push_back(&entries[k]);
    if (selected.empty()) return 0;

    // Within the grid and within the size the header claims.
    const int32_t w = std::clamp(bitmapWidth, 0, std::max(grid.Width, 0));
    const int32_t h = std::clamp(bitmapHeight, 0, std::max(grid.Height, 0));
    if (grid.Colours.size() <
        static_cast<size_t>(std::max(grid.Width, 0)) * static_cast<size_t>(std::max(grid.Height, 0)))
        return 0;

    // A marked pixel reads as the mark colour for later entries and stays
    // marked whatever they find, so each pixel is marked when any selected
    // entry matches its colour as shown.
    int64_t marked = 0;
    for (int32_t y = 0; y < h; ++y) {
        int32_t* row = grid.Colours.data() + static_cast<size_t>(y) * static_cast<size_t>(grid.Width);
        for (int32_t x = 0; x < w; ++x) {
            const ColourBytes c = BytesOfColourValue(row[x]);
            for (const TintEntry* entry : selected) {
                if (entry->Matches(c.Red, c.Green, c.Blue)) {
                    row[x] = kMarkColour;
                    ++marked;
                    break;
                }
            }
        }
    }
    return marked;
}

}  // namespace mirvak
