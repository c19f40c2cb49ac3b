/*
 * Marks the pixels of the page's viewer that match a selected colour entry. The viewer is cleared,
 * and the three colour lists are made to share source's selection. The viewer's canvas is copied
 * into a PixelGrid and the grid is marked against the current texture's entries, with the bitmap's
 * size read through the cache. Only the pixels the marking changed are drawn back.
 */
#include "texture/gui/texture_marks.h"

#include <array>

#include "model/bitmap_file.h"
#include "texture/gui/frmtexture.h"
#include "texture/mark_pixels.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/units.h"
#include "util/file_io.h"
#include "util/paths.h"

namespace mirvak {

bool MarkMatchingPixels(frmtexture& window, const State& state, const TintPageDescription& page, ui::ListBox& source,
                        BitmapCache& bitmaps) {
    // A copy of the page's control pointers; the controls themselves are not copied.
    const TintPageControls controls = window.Page(page.Kind);
    ui::PictureBox& viewer = *controls.viewer;
    ui::ListBox& textures = *controls.texturelist;
    const std::array<ui::ListBox*, 3>& colours = controls.colours;
    ui::ListBox& red = *colours[0];

    viewer.Cls();
    const int rows = red.ListCount();
    std::vector<bool> selected(static_cast<size_t>(rows));
    // The red list's row count bounds the loop, so the lists are taken to have the same number of
    // rows.
    for (int i = 0; i < rows; ++i) {
        for (ui::ListBox* list : colours)
            if (list != &source) list->SetSelected(i, source.Selected(i));
        selected[static_cast<size_t>(i)] = red.Selected(i);
    }

    const int t = textures.ListIndex();
    // The viewer is already cleared and the selection already copied when this returns false.
    if (t < 0 || t >= state.TextureCount()) return false;
    const Texture& texture = state.Textures[static_cast<size_t>(t)];
    if (!IsPlainFileName(texture.FileName)) return false;
    const auto size = bitmaps.Size(InFolder(state.ProjectFolder, texture.FileName));
    if (!size) return false;

    const QImage& canvas = viewer.Canvas();
    PixelGrid grid;
    grid.Width = canvas.width();
    grid.Height = canvas.height();
    grid.Colours.resize(static_cast<size_t>(grid.Width) * static_cast<size_t>(grid.Height));
    for (int y = 0; y < grid.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < grid.Width; ++x)
            grid.Colours[static_cast<size_t>(y) * static_cast<size_t>(grid.Width) + static_cast<size_t>(x)] =
                ui::RGB(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    // The unmarked copy, so that only pixels the marking changed are drawn with PSet.
    const PixelGrid before = grid;
    const auto& entries = page.Entries(texture);
    // A count of zero means nothing changed, so no pixel is redrawn.
    if (MarkMatchingPixels(grid, size->first, size->second, entries, selected) == 0) return true;
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x)
            if (grid.At(x, y) != before.At(x, y)) viewer.PSet(x, y, grid.At(x, y));
    return true;
}

}  // namespace mirvak
