// The engine-glow window's edits: add, place on a face, colours, position,
// size, the turn of the directions and their reset ("Delete" is RemoveItems,
// item_rows.h). Items are the checked items of engineglowlist (CurrentItem):
// the selected ones in row order, and the target, which is the current row's
// glow when that row is selected and none otherwise. L below is
// CurrentLODIndex. The handlers (hardpoint/gui/engine_glow_window.h) read
// the boxes' texts and pass the values.
//
// A function that returns false (or nullopt) wrote nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hardpoint/item_rows.h"
#include "model/axis.h"
#include "model/turn.h"

namespace mirvak {

// The engine glow an item names; nullptr when there is none.
EngineGlow* EngineGlowAt(State& state, const CurrentItem& item);
const EngineGlow* EngineGlowAt(const State& state, const CurrentItem& item);

// A new glow sized from a LOD: colours 128, 255, 255, 255 inside and 255,
// 128, 128, 128 outside; Position the LOD's centre; Width its X extent and
// Height its Y extent; Length 3; Direction1 (1, 0, 0), Direction2 (0, 1, 0),
// Direction3 (0, 0, 1); its values rounded as the rounding pass rounds them
// (RoundEngineGlow), since no pass follows. nullopt when an extent does not
// fit a Single.
std::optional<EngineGlow> NewEngineGlow(const MeshLOD& level);

// "Add EG": appends NewEngineGlow of LOD lod of the mesh (of its high LOD
// when it lacks that one) and gives its index in the mesh. nullopt for no
// such mesh or an extent that does not fit.
std::optional<int32_t> AddEngineGlow(State& state, int32_t mesh, int32_t lod);

// "Set to Face": Position := the face's centre, Width := 2 x its X extent,
// Height := 2 x its Z extent (computed in Double, stored through
// CheckedSingle), Length := 3 for the glow, then the glow rounded
// (RoundEngineGlow): a save and an open give back what it holds. Its colours
// and directions stay.
// False when the glow or face (its Mesh and Item at LOD lod) does not exist
// or a size does not fit.
bool PlaceEngineGlowOnFace(State& state, const CurrentItem& glow, int32_t lod, const CurrentItem& face);

// Colours: component 0 R, 1 G, 2 B, 3 A of InnerColor or OuterColor.
enum class GlowColour { Inner, Outer };
uint8_t& ColourComponentOf(EngineGlow& glow, GlowColour colour, int component);
uint8_t ColourComponentOf(const EngineGlow& glow, GlowColour colour, int component);

// A colour box (Reginnertext .. Aegoutertext; Enter, Validate): every
// item's component := value (the box read as a Byte: halves to even,
// 0..255).
void EditEngineGlowColour(State& state, const std::vector<CurrentItem>& items, GlowColour colour, int component,
                          uint8_t value);

// A swatch: the colour the dialog confirmed (a colour value, R in bits 0-7,
// G 8-15, B 16-23) into R, G and B of every item's colour; A stays.
void PaintEngineGlows(State& state, const std::vector<CurrentItem>& items, GlowColour colour, int32_t colourValue);

// Xegtext, Yegtext, Zegtext: the target gets the component.
void EditEngineGlowPosition(State& state, const CurrentItem& target, Axis axis, float value);

// Widthegtext, Heightegtext, Lengthegtext: every item gets the value.
enum class GlowSize { Width, Height, Length };
void EditEngineGlowSize(State& state, const std::vector<CurrentItem>& items, GlowSize size, float value);

// Leaving a box that still shows what the refresher showed for the current
// glow (the current row's, selected or not) writes nothing. False without a
// current glow.
bool EngineGlowPositionShown(const State& state, const CurrentItem& current, Axis axis, std::string_view text);
bool EngineGlowColourShown(const State& state, const CurrentItem& current, GlowColour colour, int component,
                           std::string_view text);

// The three angles of a turn: X (Xegangletext), Y (Yegangletext) and Z
// (Zegangletext), from degrees (TurnAngleOf).
struct TurnAngles {
    TurnAngle X, Y, Z;
};
TurnAngles TurnAnglesOf(double x, double y, double z);

// One vector turned about Y, then X, then Z (TurnStep), stored as Singles
// between the steps. nullopt when a component does not fit a Single.
std::optional<Vector3> TurnDirection(const Vector3& v, const TurnAngles& angles);

// The angle boxes (Enter, Validate): every item's Direction2, Direction3 and
// Direction1, in that order, turned by the three boxes' angles. Every turned
// component is checked before any glow is written (false: one does not fit a
// Single). The refresh then shows "0" in the angle boxes.
bool TurnEngineGlows(State& state, const std::vector<CurrentItem>& items, const TurnAngles& angles);

// MouseUp of any of the nine direction boxes: every item's Direction1 :=
// (1, 0, 0), Direction2 := (0, 1, 0), Direction3 := (0, 0, 1).
void ResetEngineGlowDirections(State& state, const std::vector<CurrentItem>& items);
// Whether that reset would change any of the items' directions.
bool ResetChangesEngineGlowDirections(const State& state, const std::vector<CurrentItem>& items);

}  // namespace mirvak
