/*
 * Carries out the operations of the transparency and illumination colour pages on a page's state
 * (three colour lists, editors, colour offer) and the current texture's entries, and reports what
 * must be redrawn or stepped as a TintPageEffects. Both pages share every operation, and the page
 * description picks the entry list, the level range, the swatch grey and whether a keyed view
 * texture exists. The red list's current row and selection stand for the page: its focused entry
 * is the one the editors show and edit, and SyncTintLists copies its row and selection onto the
 * other two lists. Operations that write entries first reach them through PageEntries, so a
 * missing texture or lists of the wrong length leave the model untouched.
 */
#include "texture/tint_page.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/colour_value.h"
#include "model/value_text.h"
#include "panels/panel_rows.h"

namespace mirvak {

// Level runs 0-255 with swatch grey 255 - level, so level 255 shows black and 0 shows white; new
// and blank entries start at 255, and only this page keys its view texture.
const TintPageDescription kTransparencyPage{
    .Kind = TintPageKind::Transparency,
    .LevelMin = 0,
    .LevelMax = 255,
    .NewEntryLevel = 255,
    .BlankLevel = 255,
    .SwatchBase = 255,
    .SwatchStep = -1,
    .KeyedTexture = true,
};
// Level runs 1-16 with swatch grey 17 * level - 17, from 0 at level 1 to 255 at level 16, so the
// new-entry level 8 gives 119.
const TintPageDescription kIlluminationPage{
    .Kind = TintPageKind::Illumination,
    .LevelMin = 1,
    .LevelMax = 16,
    .NewEntryLevel = 8,
    .BlankLevel = 8,
    .SwatchBase = -17,
    .SwatchStep = 17,
    .KeyedTexture = false,
};

namespace {

// List 0 of the three is the red list, whose current row and selection the operations read as the
// page's own.
constexpr int kRed = 0;

TintList& Red(TintPage& pageState) { return pageState.Lists[kRed]; }
const TintList& Red(const TintPage& pageState) { return pageState.Lists[kRed]; }

// The entry at the red list's current row, when there is one.
template <class Entries>
auto FocusedEntry(Entries& entries, const TintPage& pageState) -> decltype(&entries[0]) {
    const int32_t k = Red(pageState).Focused;
    if (k < 0 || k >= static_cast<int32_t>(entries.size())) return nullptr;
    return &entries[static_cast<size_t>(k)];
}

// Each list's own current row names the component it shows; a list without
// one falls back on the red list's.
const TintEntry& EntryShownBy(const std::vector<TintEntry>& entries, const TintPage& pageState, int list) {
    int32_t k = pageState.Lists[static_cast<size_t>(list)].Focused;
    // The callers have checked that the red list's current row lies within entries, so the
    // fallback indexes with it directly.
    if (k < 0 || k >= static_cast<int32_t>(entries.size())) k = Red(pageState).Focused;
    return entries[static_cast<size_t>(k)];
}

// Level bars take the page's own range, while tolerance bars share one range on both pages.
int32_t BarMin(const TintPageDescription& page, TintValue which) {
    return which == TintValue::Level ? page.LevelMin : kToleranceMin;
}
int32_t BarMax(const TintPageDescription& page, TintValue which) {
    return which == TintValue::Level ? page.LevelMax : kToleranceMax;
}
int32_t& Bar(TintEditors& editors, TintValue which) {
    return which == TintValue::Level ? editors.LevelBar : editors.ToleranceBar;
}
std::string& Box(TintEditors& editors, TintValue which) {
    return which == TintValue::Level ? editors.LevelText : editors.ToleranceText;
}

// Only a page with a keyed view texture reports unkeying, and it also zeroes the reported key
// colour and tolerance.
void KeyOff(const TintPageDescription& page, TintPageEffects& fx) {
    if (!page.KeyedTexture) return;
    fx.Keyed = KeyedTextureStep::Unkeyed;
    fx.KeyColour = 0;
    fx.KeyTolerance = 0;
}

// On the page that has a keyed view texture: keyed on the focused entry, its
// colour read from each list's own current row.
void KeyOn(const TintPageDescription& page, const std::vector<TintEntry>& entries, const TintPage& pageState,
           TintPageEffects& fx) {
    const TintEntry* focused = FocusedEntry(entries, pageState);
    if (!page.KeyedTexture || !focused) return KeyOff(page, fx);
    fx.Keyed = KeyedTextureStep::Keyed;
    // List 0 supplies the red, list 1 the green and list 2 the blue component, each from its own
    // current row.
    fx.KeyColour = ViewColourOf(EntryShownBy(entries, pageState, 0).Red, EntryShownBy(entries, pageState, 1).Green,
                                EntryShownBy(entries, pageState, 2).Blue);
    fx.KeyTolerance = focused->Tolerance;
}

// The value v written into the focused entry, with what follows every
// applied value: the keyed view texture, the marks, the scene, the mark. A
// value the entry holds already keys the view texture and marks the picture
// as focusing the entry did: neither is made again (the scene then compiles
// no list, and the view needs no room).
void WriteFocused(const TintPageDescription& page, std::vector<TintEntry>& entries, TintPage& pageState,
                  TintValue which, int32_t v, TintPageEffects& fx) {
    // Precondition: a focused entry exists, as every caller checks first. held is taken before the
    // store, so it is true only when the value is unchanged.
    TintEntry& entry = *FocusedEntry(entries, pageState);
    uint8_t& value = which == TintValue::Level ? entry.Level : entry.Tolerance;
    const bool held = value == v;
    value = static_cast<uint8_t>(v);
    // Only the level has a swatch, and it follows the stored value.
    if (which == TintValue::Level) pageState.Editors.LevelSwatch = page.LevelSwatch(v);
    fx.Editors = true;
    if (!held) {
        KeyOn(page, entries, pageState, fx);
        fx.Marks = MarksStep::Redraw;
    }
    // Scene and model mark are reported even when the value was unchanged.
    fx.Scene = true;
    fx.ModelChanged = true;
}

// Disables the editors and withdraws the colour offer, reporting both for redraw.
void Blank(const TintPageDescription& page, TintPage& pageState, TintPageEffects& fx) {
    pageState.Editors = BlankEditors(page);
    pageState.Offer = ColourOffer{};
    fx.Editors = fx.Offer = true;
}

}  // namespace

std::vector<TintEntry>& TintPageDescription::Entries(Texture& texture) const {
    return Kind == TintPageKind::Transparency ? texture.TransparencyEntries : texture.IlluminationEntries;
}
const std::vector<TintEntry>& TintPageDescription::Entries(const Texture& texture) const {
    return Kind == TintPageKind::Transparency ? texture.TransparencyEntries : texture.IlluminationEntries;
}

// Clamps base + step * level to 0-255 and uses it for all three components; e.g. transparency
// level 100 gives 255 - 100 = 155.
int32_t TintPageDescription::LevelSwatch(int32_t level) const {
    const int32_t grey = std::clamp(SwatchBase + SwatchStep * level, 0, 255);
    return ColourValueOf(grey, grey, grey);
}

bool TintList::AnySelected() const { return std::find(Selected.begin(), Selected.end(), true) != Selected.end(); }

// Model changed with scene gives TextureValue, without scene TextureEntries; scene alone gives
// TexturePreview, and neither gives ControlsOnly.
EditKind TintPageEditKind(const TintPageEffects& effects) {
    if (effects.ModelChanged) return effects.Scene ? EditKind::TextureValue : EditKind::TextureEntries;
    return effects.Scene ? EditKind::TexturePreview : EditKind::ControlsOnly;
}

const std::vector<TintEntry>* PageEntries(const State& state, const TintPageDescription& page,
                                          const TintPage& pageState) {
    // Null when the current texture is out of range or any list's selection length differs from
    // the entry count; every operation that writes entries stops on null.
    if (pageState.Texture < 0 || pageState.Texture >= state.TextureCount()) return nullptr;
    const std::vector<TintEntry>& entries = page.Entries(state.Textures[static_cast<size_t>(pageState.Texture)]);
    for (const TintList& list : pageState.Lists)
        if (list.Selected.size() != entries.size()) return nullptr;
    return &entries;
}

std::vector<TintEntry>* PageEntries(State& state, const TintPageDescription& page, const TintPage& pageState) {
    // The cast only restores mutability to entries reached through a non-const State.
    return const_cast<std::vector<TintEntry>*>(PageEntries(static_cast<const State&>(state), page, pageState));
}

std::array<std::vector<std::string>, 3> TintPageRows(const State& state, const TintPageDescription& page,
                                                     const TintPage& pageState) {
    // A texture out of range gives three empty columns.
    if (pageState.Texture < 0 || pageState.Texture >= state.TextureCount()) return {};
    return TintColumns(page.Entries(state.Textures[static_cast<size_t>(pageState.Texture)]));
}

TintEditors BlankEditors(const TintPageDescription& page) {
    TintEditors editors;
    // Disabled editors at the page's blank level and zero tolerance, with both texts left empty.
    editors.Enabled = false;
    editors.LevelBar = page.BlankLevel;
    editors.LevelSwatch = page.BlankLevelSwatch();
    editors.ToleranceBar = 0;
    return editors;
}

TintEditors EditorsOf(const TintPageDescription& page, const TintEntry& entry, TintEditors shown) {
    // A level outside the page's range leaves the bar where it was while box and swatch still show
    // the entry's level; e.g. an illumination level 0 keeps the old bar value and a black swatch.
    if (entry.Level >= page.LevelMin && entry.Level <= page.LevelMax) shown.LevelBar = entry.Level;
    shown.LevelText = FormatValue(entry.Level);
    shown.LevelSwatch = page.LevelSwatch(entry.Level);
    shown.ToleranceBar = entry.Tolerance;
    shown.ToleranceText = FormatValue(entry.Tolerance);
    shown.Enabled = true;
    return shown;
}

std::string OfferText(int red, int green, int blue) {
    return FormatValue(static_cast<int32_t>(red)) + ", " + FormatValue(static_cast<int32_t>(green)) + ", " +
           FormatValue(static_cast<int32_t>(blue));
}

TintPageEffects SyncTintLists(State& state, const TintPageDescription& page, TintPage& pageState, int source) {
    // No effects for a source outside 0-2, a list without rows, a current row out of range, or
    // entries that do not match the lists.
    if (source < 0 || source > 2) return {};
    TintList& s = pageState.Lists[static_cast<size_t>(source)];
    if (s.RowCount() == 0 || s.Focused < 0 || s.Focused >= s.RowCount()) return {};
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries) return {};

    TintPageEffects fx;
    fx.Lists = true;
    // One current row for the three lists.
    int32_t focus = s.Focused;
    // An unselected current row passes the focus to the last selected row, or to none; e.g. focus
    // on row 2 with rows 1 and 3 selected moves it to row 3.
    if (!s.Selected[static_cast<size_t>(focus)]) {
        focus = -1;
        for (int32_t r = s.RowCount() - 1; r >= 0 && focus < 0; --r)
            if (s.Selected[static_cast<size_t>(r)]) focus = r;
    }
    // Copied before the loop, since the source list is one of those overwritten.
    const std::vector<bool> selection = s.Selected;
    for (TintList& list : pageState.Lists) {
        list.Focused = focus;
        list.Selected = selection;
    }
    fx.Marks = MarksStep::Redraw;

    const TintEntry* focused = FocusedEntry(*entries, pageState);
    // Without a focused entry the editors blank and the view texture unkeys.
    if (!focused) {
        Blank(page, pageState, fx);
        KeyOff(page, fx);
    } else {
        // A bar moved to another value runs its Change, which finds the
        // focused entry selected, writes the same value back and marks the
        // model changed.
        TintEditors& e = pageState.Editors;
        const TintEditors shown = EditorsOf(page, *focused, e);
        if (shown.LevelBar != e.LevelBar || shown.ToleranceBar != e.ToleranceBar) fx.ModelChanged = true;
        e = shown;
        // The offer shows the colour the three lists' rows name together, the same one the key
        // uses.
        const uint8_t red = EntryShownBy(*entries, pageState, 0).Red;
        const uint8_t green = EntryShownBy(*entries, pageState, 1).Green;
        const uint8_t blue = EntryShownBy(*entries, pageState, 2).Blue;
        pageState.Offer = ColourOffer{ColourValueOf(red, green, blue), OfferText(red, green, blue)};
        fx.Editors = fx.Offer = true;
        KeyOn(page, *entries, pageState, fx);
    }
    // Every synchronisation that gets this far reports the scene.
    fx.Scene = true;
    return fx;
}

TintPageEffects ChangeBar(State& state, const TintPageDescription& page, TintPage& pageState, TintValue which,
                          int32_t value) {
    // The bar keeps the moved value even when nothing else applies.
    Bar(pageState.Editors, which) = value;
    // No effects without a selected red row, a focused entry, or a value within the bar's range.
    if (!Red(pageState).AnySelected()) return {};
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries || !FocusedEntry(*entries, pageState)) return {};
    if (value < BarMin(page, which) || value > BarMax(page, which)) return {};

    TintPageEffects fx;
    // The box follows the bar before the entry is written.
    Box(pageState.Editors, which) = FormatValue(value);
    WriteFocused(page, *entries, pageState, which, value, fx);
    return fx;
}

TintPageEffects ApplyBox(State& state, const TintPageDescription& page, TintPage& pageState, TintValue which,
                         std::string_view text) {
    TintPageEffects fx;
    // Holds the typed text until it is checked, so invalid text is replaced just below.
    Box(pageState.Editors, which) = std::string(text);  // what the box holds
    const std::optional<int16_t> typed = ParseValue<int16_t>(text);
    // Text that is no number, does not fit int16_t or lies outside the bar's range puts the bar's
    // value back in the box and reports only the editors, which TintPageEditKind maps to
    // ControlsOnly.
    if (!typed || *typed < BarMin(page, which) || *typed > BarMax(page, which)) {
        Box(pageState.Editors, which) = FormatValue(Bar(pageState.Editors, which));
        fx.Editors = true;
        return fx;
    }
    const int32_t v = *typed;
    // A value other than the bar's goes through ChangeBar, which moves the bar and, with a
    // selected red row, writes the entry and reports its effects.
    if (v != Bar(pageState.Editors, which)) {
        fx = ChangeBar(state, page, pageState, which, v);
        fx.Editors = true;
    }
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries || !FocusedEntry(*entries, pageState)) return fx;
    // This write needs only a focused entry; after ChangeBar wrote the same value it is held, so
    // key and marks are not reported again, while scene and model mark always are.
    WriteFocused(page, *entries, pageState, which, v, fx);
    return fx;
}

ColourOffer OfferAt(const Bitmap* bitmap, double x, double y, int32_t shownColour) {
    ColourOffer offer;
    // Without a readable pixel the offer falls back on the shown colour, or on kBlankTintSwatch
    // when that is negative, and carries no tool tip.
    offer.Colour = shownColour >= 0 ? shownColour : kBlankTintSwatch;
    if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) return offer;
    // Negated form so that a NaN coordinate also falls outside.
    if (!(x >= 0 && y >= 0 && x < bitmap->Width && y < bitmap->Height)) return offer;
    if (bitmap->Pixels.size() < static_cast<size_t>(bitmap->Width) * static_cast<size_t>(bitmap->Height)) return offer;
    const size_t index = bitmap->IndexAt(static_cast<int32_t>(std::floor(x)), static_cast<int32_t>(std::floor(y)));
    // Each palette entry is four bytes, stored blue, green, red.
    const uint8_t blue = bitmap->Palette[index * 4];
    const uint8_t green = bitmap->Palette[index * 4 + 1];
    const uint8_t red = bitmap->Palette[index * 4 + 2];
    offer.Colour = ColourValueOf(red, green, blue);
    offer.ToolTip = OfferText(red, green, blue);
    return offer;
}

TintPageEffects MoveOverViewer(const State& state, const TintPageDescription&, TintPage& pageState, double x, double y,
                               int32_t shownColour) {
    // The current texture's picture when there is one, else null, which OfferAt answers with the
    // fallback offer.
    const Bitmap* bitmap = nullptr;
    if (pageState.Texture >= 0 && pageState.Texture < state.TextureCount())
        bitmap = state.Textures[static_cast<size_t>(pageState.Texture)].Picture.get();
    pageState.Offer = OfferAt(bitmap, x, y, shownColour);
    TintPageEffects fx;
    fx.Offer = true;
    return fx;
}

TintPageEffects PickColour(State& state, const TintPageDescription& page, TintPage& pageState) {
    // Nothing without an offered colour, matching entries, or room for one more index within
    // int32_t.
    if (!pageState.Offer.Offered()) return {};
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries || entries->size() >= static_cast<size_t>(std::numeric_limits<int32_t>::max())) return {};

    // Room for the entry and its rows first: the entry and the rows then
    // come together or not at all.
    entries->reserve(entries->size() + 1);
    for (TintList& list : pageState.Lists) list.Selected.reserve(list.Selected.size() + 1);
    const ColourBytes c = BytesOfColourValue(pageState.Offer.Colour);
    // The new entry takes the page's new-entry level and zero tolerance and is unselected in all
    // three lists; its texture row is reported checked.
    entries->push_back(
        TintEntry{.Level = page.NewEntryLevel, .Tolerance = 0, .Red = c.Red, .Green = c.Green, .Blue = c.Blue});
    for (TintList& list : pageState.Lists) list.Selected.push_back(false);
    TintPageEffects fx;
    fx.Rows = true;
    fx.TextureChecked = 1;
    fx.ModelChanged = true;
    return fx;
}

TintPageEffects MoveFocusedEntry(State& state, const TintPageDescription& page, TintPage& pageState, TintMove move) {
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries) return {};
    const int32_t n = static_cast<int32_t>(entries->size());
    const int32_t i = Red(pageState).Focused;
    if (n == 0 || i < 0 || i >= n) return {};
    // Down moves the focused entry to the next index and Up to the previous one; at either end
    // nothing changes.
    const int32_t j = move == TintMove::Down ? i + 1 : i - 1;
    if (j < 0 || j >= n) return {};

    std::swap((*entries)[static_cast<size_t>(i)], (*entries)[static_cast<size_t>(j)]);
    for (TintList& list : pageState.Lists) {
        // vector<bool> elements are proxies, so its static swap exchanges them; the focus follows
        // the entry to j in every list.
        std::vector<bool>::swap(list.Selected[static_cast<size_t>(i)], list.Selected[static_cast<size_t>(j)]);
        list.Focused = j;
    }
    TintPageEffects fx;
    fx.Rows = true;
    fx.Lists = true;
    fx.ModelChanged = true;
    return fx;
}

TintPageEffects RemoveSelected(State& state, const TintPageDescription& page, TintPage& pageState) {
    TintPageEffects fx;
    // With nothing selected only the scene is reported, which TintPageEditKind maps to
    // TexturePreview.
    if (!Red(pageState).AnySelected()) {
        fx.Scene = true;
        return fx;
    }
    std::vector<TintEntry>* entries = PageEntries(state, page, pageState);
    if (!entries) return {};

    // The red list's selection alone decides; entries and all three lists are compacted in place
    // in order, e.g. selection {no, yes, no, yes} keeps former entries 0 and 2.
    const std::vector<bool> gone = Red(pageState).Selected;
    size_t kept = 0;
    for (size_t k = 0; k < gone.size(); ++k) {
        if (gone[k]) continue;
        (*entries)[kept] = (*entries)[k];
        for (TintList& list : pageState.Lists) list.Selected[kept] = list.Selected[k];
        ++kept;
    }
    entries->resize(kept);
    for (TintList& list : pageState.Lists) {
        list.Selected.resize(kept);
        // No row stays current, so the editors blank, the marks clear and the view texture unkeys.
        list.Focused = -1;
    }

    fx.Rows = fx.Lists = true;
    Blank(page, pageState, fx);
    fx.Marks = MarksStep::Clear;
    KeyOff(page, fx);
    // The texture row's check box is cleared once no entry remains.
    fx.TextureChecked = entries->empty() ? 0 : 1;
    fx.Scene = true;
    fx.ModelChanged = true;
    return fx;
}

}  // namespace mirvak
