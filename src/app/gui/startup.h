// The program's start procedure, after the main window has been built and
// its Load has run. Everything after it happens in event handlers on the
// user-interface thread. The program, the window tests and the window
// benchmarks all start the editor through it.
#pragma once

#include <functional>

namespace mirvak {

class frmmirvak;

// 1. shows the main window maximised, which makes the first layout (the view
//    window stays hidden);
// 2. makeViewController: makes the one view controller, before the view
//    control starts, so that it is there when the control's set-up events
//    arrive (the program makes a CXXX bound to main; a caller that made its
//    controller already passes a function that does nothing);
// 3. binds the view control's RendererKnown (8) and starts the control;
// 4. shows the main window;
// 5. shows the view window where the first layout placed it;
// 6. lets the view control raise its mouse events;
// 7. seeds the random generator from the clock;
// 8. from then on, whenever the view's context is made (the toolkit makes
//    it when the view is first shown or painted, and again when the view
//    moves to another window), keeps the text cursors of the application
//    lit instead of blinking when that context draws in software
//    (ViewControl::SoftwareRenderer), and gives them back the platform's
//    flash time when a later context does not: each blink repainted the
//    main window, and a repaint of a window that holds the OpenGL view
//    composes the view's picture into it again (on software OpenGL about
//    40 ms, twice a second, while nothing else happened; the view window's
//    own focus is in such a box, off the window, which takes the view's
//    keys). A hardware driver composes it at little cost: there the
//    platform's flash time stays untouched.
void StartUp(frmmirvak& main, const std::function<void()>& makeViewController);

}  // namespace mirvak
