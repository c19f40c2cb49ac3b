// The two colour-entry pages of the texture window, transparency and
// illumination, as one page controller without any window.
//
// A page edits one ordered list of TintEntry records of the current texture:
// the order is the priority (where several entries match a colour the last
// one decides). The page keeps its state in its controls; TintPage below is
// that state as the page's handler reads it from the controls before an
// operation and writes it back after it:
//  - Texture: the current row of the page's texture list (-1 for none);
//  - Lists: the red, green and blue colour lists. Row k of each is entry k,
//    showing TintRow of its Red, Green or Blue. The focused entry is the red
//    list's current row; the selected entries are the red list's selected
//    rows, which the green and blue lists mirror;
//  - Editors: the level and tolerance boxes and bars and the level swatch;
//  - Offer: the colour swatch and its tool tip, the colour on offer, which a
//    click on the viewer adds as a new entry while the tool tip is not empty.
//
// Each operation changes the model and the TintPage and says in
// TintPageEffects what the handler must then do around it (write the rows,
// lists, boxes and swatches back, redraw the viewer's marks, make the keyed
// view texture, tick the texture's row, rebuild the scene, mark the model
// changed). A scroll bar's Change that the operation would set off by moving
// a bar is already folded into its result, so the handler writes the bars
// back with its Change handlers held off.
//
// Every operation changes nothing at all (empty effects) when the page's
// texture list names no texture, or when the three colour lists do not hold
// exactly one row per entry of that texture.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/bitmap.h"
#include "model/post_edit.h"
#include "model/state.h"

namespace mirvak {

enum class TintPageKind { Transparency, Illumination };

// What tells the two pages apart.
struct TintPageDescription {
    TintPageKind Kind;
    int32_t LevelMin;  // the level bar's range: opacity 0..255, brightness 1..16
    int32_t LevelMax;
    uint8_t NewEntryLevel;  // Level of an entry added from the viewer
    int32_t BlankLevel;     // the level bar with no entry focused
    // The level swatch is the grey SwatchBase + SwatchStep * level (limited
    // to 0..255): white at opacity 0 and black at 255; black at brightness 1
    // and white at 16.
    int32_t SwatchBase;
    int32_t SwatchStep;
    // The transparency page keys the current texture's view texture on the
    // focused entry; the illumination page makes no view texture.
    bool KeyedTexture;

    std::vector<TintEntry>& Entries(Texture& texture) const;
    const std::vector<TintEntry>& Entries(const Texture& texture) const;
    // RGB(g, g, g) for the level's grey g.
    int32_t LevelSwatch(int32_t level) const;
    int32_t BlankLevelSwatch() const { return LevelSwatch(BlankLevel); }
};

extern const TintPageDescription kTransparencyPage;
extern const TintPageDescription kIlluminationPage;

// The two values an entry's box and bar pair edits.
enum class TintValue { Level, Tolerance };

inline constexpr int32_t kToleranceMin = 0;
inline constexpr int32_t kToleranceMax = 255;
inline constexpr int32_t kBlankTintSwatch = 0x808080;  // the colour swatch with nothing on offer

// One colour list: a selection flag per row and the current (focused) row.
struct TintList {
    std::vector<bool> Selected;
    int32_t Focused = -1;

    int32_t RowCount() const { return static_cast<int32_t>(Selected.size()); }
    bool AnySelected() const;
    friend bool operator==(const TintList&, const TintList&) = default;
};

// The level and tolerance boxes and bars and the level swatch.
struct TintEditors {
    bool Enabled = false;
    int32_t LevelBar = 0;
    std::string LevelText;
    int32_t LevelSwatch = 0;  // colour value R + G * 256 + B * 65536
    int32_t ToleranceBar = 0;
    std::string ToleranceText;

    friend bool operator==(const TintEditors&, const TintEditors&) = default;
};

// The colour swatch: its background colour and its tool tip.
struct ColourOffer {
    int32_t Colour = kBlankTintSwatch;  // colour value R + G * 256 + B * 65536
    std::string ToolTip;                // "R, G, B" while a colour is on offer, else ""

    bool Offered() const { return !ToolTip.empty(); }
    friend bool operator==(const ColourOffer&, const ColourOffer&) = default;
};

struct TintPage {
    int32_t Texture = -1;
    std::array<TintList, 3> Lists;  // red, green, blue
    TintEditors Editors;
    ColourOffer Offer;
};

enum class KeyedTextureStep {
    None,
    Keyed,    // key on KeyColour with KeyTolerance on all three channels
    Unkeyed,  // key colour 0, tolerance 0, keying off
};

enum class MarksStep {
    None,
    Redraw,  // clear the viewer, then mark what the red list's selected entries match
    Clear,   // clear the viewer only
};

struct TintPageEffects {
    bool Rows = false;     // the colour lists' rows are to be written again from the entries (TintPageRows)
    bool Lists = false;    // the lists' selections and current rows changed
    bool Editors = false;  // the boxes, bars, level swatch or their enabled state changed
    bool Offer = false;    // the colour swatch or its tool tip changed
    MarksStep Marks = MarksStep::None;
    KeyedTextureStep Keyed = KeyedTextureStep::None;
    int32_t KeyColour = 0;  // Red * 65536 + Green * 256 + Blue
    uint8_t KeyTolerance = 0;
    int8_t TextureChecked = -1;  // the current texture's row check box: -1 untouched, 0 cleared, 1 ticked
    bool Scene = false;          // rebuild the scene
    bool ModelChanged = false;   // mark the model changed

    friend bool operator==(const TintPageEffects&, const TintPageEffects&) = default;
};

// The kind of change that ends an operation, as its scene rebuild and mark
// say: both EditKind::TextureValue, the mark alone TextureEntries, the scene
// alone TexturePreview, neither ControlsOnly (the page written back and
// nothing else). An applied level or tolerance value (ChangeBar, ApplyBox)
// always rebuilds the scene and marks the model: it ends as a TextureValue.
EditKind TintPageEditKind(const TintPageEffects& effects);

// The current texture's entries when the page shows them (see the file
// comment), else null.
std::vector<TintEntry>* PageEntries(State& state, const TintPageDescription& page, const TintPage& pageState);
const std::vector<TintEntry>* PageEntries(const State& state, const TintPageDescription& page,
                                          const TintPage& pageState);

// The rows of the three colour lists for the current texture's entries.
std::array<std::vector<std::string>, 3> TintPageRows(const State& state, const TintPageDescription& page,
                                                     const TintPage& pageState);

// The editors with no entry focused: disabled, the level bar at the page's
// blank level, the tolerance bar at 0, both boxes empty, the level swatch of
// the blank level.
TintEditors BlankEditors(const TintPageDescription& page);

// The editors showing entry, from those shown: enabled, the bars on its
// Level and Tolerance (a Level outside the level bar's range leaves that
// bar where shown has it), the boxes on their values, the level swatch of
// its Level.
TintEditors EditorsOf(const TintPageDescription& page, const TintEntry& entry, TintEditors shown);

// "R, G, B" in plain decimal.
std::string OfferText(int red, int green, int blue);

// A key or mouse button released in colour list `source` (0 red, 1 green,
// 2 blue). Nothing when that list has no rows or no current row. Otherwise
// the three lists take one current row (the source's when it is selected,
// else the highest selected row, else none) and the source's selection; the
// marks are redrawn; the editors and the swatch show the focused entry (the
// bars move to its Level and Tolerance; a Level outside the level bar's
// range leaves the bar where it is and the box shows the stored value) or
// are blanked; the keyed view texture follows on the transparency page; the
// scene is rebuilt. No entry changes. When a bar moved, its Change would have
// run and marked the model changed, so ModelChanged is set then.
TintPageEffects SyncTintLists(State& state, const TintPageDescription& page, TintPage& pageState, int source);

// A bar's Change: the bar now holds value (the page state takes it). Nothing more
// unless a row of the red list is selected, there is a focused entry and the
// value lies in the bar's range; then the box shows the value, the focused
// entry takes it, the marks, the keyed view texture (transparency) and the
// scene follow, and the model is marked changed.
TintPageEffects ChangeBar(State& state, const TintPageDescription& page, TintPage& pageState, TintValue which,
                          int32_t value);

// A box applied (Enter, or the focus leaving it) with text. Text that is not
// a whole number after rounding halves to even, or lies outside the bar's
// range, applies nothing: the box shows the bar's value again. Otherwise the
// bar takes the value (running ChangeBar when it moves) and, when there is a
// current texture and a focused entry, whatever is selected, the focused
// entry takes it as in ChangeBar; the box keeps the text as typed unless the
// bar's Change rewrote it.
TintPageEffects ApplyBox(State& state, const TintPageDescription& page, TintPage& pageState, TintValue which,
                         std::string_view text);

// The colour on offer at viewer position (x, y) over bitmap (null for a
// texture shown as the unreadable-bitmap placeholder, or no texture): the
// bitmap's own colour at that pixel with its "R, G, B" tool tip when
// 0 <= x < Width and 0 <= y < Height; otherwise nothing is offered and the
// swatch takes shownColour, the colour the viewer shows there (the blank
// grey when that is -1, outside the viewer).
ColourOffer OfferAt(const Bitmap* bitmap, double x, double y, int32_t shownColour);

// The pointer moved over the viewer: the offer of OfferAt for the current
// texture's picture. Changes no model data.
TintPageEffects MoveOverViewer(const State& state, const TintPageDescription& page, TintPage& pageState, double x,
                               double y, int32_t shownColour);

// A click on the viewer: while a colour is on offer, a new last entry of
// that colour (Tolerance 0, the page's new-entry level), its rows unselected,
// the texture's row ticked, the model marked changed. No selection, mark or
// editor changes.
TintPageEffects PickColour(State& state, const TintPageDescription& page, TintPage& pageState);

// The priority mover: the focused entry changes places with the one before
// it (Up) or after it (Down), rows, selection flags and the focus with it.
// Nothing at the first (Up) or last (Down) row or without a focused entry.
// The model is marked changed; nothing else needs redrawing.
enum class TintMove { Up, Down };
TintPageEffects MoveFocusedEntry(State& state, const TintPageDescription& page, TintPage& pageState, TintMove move);

// "Remove selected": with no row of the red list selected, only the scene is
// rebuilt. Otherwise every entry whose red row is selected goes with its
// rows (the others keep their order and their flags), no list keeps a
// current row, the editors and the swatch are blanked, the marks cleared,
// the view texture unkeyed (transparency), the texture's row ticked while
// entries remain, the scene rebuilt and the model marked changed.
TintPageEffects RemoveSelected(State& state, const TintPageDescription& page, TintPage& pageState);

}  // namespace mirvak
