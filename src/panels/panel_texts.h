// What the refreshers write into the tool windows' boxes, built from the
// model without any window: the text a value box shows of the item its
// panel shows (BoxText, which each box's row of its window's table gives),
// the flight-group option and the texture the face panel follows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "model/axis.h"
#include "model/records.h"
#include "model/value_text.h"
#include "panels/panel_rows.h"

namespace mirvak {

// The values the vertex lists show on one row, in list order (X, Y, Z of
// the position, I, J, K of the normal, U, V): what the vertex boxes show of
// the current corner. Each box shows its list's value as the list shows it.
struct CornerValues {
    std::array<float, kVertexListCount> Values{};
};

// The text a box shows of an item of kind Item.
template <class Item>
using TextOf = std::function<std::string(const Item&)>;

// What a value box shows, and of which item. The kind of item is the box's
// group: the refresher that shows an item of that kind fills every box that
// reads it (enabled, with its text), and the refresher that has none blanks
// and disables them:
//   MeshLOD       the mesh panel: the current mesh at the current LOD (its
//                 boxes are disabled while the mesh lacks that LOD)
//   Mesh          the hitzone and transformation windows: the current mesh
//   Face          the face panel and the software-vector boxes
//   CornerValues  the vertex boxes: the vertex lists' current row
//   Hardpoint     the hardpoint window
//   EngineGlow    the engine-glow window
// A box of no group (std::monostate) is written by its own window's
// handlers (the texture pages' level and tolerance boxes).
using BoxText = std::variant<std::monostate, TextOf<MeshLOD>, TextOf<Mesh>, TextOf<Face>, TextOf<CornerValues>,
                             TextOf<Hardpoint>, TextOf<EngineGlow>>;

// A field of the item (a Single, Long or Byte), as FormatValue writes it.
template <class Item, class Value>
TextOf<Item> Shows(Value Item::*field) {
    return [field](const Item& item) { return FormatValue(item.*field); };
}

// One component of a vector of the item.
template <class Item>
TextOf<Item> Shows(Vector3 Item::*field, Axis axis) {
    return [field, axis](const Item& item) { return FormatValue(ComponentOf(item.*field, axis)); };
}

// One component (R, G, B or A) of a colour of the item.
template <class Item>
TextOf<Item> Shows(RGBA Item::*colour, uint8_t RGBA::*component) {
    return [colour, component](const Item& item) { return FormatValue((item.*colour).*component); };
}

// The same text for every item of its kind: "0" in a turn box and "100" in
// a scale box, which apply a change rather than show a value.
template <class Item>
TextOf<Item> ShowsFixed(std::string text) {
    return [text = std::move(text)](const Item&) { return text; };
}

// The value vertex list `list` shows on the current row.
TextOf<CornerValues> ShowsVertexList(int list);

// The texture name the face panel follows for a flight-group slot: the
// slot's own name, whose bitmap the pictures show, or, when that slot is
// "BLANK", slot 0's name with no picture shown. nullopt for a slot outside
// 0..3.
struct FollowedTexture {
    std::string Name;
    bool ShowPicture = false;
};
std::optional<FollowedTexture> FollowTexture(const Face& face, int32_t slot);

}  // namespace mirvak
