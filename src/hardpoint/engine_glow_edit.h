// The engine-glow window's edits: add, delete, place on a face, colours,
// position, size, the turn of the directions and their reset. Indices are
// 0-based; L below is CurrentLODIndex; sel is SelectedListItems of
// engineglowlist (RowKind::EngineGlowRow) read when the event arrives.
//
// Every function checks its items against the model and its texts before it
// writes anything: false (or nullopt) means nothing was written, and the
// handler then stops without any post-edit step (no refresh, no scene, no
// ModelChanged), leaving a stepped box text as it was.
//
// Unless said otherwise, a handler ends a successful edit with RoundModel,
// EngineGlowScreens(sel.Current) (the current row's glow when that row is
// among the selected rows, else (-1, -1)), CreateCall and ModelChanged := -1;
// the position and size boxes add the box's repaint and ViewControl.Redraw
// for their KeyDown (PageUp, PageDown, Enter).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "hardpoint/item_rows.h"
#include "hitzone/mesh_values.h"

namespace mirvak {

EngineGlow* EngineGlowAt(State& state, ItemRef item);
const EngineGlow* EngineGlowAt(const State& state, ItemRef item);

// A new glow sized from a LOD: colours 128, 255, 255, 255 inside and 255,
// 128, 128, 128 outside; Position the LOD's centre; Width its X extent and
// Height its Y extent; Length 3; Direction1 (1, 0, 0), Direction2 (0, 1, 0),
// Direction3 (0, 0, 1). nullopt when an extent does not fit a Single.
std::optional<EngineGlow> NewEngineGlow(const MeshLOD& level);

// "Add EG": appends NewEngineGlow of LOD lod of the mesh (of its high LOD
// when it lacks that one). nullopt for no such mesh or an extent that does
// not fit. Handler: stop first when meshlist has no selected row or no
// current row; then AddEngineGlow(meshlist row, L); engineglowlist gets
// EngineGlowListRows(state, L); EngineGlowScreens(new item); CreateCall;
// ModelChanged := -1. No RoundModel, no repaint request.
std::optional<ItemRef> AddEngineGlow(State& state, int32_t mesh, int32_t lod);

// "Delete": DeleteSelectedItems(state, engineglowlist, RowKind::EngineGlowRow)
// (item_rows.h). Handler: then MeshScreens(meshlist row, L),
// EngineGlowScreens(-1, -1), CreateCall, and ModelChanged := -1 only when
// something was removed.

// "Set to Face": Position := the face's centre, Width := 2 x its X extent,
// Height := 2 x its Z extent (computed in Double, stored through
// CheckedSingle), Length := 3 for the glow; its colours and directions stay.
// False when the glow or face does not exist or a size does not fit.
// Handler: stop when facelist has no selected row; the glow is
// CurrentListItem of engineglowlist (selected or not), the face
// DecodeModelRow of the current facelist row at L; then
// EngineGlowScreens(glow), CreateCall, ModelChanged := -1. No RoundModel.
bool PlaceEngineGlowOnFace(State& state, ItemRef glow, int32_t lod, int32_t faceMesh, int32_t face);

// Colours: component 0 R, 1 G, 2 B, 3 A of InnerColor or OuterColor.
enum class GlowColour { Inner, Outer };
uint8_t& ColourComponentOf(EngineGlow& glow, GlowColour colour, int component);
uint8_t ColourComponentOf(const EngineGlow& glow, GlowColour colour, int component);

// A colour box (Reginnertext .. Aegoutertext; Enter, Validate): every
// selected glow's component := the text read as a Byte (halves to even,
// 0..255). With glows to write the text is checked before the first is
// written (false: nothing written); with none it is not read. On Validate
// the handler stops first when EngineGlowColourShown.
bool EditEngineGlowColour(State& state, const std::vector<ItemRef>& items, GlowColour colour, int component,
                          std::string_view text);

// The colour value a swatch opens the colour dialog with, from its R, G and
// B boxes: R + 256 x G + 65536 x B. nullopt when a text is no whole number
// 0..255 (the handler then stops before the dialog).
std::optional<int32_t> SwatchPreset(std::string_view red, std::string_view green, std::string_view blue);

// The colour the dialog confirmed into R (bits 0-7), G (8-15) and B (16-23)
// of every selected glow's colour; A stays. A cancelled dialog calls nothing
// and the handler stops: cancel changes nothing.
void PaintEngineGlows(State& state, const std::vector<ItemRef>& items, GlowColour colour, int32_t colourValue);

// Xegtext, Yegtext, Zegtext: the current glow, when its row is among the
// selected (sel.Current), gets the component; the text is read as a Single
// first. On Validate the handler stops first when EngineGlowPositionShown.
bool EditEngineGlowPosition(State& state, const SelectedItems& selected, int axis, std::string_view text);

// Widthegtext, Heightegtext, Lengthegtext: every selected glow gets the text
// read as a Single. On Validate the handler applies only when the text
// differs from FocusText.
enum class GlowSize { Width, Height, Length };
bool EditEngineGlowSize(State& state, const std::vector<ItemRef>& items, GlowSize size, std::string_view text);

// Leaving a box that still shows what the refresher showed for the current
// glow (CurrentListItem) writes nothing. False without a current glow.
bool EngineGlowPositionShown(const State& state, ItemRef current, int axis, std::string_view text);
bool EngineGlowColourShown(const State& state, ItemRef current, GlowColour colour, int component,
                           std::string_view text);

// Degrees to radians for the turn: the quotient is formed first.
inline constexpr double kDegreesToRadians = 3.141592 / 180;

// The three angles of a turn in radians: a about X (Xegangletext), b about Y
// (Yegangletext), c about Z (Zegangletext). nullopt when a text is no number.
struct TurnAngles {
    double A = 0, B = 0, C = 0;
};
std::optional<TurnAngles> ParseTurnAngles(std::string_view x, std::string_view y, std::string_view z);

// One vector turned about Y by b, then X by a, then Z by c; each step
// computes both of its components in Double from the Single values at its
// start and stores them as Singles before the next step. The Z step turns
// the opposite way (X := X cos c + Y sin c). nullopt when a component does
// not fit a Single.
std::optional<Vector3> TurnDirection(const Vector3& v, const TurnAngles& angles);

// The angle boxes (Enter, Validate): every selected glow's Direction2,
// Direction3 and Direction1, in that order, turned by the three boxes'
// angles. All three texts and every turned component are checked before any
// glow is written; with no glow to turn the texts are not read. The refresh
// then shows "0" in the angle boxes.
bool TurnEngineGlows(State& state, const std::vector<ItemRef>& items, std::string_view x, std::string_view y,
                     std::string_view z);

// MouseUp of any of the nine direction boxes: every selected glow's
// Direction1 := (1, 0, 0), Direction2 := (0, 1, 0), Direction3 := (0, 0, 1).
void ResetEngineGlowDirections(State& state, const std::vector<ItemRef>& items);

// The nine read-only direction boxes: the Adensity1eg row shows Direction2,
// Adensity2eg Direction3, Adensity3eg Direction1; A, B, C are X, Y, Z.
struct DirectionBox {
    const char* Name;
    Vector3 EngineGlow::*Field;
    int Axis;
};
inline constexpr std::array<DirectionBox, 9> kDirectionBoxes{{
    {"Adensity1egtext", &EngineGlow::Direction2, kAxisX},
    {"Bdensity1egtext", &EngineGlow::Direction2, kAxisY},
    {"Cdensity1egtext", &EngineGlow::Direction2, kAxisZ},
    {"Adensity2egtext", &EngineGlow::Direction3, kAxisX},
    {"Bdensity2egtext", &EngineGlow::Direction3, kAxisY},
    {"Cdensity2egtext", &EngineGlow::Direction3, kAxisZ},
    {"Adensity3egtext", &EngineGlow::Direction1, kAxisX},
    {"Bdensity3egtext", &EngineGlow::Direction1, kAxisY},
    {"Cdensity3egtext", &EngineGlow::Direction1, kAxisZ},
}};

// The value box b of the table shows for a glow.
float DirectionBoxValue(const EngineGlow& glow, const DirectionBox& box);

}  // namespace mirvak
