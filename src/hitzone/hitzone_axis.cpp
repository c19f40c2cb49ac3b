/*
 * Computes an edit of one axis of a mesh's hit zone from its four box texts and stores it.
 * ComputeHitzoneAxisEdit works on a copy of the texts and decides the three components to store.
 * EditHitzoneAxis resolves the mesh, runs the computation and writes only after it succeeds, so a
 * refusal leaves the mesh as it was.
 */
#include "hitzone/hitzone_axis.h"

#include <cmath>

#include "model/value_text.h"

namespace mirvak {

std::string& HitzoneAxisTexts::Text(MeshVector field) {
    // Reuses the const switch and casts the result back; the object is non-const in this overload,
    // so writing through the reference is allowed.
    return const_cast<std::string&>(static_cast<const HitzoneAxisTexts&>(*this).Text(field));
}

const std::string& HitzoneAxisTexts::Text(MeshVector field) const {
    switch (field) {
    case MeshVector::HitzoneCenter:
        return Center;
    case MeshVector::HitzoneSpan:
        return Span;
    case MeshVector::HitzoneMin:
        return Min;
    // Every other field, hit-zone or not, falls here to Max; callers check IsHitzoneField first.
    default:
        return Max;
    }
}

bool IsHitzoneField(MeshVector field) {
    return field == MeshVector::HitzoneSpan || field == MeshVector::HitzoneCenter || field == MeshVector::HitzoneMin ||
           field == MeshVector::HitzoneMax;
}

std::optional<HitzoneAxisEdit> ComputeHitzoneAxisEdit(MeshVector box, const HitzoneAxisTexts& texts) {
    if (!IsHitzoneField(box)) return std::nullopt;
    HitzoneAxisEdit edit{texts, {}};
    HitzoneAxisTexts& t = edit.Texts;

    // Reads a text as a Double at the moment it is used; writes a result back
    // as its text before the next value is read.
    bool ok = true;
    // A failed parse gives 0.0 and clears ok; later steps still run, but write changes no text
    // once ok is false.
    auto read = [&](const std::string& text) {
        const auto value = ParseValue<double>(text);
        if (!value) ok = false;
        return value.value_or(0.0);
    };
    auto write = [&](std::string& text, double value) {
        if (!std::isfinite(value)) ok = false;
        if (ok) text = FormatValue(value);
    };

    MeshVector order[3];
    if (box == MeshVector::HitzoneCenter || box == MeshVector::HitzoneSpan) {
        {
            // Example: centre 5, span 4 give Min = 5 - 2 = 3 and Max = 2 + 5 = 7.
            const double c = read(t.Center);
            const double s = read(t.Span);
            if (ok) write(t.Min, c - s / 2);
        }
        {
            const double s = read(t.Span);
            const double c = read(t.Center);
            if (ok) write(t.Max, s / 2 + c);
        }
        order[0] = box;
        order[1] = MeshVector::HitzoneMin;
        order[2] = MeshVector::HitzoneMax;
    } else {
        {
            // Example: min 2, max 10 give Span = 8 and Center = 4 + 2 = 6.
            const double M = read(t.Max);
            const double m = read(t.Min);
            if (ok) write(t.Span, M - m);
        }
        {
            // Read again: the centre does not come from the span just written.
            const double M = read(t.Max);
            const double m = read(t.Min);
            if (ok) write(t.Center, (M - m) / 2 + m);
        }
        order[0] = box;
        order[1] = MeshVector::HitzoneSpan;
        order[2] = MeshVector::HitzoneCenter;
    }
    // A bad read or a non-finite result refuses the edit before any text is checked as a Single.
    if (!ok) return std::nullopt;

    // Every stored text must fit a Single before any component is written.
    for (size_t i = 0; i < 3; ++i) {
        // A text that parsed as a Double can still be too large for a Single; that refuses the
        // whole edit.
        const auto value = ParseValue<float>(t.Text(order[i]));
        if (!value) return std::nullopt;
        edit.Store[i] = {order[i], *value};
    }
    return edit;
}

std::optional<HitzoneAxisTexts> EditHitzoneAxis(State& state, int32_t mesh, Axis axis, MeshVector box,
                                                const HitzoneAxisTexts& texts) {
    Mesh* m = MeshAtRow(state, mesh);
    // An axis IsAxis does not accept is refused before ComponentOf uses it.
    if (!m || !IsAxis(axis)) return std::nullopt;
    auto edit = ComputeHitzoneAxisEdit(box, texts);
    if (!edit) return std::nullopt;
    // The fourth field's component is left as it was.
    for (const HitzoneStore& store : edit->Store) ComponentOf(MeshVectorOf(*m, store.Field), axis) = store.Value;
    return std::move(edit->Texts);
}

}  // namespace mirvak
