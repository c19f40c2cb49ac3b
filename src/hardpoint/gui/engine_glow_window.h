// The handlers of the engine-glow window. BindEngineGlowWindow connects its
// controls to them once, when the main window is built; those it shares with
// the hardpoint window (the list, "Add EG", "Delete", "Set to Face", the
// position boxes' rows) are item_lists.h's. The selected rows of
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
