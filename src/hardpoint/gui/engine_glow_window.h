// The handlers of the engine-glow window. BindEngineGlowWindow connects its
// controls to them once, when the main window is built. The selected rows of
// engineglowlist are the glows the colour, size and angle boxes, the swatches
// and the direction reset change; its current row is the glow the window
// shows, the one the position boxes move (only while its row is selected)
// and "Set to Face" places.
//
// Every edit of a box, swatch or direction box ends with the engine-glow
// steps: the rounding pass, the window shown with the current glow when its
// row is selected and blanked otherwise, the scene, the mark (and for the
// KeyDown of a position or size box the repaints of the box and the view).
// A box's text is read only when some glow would take it; text the box
// cannot hold is refused with a message and changes nothing, and a stepped
// text stays as it was. Leaving a position or colour box that still shows
// the current glow's value writes nothing, as does leaving a size box whose
// text is the one it had when it got the focus.
#pragma once

#include <string>
#include <vector>

#include "app/gui/post_edit.h"
#include "app/gui/value_box.h"
#include "hardpoint/engine_glow_edit.h"

namespace mirvak {

class frmmirvak;
class frmengineglow;

void BindEngineGlowWindow(frmmirvak& main);

// The window's value boxes, in the order the window makes them: position,
// size and rotation of each axis, the inner and outer colour of each
// channel, then the nine direction boxes (locked), direction1 on top.
std::vector<ValueBoxRow> EngineGlowBoxRows(frmengineglow& w);

// KeyUp of engineglowlist, whatever the key: nothing without a current row;
// otherwise its glow is shown, selected or not (EngineGlowScreens selects
// its row), and the scene rebuilt.
void engineglowlist_KeyUp(frmmirvak& main);

// MouseUp of engineglowlist, whatever the button: the current row settles on
// a selected row (the lowest one when the click took the selection off it,
// none when no row is selected); then its glow is shown (the window blanked
// without one) and the scene rebuilt.
void engineglowlist_MouseUp(frmmirvak& main);

// "Add EG" and "Delete" (item_lists.h).
void egaddbut_Click(frmmirvak& main);
void egdeletebut_Click(frmmirvak& main);

// "Set to Face": nothing while facelist has no selected row, or when the
// current glow or face names nothing; otherwise the current glow (its row
// selected or not) is placed on the current face and sized from it, and shown
// again; the scene is rebuilt and the model marked changed, with no rounding
// pass over the model (the glow comes rounded). A size beyond a Single is
// refused with a message.
void egsetfacebut_Click(frmmirvak& main);

// The colour boxes (Reginnertext .. Aegoutertext): every selected glow's
// component := the text read as a Byte (halves to even, 0..255).
EditOutcome egcolourtext_Apply(frmmirvak& main, GlowColour colour, int component, const std::string& text);

// Click of eginnerdisplay, egouterdisplay: the colour dialog opens with the
// swatch's R, G and B boxes (R + 256 x G + 65536 x B); the colour confirmed goes into R, G and B of
// every selected glow's colour. Cancel changes nothing.
void egswatch_Click(frmmirvak& main, GlowColour colour);

// Xegtext, Yegtext, Zegtext (axes X, Y, Z): the current glow, when its row is
// selected, gets the text read as a Single.
EditOutcome egpositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text);

// Widthegtext, Heightegtext, Lengthegtext (change-only): every selected glow
// gets the text read as a Single.
EditOutcome egsizetext_Apply(frmmirvak& main, GlowSize size, const std::string& text);

// Xegangletext, Yegangletext, Zegangletext (Enter, leaving): the directions
// of every selected glow turned by the three boxes' angles (TurnEngineGlows);
// the refresh shows "0" in them again.
EditOutcome egangletext_Apply(frmmirvak& main);

// MouseUp of any of the nine direction boxes: the directions of every
// selected glow back to (1, 0, 0), (0, 1, 0), (0, 0, 1).
void egdirectiontext_MouseUp(frmmirvak& main);

}  // namespace mirvak
