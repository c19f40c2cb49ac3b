// The hit-zone box of a mesh, edited one axis at a time. Each axis has four
// boxes (centre, span, minimum, maximum); editing one recomputes the other
// pair of the same axis from the box texts and stores three components.
//
// The box texts are the working copy: every value is read from a text as a
// Double, each result is written back as FormatValue of a Double before the
// next is computed, and the stored components are the texts read as Singles.
// The handler is hitzonebox_Apply (hitzone/gui/hitzone_handlers.h).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "hitzone/mesh_values.h"

namespace mirvak {

// The four texts of one axis.
struct HitzoneAxisTexts {
    std::string Center, Span, Min, Max;

    // field is one of the four hit-zone fields.
    std::string& Text(MeshVector field);
    const std::string& Text(MeshVector field) const;
    friend bool operator==(const HitzoneAxisTexts&, const HitzoneAxisTexts&) = default;
};

bool IsHitzoneField(MeshVector field);

// One component the edit stores.
struct HitzoneStore {
    MeshVector Field;
    float Value;
};

struct HitzoneAxisEdit {
    HitzoneAxisTexts Texts;             // after the edit; the box of the unwritten field keeps its text
    std::array<HitzoneStore, 3> Store;  // in the order they are stored
};

// The edit of box `box` (one of the four hit-zone fields) on the texts of its
// axis, box's own text already stepped when a key stepped it. nullopt when a
// text it reads is no number, a result is not finite, or a text it stores
// does not fit a Single: nothing of it may be written then.
//   centre or span edited: Min := c - s / 2, then Max := s / 2 + c;
//   minimum or maximum edited: Span := M - m, then Center := (M - m) / 2 + m
//   (m and M read from their texts again, not from the span just written).
// Stored, in order: centre: Center, Min, Max; span: Span, Min, Max;
// minimum: Min, Span, Center; maximum: Max, Span, Center.
std::optional<HitzoneAxisEdit> ComputeHitzoneAxisEdit(MeshVector box, const HitzoneAxisTexts& texts);

// Computes the edit and stores its three components in the mesh. Returns the
// new texts; nullopt (nothing written) for no mesh, no axis (IsAxis), a
// box that is not a hit-zone field, or a refused computation.
std::optional<HitzoneAxisTexts> EditHitzoneAxis(State& state, int32_t mesh, Axis axis, MeshVector box,
                                                const HitzoneAxisTexts& texts);

}  // namespace mirvak
