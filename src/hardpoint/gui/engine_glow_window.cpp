/*
 * Connects the engine-glow window's boxes, swatches and direction boxes to the model edits, and
 * describes every value box as a row that the form builds. Each box handler takes the selected
 * glows (or, for position, the current glow while it is selected) and reads its text only when
 * there is such a glow. It then works out whether any glow would actually change and only then
 * asks the view for room to redraw the cones; a refusal returns Refused and the model stays as it
 * was. Box rows return an EditOutcome for the value-box machinery to finish, while the swatch and
 * the direction reset call EndEdit themselves with GlowSteps.
 */
#include "hardpoint/gui/engine_glow_window.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/item_lists.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/dialogs.h"
#include "ui/units.h"
#include "view/gui/cxxx.h"

namespace mirvak {

namespace {

// Only the swatch and direction-reset handlers use these; the box rows carry the same
// EngineGlowValue change and Own level in their rows instead.
PostEditSteps GlowSteps() { return FixedSteps(EditKind::EngineGlowValue, EditTrigger::Other, RefreshLevel::Own); }

// The glow the edits of the boxes refresh with: the current row's when it is
// selected, none otherwise.
CurrentItem SelectedCurrentGlow(const frmmirvak& main) { return CurrentOf(main, ItemList::EngineGlow).IfSelected(); }

// A change of the selected glows asks first for what the view then takes of
// their cones, with the engine glow window in front (CXXX::GlowRedrawNeed):
// list 3 compiled anew and painted. Refused, one warning titled `title`,
// and nothing is to change: the boxes show the model's values again (a
// value typed or stepped was never in it).
bool RoomForGlowChange(frmmirvak& main, EditOutcome& outcome, const std::string& title) {
    CXXX* view = main.ViewController;
    // Without a view there is nothing to redraw, so every change is allowed.
    if (!view) return true;
    const uint64_t need = view->GlowRedrawNeed();
    // When the view needs nothing more, the user is never asked.
    if (need == 0) return true;
    SceneAsk ask{
        .ThroughKeptLists = true,
        .BesidesAtMost = need,
        .Besides = [need] { return need; },
        .Refusal = {.Title = title, .NotChanged = "Nothing was changed", .NoMemory = ui::kWantOfMemoryMessage}};
    // On refusal the list and boxes are reset to the selected current glow, discarding whatever
    // was typed or stepped.
    ask.TakeBack = [&main] { ShowItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main)); };
    // The granted room is kept in the outcome that the caller returns; an empty optional is the
    // refusal.
    outcome.Room = view->RoomForScene(ask);
    return outcome.Room.has_value();
}

// The tool tip doubles as the refusal title, for example "inner R" for Reginnertext or "width" for
// Widthegtext.
std::string TipOf(const ui::TextBox* box) { return box->toolTip().toStdString(); }

// Whether any of the items is a glow for which holds(glow): a change that
// changes no glow asks for no room.
bool AnyGlow(const State& state, const std::vector<CurrentItem>& items,
             const std::function<bool(const EngineGlow&)>& holds) {
    // Items that name no glow are skipped, so an empty list gives false and no room is asked.
    return std::any_of(items.begin(), items.end(), [&](const CurrentItem& item) {
        const EngineGlow* glow = EngineGlowAt(state, item);
        return glow && holds(*glow);
    });
}

// The R, G and B boxes of a colour.
std::array<ui::TextBox*, 3> SwatchBoxes(frmengineglow& w, GlowColour colour) {
    if (colour == GlowColour::Inner) return {w.Reginnertext, w.Geginnertext, w.Beginnertext};
    return {w.Regoutertext, w.Gegoutertext, w.Begoutertext};
}

}  // namespace

void BindEngineGlowWindow(frmmirvak& main) {
    frmengineglow& w = *main.engineglowWindow;
    // The list and the controls shared with the hardpoint window are bound by the item-lists code;
    // only the swatches and direction boxes are bound here.
    BindItemWindow(main, ItemList::EngineGlow);
    w.eginnerdisplay->Click = [&main] { egswatch_Click(main, GlowColour::Inner); };
    w.egouterdisplay->Click = [&main] { egswatch_Click(main, GlowColour::Outer); };
    // The boxes that only show (the nine direction boxes) reset on a click.
    for (const ValueBoxRow& row : w.ValueBoxes())
        if (!row.Apply) row.Box->MouseUp = [&main](int, int, float, float) { egdirectiontext_MouseUp(main); };
}

std::vector<ValueBoxRow> EngineGlowBoxRows(frmengineglow& w) {
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    // Each axis is one column starting at kLeft; its position, size and rotation boxes sit at tops
    // 2640, 3120 and 3600.
    constexpr int kLeft[3] = {600, 2400, 4200};
    std::vector<ValueBoxRow> rows;
    // Every glow box reports the same change kind and Own refresh; only its kind, apply and
    // optional shown-check differ.
    auto glowRow = [](ValueBoxKind kind, std::function<EditOutcome(frmmirvak&, const std::string&)> apply,
                      std::function<bool(const frmmirvak&, const std::string&)> showsStored = {}) {
        return ValueBoxRow{.Kind = kind,
                           .Change = EditKind::EngineGlowValue,
                           .Level = RefreshLevel::Own,
                           .Apply = std::move(apply),
                           .ShowsStored = std::move(showsStored)};
    };

    // One entry per axis ties its position, size and angle boxes together; the member pointer lets
    // the size row show the stored Width, Height or Length.
    const struct {
        ui::TextBox** position;
        ui::TextBox** size;
        ui::TextBox** angle;
        GlowSize sizeField;
        float EngineGlow::*sizeValue;
        const char* sizeName;
        const char* sizeTip;
    } axes[3] = {
        {&w.Xegtext, &w.Widthegtext, &w.Xegangletext, GlowSize::Width, &EngineGlow::Width, "Width", "width"},
        {&w.Yegtext, &w.Heightegtext, &w.Yegangletext, GlowSize::Height, &EngineGlow::Height, "Height", "height"},
        {&w.Zegtext, &w.Lengthegtext, &w.Zegangletext, GlowSize::Length, &EngineGlow::Length, "Length", "length"}};
    for (int a = 0; a < 3; ++a) {
        const Axis axis = static_cast<Axis>(a);
        const GlowSize size = axes[a].sizeField;
        const std::string letter = kAxes[a];
        rows.push_back(
            ItemPositionBoxRow(ItemList::EngineGlow, axis, {kLeft[a], 2640}, axes[a].position, egpositiontext_Apply));

        // The size is captured by value, so each of the three rows applies to its own field.
        ValueBoxRow sized = glowRow(kChangeOnlySteppingBox, [size](frmmirvak& m, const std::string& text) {
            return egsizetext_Apply(m, size, text);
        });
        // Width gives "Widthegtext", the name of the form member the row fills.
        sized.Name = std::string(axes[a].sizeName) + "egtext";
        sized.At = {kLeft[a], 3120};
        sized.ToolTip = axes[a].sizeTip;
        sized.Text = Shows(axes[a].sizeValue);
        sized.Member = axes[a].size;
        rows.push_back(std::move(sized));

        // All three angle boxes apply the same turn, which reads the three boxes together, so the
        // text passed in is ignored.
        ValueBoxRow angle = glowRow(kPlainBox, [](frmmirvak& m, const std::string&) { return egangletext_Apply(m); });
        angle.Name = letter + "egangletext";
        angle.At = {kLeft[a], 3600};
        angle.ToolTip = "rotation " + letter + " (\u00B0)";
        // The angle boxes always show "0", whatever the glow holds, so a turn is relative to the
        // directions as they stand.
        angle.Text = ShowsFixed<EngineGlow>("0");
        angle.Member = axes[a].angle;
        rows.push_back(std::move(angle));
    }

    constexpr int kColourLeft[4] = {840, 1920, 3000, 4080};
    // Each channel's boxes get their own back colour, the same for inner and outer.
    constexpr int kColourBack[4] = {ui::RGB(255, 0, 0), ui::RGB(0, 255, 0), ui::RGB(0, 0, 255), ui::RGB(255, 192, 255)};
    static const char* const kChannels[4] = {"R", "G", "B", "A"};
    constexpr uint8_t RGBA::*kComponents[4] = {&RGBA::R, &RGBA::G, &RGBA::B, &RGBA::A};
    const struct {
        GlowColour colour;
        const char* name;
        int top;
        RGBA EngineGlow::*field;
        std::array<ui::TextBox**, 4> members;
    } colours[2] = {
        {GlowColour::Inner,
         "inner",
         4200,
         &EngineGlow::InnerColor,
         {&w.Reginnertext, &w.Geginnertext, &w.Beginnertext, &w.Aeginnertext}},
        {GlowColour::Outer,
         "outer",
         4920,
         &EngineGlow::OuterColor,
         {&w.Regoutertext, &w.Gegoutertext, &w.Begoutertext, &w.Aegoutertext}},
    };
    // The channel is the outer loop and the colour the inner one, so the rows come R inner, R
    // outer, G inner and so on.
    for (int c = 0; c < 4; ++c) {
        for (const auto& colour : colours) {
            const GlowColour which = colour.colour;
            // Colour rows carry a shown-check against the current glow, selected or not, so
            // leaving an untouched box writes nothing; size rows have none and rely on their
            // change-only kind.
            ValueBoxRow row = glowRow(
                kPlainBox,
                [which, c](frmmirvak& m, const std::string& text) { return egcolourtext_Apply(m, which, c, text); },
                [which, c](const frmmirvak& m, const std::string& text) {
                    return EngineGlowColourShown(m.state, CurrentOf(m, ItemList::EngineGlow), which, c, text);
                });
            // For example, R and inner give "Reginnertext".
            row.Name = std::string(kChannels[c]) + "eg" + colour.name + "text";
            row.At = {kColourLeft[c], colour.top, 975};
            row.ToolTip = std::string(colour.name) + " " + kChannels[c];
            row.BackColour = kColourBack[c];
            row.Text = Shows(colour.field, kComponents[c]);
            row.Member = colour.members[static_cast<size_t>(c)];
            rows.push_back(std::move(row));
        }
    }

    // From the top: direction1 (density3), direction2 (density1), direction3
    // (density2); A, B, C are X, Y, Z.
    const struct {
        const char* density;
        const char* name;
        int top;
        Vector3 EngineGlow::*field;
        std::array<ui::TextBox**, 3> members;
    } directions[3] = {
        {"density3",
         "direction1",
         5520,
         &EngineGlow::Direction1,
         {&w.Adensity3egtext, &w.Bdensity3egtext, &w.Cdensity3egtext}},
        {"density1",
         "direction2",
         5880,
         &EngineGlow::Direction2,
         {&w.Adensity1egtext, &w.Bdensity1egtext, &w.Cdensity1egtext}},
        {"density2",
         "direction3",
         6240,
         &EngineGlow::Direction3,
         {&w.Adensity2egtext, &w.Bdensity2egtext, &w.Cdensity2egtext}},
    };
    static const char* const kComponentNames[3] = {"A", "B", "C"};
    for (const auto& direction : directions) {
        for (int a = 0; a < 3; ++a) {
            // These rows get no Apply, which is what BindEngineGlowWindow tests to give them the
            // reset on MouseUp; B of density1 gives "Bdensity1egtext".
            rows.push_back({.Name = std::string(kComponentNames[a]) + direction.density + "egtext",
                            .At = {kLeft[a], direction.top},
                            .ToolTip = std::string(direction.name) + " " + kAxes[a],
                            .Text = Shows(direction.field, static_cast<Axis>(a)),
                            .Member = direction.members[static_cast<size_t>(a)]});
        }
    }
    return rows;
}

EditOutcome egcolourtext_Apply(frmmirvak& main, GlowColour colour, int component, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    // With nothing selected, the text is not even read, and the window is just shown again.
    if (!selected.empty()) {
        const std::optional<uint8_t> value = ReadBoxValue<uint8_t>(text);
        // A text that does not read as a byte is refused before anything is asked or written.
        if (!value) return EditOutcome::Refused();
        frmengineglow& w = *main.engineglowWindow;
        // Indexed by component below, which the rows pass as 0 to 3.
        const std::array<ui::TextBox*, 4> boxes =
            colour == GlowColour::Inner ? std::array{w.Reginnertext, w.Geginnertext, w.Beginnertext, w.Aeginnertext}
                                        : std::array{w.Regoutertext, w.Gegoutertext, w.Begoutertext, w.Aegoutertext};
        EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
        // Room is asked only when some selected glow holds a different value; retyping the stored
        // value changes nothing and asks nothing.
        const bool changes = AnyGlow(main.state, selected, [&](const EngineGlow& held) {
            return ColourComponentOf(held, colour, component) != *value;
        });
        if (changes && !RoomForGlowChange(main, outcome, TipOf(boxes[static_cast<size_t>(component)])))
            return EditOutcome::Refused();
        EditEngineGlowColour(main.state, selected, colour, component, *value);
        return outcome;
    }
    return OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
}

void egswatch_Click(frmmirvak& main, GlowColour colour) {
    const std::array<ui::TextBox*, 3> boxes = SwatchBoxes(*main.engineglowWindow, colour);
    std::array<uint8_t, 3> rgb{};
    for (size_t c = 0; c < boxes.size(); ++c) {
        // A swatch box that does not read as a byte ends the click silently, before the dialog
        // opens.
        const std::optional<uint8_t> component = ReadBoxValue<uint8_t>(boxes[c]->Text());
        if (!component) return;
        rgb[c] = *component;
    }
    // The dialog opens on the boxes' colour: 255, 128, 128 gives 255 + 256 x 128 + 65536 x 128 =
    // 8421631.
    const int preset = ui::RGB(rgb[0], rgb[1], rgb[2]);
    // Asked before the colour is chosen: refused, the user chooses none.
    EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
    // Room is asked whenever a glow is selected, because the colour is not known until the dialog
    // returns.
    if (!SelectedOf(main, ItemList::EngineGlow).empty() && !RoomForGlowChange(main, outcome, "Mirvak")) return;
    const std::optional<int> chosen = ui::CurrentDialogs().ChooseColor(preset);
    if (!chosen) return;  // cancelled: nothing changes
    // The selection is read again; with none selected, nothing is painted and only EndEdit's steps
    // run.
    PaintEngineGlows(main.state, SelectedOf(main, ItemList::EngineGlow), colour, *chosen);
    EndEdit(main, GlowSteps(), outcome);
}

EditOutcome egpositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text) {
    // Only the current row's glow, and only while its row is selected; an unselected current row
    // gives an item that does not exist.
    const CurrentItem glow = SelectedCurrentGlow(main);
    if (glow.Exists()) {
        const std::optional<float> value = ReadBoxValue<float>(text);
        if (!value) return EditOutcome::Refused();
        frmengineglow& w = *main.engineglowWindow;
        const std::array<const ui::TextBox*, 3> boxes{w.Xegtext, w.Yegtext, w.Zegtext};
        EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
        // A one-item list, so the same AnyGlow test serves here as for the multi-glow boxes.
        const bool changes = AnyGlow(
            main.state, {glow}, [&](const EngineGlow& held) { return ComponentOf(held.Position, axis) != *value; });
        if (changes && !RoomForGlowChange(main, outcome, TipOf(boxes[static_cast<size_t>(axis)])))
            return EditOutcome::Refused();
        EditEngineGlowPosition(main.state, glow, axis, *value);
        return outcome;
    }
    return OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
}

EditOutcome egsizetext_Apply(frmmirvak& main, GlowSize size, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    if (!selected.empty()) {
        const std::optional<float> value = ReadBoxValue<float>(text);
        if (!value) return EditOutcome::Refused();
        frmengineglow& w = *main.engineglowWindow;
        // The box for this size titles any refusal.
        const ui::TextBox* box = size == GlowSize::Width    ? w.Widthegtext
                                 : size == GlowSize::Height ? w.Heightegtext
                                                            : w.Lengthegtext;
        EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
        const bool changes = AnyGlow(main.state, selected, [&](const EngineGlow& held) {
            return (size == GlowSize::Width    ? held.Width
                    : size == GlowSize::Height ? held.Height
                                               : held.Length) != *value;
        });
        if (changes && !RoomForGlowChange(main, outcome, TipOf(box))) return EditOutcome::Refused();
        EditEngineGlowSize(main.state, selected, size, *value);
        return outcome;
    }
    return OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
}

EditOutcome egangletext_Apply(frmmirvak& main) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    if (!selected.empty()) {
        const frmengineglow& w = *main.engineglowWindow;
        std::array<double, 3> degrees{};
        const std::array<const ui::TextBox*, 3> boxes{w.Xegangletext, w.Yegangletext, w.Zegangletext};
        for (size_t a = 0; a < boxes.size(); ++a) {
            // All three angle boxes are read whichever one triggered, and any unreadable one
            // refuses the whole turn.
            const std::optional<double> value = ReadBoxValue<double>(boxes[a]->Text());
            if (!value) return EditOutcome::Refused();
            degrees[a] = *value;
        }
        // A turn by no angle changes no glow.
        EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
        // Angles of 0, 0 and 0 ask no room, but the turn below still runs.
        const bool changes = degrees != std::array<double, 3>{};
        // The refusal is titled with the X box's tip, whichever box triggered.
        if (changes && !RoomForGlowChange(main, outcome, TipOf(boxes[0]))) return EditOutcome::Refused();
        if (!TurnEngineGlows(main.state, selected, TurnAnglesOf(degrees[0], degrees[1], degrees[2]))) {
            // TurnEngineGlows wrote nothing when it returns false, so the message is the only
            // effect.
            ReportBeyondSingle();
            return EditOutcome::Refused();
        }
        return outcome;
    }
    return OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
}

void egdirectiontext_MouseUp(frmmirvak& main) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    EditOutcome outcome = OutcomeShowingSelectedCurrent(main, ItemList::EngineGlow);
    // With no selection, or with directions already at the reset, no room is asked; the reset and
    // EndEdit still run.
    if (ResetChangesEngineGlowDirections(main.state, selected) && !RoomForGlowChange(main, outcome, "Mirvak")) return;
    ResetEngineGlowDirections(main.state, selected);
    EndEdit(main, GlowSteps(), outcome);
}

}  // namespace mirvak
