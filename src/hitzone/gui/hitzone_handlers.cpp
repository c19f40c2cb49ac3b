/*
 * Wires the hitzone window's controls to edits of the current mesh. The type lists go through
 * ApplyTypeList and the target-ID box through targetidtext_Apply. The vector boxes go through rows
 * from MeshVectorBoxRows, whose Apply calls hitzonebox_Apply for the four hit-zone fields and
 * meshvectorbox_Apply otherwise. The hit-zone path gathers the four texts of one axis from the
 * boxes, passes them to EditHitzoneAxis and rewrites the recomputed boxes in the rows step of
 * EndEdit. Each handler looks the mesh up again through CurrentMesh.
 */
#include "hitzone/gui/hitzone_handlers.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "app/gui/current_items.h"
#include "app/gui/frmmirvak.h"
#include "hitzone/gui/frmhitzone.h"
#include "hitzone/hitzone_axis.h"
#include "ui/dialogs.h"

namespace mirvak {

namespace {

// The four fields of one axis edit, in the order their texts are gathered and their boxes
// rewritten; TargetPoint is left out because it has no axis edit.
constexpr std::array<MeshVector, 4> kHitzoneFields = {MeshVector::HitzoneCenter, MeshVector::HitzoneSpan,
                                                      MeshVector::HitzoneMin, MeshVector::HitzoneMax};

// Only the Mesh index of the current item is used; it may name no mesh, which every caller checks
// through MeshAtRow.
int32_t CurrentMesh(const frmmirvak& main) { return CurrentOf(main, ItemList::Mesh).Mesh; }

// The window's vector boxes, one vector a row: the hit zone's four fields,
// then the target point.
std::vector<MeshVectorBoxes> HitzoneVectors(frmhitzone& h) {
    using V = MeshVector;
    // Centre and span start disabled (EnabledAtStart false); the minimum, maximum and target boxes
    // start enabled.
    return {{V::HitzoneCenter, "center", "center", 1800, false, {&h.Xcentertext, &h.Ycentertext, &h.Zcentertext}},
            {V::HitzoneSpan, "span", "span", 2160, false, {&h.Xspantext, &h.Yspantext, &h.Zspantext}},
            {V::HitzoneMin, "min", "minimum", 2520, true, {&h.Xmintext, &h.Ymintext, &h.Zmintext}},
            {V::HitzoneMax, "max", "maximum", 2880, true, {&h.Xmaxtext, &h.Ymaxtext, &h.Zmaxtext}},
            {V::TargetPoint, "target", "target", 4800, true, {&h.Xtargettext, &h.Ytargettext, &h.Ztargettext}}};
}

// The box of a field on an axis.
ui::TextBox* HitzoneBoxOf(frmhitzone& h, MeshVector field, Axis axis) {
    // Searches a freshly built table and reads the form member through its pointer, so the box
    // returned is the one the form holds now; a field not in the table gives nullptr.
    for (const MeshVectorBoxes& vector : HitzoneVectors(h))
        if (vector.Field == field) return *vector.Members[static_cast<size_t>(axis)];
    return nullptr;
}

// Tells the user why the axis edit refused: a text it reads that is no
// number a box can hold, or else, for a result beyond the range of a
// Single, a beep.
void ReportRefusedAxis(MeshVector box, const HitzoneAxisTexts& texts) {
    // Checks the same pair that ComputeHitzoneAxisEdit reads: centre and span for those edits,
    // minimum and maximum otherwise.
    const bool centreAndSpan = box == MeshVector::HitzoneCenter || box == MeshVector::HitzoneSpan;
    const std::array<MeshVector, 2> read = centreAndSpan
                                               ? std::array{MeshVector::HitzoneCenter, MeshVector::HitzoneSpan}
                                               : std::array{MeshVector::HitzoneMin, MeshVector::HitzoneMax};
    for (MeshVector field : read) {
        // Only the first bad text is reported. If both texts parse as Singles, the refusal came
        // from the result (not finite, or too large for a Single), so a beep is all the user gets.
        if (!ParseValue<float>(texts.Text(field))) {
            ReportNotANumber(texts.Text(field));
            return;
        }
    }
    ui::CurrentDialogs().Beep();
}

// Enter or leaving of a type list.
void ApplyTypeList(frmmirvak& main, MeshCode code, const ui::ComboBox& list, bool leaving) {
    State& state = main.state;
    const int32_t mesh = CurrentMesh(main);
    const int32_t row = list.ListIndex();
    // Only leaving can skip the write; Enter and a pick always go on, rewriting even an unchanged
    // code.
    if (leaving && MeshCodeShown(state, mesh, code, row)) return;
    // A refused write still reaches EndEdit, carrying EditOutcome::Refused instead of returning
    // early.
    const EditOutcome outcome = ApplyMeshCodeRow(state, mesh, code, row) ? EditOutcome{} : EditOutcome::Refused();
    EndEdit(main, FixedSteps(EditKind::HitzoneBox), outcome);
}

}  // namespace

void BindHitzoneWindow(frmmirvak& main) {
    frmhitzone& h = *main.hitzoneWindow;
    // Each lambda captures main by reference, so main must outlive these controls; Validate
    // returns true whatever the edit did.
    h.meshtypetext->KeyDown = [&main](int keyCode, int) { meshtypetext_KeyDown(main, keyCode); };
    h.meshtypetext->ListPick = [&main] { meshtypetext_ListPick(main); };
    h.meshtypetext->Validate = [&main] {
        meshtypetext_Validate(main);
        return true;
    };
    h.exptypetext->KeyDown = [&main](int keyCode, int) { exptypetext_KeyDown(main, keyCode); };
    h.exptypetext->ListPick = [&main] { exptypetext_ListPick(main); };
    h.exptypetext->Validate = [&main] {
        exptypetext_Validate(main);
        return true;
    };
}

void meshtypetext_KeyDown(frmmirvak& main, int keyCode) {
    if (keyCode == kKeyEnter) ApplyTypeList(main, MeshCode::MeshType, *main.hitzoneWindow->meshtypetext, false);
}

void meshtypetext_ListPick(frmmirvak& main) {
    ApplyTypeList(main, MeshCode::MeshType, *main.hitzoneWindow->meshtypetext, false);
}

// Leaving passes leaving = true, so a list still showing the stored code writes nothing.
void meshtypetext_Validate(frmmirvak& main) {
    ApplyTypeList(main, MeshCode::MeshType, *main.hitzoneWindow->meshtypetext, true);
}

void exptypetext_KeyDown(frmmirvak& main, int keyCode) {
    if (keyCode == kKeyEnter) ApplyTypeList(main, MeshCode::ExplosionType, *main.hitzoneWindow->exptypetext, false);
}

void exptypetext_ListPick(frmmirvak& main) {
    ApplyTypeList(main, MeshCode::ExplosionType, *main.hitzoneWindow->exptypetext, false);
}

void exptypetext_Validate(frmmirvak& main) {
    ApplyTypeList(main, MeshCode::ExplosionType, *main.hitzoneWindow->exptypetext, true);
}

EditOutcome targetidtext_Apply(frmmirvak& main, const std::string& text) {
    State& state = main.state;
    const int32_t mesh = CurrentMesh(main);
    if (!MeshAtRow(state, mesh)) return EditOutcome::Refused();
    const std::optional<int32_t> id = ReadBoxValue<int32_t>(text);
    if (!id) return EditOutcome::Refused();
    // A text that cannot be read and a value ApplyTargetId refuses both come back as Refused, so
    // the caller cannot tell them apart.
    return ApplyTargetId(state, mesh, *id) ? EditOutcome{} : EditOutcome::Refused();
}

EditOutcome hitzonebox_Apply(frmmirvak& main, MeshVector box, Axis axis, const std::string& text) {
    State& state = main.state;
    const int32_t mesh = CurrentMesh(main);
    // Text maps any field outside the four to Max, so without this check such a box would
    // overwrite the maximum's text.
    if (!MeshAtRow(state, mesh) || !IsHitzoneField(box)) return EditOutcome::Refused();
    frmhitzone& h = *main.hitzoneWindow;
    HitzoneAxisTexts texts;
    // Texts come from the boxes, not the mesh, so text typed but not yet applied in another box of
    // the axis takes part; the edited box's slot then takes the incoming text, which
    // PageUp/PageDown may have stepped.
    for (MeshVector field : kHitzoneFields) texts.Text(field) = HitzoneBoxOf(h, field, axis)->Text();
    texts.Text(box) = text;

    // The recomputed pair in the rows step; the edited box shows its text
    // through the binding. The step's function is made before the edit,
    // which hands it the texts: from the change to EndEdit nothing takes
    // memory.
    const auto shown = std::make_shared<HitzoneAxisTexts>();
    EditOutcome outcome;
    // Runs later from EndEdit. Example: X min edited from 0 to 2 with max 10 gives span 8 and
    // centre 6; min is skipped as the edited box, max's text is unchanged and left alone, and span
    // and centre are rewritten.
    outcome.Rows = [&main, box, axis, texts, shown] {
        for (MeshVector field : kHitzoneFields)
            if (field != box && shown->Text(field) != texts.Text(field))
                HitzoneBoxOf(*main.hitzoneWindow, field, axis)->SetText(shown->Text(field));
    };
    std::optional<HitzoneAxisTexts> edited = EditHitzoneAxis(state, mesh, axis, box, texts);
    if (!edited) {
        // The outcome holding Rows is dropped, so no other box text changes.
        ReportRefusedAxis(box, texts);
        return EditOutcome::Refused();
    }
    *shown = std::move(*edited);
    return outcome;
}

EditOutcome meshvectorbox_Apply(frmmirvak& main, MeshVector field, Axis axis, const std::string& text) {
    State& state = main.state;
    const int32_t mesh = CurrentMesh(main);
    if (!MeshAtRow(state, mesh)) return EditOutcome::Refused();
    const std::optional<float> value = ReadBoxValue<float>(text);
    if (!value) return EditOutcome::Refused();
    // No other box derives from a single vector component, so the outcome carries no Rows step.
    return ApplyMeshVectorBox(state, mesh, field, axis, *value) ? EditOutcome{} : EditOutcome::Refused();
}

std::vector<ValueBoxRow> MeshVectorBoxRows(const std::vector<MeshVectorBoxes>& vectors,
                                           const std::array<int, 3>& lefts) {
    static const char* const kAxes[3] = {"X", "Y", "Z"};
    std::vector<ValueBoxRow> rows;
    for (const MeshVectorBoxes& vector : vectors) {
        const MeshVector field = vector.Field;
        for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
            const auto a = static_cast<size_t>(axis);
            ValueBoxRow row{.Kind = kSteppingBox, .Change = EditKind::HitzoneBox, .Level = RefreshLevel::None};
            // field and axis are captured by value when the table is built, so each Apply stays
            // tied to its own box.
            if (IsHitzoneField(field)) {
                row.Apply = [field, axis](frmmirvak& main, const std::string& text) {
                    return hitzonebox_Apply(main, field, axis, text);
                };
            } else {
                row.Apply = [field, axis](frmmirvak& main, const std::string& text) {
                    return meshvectorbox_Apply(main, field, axis, text);
                };
            }
            // Compares against whichever mesh is current when the box is left, not when the table
            // was built.
            row.ShowsStored = [field, axis](const frmmirvak& main, const std::string& text) {
                return MeshVectorShown(main.state, CurrentMesh(main), field, axis, text);
            };
            row.Name = std::string(kAxes[a]) + vector.Name + "text";
            row.At = {lefts[a], vector.Top};
            row.ToolTip = std::string(kAxes[a]) + " " + vector.ToolTip;
            row.EnabledAtStart = vector.EnabledAtStart;
            // The text is computed per mesh at display time from this axis's component of the
            // field.
            row.Text = TextOf<Mesh>(
                [field, axis](const Mesh& mesh) { return FormatValue(ComponentOf(MeshVectorOf(mesh, field), axis)); });
            row.Member = vector.Members[a];
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<ValueBoxRow> HitzoneBoxRows(frmhitzone& h) {
    // Five vectors of three boxes each come first, then targetidtext is appended last.
    std::vector<ValueBoxRow> rows = MeshVectorBoxRows(HitzoneVectors(h), {600, 2400, 4200});
    rows.push_back({.Kind = kPlainBox,
                    .Change = EditKind::HitzoneBox,
                    .Level = RefreshLevel::None,
                    .Apply = targetidtext_Apply,
                    .ShowsStored =
                        [](const frmmirvak& main, const std::string& text) {
                            // With no current mesh the text never counts as showing the stored
                            // value, so leaving goes on to targetidtext_Apply, which refuses.
                            const Mesh* mesh = MeshAtRow(main.state, CurrentMesh(main));
                            return mesh && ShowsStored(text, mesh->TargetId);
                        },
                    .Name = "targetidtext",
                    .At = {2400, 4200},
                    .ToolTip = "target ID",
                    .EnabledAtStart = true,
                    .Text = Shows(&Mesh::TargetId),
                    .Member = &h.targetidtext});
    return rows;
}

}  // namespace mirvak
