// Whether an OpenGL context draws in software, from what it reports of
// itself (GL_RENDERER and GL_VENDOR). Two things the view does answer costs
// of a software rasteriser alone: the paint waits for the driver every so
// many runs of faces (the batches such a driver keeps for a context,
// view/gui/scene_lists.h), and the text cursors stay lit instead of blinking
// (each blink composes the window with the view's picture on the processor,
// app/gui/startup.h). ViewControl decides it for each context it makes, here.
#pragma once

#include <string_view>

namespace mirvak {

// True when either text names a software rasteriser: Mesa's llvmpipe (also
// under zink, over lavapipe), softpipe, swrast ("Software Rasterizer") and
// its off-screen and X11 drivers, SwiftShader, and the software renderers of
// other systems (Windows' "GDI Generic" and "Basic Render Driver", Apple's
// "Software Renderer"). Letters are compared without case. Anything else,
// the empty text included, is taken as a hardware driver: a driver's own
// name holding "Mesa" or "LLVM" (Mesa's hardware drivers, AMD's shader
// compiler) says nothing of where it draws.
bool IsSoftwareRenderer(std::string_view renderer, std::string_view vendor);

}  // namespace mirvak
