// The kinds of drawing a frame of the view's scene asks of the graphics
// driver. A software driver (Mesa's llvmpipe) compiles programs for each
// combination of drawing state it meets the first time it meets it in a
// context (texturing on or off and the shapes of the textures, blending,
// the depth test, smoothing, points, lines or filled polygons, front or
// back faces, as lines or filled), and compiling one takes tens of MB for a
// moment. The change that asks for the first build of a kind in the view's
// context counts the driver's programs for it (FrameProgramBytes,
// model/view_lists.h), which the build's first frame makes
// (CXXX::NoteKindBuilt); a later change to a kind drawn counts none.
// A frame of that kind after the first can still meet a combination the
// first did not (back faces a turn of the view shows for the first time,
// a frame started in the state the one before left): the reserve holds
// that. (Drawing the scene at once in each such way to no pixel makes them
// all at the build, but sorts a large scene four times more: the first
// Texture of the generated model of 100,000 faces took 3 to 4 s in place
// of 1.2 to 1.7.)
//
// A kind is named by what of the scene sets the driver's state: the render
// mode, the drawing options, the selection level and the marks, the overlay
// of the tool window in front, whether there are faces, marks, a current
// mesh, hardpoints and glows with cones to draw, the shapes of the view
// textures textured faces bind, and the state the context starts the frame
// in (what the last frame left of the polygon modes and culling, which the
// scene's own commands leave alone in some modes).
#pragma once

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "model/state.h"
#include "view/gui/view_host.h"

namespace mirvak {

// What of the context's state a frame starts in that the scene's commands
// may leave as they find it.
struct DrawingStart {
    GLint FrontMode = GL_FILL;
    GLint BackMode = GL_FILL;
    bool Cull = true;
};

// The shapes of the view textures textured faces bind, as a set of bits:
// each a texture without a picture, or one whose width and height are, or
// are not, powers of two (the driver's programs differ for each).
enum TextureShape : uint32_t {
    kNoPicture = 1,
    kPowerOfTwo = 2,
    kWidthNotPowerOfTwo = 4,
    kHeightNotPowerOfTwo = 8,
    kNeitherPowerOfTwo = 16,
};
uint32_t TextureShapeOf(bool picture, int width, int height);

// A kind of drawing: the state it draws in, and which of the scene's parts
// it draws (faces, the marks of a selected mesh, the overlays of the
// current mesh, of the hardpoints, of the glows' cones, as bits). A kind
// that draws fewer parts in a state another drew needs no program that one
// did not.
struct DrawingKind {
    uint64_t State = 0;
    uint32_t Parts = 0;
};

// The kind of drawing of the scene of state (its modes, tool window in front
// and what it holds) with the windows' drawing options, started in start,
// its textured faces binding textures of shapes (TextureShape bits; none
// counted as wire). Takes no memory.
DrawingKind KindOfDrawing(const State& state, const DrawingOptions& options, const DrawingStart& start,
                          uint32_t shapes);

// The kinds a context has drawn: forgotten when the view's context is made
// anew (the driver's programs go with the old one). Holds the last
// kCapacity kinds noted, and takes no memory of its own: a kind forgotten
// is counted and made again.
class DrawnKinds {
public:
    static constexpr size_t kCapacity = 256;
    // Whether the context drew the kind, or one in its state with all its
    // parts.
    bool Drawn(uint64_t context, const DrawingKind& kind) const {
        if (context != context_) return false;
        return std::any_of(kinds_.begin(), kinds_.begin() + static_cast<std::ptrdiff_t>(count_),
                           [&](const DrawingKind& drawn) {
                               return drawn.State == kind.State && (drawn.Parts & kind.Parts) == kind.Parts;
                           });
    }
    void Note(uint64_t context, const DrawingKind& kind) {
        if (context != context_) {
            count_ = next_ = 0;
            context_ = context;
        }
        if (Drawn(context, kind)) return;
        kinds_[next_] = kind;
        next_ = (next_ + 1) % kCapacity;
        if (count_ < kCapacity) ++count_;
    }

private:
    uint64_t context_ = 0;
    std::array<DrawingKind, kCapacity> kinds_{};
    size_t count_ = 0;
    size_t next_ = 0;
};

}  // namespace mirvak
