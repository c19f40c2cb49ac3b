// The selection names of the view: what kind of record a name names, and
// room for new names when a counter nears the end of its range.
//
// The view names each LOD (for its mesh), face and corner it draws by two
// names, the record's kind and then its PickName, so that every hit record
// tells the pick what was hit whatever the value of the name: each kind
// counts its names on its own (LODPickCounter, FacePickCounter,
// VertexPickCounter), and a name's value says nothing of its kind. The
// names of a kind differ from record to record, except the corners that
// Quad2Tri copies, which keep the name of the corner they copy; a click on
// such a name picks all of them.
#pragma once

#include <cstdint>

#include "model/state.h"

namespace mirvak {

// The first name of a hit record. None: drawn under no name (the second
// texture pass, the overlays), which a click passes over. The values are
// those the view loads.
enum class PickKind : uint32_t { None = 0, Mesh = 1, Face = 2, Corner = 3 };

// The kind and name of a hit record.
struct PickedName {
    PickKind Kind = PickKind::None;
    int32_t Name = 0;
    friend bool operator==(const PickedName&, const PickedName&) = default;
};

// The counter of the names of a kind (Mesh: the LODs') and the value open
// and new reset it to; kind is not None.
int32_t& PickCounterOf(State& state, PickKind kind);
int32_t PickBaseOf(PickKind kind);

// Makes room for count more names of kind past its counter. When the
// counter would pass the largest 32-bit value, the names of that kind in
// the model are numbered again from the kind's reset value in the order of
// their values (equal names stay equal, different ones different) and the
// counter is left at the last of them; otherwise nothing changes. The names
// are never stored in a file: nothing but the pick sees them. Throws
// std::bad_alloc, no name changed, when there is no memory for that, or
// when the model and the count hold more records of the kind than there
// are 32-bit names (no model that fits in memory does).
void MakeRoomForPickNames(State& state, PickKind kind, int64_t count);

}  // namespace mirvak
