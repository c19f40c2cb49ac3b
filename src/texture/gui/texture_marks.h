// MarkMatchingPixels on a page of the texture window: the page's viewer
// shows in RGB(255, 0, 255) every pixel of the current texture that one of
// the page's selected colour entries matches.
#pragma once

#include "model/bitmap_file.h"
#include "model/state.h"
#include "texture/tint_page.h"

namespace mirvak {

class frmtexture;
namespace ui {
class ListBox;
}

// In this order: the viewer's marks are cleared; for every row of the page's
// red colour list, the two colour lists other than source take source's
// selection of that row; then every viewer pixel within the bitmap's size
// (ReadBitmapSize of the current texture's file, through bitmaps, so that
// the header is read once for every change of the file, not for every click;
// bounded by the viewer's drawing area) that lies within Tolerance of a
// selected entry (the red list's selected rows) on red, green and blue is set
// to RGB(255, 0, 255). The current texture is the current row of the page's
// texture list. Returns false when there is no current texture or its
// bitmap's size cannot be read; the viewer is then left cleared and unmarked
// (the selection is copied all the same).
bool MarkMatchingPixels(frmtexture& window, const State& state, const TintPageDescription& page, ui::ListBox& source,
                        BitmapCache& bitmaps);

}  // namespace mirvak
