// The handlers of the texture window's two colour-entry pages, transparency
// and illumination. One set of handlers serves both pages: each takes the
// page's description (kTransparencyPage or kIlluminationPage) and works on
// that page's controls (frmtexture::Page).
//
// Every handler reads the page's controls into a TintPage (the current
// texture through the current items), runs the page operation of
// texture/tint_page.h and ends through EndEdit with the steps of the kind
// its effects name (TintPageEditKind: scene rebuild, mark), whose rows step
// writes back what the operation's effects name (rows, selections and
// current rows, editors, swatch, marks, the keyed view texture of the current
// texture, the texture row's check box). A level or tolerance value, from
// its bar or its box, ends the same way: the steps of EditKind::TextureValue
// when the value applied; otherwise the page is written back and no other
// step runs (EditKind::ControlsOnly). The bars
// are written back with their Change handlers held off: the operation has
// already done what those nested Changes would have done, so one handler
// marks, rebuilds the view texture and the scene once.
//
// Without a current texture, or with colour lists that do not match its
// entries, no handler changes the model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "texture/tint_page.h"

namespace mirvak {

class frmmirvak;
struct TintPageControls;

// A page's two value boxes, the tolerance box and the level box: named by
// the page's prefix ("trans", "illum") and their role ("colortolerancetext",
// the level's word and "text": "transopacitytext"), with the tool tips
// "color tolerance" and the level's word. Both apply on Enter and whenever
// the focus leaves them (valuetext_Apply) and do not step; the page's own
// handlers write them.
std::vector<ValueBoxRow> TintPageBoxRows(const TintPageDescription& page, TintPageControls& c,
                                         const std::string& prefix, const std::string& level);

// The colour entries the user chose on both pages (the rows selected and
// focused, with the rows and the texture they were of), read before the
// windows are shown again from the model after a want of memory, which
// writes the pages anew, and chosen again after it (ChooseTintAgain) where
// a page shows the same texture and rows: its bars, boxes, swatches, marks
// and keyed view texture then show the focused entry as the model holds
// it, as a click on its row shows it; nothing of the model changes, nor
// its mark.
struct TintChoices {
    std::array<TintPage, 2> Pages;
    std::array<std::vector<std::string>, 2> Rows;  // the red list's
};
TintChoices ReadTintChoices(const frmmirvak& main);
void ChooseTintAgain(frmmirvak& main, const TintChoices& choices);

// Connects both pages' controls to the handlers below.
void BindTintPages(frmmirvak& main);

// KeyUp and MouseUp of colour list source (0 red, 1 green, 2 blue), whatever
// the key or button: SyncTintLists.
void tintlist_KeyUp(frmmirvak& main, const TintPageDescription& page, int source);

// Change of the level bar (opacity or brightness) or the tolerance bar:
// ChangeBar with the bar's value, ending as the box's apply does.
void valuebar_Change(frmmirvak& main, const TintPageDescription& page, TintValue which);

// The level or tolerance box applied (Enter, or the focus leaving it):
// ApplyBox with its text. Text that is no whole number in the bar's range
// applies nothing, tells nothing and shows the bar's value again: the
// outcome then ends as EditKind::ControlsOnly (no step but the rows runs).
EditOutcome valuetext_Apply(frmmirvak& main, const TintPageDescription& page, TintValue which, const std::string& text);

// MouseMove over the viewer at (x, y) in its pixels: the zoom box shows the
// 17 x 17 viewer pixels around the pointer, four times enlarged, under the
// pointer overlay (neighbours outside the viewer stay grey); the swatch
// offers the bitmap's colour there (MoveOverViewer).
void textureviewer_MouseMove(frmmirvak& main, const TintPageDescription& page, float x, float y);

// Click on the viewer: the colour on offer becomes a new last entry
// (PickColour).
void textureviewer_Click(frmmirvak& main, const TintPageDescription& page);

// UpClick and DownClick of the priority mover (MoveFocusedEntry).
void prioritymover_Click(frmmirvak& main, const TintPageDescription& page, TintMove move);

// Click of "Remove selected" (RemoveSelected).
void removecolor_Click(frmmirvak& main, const TintPageDescription& page);

// KeyUp and MouseUp of the page's texture list (transtexturelist,
// illumtexturelist): TextureScreens with the current texture (-1 for none),
// which fills both pages.
void tinttexturelist_KeyUp(frmmirvak& main, const TintPageDescription& page);

}  // namespace mirvak
