// Info > "Error Check" and "Face Count": reports on the whole model (every
// mesh, both LODs, every face, whatever the selection, the visibility and the
// current LOD). Neither changes anything.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/state.h"

namespace mirvak {

// errorlist holds at most this many characters.
inline constexpr int32_t kErrorListMaxLength = 65535;

// Width and height in pixels of a texture's decoded bitmap; 0 x 0 when the
// bitmap cannot be read.
struct TextureSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
using TextureSizeOf = std::function<TextureSize(int32_t textureIndex)>;

struct ErrorCheckReport {
    std::string Text;   // the whole text of errorlist
    bool Beep = false;  // sound the system beep (nothing was found)
};

// The error check's report. Each finding is a line "* " text CR LF, in the
// order found: the mesh count (more than 45); per mesh its hitzone line, then
// per LOD and face the normal line and the default.bmp line; per texture one
// size line (sizes from textureSize); the texture count (more than 100); the
// clockwise line (75% of the faces or more facing inwards) and the software
// mode line. "* No errors found :-)" (with Beep) replaces an empty report of
// a model with meshes, "* No model is loaded." the report of a model
// without meshes; neither ends with a line break.
//
// The report keeps within maxLength characters (bytes; a character is at
// least one): when the per-mesh lines do not all fit, they are cut after the
// last whole line that does, followed by "* N more findings are not shown."
// (N the lines left out); the texture, texture-count, clockwise and
// software-mode lines always show.
ErrorCheckReport CheckModel(const State& state, const TextureSizeOf& textureSize,
                            int32_t maxLength = kErrorListMaxLength);

inline constexpr const char* kFaceCountTitle = "Face Count";

// "Tris: " t LF "Quads: " q LF "Total: " t + q, single line feeds, no line
// break at the end; every face of every LOD of every mesh counted by the
// triangle rule.
std::string FaceCountText(const State& state);

}  // namespace mirvak
