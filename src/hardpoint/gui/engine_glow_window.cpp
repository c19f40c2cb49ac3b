#include "hardpoint/gui/engine_glow_window.h"

#include <array>
#include <optional>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "app/gui/value_box.h"
#include "geometry/gui/frmgeometry.h"
#include "hardpoint/gui/frmengineglow.h"
#include "hardpoint/gui/item_lists.h"
#include "ui/dialogs.h"
#include "ui/units.h"

namespace mirvak {

namespace {

PostEditSteps GlowSteps() { return StepsFor(EditKind::EngineGlowValue, EditTrigger::Other, RefreshLevel::Own); }

// The glow the edits of the boxes refresh with: the current row's when it is
// selected, none otherwise.
CurrentItem SelectedCurrentGlow(const frmmirvak& main) { return CurrentOf(main, ItemList::EngineGlow).IfSelected(); }

// The R, G and B boxes of a colour.
std::array<ui::TextBox*, 3> SwatchBoxes(frmengineglow& w, GlowColour colour) {
    if (colour == GlowColour::Inner) return {w.Reginnertext, w.Geginnertext, w.Beginnertext};
    return {w.Regoutertext, w.Gegoutertext, w.Begoutertext};
}

}  // namespace

void BindEngineGlowWindow(frmmirvak& main) {
    frmengineglow& w = *main.engineglowWindow;
    w.engineglowlist->KeyUp = [&main](int, int) { engineglowlist_KeyUp(main); };
    w.engineglowlist->MouseUp = [&main](int, int, float, float) { engineglowlist_MouseUp(main); };
    w.egaddbut->Click = [&main] { egaddbut_Click(main); };
    w.egdeletebut->Click = [&main] { egdeletebut_Click(main); };
    w.egsetfacebut->Click = [&main] { egsetfacebut_Click(main); };
    w.eginnerdisplay->Click = [&main] { egswatch_Click(main, GlowColour::Inner); };
    w.egouterdisplay->Click = [&main] { egswatch_Click(main, GlowColour::Outer); };
    for (ui::TextBox* box :
         {w.Adensity1egtext, w.Bdensity1egtext, w.Cdensity1egtext, w.Adensity2egtext, w.Bdensity2egtext,
          w.Cdensity2egtext, w.Adensity3egtext, w.Bdensity3egtext, w.Cdensity3egtext})
        box->MouseUp = [&main](int, int, float, float) { egdirectiontext_MouseUp(main); };

    auto colourRow = [](ui::TextBox* box, GlowColour colour, int component) -> ValueBoxRow {
        return {box,
                kPlainBox,
                EditKind::EngineGlowValue,
                RefreshLevel::Own,
                [colour, component](frmmirvak& m, const std::string& text) {
                    return egcolourtext_Apply(m, colour, component, text);
                },
                [colour, component](const frmmirvak& m, const std::string& text) {
                    return EngineGlowColourShown(m.state, CurrentOf(m, ItemList::EngineGlow), colour, component, text);
                }};
    };
    auto positionRow = [](ui::TextBox* box, Axis axis) -> ValueBoxRow {
        return {box,
                kSteppingBox,
                EditKind::EngineGlowValue,
                RefreshLevel::Own,
                [axis](frmmirvak& m, const std::string& text) { return egpositiontext_Apply(m, axis, text); },
                [axis](const frmmirvak& m, const std::string& text) {
                    return EngineGlowPositionShown(m.state, CurrentOf(m, ItemList::EngineGlow), axis, text);
                }};
    };
    auto sizeRow = [](ui::TextBox* box, GlowSize size) -> ValueBoxRow {
        return {box, kChangeOnlySteppingBox, EditKind::EngineGlowValue, RefreshLevel::Own,
                [size](frmmirvak& m, const std::string& text) { return egsizetext_Apply(m, size, text); }};
    };
    auto angleRow = [](ui::TextBox* box) -> ValueBoxRow {
        return {box, kPlainBox, EditKind::EngineGlowValue, RefreshLevel::Own,
                [](frmmirvak& m, const std::string&) { return egangletext_Apply(m); }};
    };
    BindValueBoxes(main, {
                             colourRow(w.Reginnertext, GlowColour::Inner, 0),
                             colourRow(w.Geginnertext, GlowColour::Inner, 1),
                             colourRow(w.Beginnertext, GlowColour::Inner, 2),
                             colourRow(w.Aeginnertext, GlowColour::Inner, 3),
                             colourRow(w.Regoutertext, GlowColour::Outer, 0),
                             colourRow(w.Gegoutertext, GlowColour::Outer, 1),
                             colourRow(w.Begoutertext, GlowColour::Outer, 2),
                             colourRow(w.Aegoutertext, GlowColour::Outer, 3),
                             positionRow(w.Xegtext, Axis::X),
                             positionRow(w.Yegtext, Axis::Y),
                             positionRow(w.Zegtext, Axis::Z),
                             sizeRow(w.Widthegtext, GlowSize::Width),
                             sizeRow(w.Heightegtext, GlowSize::Height),
                             sizeRow(w.Lengthegtext, GlowSize::Length),
                             angleRow(w.Xegangletext),
                             angleRow(w.Yegangletext),
                             angleRow(w.Zegangletext),
                         });
}

void engineglowlist_KeyUp(frmmirvak& main) {
    if (RowsOf(main, ItemList::EngineGlow).Current < 0) return;
    EndEdit(main, StepsFor(EditKind::Selection, EditTrigger::Other, RefreshLevel::EngineGlow), {});
}

void engineglowlist_MouseUp(frmmirvak& main) {
    EndEdit(main, StepsFor(EditKind::Selection, EditTrigger::Other, RefreshLevel::EngineGlow),
            OutcomeSettlingCurrentRow(main, ItemList::EngineGlow));
}

void egaddbut_Click(frmmirvak& main) { AddToItemList(main, ItemList::EngineGlow); }

void egdeletebut_Click(frmmirvak& main) { DeleteSelectedItems(main, ItemList::EngineGlow); }

void egsetfacebut_Click(frmmirvak& main) {
    if (main.geometryWindow->facelist->SelCount() == 0) return;
    const CurrentItem glow = CurrentOf(main, ItemList::EngineGlow);
    const CurrentItem face = CurrentOf(main, ItemList::Face);
    if (!glow.Exists() || !face.Exists()) return;
    if (!PlaceEngineGlowOnFace(main.state, glow, CurrentLODIndex(main.state), face)) {
        ReportBeyondSingle();  // twice the face's box does not fit a Single
        return;
    }
    EndEdit(main, StepsFor(EditKind::OtherCommand, EditTrigger::Other, RefreshLevel::EngineGlow), {});
}

EditOutcome egcolourtext_Apply(frmmirvak& main, GlowColour colour, int component, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    if (!selected.empty()) {
        const std::optional<uint8_t> value = ReadBoxValue<uint8_t>(text);
        if (!value) return EditOutcome::Refused();
        EditEngineGlowColour(main.state, selected, colour, component, *value);
    }
    return OutcomeShowingItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main));
}

void egswatch_Click(frmmirvak& main, GlowColour colour) {
    const std::array<ui::TextBox*, 3> boxes = SwatchBoxes(*main.engineglowWindow, colour);
    std::array<uint8_t, 3> rgb{};
    for (size_t c = 0; c < boxes.size(); ++c) {
        const std::optional<uint8_t> component = ReadBoxValue<uint8_t>(boxes[c]->Text());
        if (!component) return;
        rgb[c] = *component;
    }
    const int preset = ui::RGB(rgb[0], rgb[1], rgb[2]);
    const std::optional<int> chosen = ui::CurrentDialogs().ChooseColor(preset);
    if (!chosen) return;  // cancelled: nothing changes
    PaintEngineGlows(main.state, SelectedOf(main, ItemList::EngineGlow), colour, *chosen);
    EndEdit(main, GlowSteps(), OutcomeShowingItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main)));
}

EditOutcome egpositiontext_Apply(frmmirvak& main, Axis axis, const std::string& text) {
    const CurrentItem glow = SelectedCurrentGlow(main);
    if (glow.Exists()) {
        const std::optional<float> value = ReadBoxValue<float>(text);
        if (!value) return EditOutcome::Refused();
        EditEngineGlowPosition(main.state, glow, axis, *value);
    }
    return OutcomeShowingItem(main, ItemList::EngineGlow, glow);
}

EditOutcome egsizetext_Apply(frmmirvak& main, GlowSize size, const std::string& text) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    if (!selected.empty()) {
        const std::optional<float> value = ReadBoxValue<float>(text);
        if (!value) return EditOutcome::Refused();
        EditEngineGlowSize(main.state, selected, size, *value);
    }
    return OutcomeShowingItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main));
}

EditOutcome egangletext_Apply(frmmirvak& main) {
    const std::vector<CurrentItem> selected = SelectedOf(main, ItemList::EngineGlow);
    if (!selected.empty()) {
        const frmengineglow& w = *main.engineglowWindow;
        std::array<double, 3> degrees{};
        const std::array<const ui::TextBox*, 3> boxes{w.Xegangletext, w.Yegangletext, w.Zegangletext};
        for (size_t a = 0; a < boxes.size(); ++a) {
            const std::optional<double> value = ReadBoxValue<double>(boxes[a]->Text());
            if (!value) return EditOutcome::Refused();
            degrees[a] = *value;
        }
        if (!TurnEngineGlows(main.state, selected, TurnAnglesOf(degrees[0], degrees[1], degrees[2]))) {
            ReportBeyondSingle();
            return EditOutcome::Refused();
        }
    }
    return OutcomeShowingItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main));
}

void egdirectiontext_MouseUp(frmmirvak& main) {
    ResetEngineGlowDirections(main.state, SelectedOf(main, ItemList::EngineGlow));
    EndEdit(main, GlowSteps(), OutcomeShowingItem(main, ItemList::EngineGlow, SelectedCurrentGlow(main)));
}

}  // namespace mirvak
