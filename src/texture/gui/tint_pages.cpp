#include "texture/gui/tint_pages.h"

#include <QString>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "model/view_lists.h"
#include "panels/gui/texture_uploads.h"
#include "texture/gui/frmtexture.h"
#include "texture/gui/texture_marks.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/list_box.h"
#include "ui/picture_box.h"
#include "ui/text_box.h"
#include "ui/units.h"
#include "util/memory_room.h"
#include "view/control/view_control.h"
#include "view/gui/frmrenderscreen.h"

namespace mirvak {

namespace {

constexpr int kZoomGrey = 0x808080;

// The page's caption, the title of what it tells.
const char* PageTitle(const TintPageDescription& page) {
    return page.Kind == TintPageKind::Transparency ? "Transparency" : "Illumination";
}

int32_t CurrentTexture(const frmmirvak& main, const TintPageDescription& page) {
    const CurrentItems items = ReadCurrentItems(main);
    return page.Kind == TintPageKind::Transparency ? items.TransparencyTexture : items.IlluminationTexture;
}

// The page's state as its controls hold it.
TintPage ReadPage(const frmmirvak& main, const TintPageDescription& page, const TintPageControls& c) {
    TintPage pageState;
    pageState.Texture = CurrentTexture(main, page);
    for (size_t l = 0; l < pageState.Lists.size(); ++l) {
        const ui::ListBox& list = *c.colours[l];
        TintList& into = pageState.Lists[l];
        into.Selected.resize(static_cast<size_t>(list.ListCount()));
        for (int i = 0; i < list.ListCount(); ++i) into.Selected[static_cast<size_t>(i)] = list.Selected(i);
        into.Focused = list.ListIndex();
    }
    TintEditors& e = pageState.Editors;
    e.Enabled = c.levelbar->isEnabled();
    e.LevelBar = c.levelbar->Value();
    e.LevelText = c.leveltext->Text();
    e.LevelSwatch = c.leveldisplay->BackColor();
    e.ToleranceBar = c.tolerancebar->Value();
    e.ToleranceText = c.tolerancetext->Text();
    pageState.Offer.Colour = c.tintdisplay->BackColor();
    pageState.Offer.ToolTip = c.tintdisplay->toolTip().toStdString();
    return pageState;
}

// A bar moved by the page itself: what its Change would do now, the page
// operation has already done.
void SetBarQuietly(ui::HScrollBar& bar, int32_t value) {
    std::function<void()> change = std::exchange(bar.Change, nullptr);
    bar.SetValue(value);
    bar.Change = std::move(change);
}

// The boxes, the bars (their Change held off), the level swatch and whether
// they take input, as e has them.
void ShowEditors(const TintPageControls& c, const TintEditors& e) {
    for (QWidget* control : std::initializer_list<QWidget*>{c.levelbar, c.leveltext, c.tolerancebar, c.tolerancetext})
        control->setEnabled(e.Enabled);
    SetBarQuietly(*c.levelbar, e.LevelBar);
    c.leveltext->SetText(e.LevelText);
    c.leveldisplay->SetBackColor(e.LevelSwatch);
    SetBarQuietly(*c.tolerancebar, e.ToleranceBar);
    c.tolerancetext->SetText(e.ToleranceText);
}

// The key of the view texture the effects key (or unkey) it with.
ColourKey KeyOf(const TintPageEffects& fx) {
    if (fx.Keyed != KeyedTextureStep::Keyed) return {};
    return ColourKey{true, fx.KeyColour, fx.KeyTolerance};
}

// What making the keyed view texture of record anew with key takes: none
// where the view holds it with that key already, or the record has no
// picture (a texture page counts it beside its change, ChooseTintAgain
// against the room).
uint64_t KeyedTextureBytes(frmmirvak& main, const Texture& record, const ColourKey& key) {
    ViewControl& control = *main.renderWindow->renderscreen;
    if (!record.Picture || TextureUploadsOf(control).Holds(control, record, main.state.ProjectFolder, key)) return 0;
    return static_cast<uint64_t>(record.Picture->Width) * static_cast<uint64_t>(record.Picture->Height) *
           ShownBytesPerPixel();
}

// What the operation's effects name, written back to the controls, the
// viewer and the view textures.
void WriteBack(frmmirvak& main, const TintPageDescription& page, const TintPageControls& c, const TintPage& pageState,
               const TintPageEffects& fx) {
    State& state = main.state;
    if (fx.Rows) {
        std::array<std::vector<std::string>, 3> rows = TintPageRows(state, page, pageState);
        for (size_t l = 0; l < rows.size(); ++l) {
            ui::ListBox& list = *c.colours[l];
            const int top = list.TopIndex();
            list.SetRows(std::move(rows[l]));
            list.SetTopIndex(top);
        }
    }
    if (fx.Rows || fx.Lists) {
        for (size_t l = 0; l < pageState.Lists.size(); ++l) {
            c.colours[l]->SetSelection(pageState.Lists[l].Selected);
            c.colours[l]->SetListIndex(pageState.Lists[l].Focused);
        }
    }

    if (fx.Marks == MarksStep::Redraw)
        MarkMatchingPixels(*main.textureWindow, state, page, *c.colours[0], main.KeptBitmaps());
    else if (fx.Marks == MarksStep::Clear)
        c.viewer->Cls();

    if (fx.Editors) ShowEditors(c, pageState.Editors);
    if (fx.Offer) {
        c.tintdisplay->SetBackColor(pageState.Offer.Colour);
        c.tintdisplay->setToolTip(QString::fromStdString(pageState.Offer.ToolTip));
    }

    const bool texture = pageState.Texture >= 0 && pageState.Texture < state.TextureCount();
    if (fx.Keyed != KeyedTextureStep::None && texture) {
        ViewControl& control = *main.renderWindow->renderscreen;
        TextureUploads& uploads = TextureUploadsOf(control);
        uploads.Upload(control, state.Textures[static_cast<size_t>(pageState.Texture)], state.ProjectFolder, KeyOf(fx));
        uploads.ReportMissing();
    }
    if (fx.TextureChecked >= 0 && texture) c.texturelist->SetChecked(pageState.Texture, fx.TextureChecked == 1);
}

// Reads the page and runs the operation on it: the outcome's rows step
// writes the effects back, and the edit ends as the kind its effects name.
template <class Operation>
EditOutcome RunOperation(frmmirvak& main, const TintPageDescription& page, Operation operation) {
    const TintPageControls c = main.textureWindow->Page(page.Kind);
    // The page and the operation's effects are held by the rows step's
    // function, made before the operation, and so is the take-back (below).
    const auto held =
        std::make_shared<std::pair<TintPage, TintPageEffects>>(ReadPage(main, page, c), TintPageEffects{});
    EditOutcome outcome;
    outcome.Rows = [&main, &page, c, held] { WriteBack(main, page, c, held->first, held->second); };
    // What the view has no room to show puts back what the operation changed
    // and the controls the user changed (nothing else changed before the
    // rows step writes the effects back): the texture's entries, the colour
    // lists as the page last left them, a bar the user moved where it stood;
    // then the bars, the boxes and the swatch show the focused entry as the
    // model holds it (the editors as they were when no entry is focused). The
    // entries are copied before the operation and swapped back, the editors
    // moved: the take-back takes no memory.
    State& state = main.state;
    const int32_t texture = held->first.Texture;
    auto before = std::make_shared<std::pair<std::vector<TintEntry>, TintEditors>>();
    if (texture >= 0 && texture < state.TextureCount())
        before->first = page.Entries(state.Textures[static_cast<size_t>(texture)]);
    before->second = held->first.Editors;
    // The entries, the colour lists and a bar the user moved put back; the
    // texture's entries, or none.
    const auto putBack = [&main, &page, c, texture, before]() -> std::vector<TintEntry>* {
        std::vector<TintEntry>* entries = nullptr;
        if (texture >= 0 && texture < main.state.TextureCount()) {
            entries = &page.Entries(main.state.Textures[static_cast<size_t>(texture)]);
            entries->swap(before->first);
        }
        for (ui::ListBox* list : c.colours) list->TakeBackUserChanges();
        c.levelbar->TakeBackUserMove();
        c.tolerancebar->TakeBackUserMove();
        return entries;
    };
    outcome.Ask.TakeBack = [&page, c, before, putBack] {
        const std::vector<TintEntry>* entries = putBack();
        TintEditors shown = std::move(before->second);
        shown.LevelBar = c.levelbar->Value();
        shown.ToleranceBar = c.tolerancebar->Value();
        const ui::ListBox& red = *c.colours[0];
        const int focused = red.ListIndex();
        if (entries && red.ListCount() == static_cast<int>(entries->size()) && focused >= 0 &&
            focused < red.ListCount())
            shown = EditorsOf(page, (*entries)[static_cast<size_t>(focused)], std::move(shown));
        ShowEditors(c, shown);
    };
    held->second = operation(held->first);
    // From the change to EndEdit only the look at what the view holds takes
    // memory (the path of the texture's file): a want of it there puts the
    // change back whole, as a refusal does, and goes on to the last guard,
    // which tells that the command changed nothing and shows the windows
    // again from the model (the editors with them, a box keeping the user's
    // typing).
    try {
        outcome.EndsAs = TintPageEditKind(held->second);
        outcome.Ask.Refusal.Title = PageTitle(page);
        // The entries show in the view through the kept lists alone (the
        // opacity their faces preview, the keyed texture they call).
        outcome.Ask.ThroughKeptLists = true;
        // The keyed view texture made anew besides the scene, as the windows
        // show a texture; nothing where it holds that key already (the entry
        // focused again, or another of the same colour and tolerance).
        if (held->second.Keyed != KeyedTextureStep::None && texture >= 0 && texture < state.TextureCount()) {
            const Texture& record = state.Textures[static_cast<size_t>(texture)];
            ViewControl& control = *main.renderWindow->renderscreen;
            outcome.Ask.BesidesAtMost = KeyedTextureBytes(main, record, KeyOf(held->second));
            // A keyed view texture the view does not hold yet is made with a
            // texture name of its own, which the kept lists' keys then hold.
            if (!control.Texture(record.KeyedViewTexture)) outcome.Ask.ThroughKeptLists = false;
        }
    } catch (const std::bad_alloc&) {
        putBack();
        throw;
    }
    return outcome;
}

// An operation of the page's lists, bars, viewer and buttons, ended with the
// steps of the kind its effects name. A level or tolerance value from its bar
// ends as it does from its box: as a TextureValue when it applied, with the
// page written back and nothing else when it did not.
template <class Operation>
void EndPageOperation(frmmirvak& main, const TintPageDescription& page, Operation operation) {
    const EditOutcome outcome = RunOperation(main, page, operation);
    EndEdit(main, StepsFor(*outcome.EndsAs), outcome);
}

// The zoom picture around the pointer at (px, py) on the viewer: the
// overlay's grey pixels take the viewer's pixels, each neighbour a block of
// 4 x 4.
void DrawZoom(frmmirvak& main, const TintPageControls& c, int px, int py) {
    const ui::PictureBox& viewer = *c.viewer;
    ui::PictureBox& zoom = *c.tintzoom;
    zoom.SetPicture(main.textureWindow->cursoroverlay);
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j) {
            const int colour = viewer.Point(px - 8 + j, py - 8 + i);
            if (colour < 0) continue;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l)
                    if (zoom.Point(4 * j + l, 4 * i + k) == kZoomGrey) zoom.PSet(4 * j + l, 4 * i + k, colour);
        }
}

void BindPage(frmmirvak& main, const TintPageDescription& page) {
    const TintPageControls c = main.textureWindow->Page(page.Kind);
    const TintPageDescription* p = &page;
    for (int source = 0; source < 3; ++source) {
        c.colours[static_cast<size_t>(source)]->KeyUp = [&main, p, source](int, int) {
            tintlist_KeyUp(main, *p, source);
        };
        c.colours[static_cast<size_t>(source)]->MouseUp = [&main, p, source](int, int, float, float) {
            tintlist_KeyUp(main, *p, source);
        };
    }
    c.levelbar->Change = [&main, p] { valuebar_Change(main, *p, TintValue::Level); };
    c.tolerancebar->Change = [&main, p] { valuebar_Change(main, *p, TintValue::Tolerance); };
    c.viewer->MouseMove = [&main, p](int, int, float x, float y) { textureviewer_MouseMove(main, *p, x, y); };
    c.viewer->Click = [&main, p] { textureviewer_Click(main, *p); };
    c.prioritymover->UpClick = [&main, p] { prioritymover_Click(main, *p, TintMove::Up); };
    c.prioritymover->DownClick = [&main, p] { prioritymover_Click(main, *p, TintMove::Down); };
    c.removecolor->Click = [&main, p] { removecolor_Click(main, *p); };
    c.texturelist->KeyUp = [&main, p](int, int) { tinttexturelist_KeyUp(main, *p); };
    c.texturelist->MouseUp = [&main, p](int, int, float, float) { tinttexturelist_KeyUp(main, *p); };
}

// The apply of a level or tolerance box.
auto BoxApply(const TintPageDescription& page, TintValue which) {
    const TintPageDescription* p = &page;
    return [p, which](frmmirvak& main, const std::string& text) { return valuetext_Apply(main, *p, which, text); };
}

}  // namespace

void BindTintPages(frmmirvak& main) {
    BindPage(main, kTransparencyPage);
    BindPage(main, kIlluminationPage);
}

std::vector<ValueBoxRow> TintPageBoxRows(const TintPageDescription& page, TintPageControls& c,
                                         const std::string& prefix, const std::string& level) {
    const auto row = [&](TintValue which, std::string name, BoxPlace at, std::string toolTip, ui::TextBox** member) {
        return ValueBoxRow{.Kind = kPlainBox,
                           .Change = EditKind::TextureValue,
                           .Level = RefreshLevel::None,
                           .Apply = BoxApply(page, which),
                           .Name = prefix + name,
                           .At = at,
                           .ToolTip = std::move(toolTip),
                           .BackColour = kLightBlue,
                           .EnabledAtStart = true,
                           .Member = member};
    };
    return {
        row(TintValue::Tolerance, "colortolerancetext", {3960, 5520, 495, 375}, "color tolerance", &c.tolerancetext),
        row(TintValue::Level, level + "text", {600, 7080, 495, 375}, level, &c.leveltext)};
}

TintChoices ReadTintChoices(const frmmirvak& main) {
    TintChoices choices;
    for (size_t k = 0; k < 2; ++k) {
        const TintPageDescription& page = k == 0 ? kTransparencyPage : kIlluminationPage;
        const TintPageControls c = main.textureWindow->Page(page.Kind);
        choices.Pages[k] = ReadPage(main, page, c);
        choices.Rows[k] = c.colours[0]->Rows();
    }
    return choices;
}

void ChooseTintAgain(frmmirvak& main, const TintChoices& choices) {
    for (size_t k = 0; k < 2; ++k) {
        const TintPageDescription& page = k == 0 ? kTransparencyPage : kIlluminationPage;
        const TintPageControls c = main.textureWindow->Page(page.Kind);
        TintPage pageState = ReadPage(main, page, c);
        const TintPage& chosen = choices.Pages[k];
        if (chosen.Lists[0].Focused < 0 || pageState.Texture != chosen.Texture ||
            c.colours[0]->Rows() != choices.Rows[k])
            continue;
        pageState.Lists = chosen.Lists;
        // As the red list's click: the lists, the editors, the offer, the
        // marks and the keyed view texture (the model is only read). The
        // windows are shown again after a want of memory, with no command
        // that counted for the view: a keyed view texture the view does not
        // hold is made only where the room holds it (the view keeps the one
        // it has otherwise, as the kept lists call it).
        TintPageEffects fx = SyncTintLists(main.state, page, pageState, 0);
        if (fx.Keyed != KeyedTextureStep::None && pageState.Texture >= 0 &&
            pageState.Texture < main.state.TextureCount()) {
            const uint64_t bytes =
                KeyedTextureBytes(main, main.state.Textures[static_cast<size_t>(pageState.Texture)], KeyOf(fx));
            if (bytes > 0) {
                const std::optional<uint64_t> room = AvailableMemory(bytes);
                if (room && *room < bytes) fx.Keyed = KeyedTextureStep::None;
            }
        }
        WriteBack(main, page, c, pageState, fx);
    }
}

void tintlist_KeyUp(frmmirvak& main, const TintPageDescription& page, int source) {
    EndPageOperation(main, page,
                     [&](TintPage& pageState) { return SyncTintLists(main.state, page, pageState, source); });
}

void valuebar_Change(frmmirvak& main, const TintPageDescription& page, TintValue which) {
    const TintPageControls c = main.textureWindow->Page(page.Kind);
    const int32_t value = (which == TintValue::Level ? c.levelbar : c.tolerancebar)->Value();
    EndPageOperation(main, page,
                     [&](TintPage& pageState) { return ChangeBar(main.state, page, pageState, which, value); });
}

EditOutcome valuetext_Apply(frmmirvak& main, const TintPageDescription& page, TintValue which,
                            const std::string& text) {
    return RunOperation(main, page,
                        [&](TintPage& pageState) { return ApplyBox(main.state, page, pageState, which, text); });
}

void textureviewer_MouseMove(frmmirvak& main, const TintPageDescription& page, float x, float y) {
    const TintPageControls c = main.textureWindow->Page(page.Kind);
    const int px = static_cast<int>(std::floor(x));
    const int py = static_cast<int>(std::floor(y));
    const int32_t shown = c.viewer->Point(px, py);
    EditOutcome outcome = RunOperation(
        main, page, [&](TintPage& pageState) { return MoveOverViewer(main.state, page, pageState, x, y, shown); });
    // The pointer over the picture changes the zoom and the colour offered
    // alone: nothing the model or the view holds.
    outcome.Change = EditChange::Nothing;
    outcome.Rows = [&main, c, px, py, writeBack = std::move(outcome.Rows)] {
        DrawZoom(main, c, px, py);
        writeBack();
    };
    EndEdit(main, StepsFor(*outcome.EndsAs), outcome);
}

void textureviewer_Click(frmmirvak& main, const TintPageDescription& page) {
    EndPageOperation(main, page, [&](TintPage& pageState) { return PickColour(main.state, page, pageState); });
}

void prioritymover_Click(frmmirvak& main, const TintPageDescription& page, TintMove move) {
    EndPageOperation(main, page,
                     [&](TintPage& pageState) { return MoveFocusedEntry(main.state, page, pageState, move); });
}

void removecolor_Click(frmmirvak& main, const TintPageDescription& page) {
    EndPageOperation(main, page, [&](TintPage& pageState) { return RemoveSelected(main.state, page, pageState); });
}

void tinttexturelist_KeyUp(frmmirvak& main, const TintPageDescription& page) {
    const int32_t texture = CurrentTexture(main, page);
    // TextureScreens fills both pages; no scene is rebuilt. The row chosen
    // is what the pages show, the model unchanged; a gesture that left the
    // row as it was changed nothing. The list keeps the row as the gesture
    // left it, so that the next one is told apart from it. A picture of the
    // texture the room does not hold is refused: the pages show the
    // placeholder, and the user is told.
    ui::ListBox* rows = main.textureWindow->Page(page.Kind).texturelist;
    EditOutcome outcome;
    outcome.Change = rows->ChangedByUser() ? EditChange::Shown : EditChange::Nothing;
    outcome.Rows = [rows] { rows->Settle(); };
    outcome.Refresh = [&main, &page, texture] {
        const RefusalText refusal = ShowTexture(main, texture);
        if (!refusal.empty()) ui::Warn([&refusal] { return refusal; }, ui::kWantOfMemoryMessage, PageTitle(page));
    };
    EndEdit(main, FixedSteps(EditKind::SelectionNoScene, EditTrigger::Other, RefreshLevel::Own), outcome);
}

}  // namespace mirvak
